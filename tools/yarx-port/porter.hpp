// The converter's state: the files of the program, its names and values,
// and the rewrite counts. Internal to yarx-port.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "expression.hpp"
#include "peer_lexer.hpp"
#include "port.hpp"
#include "source/keywords.hpp"

struct SourceFile {
    std::string path;      // as given or as resolved from the including file
    std::string absolute;  // normalised absolute path
    std::string main_dir;  // directory of the source that first reached it
    std::vector<std::string> lines;
    std::vector<long> sequence;                    // each line's place in the peer's reading order
    std::vector<std::string> globals;              // the global label in force at each line
    std::map<int, int> includes;                   // line -> file index (-1: not found)
    std::vector<std::pair<int, int>> temporaries;  // (line, number) of 1: labels
    bool scanned = false;
};

// The start of a statement: its label and what kind of line it is.
struct Head {
    enum Kind { none, statement, equate, macro_head, include } kind = none;
    std::string label;                // peer label name ("" if none)
    bool colon = false;               // the label had a colon
    int temporary = -1;               // a numeric temporary label N:
    size_t op = 0;                    // index of the mnemonic or directive
    size_t rest = 0;                  // index of the first operand token
    std::vector<std::string> params;  // macro_head: the parameter names
};

Head split_head(const LexedLine& lx);

// pasmo ignores a decimal number and blanks at the start of a line, as old
// assemblers wrote line numbers; the rest of the line reads as a line.
std::string without_line_number(const std::string& line);

// Reads the regular file `path` into `text`: "" or why it cannot.
std::string read_source_file(const std::string& path, std::string& text);

// The conditionals a line is in: (conditional, branch) pairs, outermost first.
using Branches = std::vector<std::pair<int, int>>;

struct Equate {
    std::vector<PeerToken> tokens;
    int assignments = 0;
    std::vector<Branches> branches;  // of each assignment
    bool known = false;
    bool evaluating = false;
    long value = 0;
    long sequence = 0;  // where the peer reads it
};

struct Definition {
    std::string peer;
    int file;
    int line;
    long sequence;
};

// A z80asm .x label outside macros: local to its file, whatever global
// labels come between its definition and its uses.
struct FileLocal {
    int definitions = 0;
    std::string qualified;  // the name the scan gave it: global label or file, '.', name
};

// The blocks around the line being scanned.
struct ScanBlocks {
    int macro_depth = 0;
    int repeat_depth = 0;
    int conditionals = 0;  // conditionals seen, to number them
    Branches branches;     // the conditionals open
};

// The org statements of the program. z80asm's org moves the location
// counter without writing a fill, as yarx's phase does; a single org before
// any byte stays an org.
struct OrgScan {
    int lines = 0;
    bool plain = true;  // not in a macro or a repeat, and no statement before it
    bool emitted_before = false;
};

// A converted file: its lines, and for each the 0-based line of the
// source it came from (-1 for lines of yarx-port's own).
struct ConvertedFile {
    std::vector<std::string> lines;
    std::vector<int> origins;
};

class Porter;

// Where a line is converted: its file, the last global label, macro state.
struct Scope {
    int file = 0;
    int line = 0;
    std::string global;
    bool in_macro = false;
    bool argument = false;         // converting a macro call's argument
    std::set<std::string> params;  // lower-case parameter names of the macro
    std::set<std::string> locals;  // lower-case LOCAL names of the macro
    const std::vector<std::pair<int, int>>* temporaries = nullptr;

    bool is_temporary_reference(const std::string& n) const;
    std::string resolve(Porter& p, const std::string& peer) const;
};

class Porter {
public:
    explicit Porter(const PortOptions& options);

    PortOptions opt;
    std::vector<SourceFile> files;
    std::map<std::string, int> file_index;
    std::map<std::string, int> counts;
    std::string root;  // -d: the directory the output tree mirrors
    int status = 0;

    // The index of the file, read on first use; -1 (and why) when it cannot be read.
    int load(const std::string& path, const std::string& main_dir, std::string* why = nullptr);
    void scan_file(int index, int depth, std::string& global);
    // The file converted, once: later calls give the same lines.
    const ConvertedFile& convert_file(int index);
    std::string output_path(int index) const;
    bool is_input(const std::string& path) const;  // one of the files read
    std::string include_name(int from, int target) const;

    void scan_blocks(const LexedLine& lx, const Head& h);
    // pasmo's PROC or ENDP, where the labels local to a label end.
    bool opens_scope(const LexedLine& lx, const Head& h) const;
    int scopes = 0;
    // A .x label that is local to its file (z80asm), not to a global label.
    bool file_local(const std::string& peer) const;
    // True when no two assignments of q can both be assembled: each pair is
    // in different branches of one conditional.
    static bool exclusive(const Equate& q);
    // True when the orgs of the program are written as phase blocks.
    bool org_as_phase() const {
        return opt.dialect == Dialect::c_like && (orgs.lines > 1 || !orgs.plain);
    }

    void fired(const char* rewrite);
    // One line as tokens, with the peer's escapes in strings.
    LexedLine lex(const std::string& line) const {
        if (opt.dialect == Dialect::pasmo) {
            return lex_line(without_line_number(line), Syntax::pasmo);
        }
        return lex_line(line, Syntax::z80asm);
    }
    void refuse(const SourceFile& f, int line, const std::string& why);

    std::string sanitize(const std::string& peer) const;
    // A local label (.x, or _x under --alocal): qualified by the global label.
    bool is_local(const std::string& peer) const;
    // The yarx name of `peer`; `qualified`: a local label already joined to
    // its global label by a '.', which is no character of the source.
    std::string yarx_name(const std::string& peer, bool qualified = false);
    bool is_defined(const std::string& peer) const;
    bool defined_before(const std::string& peer, long seq) const;
    bool is_keyword_name(const std::string& peer) const;
    std::optional<long> value_of(const std::string& peer);
    // The equate `peer` when a use at `seq` would get a wrong value in yarx:
    // the use comes before the equ line, whose value needs a later symbol.
    const Equate* forward_equate(const std::string& peer, long seq);
    ExprContext context(const Scope* scope);

    std::map<std::string, Definition> defined;           // lower-case yarx name -> first definition
    std::map<std::pair<int, int>, std::string> clashes;  // (file, line) -> message
    std::map<std::pair<int, int>, std::string> include_errors;  // an include that cannot be read
    std::map<std::string, Equate> equates;                      // lower-case peer name
    std::set<std::string> macros;                               // lower-case peer names
    // Macros whose bodies hold an operator, which may take part of the text
    // of an argument; and the outermost macro being defined, while scanning.
    std::set<std::string> operator_macros;
    std::string defining_macro;
    std::map<std::string, std::string> renamed;
    std::map<int, ConvertedFile> converted;
    std::map<std::pair<int, std::string>, FileLocal> file_locals;  // (file, lower-case name)
    ScanBlocks blocks;
    OrgScan orgs;
    int main_count = 0;  // the first files are the sources named on the command line
    long sequence = 0;

private:
    void note_definition(const std::string& peer, int file, int line);
};
