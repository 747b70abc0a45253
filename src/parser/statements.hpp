// Statement-level actions of the grammar: labels, empty lines, syntax errors.
#pragma once

#include "core/assembler.hpp"

// Parses the whole input of one pass: 0 at the end, 1 or 2 when the parse gave up.
int parse_source(Assembler& as);

// The label of a line: defines it in pass 1, checks it in pass 2.
void define_label(Assembler& as, Item* item);
// A line with only a label, or an empty or comment line.
void list_label_line(Assembler& as, Item* label);
// A syntax error met by the parser (yyerror): the run record notes its place.
void note_syntax_error(Assembler& as);
// The statement error action: message, error F, rest of the line dropped,
// the line listed. `lookahead` is the parser's lookahead (negative: none).
void statement_error(Assembler& as, int lookahead);
// The statement error of a line the parse gave up on, its rest already read.
void end_abandoned_statement(Assembler& as);
