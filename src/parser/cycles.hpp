// Cycle table: how long each instruction that yarx encodes takes.
#pragma once

#include <cstdint>
#include <optional>

// A time in one machine's unit. Equal for a fixed time; a conditional
// instruction (jr cc, call cc, ret cc, djnz) or a repeating block
// instruction (ldir and the like) has the time of the jump taken or the
// repetition made first, and the time of falling through second.
struct Cycles {
    int taken;
    int not_taken;
};

// The time of one instruction on the machines yarx knows: a plain Z80 in
// T-states; an MSX in T-states with its wait state on every M1 cycle; an
// Amstrad CPC in NOPs (microseconds), as its gate array stretches every
// memory access; and the instruction's number of M1 (opcode fetch) cycles.
struct InstructionTime {
    Cycles z80;
    Cycles msx;
    Cycles cpc;
    int m1;
};

// The time of the instruction made of the `count` bytes at `bytes`, as yarx
// emits it; nullopt when the bytes are not exactly one instruction that
// yarx can encode (a prefix alone, trailing bytes, data).
std::optional<InstructionTime> instruction_time(const uint8_t* bytes, int count);
