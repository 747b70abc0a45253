// Macro definition and call.
#pragma once

#include "core/assembler.hpp"

// A formal parameter of the definition being read.
void define_param(Assembler& as, Item* param);
// Pass 1: the macro line is complete; stores the body.
void define_macro(Assembler& as, Item* name);
// Pass 2: skips and lists the definition through its endm line; returns the
// first token of the next line, the parser's new lookahead.
int skip_macro_definition(Assembler& as, Item* name);
// The macro name of a call has been read: a new frame, argument mode on.
void macro_call_start(Assembler& as);
// One argument of a call (its text is in the string buffer).
void macro_argument(Assembler& as);
// The call line is complete: lists it and starts the expansion.
void macro_call(Assembler& as, Item* name);
// A syntax error in a macro line or call: leaves argument mode, drops the
// unused frame and gives the parameter names of a failed definition back.
void abandon_macro_call(Assembler& as);
// Reads a body from the source and stores it (the definition line has been read).
void capture_body(Assembler& as);
// Formal parameters become plain undeclared names again (after a body, or
// after a macro line that failed).
void release_params(Assembler& as);
