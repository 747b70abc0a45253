// The keyword table: every reserved word, sorted by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/assembler.hpp"

constexpr int keyword_count = 139;

// The keywords in ascending byte order of their names.
std::span<const Item> keywords();
constexpr size_t max_keyword_length = 7;

// A name of at most max_keyword_length characters as one word, its first
// character lowest, zeros after its last.
constexpr uint64_t short_key(const char* name, size_t length) {
    uint64_t key = 0;
    for (size_t i = 0; i < length; ++i)
        key |= uint64_t{static_cast<unsigned char>(name[i])} << (8 * i);
    return key;
}

// The keyword table's hash and the item table's side index (never the item
// table's own slots): a multiply of the short key, FNV-1a of longer names.
constexpr uint32_t key_hash(uint64_t key) {
    return static_cast<uint32_t>((key * 0x9E3779B97F4A7C15u) >> 32);
}
constexpr uint32_t name_hash(const char* name, size_t length) {
    if (length <= max_keyword_length) return key_hash(short_key(name, length));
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
// The same for a name of at most max_keyword_length characters, none of
// them zero, by its short_key and key_hash.
const Item* find_keyword_key(uint64_t key, uint32_t hash);
// Whether the keyword (an entry of the table) is a non-standard word.
bool is_non_standard(const Item* keyword);
