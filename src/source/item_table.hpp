// The item table: 2000 symbol slots with open addressing, and lookup.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/assembler.hpp"

// Sum of the name's character codes modulo 2000.
int home_slot(const char* name);
// The slot holding `name`, or the empty slot where it would go.
int probe_slot(const ItemTable& table, const char* name);
// Enters `name` with `kind` at the empty slot `slot`; fatal when the table is full.
Item& enter_item(Assembler& as, int slot, const char* name, int32_t kind);

// Looks up the name in the string buffer: keywords first, then the item
// table, entering the name with `new_kind` unless it is 0. Returns a token,
// an operator character, '\n' for a skipped line, or 0 (find-only miss).
int lookup(Assembler& as, int32_t new_kind);
// The same for a name of `length` characters, no zero among them.
int lookup_name(Assembler& as, int32_t new_kind, size_t length);

// The pass transition: use counts to 0, defl symbols undeclared, equ symbols
// TK_WAS_EQUATED, macro names TK_OLD_MACRO_NAME.
void prepare_second_pass(Assembler& as);
