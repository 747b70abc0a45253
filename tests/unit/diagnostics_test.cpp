// Diagnostic formats on standard error and in the listing.
#include "output/diagnostics.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "output/listing.hpp"

namespace {

struct DiagnosticsTest : testing::Test {
    std::unique_ptr<Assembler> as = std::make_unique<Assembler>();
    std::FILE* listing = std::tmpfile();

    void SetUp() override {
        as->listing.listing_file = listing;
        as->reader.include_file[0].name = "prog.z";
        as->reader.include_line[0] = 12;
        std::strcpy(as->line_buffer.data(), "\tld\ta,b\n");
        as->line_length = 8;
    }
    void TearDown() override { std::fclose(listing); }
    std::string listing_text() {
        std::fflush(listing);
        std::rewind(listing);
        std::string text;
        for (int c; (c = std::fgetc(listing)) != EOF;) text += static_cast<char>(c);
        return text;
    }
};

TEST_F(DiagnosticsTest, ErrorLettersMatchTheCodes) {
    EXPECT_EQ(error_letters[ERR_BALANCE], 'B');
    EXPECT_EQ(error_letters[ERR_UNDECLARED], 'U');
    EXPECT_EQ(error_letters[ERR_RETROGRADE], 'G');
    EXPECT_STREQ(error_name(ERR_FORWARD_REF), "Forward ref. to EQU with forward ref.");
    EXPECT_STREQ(error_name(ERR_Z80_ONLY), "Z80-specific instruction");
}

TEST_F(DiagnosticsTest, ReportErrorNamesFileAndLine) {
    testing::internal::CaptureStderr();
    report_error(*as, ERR_UNDECLARED);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "prog.z:12: Undeclared error\n");
    EXPECT_EQ(as->exit_status, 1);

    as->settings.show_error_line = 1;
    testing::internal::CaptureStderr();
    report_error(*as, ERR_VALUE);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "prog.z:12: Value error\n\tld\ta,b\n\n");
}

TEST_F(DiagnosticsTest, WarningNamesTheLineStillBeingRead) {
    testing::internal::CaptureStderr();
    warn(*as, WARN_NON_STANDARD);
    as->reader.mid_line = true;
    warn(*as, WARN_SYMBOL_LENGTH);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "prog.z:12: warning: Non-standard syntax\n"
              "prog.z:13: warning: Symbol length exceeded\n");
    EXPECT_EQ(as->exit_status, 0);
}

TEST_F(DiagnosticsTest, Pass1ReportsOnlyTheEarlyCodesOnce) {
    as->line_errors[ERR_EXPRESSION] = 2;
    as->line_errors[ERR_UNDECLARED] = 1;
    testing::internal::CaptureStderr();
    report_pass1_errors(*as);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "prog.z:12: Expression error\n");
    EXPECT_EQ(as->line_errors[ERR_EXPRESSION], 0);
    EXPECT_EQ(as->line_errors[ERR_UNDECLARED], 1);
}

TEST_F(DiagnosticsTest, Pass2ListsCountsAndReportsTheLateCodes) {
    as->second_pass = 1;
    as->line_errors[ERR_BALANCE] = 1;
    as->line_errors[ERR_UNDECLARED] = 3;
    as->line_errors[ERR_VALUE] = 1;
    testing::internal::CaptureStderr();
    flush_line_errors(*as, true);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "prog.z:12: Undeclared error\nprog.z:12: Value error\n");
    EXPECT_EQ(listing_text(),
              "*** Balance error ***\n*** Undeclared error ***\n*** Value error ***\n");
    EXPECT_EQ(as->error_totals[ERR_UNDECLARED], 1);
    EXPECT_EQ(as->error_totals[ERR_BALANCE], 1);
    EXPECT_EQ(as->exit_status, 1);  // B counted in pass 2 alone still fails the run
}

TEST_F(DiagnosticsTest, TerseCodesAreSingleLetters) {
    as->second_pass = 1;
    as->settings.terse_errors = 1;
    as->line_errors[ERR_UNDECLARED] = 1;
    as->line_errors[ERR_VALUE] = 1;
    testing::internal::CaptureStderr();
    flush_line_errors(*as, true);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(listing_text(), "U\nV\n");
}

TEST_F(DiagnosticsTest, UnlistedLineStillCounts) {
    as->second_pass = 1;
    as->line_errors[ERR_PHASE] = 1;
    testing::internal::CaptureStderr();
    flush_line_errors(*as, false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "prog.z:12: Phase error\n");
    EXPECT_EQ(listing_text(), "");
    EXPECT_EQ(as->error_totals[ERR_PHASE], 1);
}

TEST_F(DiagnosticsTest, FatalFormats) {
    as->line_length = 4;  // the part of the line read so far
    testing::internal::CaptureStderr();
    EXPECT_THROW(fatal(*as, "emit buffer overflow"), FatalError);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "emit buffer overflow\n");
    EXPECT_EQ(listing_text(), "\tld\t\n");

    testing::internal::CaptureStderr();
    EXPECT_THROW(fatal_name(*as, "Cannot open include file", "defs.z"), FatalError);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Cannot open include file `defs.z'\n");

    testing::internal::CaptureStderr();
    EXPECT_THROW(fatal_plain("Unknown option or missing argument"), FatalError);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unknown option or missing argument\n");
}

}  // namespace
