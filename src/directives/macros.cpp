// Macro definition and call: the actions of the macro, parameter, argument
// and call rules, and the pass-2 skip of a definition.
#include "directives/macros.hpp"

#include "macro_store/macro_store.hpp"
#include "output/diagnostics.hpp"
#include "output/listing.hpp"
#include "output/run_record.hpp"
#include "source/lexer.hpp"

void release_params(Assembler& as) {
    for (Item& item : as.items.slots)
        if (item.kind == TK_MACRO_PARAM) item.kind = TK_UNDECLARED;
}

namespace {

// Reads tokens to the end of the line; returns the token that ended it ('\n' or 0).
int skip_line(Assembler& as, int token) {
    while (token != '\n' && token != 0) token = next_token(as);
    return token;
}

// A body line skipped in pass 2 is listed as text. Pass 1 stored it raw, so
// what the lexer finds in it (a lone quote in ex af,af', say) is no error.
void list_body_line(Assembler& as) {
    as.line_errors.fill(0);
    if (as.observer) as.record.statement_ended = true;  // its words are no statement
    list_text_line(as);
}

// The new frame belongs in frame_stack[macro_depth]; a body that ended
// while the arguments were read has lowered the depth since the frame was made.
void place_new_frame(MacroState& m) {
    if (m.frame_stack[m.macro_depth].get() == m.new_frame) return;
    for (auto& slot : m.frame_stack) {
        if (slot.get() == m.new_frame) {
            m.frame_stack[m.macro_depth] = std::move(slot);
            return;
        }
    }
}

}  // namespace

void define_param(Assembler& as, Item* param) {
    MacroState& m = as.macros;
    if (m.param_count == max_macro_args) fatal(as, "Too many parameters");
    param->kind = TK_MACRO_PARAM;
    param->value = m.param_count++;
    if (as.observer) record_definition(as, param, SymbolKind::macro_parameter, param->value);
}

void define_macro(Assembler& as, Item* name) {
    name->kind = TK_MACRO_NAME;
    name->value = as.store.macro_byte_count;
    if (as.observer) record_definition(as, name, SymbolKind::macro, name->value);
    store_seek(as, as.store.macro_byte_count, 0);
    list_text_line(as);
    capture_body(as);
    as.macros.param_count = 0;
}

// FRAGILE: this runs before the rest of the macro line is read and takes
// over the parser's lookahead. It ends at the end of the endm line (the line
// that pass 1 ended the body with) and returns the next line's first token.
int skip_macro_definition(Assembler& as, Item* name) {
    name->kind = TK_MACRO_NAME;
    if (as.observer) record_definition(as, name, SymbolKind::macro, name->value);
    int token = skip_line(as, next_token(as));
    list_text_line(as);
    if (token == 0) return 0;
    for (;;) {
        token = next_token(as);
        if (token == 0) return 0;
        if (token == TK_ENDM) break;
        token = skip_line(as, token);
        list_body_line(as);
        if (token == 0) return 0;
    }
    token = skip_line(as, token);
    list_body_line(as);
    if (token == 0) return 0;
    return next_token(as);
}

void macro_call_start(Assembler& as) {
    MacroState& m = as.macros;
    if (m.macro_depth >= max_macro_depth) fatal(as, "Macro expansion level");
    m.frame_stack[m.macro_depth] = std::make_unique<Frame>();
    m.new_frame = m.frame_stack[m.macro_depth].get();
    m.args_overflowed = false;
    as.macro_arg_mode = 1;
}

// Only args[0..24] exist; more arguments are not stored, and the call gets F.
void macro_argument(Assembler& as) {
    MacroState& m = as.macros;
    if (m.new_frame && m.param_count < max_macro_args) {
        m.new_frame->args[m.param_count] = std::string(as.string_buffer.data());
        if (as.observer) record_macro_argument(as, *m.new_frame, m.param_count);
    } else {
        m.args_overflowed = true;
    }
    ++m.param_count;
}

void macro_call(Assembler& as, Item* name) {
    MacroState& m = as.macros;
    if (as.observer) record_use(as, name);
    ++name->use_count;
    as.macro_arg_mode = 0;
    m.param_count = 0;
    if (m.args_overflowed) raise(as, ERR_FORMAT);
    m.args_overflowed = false;
    list_statement(as, as.location_counter);
    if (!m.new_frame) return;
    place_new_frame(m);
    ++m.macro_depth;
    m.current_frame = m.new_frame;
    m.new_frame = nullptr;
    m.current_frame->saved_read_offset = as.store.macro_read_offset;
    m.current_frame->call_number = m.macro_call_count++;
    as.store.macro_read_offset = name->value;
    store_seek(as, name->value, 0);
}

void abandon_macro_call(Assembler& as) {
    MacroState& m = as.macros;
    bool params_read = m.param_count > 0;  // of a definition or a call: only the first has any
    as.macro_arg_mode = 0;
    m.arg_seen = false;
    m.param_count = 0;
    m.args_overflowed = false;
    if (m.new_frame && m.new_frame != m.current_frame) {
        for (auto& slot : m.frame_stack)
            if (slot.get() == m.new_frame) slot.reset();
    }
    m.new_frame = nullptr;
    if (params_read) release_params(as);
}
