// The command line: option scanning and the usage and version texts.
#include "driver/command_line.hpp"

#include <cstring>

const char usage_text[] =
    "yarx " YARX_VERSION
    ", a Z80 macro cross-assembler.\n"
    "\n"
    "usage: yarx [--help] [--version] [-AbcdefghilLmnOpsStz]\n"
    "       [-o outfile] [-x listfile] [filename[.z]]\n"
    "\n"
    "       --help  give this usage help.\n"
    "       --version  report version number.\n"
    "       -A      output AMSDOS binary file rather than default binary file.\n"
    "       -b      don't generate the m/c output at all.\n"
    "       -c      make the listing continuous, i.e. don't generate any\n"
    "               page breaks or page headers. (This is the default.)\n"
    "       -d      make the listing discontinuous.\n"
    "       -e      omit the `error report' section in the listing.\n"
    "       -f      list instructions not assembled due to `if' expressions being\n"
    "               false. (Normally these are not shown in the listing.)\n"
    "       -g      list only the first line of equivalent hex for a source line.\n"
    "       -h      output CP/M-ish Intel hex format (using extension `.hex')\n"
    "               rather than default binary file (extension `.bin').\n"
    "       -i      don't list files included with `include'.\n"
    "       -l      don't generate a listing at all.\n"
    "       -L      generate listing; overrides any conflicting options.\n"
    "       -m      list macro expansions.\n"
    "       -n      omit line numbers from listing.\n"
    "       -o      assemble output to `outfile'.\n"
    "       -O      suggest possible optimisations (as warnings).\n"
    "       -p      use linefeeds for page break in listing rather than ^L.\n"
    "       -s      omit the symbol table from the listing.\n"
    "       -S      show relevant line when reporting errors.\n"
    "       -t      give terse (single-letter) error codes in listing.\n"
    "       -x      generate listing to `listfile' (`-' for stdout).\n"
    "       -z      accept 8080-compatible instructions only; flag any\n"
    "               Z80-specific ones as errors.\n";

const char version_text[] = "yarx " YARX_VERSION "\n";

int scan_option(OptionScanner& scanner, int argc, char** argv, const char* options) {
    if (scanner.next_argument >= argc) return -1;
    const char* argument = argv[scanner.next_argument];
    if (argument[0] != '-' || argument[1] == 0) return -1;
    int letter = static_cast<unsigned char>(argument[scanner.position]);
    const char* found = letter ? std::strchr(options, letter) : nullptr;
    if (!found || letter == ':') return '?';
    scanner.option_letter = letter;
    if (found[1] == ':') {
        if (scanner.next_argument == argc - 1) return ':';
        scanner.option_argument = argv[scanner.next_argument + 1];
        scanner.position = 1;
        scanner.next_argument += 2;
        return letter;
    }
    if (argument[++scanner.position] == 0) {
        scanner.position = 1;
        ++scanner.next_argument;
    }
    return letter;
}

// Settings count as on while nonzero: +1 and -1 step the byte, so an option
// given twice can turn its feature back on (1 -> 0 -> 255 for -n).
bool apply_option(Assembler& as, int letter, const std::string& argument) {
    Settings& s = as.settings;
    switch (letter) {
    case 'A':
        s.amsdos_output = 1;
        s.hex_output = 0;
        break;
    case 'b': s.object_output = 0; break;
    case 'c': s.continuous_listing = 1; break;
    case 'd': s.continuous_listing = 0; break;
    case 'e':
        s.error_report = 0;
        s.error_report_cmdline = 0;
        break;
    case 'f':
        ++s.list_false_cond;
        ++s.list_false_cond_cmdline;
        break;
    case 'g':
        s.list_all_code = 0;
        s.list_all_code_cmdline = 0;
        break;
    case 'h':
        s.hex_output = 1;
        s.amsdos_output = 0;
        break;
    case 'i': s.no_include_listing = 1; break;
    case 'l': ++s.no_listing; break;
    case 'L': ++s.force_listing; break;
    case 'm':
        ++s.list_macros;
        ++s.list_macros_cmdline;
        break;
    case 'n': --s.line_numbers; break;
    case 'o': as.files.object_name = argument; break;
    case 'O': s.optimise_hints = 1; break;
    case 'p': --s.form_feed; break;
    case 's': ++s.no_symbol_table; break;
    case 'S': s.show_error_line = 1; break;
    case 't': s.terse_errors = 1; break;
    case 'x':
        if (argument == "-")
            ++s.listing_to_stdout;
        else
            as.files.listing_name = argument;
        break;
    case 'z': s.mode_8080 = 1; break;
    default: return false;
    }
    return true;
}
