// Z80 instruction encoding: the actions of the instruction rules.
//
// Operand codes: registers b c d e h l a = 0..5,7; (hl) = 6; (ix+d) = DD06,
// (iy+d) = FD06; pairs bc de hl sp = 00 10 20 30 (af = 30); ix, iy = DD20,
// FD20; conditions nz z nc c po pe p m = 00 08 10 18 20 28 30 38; i, r = 0, 8.
// A code above FF is indexed: its high byte is the prefix, its low byte the
// code hl or (hl) has in the same place.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "core/assembler.hpp"

// What follows the opcode in emit_indexed.
enum class OperandForm { plain, no_disp, disp_byte, byte, word };

// Appends an instruction's bytes (low 8 bits of each), then the 8080 check on the first.
void emit(Assembler& as, std::initializer_list<int32_t> bytes);
void emit_indexed(Assembler& as, int32_t opcode, int32_t operand, int32_t immediate,
                  OperandForm form);
void emit_add_pair(Assembler& as, int32_t target, int32_t source);
void emit_relative(Assembler& as, int32_t opcode, int32_t target);
void emit_jump(Assembler& as, int32_t opcode, int32_t target);

// One function per instruction rule. `k` is an ALU or shift operation
// number, `reg` an 8-bit operand code, `pair` a pair code, `cc` a condition code.
void encode_implied(Assembler& as, int32_t opcode);
void encode_call(Assembler& as, int32_t target);
void encode_call_cc(Assembler& as, int32_t cc, int32_t target);
void encode_rst(Assembler& as, int32_t n);
// add/adc/sub/sbc/and/xor/or/cp with an immediate; `non_standard` warns in every pass.
void encode_alu_immediate(Assembler& as, int32_t k, int32_t n, bool non_standard);
void encode_alu_register(Assembler& as, int32_t k, int32_t reg, bool non_standard);
void encode_shift(Assembler& as, int32_t k, int32_t reg);
void encode_inc_dec(Assembler& as, int32_t op, int32_t reg);
void encode_inc_dec_pair(Assembler& as, int32_t op, int32_t pair);
void encode_adc_sbc_pair(Assembler& as, int32_t k, int32_t pair);
void encode_add_mar_mar(Assembler& as, int32_t target, int32_t source);
void encode_stack(Assembler& as, int32_t opcode, int32_t pair);
void encode_bit(Assembler& as, int32_t opcode, int32_t bit, int32_t reg);
void encode_jp_indirect(Assembler& as, int32_t mar);
void encode_ret(Assembler& as);
void encode_ret_cc(Assembler& as, int32_t cc);
void encode_ld_reg_reg(Assembler& as, int32_t dest, int32_t source);
void encode_ld_reg_immediate(Assembler& as, int32_t reg, int32_t n);
void encode_ld_reg_rp(Assembler& as, int32_t reg, int32_t pair);
void encode_ld_reg_indirect(Assembler& as, int32_t reg, int32_t address);
void encode_ld_rp_a(Assembler& as, int32_t pair);
void encode_ld_indirect_a(Assembler& as, int32_t address);
void encode_ld_reg_misc(Assembler& as, int32_t reg, int32_t misc);
void encode_ld_misc_a(Assembler& as, int32_t misc);
void encode_ld_pair_immediate(Assembler& as, int32_t pair, int32_t nn);
void encode_ld_pair_indirect(Assembler& as, int32_t pair, int32_t address);
void encode_ld_indirect_pair(Assembler& as, int32_t address, int32_t pair);
void encode_ld_pair_mar(Assembler& as, int32_t pair, int32_t mar);
void encode_ex_pair_hl(Assembler& as, int32_t pair);
void encode_ex_af(Assembler& as);
void encode_ex_sp(Assembler& as, int32_t mar);
void encode_in_port(Assembler& as, int32_t reg, int32_t port);
void encode_in_c(Assembler& as, int32_t reg);
void encode_in_f_c(Assembler& as);
void encode_out_port(Assembler& as, int32_t port);
void encode_out_c(Assembler& as, int32_t reg);
void encode_im(Assembler& as, int32_t mode);
