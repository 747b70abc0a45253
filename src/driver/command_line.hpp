// The command line: option scanning and the usage and version texts.
#pragma once

#include <string>

#include "core/assembler.hpp"

// The version of yarx and its companion tools.
#define YARX_VERSION "1.2"

inline constexpr char option_string[] = "AbcdefghilLmno:OpsStx:z";

struct OptionScanner {
    int next_argument = 1;  // argument being scanned
    int position = 1;       // next option letter inside it
    std::string option_argument;
    int option_letter = 0;
};

// The next option letter, '?' for an unknown letter, ':' for a missing
// argument, -1 when the options end.
int scan_option(OptionScanner& scanner, int argc, char** argv, const char* options);
// Applies one option letter to the settings; false for a letter outside the table.
bool apply_option(Assembler& as, int letter, const std::string& argument);

extern const char usage_text[];
extern const char version_text[];
