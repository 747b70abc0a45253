// What stands at a cursor: the name under it, and the symbol that name is
// in the program as yarx assembled it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol.hpp"
#include "workspace.hpp"

namespace lsp {

// A name's characters in the source (letters, digits, _ & $ ? @).
bool is_name_char(char c);
// A name as the item table keeps it: lower case, '$' dropped, cut to 40.
std::string stored_name(std::string_view written);

// The name under (or just before) a byte column of a line.
struct Word {
    int begin = 0;  // byte columns [begin, end)
    int end = 0;
    std::string text;
};
std::optional<Word> word_at(std::string_view line, int column);

// A symbol at a cursor: the name, and for a macro parameter the program,
// file and line of its macro's definition.
struct Target {
    std::string stored;
    bool parameter = false;
    const ProgramRecord* record = nullptr;  // parameters: the program
    int file = -1;                          // parameters: the macro's file
    int line = 0;                           // parameters: the macro line (from 1)
    int end_line = 0;                       // parameters: the endm line, 0: the file's end
};
// The symbol at the cursor in the programs that read the file, or nothing
// (no name there, a keyword, or a name no program knows).
std::optional<Target> target_at(const Workspace& workspace, const Cursor& cursor);

// The line (from 1) of the first endm after a macro line (from 1), or 0.
int endm_line(const Text& text, int macro);

// The `macro` line (from 1) of the definition whose body holds line `line`
// (from 0) of a file, or 0.
int enclosing_macro(const Workspace& workspace, const ProgramRecord& record, int file, int line);

// Where a macro parameter is written in its macro's body: the record has
// no use events there (the body is stored with the parameters replaced).
std::vector<Place> parameter_uses(const Workspace& workspace, const Target& target);

// Whether a definition or use belongs to the target.
bool matches(const Target& target, const ProgramRecord& record, const Symbol& symbol);

// The client's location of a place in a program.
json location_of(const Workspace& workspace, const ProgramRecord& record, const Place& place,
                 Encoding encoding);

// Where a symbol of the record stands: the place's columns when the name is
// written there, else the name found in the line (inside an expansion the
// columns are the expanded line's), else the whole line.
Place name_place(const Workspace& workspace, const ProgramRecord& record, const Symbol& symbol);

}  // namespace lsp
