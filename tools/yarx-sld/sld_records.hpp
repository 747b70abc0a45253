// SLD records: the lines of a "source level debug" file as DeZog reads them.
//
// A record is file|line|deffile|defline|page|value|type|data, numbers in
// decimal. yarx describes a 64K machine without banks, so the page is 0 for
// an address and -1 for a plain number (an equate).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A record's two places: the line DeZog shows (fields 1-2) and the other
// one (fields 3-4, the macro body or the call line; empty outside macros).
struct SldPlaces {
    std::string_view file;
    int line = 0;
    std::string_view other_file;
    int other_line = 0;
};

// The first lines: the format version, the comment keywords DeZog is to
// look for, and the memory model ("NOSLOT64K"), which names `source`.
std::string sld_header(std::string_view source);
// A T record: an instruction starting at `address`.
void append_instruction(std::string& out, const SldPlaces& at, int32_t address);
// An L record for a label (an address, page 0).
void append_label(std::string& out, const SldPlaces& at, std::string_view name, int32_t address);
// An L record for an equate (a plain 16-bit number, page -1, trait +equ).
void append_equate(std::string& out, const SldPlaces& at, std::string_view name, int32_t value);
// A K record: a comment holding a debugger keyword, on a line at `address`.
void append_comment(std::string& out, const SldPlaces& at, int32_t address,
                    std::string_view comment);
