// Listing: the listing line of each statement, pages and listing controls.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "core/assembler.hpp"

constexpr int page_length = 60;  // accounted lines on a page

// Appends bytes (the low 8 bits of each) to the statement's emit buffer,
// which list_statement lists and hands to the object writer.
void emit_data(Assembler& as, std::initializer_list<int32_t> bytes);
// End of a statement with an address column: lists the line in pass 2, hands
// its bytes to the object writer, handles its errors, advances the location
// counter by the bytes emitted and empties the line and emit buffers.
void list_statement(Assembler& as, int32_t address);
// End of a line without an address column; the location counter stays.
void list_text_line(Assembler& as);
// Whether the current line goes into the listing.
bool should_list(Assembler& as);
// Accounts one listing line, starting a page first where one is due.
void start_listing_line(Assembler& as);
void end_page(Assembler& as);
void space_lines(Assembler& as, int count);
// A listing-control statement (list, eject, space, elist, flist, glist, mlist, nolist).
void list_control(Assembler& as, int kind, int32_t argument);
// "**** name ****" in pass 2 when the line would be listed.
void list_banner(Assembler& as, const std::string& name);
// End of a pass-2 line: lists (when `listed`), counts and clears every code;
// codes P to G reach standard error. Codes B to M raised in pass 2 alone are
// counted and make the exit status 1, but print nothing.
void flush_line_errors(Assembler& as, bool listed);
// After a listed line: flushes a listing on standard output; a write error
// is fatal.
void end_listed_line(Assembler& as);
// Flushes the listing; a write error is fatal, also on standard output.
void flush_listing(Assembler& as);
