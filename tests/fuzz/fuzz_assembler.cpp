// libFuzzer target: whole assemblies of arbitrary sources, in one process.
//
// The first input byte picks the options; the rest is the source; inc.z is
// there to be included. Run with -close_fd_mask=3 to silence the assembler.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/assembler.hpp"
#include "driver/driver.hpp"

namespace {

const char* const option_sets[][4] = {
    {"", "", "", ""},     {"-m", "", "", ""},  {"-d", "-f", "", ""}, {"-L", "-t", "", ""},
    {"-h", "", "", ""},   {"-A", "", "", ""},  {"-O", "-z", "", ""}, {"-S", "-g", "", ""},
    {"-i", "-n", "", ""}, {"-x", "-", "", ""}, {"-p", "-d", "", ""}, {"-e", "-s", "", ""},
};

void set_up() {
    static bool done = false;
    if (done) return;
    done = true;
    char pattern[] = "/tmp/yarx_fuzz_XXXXXX";
    if (!mkdtemp(pattern) || chdir(pattern) != 0) return;
    std::ofstream("inc.z") << "x:\tnop\n\tdefb\t1\n";
}

// Each input starts from the same files: a symbol file written by one
// input must not be read by the next.
void clean_up() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(".", error))
        if (entry.path().filename() != "inc.z") std::filesystem::remove_all(entry.path(), error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    set_up();
    if (size == 0) return 0;
    clean_up();
    {
        std::ofstream source("prog.z", std::ios::binary);
        source.write(reinterpret_cast<const char*>(data + 1),
                     static_cast<std::streamsize>(size - 1));
    }
    std::vector<std::string> words = {"yarx"};
    for (const char* option : option_sets[data[0] % std::size(option_sets)])
        if (*option) words.emplace_back(option);
    words.emplace_back("prog.z");
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    auto as = std::make_unique<Assembler>();
    run_assembler(*as, static_cast<int>(argv.size()), argv.data());
    return 0;
}
