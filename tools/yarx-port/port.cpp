// yarx-port: reading the sources, the names of the program, and the files
// written. The statements themselves are converted in statements.cpp.
#include "port.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "output/output_file.hpp"
#include "output/output_files.hpp"
#include "porter.hpp"
#include "verify.hpp"

namespace fs = std::filesystem;

const char* const rewrite_names[] = {
    "numbers",           // $FF 0xFF #FF FFh %01 0b01 -> 0FFh 01b
    "characters",        // character constants yarx cannot spell as a quote
    "operators",         // & | ^ ~ << >> % ! == ... -> yarx words or values
    "precedence",        // [ ] added to keep the peer's order of operations
    "grouping",          // ( ) for grouping -> [ ]
    "high-low",          // HIGH x / LOW x
    "org",               // .org
    "data-bytes",        // .db defm dm .byte .ascii .asciz, "" dropped
    "data-words",        // .dw .word
    "space",             // .ds .block, ds n,fill, align
    "equates",           // .equ = -> equ / defl
    "include",           // include names resolved from the including file
    "incbin",            // binary include written as defb
    "end",               // .end
    "conditionals",      // if/ifdef/ifndef/else/endif with known values
    "repeats",           // rept/dup/endr written out
    "macros",            // macro header forms, local labels, calls
    "label-colons",      // label without a colon
    "equ-colons",        // name: equ -> name equ
    "layout",            // [label:]<TAB>mnemonic<TAB>operands
    "split-statements",  // a : b on one line
    "local-labels",      // .x qualified by its global label
    "temporary-labels",  // 1: with 1b / 1f
    "keyword-names",     // names that are yarx keywords renamed
    "name-characters",   // characters yarx names cannot hold
    "ex-af",             // ex af,af -> ex af,af'
    "index-halves",      // ld ixh,a ... as bytes
    "comments",          // comments kept
};
const int rewrite_count = sizeof rewrite_names / sizeof rewrite_names[0];

namespace {

// Splits a file's text into lines without their line ends.
void split_lines(const std::string& text, std::vector<std::string>& lines) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
}

}  // namespace

std::string without_line_number(const std::string& line) {
    size_t digits = 0;
    while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) {
        digits++;
    }
    size_t rest = digits;
    while (rest < line.size() && (line[rest] == ' ' || line[rest] == '\t')) {
        rest++;
    }
    return digits > 0 && rest > digits ? line.substr(rest) : line;
}

// Only a regular file is read: a device or a FIFO named as a source or an
// include would never end or would block. O_NONBLOCK keeps the open of a
// FIFO from waiting for a writer.
std::string read_source_file(const std::string& path, std::string& text) {
    int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        return path.empty() ? std::strerror(ENOENT) : std::strerror(errno);
    }
    struct stat info {};
    std::string why;
    if (::fstat(fd, &info) != 0) {
        why = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        why = "not a regular file";
    }
    char chunk[65536];
    while (why.empty()) {
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) why = std::strerror(errno);
        if (got <= 0) break;
        text.append(chunk, static_cast<size_t>(got));
    }
    ::close(fd);
    return why;
}

Porter::Porter(const PortOptions& options) : opt(options) {
    for (int i = 0; i < rewrite_count; i++) {
        counts[rewrite_names[i]] = 0;
    }
}

void Porter::fired(const char* rewrite) { counts[rewrite]++; }

void Porter::refuse(const SourceFile& f, int line, const std::string& why) {
    std::fprintf(stderr, "%s:%d: cannot convert: %s\n", f.path.c_str(), line + 1, why.c_str());
    status = 1;
}

// The normalised absolute name of `path`, by which a file read twice is
// known; lexical only when the file system cannot say (a loop, a name too
// long, a directory that may not be searched).
static std::string file_key(const std::string& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    if (ec) {
        return path;
    }
    fs::path key = fs::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal().string() : key.string();
}

int Porter::load(const std::string& path, const std::string& main_dir, std::string* why) {
    std::string key = file_key(path);
    auto it = file_index.find(key);
    if (it != file_index.end()) {
        return it->second;
    }
    SourceFile f;
    f.path = path;
    f.absolute = key;
    f.main_dir = main_dir;
    std::string text;
    std::string failure = read_source_file(path, text);
    if (!failure.empty()) {
        if (why != nullptr) *why = failure;
        return -1;
    }
    split_lines(text, f.lines);
    int index = static_cast<int>(files.size());
    files.push_back(std::move(f));
    file_index[key] = index;
    return index;
}

// ---- names ----

std::string Porter::sanitize(const std::string& peer) const {
    std::string s;
    for (size_t i = 0; i < peer.size(); i++) {
        char c = peer[i];
        if (c == '$') {
            continue;
        }
        if (c == '.' || ((c == '?' || c == '@') && !s.empty())) {
            c = '_';
        }
        s += c;
    }
    if (s.size() > 40) {
        s.resize(40);
    }
    return s;
}

bool Porter::is_local(const std::string& peer) const {
    return peer.size() > 1 && (peer[0] == '.' || (opt.autolocal && peer[0] == '_'));
}

void Porter::note_definition(const std::string& peer, int file, int line) {
    std::string base = sanitize(peer);
    std::string key = lower_text(base);
    auto it = defined.find(key);
    if (it == defined.end()) {
        defined[key] = {peer, file, line, sequence};
        return;
    }
    if (it->second.peer != peer) {
        clashes[{file, line}] = "the names " + it->second.peer + " and " + peer +
                                " are the same name in yarx (names differ only in case or in "
                                "characters yarx drops)";
    }
}

bool Porter::is_defined(const std::string& peer) const {
    return defined.count(lower_text(sanitize(peer))) != 0;
}

bool Porter::defined_before(const std::string& peer, long seq) const {
    auto it = defined.find(lower_text(sanitize(peer)));
    return it != defined.end() && it->second.sequence < seq;
}

std::string Porter::yarx_name(const std::string& peer, bool qualified) {
    std::string base = sanitize(peer);
    if (base != peer && !qualified) {
        fired("name-characters");
    }
    auto it = renamed.find(peer);
    if (it != renamed.end()) {
        return it->second;
    }
    std::string name = base;
    while (find_keyword(lower_text(name).c_str()) != nullptr ||
           (name != base && defined.count(lower_text(name)) != 0)) {
        name += '_';
    }
    renamed[peer] = name;
    return name;
}

bool Porter::is_keyword_name(const std::string& peer) const {
    return find_keyword(lower_text(sanitize(peer)).c_str()) != nullptr;
}

std::optional<long> Porter::value_of(const std::string& peer) {
    auto it = equates.find(lower_text(peer));
    if (it == equates.end() || it->second.assignments != 1 || it->second.evaluating) {
        return std::nullopt;
    }
    Equate& q = it->second;
    if (q.known) {
        return q.value;
    }
    q.evaluating = true;
    std::optional<long> v;
    try {
        size_t pos = 0;
        ExprContext cx = context(nullptr);
        ExprPtr e = parse_expression(q.tokens, pos, q.tokens.size(), cx);
        if (pos == q.tokens.size()) {
            v = evaluate(*e, cx);
        }
    } catch (const PortError&) {
    }
    q.evaluating = false;
    if (v) {
        q.known = true;
        q.value = *v;
    }
    return v;
}

namespace {

void symbols_of(const Expr& e, std::vector<std::string>& names) {
    if (e.kind == Expr::symbol) {
        names.push_back(e.name);
    }
    for (const auto& k : e.kids) {
        symbols_of(*k, names);
    }
}

}  // namespace

const Equate* Porter::forward_equate(const std::string& peer, long seq) {
    auto it = equates.find(lower_text(peer));
    if (it == equates.end() || it->second.assignments != 1 || it->second.sequence <= seq) {
        return nullptr;
    }
    const Equate& q = it->second;
    std::vector<std::string> names;
    try {
        size_t pos = 0;
        ExprContext cx = context(nullptr);
        ExprPtr e = parse_expression(q.tokens, pos, q.tokens.size(), cx);
        symbols_of(*e, names);
    } catch (const PortError&) {
        return nullptr;
    }
    for (const std::string& n : names) {
        auto d = defined.find(lower_text(sanitize(n)));
        if (d != defined.end() && d->second.sequence >= q.sequence) {
            return &q;
        }
    }
    return nullptr;
}

ExprContext Porter::context(const Scope* scope) {
    ExprContext cx;
    cx.dialect = opt.dialect;
    cx.value_of = [this](const std::string& n) { return value_of(n); };
    cx.is_symbol = [this, scope](const std::string& n) {
        if (scope != nullptr && scope->is_temporary_reference(n)) {
            return true;
        }
        if (scope != nullptr && scope->params.count(lower_text(n)) != 0) {
            return true;
        }
        return is_defined(n);
    };
    cx.is_address = [this, scope](const std::string& n) {
        if (scope != nullptr && (scope->params.count(lower_text(n)) != 0)) {
            return false;
        }
        return !is_local(n) && is_defined(n) && equates.count(lower_text(n)) == 0 &&
               macros.count(lower_text(n)) == 0;
    };
    cx.yarx_name = [this, scope](const std::string& n) {
        if (scope != nullptr) {
            return scope->resolve(*this, n);
        }
        return yarx_name(n);
    };
    cx.fired = [this](const char* r) { fired(r); };
    cx.in_macro = scope != nullptr && scope->in_macro;
    cx.argument = scope != nullptr && scope->argument;
    return cx;
}

// ---- the scan: every file, in the order the peer reads them ----

namespace {

// Whether a line holds an operator of an expression: a sign or operator
// character, or an operator word that is not the line's instruction.
bool holds_operator(const LexedLine& lx) {
    static const std::set<std::string> marks = {"+",  "-", "*", "/", "%", "<<",
                                                ">>", "&", "|", "^", "~", "!"};
    static const std::set<std::string> words = {"mod", "shl", "shr", "not", "high",
                                                "low", "and", "or",  "xor"};
    for (size_t i = 0; i < lx.tokens.size(); i++) {
        const PeerToken& t = lx.tokens[i];
        if (t.kind == Tok::punct && marks.count(t.text) != 0) return true;
        bool instruction =
            i == 0 || (lx.tokens[i - 1].kind == Tok::punct && lx.tokens[i - 1].text == ":");
        if (t.kind == Tok::name && !instruction && words.count(lower_text(t.text)) != 0)
            return true;
    }
    return false;
}

}  // namespace

// `global` is the global label in force, which local labels in an included
// file belong to as they do in the including one.
void Porter::scan_file(int index, int depth, std::string& global) {
    if (depth > 16) {
        return;
    }
    for (size_t ln = 0; ln < files[index].lines.size(); ln++) {
        files[index].sequence.push_back(++sequence);
        files[index].globals.push_back(global);
        LexedLine lx = lex(files[index].lines[ln]);
        if (!lx.error.empty() || lx.tokens.empty()) {
            continue;
        }
        Head h = split_head(lx);
        if (blocks.macro_depth > 0 && holds_operator(lx)) {
            operator_macros.insert(defining_macro);
        }
        if (h.temporary >= 0) {
            files[index].temporaries.push_back({static_cast<int>(ln), h.temporary});
        }
        scan_blocks(lx, h);
        if (opens_scope(lx, h)) {
            // pasmo's PROC and ENDP end the scope of --alocal labels as a
            // new global label would; one of no name in the source stands for it.
            global = "_proc" + std::to_string(++scopes);
        }
        if (!h.label.empty()) {
            std::string name = h.label;
            if (is_local(name)) {
                bool by_file = global.empty() && file_local(name);
                name = (by_file ? "_f" + std::to_string(index) : global) +
                       (name[0] == '.' ? "" : ".") + name;
                if (file_local(h.label) && blocks.macro_depth == 0 && h.kind != Head::macro_head) {
                    FileLocal& l = file_locals[{index, lower_text(h.label)}];
                    l.definitions++;
                    l.qualified = name;
                }
            } else if (h.kind != Head::equate && h.kind != Head::macro_head) {
                global = name;
            }
            if (h.kind == Head::equate) {
                Equate& q = equates[lower_text(name)];
                q.assignments++;
                q.branches.push_back(blocks.branches);
                q.sequence = sequence;
                q.tokens.assign(lx.tokens.begin() + static_cast<long>(h.rest), lx.tokens.end());
            }
            if (h.kind == Head::macro_head) {
                macros.insert(lower_text(name));
                if (blocks.macro_depth == 1) defining_macro = lower_text(name);
            }
            note_definition(name, index, static_cast<int>(ln));
        }
        if (h.kind == Head::include && h.rest < lx.tokens.size()) {
            std::string name = lx.tokens[h.rest].text;
            if (lx.tokens[h.rest].kind != Tok::string) {
                name.clear();
                for (size_t i = h.rest; i < lx.tokens.size(); i++) {
                    name += lx.tokens[i].text;
                }
            }
            // From the including file's directory (sjasmplus, GNU as); failing
            // that, from the main source's, where pasmo and z80asm look, and
            // then from the -I directories.
            std::string target = (fs::path(files[index].path).parent_path() / name).string();
            std::error_code ec;
            std::vector<fs::path> search = {files[index].main_dir};
            search.insert(search.end(), opt.include_dirs.begin(), opt.include_dirs.end());
            for (const fs::path& dir : search) {
                if (fs::exists(target, ec)) {
                    break;
                }
                target = (dir / name).string();
            }
            std::string why;
            int child = load(target, files[index].main_dir, &why);
            files[index].includes[static_cast<int>(ln)] = child;
            if (child < 0 && why != std::strerror(ENOENT)) {
                include_errors[{index, static_cast<int>(ln)}] = name + ": " + why;
            }
            if (child >= 0 && !files[child].scanned) {
                files[child].scanned = true;
                scan_file(child, depth + 1, global);
            }
        }
    }
}

// What the scan must know of the blocks around a line: macro bodies and
// repeats (where an org is not one statement of the program), the branches
// of conditionals (where two equs of one name exclude each other), and the
// orgs, of which the z80asm dialect's do not fill.
void Porter::scan_blocks(const LexedLine& lx, const Head& h) {
    if (h.kind == Head::macro_head) {
        blocks.macro_depth++;
        return;
    }
    if (h.kind != Head::statement) {
        return;
    }
    std::string w = lower_text(lx.tokens[h.op].text);
    if (w.size() > 1 && w[0] == '.') {
        w.erase(0, 1);
    }
    if (w == "endm" && blocks.macro_depth > 0) blocks.macro_depth--;
    if (w == "rept" || w == "dup" || w == "irp") blocks.repeat_depth++;
    if ((w == "endr" || w == "edup") && blocks.repeat_depth > 0) blocks.repeat_depth--;
    if (w == "if" || w == "ifdef" || w == "ifndef" || w == "cond") {
        blocks.branches.push_back({++blocks.conditionals, 0});
    }
    if (w == "else" && !blocks.branches.empty()) blocks.branches.back().second++;
    if ((w == "endif" || w == "endc") && !blocks.branches.empty()) blocks.branches.pop_back();
    static const std::set<std::string> silent = {"if",    "ifdef", "ifndef", "cond",   "else",
                                                 "endif", "endc",  "list",   "nolist", "title",
                                                 "end",   "equ",   "defl",   "public", "extern"};
    if (w == "org") {
        orgs.lines++;
        if (blocks.macro_depth > 0 || blocks.repeat_depth > 0 || orgs.emitted_before) {
            orgs.plain = false;
        }
    } else if (silent.count(w) == 0 && orgs.lines == 0) {
        orgs.emitted_before = true;
    }
}

bool Porter::opens_scope(const LexedLine& lx, const Head& h) const {
    if (opt.dialect != Dialect::pasmo || h.kind != Head::statement) {
        return false;
    }
    std::string w = lower_text(lx.tokens[h.op].text);
    return w == "proc" || w == "endp";
}

bool Porter::file_local(const std::string& peer) const {
    return opt.dialect == Dialect::c_like && peer.size() > 1 && peer[0] == '.';
}

bool Porter::exclusive(const Equate& q) {
    for (size_t i = 0; i < q.branches.size(); i++) {
        for (size_t j = i + 1; j < q.branches.size(); j++) {
            bool apart = false;
            for (auto [id, branch] : q.branches[i]) {
                for (auto [other, other_branch] : q.branches[j]) {
                    apart = apart || (id == other && branch != other_branch);
                }
            }
            if (!apart) return false;
        }
    }
    return true;
}

// ---- output ----

std::string Porter::include_name(int from, int target) const {
    fs::path t = files[target].absolute;
    fs::path base = files[from].main_dir;
    return t.lexically_relative(base).generic_string();
}

std::string Porter::output_path(int index) const {
    fs::path rel = fs::path(files[index].absolute).lexically_relative(root);
    return (fs::path(opt.output_dir) / rel).string();
}

namespace {

// The file is replaced whole: a failed write keeps the old one.
bool write_text(const std::string& path, const std::string& text) {
    if (write_whole_file(path, text.data(), text.size()) == WholeWrite::written) return true;
    std::fprintf(stderr, "%s: cannot write the file\n", path.c_str());
    return false;
}

}  // namespace

bool Porter::is_input(const std::string& path) const {
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        return false;
    }
    for (const SourceFile& f : files) {
        if (fs::equivalent(path, f.absolute, ec)) {
            return true;
        }
    }
    return false;
}

int port_sources(const std::vector<std::string>& sources, const PortOptions& options) {
    Porter p(options);
    std::vector<int> mains;
    for (const std::string& s : sources) {
        std::string dir = fs::path(file_key(s)).parent_path().string();
        std::string why;
        int index = p.load(s, dir, &why);
        if (index < 0) {
            if (s.empty()) {
                std::fputs("yarx-port: an empty file name\n", stderr);
            } else {
                std::fprintf(stderr, "%s: cannot read the file (%s)\n", s.c_str(), why.c_str());
            }
            return 1;
        }
        mains.push_back(index);
    }
    p.main_count = static_cast<int>(p.files.size());
    for (int m : mains) {
        if (!p.files[m].scanned) {
            p.files[m].scanned = true;
            std::string global;
            p.scan_file(m, 0, global);
        }
    }

    // The converted files: the sources, and with -d every file they include.
    std::vector<int> order = mains;
    if (!options.output_dir.empty()) {
        order.clear();
        for (size_t i = 0; i < p.files.size(); i++) {
            order.push_back(static_cast<int>(i));
        }
        fs::path root = fs::path(p.files[0].absolute).parent_path();
        for (const SourceFile& f : p.files) {
            fs::path dir = fs::path(f.absolute).parent_path();
            while (!root.empty() && dir.lexically_relative(root).string().rfind("..", 0) == 0) {
                root = root.parent_path();
            }
        }
        p.root = root.string();
    }
    // Every output is checked before anything is written: none may be one
    // of the files read.
    std::vector<std::string> outputs;
    if (!options.output_dir.empty()) {
        for (int index : order) {
            outputs.push_back(p.output_path(index));
        }
    } else if (!options.output.empty()) {
        outputs.push_back(options.output);
    }
    for (const std::string& path : outputs) {
        if (p.is_input(path)) {
            std::fprintf(stderr, "%s: refusing to overwrite a source\n", path.c_str());
            return 1;
        }
    }
    // Nor may standard output, which takes the conversion or the report.
    bool to_stdout = options.output_dir.empty() && options.output.empty();
    if (to_stdout || options.report) {
        for (const SourceFile& f : p.files) {
            if (is_standard_output(f.absolute)) {
                std::fprintf(stderr, "%s: standard output would overwrite this input\n",
                             f.path.c_str());
                return 1;
            }
        }
    }
    std::ostringstream joined;
    for (size_t k = 0; k < order.size(); k++) {
        const std::vector<std::string>& out = p.convert_file(order[k]).lines;
        std::ostringstream text;
        for (const std::string& l : out) {
            text << l << '\n';
        }
        if (options.output_dir.empty()) {
            joined << text.str();
            continue;
        }
        std::error_code ec;
        fs::create_directories(fs::path(outputs[k]).parent_path(), ec);
        if (!write_text(outputs[k], text.str())) {
            return 1;
        }
    }
    if (to_stdout) {
        std::cout << joined.str();
        std::cout.flush();
        if (!std::cout) {
            std::fputs("yarx-port: cannot write to standard output\n", stderr);
            return 1;
        }
    } else if (options.output_dir.empty() && !write_text(options.output, joined.str())) {
        return 1;
    }
    if (options.report) {
        std::FILE* r = to_stdout ? stderr : stdout;
        for (int i = 0; i < rewrite_count; i++) {
            std::fprintf(r, "%7d  %s\n", p.counts[rewrite_names[i]], rewrite_names[i]);
        }
        if (r == stdout && (std::fflush(stdout) != 0 || std::ferror(stdout))) {
            std::fputs("yarx-port: cannot write the report to standard output\n", stderr);
            return 1;
        }
    }
    if (!options.verify.empty()) {
        return verify_conversion(p, sources[0], options.verify) != 0 ? 1 : p.status;
    }
    return p.status;
}
