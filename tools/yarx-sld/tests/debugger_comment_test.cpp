// Finding the comments that carry DeZog's keywords in a source line.
#include "debugger_comment.hpp"

#include <gtest/gtest.h>

TEST(DebuggerComment, FindsTheCommentOnlyOutsideStringsAndOnlyWithAKeyword) {
    static constexpr struct {
        const char* line;
        const char* comment;
    } cases[] = {
        {"\tdefs\t2\t; WPMEM", "; WPMEM"},
        {"\tnop\t;WPMEM, 2, w", ";WPMEM, 2, w"},
        {"\tnop\t; ASSERTION A < 5", "; ASSERTION A < 5"},
        {"\tnop\t; LOGPOINT\tgo", "; LOGPOINT\tgo"},
        {"\tnop\t; see WPMEM", "; see WPMEM"},
        {"\tnop\t; WPMEMORY", ""},  // not the word
        {"\tnop\t; XWPMEM", ""},    // not the word
        {"\tnop\t; wpmem", ""},     // DeZog wants upper case
        {"\tnop\t; no keyword", ""},
        {"\tdefb\t';'\t; WPMEM", "; WPMEM"},  // the string's ';' starts nothing
        {"\tdefb\t\"; WPMEM\"", ""},
        {"\tdefb\t'it''s;'\t; WPMEM", "; WPMEM"},
        {"\tex\taf,af'\t; WPMEM", "; WPMEM"},  // af' opens no string
        {"\tex\tAF,AF'\t; ASSERTION", "; ASSERTION"},
        {"\tdefb\tleaf';\t; WPMEM", ""},  // a name ending in af: a string
        {"\tnop", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(debugger_comment(c.line), c.comment) << c.line;
    }
}
