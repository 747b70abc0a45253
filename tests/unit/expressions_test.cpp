// Expression arithmetic: 32-bit wrapping, shifts, division edge cases.
#include "parser/expressions.hpp"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(Expressions, ShiftsUseFiveBitsAndShrTheLow16Bits) {
    EXPECT_EQ(shl_value(1, 16), 65536);
    EXPECT_EQ(shl_value(1, 32), 1);
    EXPECT_EQ(shl_value(1, 33), 2);
    EXPECT_EQ(shl_value(1, -1), INT32_MIN);
    EXPECT_EQ(shr_value(0xFFFF, 4), 0x0FFF);
    EXPECT_EQ(shr_value(-1, 1), 0x7FFF);
    EXPECT_EQ(shr_value(0x12345, 0), 0);
    EXPECT_EQ(shr_value(0xFFFF, 16), 0);
    EXPECT_EQ(shr_value(0xFFFF, 15), 1);
    EXPECT_EQ(shr_value(0xFFFF, 17), 0);
    EXPECT_EQ(shr_value(0x1FFFF, 1), 0x7FFF);
}

TEST(Expressions, DivisionTruncatesAndByZeroGivesTheDividend) {
    auto as = std::make_unique<Assembler>();
    EXPECT_EQ(divide_values(*as, -7, 2), -3);
    EXPECT_EQ(mod_values(*as, -7, 2), -1);
    EXPECT_EQ(as->line_errors[ERR_EXPRESSION], 0);
    EXPECT_EQ(divide_values(*as, 7, 0), 7);
    EXPECT_EQ(mod_values(*as, 7, 0), 7);
    EXPECT_EQ(as->line_errors[ERR_EXPRESSION], 2);
    EXPECT_EQ(divide_values(*as, INT32_MIN, -1), INT32_MIN);
    EXPECT_EQ(mod_values(*as, INT32_MIN, -1), 0);
}

TEST(Expressions, ArithmeticWraps) {
    EXPECT_EQ(add_values(INT32_MAX, 1), INT32_MIN);
    EXPECT_EQ(subtract_values(INT32_MIN, 1), INT32_MAX);
    EXPECT_EQ(multiply_values(0x10000, 0x10000), 0);
    EXPECT_EQ(negate_value(INT32_MIN), INT32_MIN);
}

TEST(Expressions, SymbolValuesByKind) {
    auto as = std::make_unique<Assembler>();
    Item label{"l", 5, TK_LABEL, 0, 0};
    Item was{"w", 6, TK_WAS_EQUATED, 0, 1};
    Item multi{"m", 7, TK_MULTI_DEFINED, 0, 0};
    Item undeclared{"u", 9, TK_UNDECLARED, 0, 0};
    EXPECT_EQ(symbol_value(*as, &label), 5);
    EXPECT_EQ(label.use_count, 1);
    EXPECT_EQ(symbol_value(*as, &was), 6);
    EXPECT_EQ(as->line_errors[ERR_FORWARD_REF], 1);
    EXPECT_EQ(symbol_value(*as, &multi), 7);
    EXPECT_EQ(multi.use_count, 0);
    EXPECT_EQ(symbol_value(*as, &undeclared), 0);
    EXPECT_EQ(as->line_errors[ERR_UNDECLARED], 1);
    EXPECT_EQ(as->forward_ref_seen, 1);
}

}  // namespace
