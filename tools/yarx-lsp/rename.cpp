// Rename: a label, equate, macro or macro parameter, in every file of the
// programs that read the file. Refused when the new name is not a name, is
// a keyword, or is another symbol of those programs, and when the renamed
// text would not assemble to the same code (a use it cannot edit).
#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <tuple>
#include <vector>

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

// One place to edit: a file's line (from 0) and byte columns.
struct Edit {
    int line = 0;
    int column = 0;
    int end_column = 0;
    bool operator<(const Edit& other) const {
        return std::tie(line, column) < std::tie(other.line, other.column);
    }
};

// What a program tells of its names and messages, for comparing a run of
// the renamed text with the run it came from: the names defined (`from`
// read as `to`), their kinds and values (a macro's value is where its body
// is stored, which the new name's length may move), and every message.
using Names = std::vector<std::tuple<std::string, int, int32_t>>;
using Messages = std::vector<std::tuple<int, char, std::string>>;

Names names_of(const ProgramRecord& record, const std::string& from, const std::string& to) {
    Names names;
    for (const Symbol& d : record.definitions) {
        if (d.kind == SymbolKind::macro_parameter) continue;
        names.emplace_back(!from.empty() && d.stored == from ? to : d.stored,
                           static_cast<int>(d.kind), d.kind == SymbolKind::macro ? 0 : d.value);
    }
    std::sort(names.begin(), names.end());
    return names;
}

Messages messages_of(const ProgramRecord& record) {
    Messages messages;
    for (const Diagnostic& d : record.diagnostics)
        messages.emplace_back(static_cast<int>(d.kind), d.letter, d.text);
    std::sort(messages.begin(), messages.end());
    return messages;
}

// The renamed files must assemble as before, code, messages and names,
// the new name in place of the old: a use the edits miss (a name that a
// macro body pieces together from an argument, say) shows there.
void refuse_changed_code(const Workspace& workspace, const std::vector<const Program*>& programs,
                         const std::map<std::string, std::string>& renamed, const Target& target,
                         const std::string& name) {
    std::string from = target.parameter ? std::string() : target.stored;
    std::string refusal = "renamed, the program would not assemble to the same code (a use of `" +
                          target.stored +
                          "' that cannot be edited, such as a name a macro pieces together): "
                          "not renamed";
    for (const Program* program : programs) {
        const ProgramRecord& before = *program->record;
        auto after = workspace.assemble(program->main, &renamed);
        if (after->status != before.status || !same_code(before, *after) ||
            messages_of(*after) != messages_of(before) ||
            names_of(*after, {}, {}) != names_of(before, from, stored_name(name)))
            throw RequestError(request_failed, refusal);
    }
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
    std::map<std::string, std::set<Edit>> edits;  // by absolute file name
    for (const Program* program : programs) {
        const ProgramRecord& record = *program->record;
        for (const Place& place : written_places(workspace, record, *target)) {
            if (place.column < 0) continue;
            const std::string& path = record.paths[place.file];
            std::string_view line = workspace.text_of(path).line(place.line - 1);
            // Only where the name itself is written (not a macro call's line).
            if (place.end_column > static_cast<int>(line.size()) ||
                stored_name(line.substr(place.column, place.end_column - place.column)) !=
                    target->stored)
                continue;
            edits[path].insert({place.line - 1, place.column, place.end_column});
        }
    }
    // The new texts, each edited from its end so that earlier offsets hold.
    std::map<std::string, std::string> renamed;
    for (const auto& [path, places] : edits) {
        Text text = workspace.text_of(path);
        for (auto edit = places.rbegin(); edit != places.rend(); ++edit)
            text.replace(text.offset(edit->line, edit->column, Encoding::utf8),
                         text.offset(edit->line, edit->end_column, Encoding::utf8), name);
        renamed[path] = text.str();
    }
    refuse_changed_code(workspace, programs, renamed, *target, name);
    json changes = json::object();
    for (const auto& [path, places] : edits) {
        const Text& text = workspace.text_of(path);
        json& list = changes[workspace.uri_of(path)];
        list = json::array();
        for (const Edit& edit : places)
            list.push_back(
                {{"range", range_of(text, edit.line, edit.column, edit.end_column, encoding)},
                 {"newText", name}});
    }
    return {{"changes", changes}};
}

}  // namespace lsp
