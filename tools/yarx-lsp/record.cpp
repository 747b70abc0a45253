// What one assembly of a main program did.
#include "record.hpp"

#include <tuple>

#include "uri.hpp"

namespace lsp {

int ProgramRecord::intern(const std::string& path) {
    auto [at, added] = by_path_.try_emplace(path, static_cast<int>(paths.size()));
    if (added) paths.push_back(path);
    return at->second;
}

int ProgramRecord::find(const std::string& path) const {
    auto at = by_path_.find(path);
    return at == by_path_.end() ? -1 : at->second;
}

Place ProgramRecord::place_of(const SourcePlace& place) {
    if (place.file.empty()) return {};
    std::string name(place.file);
    auto known = by_name_.find(name);
    int file = known != by_name_.end() ? known->second
                                       : by_name_[name] = intern(absolute_name(directory_, name));
    return {file, place.line, place.column, place.end_column};
}

void ProgramRecord::statement(const StatementEvent& event) {
    if (event.pass != 2) return;
    Statement s;
    s.kind = event.kind;
    s.place = place_of(event.place);
    s.body = place_of(event.body);
    s.address = event.address;
    if (event.bytes) s.bytes.assign(event.bytes, event.bytes + event.byte_count);
    statements.push_back(std::move(s));
}

namespace {

// Inside a macro expansion a name stands where the body line writes it,
// unless a call's argument gave it: then in the call's line, at the
// columns the event gives there.
const SourcePlace& written_at(const SourcePlace& place, const SourcePlace& body) {
    return body.file.empty() || place.column >= 0 ? place : body;
}

}  // namespace

void ProgramRecord::symbol_defined(const SymbolDefinedEvent& event) {
    Place place = place_of(written_at(event.place, event.body));
    auto key = std::make_tuple(std::string(event.stored), place.file, place.line, place.column);
    auto [at, added] = definition_at_.try_emplace(key, definitions.size());
    if (added) definitions.emplace_back();
    Symbol& symbol = definitions[at->second];
    symbol = {std::string(event.written),
              std::string(event.stored),
              event.kind,
              event.value,
              place,
              true};
}

void ProgramRecord::symbol_used(const SymbolUsedEvent& event) {
    Place place = place_of(written_at(event.place, event.body));
    auto key = std::make_tuple(std::string(event.stored), place.file, place.line, place.column);
    auto [at, added] = use_at_.try_emplace(key, uses.size());
    if (added) uses.emplace_back();
    uses[at->second] = {std::string(event.written),
                        std::string(event.stored),
                        event.kind,
                        event.value,
                        place,
                        event.declared};
}

void ProgramRecord::diagnostic(const DiagnosticEvent& event) {
    Place place = place_of(event.place);
    auto key = std::make_tuple(static_cast<int>(event.kind) * 256 + event.code,
                               std::string(event.text), place.file, place.line, place.column);
    if (!diagnostic_seen_.try_emplace(key, true).second) return;
    diagnostics.push_back({event.kind, event.letter, std::string(event.text), place});
}

void ProgramRecord::file_opened(const FileEvent& event) {
    std::string name(event.name);
    int file = intern(absolute_name(directory_, name));
    by_name_[name] = file;
    files.push_back({event.kind, file, name, place_of(event.opened_from)});
}

}  // namespace lsp
