// The formatter's layout of one source line.
#include "layout.hpp"

#include <cctype>

#include "lookup.hpp"
#include "source/keywords.hpp"

namespace lsp {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool starts_name(char c) {
    auto byte = static_cast<unsigned char>(c);
    return std::isalpha(byte) || c == '_' || c == '?' || c == '@';
}

size_t skip_blanks(std::string_view line, size_t at) {
    while (at < line.size() && is_blank(line[at])) ++at;
    return at;
}

size_t name_end(std::string_view line, size_t at) {
    while (at < line.size() && is_name_char(line[at])) ++at;
    return at;
}

// The start of the comment (';' outside strings), or the line's size. The
// quote of af' is no string.
size_t comment_start(std::string_view line, size_t at) {
    char quote = 0;
    for (; at < line.size(); ++at) {
        char c = line[at];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == ';') {
            return at;
        } else if (c == '"') {
            quote = c;
        } else if (c == '\'') {
            bool after_af = at >= 2 &&
                            std::tolower(static_cast<unsigned char>(line[at - 2])) == 'a' &&
                            std::tolower(static_cast<unsigned char>(line[at - 1])) == 'f' &&
                            (at == 2 || !is_name_char(line[at - 3]));
            if (!after_af) quote = c;
        }
    }
    return line.size();
}

// The next word after `at`, as the item table keeps it.
std::string next_word(std::string_view line, size_t at) {
    at = skip_blanks(line, at);
    return stored_name(line.substr(at, name_end(line, at) - at));
}

std::string trimmed(std::string_view text) {
    size_t end = text.size();
    while (end > 0 && is_blank(text[end - 1])) --end;
    return std::string(text.substr(0, end));
}

}  // namespace

std::optional<LineParts> split_line(std::string_view line,
                                    const std::function<bool(std::string_view)>& is_macro) {
    LineParts parts;
    size_t at = skip_blanks(line, 0);
    if (at == line.size() || line[at] == ';') return std::nullopt;
    if (line[at] == '.' && at + 1 < line.size() && starts_name(line[at + 1])) {
        size_t end = name_end(line, at + 1);
        parts.label = std::string(line.substr(at, end - at));
        at = end;
    } else if (starts_name(line[at])) {
        size_t end = name_end(line, at);
        std::string_view word = line.substr(at, end - at);
        std::string stored = stored_name(word);
        if (end < line.size() && line[end] == ':') {
            parts.label = std::string(word) + ":";
            at = end + 1;
        } else if (!find_keyword(stored.c_str()) &&
                   (!is_macro(stored) || next_word(line, end) == "macro")) {
            parts.label = std::string(word);
            at = end;
        }
    } else {
        return std::nullopt;
    }
    if (at < line.size() && !is_blank(line[at]) && line[at] != ';' && !parts.label.empty() &&
        parts.label.back() != ':')
        return std::nullopt;  // something glued to the label
    at = skip_blanks(line, at);
    size_t comment = comment_start(line, at);
    if (at < comment) {
        if (!starts_name(line[at])) return std::nullopt;
        size_t end = name_end(line, at);
        parts.operation = std::string(line.substr(at, end - at));
        if (end < comment && !is_blank(line[end])) return std::nullopt;
        at = skip_blanks(line, end);
        parts.operands = trimmed(line.substr(at, comment - at));
    }
    parts.comment = trimmed(line.substr(comment));
    return parts;
}

std::string join_line(const LineParts& parts) {
    const std::string* fields[] = {&parts.label, &parts.operation, &parts.operands, &parts.comment};
    int last = 3;
    while (last > 0 && fields[last]->empty()) --last;
    std::string line;
    for (int i = 0; i <= last; ++i) {
        if (i) line += '\t';
        line += *fields[i];
    }
    return line;
}

}  // namespace lsp
