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

bool is_word_at(std::string_view line, size_t at, size_t length, std::string_view stored) {
    if (at + length > line.size()) return false;
    bool starts = at == 0 || !is_name_char(line[at - 1]);
    bool ends = at + length == line.size() || !is_name_char(line[at + length]);
    return starts && ends && stored_name(line.substr(at, length)) == stored;
}

}  // namespace

int endm_line(const Text& text, int macro) {
    for (int line = macro; line < text.line_count(); ++line) {
        std::string_view content = text.line(line);
        for (size_t at = 0; at + 4 <= content.size() && content[at] != ';'; ++at)
            if (is_word_at(content, at, 4, "endm")) return line + 1;
    }
    return 0;
}

namespace {

Target parameter_target(const Workspace& workspace, const ProgramRecord& record, int file,
                        const std::string& stored, int macro) {
    return {stored, true,  &record,
            file,   macro, endm_line(workspace.text_of(record.paths[file]), macro)};
}

bool is_parameter_of(const ProgramRecord& record, int file, int macro, const std::string& stored) {
    for (const Symbol& d : record.definitions)
        if (d.kind == SymbolKind::macro_parameter && d.stored == stored && d.place.file == file &&
            d.place.line == macro)
            return true;
    return false;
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
                        return parameter_target(workspace, record, file, symbol.stored,
                                                cursor.line + 1);
                    return Target{symbol.stored};
                }
    }
    if (!word) return std::nullopt;
    std::string stored = stored_name(word->text);
    if (stored.empty() || find_keyword(stored.c_str())) return std::nullopt;
    for (const Program* program : workspace.programs_of(cursor.path)) {
        const ProgramRecord& record = *program->record;
        int file = record.find(cursor.path);
        if (is_parameter_of(record, file, cursor.line + 1, stored))
            return parameter_target(workspace, record, file, stored, cursor.line + 1);
        int macro = enclosing_macro(workspace, record, file, cursor.line);
        if (macro && is_parameter_of(record, file, macro, stored))
            return parameter_target(workspace, record, file, stored, macro);
        for (const Symbol& symbol : record.definitions)
            if (symbol.stored == stored && symbol.kind != SymbolKind::macro_parameter)
                return Target{stored};
        for (const Symbol& symbol : record.uses)
            if (symbol.stored == stored) return Target{stored};
    }
    return std::nullopt;
}

int enclosing_macro(const Workspace& workspace, const ProgramRecord& record, int file, int line) {
    int macro = 0;
    for (const Symbol& d : record.definitions)
        if (d.kind == SymbolKind::macro && d.place.file == file && d.place.line <= line &&
            d.place.line > macro)
            macro = d.place.line;
    if (!macro) return 0;
    int end = endm_line(workspace.text_of(record.paths[file]), macro);
    return !end || line + 1 <= end ? macro : 0;
}

std::vector<Place> parameter_uses(const Workspace& workspace, const Target& target) {
    std::vector<Place> places;
    if (!target.parameter) return places;
    const Text& text = workspace.text_of(target.record->paths[target.file]);
    int last = target.end_line ? target.end_line - 1 : text.line_count();
    for (int line = target.line; line < last; ++line) {  // from 0: the line after `macro`
        std::string_view content = text.line(line);
        for (size_t at = 0; at < content.size() && content[at] != ';'; ++at) {
            if (at > 0 && is_name_char(content[at - 1])) continue;
            size_t end = at;
            while (end < content.size() && is_name_char(content[end])) ++end;
            if (end > at && is_word_at(content, at, end - at, target.stored))
                places.push_back(
                    {target.file, line + 1, static_cast<int>(at), static_cast<int>(end)});
        }
    }
    return places;
}

bool matches(const Target& target, const ProgramRecord& record, const Symbol& symbol) {
    if (symbol.stored != target.stored) return false;
    if (!target.parameter) return symbol.kind != SymbolKind::macro_parameter;
    return &record == target.record && symbol.kind == SymbolKind::macro_parameter &&
           symbol.place.file == target.file && symbol.place.line == target.line;
}

Place name_place(const Workspace& workspace, const ProgramRecord& record, const Symbol& symbol) {
    Place place = symbol.place;
    if (place.file < 0) return place;
    std::string_view line = workspace.text_of(record.paths[place.file]).line(place.line - 1);
    if (place.column >= 0 && place.end_column > place.column &&
        is_word_at(line, place.column, place.end_column - place.column, symbol.stored))
        return place;
    place.column = place.end_column = -1;
    for (size_t at = 0; at < line.size() && line[at] != ';'; ++at) {
        if (at > 0 && is_name_char(line[at - 1])) continue;
        size_t end = at;
        while (end < line.size() && is_name_char(line[end])) ++end;
        if (end > at && is_word_at(line, at, end - at, symbol.stored)) {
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
