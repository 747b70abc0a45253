// yarx-cpm: runs a CP/M 2.2 program at the shell, over the z80ex emulator.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ccp.hpp"
#include "driver/tool_support.hpp"
#include "machine.hpp"
#include "output/diagnostics.hpp"
#include "output/output_files.hpp"

namespace {

constexpr char program[] = "yarx-cpm";

constexpr char usage[] =
    "usage: yarx-cpm [--trace] [--max-steps N] PROGRAM [ARGS...]\n"
    "Runs the CP/M 2.2 program PROGRAM (a memory image for 0100h, as yarx writes\n"
    "it) with its console on standard input and output and its files in the\n"
    "current directory. ARGS are its command line, as CP/M's command processor\n"
    "passes it: upper-cased in the tail at 0080h, the first two as file names in\n"
    "the FCBs at 005Ch and 006Ch.\n"
    "\n"
    "  --trace        print the address, bytes and disassembly of each\n"
    "                 instruction, and each BDOS call, on standard error\n"
    "  --max-steps N  stop with status 1 after N instructions (default: no limit)\n"
    "  --help         give this help\n"
    "  --version      report the version number\n"
    "\n"
    "The exit status is 0 when the program ends with a warm boot (a jump to 0000h,\n"
    "or BDOS function 0), and 1 after a message: a BDOS or BIOS function that is not\n"
    "implemented, the step limit, HALT, or a file that cannot be read.\n";

constexpr size_t tpa_size = bdos_base - tpa_start;

struct Options {
    bool trace = false;
    unsigned long long max_steps = 0;
    int program = 0;  // the index of PROGRAM in argv
};

int usage_error(const std::string& text) { return tool_usage_error(program, text); }

bool parse_count(const char* text, unsigned long long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtoull(text, &end, 10);
    return *text >= '0' && *text <= '9' && *end == 0 && errno == 0 && value > 0;
}

// The options before PROGRAM; those after it are the program's own.
int parse_options(int argc, char** argv, Options& options) {
    int i = 1;
    for (; i < argc && argv[i][0] == '-' && argv[i][1]; ++i) {
        std::string arg = argv[i];
        if (arg == "--") {
            ++i;
            break;
        } else if (arg == "--trace") {
            options.trace = true;
        } else if (arg == "--max-steps") {
            if (i + 1 == argc) return usage_error("--max-steps needs a number");
            if (!parse_count(argv[++i], options.max_steps))
                return usage_error(std::string("bad step count '") + argv[i] + "'");
        } else {
            return usage_error("unknown option " + arg);
        }
    }
    if (i == argc) return usage_error("no program named");
    options.program = i;
    return 0;
}

// The image at 0100h; false after a message.
bool load_program(Machine& m, const char* name) {
    std::FILE* in = std::fopen(name, "rb");
    if (!in) {
        tool_message(program, name, "cannot open");
        return false;
    }
    size_t size = std::fread(m.memory.data() + tpa_start, 1, tpa_size, in);
    bool too_big = size == tpa_size && std::fgetc(in) != EOF;
    bool failed = std::ferror(in);
    std::fclose(in);
    if (failed) tool_message(program, name, "cannot read");
    if (too_big)
        tool_message(program, name, "does not fit below the BDOS at " + hex_word(bdos_base));
    return !failed && !too_big;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    int first = 1;
    while (first < argc && argv[first][0] == '-' && std::strcmp(argv[first], "--") != 0) ++first;
    if (tool_help_or_version(first, argv, program, usage)) return tool_finish_output(program);
    if (int status = parse_options(argc, argv, options)) return status;

    Machine m;
    m.program_name = argv[options.program];
    m.trace = options.trace;
    m.max_steps = options.max_steps;
    set_command_line(m, std::vector<std::string>(argv + options.program + 1, argv + argc));
    if (is_standard_output(m.program_name)) {
        tool_message(program, m.program_name, "standard output would overwrite this program");
        return 1;
    }
    if (!load_program(m, argv[options.program])) return 1;
    set_up_machine(m);
    int status = run_machine(m);
    z80ex_destroy(m.cpu);
    return tool_finish_output(program) ? 1 : status;
}
