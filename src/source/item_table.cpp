// The item table: 2000 symbol slots with open addressing, and lookup.
#include "source/item_table.hpp"

#include <bit>
#include <cstring>

#include "output/diagnostics.hpp"
#include "output/run_record.hpp"
#include "source/keywords.hpp"
#include "source/reader.hpp"

int home_slot(const char* name) {
    uint32_t sum = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) sum += *p;
    return static_cast<int>(sum % item_table_size);
}

// Byte sums crowd the home slots, so chains are long: the first characters
// are compared before the names.
int probe_slot(const ItemTable& table, const char* name) {
    int slot = home_slot(name);
    for (;;) {
        const Item& item = table.slots[slot];
        if (item.kind == 0 || (item.name[0] == name[0] && std::strcmp(item.name, name) == 0))
            return slot;
        slot = (slot + 1) % item_table_size;
    }
}

namespace {

constexpr uint32_t index_mask = item_index_size - 1;

void add_to_index(ItemTable& table, int slot, uint32_t hash) {
    if (!table.index_valid) return;
    uint32_t at = hash & index_mask;
    while (table.index_slot[at]) at = (at + 1) & index_mask;
    table.index_hash[at] = hash;
    table.index_slot[at] = static_cast<int16_t>(slot + 1);
    ++table.index_count;
}

// The slot a name was entered in, from the side index, or -1. Slots are
// only ever filled while the index is valid, so an entered name's probe
// chain holds no empty slot and no other copy of it: the probe would stop
// at the same slot.
int indexed_slot(const ItemTable& table, const char* name, uint32_t hash) {
    if (!table.index_valid) return -1;
    for (uint32_t at = hash & index_mask; table.index_slot[at]; at = (at + 1) & index_mask) {
        if (table.index_hash[at] != hash) continue;
        int slot = table.index_slot[at] - 1;
        const Item& item = table.slots[slot];
        if (item.kind != 0 && std::strcmp(item.name, name) == 0) return slot;
    }
    return -1;
}

// The first empty slot at or after `slot`, going round, as the probe finds
// it: free_skip jumps over runs of filled slots, and every slot walked is
// pointed at the result. The table always keeps an empty slot.
int next_empty_slot(ItemTable& table, int slot) {
    auto& skip = table.free_skip;
    int found = slot;
    while (skip[found] != 0) found = (found + skip[found]) % item_table_size;
    while (slot != found) {
        int next = (slot + skip[slot]) % item_table_size;
        skip[slot] = static_cast<int16_t>((found - slot + item_table_size) % item_table_size);
        slot = next;
    }
    return found;
}

// The slot for a name the side index does not hold. When the index holds
// every entry the name is in no slot, and the probe stops at the first
// empty slot of its chain with no name to compare.
int unindexed_slot(ItemTable& table, const char* name) {
    if (!table.index_valid || table.index_count != table.item_count) return probe_slot(table, name);
    return next_empty_slot(table, home_slot(name));
}

}  // namespace

Item& enter_item(Assembler& as, int slot, const char* name, int32_t kind) {
    if (++as.items.item_count > max_items) fatal(as, "item table overflow");
    size_t length = std::strlen(name);
    auto copy = std::make_unique<char[]>(length + 1);
    std::memcpy(copy.get(), name, length + 1);
    Item& item = as.items.slots[slot];
    item = Item{copy.get(), 0, kind, 0, 0};
    as.items.names[slot] = std::move(copy);
    if (as.items.index_valid) as.items.free_skip[slot] = 1;
    add_to_index(as.items, slot, name_hash(name, length));
    return item;
}

namespace {

// While a false block is skipped only if, else and endif count; every other
// line is thrown away. Returns the token for the parser, or -1 when the word
// is not skipped.
int skip_word(Assembler& as, int32_t kind) {
    Conditionals& cond = as.conditionals;
    if (!cond.if_stack[cond.if_top]) return -1;
    if (kind == TK_ENDIF) return TK_ENDIF;
    if (kind == TK_ELSE) {
        bool outer_assembling = true;
        for (int level = 0; level < cond.if_top; ++level)
            if (cond.if_stack[level]) outer_assembling = false;
        if (outer_assembling) return TK_ELSE;
    } else if (kind == TK_IF) {
        if (cond.if_top == max_if_depth) fatal(as, "Too many ifs");
        cond.if_stack[++cond.if_top] = 1;
    }
    return skip_to_eol(as, ' ');
}

// and, xor and or are operators after more than one blank on the line
// before the word: after a single tab they are the instructions.
int alu_operator(const Assembler& as, const Item& item) {
    if (item.kind != TK_ALU || as.reader.word_blanks <= 1) return 0;
    switch (item.value) {
    case 4: return '&';
    case 5: return '^';
    case 6: return '|';
    default: return 0;
    }
}

// short_key of the buffer's first `length` characters: one load where the
// host is little-endian (the buffer is longer than a word).
uint64_t short_key_of_buffer(const std::array<char, string_buffer_size + 1>& buffer,
                             size_t length) {
    static_assert(string_buffer_size + 1 >= sizeof(uint64_t));
    if constexpr (std::endian::native == std::endian::little) {
        uint64_t word;
        std::memcpy(&word, buffer.data(), sizeof word);
        return length == 0 ? 0 : word & (~uint64_t{0} >> (64 - 8 * length));
    } else {
        return short_key(buffer.data(), length);
    }
}

}  // namespace

int lookup(Assembler& as, int32_t new_kind) {
    return lookup_name(as, new_kind, std::strlen(as.string_buffer.data()));
}

int lookup_name(Assembler& as, int32_t new_kind, size_t length) {
    const char* name = as.string_buffer.data();
    uint32_t hash;
    Item* item = nullptr;
    if (length <= max_keyword_length) {
        uint64_t key = short_key_of_buffer(as.string_buffer, length);
        hash = key_hash(key);
        // Tokens carry a mutable Item*; no action ever writes through a keyword's.
        item = const_cast<Item*>(find_keyword_key(key, hash));
    } else {
        hash = name_hash(name, length);
    }
    if (item && is_non_standard(item)) {  // all of them keywords
        if (as.observer) record_keyword_warning(as, item);
        warn(as, WARN_NON_STANDARD);
    }
    if (!item) {
        int slot = indexed_slot(as.items, name, hash);
        if (slot < 0) slot = unindexed_slot(as.items, name);
        if (as.items.slots[slot].kind == 0) {
            if (new_kind == 0) return 0;
            item = &enter_item(as, slot, name, new_kind);
        } else {
            item = &as.items.slots[slot];
        }
    }
    int skipped = skip_word(as, item->kind);
    if (skipped >= 0) return skipped;
    if (int op = alu_operator(as, *item)) return op;
    as.token_value.item = item;
    if (item->kind == TK_EQU) as.forward_ref_seen = 0;
    return item->kind;
}

void prepare_second_pass(Assembler& as) {
    for (int slot = 0; slot < item_table_size; ++slot) {
        Item& item = as.items.slots[slot];
        item.use_count = 0;
        if (item.kind == TK_SET_BY_DEFL)
            item.kind = TK_UNDECLARED;
        else if (item.kind == TK_EQUATED)
            item.kind = TK_WAS_EQUATED;
        else if (item.kind == TK_MACRO_NAME)
            item.kind = TK_OLD_MACRO_NAME;
    }
}
