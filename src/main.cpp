// yarx: a two-pass Z80 macro cross-assembler.
#include "core/assembler.hpp"
#include "driver/driver.hpp"

int main(int argc, char** argv) {
    auto as = std::make_unique<Assembler>();
    return run_assembler(*as, argc, argv);
}
