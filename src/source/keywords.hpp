// The keyword table: every reserved word, sorted by name.
#pragma once

#include <span>

#include "core/assembler.hpp"

constexpr int keyword_count = 139;

// The keywords in ascending byte order of their names.
std::span<const Item> keywords();
// The keyword named `name`, or nullptr.
const Item* find_keyword(const char* name);
