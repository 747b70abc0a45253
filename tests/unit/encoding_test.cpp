// Instruction encoders, the 8080 check and the optimisation hints, driven directly.
#include "parser/encoding.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "output/diagnostics.hpp"
#include "output/listing.hpp"
#include "parser/hints.hpp"

namespace {

using Bytes = std::vector<int>;
using Action = void (*)(Assembler&);

struct EncodingTest : testing::Test {
    std::unique_ptr<Assembler> as = std::make_unique<Assembler>();

    void SetUp() override {
        as->reader.include_file[0].name = "t.z";
        as->location_counter = 0x100;
    }
    Bytes emitted() const {
        return Bytes(as->emit_buffer.begin(), as->emit_buffer.begin() + as->emit_count);
    }
    // Runs `action` on an empty line and returns what it wrote to standard error.
    std::string run(Action action) {
        as->emit_count = 0;
        as->line_errors = {};
        testing::internal::CaptureStderr();
        action(*as);
        return testing::internal::GetCapturedStderr();
    }
};

int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

struct ValueCase {
    const char* source;
    Action action;
    Bytes bytes;
    bool value_error;
    int32_t displacement = 0;  // of the indexed operand, as the grammar sets it
};

// ld (ix+d),0, the displacement coming from the case.
void ld_ix_0(Assembler& a) { encode_ld_reg_immediate(a, 0xDD06, 0); }

// Each limit from both sides; location_counter is 100h, so $ is 100h.
const ValueCase value_cases[] = {
    {"jr $", [](Assembler& a) { emit_relative(a, 0x18, 0x100); }, {0x18, 0xFE}, false},
    {"jr $+129", [](Assembler& a) { emit_relative(a, 0x18, 0x100 + 129); }, {0x18, 0x7F}, false},
    {"jr $+130", [](Assembler& a) { emit_relative(a, 0x18, 0x100 + 130); }, {0x18, 0x80}, true},
    {"jr $-126", [](Assembler& a) { emit_relative(a, 0x18, 0x100 - 126); }, {0x18, 0x80}, false},
    {"jr $-127", [](Assembler& a) { emit_relative(a, 0x18, 0x100 - 127); }, {0x18, 0x7F}, true},
    {"djnz far back", [](Assembler& a) { emit_relative(a, 0x10, INT32_MIN); }, {0x10, 0xFE}, true},
    {"ld (ix+127),0", ld_ix_0, {0xDD, 0x36, 0x7F, 0x00}, false, 127},
    {"ld (ix+128),0", ld_ix_0, {0xDD, 0x36, 0x80, 0x00}, true, 128},
    {"ld (ix-128),0", ld_ix_0, {0xDD, 0x36, 0x80, 0x00}, false, -128},
    {"ld (ix-129),0", ld_ix_0, {0xDD, 0x36, 0x7F, 0x00}, true, -129},
    {"ld (iy+0),256",
     [](Assembler& a) { encode_ld_reg_immediate(a, 0xFD06, 256); },
     {0xFD, 0x36, 0x00, 0x00},
     true,
     0},
    {"inc (ix+128)",
     [](Assembler& a) { encode_inc_dec(a, 0, 0xDD06); },
     {0xDD, 0x34, 0x80},
     true,
     128},
    {"ld a,255", [](Assembler& a) { encode_ld_reg_immediate(a, 7, 255); }, {0x3E, 0xFF}, false},
    {"ld a,256", [](Assembler& a) { encode_ld_reg_immediate(a, 7, 256); }, {0x3E, 0x00}, true},
    {"ld a,-128", [](Assembler& a) { encode_ld_reg_immediate(a, 7, -128); }, {0x3E, 0x80}, false},
    {"ld a,-129", [](Assembler& a) { encode_ld_reg_immediate(a, 7, -129); }, {0x3E, 0x7F}, true},
    {"cp -129", [](Assembler& a) { encode_alu_immediate(a, 7, -129, false); }, {0xFE, 0x7F}, true},
    {"in a,(255)", [](Assembler& a) { encode_in_port(a, 7, 255); }, {0xDB, 0xFF}, false},
    {"in a,(256)", [](Assembler& a) { encode_in_port(a, 7, 256); }, {0xDB, 0x00}, true},
    {"out (-1),a", [](Assembler& a) { encode_out_port(a, -1); }, {0xD3, 0xFF}, true},
    {"bit 7,a", [](Assembler& a) { encode_bit(a, 0xCB40, 7, 7); }, {0xCB, 0x7F}, false},
    {"bit 8,a", [](Assembler& a) { encode_bit(a, 0xCB40, 8, 7); }, {0xCB, 0x47}, true},
    {"res -1,b", [](Assembler& a) { encode_bit(a, 0xCB80, -1, 0); }, {0xCB, 0xB8}, true},
    {"set 7,(iy-1)",
     [](Assembler& a) { encode_bit(a, 0xCBC0, 7, 0xFD06); },
     {0xFD, 0xCB, 0xFF, 0xFE},
     false,
     -1},
    {"rst 1", [](Assembler& a) { encode_rst(a, 1); }, {0xCF}, false},
    {"rst 7", [](Assembler& a) { encode_rst(a, 7); }, {0xFF}, false},
    {"rst 8", [](Assembler& a) { encode_rst(a, 8); }, {0xCF}, false},
    {"rst 56", [](Assembler& a) { encode_rst(a, 56); }, {0xFF}, false},
    {"rst 9", [](Assembler& a) { encode_rst(a, 9); }, {0xCF}, true},
    {"rst 64", [](Assembler& a) { encode_rst(a, 64); }, {0x07}, true},
    {"rst -1", [](Assembler& a) { encode_rst(a, -1); }, {0xBF}, true},
    {"rst 7ffffff8h", [](Assembler& a) { encode_rst(a, 0x7FFFFFF8); }, {0xBF}, true},
    {"im 2", [](Assembler& a) { encode_im(a, 2); }, {0xED, 0x5E}, false},
    {"im 3", [](Assembler& a) { encode_im(a, 3); }, {}, true},
    {"im -1", [](Assembler& a) { encode_im(a, -1); }, {}, true},
};

TEST_F(EncodingTest, ValueLimits) {
    for (const ValueCase& c : value_cases) {
        as->displacement = c.displacement;
        EXPECT_EQ(run(c.action), "") << c.source;
        EXPECT_EQ(emitted(), c.bytes) << c.source;
        EXPECT_EQ(as->line_errors[ERR_VALUE] != 0, c.value_error) << c.source;
    }
}

struct LayoutCase {
    const char* source;
    Action action;
    Bytes bytes;
};

// One instruction of each prefixed and unprefixed layout of emit_indexed.
const LayoutCase layout_cases[] = {
    {"ld b,(ix+5)",
     [](Assembler& a) {
         a.displacement = 5;
         encode_ld_reg_reg(a, 0, 0xDD06);
     },
     {0xDD, 0x46, 0x05}},
    {"ld (iy-3),h",
     [](Assembler& a) {
         a.displacement = -3;
         encode_ld_reg_reg(a, 0xFD06, 4);
     },
     {0xFD, 0x74, 0xFD}},
    {"rlc (ix+2)",
     [](Assembler& a) {
         a.displacement = 2;
         encode_shift(a, 0, 0xDD06);
     },
     {0xDD, 0xCB, 0x02, 0x06}},
    {"push iy", [](Assembler& a) { encode_stack(a, 0xC5, 0xFD20); }, {0xFD, 0xE5}},
    {"ld ix,1234h",
     [](Assembler& a) { encode_ld_pair_immediate(a, 0xDD20, 0x1234); },
     {0xDD, 0x21, 0x34, 0x12}},
    {"ld hl,'ab'",
     [](Assembler& a) { encode_ld_pair_immediate(a, 0x20, 'a' + 256 * 'b'); },
     {0x21, 0x61, 0x62}},
    {"ld sp,(1234h)",
     [](Assembler& a) { encode_ld_pair_indirect(a, 0x30, 0x1234); },
     {0xED, 0x7B, 0x34, 0x12}},
    {"ld (1234h),iy",
     [](Assembler& a) { encode_ld_indirect_pair(a, 0x1234, 0xFD20); },
     {0xFD, 0x22, 0x34, 0x12}},
    {"neg", [](Assembler& a) { encode_implied(a, 0xED44); }, {0xED, 0x44}},
    {"add iy,de", [](Assembler& a) { emit_add_pair(a, 0xFD20, 0x10); }, {0xFD, 0x19}},
    {"jp -1", [](Assembler& a) { emit_jump(a, 0xC3, -1); }, {0xC3, 0xFF, 0xFF}},
};

TEST_F(EncodingTest, Layouts) {
    for (const LayoutCase& c : layout_cases) {
        run(c.action);
        EXPECT_EQ(emitted(), c.bytes) << c.source;
        EXPECT_EQ(as->line_errors, decltype(as->line_errors){}) << c.source;
    }
}

struct CombinationCase {
    const char* source;
    Action action;
    const char* message;
    Bytes bytes;
};

// Operand pairs the grammar accepts and the processor lacks: message and F;
// only ld with two memory operands and add with mixed index registers emit.
const CombinationCase combination_cases[] = {
    {"ld b,(bc)", [](Assembler& a) { encode_ld_reg_rp(a, 0, 0x00); }, "LD reg, (RP) error\n", {}},
    {"ld (hl),(nn)",
     [](Assembler& a) { encode_ld_reg_indirect(a, 6, 5); },
     "LD reg, (expr) error\n",
     {}},
    {"ld b,i", [](Assembler& a) { encode_ld_reg_misc(a, 0, 0); }, "LD reg, MISCREG error\n", {}},
    {"ld bc,hl", [](Assembler& a) { encode_ld_pair_mar(a, 0x00, 0x20); }, "LD evenreg error\n", {}},
    {"ld ix,hl",
     [](Assembler& a) { encode_ld_pair_mar(a, 0xDD20, 0x20); },
     "LD evenreg error\n",
     {}},
    {"ex bc,hl", [](Assembler& a) { encode_ex_pair_hl(a, 0x00); }, "EX RP, HL error\n", {}},
    {"in b,(256)", [](Assembler& a) { encode_in_port(a, 0, 256); }, "IN reg, (expr) error\n", {}},
    {"ld (hl),(hl)",
     [](Assembler& a) { encode_ld_reg_reg(a, 6, 6); },
     "LD reg, reg error\n",
     {0x76}},
    {"ld (hl),(ix+1)",
     [](Assembler& a) {
         a.displacement = 1;
         encode_ld_reg_reg(a, 6, 0xDD06);
     },
     "LD reg, reg error\n",
     {0xDD, 0x76, 0x01}},
    {"add hl,ix",
     [](Assembler& a) { encode_add_mar_mar(a, 0x20, 0xDD20); },
     "ADD mar, mar error\n",
     {0x29}},
    {"add ix,hl",
     [](Assembler& a) { encode_add_mar_mar(a, 0xDD20, 0x20); },
     "ADD mar, mar error\n",
     {0xDD, 0x29}},
};

TEST_F(EncodingTest, OperandCombinationErrors) {
    for (const CombinationCase& c : combination_cases) {
        EXPECT_EQ(run(c.action), c.message) << c.source;
        EXPECT_EQ(emitted(), c.bytes) << c.source;
        EXPECT_EQ(as->line_errors[ERR_FORMAT], 1) << c.source;
        EXPECT_EQ(as->line_errors[ERR_VALUE], 0) << c.source;
    }
    EXPECT_EQ(run([](Assembler& a) { encode_add_mar_mar(a, 0xFD20, 0xFD20); }), "");
    EXPECT_EQ(emitted(), (Bytes{0xFD, 0x29}));
}

TEST_F(EncodingTest, EightyEightyCheckLooksAtTheFirstByteOfEachEmit) {
    as->settings.mode_8080 = 1;
    struct {
        const char* source;
        Action action;
        bool z80_only;
    } const cases[] = {
        {"djnz $", [](Assembler& a) { emit_relative(a, 0x10, 0x100); }, true},
        {"ld a,(ix+0)", [](Assembler& a) { encode_ld_reg_reg(a, 7, 0xDD06); }, true},
        {"ld bc,(nn)", [](Assembler& a) { encode_ld_pair_indirect(a, 0x00, 0); }, true},
        {"ex af,af'", [](Assembler& a) { encode_ex_af(a); }, true},
        {"ex de,hl", [](Assembler& a) { encode_ex_pair_hl(a, 0x10); }, false},
        {"rst 38h", [](Assembler& a) { encode_rst(a, 0x38); }, false},
        {"in a,(5)", [](Assembler& a) { encode_in_port(a, 7, 5); }, false},
        {"defb 0cbh,0edh",
         [](Assembler& a) {
             emit_data(a, {0xCB, 0xED});
         },
         false},
        {"ld a,0cbh", [](Assembler& a) { encode_ld_reg_immediate(a, 7, 0xCB); }, false},
        {"im 3", [](Assembler& a) { encode_im(a, 3); }, false},
        {"ld b,(bc)", [](Assembler& a) { encode_ld_reg_rp(a, 0, 0); }, false},
    };
    for (const auto& c : cases) {
        run(c.action);
        EXPECT_EQ(as->line_errors[ERR_Z80_ONLY] != 0, c.z80_only) << c.source;
    }
    run(cases[1].action);
    Bytes with_z = emitted();
    as->settings.mode_8080 = 0;
    run(cases[1].action);
    EXPECT_EQ(emitted(), with_z);
    EXPECT_EQ(as->line_errors[ERR_Z80_ONLY], 0);
}

struct WarningCase {
    const char* source;
    bool second_pass;
    bool optimise;
    bool mode_8080;
    Action action;
    int warning;  // -1: none
};

// jp targets are relative to the location counter 100h.
const WarningCase warning_cases[] = {
    {"jp $+100", true, true, false, [](Assembler& a) { emit_jump(a, 0xC3, 0x100 + 100); },
     WARN_JP_TO_JR},
    {"jp $+100 pass 1", false, true, false, [](Assembler& a) { emit_jump(a, 0xC3, 0x100 + 100); },
     -1},
    {"jp $+100 no -O", true, false, false, [](Assembler& a) { emit_jump(a, 0xC3, 0x100 + 100); },
     -1},
    {"jp $+100 -z", true, true, true, [](Assembler& a) { emit_jump(a, 0xC3, 0x100 + 100); }, -1},
    {"jp $+129", true, true, false, [](Assembler& a) { emit_jump(a, 0xC3, 0x100 + 129); },
     WARN_JP_TO_JR},
    {"jp $+130", true, true, false, [](Assembler& a) { emit_jump(a, 0xC3, 0x100 + 130); }, -1},
    {"jp $+200", true, true, false, [](Assembler& a) { emit_jump(a, 0xC3, 0x100 + 200); }, -1},
    {"jp c,$", true, true, false, [](Assembler& a) { emit_jump(a, 0xDA, 0x100); }, WARN_JP_TO_JR},
    {"jp po,$", true, true, false, [](Assembler& a) { emit_jump(a, 0xE2, 0x100); }, -1},
    {"ld a,0", true, true, false, [](Assembler& a) { encode_ld_reg_immediate(a, 7, 0); },
     WARN_LD_A_0},
    {"ld a,0 pass 1", false, true, false, [](Assembler& a) { encode_ld_reg_immediate(a, 7, 0); },
     -1},
    {"ld b,0", true, true, false, [](Assembler& a) { encode_ld_reg_immediate(a, 0, 0); }, -1},
    {"ld (hl),0", true, true, false, [](Assembler& a) { encode_ld_reg_immediate(a, 6, 0); }, -1},
    {"ld a,1", true, true, false, [](Assembler& a) { encode_ld_reg_immediate(a, 7, 1); }, -1},
    {"rlc a", true, true, false, [](Assembler& a) { encode_shift(a, 0, 7); }, WARN_RLC_A},
    {"rr a", true, true, false, [](Assembler& a) { encode_shift(a, 3, 7); }, WARN_RR_A},
    {"sla a", true, true, false, [](Assembler& a) { encode_shift(a, 4, 7); }, WARN_SLA_A},
    {"rlc a pass 1", false, true, false, [](Assembler& a) { encode_shift(a, 0, 7); }, -1},
    {"rlc b", true, true, false, [](Assembler& a) { encode_shift(a, 0, 0); }, -1},
    {"rlc (hl)", true, true, false, [](Assembler& a) { encode_shift(a, 0, 6); }, -1},
    {"sra a", true, true, false, [](Assembler& a) { encode_shift(a, 5, 7); }, -1},
    {"srl a", true, true, false, [](Assembler& a) { encode_shift(a, 7, 7); }, -1},
    {"sll a", true, true, false, [](Assembler& a) { encode_shift(a, 6, 7); }, WARN_NON_STANDARD},
    {"sll b no -O", true, false, false, [](Assembler& a) { encode_shift(a, 6, 0); },
     WARN_NON_STANDARD},
    {"sll b pass 1", false, false, false, [](Assembler& a) { encode_shift(a, 6, 0); }, -1},
    {"add 5 pass 1", false, false, false, [](Assembler& a) { encode_alu_immediate(a, 0, 5, true); },
     WARN_NON_STANDARD},
    {"add 5 pass 2", true, false, false, [](Assembler& a) { encode_alu_immediate(a, 0, 5, true); },
     WARN_NON_STANDARD},
    {"sub a,b pass 1", false, false, false,
     [](Assembler& a) { encode_alu_register(a, 2, 0, true); }, WARN_NON_STANDARD},
    {"add a,5", true, true, false, [](Assembler& a) { encode_alu_immediate(a, 0, 5, false); }, -1},
};

TEST_F(EncodingTest, WarningsAndHints) {
    for (const WarningCase& c : warning_cases) {
        as->second_pass = c.second_pass;
        as->settings.optimise_hints = c.optimise;
        as->settings.mode_8080 = c.mode_8080;
        std::string text = run(c.action);
        int total = occurrences(text, "warning: ");
        EXPECT_EQ(total, c.warning < 0 ? 0 : 1) << c.source << ": " << text;
        if (c.warning >= 0) {
            EXPECT_EQ(occurrences(text, warning_text(c.warning)), 1) << c.source;
        }
        EXPECT_NE(as->emit_count, 0) << c.source;
    }
}

TEST_F(EncodingTest, HintsLeaveTheBytesAlone) {
    run([](Assembler& a) { encode_shift(a, 4, 7); });
    Bytes plain = emitted();
    as->second_pass = 1;
    as->settings.optimise_hints = 1;
    run([](Assembler& a) { encode_shift(a, 4, 7); });
    EXPECT_EQ(emitted(), plain);
    EXPECT_EQ(plain, (Bytes{0xCB, 0x27}));
}

TEST_F(EncodingTest, EmitBufferHoldsTwoHundredBytes) {
    for (int i = 0; i < emit_buffer_size - 1; ++i) emit_data(*as, {i});
    emit(*as, {0x00});
    EXPECT_EQ(as->emit_count, emit_buffer_size);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_THROW(emit(*as, {0x00}), FatalError);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "emit buffer overflow\n");
    EXPECT_EQ(as->emit_count, emit_buffer_size);
}

}  // namespace
