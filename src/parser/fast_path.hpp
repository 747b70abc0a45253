// The statement fast path: plain statements assembled without the parser.
#pragma once

#include "core/assembler.hpp"

// The parser's next token. At the start of a statement, unless the parser
// is recovering from a syntax error, the fast path first assembles every
// plain statement that follows; the tokens it read of the first other line
// come next, then the lexer's.
int statement_token(Assembler& as, bool parser_recovering);
// A pass's parse begins: nothing held; the parser reads its first statement.
void start_statement_tokens(Assembler& as);
// The grammar's actions for a label, a symbol in an expression and a defb
// or defw item: define_label, symbol_value, db_expression, dw_expression,
// db_string, db_two_char, unless the fast path made that call already, for
// a line it handed on.
void define_statement_label(Assembler& as, Item* item);
int32_t statement_symbol_value(Assembler& as, Item* item);
void statement_db_expression(Assembler& as, int32_t value);
void statement_dw_expression(Assembler& as, int32_t value);
void statement_db_string(Assembler& as, const char* text);
void statement_db_two_char(Assembler& as, int32_t value);
