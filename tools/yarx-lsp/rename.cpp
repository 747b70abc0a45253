// Rename: a label, equate, macro or macro parameter, in every file of the
// programs that read the file. Refused when the new name is not a name, is
// a keyword, or is another symbol of those programs.
#include <cctype>
#include <set>

#include "features.hpp"
#include "lookup.hpp"
#include "source/keywords.hpp"

namespace lsp {

namespace {

// Names yarx keeps whole: a letter, '_', '?' or '@', then letters, digits,
// '_' or '&', at most 40 characters ('$' is dropped by yarx: refused).
std::string name_problem(const std::string& name) {
    if (name.empty()) return "the new name is empty";
    auto first = static_cast<unsigned char>(name[0]);
    if (!(std::isalpha(first) || name[0] == '_' || name[0] == '?' || name[0] == '@'))
        return "`" + name + "' is not a valid name";
    for (char c : name.substr(1)) {
        auto byte = static_cast<unsigned char>(c);
        if (!(std::isalnum(byte) || c == '_' || c == '&'))
            return "`" + name + "' is not a valid name";
    }
    if (name.size() > 40) return "`" + name + "' is longer than 40 characters";
    if (find_keyword(stored_name(name).c_str())) return "`" + name + "' is a keyword";
    return {};
}

Cursor cursor_in(const Workspace& workspace, const json& params, Encoding encoding) {
    return cursor_of(params, workspace.text_of(document_path(params)), encoding);
}

}  // namespace

json prepare_rename(const Workspace& workspace, const json& params, Encoding encoding) {
    Cursor cursor = cursor_in(workspace, params, encoding);
    auto target = target_at(workspace, cursor);
    if (!target) return nullptr;
    const Text& text = workspace.text_of(cursor.path);
    auto word = word_at(text.line(cursor.line), cursor.column);
    if (!word) return nullptr;
    return {{"range", range_of(text, cursor.line, word->begin, word->end, encoding)},
            {"placeholder", word->text}};
}

namespace {

// No other name of the programs may already be the new one (a new spelling
// of the same name is fine).
void refuse_clash(const std::vector<const Program*>& programs, const Target& target,
                  const std::string& name) {
    std::string stored = stored_name(name);
    if (stored == target.stored) return;
    for (const Program* program : programs)
        for (const auto* list : {&program->record->definitions, &program->record->uses})
            for (const Symbol& symbol : *list)
                if (symbol.stored == stored)
                    throw RequestError(request_failed,
                                       "`" + name + "' is already a name in this program");
}

// Where a program writes the target: its definitions and uses, and for a
// macro parameter its uses in the body.
std::vector<Place> written_places(const Workspace& workspace, const ProgramRecord& record,
                                  const Target& target) {
    std::vector<Place> places;
    for (const auto* list : {&record.definitions, &record.uses})
        for (const Symbol& symbol : *list)
            if (matches(target, record, symbol) && symbol.place.file >= 0)
                places.push_back(name_place(workspace, record, symbol));
    if (target.parameter && target.record == &record)
        for (const Place& place : parameter_uses(workspace, target)) places.push_back(place);
    return places;
}

}  // namespace

json rename(const Workspace& workspace, const json& params, Encoding encoding) {
    Cursor cursor = cursor_in(workspace, params, encoding);
    std::string name = params.at("newName").get<std::string>();
    auto target = target_at(workspace, cursor);
    if (!target) throw RequestError(request_failed, "no label, equate or macro here");
    std::string problem = name_problem(name);
    if (!problem.empty()) throw RequestError(request_failed, problem);
    auto programs = workspace.programs_of(cursor.path);
    refuse_clash(programs, *target, name);
    json changes = json::object();
    std::set<std::tuple<std::string, int, int>> done;
    for (const Program* program : programs) {
        const ProgramRecord& record = *program->record;
        for (const Place& place : written_places(workspace, record, *target)) {
            if (place.column < 0) continue;
            const std::string& path = record.paths[place.file];
            const Text& text = workspace.text_of(path);
            std::string_view line = text.line(place.line - 1);
            // Only where the name itself is written (not a macro call's line).
            if (place.end_column > static_cast<int>(line.size()) ||
                stored_name(line.substr(place.column, place.end_column - place.column)) !=
                    target->stored)
                continue;
            if (!done.emplace(path, place.line, place.column).second) continue;
            json& edits = changes[workspace.uri_of(path)];
            if (edits.is_null()) edits = json::array();
            edits.push_back({{"range", range_of(text, place.line - 1, place.column,
                                                place.end_column, encoding)},
                             {"newText", name}});
        }
    }
    return {{"changes", changes}};
}

}  // namespace lsp
