// Instruction encoding: the emit buffer and the shared encoders of prefixed,
// relative and absolute-jump forms.
#include "parser/encoding.hpp"

#include "output/diagnostics.hpp"
#include "output/listing.hpp"
#include "parser/hints.hpp"

namespace {

uint8_t low_byte(int32_t value) { return static_cast<uint8_t>(static_cast<uint32_t>(value)); }
uint8_t high_byte(int32_t value) { return static_cast<uint8_t>(static_cast<uint32_t>(value) >> 8); }

bool is_signed_byte(int32_t value) { return value >= -128 && value <= 127; }
// An immediate byte may be written signed or unsigned.
bool is_byte(int32_t value) { return value >= -128 && value <= 255; }

void check_displacement(Assembler& as) {
    if (!is_signed_byte(as.displacement)) raise(as, ERR_VALUE);
}
void check_immediate(Assembler& as, int32_t immediate) {
    if (!is_byte(immediate)) raise(as, ERR_VALUE);
}

// An opcode above FF is a CB or ED opcode: its high byte goes first.
void emit_opcode(Assembler& as, int32_t opcode) {
    if (opcode > 0xFF)
        emit(as, {high_byte(opcode), opcode});
    else
        emit(as, {opcode});
}

void emit_opcode_word(Assembler& as, int32_t opcode, int32_t word) {
    if (opcode > 0xFF)
        emit(as, {high_byte(opcode), opcode, word, high_byte(word)});
    else
        emit(as, {opcode, word, high_byte(word)});
}

// The prefixed layouts are drawn above emit_indexed.
void emit_prefixed(Assembler& as, int32_t opcode, int32_t prefix, int32_t immediate,
                   OperandForm form) {
    switch (form) {
    case OperandForm::plain:
        check_displacement(as);
        if (opcode > 0xFF)
            emit(as, {prefix, high_byte(opcode), as.displacement, opcode});
        else
            emit(as, {prefix, opcode, as.displacement});
        break;
    case OperandForm::no_disp: emit(as, {prefix, opcode}); break;
    case OperandForm::disp_byte:
        check_displacement(as);
        check_immediate(as, immediate);
        emit(as, {prefix, opcode, as.displacement, immediate});
        break;
    case OperandForm::word: emit(as, {prefix, opcode, immediate, high_byte(immediate)}); break;
    case OperandForm::byte: break;  // no instruction has an indexed byte form
    }
}

void emit_unprefixed(Assembler& as, int32_t opcode, int32_t immediate, OperandForm form) {
    switch (form) {
    case OperandForm::plain:
    case OperandForm::no_disp: emit_opcode(as, opcode); break;
    case OperandForm::disp_byte:
    case OperandForm::byte:
        check_immediate(as, immediate);
        emit(as, {opcode, immediate});
        break;
    case OperandForm::word: emit_opcode_word(as, opcode, immediate); break;
    }
}

}  // namespace

void emit(Assembler& as, std::initializer_list<int32_t> bytes) {
    emit_data(as, bytes);
    if (bytes.size() > 0) check_8080(as, *bytes.begin());
}

// The prefixed forms; p is DD (ix) or FD (iy), d the displacement:
//
//   plain, one-byte opcode     +----+----+----+      ld r,(ix+d)  inc (ix+d)
//                              | p  | op | d  |      add a,(ix+d)
//                              +----+----+----+
//   plain, CB opcode           +----+----+----+----+ rlc (ix+d)  bit b,(ix+d)
//                              | p  | CB | d  | op | (d comes before the
//                              +----+----+----+----+  operation byte)
//   no_disp                    +----+----+           push ix  jp (ix)
//                              | p  | op |           inc ix  ld sp,ix  ex (sp),ix
//                              +----+----+
//   disp_byte                  +----+----+----+----+ ld (ix+d),n
//                              | p  | 36 | d  | n  |
//                              +----+----+----+----+
//   word                       +----+----+----+----+ ld ix,nn  ld ix,(nn)
//                              | p  | op | lo | hi | ld (nn),ix
//                              +----+----+----+----+
//
// `opcode` already holds the operand's low byte in its place; an operand
// code above FF adds its high byte as the index prefix.
void emit_indexed(Assembler& as, int32_t opcode, int32_t operand, int32_t immediate,
                  OperandForm form) {
    if (operand > 0xFF)
        emit_prefixed(as, opcode, high_byte(operand), immediate, form);
    else
        emit_unprefixed(as, opcode, immediate, form);
}

// add hl/ix/iy,rr: 09 + rr, behind the target's prefix.
void emit_add_pair(Assembler& as, int32_t target, int32_t source) {
    int32_t opcode = 0x09 + low_byte(source);
    if (target > 0xFF)
        emit(as, {high_byte(target), opcode});
    else
        emit(as, {opcode});
}

// jr and djnz: the offset counts from the byte after the two-byte instruction.
void emit_relative(Assembler& as, int32_t opcode, int32_t target) {
    as.displacement = static_cast<int32_t>(static_cast<uint32_t>(target) -
                                           static_cast<uint32_t>(as.location_counter) - 2u);
    if (!is_signed_byte(as.displacement)) raise(as, ERR_VALUE);
    emit(as, {opcode, as.displacement});
}

void emit_jump(Assembler& as, int32_t opcode, int32_t target) {
    hint_jump(as, opcode, target);
    emit(as, {opcode, target, high_byte(target)});
}
