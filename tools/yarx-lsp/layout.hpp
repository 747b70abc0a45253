// The formatter's layout of one source line:
//     label:<TAB>operation<TAB>operands<TAB>;comment
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lsp {

struct LineParts {
    std::string label;      // "name:", ".name", or the name of an equ, defl, macro...
    std::string operation;  // the instruction, directive or macro call
    std::string operands;   // as written, blanks at the ends dropped
    std::string comment;    // from ';'
};

// A line split into its fields, or nothing for a line to leave as it is
// (blank, a comment alone, or one the fields do not describe). A first word
// without a colon is the name field unless it is a keyword or a macro.
std::optional<LineParts> split_line(std::string_view line,
                                    const std::function<bool(std::string_view)>& is_macro);
// The fields at tab stops; empty fields at the end are left out.
std::string join_line(const LineParts& parts);

}  // namespace lsp
