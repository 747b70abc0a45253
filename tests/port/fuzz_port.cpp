// Structure-aware libFuzzer target for yarx-port's reader and converter.
// The input bytes choose the options (pasmo or z80asm dialect, --alocal,
// -o or -d, -I) and then a program, statement by statement, from a table of
// statement shapes of the peer dialects whose holes are filled with names,
// numbers in every peer form, strings with escapes and expressions (now and
// then nested far past the converter's bound). The program includes files
// of a fixed set in a private directory: a nested chain, one that includes
// itself, one in a subdirectory that reaches back with "..", a binary file,
// a symlink loop, a FIFO and /dev/zero, and one more file whose text the
// input gives.
//
// Every file name comes from the tables below and stays in the private
// directory. Run with -close_fd_mask=3 to silence the converter.
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "port.hpp"

namespace {

namespace fs = std::filesystem;

const char* const include_texts[][2] = {
    {"inc1.asm", "ione:\tld a,5\n.loc: djnz .loc\n\tdb 1,2\nmac1 macro qa\n\tdw qa\n\tendm\n"},
    {"inc2.asm", "\tinclude \"inc1.asm\"\nitwo equ 2\n\tjr ione\n"},
    {"self.asm", "\tnop\n\tinclude \"self.asm\"\n"},
    {"sub/inc3.asm", "\tinclude \"../inc1.asm\"\nsub3:\tret\n"},
    {"incdir/found.asm", "found equ 7\n"},
    {"cond.asm", "\tif 1\n\tnop\n\telse\n"},
    {"data.bin", "\x01\x02\xff\x00\x80"},
};

const char* const include_names[] = {
    "inc1.asm",    "inc2.asm", "self.asm", "sub/inc3.asm", "found.asm", "cond.asm", "extra.asm",
    "missing.asm", "loop",     "fifo",     "/dev/zero",    "sub",       "",         "data.bin"};

const char* const names[] = {"lab",
                             "Lab",
                             "a",
                             "text",
                             ".loc",
                             "_loc",
                             "1b",
                             "1f",
                             "ione",
                             "itwo",
                             "found",
                             "mac1",
                             "m",
                             "x$y",
                             "a.b",
                             "?q",
                             "@w",
                             "len",
                             "FFh",
                             "flag",
                             "qa",
                             "sub3",
                             "LONG_NAME_BEYOND_FORTY_CHARACTERS_OF_A_NAME"};

const char* const numbers[] = {"0",           "1",    "255", "65535", "65536", "$FF",   "0x1F",
                               "#12",         "0FFh", "FFh", "%101",  "0b11",  "777o",  "12q",
                               "99999999999", "0x",   "$",   "'a'",   "'\"'",  "\"b\"", "2d",
                               "1234",        "0b2",  "%",   "'ab'"};

const char* const strings[] = {"\"\"",           "\"hi\"",    "'it''s'",  "\"a\\n\\0\"",
                               "\"\\x41\\101\"", "'\\e\\q'",  "\"\\'\"",  "\"a;b\"",
                               "\"tab\\t\"",     "'unclosed", "\"\\\"\"", "\"\\400\""};

const char* const unary_ops[] = {"-", "+", "~", "!", "not ", "high ", "low ", "("};
const char* const binary_ops[] = {
    "+",     "-",     "*",    "/",     "%",     "&",     "|",    "^",   "<<", ">>",
    "<",     ">",     "<=",   ">=",    "==",    "!=",    "&&",   "||",  "=",  "<>",
    " mod ", " and ", " or ", " xor ", " shl ", " shr ", " eq ", " ne "};

// Statement shapes: each @ is an expression, N a name, S a string, I an
// include name.
const char* const shapes[] = {
    "\tld a,@",
    "\tld hl,(@)",
    "\tld (ix+@),a",
    "\tjp @",
    "\tjr N",
    "\tdjnz N",
    "\tcall @",
    "\tex af,af",
    "\tld ixh,a",
    "\tadd a,iyl",
    "\tld ixl,@",
    "\tout (@),a",
    "\tin a,(c)",
    "\tdb @,S,@",
    "\tdefm S",
    "\t.byte @",
    "\tdw @,@",
    "\t.word @",
    "\tds @",
    "\tds @,@",
    "\tdefs @",
    "\t.block @",
    "\talign @",
    "N: equ @",
    "N equ @",
    "N = @",
    "\t.equ N,@",
    "N defl @",
    "\torg @",
    "\t.org @",
    "N: org @",
    "\tphase @",
    "\tdephase",
    "N:",
    "N",
    "N: nop",
    "1: nop",
    "\tif @",
    "\tifdef N",
    "\tifndef N",
    "\telse",
    "\tendif",
    "\tcond @",
    "\tendc",
    "\trept @",
    "\tendr",
    "\tdup @",
    "\tedup",
    "m macro qa,qb",
    "N: macro",
    "\tmacro m2 qa",
    "\tendm",
    "\tlocal N",
    "\tm @,@",
    "\tmac1 @",
    "\tinclude \"I\"",
    "\tinclude I",
    "\t.include \"I\"",
    "\tincbin \"I\"",
    "\tend",
    "\t.end",
    "\tld a,1 : inc a",
    "; comment",
    "\tnop ; endm",
    "\texitm",
    "\tlist",
    "\tnolist",
    "\t.z80",
    "\tmov a,b",
    "\tld a,S",
    "\tcp S",
    "N: ld a,N",
};

class Builder {
public:
    explicit Builder(FuzzedDataProvider& in) : in(in) {}

    std::string expression(int depth) {
        int kind = in.ConsumeIntegralInRange(0, depth > 3 ? 2 : 6);
        switch (kind) {
        case 0: return pick(numbers);
        case 1: return pick(names);
        case 2: return pick(strings);
        case 3: {
            std::string op = pick(unary_ops);
            std::string e = expression(depth + 1);
            return op == "(" ? "(" + e + ")" : op + e;
        }
        case 4: return "[" + expression(depth + 1) + "]";
        case 5: return deep();
        default: return expression(depth + 1) + pick(binary_ops) + expression(depth + 1);
        }
    }

    // Rarely, an expression nested or chained far beyond what people write.
    std::string deep() {
        int n = in.ConsumeIntegralInRange(1, 1200);
        switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0:
            return std::string(static_cast<size_t>(n), '(') + "1" +
                   std::string(static_cast<size_t>(n), ')');
        case 1: return std::string(static_cast<size_t>(n), '-') + "1";
        default: {
            std::string e = "1";
            for (int i = 0; i < n; i++) e += "+1";
            return e;
        }
        }
    }

    std::string statement() {
        std::string shape = pick(shapes);
        std::string out;
        for (char c : shape) {
            if (c == '@')
                out += expression(0);
            else if (c == 'N')
                out += pick(names);
            else if (c == 'S')
                out += pick(strings);
            else if (c == 'I')
                out += pick(include_names);
            else
                out += c;
        }
        return out;
    }

private:
    FuzzedDataProvider& in;

    template <size_t n>
    std::string pick(const char* const (&table)[n]) {
        return table[in.ConsumeIntegralInRange<size_t>(0, n - 1)];
    }
};

void write_file(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
}

void make_fixed_files() {
    std::error_code ec;
    fs::create_directories("sub", ec);
    fs::create_directories("incdir", ec);
    for (const auto& file : include_texts) {
        std::string text = file[1];
        if (std::string(file[0]) == "data.bin") text.assign(file[1], 5);
        write_file(file[0], text);
    }
    fs::create_symlink("loop", "loop", ec);
    mkfifo("fifo", 0600);
}

std::set<std::string> fixed;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static char pattern[32];
    for (const char* base : {"/dev/shm", "/tmp"}) {
        std::snprintf(pattern, sizeof pattern, "%s/yarx_port_fuzz_XXXXXX", base);
        if (mkdtemp(pattern)) break;
        pattern[0] = 0;
    }
    if (!pattern[0] || chdir(pattern) != 0) std::abort();
    std::atexit([] {
        std::error_code error;
        fs::remove_all(pattern, error);
    });
    make_fixed_files();
    for (const auto& entry : fs::directory_iterator(".")) {
        fixed.insert(entry.path().filename().string());
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    Builder build(in);
    PortOptions options;
    options.dialect = in.ConsumeBool() ? Dialect::pasmo : Dialect::c_like;
    options.autolocal = in.ConsumeBool();
    options.report = in.ConsumeBool();
    if (in.ConsumeBool()) options.include_dirs.push_back("incdir");
    bool tree = in.ConsumeBool();
    (tree ? options.output_dir : options.output) = tree ? "out" : "out.z";

    std::string extra;
    int extra_lines = in.ConsumeIntegralInRange(0, 8);
    for (int i = 0; i < extra_lines; i++) extra += build.statement() + "\n";
    write_file("extra.asm", extra);
    std::string program;
    int lines = in.ConsumeIntegralInRange(1, 60);
    for (int i = 0; i < lines && in.remaining_bytes() > 0; i++) {
        program += build.statement() + (in.ConsumeIntegralInRange(0, 15) == 0 ? "\r\n" : "\n");
    }
    write_file("main.asm", program);
    if (std::getenv("YARX_FUZZ_SHOW")) {
        std::fprintf(stderr, "--- main.asm\n%s--- extra.asm\n%s", program.c_str(), extra.c_str());
    }
    port_sources({"main.asm"}, options);
    // No run may change a file it read.
    for (const auto& file : include_texts) {
        std::ifstream back(file[0], std::ios::binary);
        std::string now{std::istreambuf_iterator<char>(back), std::istreambuf_iterator<char>()};
        std::string text = file[1];
        if (std::string(file[0]) == "data.bin") text.assign(file[1], 5);
        if (now != text) {
            std::fprintf(stderr, "yarx-port changed its input %s\n", file[0]);
            std::abort();
        }
    }

    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(".", ec)) {
        if (!fixed.count(entry.path().filename().string())) fs::remove_all(entry.path(), ec);
    }
    return 0;
}
