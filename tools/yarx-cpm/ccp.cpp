// The command tail and the default FCBs, as CP/M's command processor sets them.
#include "ccp.hpp"

#include <algorithm>
#include <cctype>

namespace {

constexpr uint16_t tail = 0x0080;
constexpr int tail_size = 127;
constexpr uint16_t first_fcb = 0x005C, second_fcb = 0x006C;
constexpr int fcb_name_bytes = 12;  // drive, 8 name and 3 type characters
constexpr int fcb_cr = 32;

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Copies a name part into its field, blank-padded; '*' fills the rest
// of the field with '?'. Characters beyond the field are dropped.
void put_field(const std::string& part, uint8_t* field, size_t size) {
    std::fill(field, field + size, ' ');
    for (size_t i = 0; i < part.size() && i < size; ++i) {
        if (part[i] == '*') {
            std::fill(field + i, field + size, '?');
            return;
        }
        field[i] = static_cast<uint8_t>(part[i]);
    }
}

}  // namespace

bool parse_file_name(const std::string& word, uint8_t* fcb) {
    std::string name = upper(word);
    fcb[0] = 0;
    if (name.size() >= 2 && name[1] == ':') {
        if (name[0] < 'A' || name[0] > 'P') return false;
        fcb[0] = static_cast<uint8_t>(name[0] - 'A' + 1);
        name.erase(0, 2);
    }
    size_t dot = name.find('.');
    put_field(name.substr(0, dot), fcb + 1, 8);
    put_field(dot == std::string::npos ? "" : name.substr(dot + 1), fcb + 9, 3);
    return true;
}

void set_command_line(Machine& m, const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        text += ' ';
        text += upper(word);
    }
    text.resize(std::min<size_t>(text.size(), tail_size));
    m.set_byte(tail, static_cast<uint8_t>(text.size()));
    for (size_t i = 0; i < text.size(); ++i)
        m.set_byte(static_cast<uint16_t>(tail + 1 + i), text[i]);
    if (text.size() < tail_size) m.set_byte(static_cast<uint16_t>(tail + 1 + text.size()), 0);

    // The FCB at 5Ch runs to its cr byte at 7Ch; the one at 6Ch is its
    // bytes 16 to 31. Both blank, then the names; every other byte zero.
    for (uint16_t addr = first_fcb; addr <= first_fcb + fcb_cr; ++addr) m.set_byte(addr, 0);
    for (size_t which = 0; which < 2; ++which) {
        uint8_t name[fcb_name_bytes] = {};
        put_field("", name + 1, 11);
        if (which < words.size() && !parse_file_name(words[which], name))
            put_field("", name + 1, 11);
        uint16_t fcb = which ? second_fcb : first_fcb;
        for (int i = 0; i < fcb_name_bytes; ++i)
            m.set_byte(static_cast<uint16_t>(fcb + i), name[i]);
    }
}
