// The SLD writer: the events of one assembly as the records of an SLD file.
//
// It keeps pass 2: each instruction is a T record at its run-time address,
// each label and equate an L record on the line that defines it (a symbol
// read by rsym on the rsym line), each comment with a debugger keyword a K
// record. Data (defb, defw, defs) gets no record: DeZog expects
// instructions only.
//
// DeZog compares file names as strings, so one file keeps one name: the
// first name it was opened by (./a.z, then a.z, both become ./a.z).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/run_observer.hpp"
#include "sld_records.hpp"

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
    // A file name the records need that an SLD file cannot hold (it has a
    // '|', the field separator, or a line break), or empty. The first one.
    const std::string& unwritable_name() const { return unwritable_; }
    // The places of comments with a debugger keyword and a '|' (which
    // DeZog would take as the end of the comment), given no K record.
    const std::vector<std::string>& comments_left_out() const { return left_out_; }

private:
    // The name the records give the file opened as `name`.
    std::string_view record_name(std::string_view name);
    SldPlaces places(const SourcePlace& place, const SourcePlace& body);

    MacroLines macro_lines_;
    std::string source_;  // the main source, as opened
    // Each name met, to the name written for its file; the names written.
    std::map<std::string, std::string, std::less<>> names_;
    std::vector<std::string> written_names_;
    std::string unwritable_;
    std::vector<std::string> left_out_;
    std::string records_;
    bool in_definition_ = false;  // reading the lines of a macro definition
};
