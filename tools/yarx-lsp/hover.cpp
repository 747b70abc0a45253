// Hover: a name's value, kind and definition; a statement's address and
// bytes.
#include <cstdio>
#include <filesystem>
#include <set>

#include "features.hpp"
#include "lookup.hpp"
#include "timing.hpp"

namespace lsp {

namespace {

const char* kind_name(SymbolKind kind) {
    switch (kind) {
    case SymbolKind::label: return "label";
    case SymbolKind::equ: return "equ";
    case SymbolKind::defl: return "defl";
    case SymbolKind::macro: return "macro";
    case SymbolKind::min_max: return "min/max";
    case SymbolKind::macro_parameter: return "macro parameter";
    }
    return "name";
}

// 0105h (261): four hex digits for 16-bit values, eight for the rest.
std::string value_text(int32_t value) {
    char text[48];
    auto bits = static_cast<uint32_t>(value);
    std::snprintf(text, sizeof text, bits <= 0xFFFF ? "%04Xh (%d)" : "%08Xh (%d)", bits, value);
    return text;
}

std::string symbol_text(const Workspace& workspace, const ProgramRecord& record, const Symbol& d) {
    std::string text = "`";
    text += d.written;
    text += "`: ";
    text += kind_name(d.kind);
    if (d.kind == SymbolKind::macro) {
        std::string parameters;
        for (const Symbol& p : record.definitions)
            if (p.kind == SymbolKind::macro_parameter && p.place.file == d.place.file &&
                p.place.line == d.place.line) {
                if (!parameters.empty()) parameters += ", ";
                parameters += p.written;
            }
        if (!parameters.empty()) text.append(" (").append(parameters).append(")");
    } else if (d.kind != SymbolKind::macro_parameter) {
        text.append(" ").append(value_text(d.value));
    }
    if (d.place.file >= 0) {
        (void)workspace;
        text.append("  \ndefined at ")
            .append(std::filesystem::path(record.paths[d.place.file]).filename().string())
            .append(":")
            .append(std::to_string(d.place.line));
    }
    return text;
}

std::string bytes_text(const std::vector<uint8_t>& bytes) {
    std::string text;
    char hex[4];
    for (size_t i = 0; i < bytes.size() && i < 32; ++i) {
        std::snprintf(hex, sizeof hex, i ? " %02X" : "%02X", bytes[i]);
        text += hex;
    }
    if (bytes.size() > 32) text += " ...";
    return text;
}

std::string statement_line(const Statement& s) {
    char address[16];
    std::snprintf(address, sizeof address, "%04Xh", static_cast<unsigned>(s.address) & 0xFFFFu);
    std::string line = address;
    if (s.bytes.empty()) return line;
    line.append(": ").append(bytes_text(s.bytes));
    // Data has no time, even where its bytes would make an instruction.
    if (s.kind != StatementKind::instruction) return line;
    std::string time = instruction_time_text(s.bytes);
    if (!time.empty()) line.append("  \n").append(time);
    return line;
}

// A macro call's expansion: where it starts, all its bytes, and the time
// of its instructions.
std::string expansion_text(const std::vector<const Statement*>& called) {
    std::vector<uint8_t> bytes;
    std::vector<const std::vector<uint8_t>*> instructions;
    const Statement* first = nullptr;
    for (const Statement* s : called) {
        if (s->bytes.empty()) continue;
        if (!first) first = s;
        bytes.insert(bytes.end(), s->bytes.begin(), s->bytes.end());
        if (s->kind == StatementKind::instruction) instructions.push_back(&s->bytes);
    }
    if (!first) return {};
    char address[16];
    std::snprintf(address, sizeof address, "%04Xh",
                  static_cast<unsigned>(first->address) & 0xFFFFu);
    std::string text = "expansion at ";
    text.append(address).append(", ").append(std::to_string(bytes.size())).append(" bytes: ");
    text.append(bytes_text(bytes));
    std::string time = instructions_time_text(instructions);
    if (!time.empty()) text.append("  \n").append(time);
    return text;
}

// The statements of a line: the code it makes itself; else, on a macro body
// line, the code of each expansion; on a macro call, its expansion; else its
// address.
std::string statement_text(const Workspace& workspace, const Cursor& cursor) {
    std::vector<const Statement*> direct, expanded, called;
    for (const Program* program : workspace.programs_of(cursor.path)) {
        const ProgramRecord& record = *program->record;
        int file = record.find(cursor.path);
        for (const Statement& s : record.statements) {
            if (s.kind == StatementKind::false_if || s.kind == StatementKind::listing_control)
                continue;
            if (s.body.file < 0 && s.place.file == file && s.place.line == cursor.line + 1)
                direct.push_back(&s);
            if (s.body.file == file && s.body.line == cursor.line + 1) expanded.push_back(&s);
            if (s.body.file >= 0 && s.place.file == file && s.place.line == cursor.line + 1)
                called.push_back(&s);
        }
    }
    bool code = false;
    for (const Statement* s : direct) code = code || !s->bytes.empty();
    if (!code && expanded.empty()) {
        std::string text = expansion_text(called);
        if (!text.empty()) return text;
    }
    const auto& chosen = code || expanded.empty() ? direct : expanded;
    std::vector<std::string> lines;
    std::set<std::string> seen;
    for (const Statement* s : chosen) {
        std::string line = statement_line(*s);
        if (seen.insert(line).second) lines.push_back(line);
        if (lines.size() >= 8) break;
    }
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty()) text += "\n\n";
        text += line;
    }
    return text;
}

}  // namespace

json hover(const Workspace& workspace, const json& params, Encoding encoding) {
    const Text& text = workspace.text_of(document_path(params));
    Cursor cursor = cursor_of(params, text, encoding);
    std::string value;
    if (auto target = target_at(workspace, cursor)) {
        std::set<std::string> seen;
        for (const Program* program : workspace.programs_of(cursor.path)) {
            const ProgramRecord& record = *program->record;
            for (const Symbol& d : record.definitions)
                if (matches(*target, record, d)) {
                    std::string part = symbol_text(workspace, record, d);
                    if (!seen.insert(part).second) continue;
                    if (!value.empty()) value += "\n\n";
                    value += part;
                }
        }
        if (value.empty()) value = "`" + target->stored + "`: undefined";
    } else {
        value = statement_text(workspace, cursor);
    }
    if (value.empty()) return nullptr;
    return {{"contents", {{"kind", "markdown"}, {"value", value}}}};
}

}  // namespace lsp
