// Telling the lines of a macro definition by their words.
#include "definition_lines.hpp"

#include <gtest/gtest.h>

TEST(DefinitionLines, AHeaderIsANameThenTheWordMacro) {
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

TEST(DefinitionLines, TheEndIsALineStartingWithEndm) {
    EXPECT_TRUE(closes_definition("\tendm"));
    EXPECT_TRUE(closes_definition("ENDM\t; done"));
    EXPECT_FALSE(closes_definition("x:\tendm"));  // pass 2 wants endm first
    EXPECT_FALSE(closes_definition("; ends with endm"));
    EXPECT_FALSE(closes_definition("\tendmark"));
}
