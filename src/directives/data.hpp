// Location and data directives: org, phase, dephase, defb, defw, defs, end,
// equ, defl, min and max.
#pragma once

#include <cstdint>

#include "core/assembler.hpp"

void do_org(Assembler& as, int32_t address);
void do_phase(Assembler& as, int32_t address);
void do_dephase(Assembler& as);
void db_expression(Assembler& as, int32_t value);
void db_two_char(Assembler& as, int32_t value);
void db_string(Assembler& as, const char* text);
void dw_expression(Assembler& as, int32_t value);
void do_defs(Assembler& as, int32_t count);
void do_end(Assembler& as);
void do_end_entry(Assembler& as, int32_t entry);
void do_equ(Assembler& as, Item* item, int32_t value);
void do_defl(Assembler& as, Item* item, int32_t value);
// min (which 0) or max (which 1).
void do_min_max(Assembler& as, Item* item, int32_t which, int32_t a, int32_t b);
