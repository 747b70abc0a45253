// Peer lexer: numbers in every peer form, strings, names and operators.
#include "peer_lexer.hpp"

#include <algorithm>
#include <cctype>

#include "source/lexer.hpp"

namespace {

bool name_start(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '?' ||
           c == '@';
}

bool name_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '?' ||
           c == '@' || c == '$';
}

int digit_value(char c) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 10;
    }
    return 99;
}

// Reads `digits` in `base`; false when a digit is out of range or none given.
bool parse_digits(const std::string& digits, int base, long& value) {
    if (digits.empty()) {
        return false;
    }
    value = 0;
    for (char c : digits) {
        if (c == '_') {
            continue;
        }
        int d = digit_value(c);
        if (d >= base) {
            return false;
        }
        value = value * base + d;
        if (value > 0xFFFFFFFFL) {
            value = 0xFFFFFFFFL + 1;  // kept out of range; the converter refuses it
        }
    }
    return true;
}

// The operators of two characters.
const char* const two_char_ops[] = {"<<", ">>", "<=", ">=", "==", "!=", "&&", "||", "<>"};

}  // namespace

std::string lower_text(const std::string& s) {
    std::string r;
    for (char c : s) {
        r += static_cast<char>(lower_case(static_cast<unsigned char>(c)));
    }
    return r;
}

bool suffix_number(const std::string& text, long& value, char& radix) {
    if (text.size() < 2) {
        return false;
    }
    char last = static_cast<char>(std::tolower(static_cast<unsigned char>(text.back())));
    std::string digits = text.substr(0, text.size() - 1);
    int base = 0;
    switch (last) {
    case 'h': base = 16; break;
    case 'b': base = 2; break;
    case 'o':
    case 'q': base = 8; break;
    case 'd': base = 10; break;
    default: return false;
    }
    if (!parse_digits(digits, base, value)) {
        return false;
    }
    radix = last == 'q' ? 'o' : last;
    return true;
}

namespace {

bool escaped(Syntax syntax, char quote) {
    return syntax == Syntax::z80asm || (syntax == Syntax::pasmo && quote == '"');
}

bool octal(char c) { return c >= '0' && c <= '7'; }

// Reads the escape at line[j] (a backslash) into s and moves j past it;
// false for one that has no meaning to convert.
bool read_escape(const std::string& line, size_t& j, Syntax syntax, std::string& s) {
    char e = line[j + 1];
    j += 2;
    static const std::string from = "nrta";
    static const char to[] = {'\n', '\r', '\t', '\a'};
    if (from.find(e) != std::string::npos) {
        s += to[from.find(e)];
        return true;
    }
    if (octal(e)) {
        // Up to three digits: z80asm stops before a digit that would pass
        // 255, pasmo keeps the low byte.
        int v = e - '0';
        for (int k = 1; k < 3 && j < line.size() && octal(line[j]); k++) {
            int next = v * 8 + (line[j] - '0');
            if (syntax == Syntax::z80asm && next > 255) break;
            v = next;
            j++;
        }
        s += static_cast<char>(v & 0xFF);
        return true;
    }
    if (syntax == Syntax::pasmo && e == 'x') {
        int v = 0;
        for (int k = 0;
             k < 2 && j < line.size() && std::isxdigit(static_cast<unsigned char>(line[j])); k++) {
            v = v * 16 + digit_value(line[j++]);
        }
        s += static_cast<char>(v);
        return true;
    }
    if (syntax == Syntax::z80asm && e == '\'') {
        return false;
    }
    s += e;
    return true;
}

// &HFF, &O17 (and z80asm's &B101, pasmo's &FF) where an operand starts.
bool ampersand_number(const std::string& line, size_t& i, Syntax syntax, PeerToken& t) {
    size_t j = i + 1;
    while (j < line.size() && std::isalnum(static_cast<unsigned char>(line[j]))) j++;
    std::string word = line.substr(i + 1, j - i - 1);
    if (word.empty()) return false;
    char kind = static_cast<char>(std::tolower(static_cast<unsigned char>(word[0])));
    int base = 0;
    std::string digits = word.substr(1);
    if (kind == 'h') base = 16;
    if (kind == 'o') base = 8;
    if (kind == 'b' && syntax == Syntax::z80asm) base = 2;
    if (base == 0 && syntax == Syntax::pasmo &&
        std::isxdigit(static_cast<unsigned char>(word[0]))) {
        base = 16;
        digits = word;
    }
    if (base == 0) return false;
    t.kind = Tok::number;
    t.text = line.substr(i, j - i);
    t.radix = base == 16 ? 'h' : base == 8 ? 'o' : 'b';
    t.prefix_form = true;
    t.bad = !parse_digits(digits, base, t.value);
    i = j;
    return true;
}

}  // namespace

LexedLine lex_line(const std::string& line, Syntax syntax) {
    LexedLine out;
    size_t i = 0;
    size_t n = line.size();
    out.indented = n > 0 && (line[0] == ' ' || line[0] == '\t');
    bool spaced = false;
    while (i < n) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f') {
            spaced = true;
            i++;
            continue;
        }
        if (c == ';') {
            out.comment = line.substr(i);
            while (!out.comment.empty() &&
                   (out.comment.back() == '\r' || out.comment.back() == ' ' ||
                    out.comment.back() == '\t')) {
                out.comment.pop_back();
            }
            break;
        }
        PeerToken t;
        t.spaced = spaced;
        spaced = false;
        bool after_operand =
            !out.tokens.empty() &&
            (out.tokens.back().kind != Tok::punct || out.tokens.back().text == ")" ||
             out.tokens.back().text == "]" || out.tokens.back().text == "$");
        if (c == '\'' || c == '"') {
            // af' is a register, not the start of a string.
            if (c == '\'' && !out.tokens.empty() && out.tokens.back().kind == Tok::name &&
                !t.spaced) {
                if (lower_text(out.tokens.back().text) == "af") {
                    out.tokens.back().text += '\'';
                    i++;
                    continue;
                }
            }
            size_t j = i + 1;
            std::string s;
            bool closed = false;
            while (j < n) {
                if (line[j] == '\\' && j + 1 < n && escaped(syntax, c)) {
                    if (!read_escape(line, j, syntax, s)) {
                        out.error =
                            "the escape \\' in a string, which z80asm reads as no character";
                        return out;
                    }
                    continue;
                }
                if (line[j] == c) {
                    if (j + 1 < n && line[j + 1] == c) {
                        s += c;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    j++;
                    break;
                }
                s += line[j++];
            }
            if (!closed) {
                out.error = "string not closed";
                return out;
            }
            t.kind = Tok::string;
            t.text = s;
            t.quote = c;
            out.tokens.push_back(t);
            i = j;
            continue;
        }
        // Prefixed numbers: $FF and #FF; %0101 where an operand starts (after
        // an operand '%' is the remainder, unless written "x %01", a blank
        // only before it).
        bool binary_position = !after_operand || (out.tokens.back().kind == Tok::name && t.spaced);
        if (c == '&' && !after_operand && syntax != Syntax::none &&
            ampersand_number(line, i, syntax, t)) {
            out.tokens.push_back(t);
            continue;
        }
        bool hex_prefix = (c == '$' || c == '#') && i + 1 < n &&
                          std::isxdigit(static_cast<unsigned char>(line[i + 1]));
        bool binary_prefix =
            c == '%' && binary_position && i + 1 < n && (line[i + 1] == '0' || line[i + 1] == '1');
        if (hex_prefix || binary_prefix) {
            size_t j = i + 1;
            while (j < n && std::isalnum(static_cast<unsigned char>(line[j]))) {
                j++;
            }
            t.kind = Tok::number;
            t.text = line.substr(i, j - i);
            t.radix = hex_prefix ? 'h' : 'b';
            t.prefix_form = true;
            t.bad = !parse_digits(line.substr(i + 1, j - i - 1), hex_prefix ? 16 : 2, t.value);
            out.tokens.push_back(t);
            i = j;
            continue;
        }
        if (std::isdigit(static_cast<unsigned char>(c))) {
            size_t j = i;
            while (j < n && (std::isalnum(static_cast<unsigned char>(line[j])) || line[j] == '$')) {
                j++;
            }
            std::string word;
            for (size_t k = i; k < j; k++) {
                if (line[k] != '$') {
                    word += line[k];
                }
            }
            t.kind = Tok::number;
            t.text = line.substr(i, j - i);
            i = j;
            char second = word.size() > 1
                              ? static_cast<char>(std::tolower(static_cast<unsigned char>(word[1])))
                              : 0;
            if (word[0] == '0' && second == 'x') {
                t.radix = 'h';
                t.prefix_form = true;
                t.bad = !parse_digits(word.substr(2), 16, t.value);
            } else if (word[0] == '0' && second == 'b' && word.size() > 2 &&
                       parse_digits(word.substr(2), 2, t.value)) {
                t.radix = 'b';
                t.prefix_form = true;
            } else if (suffix_number(word, t.value, t.radix)) {
            } else if (syntax == Syntax::z80asm && word.size() > 1 && word[0] == '0' &&
                       std::all_of(word.begin(), word.end(), ::isdigit)) {
                // z80asm reads a number with a leading 0 as octal.
                t.radix = 'o';
                t.prefix_form = true;
                t.bad = !parse_digits(word.substr(1), 8, t.value);
            } else if (parse_digits(word, 10, t.value)) {
                t.radix = 'd';
            } else {
                // 1b / 1f: references to numeric temporary labels.
                char last =
                    static_cast<char>(std::tolower(static_cast<unsigned char>(word.back())));
                long v = 0;
                if ((last == 'f' || last == 'b') &&
                    parse_digits(word.substr(0, word.size() - 1), 10, v)) {
                    t.kind = Tok::name;
                    t.text = word;
                } else {
                    t.bad = true;
                }
            }
            out.tokens.push_back(t);
            continue;
        }
        if (name_start(c)) {
            size_t j = i + 1;
            while (j < n && name_char(line[j])) {
                j++;
            }
            t.kind = Tok::name;
            t.text = line.substr(i, j - i);
            out.tokens.push_back(t);
            i = j;
            continue;
        }
        t.kind = Tok::punct;
        t.text = std::string(1, c);
        for (const char* op : two_char_ops) {
            if (i + 1 < n && line[i] == op[0] && line[i + 1] == op[1]) {
                t.text = op;
                break;
            }
        }
        i += t.text.size();
        out.tokens.push_back(t);
    }
    return out;
}
