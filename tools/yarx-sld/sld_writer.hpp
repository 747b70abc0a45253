// The SLD writer: the events of one assembly as the records of an SLD file.
//
// It keeps pass 2: each instruction is a T record at its run-time address,
// each label and equate an L record on the line that defines it (a symbol
// read by rsym on the rsym line), each comment with a debugger keyword a K
// record. Data (defb, defw, defs) gets no record: DeZog expects
// instructions only.
#pragma once

#include <string>

#include "core/run_observer.hpp"

// Which place of a macro expansion's lines DeZog shows: the call line (it
// steps over the macro) or the body line (it steps through the body).
enum class MacroLines { call, body };

class SldWriter final : public RunObserver {
public:
    explicit SldWriter(MacroLines macro_lines) : macro_lines_(macro_lines) {}
    void statement(const StatementEvent& event) override;
    void symbol_defined(const SymbolDefinedEvent& event) override;
    void file_opened(const FileEvent& event) override;
    // The whole file: the header, then the records in the order of the source.
    std::string text() const;

private:
    MacroLines macro_lines_;
    std::string source_;  // the main source, as opened
    std::string records_;
    bool in_definition_ = false;  // reading the lines of a macro definition
};
