// Diagnostics: line errors, warnings and fatal errors. Every fixed message
// text and every write to standard error goes through here.
#pragma once

#include <string>

#include "core/assembler.hpp"

inline constexpr char error_letters[] = "BEFIMPUVORZG";
static_assert(sizeof error_letters - 1 == ERROR_CODE_COUNT);

// Codes below this one reach standard error from pass 1, the rest from pass 2.
inline constexpr int first_pass2_code = ERR_PHASE;

// The name of error code `code` ("Balance", "Expression", ...).
const char* error_name(int code);
// The text of warning `index`.
const char* warning_text(int index);

// Raises `code` on the current line.
void raise(Assembler& as, ErrorCode code);

// The name of the file being read and the number of the line being read in it.
const std::string& current_file_name(const Assembler& as);
int current_line(const Assembler& as);

// End of a pass-1 line: codes B, E, F, I and M reach standard error, once each.
void report_pass1_errors(Assembler& as);
// "file:line: name error" on standard error; sets the exit status.
void report_error(Assembler& as, int code);
// "file:line: warning: text" on standard error, naming the line being read.
void warn(Assembler& as, int index);
// A fixed message of the parser or the macro store, written as it stands.
void write_message(Assembler& as, const char* text);
// A companion tool's one-line messages: "program: name: text", "program: text".
void tool_message(const char* program, const std::string& name, const std::string& text);
void tool_message(const char* program, const std::string& text);

// Fatal errors: the message on standard error, then FatalError is thrown.
// fatal writes the line read so far to the listing stream first; fatal_name
// does so only when the listing is a file, and names `name` in `quotes'.
[[noreturn]] void fatal(Assembler& as, const char* message);
[[noreturn]] void fatal_name(Assembler& as, const char* message, const std::string& name);
[[noreturn]] void fatal_plain(const char* message);
// The same for a run that has its state (the observer is told).
[[noreturn]] void fatal_plain(Assembler& as, const char* message);
