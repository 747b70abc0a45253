// Formatting: every statement of a file laid out at tab stops. A file that
// does not assemble is refused, and so is a layout that would change what
// any program makes of it: the new text is assembled before it is offered.
#include "features.hpp"
#include "layout.hpp"
#include "lookup.hpp"

namespace lsp {

namespace {

bool assembles(const ProgramRecord& record) {
    if (record.status != 0) return false;
    for (const Diagnostic& d : record.diagnostics)
        if (d.kind != DiagnosticKind::warning) return false;
    return true;
}

std::string formatted(const Text& text, const std::vector<const Program*>& programs) {
    auto is_macro = [&](std::string_view stored) {
        for (const Program* program : programs)
            for (const Symbol& d : program->record->definitions)
                if (d.kind == SymbolKind::macro && d.stored == stored) return true;
        return false;
    };
    // DOS line ends stay DOS line ends.
    const char* newline = text.str().find("\r\n") != std::string::npos ? "\r\n" : "\n";
    std::string out;
    for (int i = 0; i < text.line_count(); ++i) {
        std::string_view line = text.line(i);
        bool last = i + 1 == text.line_count();
        if (last && line.empty()) break;  // the text ends with a newline
        auto parts = split_line(line, is_macro);
        if (parts) {
            out += join_line(*parts);
        } else {
            size_t end = line.size();
            while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
            out += line.substr(0, end);
        }
        if (!last) out += newline;
    }
    return out;
}

}  // namespace

bool same_code(const ProgramRecord& a, const ProgramRecord& b) {
    if (a.statements.size() != b.statements.size()) return false;
    for (size_t i = 0; i < a.statements.size(); ++i)
        if (a.statements[i].address != b.statements[i].address ||
            a.statements[i].bytes != b.statements[i].bytes)
            return false;
    return true;
}

json formatting(const Workspace& workspace, const json& params, Encoding encoding) {
    std::string path = document_path(params);
    const Text& text = workspace.text_of(path);
    auto programs = workspace.programs_of(path);
    if (programs.empty()) throw RequestError(request_failed, "no program assembles this file");
    for (const Program* program : programs)
        if (!assembles(*program->record))
            throw RequestError(request_failed, "the file does not assemble: not formatted");
    std::string result = formatted(text, programs);
    if (result == text.str()) return json::array();
    for (const Program* program : programs) {
        std::map<std::string, std::string> replaced{{path, result}};
        auto trial = workspace.assemble(program->main, &replaced);
        if (!assembles(*trial) || !same_code(*program->record, *trial))
            throw RequestError(request_failed, "the layout would change the code: not formatted");
    }
    // One edit over the whole text, ending at its last character.
    int last = text.line_count() - 1;
    int end = character_of(text.line(last), static_cast<int>(text.line(last).size()), encoding);
    return json::array({{{"range",
                          {{"start", {{"line", 0}, {"character", 0}}},
                           {"end", {{"line", last}, {"character", end}}}}},
                         {"newText", result}}});
}

}  // namespace lsp
