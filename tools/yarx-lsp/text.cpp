// Document text: lines, and positions counted in the client's units.
#include "text.hpp"

#include <algorithm>

namespace lsp {

namespace {

// The length in bytes of the UTF-8 sequence that starts with `lead`; a
// stray continuation byte or a bad lead counts as one byte.
int sequence_length(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

void Text::index() {
    starts_.assign(1, 0);
    for (size_t i = 0; i < text_.size(); ++i)
        if (text_[i] == '\n') starts_.push_back(i + 1);
}

std::string_view Text::line(int line) const {
    if (line < 0 || line >= line_count()) return {};
    size_t begin = starts_[line];
    size_t end = line + 1 < line_count() ? starts_[line + 1] - 1 : text_.size();
    std::string_view text(text_);
    std::string_view result = text.substr(begin, end - begin);
    if (!result.empty() && result.back() == '\r') result.remove_suffix(1);
    return result;
}

size_t Text::offset(int line, int character, Encoding encoding) const {
    if (line < 0) return 0;
    if (line >= line_count()) return text_.size();
    return starts_[line] + column_of(this->line(line), character, encoding);
}

void Text::replace(size_t begin, size_t end, std::string_view with) {
    end = std::min(end, text_.size());
    begin = std::min(begin, end);
    text_.replace(begin, end - begin, with);
    index();
}

int character_of(std::string_view line, int column, Encoding encoding) {
    int limit = std::clamp(column, 0, static_cast<int>(line.size()));
    if (encoding == Encoding::utf8) return limit;
    int units = 0;
    for (int i = 0; i < limit;) {
        int length = sequence_length(static_cast<unsigned char>(line[i]));
        units += length == 4 ? 2 : 1;
        i += length;
    }
    return units;
}

int column_of(std::string_view line, int character, Encoding encoding) {
    int size = static_cast<int>(line.size());
    if (encoding == Encoding::utf8) return std::clamp(character, 0, size);
    int units = 0, i = 0;
    while (i < size && units < character) {
        int length = sequence_length(static_cast<unsigned char>(line[i]));
        units += length == 4 ? 2 : 1;
        i = std::min(size, i + length);
    }
    return i;
}

}  // namespace lsp
