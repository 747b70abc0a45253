// Object writers: raw image, Intel hex and AMSDOS binary.
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/assembler.hpp"

void put_object_byte(Assembler& as, uint8_t byte);
void flush_record(Assembler& as);
// Two uppercase hex digits of the low byte of `value`.
void put_hex_byte(int32_t value, std::FILE* stream);
// The same two digits stored at `at`; returns the position after them.
inline char* format_hex_byte(char* at, int32_t value) {
    constexpr char digits[] = "0123456789ABCDEF";
    at[0] = digits[(value >> 4) & 0xF];
    at[1] = digits[value & 0xF];
    return at + 2;
}
// The object side of an org to `address` (only when it moves the counter).
void object_set_origin(Assembler& as, int32_t address);
// The object side of defs n (n not 0); also moves the location counter.
void object_reserve(Assembler& as, int32_t count);
// After pass 2: last record, hex end record, AMSDOS header, flush.
void finish_object(Assembler& as);
