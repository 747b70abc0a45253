// OutputFile: a new file renamed over the name, or nothing changed at all.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "output/output_file.hpp"

namespace {

class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/output_file_test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        name = dir + "/out.bin";
    }
    void TearDown() override {
        for (const std::string& entry : entries()) std::remove((dir + "/" + entry).c_str());
        rmdir(dir.c_str());
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> found;
        DIR* folder = opendir(dir.c_str());
        while (dirent* entry = folder ? readdir(folder) : nullptr) {
            std::string n = entry->d_name;
            if (n != "." && n != "..") found.push_back(n);
        }
        if (folder) closedir(folder);
        return found;
    }
    std::string text() const {
        std::ifstream in(name, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    void write_text(const std::string& t) const { std::ofstream(name, std::ios::binary) << t; }

    std::string dir, name;
};

// Writes more than the file size limit allows, as a full disk would refuse it.
bool write_past_limit(OutputFile& out) {
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 4096;
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    std::string big(10000, 'x');
    std::fwrite(big.data(), 1, big.size(), out.stream());
    bool flushed = std::fflush(out.stream()) == 0 && !std::ferror(out.stream());
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    return flushed;
}

TEST_F(OutputFileTest, NameKeepsOldContentsUntilCommit) {
    write_text("old");
    struct stat old {};
    ASSERT_EQ(stat(name.c_str(), &old), 0);
    OutputFile out;
    ASSERT_TRUE(out.open(name));
    EXPECT_TRUE(out.is(old.st_dev, old.st_ino));
    std::fputs("new contents", out.stream());
    std::fflush(out.stream());
    EXPECT_EQ(text(), "old");
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(text(), "new contents");
    EXPECT_EQ(entries(), std::vector<std::string>{"out.bin"});
}

TEST_F(OutputFileTest, FailedWriteKeepsOldFileOrPutsWhatWasWritten) {
    for (bool as_written : {false, true}) {
        write_text("old");
        OutputFile out;
        ASSERT_TRUE(out.open(name));
        EXPECT_FALSE(write_past_limit(out));
        EXPECT_FALSE(as_written ? out.commit_as_written() : out.commit());
        EXPECT_EQ(text().size(), as_written ? 4096u : 3u) << "as written: " << as_written;
        EXPECT_EQ(entries(), std::vector<std::string>{"out.bin"});
    }
}

TEST_F(OutputFileTest, DeferredStartCreatesMissingNameAtOnce) {
    {
        OutputFile out;
        ASSERT_TRUE(out.open(name, OutputFile::Start::deferred));
        struct stat made {};
        ASSERT_EQ(stat(name.c_str(), &made), 0);
        EXPECT_TRUE(out.is(made.st_dev, made.st_ino));
        std::fputs("unwanted", out.stream());
        out.discard();
    }
    EXPECT_EQ(text(), "");
    EXPECT_EQ(entries(), std::vector<std::string>{"out.bin"});
    OutputFile out;  // a fresh start makes nothing before the commit
    std::remove(name.c_str());
    ASSERT_TRUE(out.open(name));
    EXPECT_EQ(access(name.c_str(), F_OK), -1);
}

}  // namespace
