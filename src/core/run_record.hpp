// The state the assembly keeps for its observer: where the words of the
// current statement stand, where its line errors were raised, and how far
// the object image has got. Kept only while an observer is attached.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

struct Item;

// A place of the assembly, with its file as a stable name.
struct RecordPlace {
    std::string_view file;  // a name in RunRecord::file_names, or empty
    int line = 0;
    int column = -1;
    int end_column = -1;
};

// A word (name or keyword) the lexer handed to the parser.
struct WordPlace {
    const Item* item = nullptr;
    int32_t token = 0;     // the token the lexer returned for it
    RecordPlace place;     // columns in the line buffer (the expanded line inside an expansion)
    int body_offset = -1;  // inside an expansion: the store offset it was read at, else -1
};

// Where the characters of a macro call's arguments stand in the line of the
// outermost call: a column of that line for each character, -1 for one
// that came from a body or an invented name. A frame keeps one per argument.
struct ArgumentColumns {
    std::vector<std::vector<int>> args;  // by argument index
};

// The line errors are counted per code; each keeps where it was first raised.
constexpr int record_error_codes = 12;

struct RunRecord {
    std::vector<WordPlace> words;  // the words of the current (or just ended) statement
    bool statement_ended = true;   // words belong to a listed statement; the next word clears them
    // The token being read or last read (name, number or string).
    RecordPlace token;
    int token_body_offset = -1;
    bool token_open = false;   // its end is not known yet
    bool in_word = false;      // a name is being read and looked up: its warnings get its place
    bool name_placed = false;  // ... and such a warning has placed it already
    RecordPlace syntax_error;  // the token the parser stopped at on this statement
    bool syntax_error_seen = false;
    RecordPlace wsym;      // the last wsym line
    bool at_wsym = false;  // messages now belong to that line
    std::array<RecordPlace, record_error_codes> code_places{};
    std::array<int, record_error_codes> code_body_offsets{};
    std::array<bool, record_error_codes> code_pending{};  // raised inside the open token
    std::array<bool, record_error_codes> code_carried{};  // raised on a listing-control line
    std::deque<std::string> file_names;  // every name a place has used; never moved
    std::string_view last_name;          // the one used last
    // Object image position of the next byte in pass 2: the offset in a
    // raw image, the address in a hex file.
    int32_t image_offset = 0;
    int32_t image_address = 0;
    int32_t reserved = 0;  // the current defs statement's count
    // The columns of the current line buffer, as ArgumentColumns says (past
    // its end: -1).
    std::vector<int> line_columns;
};
