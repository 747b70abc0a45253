// Diagnostics: every line error, warning and fatal message of each
// program, placed in its own file.
#include <algorithm>
#include <filesystem>

#include "features.hpp"

namespace lsp {

namespace {

// An error at the end of a line (the newline token) gets the character
// before it, so that the editor has something to mark.
Place marked(const Text& text, Place place) {
    if (place.column < 0) return place;
    int size = static_cast<int>(text.line(place.line - 1).size());
    place.end_column = std::min(place.end_column, size);
    if (place.end_column > place.column) return place;
    if (place.column < size)
        place.end_column = place.column + 1;
    else if (size > 0)
        place = {place.file, place.line, size - 1, size};
    return place;
}

json diagnostic_json(const Text& text, const Place& place, const Diagnostic& d,
                     const std::string& message, Encoding encoding) {
    json result = {{"range", range_of(text, marked(text, place), encoding)},
                   {"severity", d.kind == DiagnosticKind::warning ? 2 : 1},
                   {"source", "yarx"},
                   {"message", message}};
    if (d.letter) result["code"] = std::string(1, d.letter);
    return result;
}

// The opening of `file` that the run met last, or nullptr.
const FileRead* last_opening(const ProgramRecord& record, int file) {
    for (auto at = record.files.rbegin(); at != record.files.rend(); ++at)
        if (at->file == file) return &*at;
    return nullptr;
}

// A fatal error inside an include is also shown on the include line of each
// includer up to the main source, naming where it happened.
void add_on_includers(std::map<std::string, json>& out, const Workspace& workspace,
                      const ProgramRecord& record, const Diagnostic& d, Encoding encoding) {
    std::string where = std::filesystem::path(record.paths[d.place.file]).filename().string() +
                        ":" + std::to_string(d.place.line);
    int file = d.place.file;
    for (int depth = 0; depth < 16; ++depth) {
        const FileRead* read = last_opening(record, file);
        if (!read || read->opened_from.file < 0 || read->opened_from.file == file) return;
        const std::string& path = record.paths[read->opened_from.file];
        const Text& text = workspace.text_of(path);
        Place line = read->opened_from;
        line.column = line.end_column = -1;
        out[path].push_back(
            diagnostic_json(text, line, d, d.text + " (in " + where + ")", encoding));
        file = read->opened_from.file;
    }
}

}  // namespace

std::map<std::string, json> collect_diagnostics(const Workspace& workspace, Encoding encoding) {
    std::map<std::string, json> out;
    for (const auto& [main, program] : workspace.programs()) {
        if (!program.record) continue;
        const ProgramRecord& record = *program.record;
        for (const std::string& path : record.paths) out.try_emplace(path, json::array());
        for (const Diagnostic& d : record.diagnostics) {
            // A diagnostic without a place (the main source cannot be opened)
            // goes on the first line of the main source.
            Place place = d.place;
            const std::string& path = place.file >= 0 ? record.paths[place.file] : main;
            if (place.file < 0) place = {0, 1, -1, -1};
            json item = diagnostic_json(workspace.text_of(path), place, d, d.text, encoding);
            json& list = out[path];
            if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
            if (d.kind == DiagnosticKind::fatal && d.place.file >= 0)
                add_on_includers(out, workspace, record, d, encoding);
        }
    }
    return out;
}

}  // namespace lsp
