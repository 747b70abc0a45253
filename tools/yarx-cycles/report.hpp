// The timing of an assembly as text for people, or as JSON for tools.
#pragma once

#include <cstdio>

#include "timing.hpp"

// "T-states", or "NOPs" for the CPC.
const char* unit_name(Machine machine);
// A line per statement, each block's total after its last statement, then
// the program's total.
void print_text(std::FILE* out, const Timing& timing, Machine machine);
// {"statements": [...], "blocks": [...], "total": {...}}
void print_json(std::FILE* out, const Timing& timing);
