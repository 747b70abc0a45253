// Symbol files (wsym, rsym) and the argument pseudo-operations.
#pragma once

#include <string>

#include "core/assembler.hpp"

// title, rsym, wsym, include and read with their argument in the string buffer.
void do_argpseudo(Assembler& as, int32_t subcode);
// An argument pseudo-op without argument.
void argpseudo_error(Assembler& as);
void write_symbol_file(Assembler& as, std::string name);
// What read_symbol_file found; rsym reports nothing, a companion tool does.
enum class SymbolFileRead {
    loaded,             // every record announced by the header was read
    cannot_open,        // missing, unreadable or a directory
    not_a_symbol_file,  // shorter than a header, or the header lacks the mark
    truncated,          // the file ends inside the records; those read are kept
};

// rsym in pass 1: enters the file's symbols and appends its macro bodies.
SymbolFileRead read_symbol_file(Assembler& as, std::string name);
// rsym in pass 2: enters again what the same statement entered in pass 1.
void reload_symbol_file(Assembler& as);
