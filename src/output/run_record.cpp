// The run record: builds the observer's events from the assembly state.
#include "output/run_record.hpp"

#include <algorithm>
#include <cstring>

#include "output/diagnostics.hpp"

namespace {

bool in_expansion(const Assembler& as) { return as.macros.macro_depth > 0; }

// The store byte the replay read last: the body line being read is the one
// holding it.
int replay_offset(const Assembler& as) { return as.store.macro_read_offset - 1; }

SourcePlace source_place(const RecordPlace& p) { return {p.file, p.line, p.column, p.end_column}; }

// The current file and line, as yarx names them in its messages.
RecordPlace current_place(Assembler& as) {
    RecordPlace place;
    const std::string& name = current_file_name(as);
    if (!name.empty()) place.file = stable_name(as, name);
    place.line = current_line(as);
    return place;
}

// The two places of an event: outside an expansion the line itself with the
// token's columns; inside one the call's line, and the body line with them.
void make_places(Assembler& as, const RecordPlace* token, int body_offset, SourcePlace& place,
                 SourcePlace& body) {
    RecordPlace here = current_place(as);
    bool same_line = token && token->line == here.line && token->file == here.file;
    if (body_offset < 0 && in_expansion(as)) body_offset = replay_offset(as);
    if (body_offset >= 0) {
        place = source_place(here);
        RecordPlace definition = body_place(as, body_offset);
        if (same_line) {
            definition.column = token->column;
            definition.end_column = token->end_column;
        }
        body = source_place(definition);
        return;
    }
    if (same_line) {
        here.column = token->column;
        here.end_column = token->end_column;
    }
    place = source_place(here);
}

// Where a character of the line buffer stands in the outermost call's line
// (outside an expansion the buffer is that line), or -1.
int call_column(const Assembler& as, int at) {
    if (!in_expansion(as)) return at;
    const std::vector<int>& columns = as.record.line_columns;
    return at >= 0 && static_cast<size_t>(at) < columns.size() ? columns[static_cast<size_t>(at)]
                                                               : -1;
}

// A name read in an expansion whose characters all came, in a row, from
// the outermost call's line (an argument's text) is written there: the
// event's place gets its columns in that line.
void place_in_call_line(const Assembler& as, const WordPlace* word, SourcePlace& place) {
    if (!word || word->body_offset < 0 || word->place.column < 0 ||
        word->place.end_column <= word->place.column)
        return;
    int first = call_column(as, word->place.column);
    if (first < 0) return;
    for (int at = word->place.column + 1; at < word->place.end_column; ++at)
        if (call_column(as, at) != first + (at - word->place.column)) return;
    place.column = first;
    place.end_column = first + (word->place.end_column - word->place.column);
}

std::string_view line_text(const Assembler& as) {
    std::string_view text(as.line_buffer.data(), std::strlen(as.line_buffer.data()));
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    return text;
}

bool is_symbol_token(int32_t token) {
    switch (token) {
    case TK_UNDECLARED:
    case TK_LABEL:
    case TK_EQUATED:
    case TK_WAS_EQUATED:
    case TK_SET_BY_DEFL:
    case TK_MULTI_DEFINED:
    case TK_MACRO_NAME:
    case TK_OLD_MACRO_NAME:
    case TK_MACRO_PARAM: return true;
    default: return false;
    }
}

// The statement's kind from its first keyword; a line skipped by a false
// if has none (the lexer hands out no word of it). A line whose words were
// not handed out one by one is told by its bytes.
StatementKind statement_kind(const Assembler& as) {
    const RunRecord& r = as.record;
    bool skipping = as.conditionals.if_stack[as.conditionals.if_top] != 0;
    if (r.statement_ended && as.emit_count > 0) return StatementKind::instruction;
    if (!r.statement_ended) {
        for (const WordPlace& word : r.words) {
            int32_t token = word.token;
            if (token < 256 || is_symbol_token(token)) continue;  // and, or, xor as operators
            if (token == TK_DEFB || token == TK_DEFW) return StatementKind::data;
            if (token == TK_DEFS) return StatementKind::reserved;
            if (token == TK_LIST) return StatementKind::listing_control;
            if (token == TK_ARGPSEUDO && word.item && std::strcmp(word.item->name, "title") == 0)
                return StatementKind::listing_control;
            if (token >= TK_IMPLIED && token <= TK_RST && token != TK_PHASE && token != TK_DEPHASE)
                return StatementKind::instruction;
            return StatementKind::directive;
        }
    }
    return skipping ? StatementKind::false_if : StatementKind::directive;
}

SymbolKind kind_of(int32_t token) {
    switch (token) {
    case TK_EQUATED:
    case TK_WAS_EQUATED: return SymbolKind::equ;
    case TK_SET_BY_DEFL: return SymbolKind::defl;
    case TK_MACRO_NAME:
    case TK_OLD_MACRO_NAME: return SymbolKind::macro;
    case TK_MACRO_PARAM: return SymbolKind::macro_parameter;
    default: return SymbolKind::label;
    }
}

// The statement's word for `item`: the first one for a definition (the
// defined name opens its statement), the last one for a use (the parser
// takes each name as soon as it is read).
const WordPlace* find_word(const Assembler& as, const Item* item, bool first) {
    const auto& words = as.record.words;
    if (as.record.statement_ended) return nullptr;
    if (first) {
        for (const WordPlace& word : words)
            if (word.item == item) return &word;
    } else {
        for (auto it = words.rbegin(); it != words.rend(); ++it)
            if (it->item == item) return &*it;
    }
    return nullptr;
}

std::string_view written_name(const Assembler& as, const WordPlace* word, const Item* item) {
    if (!word || word->place.column < 0 || word->place.end_column > as.line_length)
        return item->name;
    return std::string_view(as.line_buffer.data() + word->place.column,
                            static_cast<size_t>(word->place.end_column - word->place.column));
}

// A message gets the columns of the token a syntax error stopped at (the
// first statement's "file bad", "statement error"); others name the line.
const RecordPlace* message_token(const Assembler& as) {
    const RunRecord& r = as.record;
    return r.syntax_error_seen ? &r.syntax_error : nullptr;
}

void send_diagnostic(Assembler& as, DiagnosticEvent& event, const RecordPlace* token,
                     int body_offset) {
    event.pass = as.second_pass ? 2 : 1;
    if (as.record.at_wsym)
        event.place = source_place(as.record.wsym);
    else
        make_places(as, token, body_offset, event.place, event.body);
    as.observer->diagnostic(event);
}

}  // namespace

// Every token asks for its file's name: the last one answered is tried first.
std::string_view stable_name(Assembler& as, const std::string& name) {
    RunRecord& r = as.record;
    if (r.last_name == name) return r.last_name;
    auto found = std::find(r.file_names.begin(), r.file_names.end(), name);
    if (found == r.file_names.end()) found = r.file_names.insert(found, name);
    r.last_name = *found;
    return r.last_name;
}

RecordPlace body_place(const Assembler& as, int offset) {
    const auto& lines = as.store.body_lines;
    auto after = std::upper_bound(lines.begin(), lines.end(), offset,
                                  [](int at, const BodyLine& line) { return at < line.offset; });
    if (after == lines.begin()) return {};
    const BodyLine& line = *(after - 1);
    RecordPlace place;
    place.file = as.store.body_files[static_cast<size_t>(line.file)];
    place.line = line.line;
    return place;
}

void start_record_pass(Assembler& as) {
    RunRecord& r = as.record;
    r.words.clear();
    r.statement_ended = true;
    r.token = {};
    r.token_open = r.in_word = r.name_placed = r.syntax_error_seen = r.at_wsym = false;
    r.code_pending.fill(false);
    r.code_carried.fill(false);
    r.image_offset = r.image_address = r.reserved = 0;
    r.line_columns.clear();
}

// The token whose `count` characters other than '$' end before the last
// character read (the one that ended it): the lexer dropped its '$'s.
int token_start(const Assembler& as, int count) {
    int at = as.line_length - 1;
    while (count > 0 && at > 0) {
        --at;
        if (as.line_buffer[static_cast<size_t>(at)] != '$') --count;
    }
    return at;
}

// The token from column `start` to the character that ended it, the last
// one read.
void place_token(Assembler& as, int start) {
    RunRecord& r = as.record;
    r.token = current_place(as);
    r.token.column = start;
    r.token.end_column = as.line_length - 1;
    r.token_body_offset = in_expansion(as) ? replay_offset(as) : -1;
}

void record_token_start(Assembler& as) {
    RunRecord& r = as.record;
    r.token = current_place(as);
    r.token.column = as.line_length - 1;  // the first character is in the line buffer
    r.token_open = true;
}

// The character after the token has been read (and is given back), so the
// token ends one before the end of the line buffer.
void record_token_end(Assembler& as) {
    RunRecord& r = as.record;
    if (!r.token_open) return;
    r.token_open = false;
    place_token(as, r.token.column);
    for (int code = 0; code < record_error_codes; ++code) {
        if (!r.code_pending[code]) continue;
        r.code_pending[code] = false;
        r.code_places[code] = r.token;
        r.code_body_offsets[code] = r.token_body_offset;
    }
}

void record_number(Assembler& as, int count) { place_token(as, token_start(as, count)); }

int record_name(Assembler& as, int count, int token) {
    RunRecord& r = as.record;
    if (!r.name_placed) place_token(as, token_start(as, count));  // else a warning placed it
    r.name_placed = r.in_word = false;
    if (token == '\n' || token == 0) return token;  // a skipped line: no word of it
    if (r.statement_ended) {
        r.words.clear();
        r.statement_ended = false;
    }
    const Item* item = token == '&' || token == '^' || token == '|' ? nullptr : as.token_value.item;
    r.words.push_back({item, token, r.token, r.token_body_offset});
    return token;
}

void record_word_warning(Assembler& as, int count) {
    place_token(as, token_start(as, count));
    as.record.in_word = as.record.name_placed = true;
}

// A keyword has no '$' in it as a rule: it ends where the line buffer ends.
void record_keyword_warning(Assembler& as, const Item* keyword) {
    if (as.reader.capture_off) return;  // a body being stored: no line to place it in
    int start = as.line_length - 1 - static_cast<int>(std::strlen(keyword->name));
    if (start < 0) return;
    place_token(as, start);
    as.record.in_word = as.record.name_placed = true;
}

void record_syntax_error(Assembler& as) {
    RunRecord& r = as.record;
    if (r.syntax_error_seen) return;
    r.syntax_error_seen = true;
    // A name, number or string gives back the character after it; any other
    // token is the last character read.
    if (as.reader.pushback_char != -1) {
        r.syntax_error = r.token;
        return;
    }
    r.syntax_error = current_place(as);
    r.syntax_error.column = as.line_length - 1;
    r.syntax_error.end_column = as.line_length;
}

void record_syntax_raise(Assembler& as, int code) {
    RunRecord& r = as.record;
    if (!r.syntax_error_seen) return;
    r.code_places[code] = r.syntax_error;
    r.code_pending[code] = false;
    r.code_body_offsets[code] = -1;
}

void record_raise(Assembler& as, int code) {
    RunRecord& r = as.record;
    if (as.line_errors[code] > 1) return;  // the first raise places it
    r.code_places[code] = r.token;
    r.code_body_offsets[code] = r.token_body_offset;
    r.code_pending[code] = r.token_open;  // inside a string: placed when it ends
}

namespace {

void send_statement(Assembler& as, int32_t address, bool listed, bool text_line) {
    RunRecord& r = as.record;
    StatementEvent event;
    event.kind = statement_kind(as);
    make_places(as, nullptr, -1, event.place, event.body);
    event.macro_depth = as.macros.macro_depth;
    event.address = as.location_counter;
    event.listed_value = text_line ? as.location_counter : address;
    event.object_offset = as.settings.hex_output ? r.image_address : r.image_offset;
    event.bytes = as.emit_buffer.data();
    event.byte_count = as.emit_count;
    event.text = line_text(as);
    event.listed = listed;
    event.reserved = event.kind == StatementKind::reserved ? r.reserved : 0;
    as.observer->statement(event);
    r.image_offset = static_cast<int32_t>(static_cast<uint32_t>(r.image_offset) +
                                          static_cast<uint32_t>(as.emit_count));
    r.image_address = static_cast<int32_t>(static_cast<uint32_t>(r.image_address) +
                                           static_cast<uint32_t>(as.emit_count));
}

}  // namespace

void end_record_statement(Assembler& as, int32_t address, bool listed, bool text_line) {
    if (as.second_pass) send_statement(as, address, listed, text_line);
    RunRecord& r = as.record;
    r.statement_ended = true;
    r.syntax_error_seen = false;
    r.code_pending.fill(false);
    r.code_carried.fill(false);
    r.reserved = 0;
    r.line_columns.clear();
}

void record_listing_control(Assembler& as) {
    if (as.second_pass) {
        as.line_buffer[static_cast<size_t>(std::min(as.line_length, line_buffer_size))] = 0;
        send_statement(as, as.location_counter, false, true);
    }
    RunRecord& r = as.record;
    r.statement_ended = true;
    r.line_columns.clear();
    for (int code = 0; code < record_error_codes; ++code)
        if (as.line_errors[code]) r.code_carried[code] = true;
}

void record_line_error(Assembler& as, int code, bool printed, bool listed) {
    DiagnosticEvent event;
    event.kind = DiagnosticKind::line_error;
    event.code = code;
    event.letter = error_letters[code];
    std::string text = std::string(error_name(code)) + " error";
    event.text = text;
    event.printed = printed;
    event.listed = listed;
    const RunRecord& r = as.record;
    const RecordPlace& raised = r.code_places[code];
    if (r.code_carried[code] && r.code_body_offsets[code] < 0) {
        // yarx names the line after the listing control that raised it.
        event.pass = as.second_pass ? 2 : 1;
        event.place = source_place(raised);
        as.observer->diagnostic(event);
        return;
    }
    send_diagnostic(as, event, raised.line > 0 ? &raised : nullptr, r.code_body_offsets[code]);
}

// A warning raised while a word is read gets that word's columns; the
// warnings of instructions name only their line.
void record_warning(Assembler& as, int index) {
    DiagnosticEvent event;
    event.kind = DiagnosticKind::warning;
    event.code = index;
    std::string text = std::string("warning: ") + warning_text(index);
    event.text = text;
    event.printed = true;
    RunRecord& r = as.record;
    bool in_word = r.in_word;
    r.in_word = false;
    send_diagnostic(as, event, in_word ? &r.token : nullptr, in_word ? r.token_body_offset : -1);
}

void record_fatal(Assembler& as, std::string_view text) {
    DiagnosticEvent event;
    event.kind = DiagnosticKind::fatal;
    event.text = text;
    event.printed = true;
    send_diagnostic(as, event, message_token(as), -1);
}

void record_message(Assembler& as, std::string_view text) {
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    DiagnosticEvent event;
    event.kind = DiagnosticKind::message;
    event.text = text;
    event.printed = true;
    send_diagnostic(as, event, message_token(as), -1);
}

void record_definition(Assembler& as, const Item* item, SymbolKind kind, int32_t value) {
    SymbolDefinedEvent event;
    const WordPlace* word = find_word(as, item, true);
    event.written = written_name(as, word, item);
    event.stored = item->name;
    event.kind = kind;
    event.value = value;
    event.pass = as.second_pass ? 2 : 1;
    make_places(as, word ? &word->place : nullptr, word ? word->body_offset : -1, event.place,
                event.body);
    place_in_call_line(as, word, event.place);
    as.observer->symbol_defined(event);
}

void record_loaded_symbol(Assembler& as, const Item* item) {
    record_definition(as, item, kind_of(item->kind), item->value);
}

void record_use(Assembler& as, const Item* item) {
    if (!as.second_pass) return;
    SymbolUsedEvent event;
    const WordPlace* word = find_word(as, item, false);
    event.written = written_name(as, word, item);
    event.stored = item->name;
    event.kind = kind_of(item->kind);
    event.declared = item->kind != TK_UNDECLARED;
    event.value = event.declared ? item->value : 0;
    make_places(as, word ? &word->place : nullptr, word ? word->body_offset : -1, event.place,
                event.body);
    place_in_call_line(as, word, event.place);
    as.observer->symbol_used(event);
}

void record_wsym(Assembler& as) {
    RunRecord& r = as.record;
    const WordPlace* word = nullptr;
    for (const WordPlace& w : r.words)
        if (w.token == TK_ARGPSEUDO) word = &w;
    r.wsym = word && word->body_offset < 0 ? word->place : current_place(as);
}

void record_symbol_file_messages(Assembler& as) { as.record.at_wsym = as.record.wsym.line > 0; }

void record_file(Assembler& as, FileKind kind, const std::string& name) {
    FileEvent event;
    event.kind = kind;
    std::string_view stable = stable_name(as, name);
    event.name = stable;
    event.pass = as.second_pass ? 2 : 1;
    if (kind != FileKind::source) {
        SourcePlace unused;
        const WordPlace* word = nullptr;
        for (const WordPlace& w : as.record.words)
            if (w.token == TK_ARGPSEUDO) word = &w;
        make_places(as, word ? &word->place : nullptr, word ? word->body_offset : -1,
                    event.opened_from, unused);
    }
    as.observer->file_opened(event);
}

namespace {

// The line buffer columns of an argument's `text` that ends before column
// `end`, read backwards; a quoted one has its doubled quotes (the pair
// stands for one character of no single column) and an opening quote.
bool argument_at(const Assembler& as, std::string_view text, int end, bool quoted,
                 std::vector<int>& columns) {
    const auto& line = as.line_buffer;
    int at = end;
    for (size_t i = text.size(); i-- > 0;) {
        if (--at < 0 || line[static_cast<size_t>(at)] != text[i]) return false;
        columns[i] = call_column(as, at);
        if (!quoted || text[i] != '\'') continue;
        if (--at < 0 || line[static_cast<size_t>(at)] != '\'') return false;
        columns[i] = -1;
    }
    bool quote_before = at > 0 && line[static_cast<size_t>(at - 1)] == '\'';
    return quoted ? quote_before : text[0] != '\'';
}

}  // namespace

// getarg gave back the character after the argument, so the line buffer
// ends with it. Before it stands the argument as written: unquoted, or
// quoted with its closing quote, or quoted and cut by the line's end. The
// text fits one of them, or two at the same columns (a quote opens only a
// quoted argument).
void record_macro_argument(Assembler& as, Frame& frame, int index) {
    if (!frame.argument_columns) frame.argument_columns = std::make_unique<ArgumentColumns>();
    auto& args = frame.argument_columns->args;
    if (args.size() <= static_cast<size_t>(index)) args.resize(static_cast<size_t>(index) + 1);
    std::vector<int>& columns = args[static_cast<size_t>(index)];
    std::string_view text(as.string_buffer.data());
    columns.assign(text.size(), -1);
    if (text.empty() || as.reader.capture_off || as.reader.pushback_char == -1) return;
    int end = std::min(as.line_length, line_buffer_size) - 1;
    bool closed = end > 0 && as.line_buffer[static_cast<size_t>(end - 1)] == '\'';
    if (argument_at(as, text, end, false, columns)) return;
    if (closed && argument_at(as, text, end - 1, true, columns)) return;
    if (argument_at(as, text, end, true, columns)) return;
    columns.assign(text.size(), -1);
}

void record_argument_inserted(Assembler& as, const Frame& frame, int index) {
    const auto& text = frame.args[static_cast<size_t>(index)];
    if (!text || text->empty() || !frame.argument_columns) return;
    const auto& args = frame.argument_columns->args;
    if (static_cast<size_t>(index) >= args.size()) return;
    const std::vector<int>& from = args[static_cast<size_t>(index)];
    if (from.size() != text->size()) return;
    std::vector<int>& columns = as.record.line_columns;
    auto start = static_cast<size_t>(as.line_length);
    if (columns.size() < start + from.size()) columns.resize(start + from.size(), -1);
    std::copy(from.begin(), from.end(), columns.begin() + static_cast<std::ptrdiff_t>(start));
}

FileKind include_kind(const Assembler& as) {
    for (const WordPlace& word : as.record.words)
        if (word.token == TK_ARGPSEUDO && word.item && std::strcmp(word.item->name, "read") == 0)
            return FileKind::read;
    return FileKind::include;
}

// An org gap in a raw image is filled with zeros from a counter that is not
// 0; a later address before the counter leaves the image where it is.
void record_origin(Assembler& as, int32_t address) {
    RunRecord& r = as.record;
    if (!as.settings.hex_output && as.location_counter != 0 && address >= as.location_counter)
        r.image_offset = static_cast<int32_t>(static_cast<uint32_t>(r.image_offset) +
                                              static_cast<uint32_t>(address) -
                                              static_cast<uint32_t>(as.location_counter));
    r.image_address = address;
}

void record_reserve(Assembler& as, int32_t count) {
    RunRecord& r = as.record;
    if (!as.settings.hex_output && count > 0)
        r.image_offset = static_cast<int32_t>(static_cast<uint32_t>(r.image_offset) +
                                              static_cast<uint32_t>(count));
    r.image_address =
        static_cast<int32_t>(static_cast<uint32_t>(r.image_address) + static_cast<uint32_t>(count));
}
