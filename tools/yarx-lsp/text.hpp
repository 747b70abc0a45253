// Document text: lines, and positions counted in the client's units.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lsp {

// How the client counts a position's character: UTF-16 code units (the
// protocol's default) or bytes (UTF-8, when the client offers it).
enum class Encoding { utf16, utf8 };

// A text with the offsets of its lines.
class Text {
public:
    Text() { index(); }
    explicit Text(std::string text) : text_(std::move(text)) { index(); }

    const std::string& str() const { return text_; }
    int line_count() const { return static_cast<int>(starts_.size()); }
    // Line `line` (from 0) without its line end; empty past the last line.
    std::string_view line(int line) const;
    // The byte offset of a position; out-of-range lines and characters
    // clamp to the end of the text or the line.
    size_t offset(int line, int character, Encoding encoding) const;
    // Replaces the bytes from `begin` to `end` (offsets, begin <= end).
    void replace(size_t begin, size_t end, std::string_view with);

private:
    void index();
    std::string text_;
    std::vector<size_t> starts_;  // the offset of each line's first byte
};

// The client's character count up to byte `column` of a line (clamped).
int character_of(std::string_view line, int column, Encoding encoding);
// The byte column of the client's character count in a line (clamped).
int column_of(std::string_view line, int character, Encoding encoding);

}  // namespace lsp
