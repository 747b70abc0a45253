// The end of the listing: error report, statistics and symbol table.
#pragma once

#include "core/assembler.hpp"

void list_report(Assembler& as);
// Compacts and sorts the item table, then lists it in three columns.
void list_symbols(Assembler& as);
// Sorts items first..last of the compacted table by name, byte-wise.
void sort_items(Assembler& as, int first, int last);
