// Go to definition and find references.
#include <algorithm>
#include <set>
#include <tuple>

#include "features.hpp"
#include "lookup.hpp"

namespace lsp {

namespace {

// Adds a location once.
void add(json& list, json location) {
    if (std::find(list.begin(), list.end(), location) == list.end())
        list.push_back(std::move(location));
}

// In file, line and column order.
void sort_locations(json& list) {
    std::sort(list.begin(), list.end(), [](const json& a, const json& b) {
        auto key = [](const json& l) {
            return std::make_tuple(l["uri"].get<std::string>(),
                                   l["range"]["start"]["line"].get<int>(),
                                   l["range"]["start"]["character"].get<int>());
        };
        return key(a) < key(b);
    });
}

// The file an include or read on the cursor's line opens.
json opened_file(const Workspace& workspace, const Cursor& cursor) {
    json list = json::array();
    for (const Program* program : workspace.programs_of(cursor.path)) {
        const ProgramRecord& record = *program->record;
        int file = record.find(cursor.path);
        for (const FileRead& read : record.files)
            if (read.kind != FileKind::rsym && read.opened_from.file == file &&
                read.opened_from.line == cursor.line + 1)
                add(list, {{"uri", workspace.uri_of(record.paths[read.file])},
                           {"range",
                            {{"start", {{"line", 0}, {"character", 0}}},
                             {"end", {{"line", 0}, {"character", 0}}}}}});
    }
    return list;
}

Cursor cursor_in(const Workspace& workspace, const json& params, Encoding encoding) {
    return cursor_of(params, workspace.text_of(document_path(params)), encoding);
}

}  // namespace

json definition(const Workspace& workspace, const json& params, Encoding encoding) {
    Cursor cursor = cursor_in(workspace, params, encoding);
    json list = opened_file(workspace, cursor);
    if (!list.empty()) return list;
    auto target = target_at(workspace, cursor);
    if (!target) return nullptr;
    for (const Program* program : workspace.programs_of(cursor.path)) {
        const ProgramRecord& record = *program->record;
        for (const Symbol& d : record.definitions)
            if (matches(*target, record, d) && d.place.file >= 0)
                add(list,
                    location_of(workspace, record, name_place(workspace, record, d), encoding));
    }
    sort_locations(list);
    return list.empty() ? json(nullptr) : list;
}

json references(const Workspace& workspace, const json& params, Encoding encoding) {
    Cursor cursor = cursor_in(workspace, params, encoding);
    auto target = target_at(workspace, cursor);
    json list = json::array();
    if (!target) return list;
    bool declarations = params.contains("context") && params["context"].is_object() &&
                        params["context"].value("includeDeclaration", false);
    for (const Program* program : workspace.programs_of(cursor.path)) {
        const ProgramRecord& record = *program->record;
        if (declarations)
            for (const Symbol& d : record.definitions)
                if (matches(*target, record, d) && d.place.file >= 0)
                    add(list,
                        location_of(workspace, record, name_place(workspace, record, d), encoding));
        for (const Symbol& use : record.uses)
            if (matches(*target, record, use) && use.place.file >= 0)
                add(list,
                    location_of(workspace, record, name_place(workspace, record, use), encoding));
        if (target->parameter && target->record == &record)
            for (const Place& place : parameter_uses(workspace, *target))
                add(list, location_of(workspace, record, place, encoding));
    }
    sort_locations(list);
    return list;
}

}  // namespace lsp
