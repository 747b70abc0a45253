// The SLD writer: the events of one assembly as the records of an SLD file.
#include "sld_writer.hpp"

#include "debugger_comment.hpp"
#include "sld_records.hpp"
#include "statement_words.hpp"

namespace {

// Outside a macro the line alone; inside one the call and the body line,
// the one DeZog is to show first.
SldPlaces places(const SourcePlace& place, const SourcePlace& body, MacroLines macro_lines) {
    if (body.file.empty()) return {place.file, place.line, {}, 0};
    if (macro_lines == MacroLines::body) return {body.file, body.line, place.file, place.line};
    return {place.file, place.line, body.file, body.line};
}

// A listing control emits no bytes. The run record has been seen to give
// that kind to the statement after a list, space or eject line; such a
// statement with bytes is told by its words.
StatementKind kind_of(const StatementEvent& event) {
    if (event.kind != StatementKind::listing_control || event.byte_count == 0) return event.kind;
    return data_statement(event.text) ? StatementKind::data : StatementKind::instruction;
}

}  // namespace

void SldWriter::file_opened(const FileEvent& event) {
    if (event.kind == FileKind::source && source_.empty()) source_ = event.name;
}

// A definition comes before its statement's end, so its L record comes
// before the line's T record, as DeZog wants the label first.
void SldWriter::symbol_defined(const SymbolDefinedEvent& event) {
    if (event.pass != 2) return;
    SldPlaces at = places(event.place, event.body, macro_lines_);
    if (event.kind == SymbolKind::label) append_label(records_, at, event.stored, event.value);
    if (event.kind == SymbolKind::equ) append_equate(records_, at, event.stored, event.value);
}

void SldWriter::statement(const StatementEvent& event) {
    if (event.pass != 2) return;
    SldPlaces at = places(event.place, event.body, macro_lines_);
    StatementKind kind = kind_of(event);
    if (kind == StatementKind::false_if) return;
    if (kind == StatementKind::instruction && event.byte_count > 0) {
        append_instruction(records_, at, event.address);
    }
    if (in_definition_ || opens_definition(event.text)) {
        in_definition_ = !closes_definition(event.text);
        return;  // a definition's comments come with each expansion
    }
    std::string_view comment = debugger_comment(event.text);
    if (!comment.empty()) append_comment(records_, at, event.address, comment);
}

std::string SldWriter::text() const { return sld_header(source_) + records_; }
