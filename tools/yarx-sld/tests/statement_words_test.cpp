// What the first words of a line say: a macro definition, data.
#include "statement_words.hpp"

#include <gtest/gtest.h>

TEST(StatementWords, AHeaderIsANameThenTheWordMacro) {
    static constexpr struct {
        const char* line;
        bool opens;
    } cases[] = {
        {"twice\tmacro\tval", true},  {"Twice MACRO", true}, {"?x\tmacro\t; WPMEM", true},
        {"main:\ttwice\t68h", false},  // a call with a label
        {"\ttwice\tmacro", true},      // the layout is free
        {"m\tmacros", false},         {"\tnop", false},      {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(opens_definition(c.line), c.opens) << c.line;
}

TEST(StatementWords, TheEndIsALineStartingWithEndm) {
    EXPECT_TRUE(closes_definition("\tendm"));
    EXPECT_TRUE(closes_definition("ENDM\t; done"));
    EXPECT_FALSE(closes_definition("x:\tendm"));  // pass 2 wants endm first
    EXPECT_FALSE(closes_definition("; ends with endm"));
    EXPECT_FALSE(closes_definition("\tendmark"));
}

TEST(StatementWords, DataDirectivesAfterAnyLabel) {
    static constexpr struct {
        const char* line;
        bool data;
    } cases[] = {
        {"\tdefb\t1", true},   {"msg:\tDEFM\t'hi'", true}, {".buf\tds\t4", true},
        {"t: dw 1", true},     {"\tascii\t'z'", true},     {"\tnop", false},
        {"defs:\tnop", false}, {"\tjr\tdb", false},        {"\tdefbx", false},
        {"; defb", false},
    };
    for (const auto& c : cases) EXPECT_EQ(data_statement(c.line), c.data) << c.line;
}
