// Cycle table: one row per instruction form the encoders emit.
//
// An instruction is looked up by its prefix group and its opcode byte: the
// first row of the group whose mask and value match the opcode gives the
// instruction's length and times. Rows within a group go from the
// particular to the general ((hl) before the register forms).
//
//   group      bytes               opcode    M1 cycles
//   base       op [n|e|nn]         op        1
//   cb         CB op               op        2
//   ed         ED op [nn]          op        2
//   index      p op [d] [n|nn]     op        2   (p = DD for ix, FD for iy)
//   index_cb   p CB d op           op        2   (d comes before op, which
//                                                  is read without M1)
//
// Z80 times are the T-states of Zilog's Z80 CPU User Manual (UM0080). An
// MSX inserts one wait state into every M1 cycle, so its time is the Z80
// time plus the M1 count; compared form by form with the MSX column of the
// MDL optimizer's z80msx-instruction-set.tsv (github.com/santiontanon/
// mdlz80optimizer), it agrees on all of them.
//
// The CPC column is the time in NOPs (microseconds) on an Amstrad CPC, from
// the measured table "Instruction timings" on Kevin Thacker's cpctech site
// (https://cpctech.cpcwiki.de/docs/instrtim.html), with the NOPs column of
// the CPCWiki Z80 page (https://www.cpcwiki.eu/index.php/Z80) for some rows.
// The CPC column of MDL's z80cpc-instruction-set.tsv agrees with it except
// on pop ix/iy, cpi/cpd/cpir/cpdr and out (n),a, where MDL is a NOP longer
// and the times here are those of the Caprice32 emulator's cycle tables
// (and, for out (n),a, of the cpctech page); tests/cycles/cpc_nops.txt
// says which sources confirm each row. Only the numbers are taken. The
// CPC's gate array lets the Z80 reach memory once per microsecond, so each
// M-cycle is stretched to its own phase and the total is not the T-states
// divided by 4 and rounded up (push is 11 T-states but 4 NOPs; out (c),r
// 12 T-states but 4 NOPs).
#include "parser/cycles.hpp"

namespace {

enum class Group : uint8_t { base, cb, ed, index, index_cb };

struct Row {
    Group group;
    uint8_t mask;
    uint8_t value;
    uint8_t length;  // bytes; 0 marks an opcode that is no instruction of the group
    Cycles z80;
    Cycles cpc;
};

constexpr Cycles fixed(int time) { return {time, time}; }

using enum Group;

// clang-format off
constexpr Row rows[] = {
    // Loads, 8-bit
    {base,  0xFF, 0x76, 1, fixed(4),  fixed(1)},  // halt (where ld (hl),(hl) would be)
    {base,  0xF8, 0x70, 1, fixed(7),  fixed(2)},  // ld (hl),r
    {base,  0xC7, 0x46, 1, fixed(7),  fixed(2)},  // ld r,(hl)
    {base,  0xC0, 0x40, 1, fixed(4),  fixed(1)},  // ld r,s
    {base,  0xFF, 0x36, 2, fixed(10), fixed(3)},  // ld (hl),n
    {base,  0xC7, 0x06, 2, fixed(7),  fixed(2)},  // ld r,n
    {base,  0xEF, 0x02, 1, fixed(7),  fixed(2)},  // ld (bc),a  ld (de),a
    {base,  0xEF, 0x0A, 1, fixed(7),  fixed(2)},  // ld a,(bc)  ld a,(de)
    {base,  0xF7, 0x32, 3, fixed(13), fixed(4)},  // ld (nn),a  ld a,(nn)
    {ed,    0xF7, 0x47, 2, fixed(9),  fixed(3)},  // ld i,a  ld r,a
    {ed,    0xF7, 0x57, 2, fixed(9),  fixed(3)},  // ld a,i  ld a,r
    {index, 0xFF, 0x76, 0, fixed(0),  fixed(0)},  // not ld (ix+d),(hl): halt behind a prefix
    {index, 0xF8, 0x70, 3, fixed(19), fixed(5)},  // ld (ix+d),r
    {index, 0xC7, 0x46, 3, fixed(19), fixed(5)},  // ld r,(ix+d)
    {index, 0xFF, 0x36, 4, fixed(19), fixed(6)},  // ld (ix+d),n
    // Loads, 16-bit
    {base,  0xCF, 0x01, 3, fixed(10), fixed(3)},  // ld rr,nn
    {base,  0xF7, 0x22, 3, fixed(16), fixed(5)},  // ld (nn),hl  ld hl,(nn)
    {ed,    0xCF, 0x43, 4, fixed(20), fixed(6)},  // ld (nn),rr
    {ed,    0xCF, 0x4B, 4, fixed(20), fixed(6)},  // ld rr,(nn)
    {base,  0xFF, 0xF9, 1, fixed(6),  fixed(2)},  // ld sp,hl
    {index, 0xFF, 0x21, 4, fixed(14), fixed(4)},  // ld ix,nn
    {index, 0xF7, 0x22, 4, fixed(20), fixed(6)},  // ld (nn),ix  ld ix,(nn)
    {index, 0xFF, 0xF9, 2, fixed(10), fixed(3)},  // ld sp,ix
    // Stack and exchanges
    {base,  0xCF, 0xC5, 1, fixed(11), fixed(4)},  // push rr
    {base,  0xCF, 0xC1, 1, fixed(10), fixed(3)},  // pop rr
    {index, 0xFF, 0xE5, 2, fixed(15), fixed(5)},  // push ix
    {index, 0xFF, 0xE1, 2, fixed(14), fixed(4)},  // pop ix
    {base,  0xFF, 0x08, 1, fixed(4),  fixed(1)},  // ex af,af'
    {base,  0xFF, 0xD9, 1, fixed(4),  fixed(1)},  // exx
    {base,  0xFF, 0xEB, 1, fixed(4),  fixed(1)},  // ex de,hl
    {base,  0xFF, 0xE3, 1, fixed(19), fixed(6)},  // ex (sp),hl
    {index, 0xFF, 0xE3, 2, fixed(23), fixed(7)},  // ex (sp),ix
    // Block transfer, search, input and output: the repeating ones repeat
    // (taken) while the count is not exhausted and, for cpir/cpdr, no match
    {ed,    0xF7, 0xA0, 2, fixed(16), fixed(5)},  // ldi  ldd
    {ed,    0xF7, 0xB0, 2, {21, 16},  {6, 5}},    // ldir  lddr
    {ed,    0xF7, 0xA1, 2, fixed(16), fixed(4)},  // cpi  cpd
    {ed,    0xF7, 0xB1, 2, {21, 16},  {6, 4}},    // cpir  cpdr
    {ed,    0xF7, 0xA2, 2, fixed(16), fixed(5)},  // ini  ind
    {ed,    0xF7, 0xB2, 2, {21, 16},  {6, 5}},    // inir  indr
    {ed,    0xF7, 0xA3, 2, fixed(16), fixed(5)},  // outi  outd
    {ed,    0xF7, 0xB3, 2, {21, 16},  {6, 5}},    // otir  otdr
    // 8-bit arithmetic and logic
    {base,  0xC7, 0x86, 1, fixed(7),  fixed(2)},  // add a,(hl) .. cp (hl)
    {base,  0xC0, 0x80, 1, fixed(4),  fixed(1)},  // add a,r .. cp r
    {base,  0xC7, 0xC6, 2, fixed(7),  fixed(2)},  // add a,n .. cp n
    {index, 0xC7, 0x86, 3, fixed(19), fixed(5)},  // add a,(ix+d) .. cp (ix+d)
    {base,  0xFE, 0x34, 1, fixed(11), fixed(3)},  // inc (hl)  dec (hl)
    {base,  0xC6, 0x04, 1, fixed(4),  fixed(1)},  // inc r  dec r
    {index, 0xFE, 0x34, 3, fixed(23), fixed(6)},  // inc (ix+d)  dec (ix+d)
    // General purpose and CPU control
    {base,  0xFF, 0x27, 1, fixed(4),  fixed(1)},  // daa
    {base,  0xFF, 0x2F, 1, fixed(4),  fixed(1)},  // cpl
    {base,  0xF7, 0x37, 1, fixed(4),  fixed(1)},  // scf  ccf
    {base,  0xFF, 0x00, 1, fixed(4),  fixed(1)},  // nop
    {base,  0xF7, 0xF3, 1, fixed(4),  fixed(1)},  // di  ei
    {ed,    0xFF, 0x44, 2, fixed(8),  fixed(2)},  // neg
    {ed,    0xE7, 0x46, 2, fixed(8),  fixed(2)},  // im 0  im 1  im 2
    // 16-bit arithmetic
    {base,  0xCF, 0x09, 1, fixed(11), fixed(3)},  // add hl,rr
    {ed,    0xC7, 0x42, 2, fixed(15), fixed(4)},  // sbc hl,rr  adc hl,rr
    {index, 0xCF, 0x09, 2, fixed(15), fixed(4)},  // add ix,rr
    {base,  0xC7, 0x03, 1, fixed(6),  fixed(2)},  // inc rr  dec rr
    {index, 0xF7, 0x23, 2, fixed(10), fixed(3)},  // inc ix  dec ix
    // Rotates and shifts
    {base,  0xE7, 0x07, 1, fixed(4),  fixed(1)},  // rlca  rrca  rla  rra
    {cb,    0xC7, 0x06, 2, fixed(15), fixed(4)},  // rlc (hl) .. srl (hl)
    {cb,    0xC0, 0x00, 2, fixed(8),  fixed(2)},  // rlc r .. srl r
    {index_cb, 0xC7, 0x06, 4, fixed(23), fixed(7)},  // rlc (ix+d) .. srl (ix+d)
    {ed,    0xF7, 0x67, 2, fixed(18), fixed(5)},  // rrd  rld
    // Bits
    {cb,    0xC7, 0x46, 2, fixed(12), fixed(3)},  // bit b,(hl)
    {cb,    0xC7, 0x86, 2, fixed(15), fixed(4)},  // res b,(hl)
    {cb,    0xC7, 0xC6, 2, fixed(15), fixed(4)},  // set b,(hl)
    {cb,    0x00, 0x00, 2, fixed(8),  fixed(2)},  // bit, res, set b,r
    {index_cb, 0xC7, 0x46, 4, fixed(20), fixed(6)},  // bit b,(ix+d)
    {index_cb, 0x87, 0x86, 4, fixed(23), fixed(7)},  // res, set b,(ix+d)
    // Jumps, calls and returns: a condition is taken when it holds
    {base,  0xFF, 0xC3, 3, fixed(10), fixed(3)},  // jp nn
    {base,  0xC7, 0xC2, 3, fixed(10), fixed(3)},  // jp cc,nn
    {base,  0xFF, 0x18, 2, fixed(12), fixed(3)},  // jr e
    {base,  0xE7, 0x20, 2, {12, 7},   {3, 2}},    // jr cc,e
    {base,  0xFF, 0x10, 2, {13, 8},   {4, 3}},    // djnz e (taken while b is not 0)
    {base,  0xFF, 0xE9, 1, fixed(4),  fixed(1)},  // jp (hl)
    {index, 0xFF, 0xE9, 2, fixed(8),  fixed(2)},  // jp (ix)
    {base,  0xFF, 0xCD, 3, fixed(17), fixed(5)},  // call nn
    {base,  0xC7, 0xC4, 3, {17, 10},  {5, 3}},    // call cc,nn
    {base,  0xFF, 0xC9, 1, fixed(10), fixed(3)},  // ret
    {base,  0xC7, 0xC0, 1, {11, 5},   {4, 2}},    // ret cc
    {ed,    0xF7, 0x45, 2, fixed(14), fixed(4)},  // retn  reti
    {base,  0xC7, 0xC7, 1, fixed(11), fixed(4)},  // rst n
    // Input and output
    {base,  0xF7, 0xD3, 2, fixed(11), fixed(3)},  // out (n),a  in a,(n)
    {ed,    0xC6, 0x40, 2, fixed(12), fixed(4)},  // in r,(c)  in f,(c)  out (c),r
};
// clang-format on

constexpr uint8_t prefix_cb = 0xCB;
constexpr uint8_t prefix_ed = 0xED;
constexpr uint8_t prefix_ix = 0xDD;
constexpr uint8_t prefix_iy = 0xFD;

struct Decoded {
    Group group;
    uint8_t opcode;
};

std::optional<Decoded> decode(const uint8_t* bytes, int count) {
    uint8_t first = bytes[0];
    if (first == prefix_cb || first == prefix_ed) {
        if (count < 2) return std::nullopt;
        return Decoded{first == prefix_cb ? cb : ed, bytes[1]};
    }
    if (first != prefix_ix && first != prefix_iy) return Decoded{base, first};
    if (count < 2) return std::nullopt;
    if (bytes[1] != prefix_cb) return Decoded{index, bytes[1]};
    if (count < 4) return std::nullopt;
    return Decoded{index_cb, bytes[3]};
}

const Row* find_row(Decoded instruction) {
    for (const Row& row : rows) {
        if (row.group == instruction.group && (instruction.opcode & row.mask) == row.value)
            return &row;
    }
    return nullptr;
}

}  // namespace

std::optional<InstructionTime> instruction_time(const uint8_t* bytes, int count) {
    if (!bytes || count < 1 || count > 4) return std::nullopt;
    std::optional<Decoded> instruction = decode(bytes, count);
    if (!instruction) return std::nullopt;
    const Row* row = find_row(*instruction);
    if (!row || row->length != count) return std::nullopt;
    int m1 = instruction->group == base ? 1 : 2;
    Cycles msx = {row->z80.taken + m1, row->z80.not_taken + m1};
    return InstructionTime{row->z80, msx, row->cpc, m1};
}
