// Source reader: characters from the push-back slot, inserted text, the
// macro body being replayed and the include stack, in that order.
#pragma once

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "core/assembler.hpp"

// Reads a whole file; false when it cannot be opened or read (a directory too).
bool load_file(const std::string& name, std::vector<unsigned char>& text);
// The run's text of a file: its in-memory source when the overlay has one
// under exactly that name, else the file's.
bool load_source(const Assembler& as, const std::string& name, std::vector<unsigned char>& text);
// Records a file pass 1 has opened for reading (source, include, read, rsym);
// one that is the object or listing file ends the run (fatal).
void note_input(Assembler& as, const std::string& name);

// nextchar for everything but plain file text.
int nextchar_slow(Assembler& as);

// The next input character 0..255; 0 at the end of the input or of a body.
// Plain file text with room in the line buffer is read here inline.
inline int nextchar(Assembler& as) {
    Reader& reader = as.reader;
    if (reader.pushback_char != -1) {
        int c = reader.pushback_char;
        reader.pushback_char = -1;
        return c;
    }
    IncludeLevel& level = reader.include_file[reader.include_depth];
    if (reader.insert_text || as.macros.macro_depth != 0 || reader.capture_off ||
        level.position >= level.text.size() || as.line_length >= line_buffer_size)
        return nextchar_slow(as);
    int c = level.text[level.position++];
    if (c == '\n') {
        ++reader.include_line[reader.include_depth];
        reader.blank_count = 0;
    } else if (c == ' ' || c == '\t' || c == '\r') {
        ++reader.blank_count;
    }
    reader.mid_line = c != '\n';
    as.line_buffer[as.line_length++] = static_cast<char>(c);
    return c;
}
// Appends c to the line buffer (-1 is stored as 0) and returns it.
int add_to_line(Assembler& as, int c);
// Discards input up to and including the end of the line; returns '\n'.
int skip_to_eol(Assembler& as, int c);

// The fast road for plain file text: the current file's unread bytes when
// nextchar would take its next characters straight from them (no pushed-back
// character, inserted text, body replay or body capture); empty otherwise.
inline std::span<const unsigned char> plain_text(const Assembler& as) {
    const Reader& reader = as.reader;
    if (reader.pushback_char != -1 || reader.insert_text || as.macros.macro_depth != 0 ||
        reader.capture_off)
        return {};
    const IncludeLevel& level = reader.include_file[reader.include_depth];
    return std::span<const unsigned char>(level.text).subspan(level.position);
}

// Consumes the first `count` bytes of plain_text, `blanks` of them blanks and
// none of them '\n', exactly as nextchar would, when the line buffer has
// room for them all; false (nothing consumed) when it has not.
inline bool take_plain_text(Assembler& as, size_t count, int blanks) {
    if (count == 0) return true;
    if (count > static_cast<size_t>(line_buffer_size - as.line_length)) return false;
    Reader& reader = as.reader;
    IncludeLevel& level = reader.include_file[reader.include_depth];
    std::memcpy(as.line_buffer.data() + as.line_length, level.text.data() + level.position, count);
    as.line_length += static_cast<int>(count);
    level.position += count;
    reader.blank_count += blanks;
    reader.mid_line = true;
    return true;
}
// Gives one character back to the reader.
inline void pushback(Assembler& as, int c) { as.reader.pushback_char = c; }
// Makes the named file the current file (include and read).
void open_include(Assembler& as, std::string name);
// Closes every include level above the main file (at the pass transition).
void close_includes(Assembler& as);
