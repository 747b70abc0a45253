// The comments DeZog acts on: WPMEM (a watchpoint), LOGPOINT and ASSERTION.
#pragma once

#include <string_view>

// The comment of a source line, from its ';' to the end, when it holds one
// of the keywords as a word followed by a blank, a comma or the end (as
// DeZog looks for them, upper case only); else an empty view. A ';' inside
// a string or character constant starts no comment.
std::string_view debugger_comment(std::string_view line);
