// The SLD writer: the events of one assembly as the records of an SLD file.
#include "sld_writer.hpp"

#include <algorithm>

#include "debugger_comment.hpp"
#include "source/host_names.hpp"
#include "statement_words.hpp"

namespace {

// A listing control emits no bytes. The run record has been seen to give
// that kind to the statement after a list, space or eject line; such a
// statement with bytes is told by its words.
StatementKind kind_of(const StatementEvent& event) {
    if (event.kind != StatementKind::listing_control || event.byte_count == 0) return event.kind;
    return data_statement(event.text) ? StatementKind::data : StatementKind::instruction;
}

}  // namespace

// A name met for the first time is compared with the names written so far
// by the file it names (a name of no file stays itself).
std::string_view SldWriter::record_name(std::string_view name) {
    if (name.empty()) return name;
    auto known = names_.find(name);
    if (known != names_.end()) return known->second;
    std::string file(name);
    std::string written = file;
    for (const std::string& other : written_names_) {
        if (same_file(file, other)) {
            written = other;
            break;
        }
    }
    if (written == file) {
        written_names_.push_back(file);
        if (unwritable_.empty() && file.find_first_of("|\n") != std::string::npos) {
            unwritable_ = file;
        }
    }
    return names_.emplace(std::move(file), std::move(written)).first->second;
}

// Outside a macro the line alone; inside one the call and the body line,
// the one DeZog is to show first.
SldPlaces SldWriter::places(const SourcePlace& place, const SourcePlace& body) {
    std::string_view file = record_name(place.file);
    if (body.file.empty()) return {file, place.line, {}, 0};
    std::string_view body_file = record_name(body.file);
    if (macro_lines_ == MacroLines::body) return {body_file, body.line, file, place.line};
    return {file, place.line, body_file, body.line};
}

void SldWriter::file_opened(const FileEvent& event) {
    if (event.kind == FileKind::rsym) return;  // no line of it is a record's
    std::string_view name = record_name(event.name);
    if (event.kind == FileKind::source && source_.empty()) source_ = name;
}

// A definition comes before its statement's end, so its L record comes
// before the line's T record, as DeZog wants the label first.
void SldWriter::symbol_defined(const SymbolDefinedEvent& event) {
    if (event.pass != 2) return;
    SldPlaces at = places(event.place, event.body);
    if (event.kind == SymbolKind::label) append_label(records_, at, event.stored, event.value);
    if (event.kind == SymbolKind::equ) append_equate(records_, at, event.stored, event.value);
}

void SldWriter::statement(const StatementEvent& event) {
    if (event.pass != 2) return;
    SldPlaces at = places(event.place, event.body);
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
    if (comment.find('|') != std::string_view::npos) {
        // Cut at the '|', an assertion or logpoint would say something else.
        std::string place = std::string(at.file) + ':' + std::to_string(at.line);
        if (std::find(left_out_.begin(), left_out_.end(), place) == left_out_.end()) {
            left_out_.push_back(std::move(place));  // once, though a macro repeats it
        }
    } else if (!comment.empty()) {
        append_comment(records_, at, event.address, comment);
    }
}

std::string SldWriter::text() const { return sld_header(source_) + records_; }
