// The assembly state: everything one run of the assembler knows, in one object.
//
// Every function of every subsystem takes an `Assembler&`, so a test or a
// fuzzer can run whole assemblies one after another in one process. This
// header declares data only; the behaviour lives in the subsystems.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/run_observer.hpp"
#include "core/run_record.hpp"

// Token numbers. The order fixes the numbers the grammar uses.
// WARNING: the grammar declares the same tokens in the same order; keep
// them in step (a static_assert in the parser checks the two ends).
enum Token : int32_t {
    TK_STRING = 258,
    TK_IMPLIED,
    TK_ALU_CARRY,
    TK_ADD,
    TK_ALU,
    TK_BIT_OP,
    TK_CALL,
    TK_INC_DEC,
    TK_DJNZ,
    TK_EX,
    TK_IM,
    TK_PHASE,
    TK_DEPHASE,
    TK_IN,
    TK_JP,
    TK_JR,
    TK_LD,
    TK_OUT,
    TK_STACK,
    TK_RET,
    TK_SHIFT_ROT,
    TK_RST,
    TK_REG8,
    TK_REG_A,
    TK_REG_C,
    TK_RP,
    TK_REG_HL,
    TK_INDEX_REG,
    TK_REG_AF,
    TK_REG_SP,
    TK_MISCREG,
    TK_REG_F,
    TK_COND,
    TK_JR_COND,
    TK_NUMBER,
    TK_UNDECLARED,
    TK_END,
    TK_ORG,
    TK_DEFB,
    TK_DEFS,
    TK_DEFW,
    TK_EQU,
    TK_DEFL,
    TK_LABEL,
    TK_EQUATED,
    TK_WAS_EQUATED,
    TK_SET_BY_DEFL,
    TK_MULTI_DEFINED,
    TK_MOD,
    TK_SHL,
    TK_SHR,
    TK_NOT,
    TK_IF,
    TK_ELSE,
    TK_ENDIF,
    TK_ARGPSEUDO,
    TK_LIST,
    TK_MIN_MAX,
    TK_MACRO,
    TK_MACRO_NAME,
    TK_OLD_MACRO_NAME,
    TK_MACRO_ARG,
    TK_ENDM,
    TK_MACRO_PARAM,
    TK_ONE_CHAR,
    TK_TWO_CHAR,
};
static_assert(TK_STRING == 258 && TK_NUMBER == 292 && TK_TWO_CHAR == 323);

// Per-line error codes, in the order of the letters "BEFIMPUVORZG".
enum ErrorCode : int {
    ERR_BALANCE,        // B
    ERR_EXPRESSION,     // E
    ERR_FORMAT,         // F
    ERR_DIGIT,          // I
    ERR_MULT_DEF,       // M
    ERR_PHASE,          // P
    ERR_UNDECLARED,     // U
    ERR_VALUE,          // V
    ERR_PHASE_DEPHASE,  // O
    ERR_FORWARD_REF,    // R
    ERR_Z80_ONLY,       // Z
    ERR_RETROGRADE,     // G
    ERROR_CODE_COUNT
};
static_assert(record_error_codes == ERROR_CODE_COUNT);

// Warning numbers.
enum Warning : int {
    WARN_SYMBOL_LENGTH,
    WARN_NON_STANDARD,
    WARN_JP_TO_JR,
    WARN_LD_A_0,
    WARN_RLC_A,
    WARN_RRC_A,
    WARN_RL_A,
    WARN_RR_A,
    WARN_SLA_A,
};

// Thrown by the fatal-error routines after their message; main returns 1.
struct FatalError {};

// A keyword or a symbol.
struct Item {
    const char* name = nullptr;  // lower-case name; owned by the item table for symbols
    int32_t value = 0;      // address, equ/defl value, macro offset, parameter index, keyword value
    int32_t kind = 0;       // the token the lexer returns for the name; 0 = empty slot
    int32_t use_count = 0;  // uses in expressions and calls in this pass
    int32_t forward_ref = 0;  // 1: the equ value depended on a forward reference
};

// The value that goes with a token or a nonterminal.
union SemanticValue {
    int32_t value;
    Item* item;
    const char* text;
};

struct Settings {
    uint8_t object_output = 1;
    uint8_t hex_output = 0;
    uint8_t amsdos_output = 0;
    uint8_t error_report = 1;
    uint8_t error_report_cmdline = 1;
    uint8_t list_false_cond = 0;
    uint8_t list_false_cond_cmdline = 0;
    uint8_t list_all_code = 1;
    uint8_t list_all_code_cmdline = 1;
    uint8_t no_include_listing = 0;
    uint8_t listing_suppressed = 0;  // set by includes under -i and by the list pseudo-op
    uint8_t force_listing = 0;
    uint8_t no_listing = 0;
    uint8_t list_macros = 0;
    uint8_t list_macros_cmdline = 0;
    uint8_t line_numbers = 1;
    uint8_t listing_to_stdout = 0;
    uint8_t form_feed = 1;
    uint8_t no_symbol_table = 0;
    uint8_t mode_8080 = 0;
    uint8_t show_error_line = 0;
    uint8_t terse_errors = 0;
    uint8_t continuous_listing = 1;
    uint8_t optimise_hints = 0;
};

class OutputFile;  // output/output_file.hpp

// The names of the run's files, from the command line.
struct FileNames {
    std::string command_name;  // the source name exactly as typed
    std::string source_name;   // with its default extension
    std::string object_name;
    std::string listing_name;
    std::string store_name;
    bool outputs_pending = false;  // object and listing files opened but not yet truncated
    // How the object and listing files are written: each a new file put in
    // place of the name at the end, or the file itself.
    std::shared_ptr<OutputFile> object_output, listing_output;
};

constexpr int max_name_length = 40;  // longer names are cut with a warning

constexpr int item_table_size = 2000;
constexpr int max_items = 1980;

constexpr int item_index_size = 4096;  // a power of two, over twice max_items

struct ItemTable {
    std::array<Item, item_table_size> slots{};
    std::array<std::unique_ptr<char[]>, item_table_size>
        names{};  // the copies slots[i].name points into
    std::array<uint8_t, item_table_size> from_symbol_file{};  // entry loaded by rsym
    int item_count = 0;  // entries made; never reset between passes
    // Side index: a name's hash to the slot it was entered in (slot + 1, 0 =
    // empty), so a lookup need not walk the probe chain. It only ever
    // speeds up a hit; cleared for good once slots are emptied or moved.
    std::array<uint32_t, item_index_size> index_hash{};
    std::array<int16_t, item_index_size> index_slot{};
    int index_count = 0;  // names in the index; item_count when it holds every entry
    bool index_valid = true;
    // While the index is valid: how far past a filled slot the search for the
    // next empty slot goes on (0 for an empty slot), shortened as it is walked.
    std::array<int16_t, item_table_size> free_skip{};
};

constexpr int max_include_depth = 7;

// One open source file, read whole.
struct IncludeLevel {
    std::vector<unsigned char> text;
    size_t position = 0;  // next byte to read
    std::string name;     // the name used in messages and banners
};

// The source reader: push-back slot, inserted text, include stack.
struct Reader {
    int pushback_char = -1;  // one character given back; -1 = none
    int include_depth = 0;   // 0 is the main source file
    std::array<IncludeLevel, max_include_depth + 1> include_file{};
    std::array<int, max_include_depth + 1>
        include_line{};     // newlines read; negative = listing was suppressed at the include
    int blank_count = 0;    // blanks read from a file since its last newline
    int word_blanks = 0;    // blank_count when the current word began
    bool mid_line = false;  // the last character read from a file was not a newline
    const char* insert_text = nullptr;  // argument or invented name being read
    uint8_t capture_off = 0;  // a macro body is being stored: the line buffer stores nothing
    int captured_length = 0;  // characters of the body line being stored
    char invented[16] = {};   // text of the last invented name
    std::vector<std::string> input_names;  // every file opened for reading, in order
};

constexpr int emit_buffer_size = 200;
constexpr int line_buffer_size = 200;
constexpr int string_buffer_size = 200;

// The first store byte of a body line and the place it was defined at (for
// a body loaded by rsym, the rsym line).
struct BodyLine {
    int offset;
    int file;  // index in MacroStore::body_files
    int line;
};

struct MacroStore {
    std::vector<uint8_t> store_data;  // the contents; its size is the capacity
    int store_capacity = 0;
    int store_position = 0;     // next byte read or written by store_putc / store_getc
    int store_end = 0;          // logical length
    int macro_byte_count = 0;   // bytes appended during the run
    int macro_read_offset = 0;  // next byte the replay reads
    // Where each body line was defined, kept while an observer is attached:
    // entries in store order, each covering the bytes up to the next one.
    std::vector<BodyLine> body_lines;
    std::vector<std::string> body_files;  // the file names body_lines refer to
};

constexpr int max_macro_args = 25;
constexpr int max_macro_depth = 25;

// One macro call in progress.
struct Frame {
    std::array<std::optional<std::string>, max_macro_args>
        args{};  // absent is not the same as empty
    int saved_read_offset = 0;
    int call_number = 0;
    std::unique_ptr<ArgumentColumns> argument_columns;  // with an observer only
};

struct MacroState {
    int macro_depth = 0;  // expansions in progress
    std::array<std::unique_ptr<Frame>, max_macro_depth> frame_stack{};
    Frame* current_frame = nullptr;  // innermost expansion
    Frame* new_frame = nullptr;      // call whose arguments are being read
    int param_count = 0;    // parameters of the definition / arguments of the call being read
    bool arg_seen = false;  // getarg just returned an argument
    bool args_overflowed = false;  // the call gave more arguments than there are slots
    int macro_call_count = 0;      // calls in this pass
    int invented_count = 0;        // invented names, both passes
};

constexpr int max_if_depth = 19;
constexpr int max_if_outcomes = 1024;

struct Conditionals {
    std::array<uint8_t, max_if_depth + 1> if_stack{};  // 0 = assembling, nonzero = skipping
    int if_top = 0;
    std::array<uint8_t, max_if_outcomes> if_outcomes{};  // 1 = the pass-1 condition was false
    int if_position = 0;  // next outcome written (pass 1) or read (pass 2)
};

struct ObjectWriter {
    std::FILE* object_file = nullptr;
    std::array<uint8_t, 16> record_buffer{};
    int record_count = 0;
    int32_t record_address = 0;
    int32_t object_byte_count = 0;
    bool first_org = true;
    int32_t load_address = 0;
    bool entry_given = false;
    int32_t entry_address = 0;
};

// An entry an rsym statement loaded in pass 1; pass 2 loads it again at
// the same statement, so both passes see the same symbols in the same places.
struct LoadedSymbol {
    int slot;
    int32_t kind;
    int32_t value;
};

struct SymbolLoads {
    std::vector<std::vector<LoadedSymbol>> by_statement;  // one list per rsym of pass 1
    size_t next = 0;                                      // the next rsym statement of this pass
};

struct Listing {
    std::FILE* listing_file = nullptr;  // the listing file or stdout
    bool listing_is_file = false;       // listing_file is a file we created
    int lines_on_page = 0;
    int page_number = 1;
    std::string page_title;
    char time_text[25] = {};
    std::string title_buffer;
};

// A token the statement fast path read and handed on to the parser.
struct HeldToken {
    int token;
    SemanticValue value;
};

constexpr int max_held_tokens = 64;
constexpr int max_held_values = 48;

// The statement fast path (src/parser/fast_path.cpp): plain statements are
// assembled without the parser; the tokens of any other line are handed to
// it in the order they were read.
struct StatementFastPath {
    bool enabled = true;     // off only in tests that compare with the parser alone
    bool line_start = true;  // the parser's next token begins a statement
    std::array<HeldToken, max_held_tokens> held;
    int held_count = 0;
    int held_next = 0;
    // What the fast path did before it handed a line on, at the moments the
    // parser would have: a label defined, the values of the symbols read (in
    // order), the defb/defw items emitted. The parser's actions skip them.
    Item* early_label = nullptr;
    std::array<int32_t, max_held_values> values;
    int values_count = 0;
    int values_next = 0;
    int items_done = 0;
};

struct Assembler {
    Settings settings;
    // The run record's observer (null for yarx itself) and the in-memory
    // sources the reader prefers to files (null: none).
    RunObserver* observer = nullptr;
    // Names longer than this take the lexer's slow path: the length limit, or
    // 0 while an observer is attached, so that every name is recorded there
    // and a run without an observer pays no test for it.
    int name_slow_length = max_name_length;
    const SourceOverlay* overlay = nullptr;
    RunRecord record;  // what the observer's events need, kept only with an observer
    FileNames files;
    int exit_status = 0;
    // Run by every fatal error before it writes anything; the driver sets it
    // to claim the output files still pending (output_files.hpp).
    void (*fatal_hook)(Assembler&) = nullptr;

    int second_pass = 0;
    int32_t location_counter = 0;

    std::array<uint8_t, emit_buffer_size> emit_buffer{};
    int emit_count = 0;
    std::array<char, line_buffer_size + 1> line_buffer{};
    int line_length = 0;
    std::array<char, string_buffer_size + 1> string_buffer{};

    std::array<uint8_t, ERROR_CODE_COUNT> line_errors{};
    std::array<int, ERROR_CODE_COUNT> error_totals{};

    ItemTable items;
    Reader reader;
    MacroStore store;
    MacroState macros;
    Conditionals conditionals;
    ObjectWriter object;
    Listing listing;

    // Switches between the parser and the lexer.
    SemanticValue token_value{};
    uint8_t quote_token = 0;     // a quote is returned as the token '\''
    uint8_t macro_arg_mode = 0;  // the lexer hands its work to getarg
    int forward_ref_seen = 0;    // an undeclared symbol was used since the last equ

    // Instruction encoding.
    int32_t displacement = 0;

    // Phase blocks.
    bool phased = false;
    int32_t phase_return = 0;
    int32_t phase_origin = 0;

    std::string symbol_file_name;  // from the last wsym
    SymbolLoads symbol_loads;

    // Parser recovery inside a bracket can discard a line's '\n'; the parse
    // is then restarted after that line instead of losing the rest of the input.
    bool newline_lost = false;          // error recovery discarded a '\n'
    bool resume_newline = false;        // the restarted parse first sees an empty statement
    bool skip_empty_statement = false;  // ... which is not listed

    StatementFastPath fast_path;
};
