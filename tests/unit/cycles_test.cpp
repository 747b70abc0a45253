// The cycle table's lookup: what counts as exactly one instruction.
// (The times themselves are checked against two Z80 cores and the CPC
// source by tests/cycles.)
#include "parser/cycles.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

std::optional<InstructionTime> time_of(const Bytes& bytes) {
    return instruction_time(bytes.data(), static_cast<int>(bytes.size()));
}

// The length of each unprefixed opcode: 3 for an address or word, 2 for a
// byte or offset, else 1.
int base_length(int op) {
    if ((op & 0xCF) == 0x01 || (op & 0xE7) == 0x22 || (op & 0xC7) == 0xC2 || (op & 0xC7) == 0xC4 ||
        op == 0xC3 || op == 0xCD)
        return 3;
    bool relative = op >= 0x10 && op <= 0x38 && (op & 7) == 0;  // djnz, jr, jr cc
    if (relative || (op & 0xC7) == 0x06 || (op & 0xC7) == 0xC6 || op == 0xD3 || op == 0xDB)
        return 2;
    return 1;
}

TEST(Cycles, EveryUnprefixedOpcodeHasOneLength) {
    for (int op = 0; op < 256; ++op) {
        if (op == 0xCB || op == 0xDD || op == 0xED || op == 0xFD) continue;
        int length = base_length(op);
        for (int count = 1; count <= 4; ++count) {
            Bytes bytes(count, 0);
            bytes[0] = static_cast<uint8_t>(op);
            EXPECT_EQ(time_of(bytes).has_value(), count == length)
                << std::hex << "opcode " << op << " with " << count << " bytes";
        }
    }
}

TEST(Cycles, NotExactlyOneInstruction) {
    const Bytes cases[] = {
        {},                        // nothing
        {0xDD},                    // a prefix alone
        {0xCB},                    //
        {0xED},                    //
        {0xDD, 0xCB, 0x05},        // an indexed bit operation cut short
        {0x00, 0x00},              // two nops
        {0x3E},                    // ld a,n without its byte
        {0xDD, 0x76, 0x01},        // ld (ix+1),(hl): the prefix, then halt, then a byte
        {0xDD, 0x00},              // a prefix before an instruction without hl
        {0xDD, 0xDD, 0x21, 0, 0},  // two prefixes
        {0xED, 0x00},              // no ED instruction
        {0xC9, 0x00, 0x00, 0x00, 0x00},
    };
    for (const Bytes& bytes : cases) EXPECT_FALSE(time_of(bytes)) << bytes.size() << " bytes";
    EXPECT_FALSE(instruction_time(nullptr, 1));
}

TEST(Cycles, MsxAddsOneWaitStatePerM1Cycle) {
    const Bytes cases[] = {
        {0x00},      {0x10, 0xFE}, {0xED, 0xB0}, {0xDD, 0xCB, 0x01, 0x46}, {0xFD, 0x36, 0x01, 0x02},
        {0xCB, 0x11}};
    for (const Bytes& bytes : cases) {
        auto time = time_of(bytes);
        ASSERT_TRUE(time);
        EXPECT_EQ(time->msx.taken, time->z80.taken + time->m1);
        EXPECT_EQ(time->msx.not_taken, time->z80.not_taken + time->m1);
        EXPECT_EQ(time->m1, bytes.size() == 1 || bytes[0] == 0x10 ? 1 : 2);
    }
}

}  // namespace
