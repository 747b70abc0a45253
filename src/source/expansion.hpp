// Macro expansions as the reader sees them: the end of a body and invented names.
#pragma once

#include "core/assembler.hpp"

// Ends the innermost expansion: its frame goes, reading resumes after the call.
void end_expansion(Assembler& as);
// "?" + ('a' + index) + the call number in at least four digits.
const char* invent_name(Assembler& as, int index, int number);
