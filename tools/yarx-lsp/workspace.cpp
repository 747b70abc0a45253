// The workspace: the open buffers, the main programs and their records.
#include "workspace.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "driver/driver.hpp"
#include "source/reader.hpp"
#include "uri.hpp"

namespace lsp {

namespace fs = std::filesystem;

bool is_source_name(const std::string& path) {
    return path.size() > 2 && path[path.size() - 2] == '.' &&
           (path.back() == 'z' || path.back() == 'Z');
}

void Workspace::open(const std::string& path, const std::string& uri, std::string text,
                     int version) {
    // A program that failed may have missed this file (an include not yet
    // saved): it runs again.
    if (programs_of(path).empty())
        for (auto& [main, program] : programs_)
            if (program.record && program.record->status != 0) program.stale = true;
    buffers_[path] = {uri, Text(std::move(text)), version};
    if (is_source_name(path)) candidates_.insert(path);
    changed(path);
}

Buffer* Workspace::buffer(const std::string& path) {
    auto at = buffers_.find(path);
    return at == buffers_.end() ? nullptr : &at->second;
}

void Workspace::close(const std::string& path) {
    if (buffers_.erase(path)) changed(path);
}

void Workspace::changed(const std::string& path) {
    disk_.erase(path);
    for (auto& [main, program] : programs_)
        if (main == path || (program.record && program.record->find(path) >= 0))
            program.stale = true;
    dirty_ = true;
}

std::vector<const Program*> Workspace::programs_of(const std::string& path) const {
    std::vector<const Program*> found;
    for (const auto& [main, program] : programs_)
        if (program.record && program.record->find(path) >= 0) found.push_back(&program);
    return found;
}

const Text& Workspace::text_of(const std::string& path) const {
    auto open = buffers_.find(path);
    if (open != buffers_.end()) return open->second.text;
    auto cached = disk_.find(path);
    if (cached != disk_.end()) return cached->second;
    // Read as the assembler reads it: a directory, device or FIFO has no text.
    std::vector<unsigned char> bytes;
    if (!load_file(path, bytes)) bytes.clear();
    std::string text(bytes.begin(), bytes.end());
    return disk_.emplace(path, Text(std::move(text))).first->second;
}

std::string Workspace::uri_of(const std::string& path) const {
    auto open = buffers_.find(path);
    return open != buffers_.end() ? open->second.uri : path_to_uri(path);
}

void Workspace::discover() {
    candidates_.clear();
    for (const auto& [path, buffer] : buffers_)
        if (is_source_name(path)) candidates_.insert(path);
    if (configured.empty()) {
        for (const std::string& root : roots) {
            std::error_code error;
            fs::recursive_directory_iterator walk(
                root, fs::directory_options::skip_permission_denied, error);
            size_t visited = 0;
            for (; !error && walk != fs::recursive_directory_iterator() && ++visited <= max_visited;
                 walk.increment(error)) {
                std::string name = walk->path().filename().string();
                if (walk->is_directory(error) && (name[0] == '.' || name == "node_modules")) {
                    walk.disable_recursion_pending();
                    continue;
                }
                std::string path = walk->path().lexically_normal().string();
                if (is_source_name(path) && walk->is_regular_file(error)) candidates_.insert(path);
                if (candidates_.size() >= max_candidates) break;
            }
        }
    }
    programs_.clear();
    discovered_ = true;
}

// The files that some program opens from another file (include or read).
std::set<std::string> Workspace::included() const {
    std::set<std::string> found;
    for (const auto& [main, program] : programs_) {
        if (!program.record) continue;
        const ProgramRecord& record = *program.record;
        for (const FileRead& read : record.files)
            if ((read.kind == FileKind::include || read.kind == FileKind::read) &&
                read.opened_from.file >= 0 && read.opened_from.file != read.file)
                found.insert(record.paths[read.file]);
    }
    return found;
}

// Brings the set of main programs in line with the setting, or with the
// include relations the last runs found; true when it changed.
bool Workspace::refresh_mains() {
    std::set<std::string> mains(configured.begin(), configured.end());
    if (configured.empty()) {
        std::set<std::string> inside = included();
        for (const std::string& path : candidates_)
            if (!inside.count(path)) mains.insert(path);
    }
    bool change = false;
    for (auto at = programs_.begin(); at != programs_.end();) {
        if (mains.count(at->first)) {
            ++at;
        } else {
            at = programs_.erase(at);
            change = true;
        }
    }
    for (const std::string& main : mains) {
        if (programs_.count(main)) continue;
        programs_[main].main = main;
        change = true;
    }
    return change;
}

bool Workspace::settled() const { return !dirty_; }

void Workspace::settle() {
    if (!discovered_) discover();
    disk_.clear();  // files may have changed behind the editor's back
    // Each round runs the new and stale programs; what they include decides
    // the mains of the next round. Include relations settle in a few rounds.
    for (int round = 0; round < 4; ++round) {
        bool change = refresh_mains();
        for (auto& [main, program] : programs_)
            if (program.stale) {
                run(program);
                change = true;
            }
        if (!change) break;
    }
    dirty_ = false;
}

namespace {

// Standard error goes to /dev/null while it lives.
class QuietStderr {
public:
    explicit QuietStderr(bool quiet) {
        if (!quiet) return;
        std::fflush(stderr);
        saved_ = ::dup(2);
        int null = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

// The working directory while it lives.
class InDirectory {
public:
    explicit InDirectory(const std::string& directory) {
        std::error_code error;
        saved_ = fs::current_path(error);
        entered_ = !error && ::chdir(directory.c_str()) == 0;
    }
    ~InDirectory() {
        if (entered_ && ::chdir(saved_.c_str()) != 0) {
            // The old directory has gone: stay where we are.
        }
    }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;
    bool entered() const { return entered_; }

private:
    fs::path saved_;
    bool entered_ = false;
};

}  // namespace

std::unique_ptr<ProgramRecord> Workspace::assemble(
    const std::string& main, const std::map<std::string, std::string>* replaced) const {
    std::string directory = fs::path(main).parent_path().string();
    std::string name = fs::path(main).filename().string();
    if (!name.empty() && name[0] == '-') name = "./" + name;  // never an option
    auto content = [&](const std::string& path, const Buffer& buffer) -> const std::string& {
        if (replaced) {
            auto found = replaced->find(path);
            if (found != replaced->end()) return found->second;
        }
        return buffer.text.str();
    };
    // Each buffer under its name relative to the main's directory and its
    // absolute name; names the run opens it by are added below.
    SourceOverlay overlay;
    for (const auto& [path, buffer] : buffers_) {
        overlay[path] = content(path, buffer);
        std::string relative = fs::path(path).lexically_relative(directory).string();
        if (!relative.empty()) overlay[relative] = overlay["./" + relative] = content(path, buffer);
        if (path == main) overlay[name] = content(path, buffer);
    }
    if (replaced)
        for (const auto& [path, text] : *replaced) {
            if (buffers_.count(path)) continue;
            overlay[path] = text;
            std::string relative = fs::path(path).lexically_relative(directory).string();
            if (!relative.empty()) overlay[relative] = overlay["./" + relative] = text;
            if (path == main) overlay[name] = text;
        }
    std::unique_ptr<ProgramRecord> record;
    for (int attempt = 0; attempt < 2; ++attempt) {
        InDirectory here(directory);
        if (!here.entered()) name = main;
        record = std::make_unique<ProgramRecord>(here.entered() ? directory : "/");
        auto as = std::make_unique<Assembler>();
        AssemblyRun request{{name}, false, record.get(), &overlay};
        {
            QuietStderr quiet_stderr(quiet);
            record->status = run_assembly(*as, request);
        }
        // A buffer opened under a name the overlay lacks: once more with it.
        bool missed = false;
        for (const FileRead& read : record->files) {
            const std::string& path = record->paths[read.file];
            auto open = buffers_.find(path);
            if (overlay.count(read.opened_as)) continue;
            if (open != buffers_.end()) {
                overlay[read.opened_as] = content(path, open->second);
                missed = true;
            } else if (replaced && replaced->count(path)) {
                overlay[read.opened_as] = replaced->at(path);
                missed = true;
            }
        }
        if (!missed) break;
    }
    return record;
}

void Workspace::run(Program& program) {
    program.record = assemble(program.main, nullptr);
    program.stale = false;
}

}  // namespace lsp
