// Structure-aware libFuzzer target: the input bytes choose the options and
// then a program, statement by statement, from a table of statement shapes,
// so most inputs are valid sources. They reach what random bytes rarely
// form: macros with arguments and invented labels, nested if, phase,
// listing controls under every option, includes, and rsym of symbol files,
// among them one that a first assembly of the same input wrote with wsym.
// Rare shapes run into each limit of the assembler.
//
// Every file name comes from the tables below: plain names, and /dev/full,
// which fails every write. Run with -close_fd_mask=3 to silence the
// assembler.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.hpp"

namespace {

// ---- The fixed files: includes and symbol files ----

const char* const include_texts[][2] = {
    {"i1.z", "ione:\tld\ta,5\n\tdefb\t1,2\nimac\tmacro\tqa\n\tdefw\tqa\n\tendm\n"},
    {"i2.z", "\tinclude\ti1.z\nitwo\tequ\t2\n\tjr\tione\n"},
    {"iend.z", "\tnop\n\tend\n\tdefb\t9\n"},
    {"iif.z", "\tif\t1\n\tnop\n\telse\n"},
    {"imac.z", "iopen\tmacro\tqa\n\tdefb\tqa\n"},
    {"inolf.z", "\tdefb\t3"},
    {"self.z", "\tnop\n\tinclude\tself.z\n"},
    {"deep0.z", "\tinclude\tdeep1.z\n"},
    {"deep1.z", "\tinclude\tdeep2.z\n"},
    {"deep2.z", "\tinclude\tdeep3.z\n"},
    {"deep3.z", "\tinclude\tdeep4.z\n"},
    {"deep4.z", "\tinclude\tdeep5.z\n"},
    {"deep5.z", "\tinclude\tdeep6.z\n"},
    {"deep6.z", "\tinclude\tdeep7.z\n"},
    {"deep7.z", "\tdefb\t7\n"},
};

// The program whose wsym makes base.sym: every kind a symbol file carries.
constexpr const char* base_program =
    "\ttitle\tbase\nbl1:\tnop\nbeq\tequ\t1234h\nbdl\tdefl\t5\nbdl\tdefl\t6\nbmd:\tnop\nbmd:\tnop\n"
    "bmac\tmacro\tqa,?qb\n?qb:\tdefb\tqa\n\tjr\t?qb\n\tendm\nbm2\tmacro\n\tbmac\t3\n\tendm\n"
    "\tbmac\t1\n\tdefw\tundefd\n\twsym\tbase.sym\n";

constexpr int record_size = 52;

void put_le32(std::string& text, size_t at, uint32_t value) {
    if (at + 4 > text.size()) return;
    for (int i = 0; i < 4; ++i) text[at + i] = static_cast<char>(value >> (8 * i));
}

// Damaged copies of base.sym: cut short, no mark, a count beyond the
// records, unknown kinds, macro offsets outside the store, full name fields.
void write_symbol_files() {
    fuzz::write_file("base.z", base_program);
    fuzz::assemble({"-b", "-l", "-e", "base.z"});
    std::string base = fuzz::read_file("base.sym");
    fuzz::write_file("cut.sym", base.substr(0, record_size * 2 + 10));
    fuzz::write_file("store_cut.sym", base.substr(0, base.size() - 5));
    std::string text = base;
    put_le32(text, 44, 3716);
    fuzz::write_file("nomark.sym", text);
    text = base;
    put_le32(text, 48, 0x7fffffff);
    fuzz::write_file("count.sym", text);
    text = base;
    for (size_t at = record_size; at + record_size <= text.size() && at < 10 * record_size;
         at += record_size) {
        put_le32(text, at + 44, 0x7ffffff0);
        put_le32(text, at + 48, at / record_size % 2 ? 301 : 9999);
    }
    fuzz::write_file("kinds.sym", text);
    text = base;
    if (text.size() > 2 * record_size) std::memset(text.data() + record_size, 'k', 44);
    fuzz::write_file("names.sym", text);
    fuzz::write_file("empty.sym", "");
    std::remove("base.z");
}

std::set<std::string> fixed_files;
fuzz::Texts fixed_texts;  // the text of every fixed file
// Fixed files an output may replace when no statement reads them.
constexpr const char* replaceable[] = {"i1.z", "base.sym"};

void set_up() {
    static bool done = false;
    if (done) return;
    done = true;
    if (!fuzz::enter_private_dir()) std::abort();
    for (const auto& [name, text] : include_texts) fuzz::write_file(name, text);
    write_symbol_files();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(".", error)) {
        std::string name = entry.path().filename().string();
        fixed_files.insert(name);
        fixed_texts[name] = fuzz::read_file(name);
    }
}

// ---- Tables of words ----

const char* const labels[] = {"l0",
                              "l1",
                              "l2",
                              "l3",
                              "start",
                              "loop",
                              "?lq",
                              "@at",
                              "a$b",
                              "_u",
                              "bl1",
                              "ione",
                              "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopq"};  // 43: cut to 40
const char* const equates[] = {"k0", "k1", "k2", "beq", "itwo"};
const char* const variables[] = {"v0", "v1", "bdl"};
const char* const macro_names[] = {"m0", "m1", "m2", "m3", "bmac", "bm2", "imac", "iopen"};
const char* const param_names[] = {"qa", "qb", "qc", "qd", "?qe", "?qf", "qg", "qh", "qi",
                                   "qj", "qk", "ql", "qm", "qn",  "qo",  "qp", "qq", "qr",
                                   "qs", "qt", "qu", "qv", "qw",  "qx",  "qy", "qz", "?qz"};
const char* const reg8[] = {"a", "b", "c", "d", "e", "h", "l", "(hl)", "A", "(ix)"};
const char* const pairs[] = {"bc", "de", "hl", "sp", "ix", "iy", "af"};
const char* const index_regs[] = {"hl", "ix", "iy"};
const char* const index_only[] = {"ix", "iy"};
const char* const stack_pairs[] = {"bc", "de", "hl", "af", "ix", "iy", "sp"};
const char* const conditions[] = {"nz", "z", "nc", "c", "po", "pe", "p", "m", "v", "nv"};
const char* const jr_conditions[] = {"nz", "z", "nc", "c", "po"};
const char* const alu_ops[] = {"add", "adc", "sub", "sbc", "and", "xor", "or", "cp", "cmp"};
const char* const rotations[] = {"rlc", "rrc", "rl", "rr", "sla", "sra", "sll", "srl"};
const char* const bit_ops[] = {"bit", "set", "res"};
const char* const implied[] = {
    "nop",  "halt", "exx",  "ldir", "lddr", "ldi",  "ldd",  "cpir", "cpdr", "cpi",  "cpd", "inir",
    "indr", "ini",  "ind",  "otir", "otdr", "outi", "outd", "daa",  "cpl",  "scf",  "ccf", "neg",
    "rla",  "rra",  "rlca", "rrca", "rld",  "rrd",  "di",   "ei",   "reti", "retn", "ret"};
const char* const binary_ops[] = {"+", "-",     "*",     "/",      " mod ", "&",      "|",
                                  "^", " shl ", " shr ", "  and ", "  or ", "  xor ", " and "};
const char* const unary_ops[] = {"-", "+", "not ", "- -"};
const char* const data_words[] = {"defb", "db", "defm", "ascii", "text", "byte"};
const char* const word_words[] = {"defw", "dw", "word"};
const char* const space_words[] = {"defs", "ds", "block", "rmem"};
const char* const list_words[] = {"list",  "nolist", "eject", "space",
                                  "elist", "flist",  "glist", "mlist"};
const char* const include_names[] = {"i1.z",      "i2.z",     "iend.z",  "iif.z",   "imac.z",
                                     "inolf.z",   "self.z",   "deep0.z", "deep2.z", "prog.z",
                                     "missing.z", "\"i1.z\"", "'i2.z'",  "''"};
const char* const symbol_names[] = {"w.sym",      "base.sym",    "cut.sym",   "store_cut.sym",
                                    "nomark.sym", "count.sym",   "kinds.sym", "names.sym",
                                    "empty.sym",  "missing.sym", "i1.z",      "'w.sym'"};
const char* const written_names[] = {"w.sym", "w.sym",   "w.sym",    "out.sym",   "prog.z",
                                     "i1.z",  "out.lst", "base.sym", "/dev/full", "''"};
// Numbers at the edges of the radix and digit rules.
const char* const odd_numbers[] = {"1a",
                                   "19",
                                   "0x10",
                                   "&",
                                   "&g",
                                   "9b",
                                   "8o",
                                   "0ffh",
                                   "0ff$ffh",
                                   "65536",
                                   "10000h",
                                   "&1$0",
                                   "11111111111111111b",
                                   "17777777q",
                                   "0dh",
                                   "1bh"};
const char* const undefined_names[] = {"undefd", "fwd", "later", "?a0000"};
// An uncommon value of each size class, and the edges of the number rules.
const uint32_t values[] = {0,     1,     2,     7,     8,      15,     16,     127,
                           128,   255,   256,   4095,  4096,   6553,   6554,   8191,
                           32767, 32768, 65535, 65534, 0x1000, 0x1999, 0x2000, 0x7fff};

constexpr int max_expression_depth = 4;
constexpr int max_block_depth = 22;  // beyond the 19 if levels, short of endless
constexpr size_t max_statements = 160;

class Generator {
public:
    Generator(FuzzedDataProvider& in, bool may_read_w) : in_(in), may_read_w_(may_read_w) {}

    std::string program() {
        while (in_.remaining_bytes() > 0 && statements_ < max_statements) statement();
        return out_;
    }

private:
    FuzzedDataProvider& in_;
    bool may_read_w_;
    std::string out_;
    size_t statements_ = 0;
    int block_depth_ = 0;
    std::vector<std::string> params_;  // the parameters of the body being written

    template <size_t N>
    const char* pick(const char* const (&table)[N]) {
        return table[in_.ConsumeIntegralInRange<size_t>(0, N - 1)];
    }
    // False once the input is used up, so that an input cut short never
    // ends in a flood.
    bool chance(int percent) {
        return in_.remaining_bytes() > 0 && in_.ConsumeIntegralInRange<int>(0, 99) < percent;
    }
    int below(int n) { return in_.ConsumeIntegralInRange<int>(0, n - 1); }

    // ---- Operands ----

    std::string number() {
        uint32_t value = chance(70) ? values[below(std::size(values))]
                                    : in_.ConsumeIntegralInRange<uint32_t>(0, 70000);
        char text[48];
        switch (below(12)) {
        case 0: std::snprintf(text, sizeof text, "0%xh", value); break;
        case 1: std::snprintf(text, sizeof text, "&%X", value); break;
        case 2: std::snprintf(text, sizeof text, "%oo", value); break;
        case 3: std::snprintf(text, sizeof text, "%oq", value); break;
        case 4: std::snprintf(text, sizeof text, "%ud", value); break;
        case 5: {
            std::string bits;
            for (uint32_t v = value; v; v >>= 1) bits.insert(bits.begin(), char('0' + (v & 1)));
            return (bits.empty() ? "0" : bits) + "b";
        }
        case 6: std::snprintf(text, sizeof text, "%u$%u", value % 100, value % 10); break;
        case 7: return pick(odd_numbers);
        default: std::snprintf(text, sizeof text, "%u", value); break;
        }
        return text;
    }

    std::string quoted(size_t length, char quote) {
        std::string text(1, quote);
        for (size_t i = 0; i < length; ++i) {
            char c = static_cast<char>(in_.ConsumeIntegralInRange<int>(32, 126));
            if (c == '/' || c == '\\') c = 'x';
            text += c;
            if (c == quote) text += c;  // doubled: one quote in the text
        }
        if (!chance(3)) text += quote;  // else unclosed: error B
        return text;
    }

    std::string string_constant() {
        size_t length = chance(90) ? below(6) : 195 + below(6);
        return quoted(length, chance(80) ? '\'' : '"');
    }

    std::string atom() {
        if (!params_.empty() && chance(30)) return params_[below(params_.size())];
        switch (below(9)) {
        case 0: return pick(labels);
        case 1: return pick(equates);
        case 2: return pick(variables);
        case 3: return "$";
        case 4: return quoted(below(3), '\'');
        case 5: return pick(undefined_names);
        default: return number();
        }
    }

    std::string expression(int depth = 0) {
        int shape = depth >= max_expression_depth ? 0 : below(10);
        switch (shape) {
        case 6: return std::string(pick(unary_ops)) + expression(depth + 1);
        case 7:
        case 8: return expression(depth + 1) + pick(binary_ops) + expression(depth + 1);
        case 9: return "[" + expression(depth + 1) + (chance(95) ? "]" : "");
        default: return atom();
        }
    }

    std::string reg() {
        if (!params_.empty() && chance(10)) return params_[below(params_.size())];
        switch (below(8)) {
        case 0: return std::string("(") + pick(index_only) + "+" + expression(2) + ")";
        case 1: return std::string("(") + pick(index_only) + "-" + expression(2) + ")";
        default: return pick(reg8);
        }
    }

    std::string target() { return chance(70) ? std::string(pick(labels)) : expression(); }

    // Fills a shape: {r} 8-bit register, {e} expression, {q} pair, {m} hl/ix/iy,
    // {s} stack pair, {c} condition, {j} jr condition, {t} jump target.
    std::string fill(const char* shape) {
        std::string text;
        for (const char* p = shape; *p; ++p) {
            if (p[0] != '{' || !p[1] || p[2] != '}') {
                text += *p;
                continue;
            }
            switch (p[1]) {
            case 'r': text += reg(); break;
            case 'e': text += expression(); break;
            case 'q': text += pick(pairs); break;
            case 'm': text += pick(index_regs); break;
            case 's': text += pick(stack_pairs); break;
            case 'c': text += pick(conditions); break;
            case 'j': text += pick(jr_conditions); break;
            case 't': text += target(); break;
            case 'a': text += pick(alu_ops); break;
            case 'o': text += pick(rotations); break;
            case 'b': text += pick(bit_ops); break;
            default: break;
            }
            p += 2;
        }
        return text;
    }

    std::string instruction() {
        static const char* const shapes[] = {
            "ld {r},{r}",   "ld {r},{e}",   "ld a,({q})",   "ld ({q}),a",     "ld a,({e})",
            "ld ({e}),a",   "ld a,i",       "ld r,a",       "ld i,a",         "ld {q},{e}",
            "ld {q},({e})", "ld ({e}),{q}", "ld sp,{m}",    "ld {q},'ab'",    "ld {r},({e})",
            "ex de,hl",     "ex {q},hl",    "ex af,af'",    "ex (sp),{m}",    "ex af,af",
            "{a} {e}",      "{a} a,{e}",    "{a} {r}",      "{a} a,{r}",      "adc hl,{q}",
            "sbc hl,{q}",   "add {m},{q}",  "add {m},{m}",  "inc {r}",        "dec {r}",
            "inc {q}",      "dec {m}",      "push {s}",     "pop {s}",        "{o} {r}",
            "{b} {e},{r}",  "jp {t}",       "jp {c},{t}",   "jp ({m})",       "jmp {t}",
            "call {t}",     "call {c},{t}", "jr {t}",       "jr {j},{t}",     "djnz {t}",
            "ret {c}",      "rst {e}",      "in {r},({e})", "in {r},(c)",     "in f,(c)",
            "out ({e}),a",  "out (c),{r}",  "im {e}",       "ld (ix{e}),{e}", "jp {c}",
        };
        if (chance(15)) return pick(implied);
        return fill(pick(shapes));
    }

    std::string data_list(bool strings) {
        std::string text;
        int count = 1 + (chance(95) ? below(5) : below(60));
        for (int i = 0; i < count; ++i) {
            if (i) text += ",";
            text += strings && chance(30) ? string_constant() : expression();
        }
        return text;
    }

    std::string label_prefix() {
        switch (below(6)) {
        case 0: return std::string(pick(labels)) + ":";
        case 1: return std::string(".") + pick(labels);
        case 2:
            if (!params_.empty()) return params_[below(params_.size())] + ":";
            return "";
        default: return "";
        }
    }

    std::string macro_argument() {
        switch (below(9)) {
        case 0: return quoted(below(8), '\'');
        case 1: return "'a,b'";
        case 2: return "it''s";
        case 3: return pick(reg8);
        case 4: return "x;y";
        case 5: return std::string(pick(labels));
        default: {
            std::string text = expression(2);
            std::string plain;
            for (char c : text)
                if (c != ' ' && c != ',') plain += c;
            return plain.empty() ? "0" : plain;
        }
        }
    }

    // ---- Statements ----

    void line(const std::string& text) {
        out_ += text;
        out_ += '\n';
        ++statements_;
    }

    void statement() {
        if (statements_ >= max_statements) return;
        switch (below(40)) {
        case 0: line(label_prefix() + "\t" + pick(data_words) + "\t" + data_list(true)); break;
        case 1: line(label_prefix() + "\t" + pick(word_words) + "\t" + data_list(false)); break;
        case 2: line(label_prefix() + "\t" + pick(space_words) + "\t" + expression()); break;
        case 3: line(std::string(pick(labels)) + "\tequ\t" + expression()); break;
        case 4: line(std::string(pick(equates)) + "\tequ\t" + expression()); break;
        case 5: line(std::string(pick(variables)) + "\tdefl\t" + expression()); break;
        case 6:
            line(std::string(pick(variables)) + (chance(50) ? "\tmin\t" : "\tmax\t") +
                 expression() + "," + expression());
            break;
        case 7: line(label_prefix() + "\torg\t" + expression()); break;
        case 8: line(label_prefix() + "\tphase\t" + expression()); break;
        case 9: line(label_prefix() + "\tdephase"); break;
        case 10: if_block(); break;
        case 11:
        case 12: macro_definition(); break;
        case 13:
        case 14:
        case 15: macro_call(); break;
        case 16: listing_control(); break;
        case 17: line("\ttitle\t" + (chance(50) ? quoted(below(60), '\'') : "t" + number())); break;
        case 18:
            line(std::string("\t") + (chance(80) ? "include" : "read") + "\t" +
                 pick(include_names));
            break;
        case 19: {
            const char* name = pick(symbol_names);
            if (!may_read_w_ && !std::strcmp(name, "w.sym")) name = "base.sym";
            line(std::string("\trsym\t") + name);
            break;
        }
        case 20: line(std::string("\twsym\t") + pick(written_names)); break;
        case 21: line(label_prefix()); break;
        case 22: line(label_prefix() + "\tend" + (chance(50) ? "\t" + expression() : "")); break;
        case 23: raw_line(); break;
        case 24:
            if (chance(5)) limit();  // rare: the floods are slow
            break;
        case 25: line(";" + quoted(below(20), ' ')); break;
        default: line(label_prefix() + "\t" + instruction()); break;
        }
    }

    void if_block() {
        if (block_depth_ >= max_block_depth) return line("\tif\t0\n\tendif");
        ++block_depth_;
        line("\tif\t" + expression());
        int count = below(4);
        for (int i = 0; i < count && in_.remaining_bytes() > 0; ++i) statement();
        if (chance(40)) {
            line(chance(90) ? "\telse" : "\telse\textra");
            count = below(4);
            for (int i = 0; i < count && in_.remaining_bytes() > 0; ++i) statement();
        }
        if (chance(97)) line("\tendif");
        --block_depth_;
    }

    void macro_definition() {
        if (block_depth_ >= max_block_depth) return;
        ++block_depth_;
        std::vector<std::string> saved = params_;
        params_.clear();
        int count = chance(95) ? below(5) : 24 + below(4);
        std::string header = std::string(pick(macro_names)) + "\tmacro";
        for (int i = 0; i < count; ++i) {
            const char* name =
                chance(97) ? param_names[i % std::size(param_names)] : pick(param_names);
            header += std::string(i ? "," : "\t") + name;
            params_.push_back(name);
        }
        line(header);
        int body = 1 + below(6);
        for (int i = 0; i < body && in_.remaining_bytes() > 0; ++i) statement();
        if (chance(97)) line(chance(90) ? "\tendm" : "\tendm\textra ; endm");
        params_ = std::move(saved);
        --block_depth_;
    }

    void macro_call() {
        std::string text = label_prefix() + "\t" + pick(macro_names);
        int count = chance(95) ? below(5) : 24 + below(4);
        for (int i = 0; i < count; ++i) text += (i ? "," : "\t") + macro_argument();
        if (chance(3)) text += ",";
        line(text);
    }

    void listing_control() {
        std::string text = std::string("\t") + pick(list_words);
        switch (below(4)) {
        case 0: text += "\t-1"; break;
        case 1: text += "\t0"; break;
        case 2: text += "\t" + expression(); break;
        default: break;
        }
        line(text);
    }

    void raw_line() {
        std::string text;
        size_t length = below(40);
        for (size_t i = 0; i < length; ++i) {
            char c = static_cast<char>(in_.ConsumeIntegral<uint8_t>());
            if (c == '/' || c == '\\' || c == '\n') c = ' ';
            text += c;
        }
        line(text);
    }

    // Names of many lengths, so that their home slots (the sum of their
    // characters) spread over the table instead of forming one long chain.
    static std::string flood_name(int i) {
        std::string name = "s";
        for (int k = 0, rest = i; k < 3; ++k, rest /= 26)
            name += static_cast<char>('a' + rest % 26);
        return name + std::string(i % 36, 'x');
    }

    // Shapes that run into a limit of the assembler, or come just short of it.
    void limit() {
        switch (below(10)) {
        case 9: {  // bodies beyond the store's first 10000 bytes
            std::string name = pick(macro_names);
            out_ += name + "\tmacro\tqa\n";
            for (int i = 0; i < 90 + below(60); ++i)
                out_ += "\tdefb\tqa ; " + std::string(120, 'b') + "\n";
            line("\tendm\n\t" + name + "\t1");
            break;
        }
        case 0: {  // 1980 symbols in the item table
            int count = 1960 + below(30);
            for (int i = 0; i < count; ++i) out_ += flood_name(i) + ":\n";
            break;
        }
        case 1: {  // 1024 evaluated if statements per pass
            int count = 1015 + below(15);
            for (int i = 0; i < count; ++i) out_ += "\tif\t1\n\tendif\n";
            break;
        }
        case 2: line("\tdefb\t" + quoted(190 + below(12), '\'')); break;  // emit and line buffers
        case 3: line(std::string(195 + below(8), 'n') + ":"); break;      // names of 199, 200
        case 4: line(";" + std::string(195 + below(8), 'c')); break;      // the line buffer
        case 5: {  // self-calling macro: 25 levels allowed
            std::string name = pick(macro_names);
            line(name + "\tmacro\n\t" + name + "\n\tendm\n\t" + name);
            break;
        }
        case 6: line(std::string(18 + below(4), '[') + "1" + std::string(20, ']')); break;
        case 7: {  // nested if at the depth limit
            int depth = 17 + below(4);
            for (int i = 0; i < depth; ++i) out_ += "\tif\t1\n";
            for (int i = 0; i < depth; ++i) out_ += "\tendif\n";
            break;
        }
        default: {  // many expansions with invented names
            line("mi\tmacro\t?qa\n?qa:\tdjnz\t?qa\n\tendm");
            int count = 50 + below(200);
            for (int i = 0; i < count; ++i) out_ += "\tmi\n";
            break;
        }
        }
        ++statements_;
    }
};

// ---- Options ----

constexpr char option_letters[] = "AbcdefghilLmnOpsStz";

// The command line: option letters, alone or joined, the listing and object
// names (among them /dev/full, which fails every write), and now and then a
// faulty command line. The source name comes last.
std::vector<std::string> command_line(FuzzedDataProvider& in) {
    std::vector<std::string> words;
    uint32_t mask = in.ConsumeIntegral<uint32_t>();
    bool joined = mask & (1u << 31);  // several letters after one '-'
    std::string letters;
    for (size_t i = 0; i + 1 < sizeof option_letters; ++i) {
        if (!(mask & (1u << i))) continue;
        if (joined)
            letters += option_letters[i];
        else
            words.push_back(std::string("-") + option_letters[i]);
    }
    if (!letters.empty()) words.push_back("-" + letters);
    switch ((mask >> 20) & 7) {
    case 1: words.insert(words.end(), {"-x", "-"}); break;
    case 2: words.insert(words.end(), {"-x", "out.lst"}); break;
    case 3: words.insert(words.end(), {"-x", "i1.z"}); break;  // refused: an include
    case 4: words.insert(words.end(), {"-x", "/dev/full"}); break;
    default: break;
    }
    switch ((mask >> 23) & 7) {
    case 1: words.insert(words.end(), {"-o", "out.bin"}); break;
    case 2: words.insert(words.end(), {"-o", "base.sym"}); break;  // refused if rsym reads it
    case 3: words.insert(words.end(), {"-o", "/dev/full"}); break;
    case 4: words.insert(words.end(), {"-o", "out.lst"}); break;  // the listing's name too
    default: break;
    }
    if (mask & (1u << 26)) words.push_back("-n");  // twice: on again
    if (mask & (1u << 27)) words.push_back("-p");
    const char* source = "prog.z";
    switch (in.ConsumeIntegralInRange<int>(0, 63)) {
    case 0: words.insert(words.begin(), "--help"); break;
    case 1: words.insert(words.begin(), "--version"); break;
    case 2: words.push_back("-q"); break;
    case 3: words.push_back("-o"); return words;  // its argument missing
    case 4: words.push_back("second.z"); break;
    case 5: words.insert(words.end(), {source, "-l"}); return words;
    case 6: source = "prog"; break;  // the default extension
    case 7: words.push_back("-"); break;
    case 8: source = "nosuch.z"; break;
    case 9: source = "."; break;  // a directory
    case 10: words.insert(words.end(), {"-o", "prog.z"}); break;
    case 11: source = "prog.z."; break;
    default: break;
    }
    words.push_back(source);
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    set_up();
    fuzz::clean_dir(fixed_files);
    for (const char* name : replaceable) fuzz::write_file(name, fixed_texts[name]);
    FuzzedDataProvider in(data, size);
    std::vector<std::string> words = command_line(in);
    // Now and then a first assembly writes w.sym for the second to read.
    bool first = in.ConsumeIntegralInRange<int>(0, 7) == 0;
    fuzz::Texts before = fixed_texts;
    if (first) {
        size_t length = in.ConsumeIntegralInRange<size_t>(0, in.remaining_bytes() / 2);
        std::vector<uint8_t> part = in.ConsumeBytes<uint8_t>(length);
        FuzzedDataProvider first_input(part.data(), part.size());
        before["first.z"] = Generator(first_input, false).program() + "\twsym\tw.sym\n";
        fuzz::write_file("first.z", before["first.z"]);
        fuzz::assemble({"-l", "-e", "first.z"}, before);
        // What the first assembly wrote is what the second reads.
        for (const char* name : {"w.sym", "i1.z", "base.sym"}) before[name] = fuzz::read_file(name);
    }
    std::string program = Generator(in, first).program();
    std::string source = words.back() == "prog.z." ? "prog.z." : "prog.z";
    fuzz::write_file(source, program);
    before[source] = program;
    if (std::getenv("YARX_FUZZ_SHOW")) fuzz::show(words, first);
    fuzz::assemble(words, before);
    return 0;
}
