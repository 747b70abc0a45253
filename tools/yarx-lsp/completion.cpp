// Completion: the program's labels, equates and macros (with their
// parameters), the parameters of the macro being written, and yarx's
// keywords: directives, instructions, registers and conditions. Names match
// as yarx compares them (any case, '$' ignored); keywords come in the case
// the word is typed in.
#include <cctype>
#include <set>

#include "features.hpp"
#include "lookup.hpp"
#include "source/keywords.hpp"

namespace lsp {

namespace {

// The protocol's CompletionItemKind numbers.
enum {
    item_function = 3,
    item_variable = 6,
    item_keyword = 14,
    item_constant = 21,
    item_enum_member = 20,
    item_method = 2,
    item_type_parameter = 25,
    item_operator = 24
};

struct KeywordClass {
    int kind;
    const char* detail;
};

KeywordClass classify(int token) {
    switch (token) {
    case TK_REG_A:
    case TK_REG8:
    case TK_REG_C:
    case TK_RP:
    case TK_REG_HL:
    case TK_REG_AF:
    case TK_REG_SP:
    case TK_INDEX_REG:
    case TK_MISCREG:
    case TK_REG_F: return {item_enum_member, "register"};
    case TK_COND:
    case TK_JR_COND: return {item_enum_member, "condition"};
    case TK_MOD:
    case TK_NOT:
    case TK_SHL:
    case TK_SHR: return {item_operator, "operator"};
    case TK_DEFB:
    case TK_DEFS:
    case TK_DEFW:
    case TK_DEFL:
    case TK_EQU:
    case TK_ORG:
    case TK_END:
    case TK_ELSE:
    case TK_ENDIF:
    case TK_IF:
    case TK_ENDM:
    case TK_MACRO:
    case TK_LIST:
    case TK_ARGPSEUDO:
    case TK_PHASE:
    case TK_DEPHASE:
    case TK_MIN_MAX: return {item_keyword, "directive"};
    default: return {item_keyword, "instruction"};
    }
}

int symbol_item_kind(SymbolKind kind) {
    switch (kind) {
    case SymbolKind::label: return item_function;
    case SymbolKind::equ: return item_constant;
    case SymbolKind::macro: return item_method;
    case SymbolKind::macro_parameter: return item_type_parameter;
    default: return item_variable;
    }
}

bool typed_upper(std::string_view prefix) {
    bool upper = false;
    for (char c : prefix) {
        if (std::islower(static_cast<unsigned char>(c))) return false;
        if (std::isupper(static_cast<unsigned char>(c))) upper = true;
    }
    return upper;
}

}  // namespace

json completion(const Workspace& workspace, const json& params, Encoding encoding) {
    const Text& text = workspace.text_of(document_path(params));
    Cursor cursor = cursor_of(params, text, encoding);
    std::string_view line = text.line(cursor.line);
    size_t begin = static_cast<size_t>(cursor.column);
    while (begin > 0 && is_name_char(line[begin - 1])) --begin;
    std::string_view prefix = line.substr(begin, cursor.column - begin);
    std::string wanted = stored_name(prefix);
    json items = json::array();
    std::set<std::string> seen;
    auto offer = [&](const std::string& label, int kind, const std::string& detail) {
        if (stored_name(label).compare(0, wanted.size(), wanted) != 0) return;
        if (!seen.insert(stored_name(label)).second) return;
        items.push_back({{"label", label},
                         {"kind", kind},
                         {"detail", detail},
                         {"filterText", stored_name(label)}});
    };
    for (const Program* program : workspace.programs_of(cursor.path)) {
        const ProgramRecord& record = *program->record;
        int file = record.find(cursor.path);
        int macro = enclosing_macro(workspace, record, file, cursor.line);
        for (const Symbol& d : record.definitions) {
            // A name a macro expansion invents (?b0000) is written nowhere.
            if (d.place.file >= 0 && name_place(workspace, record, d).column < 0) continue;
            if (d.kind == SymbolKind::macro_parameter) {
                if (macro && d.place.file == file && d.place.line == macro)
                    offer(d.written, item_type_parameter, "macro parameter");
                continue;
            }
            std::string detail = d.kind == SymbolKind::label   ? "label"
                                 : d.kind == SymbolKind::equ   ? "equ"
                                 : d.kind == SymbolKind::defl  ? "defl"
                                 : d.kind == SymbolKind::macro ? "macro"
                                                               : "min/max";
            if (d.kind == SymbolKind::macro) {
                std::string parameters;
                for (const Symbol& p : record.definitions)
                    if (p.kind == SymbolKind::macro_parameter && p.place.file == d.place.file &&
                        p.place.line == d.place.line) {
                        if (!parameters.empty()) parameters += ", ";
                        parameters += p.written;
                    }
                if (!parameters.empty()) detail.append(" ").append(parameters);
            }
            offer(d.written, symbol_item_kind(d.kind), detail);
        }
    }
    bool upper = typed_upper(prefix);
    for (const Item& keyword : keywords()) {
        if (is_non_standard(&keyword)) continue;  // yarx warns about these words
        std::string name = keyword.name;
        if (upper)
            for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        KeywordClass k = classify(keyword.kind);
        offer(name, k.kind, k.detail);
    }
    return items;
}

}  // namespace lsp
