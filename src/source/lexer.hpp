// Lexer: characters to tokens.
#pragma once

#include <cstdint>
#include <string>

#include "core/assembler.hpp"

// Character classes of the lexer.
enum CharClass : uint8_t {
    CC_END = 0,     // code 0: end of input or of a body
    CC_OTHER = 1,   // punctuation and control characters: a token of its own
    CC_BLANK = 2,   // tab, carriage return, space
    CC_DIGIT = 3,   // 0-9 and &: start a number, continue a name
    CC_LETTER = 4,  // letters and _: start and continue a name
    CC_FIRST = 5,   // ? and @: start a name only
};

CharClass char_class(int c);
// c in lower case when it is one of A-Z.
constexpr int lower_case(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
// Whether c continues a number.
bool number_char(int c);

// The value of the number text `text` (lower case, as stored by the lexer);
// sets `code` to ERR_DIGIT or ERR_VALUE (value 0) or to -1 when it is good.
int32_t number_value(const char* text, int& code);
// `value` as the hex number the lexer reads back, upper case with a leading
// 0 when the first digit is a letter: 0C000h, 0FEh, 1234h, 0h.
std::string hex_number_text(uint16_t value);

// The next token; its value is left in as.token_value.
int next_token(Assembler& as);
// The macro argument reader: one argument, a ',' or the '\n'.
int getarg(Assembler& as);
