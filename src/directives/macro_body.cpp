// Storing a macro body: the text up to the word endm, with every whole-word
// use of a formal parameter replaced by a two-byte reference.
//
// Stored format: the body's characters as typed; {1}{'A' + index} for a
// parameter, {2}{'A' + index} for one whose name begins with '?'; the word
// endm as typed; then '\n' '\n' 0.
#include "directives/macros.hpp"
#include "macro_store/macro_store.hpp"
#include "output/diagnostics.hpp"
#include "output/run_record.hpp"
#include "source/expansion.hpp"
#include "source/item_table.hpp"
#include "source/lexer.hpp"
#include "source/reader.hpp"

namespace {

// The body line about to be stored begins on the next line of the file, or,
// for a definition read from a body, where that body's next line was defined.
void note_body_line(Assembler& as) {
    if (as.macros.macro_depth > 0) {
        RecordPlace place = body_place(as, as.store.macro_read_offset);
        store_body_line(as, place.file, place.line);
        return;
    }
    const Reader& reader = as.reader;
    store_body_line(as, current_file_name(as), reader.include_line[reader.include_depth] + 1);
}

constexpr int max_body_word = 157;  // a 158th character of one word is fatal

constexpr int param_marker = 1;     // followed by the parameter letter
constexpr int invented_marker = 2;  // the same for a '?' parameter

bool continues_name(int c) {
    CharClass cls = char_class(c);
    return cls == CC_DIGIT || cls == CC_LETTER;
}

// A number is copied as it stands, so the letters of 0abh are never a parameter.
int store_number(Assembler& as, int c) {
    do {
        macro_put(as, c);
        c = nextchar(as);
    } while (number_char(c));
    return c;
}

// Reads one word starting with c, stores it or its parameter reference and
// returns the character that ended it; `ended` is set when the word is endm.
int store_word(Assembler& as, int c, bool& ended) {
    char typed[max_body_word];
    int length = 0;
    int looked_up = 0;
    do {
        if (length == max_body_word) fatal(as, "Symbol too long");
        typed[length++] = static_cast<char>(c);
        if (looked_up < max_name_length)
            as.string_buffer[looked_up++] = static_cast<char>(lower_case(c));
        else
            warn(as, WARN_SYMBOL_LENGTH);
        c = nextchar(as);
    } while (continues_name(c));
    as.string_buffer[looked_up] = 0;
    int kind = lookup(as, 0);
    if (kind == TK_MACRO_PARAM) {
        const Item* param = as.token_value.item;
        macro_put(as, param->name[0] == '?' ? invented_marker : param_marker);
        macro_put(as, 'A' + param->value);
    } else {
        for (int i = 0; i < length; ++i) macro_put(as, static_cast<unsigned char>(typed[i]));
    }
    ended = kind == TK_ENDM;
    return c;
}

// The rest of the endm line goes, its newline included (c may be that
// newline). Returns false when the input ends first.
bool discard_line(Assembler& as, int c) {
    while (c != '\n') {
        if (c == 0) {
            if (as.macros.macro_depth == 0) return false;
            end_expansion(as);
            return true;
        }
        c = nextchar(as);
    }
    return true;
}

// Stores characters until the word endm or the end of the input; returns
// the character that follows.
int store_text(Assembler& as) {
    int c = nextchar(as);
    for (;;) {
        switch (char_class(c)) {
        case CC_DIGIT: c = store_number(as, c); break;
        case CC_LETTER:
        case CC_FIRST: {
            bool ended = false;
            c = store_word(as, c, ended);
            if (ended) return c;
            break;
        }
        case CC_END:
            if (as.macros.macro_depth == 0) return c;
            end_expansion(as);  // a definition may run on past the body that began it
            c = nextchar(as);
            break;
        default:
            if (c != param_marker) macro_put(as, c);
            if (c == '\n' && as.observer) note_body_line(as);
            c = nextchar(as);
            break;
        }
    }
}

}  // namespace

void capture_body(Assembler& as) {
    as.reader.capture_off = 1;
    as.reader.captured_length = 0;
    if (as.observer) note_body_line(as);
    bool input_left = discard_line(as, store_text(as));
    macro_put(as, '\n');
    macro_put(as, '\n');
    macro_put(as, 0);
    release_params(as);
    as.reader.capture_off = 0;
    if (!input_left) pushback(as, 0);  // the parser meets the same end of the input
}
