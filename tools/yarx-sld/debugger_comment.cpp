// The comments DeZog acts on: WPMEM (a watchpoint), LOGPOINT and ASSERTION.
#include "debugger_comment.hpp"

#include <cctype>

namespace {

bool name_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '?' || c == '$';
}

// The quote of af' (ex af,af') is a token of its own, not a string's start.
bool quote_of_af(std::string_view line, size_t quote) {
    if (quote < 2) return false;
    bool af = std::tolower(static_cast<unsigned char>(line[quote - 2])) == 'a' &&
              std::tolower(static_cast<unsigned char>(line[quote - 1])) == 'f';
    return af && (quote == 2 || !name_char(line[quote - 3]));
}

// Where the comment starts, or npos. A doubled quote inside a string
// reads as leaving and entering it again, which keeps the scan right.
size_t comment_start(std::string_view line) {
    char quote = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == ';') {
            return i;
        } else if (c == '"' || (c == '\'' && !quote_of_af(line, i))) {
            quote = c;
        }
    }
    return std::string_view::npos;
}

// A word character of DeZog's regular expressions (\w).
bool word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool holds_keyword(std::string_view comment, std::string_view keyword) {
    for (size_t at = comment.find(keyword); at != std::string_view::npos;
         at = comment.find(keyword, at + 1)) {
        bool starts_word = at == 0 || !word_char(comment[at - 1]);
        size_t end = at + keyword.size();
        bool ends_word = end == comment.size() || comment[end] == ',' ||
                         std::isspace(static_cast<unsigned char>(comment[end]));
        if (starts_word && ends_word) return true;
    }
    return false;
}

}  // namespace

std::string_view debugger_comment(std::string_view line) {
    size_t start = comment_start(line);
    if (start == std::string_view::npos) return {};
    std::string_view comment = line.substr(start);
    for (std::string_view keyword : {"WPMEM", "LOGPOINT", "ASSERTION"}) {
        if (holds_keyword(comment, keyword)) return comment;
    }
    return {};
}
