// libFuzzer target: yarx-sym over arbitrary symbol files, in one process.
//
// The first byte picks the output form (equ, json, noice, map); the rest is
// the symbol file, read by the reader rsym uses. The tool's standard output
// goes to a file of the private directory, so every form is written whole.
// A run that changes the symbol file is a finding.
#include <cstdint>

#include "fuzz_support.hpp"

int yarx_sym_main(int argc, char** argv);  // tools/yarx-sym/yarx_sym.cpp, main renamed

namespace {

void set_up() {
    static bool done = false;
    if (done) return;
    done = true;
    if (!fuzz::enter_private_dir()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return -1;
    set_up();
    static constexpr const char* formats[] = {"equ", "json", "noice", "map"};
    std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
    fuzz::write_file("q.sym", file);
    if (!std::freopen("out.txt", "w", stdout)) std::abort();
    fuzz::run_tool(yarx_sym_main, {"yarx-sym", "-f", formats[data[0] % 4], "q.sym"});
    std::fflush(stdout);
    if (fuzz::read_file("q.sym") != file) {
        std::fprintf(stderr, "yarx-sym changed its symbol file\n");
        std::abort();
    }
    return 0;
}
