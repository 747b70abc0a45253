// yarx-sld: an SLD file for source-level debugging in DeZog (VS Code).
//
// The source is assembled as yarx assembles it, writing none of yarx's
// outputs; the run's events become the SLD records (sld_writer.cpp).
#include <cstdio>
#include <memory>
#include <string>

#include "core/assembler.hpp"
#include "driver/driver.hpp"
#include "driver/file_names.hpp"
#include "driver/tool_support.hpp"
#include "output/diagnostics.hpp"
#include "sld_writer.hpp"
#include "source/host_names.hpp"

namespace {

constexpr char program[] = "yarx-sld";

constexpr char usage[] =
    "usage: yarx-sld [-o OUT.sld] [--macro-lines call|body] SOURCE\n"
    "Assembles SOURCE as yarx does, without writing yarx's outputs, and writes\n"
    "an SLD file, with which the VS Code debugger DeZog maps addresses to\n"
    "source lines. yarx's messages go to standard error; a source with errors\n"
    "gets no SLD file.\n"
    "\n"
    "  -o OUT.sld           the SLD file (default: SOURCE with extension .sld)\n"
    "  --macro-lines call   a macro's code belongs to the call line (default)\n"
    "  --macro-lines body   a macro's code belongs to its body's lines\n"
    "  --help               give this help\n"
    "  --version            report the version number\n";

struct Request {
    std::string output;  // empty: named after the source
    MacroLines macro_lines = MacroLines::call;
    std::string source;
};

int usage_error(const std::string& text) { return tool_usage_error(program, text); }

int read_command_line(int argc, char** argv, Request& request) {
    int sources = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-o") {
            if (++i == argc) return usage_error("option -o needs a file name");
            request.output = argv[i];
        } else if (arg == "--macro-lines") {
            if (++i == argc) return usage_error("option --macro-lines needs call or body");
            std::string value = argv[i];
            if (value != "call" && value != "body") {
                return usage_error("unknown --macro-lines `" + value + "'");
            }
            request.macro_lines = value == "body" ? MacroLines::body : MacroLines::call;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usage_error("unknown option `" + arg + "'");
        } else {
            request.source = arg;
            ++sources;
        }
    }
    if (sources != 1) return usage_error("one source file expected");
    return 0;
}

// The SLD file, or a message. It replaces the old file whole, and a failed
// write leaves the old file as it was.
bool write_sld(const std::string& name, const std::string& text) {
    return tool_write_file(program, name, text.data(), text.size(), "SLD file");
}

bool reads(const Assembler& as, const std::string& name) {
    for (const std::string& input : as.reader.input_names) {
        if (same_file(input, name)) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (tool_help_or_version(argc, argv, program, usage)) return 0;
    Request request;
    if (int status = read_command_line(argc, argv, request)) return status;

    auto as = std::make_unique<Assembler>();
    SldWriter writer(request.macro_lines);
    AssemblyRun run;
    run.arguments = {request.source};
    run.observer = &writer;
    if (run_assembly(*as, run) != 0) return 1;  // yarx's messages are on standard error

    std::string output = request.output;
    if (output.empty()) {
        output = as->files.source_name;
        replace_extension(output, "sld");
    }
    if (reads(*as, output)) {
        tool_message(program, output, "the SLD file would overwrite a source file");
        return 1;
    }
    // Records are split at '|' and at line ends, with no way to quote them.
    if (!writer.unwritable_name().empty()) {
        tool_message(program, writer.unwritable_name(),
                     "an SLD file cannot name a file whose name holds `|' or a line break");
        return 1;
    }
    for (const std::string& place : writer.comments_left_out()) {
        tool_message(program, place,
                     "comment left out of the SLD file: DeZog would read it only up to its `|'");
    }
    return write_sld(output, writer.text()) ? 0 : 1;
}
