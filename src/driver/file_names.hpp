// File names: default and replaced extensions, host directory separators.
#pragma once

#include <string>

// Appends "." + ext when the last component has no dot.
void add_default_extension(std::string& name, const char* ext);
// Replaces the last component's extension (from its last dot) by ext, or appends it.
void replace_extension(std::string& name, const char* ext);
// Turns DOS separators into this host's: every '\' becomes '/'.
void to_host_separators(std::string& name);
// Whether two names denote the same existing file.
bool same_file(const std::string& a, const std::string& b);
