// End-to-end fixture runner: yarx_fixtures <path-to-yarx> <fixtures-root>
//
// Every directory below the root that holds a prog.z is one test case. The
// case directory is copied into a fresh temporary directory, yarx is run
// there with the arguments from the optional `args` file (default: prog.z),
// and the outputs are compared with whichever expect.* files the case has:
//   expect.exit    exit status as decimal text
//   expect.stdout  standard output, exact, with page-header dates masked
//   expect.stderr  standard error, exact bytes
//   expect.lst     prog.lst, the same
//   expect.bin.hex object bytes (prog.bin, or the name in the `object` file)
//                  as hex digit pairs; whitespace and '#' lines are ignored
//   expect.hex     prog.hex, exact text
// In every case prog.z must be left untouched and the exit status must be
// 0 or 1 (a crash, a sanitizer report or a timeout fails the case).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr unsigned kTimeoutSeconds = 60;
constexpr int kSanitizerExitCode = 86;

fs::path g_yarx;

std::optional<std::string> read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Whitespace-separated words; '...' quotes literally (may be empty or
// joined to adjacent text, as in a shell).
std::vector<std::string> split_args(const std::string& text) {
    std::vector<std::string> args;
    std::string word;
    bool in_word = false, in_quote = false;
    for (char c : text) {
        if (in_quote) {
            if (c == '\'')
                in_quote = false;
            else
                word += c;
        } else if (c == '\'') {
            in_quote = in_word = true;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            if (in_word) args.push_back(word);
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    if (in_word) args.push_back(word);
    return args;
}

std::string visible(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\\')
            out += "\\\\";
        else if (c < 32 || c > 126) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else
            out += static_cast<char>(c);
    }
    return out;
}

std::vector<std::string> split_lines(const std::string& s) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < s.size()) {
        std::size_t nl = s.find('\n', start);
        if (nl == std::string::npos) nl = s.size() - 1;
        lines.push_back(s.substr(start, nl - start + 1));  // keeps the '\n'
        start = nl + 1;
    }
    return lines;
}

// Empty when equal, else where and how the texts first differ.
std::string text_diff(const std::string& expected, const std::string& actual) {
    if (expected == actual) return {};
    auto e = split_lines(expected), a = split_lines(actual);
    std::size_t i = 0;
    while (i < e.size() && i < a.size() && e[i] == a[i]) ++i;
    std::ostringstream m;
    m << "first difference at line " << i + 1 << " (expected " << e.size() << " lines / "
      << expected.size() << " bytes, got " << a.size() << " lines / " << actual.size()
      << " bytes)\n";
    m << "  expected: " << (i < e.size() ? "\"" + visible(e[i]) + "\"" : "<end of text>") << "\n";
    m << "  actual:   " << (i < a.size() ? "\"" + visible(a[i]) + "\"" : "<end of text>") << "\n";
    return m.str();
}

// True when line starts with a page-header date, "Mon dd hh:mm yyyy", i.e.
// ^[A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2} [0-9]{4}
constexpr const char kDateLayout[] = "Aaa _9 99:99 9999";  // '_': blank or digit
constexpr std::size_t kDateLength = sizeof kDateLayout - 1;

bool starts_with_date(const std::string& line) {
    if (line.size() < kDateLength) return false;
    for (std::size_t i = 0; i < kDateLength; ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        bool ok = false;
        switch (kDateLayout[i]) {
        case 'A': ok = c >= 'A' && c <= 'Z'; break;
        case 'a': ok = c >= 'a' && c <= 'z'; break;
        case '9': ok = c >= '0' && c <= '9'; break;
        case '_': ok = c == ' ' || (c >= '0' && c <= '9'); break;
        default: ok = c == static_cast<unsigned char>(kDateLayout[i]); break;
        }
        if (!ok) return false;
    }
    return true;
}

std::string mask_dates(const std::string& text) {
    std::string out;
    for (const auto& line : split_lines(text))
        out += starts_with_date(line) ? "DATE" + line.substr(kDateLength) : line;
    return out;
}

// Hex digit pairs, whitespace ignored, lines starting with '#' skipped.
bool parse_hex_bytes(const std::string& text, std::string& bytes, std::string& error) {
    std::istringstream in(text);
    std::string line, digits;
    while (std::getline(in, line)) {
        std::size_t first = line.find_first_not_of(" \t\r");
        if (first != std::string::npos && line[first] == '#') continue;
        for (char c : line) {
            if (std::isxdigit(static_cast<unsigned char>(c)))
                digits += c;
            else if (!std::isspace(static_cast<unsigned char>(c))) {
                error = "bad character '" + visible(std::string(1, c)) + "' in expect.bin.hex";
                return false;
            }
        }
    }
    if (digits.size() % 2 != 0) {
        error = "odd number of hex digits in expect.bin.hex";
        return false;
    }
    for (std::size_t i = 0; i < digits.size(); i += 2)
        bytes += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
    return true;
}

std::string byte_diff(const std::string& expected, const std::string& actual) {
    if (expected == actual) return {};
    std::size_t i = 0;
    while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) ++i;
    auto at = [i](const std::string& s) {
        if (i >= s.size()) return std::string("<end of file>");
        std::string out;
        for (std::size_t k = i; k < s.size() && k < i + 8; ++k) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%02X ", static_cast<unsigned char>(s[k]));
            out += buf;
        }
        return out;
    };
    std::ostringstream m;
    m << "first difference at byte offset " << i << " (0x" << std::hex << i << std::dec
      << "); expected " << expected.size() << " bytes, got " << actual.size() << "\n"
      << "  expected: " << at(expected) << "\n"
      << "  actual:   " << at(actual) << "\n";
    return m.str();
}

struct RunResult {
    int status = -1;  // exit status, or -1 when killed by a signal
    int signal = 0;
    std::string error;  // set when the process could not be run
};

// Runs yarx in dir (no shell), stdout and stderr captured into the two files.
RunResult run_yarx(const fs::path& dir, const std::vector<std::string>& args,
                   const fs::path& out_file, const fs::path& err_file) {
    std::vector<std::string> words{g_yarx.string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    std::vector<std::string> env_words;
    for (char** e = environ; *e; ++e) env_words.emplace_back(*e);
    const std::string code = "exitcode=" + std::to_string(kSanitizerExitCode);
    if (!std::getenv("ASAN_OPTIONS")) env_words.push_back("ASAN_OPTIONS=" + code);
    if (!std::getenv("UBSAN_OPTIONS"))
        env_words.push_back("UBSAN_OPTIONS=print_stacktrace=1:" + code);
    std::vector<char*> envp;
    for (auto& w : env_words) envp.push_back(w.data());
    envp.push_back(nullptr);

    RunResult r;
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        r.error = std::string("fork: ") + std::strerror(errno);
        return r;
    }
    if (pid == 0) {
        int in = open("/dev/null", O_RDONLY);
        int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || chdir(dir.c_str()) != 0) _exit(125);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        alarm(kTimeoutSeconds);  // survives exec: a hanging run dies of SIGALRM
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0) {
        if (errno != EINTR) {
            r.error = std::string("waitpid: ") + std::strerror(errno);
            return r;
        }
    }
    if (WIFEXITED(wstatus))
        r.status = WEXITSTATUS(wstatus);
    else if (WIFSIGNALED(wstatus))
        r.signal = WTERMSIG(wstatus);
    return r;
}

class FixtureTest : public testing::Test {
public:
    explicit FixtureTest(fs::path case_dir) : case_dir_(std::move(case_dir)) {}

    void TestBody() override {
        char tmpl[] = "/tmp/yarx-fixture-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr) << "mkdtemp: " << std::strerror(errno);
        const fs::path work = fs::path(tmpl) / "case";
        fs::copy(case_dir_, work, fs::copy_options::recursive);
        const fs::path out_file = fs::path(tmpl) / "stdout", err_file = fs::path(tmpl) / "stderr";

        auto args_text = read_file(case_dir_ / "args");
        auto args = args_text ? split_args(*args_text) : std::vector<std::string>{"prog.z"};
        RunResult r = run_yarx(work, args, out_file, err_file);
        ASSERT_TRUE(r.error.empty()) << r.error;
        const std::string out = read_file(out_file).value_or("");
        const std::string err = read_file(err_file).value_or("");

        if (r.signal != 0)
            ADD_FAILURE() << "yarx killed by signal " << r.signal
                          << (r.signal == SIGALRM ? " (timed out)" : "") << "\nstderr:\n"
                          << err;
        else if (r.status != 0 && r.status != 1)
            ADD_FAILURE() << "yarx exited with status " << r.status
                          << (r.status == 125 || r.status == 127 ? " (could not be started)" : "")
                          << (r.status == kSanitizerExitCode ? " (sanitizer report)" : "")
                          << "\nstderr:\n"
                          << err;

        if (auto e = expectation("expect.exit")) {
            int want = std::atoi(e->c_str());
            EXPECT_EQ(r.status, want) << "exit status; stderr was:\n" << err;
        }
        // A listing written to stdout (-x -) may carry page headers too.
        if (auto e = expectation("expect.stdout"))
            check_text("stdout (dates masked)", mask_dates(*e), mask_dates(out));
        if (auto e = expectation("expect.stderr")) check_text("stderr", *e, err);
        if (auto e = expectation("expect.lst")) {
            auto lst = read_file(work / "prog.lst");
            if (!lst)
                ADD_FAILURE() << "prog.lst was not written";
            else
                check_text("prog.lst (dates masked)", mask_dates(*e), mask_dates(*lst));
        }
        if (auto e = expectation("expect.hex")) {
            auto hex = read_file(work / "prog.hex");
            if (!hex)
                ADD_FAILURE() << "prog.hex was not written";
            else
                check_text("prog.hex", *e, *hex);
        }
        if (auto e = expectation("expect.bin.hex")) check_object(*e, work);

        auto original = read_file(case_dir_ / "prog.z");
        auto after = read_file(work / "prog.z");
        EXPECT_TRUE(after && *after == *original) << "prog.z was changed or removed by the run";

        if (HasFailure())
            std::cerr << "  work directory kept: " << work.string() << "\n";
        else
            fs::remove_all(tmpl);
    }

private:
    std::optional<std::string> expectation(const char* name) const {
        return read_file(case_dir_ / name);
    }

    static void check_text(const std::string& what, const std::string& expected,
                           const std::string& actual) {
        std::string d = text_diff(expected, actual);
        if (!d.empty()) ADD_FAILURE() << what << " differs: " << d;
    }

    void check_object(const std::string& hex_text, const fs::path& work) const {
        std::string expected, error;
        if (!parse_hex_bytes(hex_text, expected, error)) {
            ADD_FAILURE() << error;
            return;
        }
        std::string name = "prog.bin";
        if (auto o = expectation("object")) {
            auto words = split_args(*o);
            if (!words.empty()) name = words.front();
        }
        auto actual = read_file(work / name);
        if (!actual) {
            ADD_FAILURE() << "object file " << name << " was not written";
            return;
        }
        std::string d = byte_diff(expected, *actual);
        if (!d.empty()) ADD_FAILURE() << "object file " << name << " differs: " << d;
    }

    fs::path case_dir_;
};

std::vector<fs::path> find_cases(const fs::path& root) {
    std::vector<fs::path> cases;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_directory() && fs::is_regular_file(entry.path() / "prog.z"))
            cases.push_back(entry.path());
    std::sort(cases.begin(), cases.end());
    return cases;
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " <path-to-yarx> <fixtures-root>\n";
        return 2;
    }
    g_yarx = fs::absolute(argv[1]);
    const fs::path root = fs::absolute(argv[2]);
    if (access(g_yarx.c_str(), X_OK) != 0) {
        std::cerr << "not an executable: " << g_yarx.string() << "\n";
        return 2;
    }
    if (!fs::is_directory(root)) {
        std::cerr << "not a directory: " << root.string() << "\n";
        return 2;
    }
    const auto cases = find_cases(root);
    if (cases.empty()) {
        std::cerr << "no fixture cases (directories with prog.z) under " << root.string() << "\n";
        return 2;
    }
    for (const auto& dir : cases) {
        const std::string name = fs::relative(dir, root).generic_string();
        testing::RegisterTest("fixtures", name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                              [dir]() -> testing::Test* { return new FixtureTest(dir); });
    }
    return RUN_ALL_TESTS();
}
