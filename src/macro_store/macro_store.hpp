// The macro store: one growable in-memory byte store with file-like operations.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/assembler.hpp"

constexpr int store_step = 10000;  // first allocation and growth step

// Allocates the store; false when that fails. Name and mode are not used.
bool store_open(Assembler& as, const std::string& name, const char* mode);
// Writes one byte at the position; the store ends after it. -1 when it cannot grow.
int store_putc(Assembler& as, int byte);
// The byte at the position, or -1 at the end.
int store_getc(Assembler& as);
// Origin 0 only; any other origin prints a message and returns -1.
int store_seek(Assembler& as, int offset, int origin);
// Copies whole items from the position on; returns the number copied.
int store_read(Assembler& as, void* destination, int item_size, int item_count);
// Appends all items at the end, whatever the position; 0, or -1 when it cannot grow.
int store_write(Assembler& as, const void* source, int item_size, int item_count);

// The body line that begins at the store's end was defined at `file`, `line`
// (kept for the run record).
void store_body_line(Assembler& as, std::string_view file, int line);

// Stores one byte of a macro body.
void macro_put(Assembler& as, int byte);
// The next byte of the body being replayed; 0 with "bad macro read" past the end.
int macro_get(Assembler& as);
