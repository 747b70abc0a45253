// What stands at a cursor.
#include "lookup.hpp"

#include <algorithm>
#include <cctype>

#include "source/keywords.hpp"

namespace lsp {

bool is_name_char(char c) {
    auto byte = static_cast<unsigned char>(c);
    return std::isalnum(byte) || c == '_' || c == '&' || c == '$' || c == '?' || c == '@';
}

std::string stored_name(std::string_view written) {
    std::string name;
    for (char c : written)
        if (c != '$' && name.size() < 40)
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

std::optional<Word> word_at(std::string_view line, int column) {
    int size = static_cast<int>(line.size());
    column = std::clamp(column, 0, size);
    if ((column == size || !is_name_char(line[column])) && column > 0 &&
        is_name_char(line[column - 1]))
        --column;
    if (column >= size || !is_name_char(line[column])) return std::nullopt;
    int begin = column, end = column;
    while (begin > 0 && is_name_char(line[begin - 1])) --begin;
    while (end < size && is_name_char(line[end])) ++end;
    // A digit or & starts a number, not a name.
    if (std::isdigit(static_cast<unsigned char>(line[begin])) || line[begin] == '&')
        return std::nullopt;
    return Word{begin, end, std::string(line.substr(begin, end - begin))};
}

namespace {

bool covers(const Place& place, int file, const Cursor& cursor) {
    return place.file == file && place.line == cursor.line + 1 && place.column >= 0 &&
           place.column <= cursor.column && cursor.column <= place.end_column;
}

// The macro lines of a file in a record, in order.
std::vector<int> macro_lines(const ProgramRecord& record, int file) {
    std::vector<int> lines;
    for (const Symbol& d : record.definitions)
        if (d.kind == SymbolKind::macro && d.place.file == file) lines.push_back(d.place.line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// A parameter's scope: from its macro line to the next macro line.
Target parameter_target(const ProgramRecord& record, int file, const std::string& stored,
                        int line) {
    Target target{stored, true, &record, file, 0, 0};
    for (int macro : macro_lines(record, file)) {
        if (macro <= line)
            target.line = macro;
        else if (!target.end_line)
            target.end_line = macro;
    }
    return target;
}

}  // namespace

std::optional<Target> target_at(const Workspace& workspace, const Cursor& cursor) {
    const Text& text = workspace.text_of(cursor.path);
    auto word = word_at(text.line(cursor.line), cursor.column);
    for (const Program* program : workspace.programs_of(cursor.path)) {
        const ProgramRecord& record = *program->record;
        int file = record.find(cursor.path);
        for (const auto* list : {&record.definitions, &record.uses})
            for (const Symbol& symbol : *list)
                if (covers(symbol.place, file, cursor)) {
                    if (symbol.kind == SymbolKind::macro_parameter)
                        return parameter_target(record, file, symbol.stored, cursor.line + 1);
                    return Target{symbol.stored};
                }
    }
    if (!word) return std::nullopt;
    std::string stored = stored_name(word->text);
    if (stored.empty() || find_keyword(stored.c_str())) return std::nullopt;
    for (const Program* program : workspace.programs_of(cursor.path)) {
        const ProgramRecord& record = *program->record;
        int file = record.find(cursor.path);
        for (const auto* list : {&record.definitions, &record.uses})
            for (const Symbol& symbol : *list)
                if (symbol.stored == stored && symbol.kind == SymbolKind::macro_parameter &&
                    symbol.place.file == file && symbol.place.line == cursor.line + 1)
                    return parameter_target(record, file, stored, cursor.line + 1);
        for (const Symbol& symbol : record.definitions)
            if (symbol.stored == stored && symbol.kind != SymbolKind::macro_parameter)
                return Target{stored};
        for (const Symbol& symbol : record.uses)
            if (symbol.stored == stored) return Target{stored};
    }
    return std::nullopt;
}

bool matches(const Target& target, const ProgramRecord& record, const Symbol& symbol) {
    if (symbol.stored != target.stored) return false;
    if (!target.parameter) return symbol.kind != SymbolKind::macro_parameter;
    return &record == target.record && symbol.kind == SymbolKind::macro_parameter &&
           symbol.place.file == target.file && symbol.place.line >= target.line &&
           (!target.end_line || symbol.place.line < target.end_line);
}

Place name_place(const Workspace& workspace, const ProgramRecord& record, const Symbol& symbol) {
    Place place = symbol.place;
    if (place.column >= 0 || place.file < 0) return place;
    std::string_view line = workspace.text_of(record.paths[place.file]).line(place.line - 1);
    for (size_t at = 0; at + symbol.written.size() <= line.size(); ++at) {
        bool starts = at == 0 || !is_name_char(line[at - 1]);
        size_t end = at + symbol.written.size();
        bool ends = end == line.size() || !is_name_char(line[end]);
        if (starts && ends && stored_name(line.substr(at, end - at)) == symbol.stored) {
            place.column = static_cast<int>(at);
            place.end_column = static_cast<int>(end);
            break;
        }
    }
    return place;
}

json location_of(const Workspace& workspace, const ProgramRecord& record, const Place& place,
                 Encoding encoding) {
    const std::string& path = record.paths[place.file];
    return {{"uri", workspace.uri_of(path)},
            {"range", range_of(workspace.text_of(path), place, encoding)}};
}

}  // namespace lsp
