// Statement-level actions of the grammar: labels, empty lines, syntax errors.
#include "parser/statements.hpp"

#include "directives/macros.hpp"
#include "output/diagnostics.hpp"
#include "output/listing.hpp"
#include "output/run_record.hpp"
#include "source/lexer.hpp"

// Pass 1 defines the label; pass 2 checks it against its pass-1 address.
void define_label(Assembler& as, Item* item) {
    switch (item->kind) {
    case TK_UNDECLARED:
        if (as.second_pass) {
            raise(as, ERR_PHASE);
        } else {
            item->kind = TK_LABEL;
            item->value = as.location_counter;
        }
        break;
    case TK_LABEL:
        if (as.second_pass) {
            if (item->value != as.location_counter) raise(as, ERR_PHASE);
        } else {
            raise(as, ERR_MULT_DEF);
            item->kind = TK_MULTI_DEFINED;
        }
        break;
    default:
        raise(as, ERR_MULT_DEF);
        item->kind = TK_MULTI_DEFINED;
        break;
    }
    if (as.observer) record_definition(as, item, SymbolKind::label, as.location_counter);
}

void list_label_line(Assembler& as, Item* label) {
    if (as.skip_empty_statement) {  // the empty statement a resumed parse starts with
        as.skip_empty_statement = false;
        return;
    }
    if (label)
        list_statement(as, as.location_counter);
    else
        list_text_line(as);
}

void note_syntax_error(Assembler& as) {
    if (as.observer) record_syntax_error(as);
}

void statement_error(Assembler& as, int lookahead) {
    write_message(as, "statement error\n");
    raise(as, ERR_FORMAT);
    if (as.observer) record_syntax_raise(as, ERR_FORMAT);
    as.quote_token = 0;
    int token = lookahead < 0 ? next_token(as) : lookahead;
    while (token != '\n' && token != 0) token = next_token(as);
    abandon_macro_call(as);
    list_statement(as, as.location_counter);
}

// The rest of the line has been read already: the end of the input stands
// for that line's end.
void end_abandoned_statement(Assembler& as) { statement_error(as, 0); }
