// File-name functions: default and replaced extensions.
#include "driver/file_names.hpp"

#include <gtest/gtest.h>

#include "source/host_names.hpp"

namespace {

struct NameCase {
    const char* name;
    const char* with_default_z;
    const char* with_bin;
};

TEST(FileNames, ExtensionsApplyToTheLastComponentOnly) {
    const NameCase cases[] = {
        {"prog", "prog.z", "prog.bin"},          {"prog.z", "prog.z", "prog.bin"},
        {"prog.asm", "prog.asm", "prog.bin"},    {"prog.", "prog.", "prog.bin"},
        {"a.b.c", "a.b.c", "a.b.bin"},           {"dir/x", "dir/x.z", "dir/x.bin"},
        {"dir\\x", "dir\\x.z", "dir\\x.bin"},    {"d.ir/x", "d.ir/x.z", "d.ir/x.bin"},
        {"d.ir\\x", "d.ir\\x.z", "d.ir\\x.bin"},
    };
    for (const NameCase& c : cases) {
        std::string name = c.name;
        add_default_extension(name, "z");
        EXPECT_EQ(name, c.with_default_z) << c.name;
        name = c.name;
        replace_extension(name, "bin");
        EXPECT_EQ(name, c.with_bin) << c.name;
    }
}

TEST(FileNames, DosSeparatorsBecomeSlashes) {
    std::string name = "inc\\sub\\defs.z";
    to_host_separators(name);
    EXPECT_EQ(name, "inc/sub/defs.z");
}

}  // namespace
