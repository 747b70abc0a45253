// What the companion tools share: --help and --version, command-line
// errors, and the last check of standard output.
#include "driver/tool_support.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/command_line.hpp"
#include "output/diagnostics.hpp"
#include "output/output_file.hpp"
#include "output/output_files.hpp"

// The text is all the run does, so a failed write ends it here.
bool tool_help_or_version(int argc, char** argv, const char* program, const char* usage) {
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        bool help = !std::strcmp(argv[i], "--help");
        if (!help && std::strcmp(argv[i], "--version") != 0) continue;
        if (help)
            std::fputs(usage, stdout);
        else
            std::printf("%s %s\n", program, YARX_VERSION);
        if (tool_finish_output(program) != 0) std::exit(1);
        return true;
    }
    return false;
}

int tool_usage_error(const char* program, const std::string& text) {
    tool_message(program, text + " (see " + program + " --help)");
    return 1;
}

int tool_finish_output(const char* program) {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    tool_message(program, "standard output", "write error");
    return 1;
}

std::FILE* discard_listing(Assembler& as, const char* program) {
    std::FILE* sink = std::fopen("/dev/null", "w");
    if (!sink) tool_message(program, "/dev/null", "cannot open");
    as.listing.listing_file = sink;
    return sink;
}

bool tool_write_file(const char* program, const std::string& name, const void* data, size_t size,
                     const std::string& kind) {
    WholeWrite result = write_whole_file(name, data, size);
    if (result == WholeWrite::written) return true;
    bool created = result != WholeWrite::cannot_create;
    tool_message(program, name, (created ? "cannot write " : "cannot create ") + kind);
    return false;
}

bool tool_output_is_input(const char* program, const std::vector<std::string>& inputs) {
    for (const std::string& input : inputs) {
        if (!is_standard_output(input)) continue;
        tool_message(program, input, "standard output would overwrite this input");
        return true;
    }
    return false;
}
