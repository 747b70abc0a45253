// SLD records: the lines of a "source level debug" file as DeZog reads them.
#include "sld_records.hpp"

namespace {

// Addresses and values are the machine's 16 bits, as the listing shows
// them: DeZog maps a larger address into the next bank, which a 64K machine
// does not have, and shows an equate of -1 as -1, not FFFF.
int32_t word(int32_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value) & 0xFFFF); }

void append_record(std::string& out, const SldPlaces& at, int page, int32_t value, char type,
                   std::string_view data) {
    out += at.file;
    out += '|';
    out += std::to_string(at.line);
    out += '|';
    out += at.other_file;
    out += '|';
    out += std::to_string(at.other_line);
    out += '|';
    out += std::to_string(page);
    out += '|';
    out += std::to_string(value);
    out += '|';
    out += type;
    out += '|';
    out += data;
    out += '\n';
}

}  // namespace

std::string sld_header(std::string_view source) {
    std::string out =
        "|SLD.data.version|1\n"
        "||K|KEYWORDS|WPMEM,LOGPOINT,ASSERTION\n";
    append_record(out, {source, 1, {}, 0}, -1, -1, 'Z',
                  "pages.size:65536,pages.count:32,slots.count:1,slots.adr:0");
    return out;
}

void append_instruction(std::string& out, const SldPlaces& at, int32_t address) {
    append_record(out, at, 0, word(address), 'T', {});
}

void append_label(std::string& out, const SldPlaces& at, std::string_view name, int32_t address) {
    std::string data = ",";
    data += name;
    data += ',';
    append_record(out, at, 0, word(address), 'L', data);
}

void append_equate(std::string& out, const SldPlaces& at, std::string_view name, int32_t value) {
    std::string data = ",";
    data += name;
    data += ",,+equ";
    append_record(out, at, -1, word(value), 'L', data);
}

void append_comment(std::string& out, const SldPlaces& at, int32_t address,
                    std::string_view comment) {
    append_record(out, at, 0, word(address), 'K', comment);
}
