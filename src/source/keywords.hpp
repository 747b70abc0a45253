// The keyword table: every reserved word, sorted by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/assembler.hpp"

constexpr int keyword_count = 139;

// The keywords in ascending byte order of their names.
std::span<const Item> keywords();
// FNV-1a of a name's bytes: the keyword table's hash and the item table's
// side index (never the item table's own slots).
constexpr uint32_t name_hash(const char* name, size_t length) {
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < length; ++i) {
        hash ^= static_cast<unsigned char>(name[i]);
        hash *= 16777619u;
    }
    return hash;
}

// The keyword named `name`, or nullptr.
const Item* find_keyword(const char* name);
// The same for a name whose length and name_hash are known.
const Item* find_keyword(const char* name, size_t length, uint32_t hash);
// Whether the keyword (an entry of the table) is a non-standard word.
bool is_non_standard(const Item* keyword);
