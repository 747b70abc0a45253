// The macro store's file-like operations and their edge cases.
#include "macro_store/macro_store.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct MacroStoreTest : testing::Test {
    std::unique_ptr<Assembler> as = std::make_unique<Assembler>();
    void SetUp() override { ASSERT_TRUE(store_open(*as, "prog.tmp", "w+b")); }
    void put_bytes(int count) {
        for (int i = 0; i < count; ++i) store_putc(*as, i & 0xFF);
    }
};

TEST_F(MacroStoreTest, GrowsOnlyAtTheByteAfterItsCapacity) {
    put_bytes(store_step);
    EXPECT_EQ(as->store.store_capacity, store_step);
    put_bytes(1);
    EXPECT_EQ(as->store.store_capacity, 2 * store_step);
    EXPECT_EQ(as->store.store_end, store_step + 1);
}

TEST_F(MacroStoreTest, SeekToTheEndReadsNothingAndAppends) {
    put_bytes(5);
    ASSERT_EQ(store_seek(*as, 5, 0), 0);
    EXPECT_EQ(store_getc(*as), -1);
    store_seek(*as, 5, 0);
    store_putc(*as, 0x42);
    store_seek(*as, 5, 0);
    EXPECT_EQ(store_getc(*as), 0x42);
}

TEST_F(MacroStoreTest, SeekFromAnotherOriginFailsAndKeepsThePosition) {
    put_bytes(3);
    store_seek(*as, 1, 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(store_seek(*as, 0, 1), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "mseek() only implemented with 0 origin");
    EXPECT_EQ(store_getc(*as), 1);
}

TEST_F(MacroStoreTest, ReadCopiesWholeItemsOnly) {
    put_bytes(150);
    store_seek(*as, 0, 0);
    std::vector<uint8_t> buffer(200);
    EXPECT_EQ(store_read(*as, buffer.data(), 1, 200), 150);
    EXPECT_EQ(buffer[149], 149);
    EXPECT_EQ(store_read(*as, buffer.data(), 1, 200), 0);
    store_seek(*as, 140, 0);
    EXPECT_EQ(store_read(*as, buffer.data(), 4, 5), 2);  // 8 of the 10 bytes left
}

TEST_F(MacroStoreTest, WriteAppendsAtTheEndWhateverThePosition) {
    put_bytes(10);
    store_seek(*as, 3, 0);
    const uint8_t piece[] = {0xAA, 0xBB};
    EXPECT_EQ(store_write(*as, piece, 1, 2), 0);
    EXPECT_EQ(as->store.store_end, 12);
    store_seek(*as, 3, 0);
    EXPECT_EQ(store_getc(*as), 3);  // not overwritten
    store_seek(*as, 10, 0);
    EXPECT_EQ(store_getc(*as), 0xAA);
}

TEST_F(MacroStoreTest, WriteOfManyPiecesGrowsAsNeeded) {
    std::vector<uint8_t> piece(7000, 0x11);
    store_write(*as, piece.data(), 1, 7000);
    store_write(*as, piece.data(), 1, 7000);
    EXPECT_EQ(as->store.store_capacity, 2 * store_step);
    EXPECT_EQ(as->store.store_end, 14000);
}

TEST_F(MacroStoreTest, MacroGetPastTheEndReportsAndEndsTheBody) {
    macro_put(*as, 'x');
    EXPECT_EQ(as->store.macro_byte_count, 1);
    as->store.macro_read_offset = 0;
    EXPECT_EQ(macro_get(*as), 'x');
    testing::internal::CaptureStderr();
    EXPECT_EQ(macro_get(*as), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "bad macro read\n");
}

TEST_F(MacroStoreTest, BodyStoredDuringAReplayKeepsTheReplayPosition) {
    for (int c : {int{'a'}, int{'b'}, int{'c'}, 0}) macro_put(*as, c);
    as->store.macro_read_offset = 1;
    EXPECT_EQ(macro_get(*as), 'b');
    macro_put(*as, 'z');  // a definition met while the body replays
    EXPECT_EQ(macro_get(*as), 'c');
    EXPECT_EQ(as->store.store_end, 5);
}

}  // namespace
