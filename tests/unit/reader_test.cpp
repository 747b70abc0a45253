// The source reader driven directly: include stack, line and blank counting.
#include "source/reader.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct ReaderTest : testing::Test {
    std::unique_ptr<Assembler> as = std::make_unique<Assembler>();
    fs::path dir;
    fs::path old_dir;

    void SetUp() override {
        char pattern[] = "/tmp/yarx_reader_XXXXXX";
        dir = mkdtemp(pattern);
        old_dir = fs::current_path();
        fs::current_path(dir);
        as->listing.listing_file = std::tmpfile();
    }
    void TearDown() override {
        std::fclose(as->listing.listing_file);
        fs::current_path(old_dir);
        fs::remove_all(dir);
    }
    void write(const char* name, const std::string& text) { std::ofstream(name) << text; }
    void main_text(const std::string& text) {
        as->reader.include_file[0].text.assign(text.begin(), text.end());
        as->reader.include_file[0].name = "prog.z";
    }
    // Reads up to the end of the input, returning what came out.
    std::string drain() {
        std::string out;
        for (int c; (c = nextchar(*as)) != 0;) {
            out += static_cast<char>(c);
            as->line_length = 0;
        }
        return out;
    }
};

TEST_F(ReaderTest, CountsLinesAndBlanksPerFile) {
    main_text(" \tab\r\ncd");
    EXPECT_EQ(nextchar(*as), ' ');
    EXPECT_EQ(nextchar(*as), '\t');
    EXPECT_EQ(as->reader.blank_count, 2);
    drain();
    EXPECT_EQ(as->reader.include_line[0], 1);
    EXPECT_EQ(as->reader.blank_count, 0);
}

TEST_F(ReaderTest, PushedBackCharacterIsNotStoredTwice) {
    main_text("xy");
    int c = nextchar(*as);
    pushback(*as, c);
    EXPECT_EQ(nextchar(*as), 'x');
    EXPECT_EQ(as->line_length, 1);
}

TEST_F(ReaderTest, IncludeReadsTheFileThenResumesWithItsOwnLineCount) {
    write("inc.z", "i1\ni2");  // no newline at the end
    main_text("m1\nm2\n");
    EXPECT_EQ(nextchar(*as), 'm');
    nextchar(*as);
    nextchar(*as);  // the newline of m1
    open_include(*as, "inc.z");
    EXPECT_EQ(as->reader.include_depth, 1);
    EXPECT_EQ(drain(), "i1\ni2m2\n");
    EXPECT_EQ(as->reader.include_depth, 0);
    EXPECT_EQ(as->reader.include_line[0], 2);
}

TEST_F(ReaderTest, BackslashesInIncludeNamesAreDirectorySeparators) {
    fs::create_directory("sub");
    write("sub/inc.z", "k");
    main_text("");
    open_include(*as, "sub\\inc.z");
    EXPECT_EQ(nextchar(*as), 'k');
}

TEST_F(ReaderTest, SevenLevelsNestAndTheEighthIsFatal) {
    main_text("");
    write("inc.z", "");
    for (int level = 1; level <= max_include_depth; ++level) open_include(*as, "inc.z");
    testing::internal::CaptureStderr();
    EXPECT_THROW(open_include(*as, "inc.z"), FatalError);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Too many nested includes\n");
}

TEST_F(ReaderTest, MissingOrDirectoryIncludeIsFatal) {
    main_text("");
    fs::create_directory("d.z");
    for (const char* name : {"defs.z", "d.z"}) {
        testing::internal::CaptureStderr();
        EXPECT_THROW(open_include(*as, name), FatalError);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string("Cannot open include file `") + name + "'\n");
    }
}

TEST_F(ReaderTest, IncludeRemembersASuppressedListingInTheLineCounterSign) {
    write("inc.z", "x");
    main_text("\n");
    nextchar(*as);
    as->settings.listing_suppressed = 1;
    open_include(*as, "inc.z");
    EXPECT_EQ(as->reader.include_line[0], -1);
    as->settings.listing_suppressed = 0;  // the included text switched it on
    drain();
    EXPECT_EQ(as->settings.listing_suppressed, 1);
    EXPECT_EQ(as->reader.include_line[0], 1);
}

TEST_F(ReaderTest, TheLineBufferHolds200Characters) {
    main_text(std::string(250, 'a'));
    testing::internal::CaptureStderr();
    EXPECT_THROW(for (int i = 0; i < 201; ++i) nextchar(*as), FatalError);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "line buffer overflow\n");
    EXPECT_EQ(as->line_length, 200);
}

TEST_F(ReaderTest, SkipToEolStopsAtTheEndOfTheInput) {
    main_text("abc");
    EXPECT_EQ(skip_to_eol(*as, 'x'), '\n');
    EXPECT_EQ(nextchar(*as), 0);
}

}  // namespace
