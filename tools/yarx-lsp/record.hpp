// What one assembly of a main program did, as the run record tells it:
// statements, symbols, diagnostics and files, with their places turned
// into absolute file names.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/run_observer.hpp"

namespace lsp {

// A place in a file: `file` indexes ProgramRecord::paths (-1: no place);
// lines from 1, byte columns from 0, -1 where unknown.
struct Place {
    int file = -1;
    int line = 0;
    int column = -1;
    int end_column = -1;
};

struct Statement {
    StatementKind kind = StatementKind::directive;
    Place place;  // the line, or the outermost macro call's line
    Place body;   // inside an expansion: the body line
    int32_t address = 0;
    std::vector<uint8_t> bytes;
};

struct Symbol {
    std::string written;  // as the source spells it
    std::string stored;   // as the item table keeps it
    SymbolKind kind = SymbolKind::label;
    int32_t value = 0;
    Place place;
    bool declared = true;  // uses only: known when it was used
};

struct Diagnostic {
    DiagnosticKind kind = DiagnosticKind::line_error;
    char letter = 0;
    std::string text;
    Place place;
};

struct FileRead {
    FileKind kind = FileKind::source;
    int file = -1;
    std::string opened_as;  // the name the assembly opened
    Place opened_from;
};

class ProgramRecord : public RunObserver {
public:
    // `directory`: the working directory of the run, against which the
    // names the assembly opens are read.
    explicit ProgramRecord(std::string directory) : directory_(std::move(directory)) {}

    void statement(const StatementEvent& event) override;
    void symbol_defined(const SymbolDefinedEvent& event) override;
    void symbol_used(const SymbolUsedEvent& event) override;
    void diagnostic(const DiagnosticEvent& event) override;
    void file_opened(const FileEvent& event) override;

    // The index of an absolute file name in `paths`, entered on first use.
    int intern(const std::string& path);
    // The index of a file name if the run met it, else -1.
    int find(const std::string& path) const;

    std::vector<std::string> paths;       // absolute file names
    std::vector<Statement> statements;    // pass 2, in order
    std::vector<Symbol> definitions;      // one per name and place, last pass's value
    std::vector<Symbol> uses;             // one per name and place
    std::vector<Diagnostic> diagnostics;  // each once
    std::vector<FileRead> files;          // every opening, in order
    int status = 0;                       // the run's exit status

private:
    Place place_of(const SourcePlace& place);
    std::string directory_;
    std::unordered_map<std::string, int> by_path_;
    std::unordered_map<std::string, int> by_name_;  // names as opened
    std::map<std::tuple<std::string, int, int, int>, size_t> definition_at_;
    std::map<std::tuple<std::string, int, int, int>, size_t> use_at_;
    std::map<std::tuple<int, std::string, int, int, int>, bool> diagnostic_seen_;
};

}  // namespace lsp
