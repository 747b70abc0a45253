// Document and workspace symbols: labels, equates, macros.
#include <algorithm>
#include <cctype>
#include <set>

#include "features.hpp"
#include "lookup.hpp"

namespace lsp {

namespace {

// The protocol's SymbolKind numbers.
int symbol_kind(SymbolKind kind) {
    switch (kind) {
    case SymbolKind::label: return 12;  // Function
    case SymbolKind::equ: return 14;    // Constant
    case SymbolKind::macro: return 6;   // Method
    default: return 13;                 // Variable
    }
}

// Not parameters, and not the names a macro expansion invents (?b0000),
// which are written nowhere.
bool listed(const Workspace& workspace, const ProgramRecord& record, const Symbol& d) {
    return d.kind != SymbolKind::macro_parameter && d.place.file >= 0 &&
           name_place(workspace, record, d).column >= 0;
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

json document_symbols(const Workspace& workspace, const json& params, Encoding encoding) {
    std::string path = document_path(params);
    const Text& text = workspace.text_of(path);
    json list = json::array();
    std::set<std::tuple<std::string, int, int>> seen;
    for (const Program* program : workspace.programs_of(path)) {
        const ProgramRecord& record = *program->record;
        int file = record.find(path);
        for (const Symbol& d : record.definitions) {
            if (!listed(workspace, record, d) || d.place.file != file) continue;
            if (!seen.emplace(d.stored, d.place.line, d.place.column).second) continue;
            Place name = name_place(workspace, record, d);
            // A macro's range runs to its endm line.
            int last = d.place.line;
            if (d.kind == SymbolKind::macro) last = std::max(last, endm_line(text, d.place.line));
            json range = range_of(text, {file, d.place.line, -1, -1}, encoding);
            range["end"] = range_of(text, {file, last, -1, -1}, encoding)["end"];
            list.push_back({{"name", d.written},
                            {"kind", symbol_kind(d.kind)},
                            {"range", range},
                            {"selectionRange", range_of(text, name, encoding)}});
        }
    }
    std::sort(list.begin(), list.end(), [](const json& a, const json& b) {
        return a["range"]["start"]["line"].get<int>() < b["range"]["start"]["line"].get<int>();
    });
    return list;
}

json workspace_symbols(const Workspace& workspace, const json& params, Encoding encoding) {
    std::string query = lower(params.value("query", std::string()));
    json list = json::array();
    std::set<std::tuple<std::string, std::string, int>> seen;
    for (const auto& [main, program] : workspace.programs()) {
        if (!program.record) continue;
        const ProgramRecord& record = *program.record;
        for (const Symbol& d : record.definitions) {
            if (!listed(workspace, record, d) || d.stored.find(query) == std::string::npos)
                continue;
            if (!seen.emplace(d.stored, record.paths[d.place.file], d.place.line).second) continue;
            list.push_back({{"name", d.written},
                            {"kind", symbol_kind(d.kind)},
                            {"location", location_of(workspace, record,
                                                     name_place(workspace, record, d), encoding)}});
        }
    }
    return list;
}

}  // namespace lsp
