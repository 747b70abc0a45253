// The item table: home slots, probing, limits and lookup's language rules.
#include "source/item_table.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct ItemTableTest : testing::Test {
    std::unique_ptr<Assembler> as = std::make_unique<Assembler>();
    int look(const char* name, int32_t kind = TK_UNDECLARED) {
        std::strcpy(as->string_buffer.data(), name);
        return lookup(*as, kind);
    }
};

TEST_F(ItemTableTest, EqualSumsShareAHomeSlotAndBothAreFound) {
    EXPECT_EQ(home_slot("ab"), home_slot("ba"));
    EXPECT_EQ(look("ab"), TK_UNDECLARED);
    Item* ab = as->token_value.item;
    look("ba");
    Item* ba = as->token_value.item;
    EXPECT_NE(ab, ba);
    EXPECT_EQ(ba - ab, 1);  // the next slot
    look("ab");
    EXPECT_EQ(as->token_value.item, ab);
}

TEST_F(ItemTableTest, ProbingWrapsFromTheLastSlotToTheFirst) {
    // 'z' * 17 + 'x' ... pick names whose sum is 1999 modulo 2000.
    std::string a(15, 'z');             // 15 * 122 = 1830
    a += static_cast<char>(169 - 100);  // 'E' (69) brings it to 1899
    a += 'd';                           // + 100 = 1999
    ASSERT_EQ(home_slot(a.c_str()), 1999);
    std::string b = a;
    std::swap(b[0], b[15]);
    look(a.c_str());
    look(b.c_str());
    EXPECT_EQ(as->token_value.item, &as->items.slots[0]);
}

TEST_F(ItemTableTest, FindOnlyEntersNothing) {
    EXPECT_EQ(look("nothing", 0), 0);
    EXPECT_EQ(as->items.item_count, 0);
    EXPECT_EQ(look("ld", 0), TK_LD);  // keywords are found all the same
}

// A short name is read as one word: what follows it in the buffer is not part of it.
TEST_F(ItemTableTest, ShortNamesIgnoreTheBufferAfterThem) {
    as->string_buffer.fill('x');
    EXPECT_EQ(look("ld", 0), TK_LD);
    EXPECT_EQ(look("ldx", 0), 0);
    as->string_buffer.fill('d');
    EXPECT_EQ(look("q", 0), 0);
    EXPECT_EQ(look("q"), TK_UNDECLARED);
    Item* q = as->token_value.item;
    as->string_buffer.fill(0);
    look("q", 0);
    EXPECT_EQ(as->token_value.item, q);
}

TEST_F(ItemTableTest, The1981stEntryIsFatal) {
    char name[16];
    for (int i = 0; i < max_items; ++i) {
        std::snprintf(name, sizeof name, "s%d", i);
        look(name);
    }
    EXPECT_EQ(as->items.item_count, 1980);
    testing::internal::CaptureStderr();
    as->listing.listing_file = std::tmpfile();
    EXPECT_THROW(look("one_more"), FatalError);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "item table overflow\n");
    std::fclose(as->listing.listing_file);
}

// A new name takes the first empty slot from its home slot on, going round,
// up to a full table: homes crowd into a run that wraps past the last slot.
TEST_F(ItemTableTest, NewNamesTakeTheFirstEmptySlotFromTheirHome) {
    std::vector<bool> filled(item_table_size);
    char name[16];
    for (int i = 0; i < max_items; ++i) {
        std::snprintf(name, sizeof name, "s%d", i);
        int expected = home_slot(name);
        while (filled[expected]) expected = (expected + 1) % item_table_size;
        filled[expected] = true;
        look(name);
        ASSERT_EQ(as->token_value.item - as->items.slots.data(), expected) << name;
    }
    EXPECT_TRUE(filled[0] && filled[item_table_size - 1]);
}

// The side index must land every name where the byte-sum probe puts it,
// with it and without it: the symbol file's record order depends on it.
TEST_F(ItemTableTest, SideIndexAgreesWithTheProbe) {
    std::vector<std::string> names;
    for (int i = 0; i < 1500; ++i) {  // long chains: few distinct byte sums
        char digits[8];
        std::snprintf(digits, sizeof digits, "l%d", i % 50);
        std::string name(digits);
        name.append(static_cast<size_t>(i / 50), 'a');
        names.push_back(name);
        look(name.c_str());
        EXPECT_EQ(as->token_value.item - as->items.slots.data(),
                  probe_slot(as->items, name.c_str()));
    }
    for (bool indexed : {true, false}) {
        as->items.index_valid = indexed;
        for (const std::string& name : names) {
            look(name.c_str(), 0);
            ASSERT_STREQ(as->token_value.item->name, name.c_str());
            EXPECT_EQ(as->token_value.item - as->items.slots.data(),
                      probe_slot(as->items, name.c_str()));
        }
    }
    EXPECT_EQ(as->items.item_count, 1500);
}

// After slots are emptied the probe alone decides: a name behind an emptied
// slot of its chain is not found there any more, with or without the index.
TEST_F(ItemTableTest, EmptiedSlotsEndTheSideIndex) {
    look("ab");
    look("ba");  // the slot after "ab"
    Item* ab = as->token_value.item - 1;
    ab->kind = 0;
    as->items.index_valid = false;  // as drop_undeclared does
    EXPECT_EQ(look("ba", 0), 0);
}

TEST_F(ItemTableTest, WordOperatorsDependOnTheBlanksBefore) {
    as->reader.word_blanks = 1;
    EXPECT_EQ(look("and"), TK_ALU);
    as->reader.word_blanks = 2;
    EXPECT_EQ(look("and"), '&');
    EXPECT_EQ(look("or"), '|');
    EXPECT_EQ(look("xor"), '^');
    EXPECT_EQ(look("sub"), TK_ALU);  // not an operator word
}

TEST_F(ItemTableTest, EquClearsTheForwardReferenceMark) {
    as->forward_ref_seen = 1;
    EXPECT_EQ(look("equ"), TK_EQU);
    EXPECT_EQ(as->forward_ref_seen, 0);
}

TEST_F(ItemTableTest, PassTransitionChangesKinds) {
    const int32_t kinds[] = {TK_SET_BY_DEFL, TK_EQUATED, TK_MACRO_NAME, TK_LABEL};
    const int32_t after[] = {TK_UNDECLARED, TK_WAS_EQUATED, TK_OLD_MACRO_NAME, TK_LABEL};
    Item* items[4];
    for (int i = 0; i < 4; ++i) {
        char name[4] = {'k', static_cast<char>('0' + i), 0};
        look(name);
        items[i] = as->token_value.item;
        items[i]->kind = kinds[i];
        items[i]->value = 100 + i;
        items[i]->use_count = 3;
    }
    prepare_second_pass(*as);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(items[i]->kind, after[i]);
        EXPECT_EQ(items[i]->value, 100 + i);
        EXPECT_EQ(items[i]->use_count, 0);
    }
}

}  // namespace
