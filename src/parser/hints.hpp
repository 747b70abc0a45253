// 8080 mode and optimisation hints.
#pragma once

#include <cstdint>

#include "core/assembler.hpp"

// Error Z when 8080 mode is on and `first_byte` starts a Z80-only instruction.
void check_8080(Assembler& as, int32_t first_byte);
// Hint "Could replace JP with JR" (pass 2, -O); stores the jr offset in displacement.
void hint_jump(Assembler& as, int32_t opcode, int32_t target);
// Hint for ld a,0.
void hint_ld_immediate(Assembler& as, int32_t reg, int32_t n);
// Hints for rlc a, rrc a, rl a, rr a and sla a.
void hint_shift(Assembler& as, int32_t k, int32_t reg);
