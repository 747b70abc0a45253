// Object writers, listing lines and pages, error report and symbol table.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/assembler.hpp"
#include "output/diagnostics.hpp"
#include "output/listing.hpp"
#include "output/object_file.hpp"
#include "output/report.hpp"

namespace {

// Everything written to `f` so far.
std::string contents(std::FILE* f) {
    std::fflush(f);
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::string text(static_cast<size_t>(size), '\0');
    std::rewind(f);
    size_t got = std::fread(text.data(), 1, text.size(), f);
    text.resize(got);
    std::fseek(f, 0, SEEK_END);
    return text;
}

std::string bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list) s += static_cast<char>(b);
    return s;
}

// A pass-2 assembler writing its listing and object file to temporary files.
class OutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        as = std::make_unique<Assembler>();
        as->second_pass = 1;
        as->listing.listing_file = std::tmpfile();
        as->object.object_file = std::tmpfile();
        ASSERT_TRUE(as->listing.listing_file && as->object.object_file);
        std::strcpy(as->listing.time_text, "Wed Jan  5 14:30:00 2024");
        as->listing.time_text[16] = 0;
        as->listing.page_title = "prog.z";
        as->reader.include_line[0] = 12;
    }
    void TearDown() override {
        std::fclose(as->listing.listing_file);
        std::fclose(as->object.object_file);
    }
    // A fresh assembler and fresh files, for one case of a table.
    void reset() {
        TearDown();
        SetUp();
    }

    std::string listing() { return contents(as->listing.listing_file); }
    std::string object() { return contents(as->object.object_file); }

    void set_line(const std::string& text) {
        std::memcpy(as->line_buffer.data(), text.data(), text.size());
        as->line_length = static_cast<int>(text.size());
    }
    void set_emit(const std::vector<uint8_t>& code) {
        std::copy(code.begin(), code.end(), as->emit_buffer.begin());
        as->emit_count = static_cast<int>(code.size());
    }
    void put_bytes(const std::vector<uint8_t>& code) {
        for (uint8_t b : code) put_object_byte(*as, b);
    }

    std::unique_ptr<Assembler> as;
};

// ---- Object writers ----

using ObjectFileTest = OutputTest;

TEST_F(ObjectFileTest, HexDataRecordsCarryTheirChecksum) {
    struct Case {
        int32_t address;
        std::vector<uint8_t> data;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {0x0100, {0x3E, 0x05}, ":020100003E05BA\n"},
        {0x0010,
         {'a', 'd', 'd', 'r', 'e', 's', 's', ' ', 'g', 'a', 'p'},
         ":0B0010006164647265737320676170A7\n"},
        {0x1FFFF, {0xFF}, ":01FFFF00FF02\n"},  // only the low 16 address bits are written
    };
    as->settings.hex_output = 1;
    std::string expected;
    for (const Case& c : cases) {
        as->object.record_address = c.address;
        put_bytes(c.data);
        flush_record(*as);
        expected += c.expected;
        EXPECT_EQ(as->object.record_address, c.address + static_cast<int32_t>(c.data.size()));
    }
    EXPECT_EQ(object(), expected);
    EXPECT_EQ(as->object.object_byte_count, 14);
}

TEST_F(ObjectFileTest, SeventeenBytesGiveSixteenAndOne) {
    as->settings.hex_output = 1;
    for (int i = 0; i < 16; ++i) put_object_byte(*as, static_cast<uint8_t>(i));
    const std::string first = ":10000000000102030405060708090A0B0C0D0E0F78\n";
    EXPECT_EQ(object(), first);  // a full record goes out at once
    put_object_byte(*as, 0x10);
    finish_object(*as);
    EXPECT_EQ(object(), first + ":0100100010DF\n:0000000000\n");
    EXPECT_EQ(as->object.object_byte_count, 17);
}

TEST_F(ObjectFileTest, EndRecordWithEntryAddress) {
    as->settings.hex_output = 1;
    as->object.entry_given = true;
    as->object.entry_address = 0x100;
    finish_object(*as);
    EXPECT_EQ(object(), ":00010001FE\n");
}

TEST_F(ObjectFileTest, RawOriginFillsGapsAndRefusesToGoBack) {
    put_bytes({1, 2, 3});
    as->location_counter = 3;
    object_set_origin(*as, 0x10);
    EXPECT_EQ(object(), bytes({1, 2, 3}) + std::string(13, '\0'));
    EXPECT_EQ(as->object.record_address, 0x10);

    as->location_counter = 0x20;
    object_set_origin(*as, 0x10);
    EXPECT_EQ(as->line_errors[ERR_RETROGRADE], 1);
    EXPECT_EQ(object().size(), 16u);  // nothing written

    // Without object output a backward org is still an error.
    as->line_errors = {};
    as->settings.object_output = 0;
    object_set_origin(*as, 0x10);
    EXPECT_EQ(as->line_errors[ERR_RETROGRADE], 1);
}

TEST_F(ObjectFileTest, OriginAtCounterZeroFillsNothing) {
    object_set_origin(*as, 0x100);
    put_bytes({0xC9});
    finish_object(*as);
    EXPECT_EQ(object(), bytes({0xC9}));
}

TEST_F(ObjectFileTest, HexOriginMayGoBackwards) {
    as->settings.hex_output = 1;
    as->location_counter = 0x20;
    object_set_origin(*as, 0x10);
    put_bytes({0xC9});
    flush_record(*as);
    EXPECT_EQ(as->line_errors[ERR_RETROGRADE], 0);
    EXPECT_EQ(object(), ":01001000C926\n");
}

TEST_F(ObjectFileTest, ReserveFillsRawImagesAndLeavesHexGaps) {
    put_bytes({0xAA});
    as->location_counter = 1;
    object_reserve(*as, 4);
    put_bytes({0xBB});
    flush_record(*as);
    EXPECT_EQ(object(), bytes({0xAA, 0, 0, 0, 0, 0xBB}));
    EXPECT_EQ(as->location_counter, 5);
    EXPECT_EQ(as->object.object_byte_count, 2);
}

TEST_F(ObjectFileTest, ReserveInHexWritesNothing) {
    as->settings.hex_output = 1;
    put_bytes({0xAA});
    as->location_counter = 1;
    object_reserve(*as, 4);
    put_bytes({0xBB});
    flush_record(*as);
    EXPECT_EQ(object(), ":01000000AA55\n:01000500BB3F\n");
    EXPECT_EQ(as->object.object_byte_count, 2);
}

TEST_F(ObjectFileTest, NothingIsWrittenInPassOneOrWithoutObjectOutput) {
    for (int pass : {0, 1}) {
        reset();
        as->second_pass = pass;
        as->settings.object_output = static_cast<uint8_t>(pass == 0);
        put_bytes({1, 2, 3});
        as->location_counter = 3;
        object_set_origin(*as, 0x10);
        as->location_counter = 0x10;
        object_reserve(*as, 2);
        finish_object(*as);
        EXPECT_EQ(object(), "");
        EXPECT_EQ(as->object.object_byte_count, 0);
        EXPECT_EQ(as->object.record_address, 0x12);  // the position still moves
    }
}

TEST_F(ObjectFileTest, AmsdosHeader) {
    struct Case {
        int32_t length;
        bool end_mark;
        int checksum;
    };
    for (const Case& c : {Case{3, true, 0x3A2}, Case{128, false, 0x49C}}) {
        reset();
        as->settings.amsdos_output = 1;
        std::fwrite(std::string(128, '\0').data(), 1, 128,
                    as->object.object_file);  // the driver's placeholder
        as->object.load_address = 0x4000;
        for (int i = 0; i < c.length; ++i) put_object_byte(*as, 0x55);
        as->location_counter = 0x4000 + c.length;
        finish_object(*as);

        std::string file = object();
        ASSERT_EQ(file.size(), 128u + c.length + (c.end_mark ? 1 : 0)) << c.length;
        auto at = [&](size_t i) { return static_cast<uint8_t>(file[i]); };
        auto le16 = [&](size_t i) { return at(i) | at(i + 1) << 8; };
        EXPECT_EQ(at(0), 0);
        EXPECT_EQ(file.substr(1, 11), "FILENAMEBIN");
        EXPECT_EQ(file.substr(12, 6), std::string(6, '\0'));
        EXPECT_EQ(at(18), 2);
        EXPECT_EQ(le16(19), 0);
        EXPECT_EQ(le16(21), 0x4000);  // load address
        EXPECT_EQ(at(23), 0);
        EXPECT_EQ(le16(24), c.length);
        EXPECT_EQ(le16(26), 0x4000);  // entry address
        EXPECT_EQ(file.substr(28, 36), std::string(36, '\0'));
        EXPECT_EQ(le16(64), c.length);
        EXPECT_EQ(at(66), 0);
        EXPECT_EQ(le16(67), c.checksum);
        EXPECT_EQ(file.substr(69, 59), std::string(59, '\0'));
        EXPECT_EQ(file.substr(128, c.length), std::string(c.length, '\x55'));
        if (c.end_mark) {
            EXPECT_EQ(at(file.size() - 1), 0x1A);
        }
    }
}

TEST_F(ObjectFileTest, PutHexByteWritesTheLowByteInUppercase) {
    for (int32_t v : {0x00, 0xAB, 0x1F0, -1}) put_hex_byte(v, as->object.object_file);
    EXPECT_EQ(object(), "00ABF0FF");
}

TEST_F(ObjectFileTest, WriteErrorIsFatal) {
    std::FILE* full = std::fopen("/dev/full", "w");
    if (!full) GTEST_SKIP() << "no /dev/full";
    std::fclose(as->object.object_file);
    as->object.object_file = full;
    as->files.object_name = "prog.bin";
    put_bytes({1, 2, 3});
    ::testing::internal::CaptureStderr();
    EXPECT_THROW(finish_object(*as), FatalError);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Cannot write binary file `prog.bin'\n");
}

// ---- Listing lines ----

using ListingTest = OutputTest;

TEST_F(ListingTest, StatementLines) {
    struct Case {
        uint8_t line_numbers;
        uint8_t list_all_code;
        int32_t address;
        std::vector<uint8_t> code;
        const char* text;
        const char* expected;
    };
    const std::vector<uint8_t> seven = {1, 2, 3, 4, 5, 6, 7};
    const std::vector<Case> cases = {
        {1, 1, 0x100, {0x3E, 0x05}, "\tld\ta,5\n", "  12:\t0100  3E05    \t\tld\ta,5\n"},
        {0, 1, 0x100, {0x3E, 0x05}, "\tld\ta,5\n", "0100  3E05    \t\tld\ta,5\n"},
        {1, 1, 0x200, seven, "\tdefb\t1\n", "  12:\t0200  01020304\t\tdefb\t1\n\t      050607\n"},
        {0, 1, 0x200, seven, "\tdefb\t1\n", "0200  01020304\t\tdefb\t1\n      050607\n"},
        {1, 0, 0x200, seven, "\tdefb\t1\n", "  12:\t0200  01020304\t\tdefb\t1\n"},
        {1,
         1,
         0x200,
         {1, 2, 3, 4, 5, 6, 7, 8},
         "x\n",
         "  12:\t0200  01020304\tx\n\t      05060708\n"},
        {1, 1, 0x105, {}, "loop:\n", "  12:\t0105          \tloop:\n"},
        {1, 1, 0x12345, {}, "x\n", "  12:\t2345          \tx\n"},
        {1, 1, -1, {}, "x\n", "  12:\tFFFF          \tx\n"},
    };
    for (const Case& c : cases) {
        reset();
        as->settings.line_numbers = c.line_numbers;
        as->settings.list_all_code = c.list_all_code;
        as->location_counter = 0x300;
        set_line(c.text);
        set_emit(c.code);
        list_statement(*as, c.address);
        EXPECT_EQ(listing(), c.expected) << c.expected;
        // All bytes reach the object file, continuation lines or not.
        flush_record(*as);
        EXPECT_EQ(object(), std::string(c.code.begin(), c.code.end()));
        EXPECT_EQ(as->location_counter, 0x300 + static_cast<int32_t>(c.code.size()));
        EXPECT_EQ(as->emit_count, 0);
        EXPECT_EQ(as->line_length, 0);
    }
}

TEST_F(ListingTest, UnlistedLineStillEmitsAndAdvances) {
    as->settings.no_listing = 1;
    set_line("\tnop\n");
    set_emit({0x00, 0x01});
    list_statement(*as, 0);
    flush_record(*as);
    EXPECT_EQ(listing(), "");
    EXPECT_EQ(object(), bytes({0, 1}));
    EXPECT_EQ(as->location_counter, 2);
}

TEST_F(ListingTest, PassOneListsNothingButAdvances) {
    as->second_pass = 0;
    as->location_counter = INT32_MAX;  // wraps without overflow
    set_line("\tnop\n");
    set_emit({0x00});
    list_statement(*as, 0);
    set_line("; note\n");
    list_text_line(*as);
    EXPECT_EQ(listing(), "");
    EXPECT_EQ(object(), "");
    EXPECT_EQ(as->location_counter, INT32_MIN);
    EXPECT_EQ(as->line_length, 0);
}

TEST_F(ListingTest, TextLines) {
    for (uint8_t numbers : {1, 0}) {
        reset();
        as->settings.line_numbers = numbers;
        as->location_counter = 7;
        set_line("; note\n");
        list_text_line(*as);
        EXPECT_EQ(listing(), numbers ? "  12:\t\t\t; note\n" : "\t\t; note\n");
        EXPECT_EQ(as->location_counter, 7);
        EXPECT_EQ(as->line_length, 0);
    }
}

TEST_F(ListingTest, LineErrorsFollowTheirLine) {
    as->line_errors[ERR_UNDECLARED] = 2;
    as->line_errors[ERR_VALUE] = 1;
    set_line("\tld\ta,x\n");
    set_emit({0x3E, 0x00});
    ::testing::internal::CaptureStderr();
    list_statement(*as, 0);
    std::string stderr_text = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(listing(),
              "  12:\t0000  3E00    \t\tld\ta,x\n*** Undeclared error ***\n*** Value error ***\n");
    EXPECT_NE(stderr_text.find("Undeclared error"), std::string::npos);
    EXPECT_EQ(as->error_totals[ERR_UNDECLARED], 1);
}

TEST_F(ListingTest, LineBufferMustHoldTheTerminator) {
    set_line(std::string(199, 'x'));
    list_text_line(*as);  // 199 characters and the terminator fit
    set_line(std::string(200, 'x'));
    ::testing::internal::CaptureStderr();
    EXPECT_THROW(list_text_line(*as), FatalError);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "line buffer overflow\n");
}

TEST_F(ListingTest, Banner) {
    list_banner(*as, "defs.z");
    as->second_pass = 0;
    list_banner(*as, "other.z");
    EXPECT_EQ(listing(), "**** defs.z ****\n");
}

// ---- The listing decision ----

TEST(ShouldList, FirstMatchWins) {
    struct Case {
        uint8_t force, no_listing, skipping, false_cond, suppressed;
        int macro_depth;
        uint8_t list_macros, error_report, error;
        bool expected;
    };
    const Case cases[] = {
        // -L  -l  skip -f  supp depth -m  -e  error
        {0, 0, 0, 0, 0, 0, 0, 1, 0, true},   // the plain case
        {1, 1, 1, 0, 1, 1, 0, 0, 0, true},   // -L beats everything
        {0, 1, 0, 0, 0, 0, 0, 1, 1, false},  // -l
        {0, 0, 1, 0, 0, 0, 0, 1, 1, false},  // skipped block
        {0, 0, 1, 1, 0, 0, 0, 1, 0, true},   // skipped block under -f
        {0, 0, 0, 0, 1, 0, 0, 1, 0, false},  // listing off
        {0, 0, 0, 0, 1, 0, 0, 1, 1, true},   // listing off, line with an error
        {0, 0, 0, 0, 1, 0, 0, 0, 1, false},  // ... but not under -e
        {0, 0, 0, 0, 0, 1, 0, 1, 0, false},  // macro expansion
        {0, 0, 0, 0, 0, 1, 1, 0, 0, true},   // macro expansion under -m
        {0, 0, 0, 0, 1, 1, 0, 0, 1, true},   // macro line with an error, whatever -e says
    };
    for (const Case& c : cases) {
        auto as = std::make_unique<Assembler>();
        Settings& s = as->settings;
        s.force_listing = c.force;
        s.no_listing = c.no_listing;
        s.list_false_cond = c.false_cond;
        s.listing_suppressed = c.suppressed;
        s.list_macros = c.list_macros;
        s.error_report = c.error_report;
        as->conditionals.if_top = 1;
        as->conditionals.if_stack[1] = c.skipping;
        as->macros.macro_depth = c.macro_depth;
        as->line_errors[ERR_FORMAT] = c.error;
        EXPECT_EQ(should_list(*as), c.expected) << &c - cases;
    }
}

// ---- Pages and listing controls ----

using PageTest = OutputTest;

const char page1[] = "\n\nJan  5 14:30 2024\tprog.z\t Page 1\n\n\n";
const char page2[] = "\n\nJan  5 14:30 2024\tprog.z\t Page 2\n\n\n";

TEST_F(PageTest, PagesHoldFiftySixLines) {
    for (uint8_t form_feed : {1, 0}) {
        reset();
        as->settings.continuous_listing = 0;
        as->settings.form_feed = form_feed;
        std::string expected = page1;
        for (int i = 0; i < 57; ++i) {
            set_line("x\n");
            list_text_line(*as);
            if (i == 56) expected += std::string(form_feed ? "\f" : "\n\n\n\n\n") + page2;
            expected += "  12:\t\t\tx\n";
        }
        EXPECT_EQ(listing(), expected);
        EXPECT_EQ(as->listing.page_number, 3);
    }
}

TEST_F(PageTest, EjectFillsWithNewlinesWithoutFormFeed) {
    as->settings.continuous_listing = 0;
    as->settings.form_feed = 0;
    set_line("x\n");
    list_text_line(*as);
    end_page(*as);
    EXPECT_EQ(listing(), page1 + std::string("  12:\t\t\tx\n") + std::string(60, '\n'));
    EXPECT_EQ(as->listing.lines_on_page, 0);
}

TEST_F(PageTest, ContinuousListingHasNoPages) {
    set_line("x\n");
    list_text_line(*as);
    end_page(*as);
    list_control(*as, 2, 100);  // space that would eject
    EXPECT_EQ(listing(), "  12:\t\t\tx\n");
}

TEST_F(PageTest, SpaceWritesLinesOrEjects) {
    list_control(*as, 2, 3);
    list_control(*as, 2, 0);
    list_control(*as, 2, -5);
    EXPECT_EQ(listing(), "\n\n\n");

    as->settings.continuous_listing = 0;
    as->listing.lines_on_page = 58;
    list_control(*as, 2, 3);  // 61 > 60: eject
    list_control(*as, 2, INT32_MAX);
    EXPECT_EQ(listing(), "\n\n\n\f\f");
    EXPECT_EQ(as->listing.lines_on_page, 0);
}

TEST(ListControl, SwitchesInPassTwoOnly) {
    using Field = uint8_t Settings::*;
    struct Case {
        int kind;
        int32_t argument;
        Field field;
        uint8_t before;
        uint8_t expected;
    };
    const Case cases[] = {
        {0, -1, &Settings::listing_suppressed, 0, 1},
        {0, 1, &Settings::listing_suppressed, 1, 0},
        {0, 0, &Settings::listing_suppressed, 1, 1},
        {-1, 1, &Settings::listing_suppressed, 0, 1},  // nolist switches the listing off
        {3, -1, &Settings::error_report, 1, 0},
        {3, 0, &Settings::error_report, 0, 1},  // back to the command line
        {4, 1, &Settings::list_false_cond, 0, 1},
        {4, 0, &Settings::list_false_cond, 1, 0},
        {5, 1, &Settings::list_all_code, 1, 0},  // glist: first line of bytes only
        {5, -1, &Settings::list_all_code, 0, 1},
        {5, 0, &Settings::list_all_code, 0, 1},
        {6, 1, &Settings::list_macros, 0, 1},
        {6, -1, &Settings::list_macros, 1, 0},
    };
    for (const Case& c : cases) {
        for (int pass : {0, 1}) {
            auto a = std::make_unique<Assembler>();
            a->second_pass = pass;
            a->settings.*c.field = c.before;
            a->line_length = 9;
            list_control(*a, c.kind, c.argument);
            EXPECT_EQ(a->settings.*c.field, pass ? c.expected : c.before) << &c - cases;
            EXPECT_EQ(a->line_length, 0);
        }
    }
}

// A full device is an error on standard output too; the message names "-".
TEST_F(PageTest, ListingWriteErrorIsFatal) {
    std::FILE* full = std::fopen("/dev/full", "w");
    if (!full) GTEST_SKIP() << "no /dev/full";
    std::fclose(as->listing.listing_file);
    as->listing.listing_file = full;
    as->files.listing_name = "prog.lst";
    for (bool is_file : {false, true}) {
        std::fputs("x\n", full);
        as->listing.listing_is_file = is_file;
        ::testing::internal::CaptureStderr();
        EXPECT_THROW(flush_listing(*as), FatalError);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  is_file ? "Cannot write list file `prog.lst'\n" : "Cannot write list file `-'\n");
        std::clearerr(full);
    }
}

// ---- Error report, statistics, symbol table ----

using ReportTest = OutputTest;

TEST_F(ReportTest, StatisticsWithoutErrors) {
    as->items.item_count = 1;
    list_report(*as);
    EXPECT_EQ(listing(), "\n\n\nStatistics:\n\n     1\tsymbol\n     0\tbytes\n");
}

TEST_F(ReportTest, ErrorCountsAndPlurals) {
    struct Case {
        std::vector<std::pair<int, int>> totals;
        uint8_t terse;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {{{ERR_UNDECLARED, 1}}, 0, "     1 error\n     1 Undeclared error\n"},
        {{{ERR_UNDECLARED, 1}}, 1, "     1 error\n     1 U -- Undeclared error\n"},
        {{{ERR_BALANCE, 2}, {ERR_VALUE, 1}},
         0,
         "     3 errors\n     2 Balance errors\n     1 Value error\n"},
        {{{ERR_BALANCE, 2}}, 1, "     2 errors\n     2 B -- Balance error\n"},
    };
    for (const Case& c : cases) {
        reset();
        for (auto [code, count] : c.totals) as->error_totals[code] = count;
        as->settings.terse_errors = c.terse;
        as->items.item_count = 2;
        as->object.object_byte_count = 1;
        list_report(*as);
        EXPECT_EQ(listing(), std::string("\n\n\nError report:\n\n") + c.expected +
                                 "\n     2\tsymbols\n     1\tbyte\n");
    }
}

TEST_F(ReportTest, MacroStatistics) {
    as->store.macro_byte_count = 1;
    as->macros.macro_call_count = 2;
    as->macros.invented_count = 3;  // both passes count: 3 / 2 = 1
    list_report(*as);
    EXPECT_EQ(listing(),
              "\n\n\nStatistics:\n\n     0\tsymbols\n     0\tbytes\n"
              "\n     2\tmacro calls\n     1\tmacro byte\n     1\tinvented symbol\n");
}

// Items put into scattered slots, out of order.
void add_items(Assembler& as, const std::vector<Item>& items) {
    int slot = 1999;
    for (const Item& item : items) {
        as.items.slots[slot] = item;
        slot -= 7;
    }
    as.items.item_count = static_cast<int>(items.size());
}

const char symbol_heading[] = "\n\n\nSymbol Table:\n\n";

// The names in each row of the table, read from its 25-character cells.
std::vector<std::string> row_names(const std::string& text) {
    std::vector<std::string> rows;
    size_t start = text.find(symbol_heading) + sizeof symbol_heading - 1;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string row;
        for (size_t cell = start; cell < end; cell += 25)
            row += text.substr(cell, text.find(' ', cell) - cell);
        rows.push_back(row);
    }
    return rows;
}

TEST_F(ReportTest, SymbolsRunDownThreeColumns) {
    struct Case {
        int count;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {1, {"a"}},
        {3, {"ac", "b"}},
        {4, {"ac", "bd"}},
        {7, {"adg", "be", "cf"}},
    };
    const char* names[] = {"g", "c", "a", "f", "e", "b", "d"};
    for (const Case& c : cases) {
        reset();
        std::vector<Item> items;
        for (const char* name : names)
            if (name[0] < 'a' + c.count) items.push_back({name, 1, TK_LABEL, 1, 0});
        add_items(*as, items);
        list_symbols(*as);
        EXPECT_EQ(row_names(listing()), c.rows) << c.count;
    }
}

TEST_F(ReportTest, SymbolMarksAndValues) {
    add_items(*as, {
                       {"start", 0x100, TK_LABEL, 2, 0},
                       {"count", 10, TK_EQUATED, 0, 0},
                       {"minus", -1, TK_SET_BY_DEFL, 1, 0},
                       {"big", 0x12345, TK_MULTI_DEFINED, 1, 0},
                   });
    list_symbols(*as);
    EXPECT_EQ(listing(), std::string(symbol_heading) +
                             "big             2345     minus          =ffff     \n"
                             "count          =   a+    start            100     \n");
    EXPECT_EQ(as->listing.page_title, "**  Symbol Table  **");
}

TEST_F(ReportTest, UndeclaredNamesAreDropped) {
    add_items(*as, {{"used", 0, TK_UNDECLARED, 1, 0}, {"x", 1, TK_LABEL, 1, 0}});
    list_symbols(*as);
    EXPECT_EQ(as->items.item_count, 1);
    EXPECT_EQ(row_names(listing()), std::vector<std::string>{"x"});

    reset();
    add_items(*as, {{"used", 0, TK_UNDECLARED, 1, 0}});
    list_symbols(*as);
    EXPECT_EQ(listing(), std::string(symbol_heading) + "\n");  // one empty row

    reset();
    list_symbols(*as);
    EXPECT_EQ(listing(), "");  // no names at all
}

TEST_F(ReportTest, NamesSortByUnsignedBytes) {
    add_items(*as, {{"\xe9t", 0, TK_LABEL, 1, 0},
                    {"abc", 0, TK_LABEL, 1, 0},
                    {"z", 0, TK_LABEL, 1, 0},
                    {"ab", 0, TK_LABEL, 1, 0}});
    list_symbols(*as);
    const auto& slots = as->items.slots;
    EXPECT_STREQ(slots[0].name, "ab");
    EXPECT_STREQ(slots[1].name, "abc");
    EXPECT_STREQ(slots[2].name, "z");
    EXPECT_STREQ(slots[3].name, "\xe9t");
}

TEST_F(ReportTest, SymbolTableStartsANewPageWhenItWouldNotFit) {
    // Three items take two rows: heading and rows need 5 + 2 more lines.
    for (int lines : {53, 54}) {
        reset();
        as->settings.continuous_listing = 0;
        as->listing.lines_on_page = lines;
        add_items(*as,
                  {{"a", 0, TK_LABEL, 1, 0}, {"b", 0, TK_LABEL, 1, 0}, {"c", 0, TK_LABEL, 1, 0}});
        list_symbols(*as);
        std::string text = listing();
        if (lines == 53)
            EXPECT_EQ(text.find(symbol_heading), 0u);
        else
            EXPECT_EQ(text.find("\f\n\nJan  5 14:30 2024\t**  Symbol Table  **\t Page 1\n\n\n"),
                      0u);
    }
}

}  // namespace
