// The formatter's layout of single lines.
#include "layout.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Layout, PutsEachFieldAtItsTabStop) {
    auto is_macro = [](std::string_view name) { return name == "mv"; };
    struct Case {
        const char* line;
        const char* laid_out;  // nullptr: left as it is
    } cases[] = {
        {"start: ld a,5 ; go", "start:\tld\ta,5\t; go"},
        {"start:ld a,5", "start:\tld\ta,5"},
        {"  nop", "\tnop"},
        {"\tand 5", "\tand\t5"},
        {"value equ 3", "value\tequ\t3"},
        {"VALUE  EQU  3   ", "VALUE\tEQU\t3"},
        {".loop djnz .loop", ".loop\tdjnz\t.loop"},
        {"mv 4", "\tmv\t4"},  // a macro call at the margin
        {"mv\tmacro\tpar,?lab", "mv\tmacro\tpar,?lab"},
        {"\tdb 'a;b', \"c;d\" ;real", "\tdb\t'a;b', \"c;d\"\t;real"},
        {"\tex af,af' ; swap", "\tex\taf,af'\t; swap"},  // af' opens no string
        {"\tld a,x  and 0fh", "\tld\ta,x  and 0fh"},     // operands as written
        {"lab:", "lab:"},
        {"lab: ;note", "lab:\t\t\t;note"},
        {"\tret\t\t", "\tret"},
        {"; a comment", nullptr},
        {"   ", nullptr},
        {"", nullptr},
        {"\t(", nullptr},
        {"name=3", nullptr},
    };
    for (const Case& c : cases) {
        auto parts = lsp::split_line(c.line, is_macro);
        if (!c.laid_out) {
            EXPECT_FALSE(parts) << c.line;
            continue;
        }
        ASSERT_TRUE(parts) << c.line;
        EXPECT_EQ(lsp::join_line(*parts), c.laid_out) << c.line;
    }
}

}  // namespace
