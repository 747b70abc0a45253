// Expressions: the values of the expr rules, in 32-bit wrapping arithmetic.
#pragma once

#include <cstdint>

#include "core/assembler.hpp"

// A symbol used in an expression: its value by kind, with use counts and U / R.
int32_t symbol_value(Assembler& as, Item* item);
// The value of a missing expression (syntax error): 0 and error E.
int32_t expression_error(Assembler& as);

int32_t add_values(int32_t a, int32_t b);
int32_t subtract_values(int32_t a, int32_t b);
int32_t multiply_values(int32_t a, int32_t b);
int32_t divide_values(Assembler& as, int32_t a, int32_t b);
int32_t mod_values(Assembler& as, int32_t a, int32_t b);
int32_t shl_value(int32_t a, int32_t b);
int32_t shr_value(int32_t a, int32_t b);
int32_t negate_value(int32_t a);
