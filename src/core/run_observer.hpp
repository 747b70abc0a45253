// The run record: what one assembly did, told to a tool as it happens.
//
// The assembly calls `as.observer` where each event already happens (the
// end of a statement, the define and lookup of a symbol, a diagnostic, the
// opening of a file). yarx itself runs with no observer, and each event then
// costs one pointer test. An observer only reads: the assembly's outputs,
// messages and their order are the same with and without one.
//
// Every string_view and pointer in an event is valid only during the call.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// A place in a source file. Lines count from 1, columns from 0 in bytes of
// the line; `column` is -1 where the assembly knows only the line, and
// `end_column` is one past the last byte of the token.
struct SourcePlace {
    std::string_view file;  // the name as the assembly opened it; empty: no place
    int line = 0;
    int column = -1;
    int end_column = -1;
};

enum class StatementKind {
    instruction,      // an instruction, with its bytes
    data,             // defb, defw (bytes from the program's text)
    reserved,         // defs (bytes of zero fill, or none)
    directive,        // a statement that emits no bytes: labels, equ, org, include, macro, ...
    listing_control,  // list, eject, space, title and the other listing controls
    false_if,         // a line skipped by a false if
};

// One pass-2 line that reaches the listing decision (listed or not).
struct StatementEvent {
    StatementKind kind = StatementKind::directive;
    SourcePlace place;  // the line itself; inside a macro expansion the outermost call's line
    SourcePlace body;   // inside an expansion: the body line's place in the definition, else empty
    int macro_depth = 0;  // expansions in progress
    int32_t address = 0;  // run-time address (inside phase, the phased address)
    // Where the first byte goes in the object: its offset in a raw image
    // (after an AMSDOS header), the address its record gives it in a hex file.
    int32_t object_offset = 0;
    const uint8_t* bytes = nullptr;
    int byte_count = 0;
    std::string_view text;     // the line's text as yarx lists it, without its newline
    int32_t listed_value = 0;  // the listing's address column (an equ's value, end's entry)
    int32_t reserved = 0;      // defs: the bytes it reserves (its zero fill is not in `bytes`)
    bool listed = false;       // the line went into the listing (none without outputs)
    int pass = 2;
};

enum class SymbolKind { label, equ, defl, macro, min_max, macro_parameter };

struct SymbolDefinedEvent {
    std::string_view written;  // the name as the source spells it
    std::string_view stored;   // as the item table keeps it (lower case, cut to 40)
    SymbolKind kind = SymbolKind::label;
    int32_t value = 0;  // address, value, or macro body offset
    // With the column range of the name. Inside an expansion the outermost
    // call's line, with the name's columns there when a call's argument
    // gave its text (else no columns).
    SourcePlace place;
    int pass = 1;      // 1 or 2
    SourcePlace body;  // inside an expansion: the body line (columns there), else empty
};

struct SymbolUsedEvent {
    std::string_view written;
    std::string_view stored;
    SymbolKind kind = SymbolKind::label;  // what the name is when it is used
    bool declared = true;                 // false: undeclared when used
    int32_t value = 0;
    SourcePlace place;  // the column range of the reference; in an expansion as for a definition
    SourcePlace body;   // inside an expansion: the body line (columns there), else empty
    int pass = 2;
};

// message: a fixed text yarx prints with no place ("statement error",
// "ARGPSEUDO error", "bad macro read", ...); the line error it goes with, if
// any, comes as a line_error of its own.
enum class DiagnosticKind { line_error, warning, fatal, message };

struct DiagnosticEvent {
    DiagnosticKind kind = DiagnosticKind::line_error;
    int code = 0;           // ErrorCode for a line error, Warning for a warning, else 0
    char letter = 0;        // a line error's code letter ("BEFIMPUVORZG"), else 0
    std::string_view text;  // the message as yarx prints or lists it, without place or newline
    SourcePlace place;      // the best place the assembly knows
    bool printed = false;   // the message reached standard error
    int pass = 1;
    SourcePlace body;     // inside an expansion: the body line (columns there), else empty
    bool listed = false;  // a line error listed under its line
};

enum class FileKind { source, include, read, rsym };

struct FileEvent {
    FileKind kind = FileKind::source;
    std::string_view name;    // as the assembly opened it
    SourcePlace opened_from;  // the include/read/rsym line; empty for the main source
    int pass = 1;
};

class RunObserver {
public:
    virtual ~RunObserver() = default;
    virtual void statement(const StatementEvent&) {}
    virtual void symbol_defined(const SymbolDefinedEvent&) {}
    virtual void symbol_used(const SymbolUsedEvent&) {}
    virtual void diagnostic(const DiagnosticEvent&) {}
    virtual void file_opened(const FileEvent&) {}
};

// In-memory sources (unsaved editor buffers): a name, as the assembly would
// open it, to its text. The reader looks here before the file system.
using SourceOverlay = std::map<std::string, std::string, std::less<>>;
