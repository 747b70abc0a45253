// yarx-cycles: how long each statement of a program takes, with the totals
// of each label's block and of the whole program.
//
// The program is assembled through the library exactly as yarx assembles
// it, writing no object, listing or symbol file; the statements of pass 2
// are timed from the bytes they emit.
#include <cstdio>
#include <memory>
#include <string>

#include "core/assembler.hpp"
#include "driver/driver.hpp"
#include "driver/tool_support.hpp"
#include "report.hpp"
#include "timing.hpp"

namespace {

constexpr char program[] = "yarx-cycles";

constexpr char usage[] =
    "usage: yarx-cycles [--machine z80|msx|cpc] [--json] SOURCE\n"
    "Assembles SOURCE as yarx does, writing no files, and prints each statement's\n"
    "file and line, address, size in bytes, time and text; after each label's\n"
    "block its total time, the fastest and the slowest way through; and the\n"
    "program's total. A conditional or repeating instruction shows the time of\n"
    "the jump taken or the repetition first: 13/8. A macro call line holds the\n"
    "time of its whole expansion.\n"
    "\n"
    "  --machine z80  T-states of a plain Z80 (the default)\n"
    "  --machine msx  T-states of an MSX, with its wait state in every M1 cycle\n"
    "  --machine cpc  NOPs (microseconds) of an Amstrad CPC\n"
    "  --json         print one JSON document instead\n"
    "  --help         give this help\n"
    "  --version      report the version number\n";

struct Request {
    std::string source;
    Machine machine = Machine::z80;
    bool json = false;
};

int usage_error(const std::string& text) { return tool_usage_error(program, text); }

bool machine_named(const std::string& name, Machine& machine) {
    if (name == "z80")
        machine = Machine::z80;
    else if (name == "msx")
        machine = Machine::msx;
    else if (name == "cpc")
        machine = Machine::cpc;
    else
        return false;
    return true;
}

// 0 when the command line is good, else the exit status.
int read_command_line(int argc, char** argv, Request& request) {
    bool have_source = false, options_end = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (options_end || arg.empty() || arg[0] != '-') {
            if (have_source) return usage_error("one source file expected");
            request.source = arg;
            have_source = true;
        } else if (arg == "--") {
            options_end = true;
        } else if (arg == "--json") {
            request.json = true;
        } else if (arg == "--machine" || arg.rfind("--machine=", 0) == 0) {
            std::string name = arg.size() > 9 ? arg.substr(10) : "";
            if (arg.size() == 9) {
                if (++i == argc) return usage_error("option --machine needs z80, msx or cpc");
                name = argv[i];
            }
            if (!machine_named(name, request.machine))
                return usage_error("unknown machine `" + name + "' (z80, msx or cpc)");
        } else {
            return usage_error("unknown option `" + arg + "'");
        }
    }
    if (!have_source) return usage_error("one source file expected");
    return 0;
}

// Stops at the first fatal error, after which no timing is printed.
class FatalWatch : public TimingRecorder {
public:
    using TimingRecorder::TimingRecorder;
    void diagnostic(const DiagnosticEvent& event) override {
        fatal = fatal || event.kind == DiagnosticKind::fatal;
    }
    bool fatal = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (tool_help_or_version(argc, argv, program, usage)) return 0;
    Request request;
    if (int status = read_command_line(argc, argv, request)) return status;

    auto as = std::make_unique<Assembler>();
    FatalWatch recorder(request.machine);
    AssemblyRun run;
    run.arguments = {request.source};
    run.observer = &recorder;
    // The assembler's own messages go to standard error; a fatal error
    // leaves nothing to time.
    int status = run_assembly(*as, run);
    if (recorder.fatal) return 1;
    if (tool_output_is_input(program, as->reader.input_names)) return 1;
    Timing timing = recorder.finish();
    if (request.json)
        print_json(stdout, timing);
    else
        print_text(stdout, timing, request.machine);
    int output_status = tool_finish_output(program);
    return status != 0 ? 1 : output_status;
}
