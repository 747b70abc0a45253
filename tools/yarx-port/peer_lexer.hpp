// Peer lexer: one line of a source in the common Z80 dialect, as tokens.
#pragma once

#include <string>
#include <vector>

enum class Tok {
    name,    // identifier, possibly with a leading '.', or af'
    number,  // a number in any peer form; `value` holds it
    string,  // a quoted string; `text` holds its characters
    punct,   // an operator or punctuation, one or two characters
};

struct PeerToken {
    Tok kind;
    std::string text;          // as written (for a string: the characters, unquoted)
    long value = 0;            // numbers: the value
    char quote = 0;            // strings: the quote character used
    char radix = 0;            // numbers: 'h', 'b', 'o' or 'd', how it was written
    bool spaced = false;       // blank before the token
    bool bad = false;          // a number with a digit outside its radix
    bool prefix_form = false;  // number written $FF, 0xFF, #FF, %01 or 0b01
};

struct LexedLine {
    std::vector<PeerToken> tokens;
    std::string comment;    // from ';' to the end, ';' included; empty if none
    bool indented = false;  // the line starts with a blank
    std::string error;      // non-empty: the line could not be read as tokens
};

// The peer's rules for strings and numbers.
enum class Syntax {
    none,    // a backslash is a character like any other
    z80asm,  // escapes in both quotes: \n \r \t \a, octal up to 255, \' refused, else the
             // character; 017 is octal; &h, &o and &b prefixes
    pasmo,   // escapes in double quotes only: \n \r \t \a, \x and two hex digits, octal,
             // else the character; &h, &o prefixes and & before hex digits
};

// Splits one source line (without its newline) into tokens and comment.
LexedLine lex_line(const std::string& line, Syntax syntax = Syntax::none);

// `s` with A-Z in lower case, by yarx's own rule for names.
std::string lower_text(const std::string& s);

// True if `text` reads as a number with a radix suffix and no prefix,
// such as FFh or 0101b; sets `value`.
bool suffix_number(const std::string& text, long& value, char& radix);
