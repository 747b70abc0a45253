// Lexer: characters to tokens.
#include "source/lexer.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "output/diagnostics.hpp"
#include "output/run_record.hpp"
#include "source/expansion.hpp"
#include "source/item_table.hpp"
#include "source/reader.hpp"

namespace {

constexpr int max_word_length = 199;    // a name or number of 200 characters is fatal
constexpr int max_string_length = 199;  // a string of 199 characters is fatal

constexpr std::array<uint8_t, 128> make_class_table() {
    std::array<uint8_t, 128> table{};
    for (int c = 1; c < 128; ++c) table[c] = CC_OTHER;
    table['\t'] = table['\r'] = table[' '] = CC_BLANK;
    for (int c = '0'; c <= '9'; ++c) table[c] = CC_DIGIT;
    table['&'] = CC_DIGIT;
    for (int c = 'a'; c <= 'z'; ++c) table[c] = table[c - 'a' + 'A'] = CC_LETTER;
    table['_'] = CC_LETTER;
    table['?'] = table['@'] = CC_FIRST;
    return table;
}
constexpr std::array<uint8_t, 128> class_table = make_class_table();

constexpr std::array<bool, 128> make_number_table() {
    std::array<bool, 128> table{};
    for (const char* p = "&0123456789ABCDEFHOQabcdefhoq"; *p; ++p) table[*p] = true;
    return table;
}
constexpr std::array<bool, 128> number_table = make_number_table();

// The next character of a name or number: '$' is dropped there.
int next_word_char(Assembler& as) {
    int c;
    do c = nextchar(as);
    while (c == '$');
    return c;
}

void store_char(Assembler& as, int& length, int c, const char* overflow_message, int limit) {
    if (length >= limit) fatal(as, overflow_message);
    as.string_buffer[length++] = static_cast<char>(c);
}

// What each byte is in a name (letters, digits, & and _) or in a number:
// 0 where it ends the word, 1 for '$' (dropped), else the byte as stored,
// in lower case.
constexpr std::array<uint8_t, 256> make_word_map(bool names) {
    std::array<uint8_t, 256> map{};
    for (int c = 0; c < 128; ++c) {
        bool in_word =
            names ? class_table[c] == CC_DIGIT || class_table[c] == CC_LETTER : number_table[c];
        if (in_word) map[c] = static_cast<uint8_t>(lower_case(c));
    }
    map['$'] = 1;
    return map;
}
constexpr std::array<uint8_t, 256> name_map = make_word_map(true);
constexpr std::array<uint8_t, 256> number_map = make_word_map(false);

// The fast road of a name or number: the characters that continue it,
// taken from plain file text in one piece and stored without their '$'.
// Takes nothing where a limit would be reached on the way, so that the
// character-by-character road meets it exactly as before.
void take_word_run(Assembler& as, int& length, const std::array<uint8_t, 256>& map) {
    std::span<const unsigned char> text = plain_text(as);
    char* stored = as.string_buffer.data();
    int end = length;
    size_t count = 0;
    for (; count < text.size() && map[text[count]] != 0; ++count) {
        uint8_t c = map[text[count]];
        if (c == 1) continue;
        if (end == max_word_length) return;  // "Symbol too long" on the slow road
        stored[end++] = static_cast<char>(c);
    }
    if (take_plain_text(as, count, 0)) length = end;
}

// A whole name or number after its first character `first`, with the
// character that ends it, in one piece from plain file text: the reader, the
// line buffer and the stored word end up as the character-by-character road
// leaves them, the ending character given back. Returns that character, or
// -1 with nothing read where the text ends or a limit is on the way.
int take_plain_word(Assembler& as, int first, int& length, const std::array<uint8_t, 256>& map) {
    std::span<const unsigned char> text = plain_text(as);
    // The word and the character that ends it must be in the text and fit
    // the line buffer, as nextchar needs. Bytes copied to the line buffer
    // past its length on a failed try are not part of the line.
    size_t limit = std::min(text.size(), static_cast<size_t>(line_buffer_size - as.line_length));
    char* line = as.line_buffer.data() + as.line_length;
    char* stored = as.string_buffer.data();
    stored[0] = static_cast<char>(lower_case(first));
    int end = 1;
    size_t count = 0;
    for (; count < limit; ++count) {
        unsigned char c = text[count];
        line[count] = static_cast<char>(c);
        uint8_t stored_char = map[c];
        if (stored_char <= 1) {
            if (stored_char == 0) break;
            continue;  // '$'
        }
        if (end == max_word_length) return -1;  // "Symbol too long" on the slow road
        stored[end++] = static_cast<char>(stored_char);
    }
    if (count == limit) return -1;
    Reader& reader = as.reader;
    int c = text[count];
    if (c == '\n') {
        ++reader.include_line[reader.include_depth];
        reader.blank_count = 0;
    } else if (c == ' ' || c == '\t' || c == '\r') {
        ++reader.blank_count;
    }
    reader.mid_line = c != '\n';
    reader.include_file[reader.include_depth].position += count + 1;
    as.line_length += static_cast<int>(count + 1);
    pushback(as, c);
    length = end;
    return c;
}

// A name over the length limit, or any name while an observer is attached.
[[gnu::noinline]] int read_long_or_recorded_name(Assembler& as, int length) {
    if (length > max_name_length) {
        if (as.observer) record_word_warning(as, length);
        warn(as, WARN_SYMBOL_LENGTH);
        length = max_name_length;
    }
    as.string_buffer[length] = 0;
    int token = lookup_name(as, TK_UNDECLARED, static_cast<size_t>(length));
    return as.observer ? record_name(as, length, token) : token;
}

int read_name(Assembler& as, int c) {
    as.reader.word_blanks = as.reader.blank_count;  // before the blank that may end the word
    int length = 0;
    if (take_plain_word(as, c, length, name_map) < 0) {
        do {
            store_char(as, length, lower_case(c), "Symbol too long", max_word_length);
            take_word_run(as, length, name_map);
            c = next_word_char(as);
        } while (char_class(c) == CC_DIGIT || char_class(c) == CC_LETTER);
        pushback(as, c);
    }
    if (length > as.name_slow_length) [[unlikely]]
        return read_long_or_recorded_name(as, length);
    as.string_buffer[length] = 0;
    return lookup_name(as, TK_UNDECLARED, static_cast<size_t>(length));
}

int read_number(Assembler& as, int c) {
    int length = 0;
    bool hex_prefix = c == '&';
    if (hex_prefix) {
        c = next_word_char(as);
        if (c == 0 || c == '\n') {  // the line or the body ends right after '&'
            pushback(as, c);
            if (as.observer) record_number(as, 1);
            raise(as, ERR_DIGIT);
            as.token_value.value = 0;
            return TK_NUMBER;
        }
    }
    if (take_plain_word(as, c, length, number_map) < 0) {
        do {
            store_char(as, length, lower_case(c), "Symbol too long", max_word_length);
            take_word_run(as, length, number_map);
            c = next_word_char(as);
        } while (number_char(c));
        pushback(as, c);
    }
    if (as.observer) record_number(as, length + hex_prefix);
    if (hex_prefix) as.string_buffer[length++] = 'h';
    as.string_buffer[length] = 0;
    int code = -1;
    as.token_value.value = number_value(as.string_buffer.data(), code);
    if (code >= 0) raise(as, static_cast<ErrorCode>(code));
    return TK_NUMBER;
}

// A string closed by `quote`; a doubled quote stands for one.
int read_string(Assembler& as, int quote) {
    if (as.observer) record_token_start(as);
    int length = 0;
    for (;;) {
        int c = nextchar(as);
        if (c == quote) {
            int after = nextchar(as);
            if (after != quote) {
                pushback(as, after);
                break;
            }
        } else if (c == 0 || c == '\n') {
            raise(as, ERR_BALANCE);
            pushback(as, c);
            break;
        }
        store_char(as, length, c, "string buffer overflow", max_string_length);
        if (length == max_string_length) fatal(as, "string buffer overflow");
    }
    if (as.observer) record_token_end(as);
    as.string_buffer[length] = 0;
    auto byte = [&](int i) { return static_cast<unsigned char>(as.string_buffer[i]); };
    if (length > 2) {
        as.token_value.text = as.string_buffer.data();
        return TK_STRING;
    }
    if (length == 2) {
        as.token_value.value = byte(0) + 256 * byte(1);
        return TK_TWO_CHAR;
    }
    as.token_value.value = length ? byte(0) : 0;
    return TK_ONE_CHAR;
}

bool skipping(const Assembler& as) { return as.conditionals.if_stack[as.conditionals.if_top] != 0; }

int other_char(Assembler& as, int c) {
    if (skipping(as)) return skip_to_eol(as, c);
    switch (c) {
    case '\'':
        if (as.quote_token) return '\'';
        return read_string(as, c);
    case '"': return read_string(as, c);
    case ';': return skip_to_eol(as, c);
    default: return c;
    }
}

}  // namespace

namespace {

// class_table over every byte: codes 128..255 are CC_OTHER.
constexpr std::array<uint8_t, 256> make_byte_class_table() {
    std::array<uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) table[c] = c < 128 ? class_table[c] : uint8_t{CC_OTHER};
    return table;
}
constexpr std::array<uint8_t, 256> byte_class_table = make_byte_class_table();

}  // namespace

CharClass char_class(int c) {
    if (static_cast<unsigned>(c) >= 256) return CC_OTHER;  // negative too
    return static_cast<CharClass>(byte_class_table[static_cast<unsigned>(c)]);
}

bool number_char(int c) { return c >= 0 && c < 128 && number_table[c]; }

namespace {

// The radix a number's last character chooses, with the largest value that
// may still take another digit: every radix stops at 65535.
struct Radix {
    int radix;
    int32_t limit;
    bool suffix;  // the last character is a suffix, not a digit
};

Radix radix_of(char last) {
    switch (last) {
    case 'b': return {2, 0x7FFF, true};
    case 'd': return {10, 0x1999, true};
    case 'h': return {16, 0x1000, true};
    case 'o':
    case 'q': return {8, 0x2000, true};
    default: return {10, 0x1999, false};
    }
}

}  // namespace

int32_t number_value(const char* text, int& code) {
    int length = static_cast<int>(std::strlen(text));
    Radix r = radix_of(length ? text[length - 1] : 0);
    if (r.suffix) --length;
    int32_t value = 0;
    code = -1;
    for (int i = 0; i < length; ++i) {
        int c = static_cast<unsigned char>(text[i]);
        int digit = c <= '9' ? c - '0' : c - 'a' + 10;
        if (digit < 0 || digit >= r.radix) {  // '&' inside a number has no digit value
            code = ERR_DIGIT;
            return 0;
        }
        bool fits = value < r.limit || (r.radix == 10 && value == 6553 && digit <= 5) ||
                    (r.radix == 2 && value == r.limit);
        if (!fits) {
            code = ERR_VALUE;
            return 0;
        }
        value = value * r.radix + digit;
    }
    return value;
}

std::string hex_number_text(uint16_t value) {
    constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), digits[value & 0xF]);
        value = static_cast<uint16_t>(value >> 4);
    } while (value != 0);
    if (text[0] > '9') text.insert(text.begin(), '0');
    return text + 'h';
}

int next_token(Assembler& as) {
    if (as.macro_arg_mode) return getarg(as);
    for (;;) {
        int c = nextchar(as);
        switch (char_class(c)) {
        case CC_END:
            if (as.macros.macro_depth == 0) return 0;
            end_expansion(as);
            break;
        case CC_BLANK: {  // the blanks that follow, in one piece
            std::span<const unsigned char> text = plain_text(as);
            size_t count = 0;
            while (count < text.size() && char_class(text[count]) == CC_BLANK) ++count;
            take_plain_text(as, count, static_cast<int>(count));
            break;
        }
        case CC_LETTER:
        case CC_FIRST: return read_name(as, c);
        case CC_DIGIT:
            if (skipping(as)) return skip_to_eol(as, c);
            return read_number(as, c);
        default: return other_char(as, c);
        }
    }
}
