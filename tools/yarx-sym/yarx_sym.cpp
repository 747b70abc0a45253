// yarx-sym: the symbols of a wsym file as equ lines, JSON, NoICE commands or a map.
//
// The file is read by read_symbol_file, the reader of rsym, into an empty
// item table, so it is validated exactly as an assembly would validate it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/assembler.hpp"
#include "directives/symbol_files.hpp"
#include "driver/command_line.hpp"
#include "driver/tool_support.hpp"
#include "output/diagnostics.hpp"
#include "output/output_files.hpp"
#include "source/lexer.hpp"

namespace {

constexpr char program[] = "yarx-sym";

constexpr char usage[] =
    "usage: yarx-sym [-f FORMAT] SYMFILE\n"
    "Writes the symbols of a yarx symbol file (written by wsym) to standard output,\n"
    "sorted by value, then by name.\n"
    "\n"
    "  -f equ     name<TAB>equ<TAB>value lines a yarx source can include (default)\n"
    "  -f json    an array of {\"name\", \"value\", \"kind\"} objects\n"
    "  -f noice   NoICE DEF commands\n"
    "  -f map     hhhh name lines\n"
    "  --help     give this help\n"
    "  --version  report the version number\n";

enum class Format { equ, json, noice, map };

struct Symbol {
    std::string name;
    int32_t value;
    int32_t kind;
};

// Labels and equ symbols: what the equ, noice and map forms carry.
bool has_address_value(int32_t kind) {
    return kind == TK_LABEL || kind == TK_EQUATED || kind == TK_WAS_EQUATED ||
           kind == TK_MULTI_DEFINED;
}

const char* kind_name(int32_t kind) {
    switch (kind) {
    case TK_EQUATED:
    case TK_WAS_EQUATED: return "equ";
    case TK_SET_BY_DEFL: return "defl";
    case TK_MACRO_NAME:
    case TK_OLD_MACRO_NAME: return "macro";
    default: return "label";  // a multiply defined name keeps its first definition
    }
}

// wsym writes only names a source can hold; a record with a blank, a
// control character or a byte above 127 would break the line forms.
bool printable_name(const char* name) {
    for (const char* p = name; *p; ++p) {
        auto c = static_cast<unsigned char>(*p);
        if (c <= ' ' || c >= 127) return false;
    }
    return *name != 0;
}

std::vector<Symbol> loaded_symbols(const Assembler& as) {
    std::vector<Symbol> symbols;
    for (const Item& item : as.items.slots) {
        if (item.kind == 0 || item.kind == TK_UNDECLARED || !printable_name(item.name)) continue;
        symbols.push_back({item.name, item.value, item.kind});
    }
    return symbols;
}

// The value a format writes: the word a debugger sees, or the whole value.
int64_t sort_key(Format format, int32_t value) {
    if (format == Format::noice || format == Format::map) return static_cast<uint16_t>(value);
    return value;
}

void sort_symbols(std::vector<Symbol>& symbols, Format format) {
    std::sort(symbols.begin(), symbols.end(), [format](const Symbol& a, const Symbol& b) {
        int64_t ka = sort_key(format, a.value), kb = sort_key(format, b.value);
        if (ka != kb) return ka < kb;
        return std::strcmp(a.name.c_str(), b.name.c_str()) < 0;  // byte-wise, as the listing
    });
}

// The value as a yarx expression: a hex number when it fits in 16 bits,
// else a negated one or the two halves, so that every 32-bit value survives.
std::string value_text(int32_t value) {
    if (value >= 0 && value <= 0xFFFF) return hex_number_text(static_cast<uint16_t>(value));
    std::string text;
    if (value < 0 && value >= -0xFFFF) {
        text = '-';
        text += hex_number_text(static_cast<uint16_t>(-value));
        return text;
    }
    auto bits = static_cast<uint32_t>(value);
    text = '[';
    text += hex_number_text(static_cast<uint16_t>(bits >> 16));
    text += " shl 16]|";
    text += hex_number_text(static_cast<uint16_t>(bits));
    return text;
}

std::string json_string(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

void write_symbols(const std::vector<Symbol>& symbols, Format format) {
    if (format == Format::json) {
        std::fputs(symbols.empty() ? "[" : "[\n", stdout);
        for (size_t i = 0; i < symbols.size(); ++i) {
            const Symbol& s = symbols[i];
            std::printf("  {\"name\": %s, \"value\": %d, \"kind\": \"%s\"}%s\n",
                        json_string(s.name).c_str(), static_cast<int>(s.value), kind_name(s.kind),
                        i + 1 < symbols.size() ? "," : "");
        }
        std::fputs("]\n", stdout);
        return;
    }
    for (const Symbol& s : symbols) {
        if (!has_address_value(s.kind)) continue;
        const char* name = s.name.c_str();
        auto word = static_cast<unsigned>(static_cast<uint16_t>(s.value));
        switch (format) {
        case Format::equ: std::printf("%s\tequ\t%s\n", name, value_text(s.value).c_str()); break;
        case Format::noice: std::printf("DEF %s 0x%04X\n", name, word); break;
        case Format::map: std::printf("%04X %s\n", word, name); break;
        case Format::json: break;
        }
    }
}

bool parse_format(const std::string& text, Format& format) {
    static constexpr struct {
        const char* name;
        Format format;
    } formats[] = {{"equ", Format::equ},
                   {"json", Format::json},
                   {"noice", Format::noice},
                   {"map", Format::map}};
    for (const auto& f : formats) {
        if (text == f.name) {
            format = f.format;
            return true;
        }
    }
    return false;
}

const char* read_failure(SymbolFileRead result) {
    switch (result) {
    case SymbolFileRead::cannot_open: return "cannot open symbol file";
    case SymbolFileRead::not_a_symbol_file: return "not a symbol file";
    case SymbolFileRead::truncated: return "truncated symbol file";
    case SymbolFileRead::loaded: break;
    }
    return nullptr;
}

int usage_error(const std::string& text) { return tool_usage_error(program, text); }

}  // namespace

int main(int argc, char** argv) {
    if (tool_help_or_version(argc, argv, program, usage)) return 0;
    Format format = Format::equ;
    OptionScanner scanner;
    int letter;
    while ((letter = scan_option(scanner, argc, argv, "f:")) != -1) {
        if (letter == ':') return usage_error("option -f needs a format");
        if (letter == '?') return usage_error("unknown option");
        if (!parse_format(scanner.option_argument, format)) {
            return usage_error("unknown format `" + scanner.option_argument + "'");
        }
    }
    if (scanner.next_argument != argc - 1) return usage_error("one symbol file expected");
    std::string name = argv[scanner.next_argument];

    if (is_standard_output(name)) {
        tool_message(program, name, "standard output would overwrite the symbol file");
        return 1;
    }
    auto as = std::make_unique<Assembler>();
    // The item table may fill up: a fatal error, whose message is enough.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> sink(discard_listing(*as, program),
                                                         std::fclose);
    if (!sink) return 1;
    SymbolFileRead result;
    try {
        result = read_symbol_file(*as, name);
    } catch (const FatalError&) {
        return 1;  // the message is on standard error
    }
    if (const char* failure = read_failure(result)) {
        tool_message(program, name, failure);
        return 1;
    }
    std::vector<Symbol> symbols = loaded_symbols(*as);
    sort_symbols(symbols, format);
    write_symbols(symbols, format);
    return tool_finish_output(program);
}
