// Option scanning and the option table.
#include "driver/command_line.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Scans a whole command line; returns the letters and where the options ended.
struct Scan {
    std::string letters;
    int next_argument;
    std::string option_argument;
};

Scan scan(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    OptionScanner scanner;
    Scan result;
    int letter;
    while ((letter = scan_option(scanner, static_cast<int>(argv.size()), argv.data(),
                                 option_string)) != -1) {
        result.letters += static_cast<char>(letter);
        if (letter == '?' || letter == ':') break;
    }
    result.next_argument = scanner.next_argument;
    result.option_argument = scanner.option_argument;
    return result;
}

TEST(CommandLine, ScanOption) {
    Scan s = scan({"yarx", "-bl", "prog"});
    EXPECT_EQ(s.letters, "bl");
    EXPECT_EQ(s.next_argument, 2);

    s = scan({"yarx", "-ob", "x.bin", "prog"});  // letters after o are ignored
    EXPECT_EQ(s.letters, "o");
    EXPECT_EQ(s.option_argument, "x.bin");
    EXPECT_EQ(s.next_argument, 3);

    EXPECT_EQ(scan({"yarx", "prog", "-o"}).letters, "");  // the file name ends the options
    EXPECT_EQ(scan({"yarx", "-o"}).letters, ":");
    EXPECT_EQ(scan({"yarx", "-x"}).letters, ":");
    EXPECT_EQ(scan({"yarx", "-q", "prog"}).letters, "?");
    EXPECT_EQ(scan({"yarx", "-", "prog"}).next_argument, 1);

    s = scan({"yarx", "prog.z", "-l"});
    EXPECT_EQ(s.letters, "");
    EXPECT_EQ(s.next_argument, 1);  // so two arguments remain: refused by the driver
}

TEST(CommandLine, OptionTable) {
    auto as = std::make_unique<Assembler>();
    Settings& s = as->settings;
    ASSERT_TRUE(apply_option(*as, 'n', ""));
    EXPECT_EQ(s.line_numbers, 0);
    apply_option(*as, 'n', "");
    EXPECT_EQ(s.line_numbers, 255);  // -n twice turns line numbers on again

    apply_option(*as, 'A', "");
    apply_option(*as, 'h', "");
    EXPECT_TRUE(s.hex_output && !s.amsdos_output);  // the later one wins
    apply_option(*as, 'A', "");
    EXPECT_TRUE(!s.hex_output && s.amsdos_output);

    apply_option(*as, 'x', "-");
    EXPECT_EQ(s.listing_to_stdout, 1);
    EXPECT_TRUE(as->files.listing_name.empty());
    apply_option(*as, 'x', "out.lst");
    EXPECT_EQ(as->files.listing_name, "out.lst");

    apply_option(*as, 'e', "");
    apply_option(*as, 'g', "");
    apply_option(*as, 'f', "");
    apply_option(*as, 'm', "");
    EXPECT_EQ(s.error_report + s.error_report_cmdline + s.list_all_code + s.list_all_code_cmdline,
              0);
    EXPECT_EQ(s.list_false_cond + s.list_false_cond_cmdline + s.list_macros + s.list_macros_cmdline,
              4);
    EXPECT_FALSE(apply_option(*as, '?', ""));
    EXPECT_FALSE(apply_option(*as, ':', ""));
}

}  // namespace
