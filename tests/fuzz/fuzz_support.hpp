// What the fuzz targets share: a private working directory with fixed
// files, cleaned between inputs, and one whole assembly per command line.
//
// Every file name a target lets the assembler see is a plain name without
// '/' or '\', so every file it writes stays in the private directory. A
// file size limit keeps a huge defs from filling the disk: the write fails
// and the assembler reports it, as on a full disk.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/assembler.hpp"
#include "driver/driver.hpp"

namespace fuzz {

constexpr rlim_t max_output_size = 4 << 20;

// Makes a fresh private directory the current one; false when it cannot.
inline bool enter_private_dir() {
    // Memory-backed where there is one: the targets write files all the time.
    static char pattern[32];
    for (const char* base : {"/dev/shm", "/tmp"}) {
        std::snprintf(pattern, sizeof pattern, "%s/yarx_fuzz_XXXXXX", base);
        if (mkdtemp(pattern)) break;
        pattern[0] = 0;
    }
    if (!pattern[0] || chdir(pattern) != 0) return false;
    std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(pattern, error);
    });
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{max_output_size, max_output_size};
    setrlimit(RLIMIT_FSIZE, &limit);
    return true;
}

inline void write_file(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
}

inline std::string read_file(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Removes every file of the directory that is not one of `keep`.
inline void clean_dir(const std::set<std::string>& keep) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(".", error))
        if (!keep.count(entry.path().filename().string()))
            std::filesystem::remove_all(entry.path(), error);
}

// The files a run may read, by name, with their contents before the run.
using Texts = std::map<std::string, std::string>;

// One run of the assembler on a command line (words after "yarx"). Every
// file the run read that is in `before` must be left as it was: an output
// written over an input is a finding (the process aborts).
inline int assemble(const std::vector<std::string>& words, const Texts& before = {}) {
    std::vector<std::string> all = {"yarx"};
    all.insert(all.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (auto& word : all) argv.push_back(word.data());
    auto as = std::make_unique<Assembler>();
    int status = run_assembler(*as, static_cast<int>(argv.size()), argv.data());
    for (const std::string& name : as->reader.input_names) {
        auto known = before.find(name);
        if (known != before.end() && read_file(name) != known->second) {
            std::fprintf(stderr, "yarx wrote over its input %s\n", name.c_str());
            std::abort();
        }
    }
    return status;
}

// One run of a companion tool's main (built into the target under another
// name) on a whole command line, program name first.
inline int run_tool(int (*tool_main)(int, char**), std::vector<std::string> words) {
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    return tool_main(static_cast<int>(words.size()), argv.data());
}

// With YARX_FUZZ_SHOW set, a target shows each command line and its
// sources on standard error (run one input, without -close_fd_mask).
inline void show(const std::vector<std::string>& words, bool first) {
    std::string text = "yarx";
    for (const auto& word : words) text += " " + word;
    if (first) text += "\n--- first.z\n" + read_file("first.z");
    text += "\n--- prog.z\n" + read_file("prog.z");
    std::fputs(text.c_str(), stderr);
}

}  // namespace fuzz
