// What the first words of a source line say about its statement.
//
// The lines of a macro definition, as pass 2 skips them, run from the line
// "name macro ..." to the first line whose first word is endm. They make no
// code, and their comments belong to the expansions, not to an address.
#pragma once

#include <string_view>

// "name macro ..." (any case): the header of a definition.
bool opens_definition(std::string_view line);
// A line whose first word is endm (any case): the end of a definition.
bool closes_definition(std::string_view line);
// The statement, after its label (name: or .name), is a data directive:
// defb, defw, defs or one of their other names.
bool data_statement(std::string_view line);
