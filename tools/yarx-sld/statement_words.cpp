// What the first words of a source line say about its statement.
#include "statement_words.hpp"

#include <cctype>

namespace {

bool name_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '?' || c == '@' ||
           c == '$' || c == '&';
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The word at `at` after blanks, and where it ends.
std::string_view word_at(std::string_view line, size_t& at) {
    while (at < line.size() && blank(line[at])) ++at;
    size_t start = at;
    while (at < line.size() && name_char(line[at])) ++at;
    return line.substr(start, at - start);
}

bool is_word(std::string_view word, std::string_view keyword) {
    if (word.size() != keyword.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(word[i])) != keyword[i]) return false;
    }
    return true;
}

}  // namespace

bool opens_definition(std::string_view line) {
    size_t at = 0;
    if (word_at(line, at).empty()) return false;
    return is_word(word_at(line, at), "macro") && (at == line.size() || !name_char(line[at]));
}

bool closes_definition(std::string_view line) {
    size_t at = 0;
    return is_word(word_at(line, at), "endm");
}

bool data_statement(std::string_view line) {
    size_t at = 0;
    while (at < line.size() && blank(line[at])) ++at;
    bool dotted = at < line.size() && line[at] == '.';
    if (dotted) ++at;
    std::string_view word = word_at(line, at);
    bool colon = at < line.size() && line[at] == ':';
    if (dotted || colon) {  // that was the label; the statement follows
        if (colon) ++at;
        word = word_at(line, at);
    }
    for (std::string_view data : {"defb", "defw", "defs", "defm", "db", "dw", "ds", "ascii"}) {
        if (is_word(word, data)) return true;
    }
    return false;
}
