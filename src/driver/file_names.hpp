// File names: default and replaced extensions.
#pragma once

#include <string>

// Appends "." + ext when the last component has no dot.
void add_default_extension(std::string& name, const char* ext);
// Replaces the last component's extension (from its last dot) by ext, or appends it.
void replace_extension(std::string& name, const char* ext);
