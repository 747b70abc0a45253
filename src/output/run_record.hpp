// The run record: builds the observer's events from the assembly state.
//
// Every function here is called only when `as.observer` is set; the callers
// test the pointer, so a run without an observer pays that test alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/assembler.hpp"

// A pass begins: no words, no token, the object image at its start.
void start_record_pass(Assembler& as);

// The lexer. A name of `count` characters (its '$'s not counted) that the
// last character read ended, handed out as `token`; a number the same.
int record_name(Assembler& as, int count, int token);
void record_number(Assembler& as, int count);
// A string: its first character has just been read; then the one after it.
void record_token_start(Assembler& as);
void record_token_end(Assembler& as);
// A warning about the name being read (`count` as above), or about
// `keyword`, follows: it gets the word's place.
void record_word_warning(Assembler& as, int count);
void record_keyword_warning(Assembler& as, const Item* keyword);
// The parser met a syntax error at the token handed out last.
void record_syntax_error(Assembler& as);
// Code E or F raised by a syntax error: placed where the parser stopped.
void record_syntax_raise(Assembler& as, int code);

// A line error raised on the current line: where it was first raised.
void record_raise(Assembler& as, int code);

// End of a statement, both passes, after its line errors: in pass 2 the
// statement event (`address` is the listing's address column, `listed` the
// listing decision). Its words and error places are then done with.
void end_record_statement(Assembler& as, int32_t address, bool listed, bool text_line);

// A listing-control statement (never listed; its error codes wait for the
// next line): in pass 2 its statement event.
void record_listing_control(Assembler& as);

// Diagnostics, beside the report of each.
void record_line_error(Assembler& as, int code, bool printed, bool listed);
void record_warning(Assembler& as, int index);
void record_fatal(Assembler& as, std::string_view text);
void record_message(Assembler& as, std::string_view text);

// Symbols: a definition (both passes) and a use (pass 2).
void record_definition(Assembler& as, const Item* item, SymbolKind kind, int32_t value);
void record_use(Assembler& as, const Item* item);
// A symbol an rsym line entered (both passes).
void record_loaded_symbol(Assembler& as, const Item* item);

// The wsym line that names the symbol file; the messages about writing it,
// at the end of the run, are placed there.
void record_wsym(Assembler& as);
void record_symbol_file_messages(Assembler& as);

// A file opened for reading, from the current line (none for the source).
void record_file(Assembler& as, FileKind kind, const std::string& name);
// include or read: the keyword of the statement just listed.
FileKind include_kind(const Assembler& as);

// Macro arguments, for the places of names whose text a call's line gave.
// Out of line and cold: the reader and the argument reader stay as they
// are for yarx, which runs without an observer.
// The call being read keeps the argument getarg has just read (its text in
// the string buffer) as its argument `index`.
[[gnu::cold, gnu::noinline]] void record_macro_argument(Assembler& as, Frame& frame, int index);
// The running expansion inserts its argument `index` at the line buffer's end.
[[gnu::cold, gnu::noinline]] void record_argument_inserted(Assembler& as, const Frame& frame,
                                                           int index);

// The object image: an org to `address`, and `count` bytes reserved, in pass 2.
void record_origin(Assembler& as, int32_t address);
void record_reserve(Assembler& as, int32_t count);

// The place a body line was defined at (the line holding store byte `offset`).
RecordPlace body_place(const Assembler& as, int offset);
// A stable copy of `name` for places that outlive the include level.
std::string_view stable_name(Assembler& as, const std::string& name);
