// yarx-port: the command line.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "driver/tool_support.hpp"
#include "port.hpp"
#include "verify.hpp"

namespace {

const char* const usage_text =
    "usage: yarx-port [-o OUT | -d OUTDIR] [--report] [--pasmo] [--alocal] [-I DIR]\n"
    "                 [--verify PEER] SOURCE...\n"
    "Converts Z80 sources written for other assemblers into yarx sources.\n"
    "\n"
    "  -o OUT       write the converted source to OUT (one SOURCE only)\n"
    "  -d OUTDIR    write every source and the files it includes under OUTDIR,\n"
    "               with the include lines rewritten to match\n"
    "  --report     print how often each rewrite was made\n"
    "  -I DIR       look for include files in DIR too\n"
    "  --pasmo      read expressions with pasmo's operator precedence\n"
    "  --alocal     names starting with _ are local to the last other label\n"
    "  --verify PEER  assemble SOURCE with PEER (pasmo or z80asm) and the\n"
    "               conversion with yarx, and compare the images\n"
    "  --help       show this help\n"
    "  --version    show the version\n"
    "\n"
    "Without -o or -d the converted text goes to standard output. Lines that\n"
    "cannot be converted are kept as ;PORT: comments and reported on standard\n"
    "error; the exit status is then 1.\n";

int usage_error(const std::string& message) { return tool_usage_error("yarx-port", message); }

}  // namespace

int main(int argc, char** argv) {
    if (tool_help_or_version(argc, argv, "yarx-port", usage_text)) return 0;
    PortOptions options;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--report") {
            options.report = true;
        } else if (a == "--pasmo") {
            options.dialect = Dialect::pasmo;
        } else if (a == "--alocal") {
            options.autolocal = true;
        } else if (a == "--verify") {
            if (i + 1 >= argc || !is_verify_peer(argv[i + 1])) {
                return usage_error("option --verify needs pasmo or z80asm");
            }
            options.verify = argv[++i];
        } else if (a == "-I") {
            if (i + 1 >= argc) {
                return usage_error("option -I needs an argument");
            }
            options.include_dirs.push_back(argv[++i]);
        } else if (a.size() > 2 && a.rfind("-I", 0) == 0) {
            options.include_dirs.push_back(a.substr(2));
        } else if (a == "-o" || a == "-d") {
            if (i + 1 >= argc) {
                return usage_error("option " + a + " needs an argument");
            }
            if (argv[i + 1][0] == '\0') {
                return usage_error("option " + a + " needs a file name");
            }
            (a == "-o" ? options.output : options.output_dir) = argv[++i];
        } else if (a == "--") {
            for (i++; i < argc; i++) sources.push_back(argv[i]);
        } else if (a.size() > 1 && a[0] == '-') {
            return usage_error("unknown option " + a);
        } else {
            sources.push_back(a);
        }
    }
    if (sources.empty()) {
        return usage_error("no source given");
    }
    if (!options.output.empty() && !options.output_dir.empty()) {
        return usage_error("-o and -d cannot be used together");
    }
    if (!options.verify.empty() && sources.size() != 1) {
        return usage_error("--verify takes exactly one source");
    }
    if (!options.output.empty() && sources.size() != 1) {
        return usage_error("-o takes exactly one source");
    }
    // Every file-system call checks its own errors; this is the last guard,
    // so that no name the library cannot handle ends the run in an abort.
    try {
        return port_sources(sources, options);
    } catch (const std::filesystem::filesystem_error& e) {
        std::fprintf(stderr, "yarx-port: %s: %s\n", e.path1().c_str(), e.code().message().c_str());
    } catch (const std::bad_alloc&) {
        std::fputs("yarx-port: out of memory\n", stderr);
    }
    return 1;
}
