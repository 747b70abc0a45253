// yarx with the statement fast path off: every line goes through the
// parser. For tests only, which compare its outputs with yarx's.
#include "core/assembler.hpp"
#include "driver/driver.hpp"

int main(int argc, char** argv) {
    auto as = std::make_unique<Assembler>();
    as->fast_path.enabled = false;
    return run_assembler(*as, argc, argv);
}
