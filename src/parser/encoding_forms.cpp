// Instruction encoding: the action of each instruction rule of the grammar.
//
// Forms the grammar admits but the processor lacks write their message and
// raise F; they emit nothing, so both passes agree, except ld with two memory
// operands and add with two different index registers, which still emit.
#include <cstdint>

#include "output/diagnostics.hpp"
#include "parser/encoding.hpp"
#include "parser/hints.hpp"

namespace {

constexpr int32_t reg_a = 7;
constexpr int32_t reg_memory = 6;  // (hl); (ix+d) and (iy+d) share the low byte
constexpr int32_t pair_de = 0x10;
constexpr int32_t pair_hl = 0x20;
constexpr int32_t pair_sp = 0x30;
constexpr int32_t alu_adc = 1;
constexpr int32_t shift_sll = 6;

int32_t low(int32_t code) { return code & 0xFF; }
int32_t high(int32_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value) >> 8); }
// The register field of an operand in bits 3..5 of an opcode.
int32_t times8(int32_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value) * 8u); }

void combination_error(Assembler& as, const char* message) {
    write_message(as, message);
    raise(as, ERR_FORMAT);
}

bool is_memory(int32_t reg) { return low(reg) == reg_memory; }

}  // namespace

void encode_implied(Assembler& as, int32_t opcode) {
    emit_indexed(as, opcode, 0, 0, OperandForm::plain);
}

void encode_call(Assembler& as, int32_t target) { emit(as, {0xCD, target, high(target)}); }

void encode_call_cc(Assembler& as, int32_t cc, int32_t target) {
    emit(as, {0xC4 + cc, target, high(target)});
}

// rst 0..7 name the restart by number, larger operands by address (8, 16 .. 56).
void encode_rst(Assembler& as, int32_t n) {
    int32_t number = n;
    bool bad_address = false;
    if (n > 7) {
        bad_address = n % 8 != 0;
        if (bad_address) raise(as, ERR_VALUE);
        number = n / 8;
    }
    if (!bad_address && static_cast<uint32_t>(number) > 7) raise(as, ERR_VALUE);
    emit(as, {static_cast<int32_t>(0xC7u + static_cast<uint32_t>(number) * 8u)});
}

void encode_alu_immediate(Assembler& as, int32_t k, int32_t n, bool non_standard) {
    if (non_standard) warn(as, WARN_NON_STANDARD);
    emit_indexed(as, 0xC6 + times8(k), 0, n, OperandForm::byte);
}

void encode_alu_register(Assembler& as, int32_t k, int32_t reg, bool non_standard) {
    if (non_standard) warn(as, WARN_NON_STANDARD);
    emit_indexed(as, 0x80 + times8(k) + low(reg), reg, 0, OperandForm::plain);
}

void encode_shift(Assembler& as, int32_t k, int32_t reg) {
    if (k == shift_sll && as.second_pass) warn(as, WARN_NON_STANDARD);
    hint_shift(as, k, reg);
    emit_indexed(as, 0xCB00 + times8(k) + low(reg), reg, 0, OperandForm::plain);
}

void encode_inc_dec(Assembler& as, int32_t op, int32_t reg) {
    emit_indexed(as, 0x04 + op + times8(low(reg)), reg, 0, OperandForm::plain);
}

// inc rr 03+rr, dec rr 0B+rr.
void encode_inc_dec_pair(Assembler& as, int32_t op, int32_t pair) {
    emit_indexed(as, 0x03 + times8(op) + low(pair), pair, 0, OperandForm::no_disp);
}

// adc hl,rr ED 4A+rr; sbc hl,rr ED 42+rr.
void encode_adc_sbc_pair(Assembler& as, int32_t k, int32_t pair) {
    emit(as, {0xED, (k == alu_adc ? 0x4A : 0x42) + low(pair)});
}

void encode_add_mar_mar(Assembler& as, int32_t target, int32_t source) {
    if (target != source) combination_error(as, "ADD mar, mar error\n");
    emit_add_pair(as, target, source);
}

void encode_stack(Assembler& as, int32_t opcode, int32_t pair) {
    emit_indexed(as, opcode + low(pair), pair, 0, OperandForm::no_disp);
}

void encode_bit(Assembler& as, int32_t opcode, int32_t bit, int32_t reg) {
    if (static_cast<uint32_t>(bit) > 7) raise(as, ERR_VALUE);
    emit_indexed(as, opcode + times8(bit & 7) + low(reg), reg, 0, OperandForm::plain);
}

void encode_jp_indirect(Assembler& as, int32_t mar) {
    emit_indexed(as, 0xE9, mar, 0, OperandForm::no_disp);
}

void encode_ret(Assembler& as) { emit(as, {0xC9}); }
void encode_ret_cc(Assembler& as, int32_t cc) { emit(as, {0xC0 + cc}); }

void encode_ex_pair_hl(Assembler& as, int32_t pair) {
    if (pair != pair_de) return combination_error(as, "EX RP, HL error\n");
    emit(as, {0xEB});
}

void encode_ex_af(Assembler& as) { emit(as, {0x08}); }

void encode_ex_sp(Assembler& as, int32_t mar) {
    emit_indexed(as, 0xE3, mar, 0, OperandForm::no_disp);
}

// The port is an unsigned byte.
void encode_in_port(Assembler& as, int32_t reg, int32_t port) {
    if (reg != reg_a) return combination_error(as, "IN reg, (expr) error\n");
    if (static_cast<uint32_t>(port) > 0xFF) raise(as, ERR_VALUE);
    emit(as, {0xDB, port});
}

void encode_in_c(Assembler& as, int32_t reg) { emit(as, {0xED, 0x40 + times8(reg)}); }
void encode_in_f_c(Assembler& as) { emit(as, {0xED, 0x70}); }

void encode_out_port(Assembler& as, int32_t port) {
    if (static_cast<uint32_t>(port) > 0xFF) raise(as, ERR_VALUE);
    emit(as, {0xD3, port});
}

void encode_out_c(Assembler& as, int32_t reg) { emit(as, {0xED, 0x41 + times8(reg)}); }

// The one form whose length depends on a value: a bad mode emits nothing.
void encode_im(Assembler& as, int32_t mode) {
    constexpr int32_t mode_opcodes[] = {0x46, 0x56, 0x5E};
    if (static_cast<uint32_t>(mode) > 2) return raise(as, ERR_VALUE);
    emit(as, {0xED, mode_opcodes[mode]});
}

// Loads ------------------------------------------------------------------

// ld r,s is 40 + 8r + s. The operand passed on is the bitwise or of the two
// codes: its high byte is the prefix of whichever is indexed. With two memory
// operands (an error) the or still gives bytes, so both passes stay in step.
void encode_ld_reg_reg(Assembler& as, int32_t dest, int32_t source) {
    if (is_memory(dest) && is_memory(source)) combination_error(as, "LD reg, reg error\n");
    int32_t operand = dest | source;
    emit_indexed(as, 0x40 + times8(low(dest)) + low(source), operand, 0, OperandForm::plain);
}

void encode_ld_reg_immediate(Assembler& as, int32_t reg, int32_t n) {
    hint_ld_immediate(as, reg, n);
    emit_indexed(as, 0x06 + times8(low(reg)), reg, n, OperandForm::disp_byte);
}

// ld a,(bc) 0A, ld a,(de) 1A.
void encode_ld_reg_rp(Assembler& as, int32_t reg, int32_t pair) {
    if (reg != reg_a) return combination_error(as, "LD reg, (RP) error\n");
    emit(as, {0x0A + pair});
}

void encode_ld_reg_indirect(Assembler& as, int32_t reg, int32_t address) {
    if (reg != reg_a) return combination_error(as, "LD reg, (expr) error\n");
    emit(as, {0x3A, address, high(address)});
}

void encode_ld_rp_a(Assembler& as, int32_t pair) { emit(as, {0x02 + pair}); }

void encode_ld_indirect_a(Assembler& as, int32_t address) {
    emit(as, {0x32, address, high(address)});
}

// ld a,i ED 57, ld a,r ED 5F.
void encode_ld_reg_misc(Assembler& as, int32_t reg, int32_t misc) {
    if (reg != reg_a) return combination_error(as, "LD reg, MISCREG error\n");
    emit(as, {0xED, 0x57 + misc});
}

void encode_ld_misc_a(Assembler& as, int32_t misc) { emit(as, {0xED, 0x47 + misc}); }

// ld rr,nn 01+rr; ld ix,nn p 21. A two-character constant arrives as
// first + 256 * second, so its first character is the low byte.
void encode_ld_pair_immediate(Assembler& as, int32_t pair, int32_t nn) {
    emit_indexed(as, 0x01 + low(pair), pair, nn, OperandForm::word);
}

// hl, ix and iy have their own opcodes (2A, p 2A); bc, de, sp take ED 4B+rr.
void encode_ld_pair_indirect(Assembler& as, int32_t pair, int32_t address) {
    int32_t opcode = low(pair) == pair_hl ? 0x2A : 0xED4B + pair;
    emit_indexed(as, opcode, pair, address, OperandForm::word);
}

// The stores: 22, p 22, ED 43+rr.
void encode_ld_indirect_pair(Assembler& as, int32_t address, int32_t pair) {
    int32_t opcode = low(pair) == pair_hl ? 0x22 : 0xED43 + pair;
    emit_indexed(as, opcode, pair, address, OperandForm::word);
}

// Only sp can be loaded from hl, ix or iy.
void encode_ld_pair_mar(Assembler& as, int32_t pair, int32_t mar) {
    if (pair != pair_sp) return combination_error(as, "LD evenreg error\n");
    emit_indexed(as, 0xF9, mar, 0, OperandForm::no_disp);
}
