// The statement fast path: plain statements assembled without the parser.
#pragma once

#include "core/assembler.hpp"

// The parser's next token. At the start of a statement the fast path first
// assembles every plain statement that follows; the tokens it read of the
// first other line come next, then the lexer's.
int statement_token(Assembler& as);
// A pass's parse begins: nothing held; the parser reads its first statement.
void start_statement_tokens(Assembler& as);
// The grammar's label action: define_label, unless the fast path defined
// this label already before it handed the line on.
void define_statement_label(Assembler& as, Item* item);
