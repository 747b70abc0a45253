// The workspace: the open buffers, the main programs and the record of
// each one's last assembly.
//
// A main program is assembled with its own directory as the working
// directory, as a user runs `yarx prog.z` beside it: the names it opens
// (includes, read, rsym) are read against that directory, and every place
// in its record is turned into an absolute file name from there. Open
// buffers are handed to the assembly in place of the files, under every
// name the assembly may open them by.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "record.hpp"
#include "text.hpp"

namespace lsp {

struct Buffer {
    std::string uri;  // as the client names it
    Text text;
    int version = 0;
};

struct Program {
    std::string main;  // absolute file name
    std::unique_ptr<ProgramRecord> record;
    bool stale = true;
};

// Workspace searches for main programs stop after this many .z files.
constexpr size_t max_candidates = 2000;
// ... or after visiting this many entries of a folder.
constexpr size_t max_visited = 100000;

class Workspace {
public:
    std::vector<std::string> roots;       // the workspace folders
    std::vector<std::string> configured;  // yarx.main, absolute; empty: every .z no other includes
    bool quiet = true;                    // yarx's own messages on standard error go to /dev/null

    void open(const std::string& path, const std::string& uri, std::string text, int version);
    Buffer* buffer(const std::string& path);
    void close(const std::string& path);
    // A file's text changed: the programs that read it are stale.
    void changed(const std::string& path);
    // The roots or the setting changed: find the main programs again.
    void rediscover() {
        discovered_ = false;
        dirty_ = true;
    }
    // Runs every stale program (and finds the mains first when needed).
    void settle();
    bool settled() const;

    const std::map<std::string, Program>& programs() const { return programs_; }
    // The programs whose last assembly read `path`.
    std::vector<const Program*> programs_of(const std::string& path) const;
    // The text of a file: its buffer, else the file (empty if unreadable).
    const Text& text_of(const std::string& path) const;
    std::string uri_of(const std::string& path) const;
    // One assembly of a main program, with the texts of `replaced` (if not
    // null, by absolute file name) in place of those files; the
    // workspace's own records stay as they are.
    std::unique_ptr<ProgramRecord> assemble(
        const std::string& main, const std::map<std::string, std::string>* replaced) const;

private:
    void discover();
    bool refresh_mains();
    void run(Program& program);
    std::set<std::string> included() const;
    std::map<std::string, Buffer> buffers_;
    std::map<std::string, Program> programs_;
    std::set<std::string> candidates_;
    bool discovered_ = false;
    bool dirty_ = true;  // a change since the last settle
    mutable std::map<std::string, Text> disk_;
};

// Whether a file name ends in .z (any case): a candidate main program.
bool is_source_name(const std::string& path);

}  // namespace lsp
