// What CP/M's command processor leaves for a program: the command tail at
// 0080h and the default FCBs at 005Ch and 006Ch, from the words after the
// program's name.
#pragma once

#include <string>
#include <vector>

#include "machine.hpp"

// Each word upper-cased, with a blank before it, in the tail (its length
// at 0080h, at most 127 characters); the first two words parsed as file
// names ("B:NAME.TYP", "*" and "?" wildcards) into the FCBs.
void set_command_line(Machine& m, const std::vector<std::string>& words);
// Parses one word into the 12 name bytes of an FCB (drive, name, type);
// false when its drive is no letter.
bool parse_file_name(const std::string& word, uint8_t* fcb);
