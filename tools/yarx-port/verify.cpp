// yarx-port --verify: the peer on the originals, yarx in this process on
// the conversion (from memory, through the run record's in-memory sources),
// and the first difference of the images traced back through the run
// record's statement events to the converted line and the source line.
#include "verify.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "core/assembler.hpp"
#include "core/run_observer.hpp"
#include "driver/driver.hpp"
#include "porter.hpp"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A private directory for the two images, removed at the end.
class TempDir {
public:
    TempDir() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/yarx-port-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data()) != nullptr) path = name.data();
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    std::string path;
};

std::string read_image(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the peer in `dir` with its output in `log`: its exit status, or -1
// after a message when it cannot be started.
int run_peer(const std::vector<std::string>& words, const std::string& dir,
             const std::string& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        std::fprintf(stderr, "yarx-port: --verify: cannot run %s (%s)\n", argv[0],
                     std::strerror(error));
        return -1;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The peer's command line, run in the main source's directory, where the
// peers look for include files (as the programs' own build commands run them).
std::vector<std::string> peer_command(const Porter& p, const std::string& peer,
                                      const std::string& source, const std::string& image) {
    std::vector<std::string> words = {peer};
    if (peer == "pasmo" && p.opt.autolocal) words.push_back("--alocal");
    for (const std::string& dir : p.opt.include_dirs) {
        std::error_code ec;
        fs::path absolute = fs::absolute(dir, ec);
        words.push_back("-I");
        words.push_back(ec ? dir : absolute.string());
    }
    if (peer == "pasmo") {
        words.insert(words.end(), {"--bin", source, image});
    } else {
        words.insert(words.end(), {"-o", image, source});
    }
    return words;
}

// The lines of the converted program that made bytes, in image order.
struct Made {
    int32_t offset;
    int32_t address;
    int count;
    std::string file;  // as yarx opened it
    int line;          // 1-based
};

class ImageRecord : public RunObserver {
public:
    std::vector<Made> made;
    void statement(const StatementEvent& e) override {
        if (e.byte_count > 0 || e.kind == StatementKind::reserved) {
            made.push_back({e.object_offset, e.address, e.byte_count, std::string(e.place.file),
                            e.place.line});
        }
    }
};

std::string hex(long v, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*lXh", digits, v);
    std::string s = buf;
    return std::isdigit(static_cast<unsigned char>(s[0])) ? s : "0" + s;
}

class Verifier {
public:
    Verifier(Porter& p, const std::string& peer) : p(p), peer(peer) {}

    int run(const std::string& source) {
        TempDir dir;
        std::error_code ec;
        if (!dir.path.empty()) dir.path = fs::absolute(dir.path, ec).string();
        if (dir.path.empty()) {
            std::fputs("yarx-port: --verify: cannot make a temporary directory\n", stderr);
            return 1;
        }
        std::string peer_image = dir.path + "/peer.bin";
        std::string yarx_image = dir.path + "/yarx.bin";
        std::string log = dir.path + "/peer.log";
        if (!convert(source)) return 1;
        const SourceFile& main = p.files[0];
        std::string name = fs::path(main.absolute).filename().string();
        int status = run_peer(peer_command(p, peer, name, peer_image), main.main_dir, log);
        if (status < 0) return 1;
        if (status != 0) {
            std::fprintf(stderr, "yarx-port: --verify: %s failed on %s (status %d):\n%s",
                         peer.c_str(), source.c_str(), status, read_image(log).c_str());
            return 1;
        }
        if (!assemble(source, yarx_image)) return 1;
        return compare(read_image(peer_image), read_image(yarx_image));
    }

private:
    Porter& p;
    std::string peer;
    SourceOverlay overlay;
    std::map<std::string, int> file_of;  // the name yarx opens -> file index
    ImageRecord record;

    // Every file converted, under the names the converted include lines give.
    bool convert(const std::string& source) {
        for (size_t i = 0; i < p.files.size(); i++) {
            int index = static_cast<int>(i);
            std::string name = index == 0 ? source : p.include_name(0, index);
            std::string text;
            for (const std::string& line : p.convert_file(index).lines) text += line + "\n";
            overlay[name] = text;
            file_of[name] = index;
        }
        if (p.status != 0) {
            std::fputs("yarx-port: --verify: not run, as lines of the program were refused\n",
                       stderr);
            return false;
        }
        return true;
    }

    bool assemble(const std::string& source, const std::string& image) {
        auto as = std::make_unique<Assembler>();
        AssemblyRun run;
        // The listing goes to a file of its own, so that nothing of the run
        // reaches standard output, which may carry the converted text.
        run.arguments = {"-x", image + ".lst", "-o", image, source};
        run.write_outputs = true;
        run.observer = &record;
        run.overlay = &overlay;
        if (run_assembly(*as, run) != 0) {
            std::fputs("yarx-port: --verify: yarx reported errors in the converted program\n",
                       stderr);
            return false;
        }
        return true;
    }

    int compare(const std::string& theirs, const std::string& ours) {
        size_t common = std::min(theirs.size(), ours.size());
        size_t at = 0;
        while (at < common && theirs[at] == ours[at]) at++;
        if (at == common && theirs.size() == ours.size()) {
            std::fprintf(stderr, "yarx-port: --verify: %s and yarx make the same %zu bytes\n",
                         peer.c_str(), ours.size());
            return 0;
        }
        const Made* m = made_at(static_cast<int32_t>(at));
        long address = m ? m->address + (static_cast<long>(at) - m->offset) : static_cast<long>(at);
        if (at < common) {
            std::fprintf(stderr,
                         "yarx-port: --verify: the images differ at address %s (byte %zu): "
                         "%s %s, yarx %s\n",
                         hex(address & 0xFFFF, 4).c_str(), at, peer.c_str(),
                         hex(static_cast<unsigned char>(theirs[at]), 2).c_str(),
                         hex(static_cast<unsigned char>(ours[at]), 2).c_str());
        } else {
            std::fprintf(stderr,
                         "yarx-port: --verify: the images differ in length from address %s "
                         "(byte %zu): %s %zu bytes, yarx %zu\n",
                         hex(address & 0xFFFF, 4).c_str(), at, peer.c_str(), theirs.size(),
                         ours.size());
        }
        if (m != nullptr) show_lines(*m);
        return 1;
    }

    // The statement that made byte `at`, or failing that the last one before it.
    const Made* made_at(int32_t at) const {
        const Made* best = nullptr;
        for (const Made& m : record.made) {
            if (m.offset <= at && at < m.offset + m.count) return &m;
            if (m.offset <= at && (best == nullptr || m.offset >= best->offset)) best = &m;
        }
        return best;
    }

    void show_lines(const Made& m) {
        auto f = file_of.find(m.file);
        if (f == file_of.end()) return;
        const ConvertedFile& c = p.convert_file(f->second);
        size_t line = static_cast<size_t>(m.line - 1);
        if (line >= c.lines.size()) return;
        const SourceFile& original = p.files[static_cast<size_t>(f->second)];
        int from = c.origins[line];
        if (from >= 0) {
            std::fprintf(stderr, "%s:%d: original:  %s\n", original.path.c_str(), from + 1,
                         original.lines[static_cast<size_t>(from)].c_str());
        }
        std::fprintf(stderr, "%s:%d: converted: %s\n", converted_name(f->second).c_str(), m.line,
                     c.lines[line].c_str());
    }

    // Where the user finds the converted file.
    std::string converted_name(int index) const {
        if (!p.opt.output_dir.empty()) return p.output_path(index);
        if (!p.opt.output.empty() && index == 0) return p.opt.output;
        return p.files[static_cast<size_t>(index)].path + " (converted)";
    }
};

}  // namespace

bool is_verify_peer(const std::string& peer) { return peer == "pasmo" || peer == "z80asm"; }

int verify_conversion(Porter& p, const std::string& source, const std::string& peer) {
    Verifier v(p, peer);
    return v.run(source);
}
