// The run record: the observer's events for a table of small programs, and
// yarx's outputs unchanged by an observer.
//
// Each folder in tests/unit/run_record/ is a case: prog.z and its other
// files, an optional `args` (default prog.z) and expect.events, the log an
// EventLog writes. YARX_UPDATE_EVENTS=1 rewrites the expectations.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "driver/driver.hpp"
#include "event_log.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path cases_dir = fs::path(YARX_SOURCE_DIR) / "tests/unit/run_record";

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

// A fresh directory holding a copy of the case; the test runs inside it.
struct CaseDir {
    fs::path dir;
    fs::path old_dir = fs::current_path();

    explicit CaseDir(const fs::path& source) {
        char pattern[] = "/tmp/yarx_record_XXXXXX";
        dir = mkdtemp(pattern);
        for (const auto& entry : fs::directory_iterator(source))
            if (entry.path().filename().string().rfind("expect.", 0) != 0)
                fs::copy(entry.path(), dir / entry.path().filename());
        fs::current_path(dir);
    }
    ~CaseDir() {
        fs::current_path(old_dir);
        fs::remove_all(dir);
    }
};

// Standard error of the calls made while it lives, in a file.
struct StderrCapture {
    int saved = dup(2);
    fs::path path;

    explicit StderrCapture(fs::path file) : path(std::move(file)) {
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 2);
        close(fd);
    }
    std::string finish() {
        dup2(saved, 2);
        close(saved);
        return read_text(path);
    }
};

// The listing's page headers carry the time of the run ("Jan  5 14:30").
std::string without_dates(std::string text) {
    static const char shape[] = "Aaa #9 99:99";  // A upper, a lower, 9 digit, # digit or blank
    constexpr size_t width = sizeof shape - 1;
    auto fits = [](char want, unsigned char c) {
        switch (want) {
        case 'A': return std::isupper(c) != 0;
        case 'a': return std::islower(c) != 0;
        case '9': return std::isdigit(c) != 0;
        case '#': return c == ' ' || std::isdigit(c) != 0;
        default: return c == static_cast<unsigned char>(want);
        }
    };
    for (size_t at = 0; at + width <= text.size(); ++at) {
        size_t i = 0;
        while (i < width && fits(shape[i], static_cast<unsigned char>(text[at + i]))) ++i;
        if (i == width) text.replace(at, width, width, '#');
    }
    return text;
}

std::vector<std::string> case_arguments(const fs::path& dir) {
    fs::path args = dir / "args";
    return fs::exists(args) ? words(read_text(args)) : std::vector<std::string>{"prog.z"};
}

std::string event_log(const std::vector<std::string>& arguments, int& status,
                      const SourceOverlay* overlay = nullptr) {
    auto as = std::make_unique<Assembler>();
    EventLog log;
    AssemblyRun run{arguments, false, &log, overlay};
    StderrCapture capture("stderr.txt");
    status = run_assembly(*as, run);
    capture.finish();
    return log.text + "\nexit " + std::to_string(status) + "\n";
}

class RunRecordCase : public testing::TestWithParam<std::string> {};

TEST_P(RunRecordCase, EventsMatchTheExpectedLog) {
    fs::path source = cases_dir / GetParam();
    std::vector<std::string> arguments = case_arguments(source);
    std::string log;
    {
        CaseDir dir(source);
        int status = 0;
        log = event_log(arguments, status);
    }
    fs::path expected = source / "expect.events";
    if (std::getenv("YARX_UPDATE_EVENTS")) std::ofstream(expected, std::ios::binary) << log;
    EXPECT_EQ(read_text(expected), log);
}

// With write_outputs a tool's run is yarx's run: the same listing, object
// and messages with an observer as without one.
TEST_P(RunRecordCase, ObserverLeavesOutputsAlone) {
    fs::path source = cases_dir / GetParam();
    std::vector<std::string> arguments = case_arguments(source);
    auto outputs = [&](bool observed) {
        CaseDir dir(source);
        auto as = std::make_unique<Assembler>();
        EventLog log;
        AssemblyRun run{arguments, true, observed ? &log : nullptr, nullptr};
        StderrCapture capture(dir.dir / "stderr.txt");
        std::fflush(stdout);
        int status = run_assembly(*as, run);
        std::string text = "exit " + std::to_string(status) + "\n" + capture.finish();
        for (const char* name : {"prog.lst", "prog.bin", "prog.hex", "prog.sym"})
            if (fs::exists(name)) text += std::string("--- ") + name + "\n" + read_text(name);
        return without_dates(text);
    };
    EXPECT_EQ(outputs(false), outputs(true));
}

// Every statement's bytes stand in the object file at its object offset.
TEST_P(RunRecordCase, StatementBytesSitAtTheirObjectOffsets) {
    fs::path source = cases_dir / GetParam();
    std::vector<std::string> arguments = case_arguments(source);
    CaseDir dir(source);
    struct Placed : RunObserver {
        std::vector<std::pair<int32_t, std::string>> pieces;
        void statement(const StatementEvent& e) override {
            if (e.byte_count)
                pieces.emplace_back(e.object_offset,
                                    std::string(reinterpret_cast<const char*>(e.bytes),
                                                static_cast<size_t>(e.byte_count)));
        }
    } placed;
    auto as = std::make_unique<Assembler>();
    AssemblyRun run{arguments, true, &placed, nullptr};
    StderrCapture capture(dir.dir / "stderr.txt");
    run_assembly(*as, run);
    capture.finish();
    if (!fs::exists("prog.bin")) GTEST_SKIP() << "no raw object";
    std::string image = read_text("prog.bin");
    for (const auto& [offset, bytes] : placed.pieces)
        EXPECT_EQ(image.substr(static_cast<size_t>(offset), bytes.size()), bytes)
            << "at offset " << offset;
}

std::vector<std::string> case_names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(cases_dir))
        if (entry.is_directory()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Programs, RunRecordCase, testing::ValuesIn(case_names()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

// The overlay's texts stand for files of exactly their names; any other
// name is read from the disk.
TEST(RunRecordOverlay, InMemorySourcesComeBeforeFiles) {
    CaseDir dir(cases_dir / "rsym_and_read");
    std::ofstream("inc.z") << "\tret\n";
    SourceOverlay overlay{
        {"main.z", "\tinclude inc.z\n\tinclude ./inc.z\n\trsym sym.sym\n\tld hl,entry\n"},
        {"inc.z", "\tnop\n"},
        {"sym.sym", read_text("lib.sym")},
    };
    int status = 0;
    std::string log = event_log({"main.z"}, status, &overlay);
    EXPECT_EQ(status, 0);
    EXPECT_NE(log.find("file1 source main.z\n"), std::string::npos) << log;
    EXPECT_NE(log.find("file1 rsym sym.sym from main.z:3:1-5\n"), std::string::npos) << log;
    EXPECT_NE(log.find("stmt instruction inc.z:1 depth=0 addr=0000 off=0000 col=0000 bytes=00 "),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("stmt instruction ./inc.z:1 depth=0 addr=0001 off=0001 col=0001 bytes=C9 "),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("bytes=213412 \"\tld hl,entry\""), std::string::npos) << log;
    EXPECT_FALSE(fs::exists("main.z"));
}

// The symbol file is written at the end of the run; a failure to create it
// is placed at the wsym line that named it.
TEST(RunRecordPlaces, SymbolFileMessageNamesItsWsymLine) {
    CaseDir dir(cases_dir / "includes");
    std::ofstream("wsym.z") << "\tnop\n\twsym .\n\tnop\n";
    auto as = std::make_unique<Assembler>();
    EventLog log;
    AssemblyRun run{{"wsym.z"}, true, &log, nullptr};
    StderrCapture capture(dir.dir / "stderr.txt");
    EXPECT_EQ(run_assembly(*as, run), 1);
    EXPECT_EQ(capture.finish(), "Cannot create symbol file `.'\n");
    EXPECT_NE(log.text.find("diag2 message code=0 \"Cannot create symbol file `.'\" wsym.z:2:1-5 "
                            "printed"),
              std::string::npos)
        << log.text;
}

// A name missing from both is the usual fatal error, told to the observer.
TEST(RunRecordOverlay, MissingSourceIsAFatalDiagnostic) {
    CaseDir dir(cases_dir / "includes");
    SourceOverlay overlay{{"other.z", "\tnop\n"}};
    int status = 0;
    std::string log = event_log({"absent.z"}, status, &overlay);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(log, "diag1 fatal code=0 \"Cannot open source file `absent.z'\" - printed\nexit 1\n");
}

}  // namespace
