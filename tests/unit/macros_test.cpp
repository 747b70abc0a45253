// Macro bodies, the argument reader, invented names and symbol files,
// driven directly over an in-memory source.
#include "directives/macros.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "directives/symbol_files.hpp"
#include "macro_store/macro_store.hpp"
#include "source/expansion.hpp"
#include "source/item_table.hpp"
#include "source/lexer.hpp"
#include "source/reader.hpp"

namespace {

namespace fs = std::filesystem;

struct MacroTest : testing::Test {
    std::unique_ptr<Assembler> owner = std::make_unique<Assembler>();
    Assembler& as = *owner;

    std::FILE* listing = std::tmpfile();  // where a fatal error puts the line

    void SetUp() override {
        store_open(as, "prog.tmp", "w+b");
        as.reader.include_file[0].name = "prog.z";
        as.listing.listing_file = listing;
    }
    void TearDown() override { std::fclose(listing); }
    void source(const std::string& text) {
        as.reader.include_file[0].text.assign(text.begin(), text.end());
        as.reader.include_file[0].position = 0;
        as.reader.pushback_char = -1;
        as.line_length = 0;
    }
    Item* symbol(const std::string& name) {
        as.string_buffer[name.copy(as.string_buffer.data(), 40)] = 0;
        lookup(as, TK_UNDECLARED);
        return as.token_value.item;
    }
    std::string stored(int from = 0) {
        const auto& data = as.store.store_data;
        return std::string(data.begin() + from, data.begin() + as.store.store_end);
    }
    std::string rest() {
        const IncludeLevel& level = as.reader.include_file[0];
        return std::string(level.text.begin() + static_cast<long>(level.position),
                           level.text.end());
    }
    // Defines `name` with `params` over the body in the source, as rule 21 does.
    Item* define(const std::string& name, const std::vector<std::string>& params,
                 const std::string& body) {
        Item* macro = symbol(name);
        for (const std::string& p : params) define_param(as, symbol(p));
        source(body);
        define_macro(as, macro);
        return macro;
    }
};

using namespace std::string_literals;

struct BodyCase {
    std::vector<std::string> params;
    std::string body;      // the source after the macro line
    std::string expected;  // the stored bytes
    std::string rest;      // what is left unread
    bool input_ended;      // the end of the input is handed on to the parser
};

TEST_F(MacroTest, CaptureStoresTheBodyWithParameterReferences) {
    const BodyCase cases[] = {
        // whole words only; numbers stay numbers; '$' ends a word
        {{"ab"},
         "\tdefb ab,abc,0abh,1bh,ab$x\n\tendm\nnext\n",
         "\tdefb \1A,abc,0abh,1bh,\1A$x\n\tendm\n\n\0"s,
         "next\n",
         false},
        // inside strings and comments too, whatever the case it is typed in
        {{"x"},
         " defb 'x',\"X\" ; x\n endm\n",
         " defb '\1A',\"\1A\" ; \1A\n endm\n\n\0"s,
         "",
         false},
        // endm ends the body wherever it stands; the rest of its line goes
        {{},
         " nop ; ends with endm here\n ld a,b\n",
         " nop ; ends with endm\n\n\0"s,
         " ld a,b\n",
         false},
        // the newline that ended the word endm is the one discarded
        {{}, "endm\nnext", "endm\n\n\0"s, "next", false},
        // the body ends at the end of the input too
        {{}, " nop", " nop\n\n\0"s, "", true},
        // byte 1 in the text is dropped, byte 2 kept
        {{}, "a\1b\2c endm", "ab\2c endm\n\n\0"s, "", true},
        // the example wait macro, byte for byte
        {{"n", "?l"},
         "    ld b,n\n?l: djnz ?l\n    endm\n",
         "    ld b,\1A\n\2B: djnz \2B\n    endm\n\n\0"s,
         "",
         false},
        // a word of 41 characters is looked up by its first 40
        {{std::string(40, 'p')}, std::string(41, 'p') + " endm", "\1A endm\n\n\0"s, "", true},
    };
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.body);
        int start = as.store.macro_byte_count;
        Item* macro = define("m" + std::to_string(start), c.params, c.body);
        EXPECT_EQ(macro->kind, TK_MACRO_NAME);
        EXPECT_EQ(macro->value, start);
        EXPECT_EQ(stored(start), c.expected);
        EXPECT_EQ(as.store.macro_byte_count, as.store.store_end);
        EXPECT_EQ(rest(), c.rest);
        EXPECT_EQ(as.reader.pushback_char, c.input_ended ? 0 : -1);
        as.reader.pushback_char = -1;
        EXPECT_EQ(as.macros.param_count, 0);
        EXPECT_EQ(as.reader.capture_off, 0);
        for (const std::string& p : c.params) EXPECT_EQ(symbol(p)->kind, TK_UNDECLARED);
    }
}

TEST_F(MacroTest, CaptureLimitsAWordTo157Characters) {
    testing::internal::CaptureStderr();  // a warning for every character beyond the 40th
    EXPECT_NO_THROW(define("ok", {}, std::string(157, 'w') + " endm"));
    EXPECT_THROW(define("bad", {}, std::string(158, 'w') + " endm"), FatalError);
    std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("warning: Symbol length exceeded\n"), std::string::npos);
    EXPECT_EQ(messages.substr(messages.size() - 16), "Symbol too long\n");
}

TEST_F(MacroTest, TheTwentySixthParameterIsFatal) {
    for (char c = 'a'; c < 'a' + 25; ++c) define_param(as, symbol("q"s + c));
    EXPECT_THROW(define_param(as, symbol("qz")), FatalError);
}

TEST_F(MacroTest, InventedNamesCarryTheLetterAndCallNumber) {
    EXPECT_STREQ(invent_name(as, 0, 0), "?a0000");
    EXPECT_STREQ(invent_name(as, 1, 10), "?b0010");
    EXPECT_STREQ(invent_name(as, 24, 123456), "?y123456");
    EXPECT_EQ(as.macros.invented_count, 3);
}

// A call as the grammar drives it, then the replay up to the body's end.
TEST_F(MacroTest, CallReplaysTheBodyAndItsEndRestoresTheCaller) {
    Item* wait = define("wait", {"n", "?l"}, "    ld b,n\n?l: djnz ?l\n    endm\n");
    source("after");
    as.store.macro_read_offset = 77;
    macro_call_start(as);
    as.string_buffer[0] = '1', as.string_buffer[1] = '0', as.string_buffer[2] = 0;
    macro_argument(as);
    macro_call(as, wait);
    EXPECT_EQ(as.macros.macro_depth, 1);
    EXPECT_EQ(as.macro_arg_mode, 0);
    EXPECT_EQ(wait->use_count, 1);
    std::string replay;
    for (int c; (c = nextchar(as)) != 0;) replay += static_cast<char>(c);
    EXPECT_EQ(replay, "    ld b,10\n?b0000: djnz ?b0000\n    endm\n\n");
    end_expansion(as);
    EXPECT_EQ(as.macros.macro_depth, 0);
    EXPECT_EQ(as.macros.current_frame, nullptr);
    EXPECT_EQ(as.store.macro_read_offset, 77);
    EXPECT_EQ(as.macros.macro_call_count, 1);
}

TEST_F(MacroTest, TheTwentySixthNestedCallIsFatal) {
    as.macros.macro_depth = max_macro_depth;
    EXPECT_THROW(macro_call_start(as), FatalError);
}

TEST_F(MacroTest, ArgumentsBeyondTheTwentyFifthAreDroppedWithErrorF) {
    Item* m = define("many", {}, "endm\n");
    source("");
    macro_call_start(as);
    for (int i = 0; i < 26; ++i) {
        std::snprintf(as.string_buffer.data(), 8, "a%d", i);
        macro_argument(as);
    }
    Frame* frame = as.macros.new_frame;
    testing::internal::CaptureStderr();
    macro_call(as, m);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "prog.z:1: Format error\n");
    EXPECT_EQ(frame->args[24], "a24");
    EXPECT_FALSE(as.macros.args_overflowed);
}

TEST_F(MacroTest, AbandonedCallLeavesArgumentModeAndReleasesItsFrame) {
    symbol("pa");
    define_param(as, symbol("pa"));
    macro_call_start(as);
    as.macros.arg_seen = true;
    abandon_macro_call(as);
    EXPECT_EQ(as.macro_arg_mode, 0);
    EXPECT_FALSE(as.macros.arg_seen);
    EXPECT_EQ(as.macros.param_count, 0);
    EXPECT_EQ(as.macros.new_frame, nullptr);
    EXPECT_EQ(as.macros.frame_stack[0], nullptr);
    EXPECT_EQ(symbol("pa")->kind, TK_UNDECLARED);
}

struct ArgCase {
    std::string line;
    std::vector<std::pair<int, std::string>> tokens;  // the token and, for arguments, the text
    int balance_errors;
};

TEST_F(MacroTest, GetargSplitsArguments) {
    constexpr int arg = TK_MACRO_ARG;
    const ArgCase cases[] = {
        {"'a,b', c\n", {{arg, "a,b"}, {',', ""}, {arg, "c"}, {'\n', ""}}, 0},
        {"it''s\n", {{arg, "it''s"}, {'\n', ""}}, 0},
        {"'it''s'\n", {{arg, "it's"}, {'\n', ""}}, 0},
        {"a;b\n", {{arg, "a;b"}, {'\n', ""}}, 0},
        {"a b\n", {{arg, "a"}, {arg, "b"}, {'\n', ""}}, 0},
        {"\t,\n", {{arg, ""}, {'\n', ""}}, 0},
        {"x,\n", {{arg, "x"}, {',', ""}, {'\n', ""}}, 0},
        {"''\n", {{arg, ""}, {'\n', ""}}, 0},
        {"'x y\n", {{arg, "x y"}, {'\n', ""}}, 1},
        {"a\r\n", {{arg, "a"}, {'\n', ""}}, 0},
        {"  ; comment\n", {{'\n', ""}}, 0},
        {"", {{0, ""}}, 0},
    };
    for (const ArgCase& c : cases) {
        SCOPED_TRACE(c.line);
        source(c.line.empty() ? "" : c.line + "next");
        as.line_errors.fill(0);
        as.macros.arg_seen = false;
        for (const auto& [token, text] : c.tokens) {
            ASSERT_EQ(getarg(as), token);
            if (token == arg) {
                EXPECT_EQ(as.token_value.text, as.string_buffer.data());
                EXPECT_EQ(std::string(as.string_buffer.data()), text);
            }
        }
        EXPECT_EQ(as.line_errors[ERR_BALANCE], c.balance_errors);
        if (!c.line.empty()) {
            EXPECT_EQ(rest(), "next");
        }
        as.line_length = 0;
    }
}

TEST_F(MacroTest, GetargLimitsAnArgumentTo198Characters) {
    for (const std::string quote : {"", "'"}) {
        SCOPED_TRACE(quote);
        // The longest argument whose line still fits the line buffer.
        source(quote + std::string(quote.empty() ? 198 : 197, 'a') + quote + "\n");
        EXPECT_EQ(getarg(as), TK_MACRO_ARG);
        source(quote + std::string(199, 'a') + quote + "\n");
        testing::internal::CaptureStderr();
        EXPECT_THROW(getarg(as), FatalError);
        std::string message = testing::internal::GetCapturedStderr();
        EXPECT_EQ(message, quote.empty()
                               ? "can't happen - in yarx:getarg(), infinite unquoted string!?\n"
                               : "Symbol too long\n");
    }
}

TEST_F(MacroTest, TitleKeepsFiftyCharactersAndWsymTheLastName) {
    std::string(60, 't').copy(as.string_buffer.data(), 60);
    as.string_buffer[60] = 0;
    as.macros.arg_seen = true;  // the argument's '\n' never reaches the argument reader
    do_argpseudo(as, 0);
    EXPECT_EQ(as.listing.page_title, std::string(50, 't'));
    EXPECT_FALSE(as.macros.arg_seen);
    for (const char* name : {"a.sym", "b.sym"}) {
        std::strcpy(as.string_buffer.data(), name);
        do_argpseudo(as, 2);
    }
    EXPECT_EQ(as.symbol_file_name, "b.sym");
}

struct SymbolFileTest : MacroTest {
    fs::path dir;
    void SetUp() override {
        MacroTest::SetUp();
        char pattern[] = "/tmp/yarx_macros_XXXXXX";
        dir = mkdtemp(pattern);
    }
    void TearDown() override {
        fs::remove_all(dir);
        MacroTest::TearDown();
    }
    std::string path(const char* name) { return (dir / name).string(); }
    static std::string bytes_of(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static std::string le32(uint32_t v) {
        return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    }
    static std::string record(const std::string& name, int32_t value, int32_t kind) {
        return name + std::string(44 - name.size(), '\0') + le32(value) + le32(kind);
    }
};

TEST_F(SymbolFileTest, WritesHeaderRecordsInSlotOrderAndTheStore) {
    as.listing.page_title = std::string(50, 'T');
    Item* ba = symbol("ba");  // same home slot as ab: ab comes first
    ba->kind = TK_LABEL, ba->value = 0x1234;
    Item* ab = symbol("ab");
    ab->kind = TK_EQUATED, ab->value = -2;
    symbol("only_used");
    define("mac", {}, " nop\n endm\n");
    std::string body = stored();
    write_symbol_file(as, path("out.sym"));
    std::string expected = record(std::string(42, 'T'), 3715, 3) + record("ba", 0x1234, TK_LABEL) +
                           record("ab", -2, TK_EQUATED) + record("mac", 0, TK_MACRO_NAME) + body;
    EXPECT_EQ(bytes_of(path("out.sym")), expected);
    EXPECT_EQ(as.items.item_count, 3);  // the undeclared name is gone
}

TEST_F(SymbolFileTest, ReadAppendsBodiesAndKeepsDefinedNames) {
    define("own", {}, std::string(12, 'x') + " endm\n");  // 20 bytes stored
    Item* loop = symbol("loop");
    loop->kind = TK_LABEL, loop->value = 9;
    std::string file = record("", 3715, 5) + record("start", 1, TK_LABEL) +
                       record("loop", 2, TK_LABEL) + record("ld", 3, TK_LABEL) +
                       record("mac", 0, TK_MACRO_NAME) + record("dv", 7, TK_SET_BY_DEFL) +
                       "body\0"s;
    std::ofstream(path("in.sym"), std::ios::binary) << file;
    EXPECT_EQ(read_symbol_file(as, path("in.sym")), SymbolFileRead::loaded);
    EXPECT_EQ(symbol("start")->value, 1);
    EXPECT_EQ(symbol("loop")->value, 9);
    Item* mac = symbol("mac");
    EXPECT_EQ(mac->kind, TK_MACRO_NAME);
    EXPECT_EQ(mac->value, 20);
    EXPECT_EQ(stored(20), "body\0"s);
    EXPECT_EQ(as.store.macro_byte_count, 25);
    EXPECT_EQ(symbol("dv")->kind, TK_SET_BY_DEFL);

    // Pass 2 enters the same symbols again at the same rsym statement.
    prepare_second_pass(as);
    EXPECT_EQ(mac->kind, TK_OLD_MACRO_NAME);
    EXPECT_EQ(symbol("dv")->kind, TK_UNDECLARED);
    as.second_pass = 1;
    reload_symbol_file(as);
    EXPECT_EQ(mac->kind, TK_MACRO_NAME);
    EXPECT_EQ(mac->value, 20);
    EXPECT_EQ(symbol("dv")->kind, TK_SET_BY_DEFL);
    EXPECT_EQ(as.store.macro_byte_count, 25);  // no second copy of the bodies
}

TEST_F(SymbolFileTest, ReadRejectsOrSurvivesCorruptFiles) {
    const std::string long_name(42, 'q');  // no zero byte in the name field
    struct Case {
        const char* what;
        std::string file;
        int items;  // entries made
        int store_bytes;
        std::string probe;  // a name entered, and its value
        int32_t value;
        SymbolFileRead result;  // what the reader reports
    } cases[] = {
        {"not a symbol file", record("", 3714, 1) + record("a", 1, TK_LABEL), 0, 0, "", 0,
         SymbolFileRead::not_a_symbol_file},
        {"short header", record("", 3715, 1).substr(0, 51), 0, 0, "", 0,
         SymbolFileRead::not_a_symbol_file},
        {"truncated records", record("", 3715, 3) + record("t1", 1, TK_LABEL) + "b\0"s, 1, 0, "t1",
         1, SymbolFileRead::truncated},
        {"kinds that no symbol file holds",
         record("", 3715, 3) + record("p", 0, TK_MACRO_PARAM) + record("u", 0, TK_UNDECLARED) +
             record("z", 0, 9999),
         0, 0, "", 0, SymbolFileRead::loaded},
        {"name without its zero, padding ignored",
         record("", 3715, 1) + long_name + "PP" + le32(5) + le32(TK_LABEL), 1, 0,
         long_name.substr(0, 40), 5, SymbolFileRead::loaded},
        {"body offsets outside the file's bytes",
         record("", 3715, 2) + record("m1", 3, TK_MACRO_NAME) + record("m2", -1, TK_MACRO_NAME) +
             "ab\0"s,
         2, 3, "m1", -1, SymbolFileRead::loaded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        *owner = Assembler();
        store_open(as, "prog.tmp", "w+b");
        std::ofstream(path("bad.sym"), std::ios::binary) << c.file;
        EXPECT_EQ(read_symbol_file(as, path("bad.sym")), c.result);
        EXPECT_EQ(as.items.item_count, c.items);
        EXPECT_EQ(as.store.store_end, c.store_bytes);
        if (!c.probe.empty()) {
            EXPECT_EQ(symbol(c.probe)->value, c.value);
        }
    }
    EXPECT_EQ(read_symbol_file(as, path("none.sym")), SymbolFileRead::cannot_open);
    EXPECT_EQ(read_symbol_file(as, path("")), SymbolFileRead::cannot_open);  // the folder itself
}

TEST_F(SymbolFileTest, ANameThatCannotBeCreatedFailsTheRunButNotTheFinish) {
    write_symbol_file(as, path("missing/dir.sym"));
    EXPECT_EQ(as.exit_status, 1);
}

}  // namespace
