// Source reader: characters from the push-back slot, inserted text, the
// macro body being replayed and the include stack, in that order.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/assembler.hpp"

// Reads a whole file; false when it cannot be opened or read (a directory too).
bool load_file(const std::string& name, std::vector<unsigned char>& text);
// Records a file pass 1 has opened for reading (source, include, read, rsym);
// one that is the object or listing file ends the run (fatal).
void note_input(Assembler& as, const std::string& name);

// The next input character 0..255; 0 at the end of the input or of a body.
int nextchar(Assembler& as);
// Appends c to the line buffer (-1 is stored as 0) and returns it.
int add_to_line(Assembler& as, int c);
// Discards input up to and including the end of the line; returns '\n'.
int skip_to_eol(Assembler& as, int c);

// The fast road for plain file text: the current file's unread bytes when
// nextchar would take its next characters straight from them (no pushed-back
// character, inserted text, body replay or body capture); empty otherwise.
std::span<const unsigned char> plain_text(const Assembler& as);
// Consumes the first `count` bytes of plain_text, `blanks` of them blanks and
// none of them '\n', exactly as nextchar would, when the line buffer has
// room for them all; false (nothing consumed) when it has not.
bool take_plain_text(Assembler& as, size_t count, int blanks);
// Gives one character back to the reader.
inline void pushback(Assembler& as, int c) { as.reader.pushback_char = c; }
// Makes the named file the current file (include and read).
void open_include(Assembler& as, std::string name);
// Closes every include level above the main file (at the pass transition).
void close_includes(Assembler& as);
