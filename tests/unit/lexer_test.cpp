// Number scanning, character classes and the keyword table.
#include "source/lexer.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "source/keywords.hpp"

namespace {

// The hex form of every 16-bit value reads back as that value.
TEST(Lexer, HexNumberTextReadsBack) {
    EXPECT_EQ(hex_number_text(0xC000), "0C000h");
    EXPECT_EQ(hex_number_text(0x1234), "1234h");
    EXPECT_EQ(hex_number_text(0xFE), "0FEh");
    EXPECT_EQ(hex_number_text(0), "0h");
    for (int v = 0; v <= 0xFFFF; ++v) {
        std::string text = hex_number_text(static_cast<uint16_t>(v));
        for (char& c : text) c = static_cast<char>(lower_case(c));
        int code = 0;
        ASSERT_EQ(number_value(text.c_str(), code), v) << text;
        ASSERT_EQ(code, -1) << text;
    }
}

TEST(Lexer, NumberValues) {
    struct Case {
        const char* text;  // as the lexer stores it: lower case, no '$'
        int32_t value;
        int code;  // -1: no error
    };
    const Case cases[] = {
        {"0ffh", 255, -1},
        {"255", 255, -1},
        {"0ffffh", 65535, -1},
        {"1000", 1000, -1},
        {"1b", 1, -1},
        {"1bh", 27, -1},
        {"0dh", 13, -1},
        {"12d", 12, -1},
        {"17o", 15, -1},
        {"17q", 15, -1},
        {"65535", 65535, -1},
        {"65536", 0, ERR_VALUE},
        {"65540", 0, ERR_VALUE},
        {"10000h", 0, ERR_VALUE},
        {"177777o", 65535, -1},
        {"200000o", 0, ERR_VALUE},
        {"1111111111111111b", 65535, -1},
        {"11111111111111111b", 0, ERR_VALUE},
        {"19", 19, -1},
        {"1a", 0, ERR_DIGIT},
        {"12b", 0, ERR_DIGIT},
        {"8o", 0, ERR_DIGIT},
        {"1&2h", 0, ERR_DIGIT},
        {"&h", 0, ERR_DIGIT},
        {"0", 0, -1},
    };
    for (const Case& c : cases) {
        int code = 0;
        EXPECT_EQ(number_value(c.text, code), c.value) << c.text;
        EXPECT_EQ(code, c.code) << c.text;
    }
}

TEST(Lexer, CharacterClasses) {
    EXPECT_EQ(char_class(0), CC_END);
    EXPECT_EQ(char_class('\n'), CC_OTHER);
    EXPECT_EQ(char_class('\r'), CC_BLANK);
    EXPECT_EQ(char_class('&'), CC_DIGIT);
    EXPECT_EQ(char_class('_'), CC_LETTER);
    EXPECT_EQ(char_class('?'), CC_FIRST);
    EXPECT_EQ(char_class('@'), CC_FIRST);
    EXPECT_EQ(char_class('$'), CC_OTHER);
    EXPECT_EQ(char_class(0xE9), CC_OTHER);  // codes above 127 never continue a name
    EXPECT_TRUE(number_char('H') && number_char('q') && number_char('&'));
    EXPECT_FALSE(number_char('g') || number_char('x') || number_char(0xE9));
}

TEST(Keywords, TableIsSortedAndComplete) {
    auto table = keywords();
    ASSERT_EQ(table.size(), 139u);
    for (size_t i = 1; i < table.size(); ++i)
        EXPECT_LT(std::strcmp(table[i - 1].name, table[i].name), 0) << table[i].name;
    for (const Item& k : table) EXPECT_EQ(find_keyword(k.name), &k);
    EXPECT_EQ(find_keyword("lda"), nullptr);
    EXPECT_EQ(find_keyword(""), nullptr);
    EXPECT_EQ(find_keyword("nolist")->value, -1);
    EXPECT_EQ(find_keyword("jmp")->kind, TK_JP);
    EXPECT_EQ(find_keyword("v")->value, 0x28);
}

}  // namespace
