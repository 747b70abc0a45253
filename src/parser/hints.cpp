// 8080 mode (error Z on Z80-only instructions) and the -O optimisation hints.
#include "parser/hints.hpp"

#include "output/diagnostics.hpp"

namespace {

// The 8080 lacks every instruction that starts with one of these bytes:
// ex af,af' (08), djnz (10), jr (18, 20, 28, 30, 38), the CB, DD, ED and FD
// prefixes, and exx (D9). Every other first byte is an 8080 opcode too.
constexpr uint8_t z80_only_first_bytes[] = {0x08, 0x10, 0x18, 0x20, 0x28, 0x30,
                                            0x38, 0xCB, 0xD9, 0xDD, 0xED, 0xFD};

bool z80_only(int32_t first_byte) {
    for (uint8_t byte : z80_only_first_bytes) {
        if (byte == (first_byte & 0xFF)) return true;
    }
    return false;
}

// Hints are written once per line: in pass 2, under -O.
bool hints_on(const Assembler& as) { return as.settings.optimise_hints && as.second_pass; }

// The low byte of an operand code is 7 for a alone, never for (hl) or (ix+d).
bool is_register_a(int32_t reg) { return (reg & 0xFF) == 7; }

constexpr int32_t last_jr_able_jp = 0xDA;  // jp, jp nz/z/nc/c; jr has no po, pe, p, m

}  // namespace

void check_8080(Assembler& as, int32_t first_byte) {
    if (as.settings.mode_8080 && z80_only(first_byte)) raise(as, ERR_Z80_ONLY);
}

// jr would not exist under -z, so there is nothing to suggest then.
void hint_jump(Assembler& as, int32_t opcode, int32_t target) {
    if (!hints_on(as) || opcode > last_jr_able_jp || as.settings.mode_8080) return;
    as.displacement = static_cast<int32_t>(static_cast<uint32_t>(target) -
                                           static_cast<uint32_t>(as.location_counter) - 2u);
    if (as.displacement >= -128 && as.displacement <= 127) warn(as, WARN_JP_TO_JR);
}

void hint_ld_immediate(Assembler& as, int32_t reg, int32_t n) {
    if (hints_on(as) && is_register_a(reg) && n == 0) warn(as, WARN_LD_A_0);
}

// rlc, rrc, rl, rr and sla of a (shift numbers 0..4) have shorter forms;
// their hints follow each other in the warning table in the same order.
void hint_shift(Assembler& as, int32_t k, int32_t reg) {
    constexpr int32_t last_hinted_shift = 4;  // sla
    if (hints_on(as) && is_register_a(reg) && k >= 0 && k <= last_hinted_shift)
        warn(as, WARN_RLC_A + k);
}
