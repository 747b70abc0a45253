// Conditional assembly: if, else, endif.
#pragma once

#include <cstdint>

#include "core/assembler.hpp"

void do_if(Assembler& as, int32_t condition);
void do_else(Assembler& as);
void do_endif(Assembler& as);
