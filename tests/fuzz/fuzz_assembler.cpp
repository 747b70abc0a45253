// libFuzzer target: whole assemblies of arbitrary sources, in one process.
//
// An input whose first line starts with '-' takes that line as the options
// (blank-separated words); the rest is the source. inc.z is there to be
// included. Inputs with '/' or '\' are refused, so that no name can leave
// the private directory (the structure-aware target covers division). Run
// with -close_fd_mask=3 to silence the assembler.
#include <algorithm>
#include <cstdint>
#include <sstream>

#include "fuzz_support.hpp"

namespace {

constexpr size_t max_option_words = 8;

const std::set<std::string> fixed_files = {"inc.z"};
constexpr const char* include_text = "x:\tnop\n\tdefb\t1\n";

void set_up() {
    static bool done = false;
    if (done) return;
    done = true;
    if (!fuzz::enter_private_dir()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    set_up();
    std::string input(reinterpret_cast<const char*>(data), size);
    if (input.find_first_of("/\\") != std::string::npos) return -1;
    fuzz::clean_dir(fixed_files);
    fuzz::write_file("inc.z", include_text);  // an output may have replaced it
    std::vector<std::string> words;
    if (!input.empty() && input[0] == '-') {
        size_t end = std::min(input.find('\n'), input.size());
        std::istringstream line(input.substr(0, end));
        std::string word;
        while (words.size() < max_option_words && line >> word) words.push_back(word);
        input.erase(0, end);
    }
    fuzz::write_file("prog.z", input);
    words.emplace_back("prog.z");
    fuzz::assemble(words, {{"prog.z", input}, {"inc.z", include_text}});
    return 0;
}
