// yarx-port: one peer statement at a time into yarx's layout
// [label:]<TAB>mnemonic<TAB>operands, with the blocks (conditionals,
// repeats, macros) that span several lines.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "porter.hpp"

namespace fs = std::filesystem;

namespace {

// A directive name without its leading '.'.
std::string word_of(const PeerToken& t) {
    if (t.kind != Tok::name) {
        return t.kind == Tok::punct ? t.text : "";
    }
    std::string w = lower_text(t.text);
    if (w.size() > 1 && w[0] == '.') {
        w.erase(0, 1);
    }
    return w;
}

const std::set<std::string> data_bytes = {"db",   "defb",  "defm", "dm",  "byte", "ascii",
                                          "text", "asciz", "dz",   "fcb", "fcc"};
const std::set<std::string> data_words = {"dw", "defw", "word", "fdb"};
const std::set<std::string> space_words = {"ds", "defs", "block", "rmem", "rs", "dsb", "rmb"};
const std::set<std::string> directives = {
    "org",    "equ",   "defl",   "include",   "incbin", "binary",  "end",    "if",    "ifdef",
    "ifndef", "else",  "endif",  "rept",      "dup",    "endr",    "edup",   "macro", "endm",
    "local",  "align", "list",   "nolist",    "phase",  "dephase", "elseif", "elif",  "exitm",
    "irp",    "proc",  "endp",   "public",    "extern", "global",  "title",  "set",   "cond",
    "endc",   "incl",  "module", "endmodule", "assert", "device",  "output", "z80"};

// What pasmo takes without making a byte: processor selection, listing
// controls, segments, PUBLIC (only its symbol file sees it), and PROC and
// ENDP, whose scope the scan gives the local labels (LOCAL stays refused).
const std::set<std::string> pasmo_silent = {"z80",  "8080",   "page", "eject", "aseg",
                                            "cseg", "public", "proc", "endp"};

bool is_instruction(const std::string& w) {
    if (w == "sl1" || w == "sli" || w == "exa") {
        return true;
    }
    const Item* k = find_keyword(w.c_str());
    if (k == nullptr) {
        return false;
    }
    return (k->kind >= TK_IMPLIED && k->kind <= TK_RST && k->kind != TK_PHASE &&
            k->kind != TK_DEPHASE);
}

bool is_peer_word(const std::string& w) {
    return is_instruction(w) || directives.count(w) != 0 || data_bytes.count(w) != 0 ||
           data_words.count(w) != 0 || space_words.count(w) != 0;
}

bool is_equate_word(const PeerToken& t) {
    if (t.kind == Tok::punct) {
        return t.text == "=";
    }
    std::string w = word_of(t);
    return w == "equ" || w == "defl" || (w == "set" && t.text[0] == '.');
}

const std::set<std::string> registers = {"a", "b",  "c",  "d",  "e",  "h",  "l",  "i",  "r",
                                         "f", "af", "bc", "de", "hl", "sp", "ix", "iy", "nz",
                                         "z", "nc", "po", "pe", "p",  "m",  "af'"};

struct Half {
    int prefix;
    int reg;  // 4 (h) or 5 (l)
};

std::optional<Half> index_half(const std::string& name) {
    std::string w = lower_text(name);
    if (w == "ixh" || w == "xh" || w == "hx") return Half{0xDD, 4};
    if (w == "ixl" || w == "xl" || w == "lx") return Half{0xDD, 5};
    if (w == "iyh" || w == "yh" || w == "hy") return Half{0xFD, 4};
    if (w == "iyl" || w == "yl" || w == "ly") return Half{0xFD, 5};
    return std::nullopt;
}

int plain_register(const std::string& name) {
    static const char* const regs[] = {"b", "c", "d", "e", "h", "l", "", "a"};
    std::string w = lower_text(name);
    for (int i = 0; i < 8; i++) {
        if (i != 6 && w == regs[i]) {
            return i;
        }
    }
    return -1;
}

// Splits [b, e) at commas outside brackets.
std::vector<std::pair<size_t, size_t>> split_commas(const std::vector<PeerToken>& t, size_t b,
                                                    size_t e) {
    std::vector<std::pair<size_t, size_t>> parts;
    int depth = 0;
    size_t start = b;
    for (size_t i = b; i < e; i++) {
        if (t[i].kind == Tok::punct) {
            if (t[i].text == "(" || t[i].text == "[") depth++;
            if (t[i].text == ")" || t[i].text == "]") depth--;
            if (t[i].text == "," && depth == 0) {
                parts.push_back({start, i});
                start = i + 1;
            }
        }
    }
    if (start < e || !parts.empty()) {
        parts.push_back({start, e});
    }
    return parts;
}

// The index of the ')' closing the '(' at b, or e.
size_t closing(const std::vector<PeerToken>& t, size_t b, size_t e) {
    int depth = 0;
    for (size_t i = b; i < e; i++) {
        if (t[i].kind != Tok::punct) continue;
        if (t[i].text == "(" || t[i].text == "[") depth++;
        if (t[i].text == ")" || t[i].text == "]") {
            if (--depth == 0) return i;
        }
    }
    return e;
}

std::string quote_string(const std::string& s, char q) {
    if (q != '"' && q != '\'') {
        q = '"';
    }
    std::string out(1, q);
    for (char c : s) {
        out += c;
        if (c == q) {
            out += c;
        }
    }
    return out + q;
}

std::string layout(const std::string& label, const std::string& mnemonic,
                   const std::string& operands, const std::string& comment) {
    std::string s = label.empty() ? "" : label + ":";
    if (!mnemonic.empty()) {
        s += "\t" + mnemonic;
        if (!operands.empty()) {
            s += "\t" + operands;
        }
    }
    if (!comment.empty()) {
        s += (s.empty() ? "" : "\t") + comment;
    }
    return s;
}

bool has_relational(const Expr& e) {
    static const std::set<std::string> ops = {"==", "!=", "<", ">", "<=", ">=", "&&", "||", "!"};
    if ((e.kind == Expr::binary || e.kind == Expr::unary) && ops.count(e.name) != 0) {
        return true;
    }
    for (const auto& k : e.kids) {
        if (has_relational(*k)) return true;
    }
    return false;
}

std::string hex_byte(int v) { return yarx_number(v & 0xFF, 'h'); }

// The names that carry an org of the z80asm dialect as a phase.
const char* const phased_name = "_port_phased";
const char* const address_name = "_port_org";

}  // namespace

Head split_head(const LexedLine& lx) {
    const std::vector<PeerToken>& t = lx.tokens;
    Head h;
    size_t i = 0;
    if (t.empty()) {
        return h;
    }
    auto punct = [&](size_t k, const char* s) {
        return k < t.size() && t[k].kind == Tok::punct && t[k].text == s;
    };
    if (t[0].kind == Tok::number && t[0].radix == 'd' && t[0].value < 1000000 && punct(1, ":")) {
        h.temporary = static_cast<int>(t[0].value);
        i = 2;
    } else if (t[0].kind == Tok::name && punct(1, ":")) {
        h.label = t[0].text;
        h.colon = true;
        i = 2;
    } else if (t[0].kind == Tok::name && t.size() > 1 &&
               (is_equate_word(t[1]) || word_of(t[1]) == "macro")) {
        h.label = t[0].text;
        i = 1;
    } else if (t[0].kind == Tok::name && !lx.indented &&
               (!is_peer_word(word_of(t[0])) ||
                (t.size() > 1 && t[1].kind == Tok::name && is_peer_word(word_of(t[1]))))) {
        h.label = t[0].text;
        i = 1;
    }
    if (i >= t.size()) {
        return h;
    }
    h.op = i;
    h.rest = i + 1;
    std::string w = word_of(t[i]);
    if (is_equate_word(t[i])) {
        h.kind = Head::equate;
        if (h.label.empty() && i + 2 < t.size() && t[i + 1].kind == Tok::name &&
            punct(i + 2, ",")) {
            h.label = t[i + 1].text;  // .equ name, value
            h.rest = i + 3;
        }
        return h;
    }
    if (w == "macro") {
        h.kind = Head::macro_head;
        if (h.label.empty() && i + 1 < t.size() && t[i + 1].kind == Tok::name) {
            h.label = t[i + 1].text;  // macro NAME a,b
            h.rest = i + 2;
            if (punct(h.rest, ",")) {
                h.rest++;
            }
        }
        for (auto [b, e] : split_commas(t, h.rest, t.size())) {
            if (e == b + 1 && t[b].kind == Tok::name) {
                h.params.push_back(t[b].text);
            } else {
                h.params.push_back("");  // not a plain name: refused when converted
            }
        }
        return h;
    }
    if (w == "include" || w == "incl") {
        h.kind = Head::include;
        return h;
    }
    h.kind = Head::statement;
    return h;
}

bool Scope::is_temporary_reference(const std::string& n) const {
    if (temporaries == nullptr || n.size() < 2) {
        return false;
    }
    char last = static_cast<char>(std::tolower(static_cast<unsigned char>(n.back())));
    if (last != 'b' && last != 'f') {
        return false;
    }
    std::string digits = n.substr(0, n.size() - 1);
    if (digits.empty() || digits.size() > 6 ||
        !std::all_of(digits.begin(), digits.end(), ::isdigit)) {
        return false;
    }
    int number = std::stoi(digits);
    for (auto [l, num] : *temporaries) {
        if (num == number) {
            return true;
        }
    }
    return false;
}

namespace {

std::string temporary_name(int file, int line, int number) {
    return "_t" + std::to_string(number) + "_" + std::to_string(file) + "_" +
           std::to_string(line + 1);
}

}  // namespace

std::string Scope::resolve(Porter& p, const std::string& peer) const {
    if (in_macro) {
        std::string low = lower_text(peer);
        if (locals.count(low) != 0) {
            return "?" + p.sanitize(low[0] == '.' ? peer.substr(1) : peer);
        }
        if (params.count(low) != 0) {
            return p.yarx_name(peer);
        }
    }
    if (is_temporary_reference(peer)) {
        p.fired("temporary-labels");
        int number = std::stoi(peer.substr(0, peer.size() - 1));
        bool back = std::tolower(static_cast<unsigned char>(peer.back())) == 'b';
        int found = -1;
        for (auto [l, num] : *temporaries) {
            if (num != number) continue;
            if (back && l <= line) found = l;
            if (!back && l > line) {
                found = l;
                break;
            }
        }
        if (found < 0) {
            throw PortError{"no temporary label " + std::to_string(number) + ": " +
                            (back ? "before" : "after") + " this line"};
        }
        return temporary_name(file, found, number);
    }
    if (std::isdigit(static_cast<unsigned char>(peer[0]))) {
        throw PortError{"no temporary label for " + peer};
    }
    if (p.is_local(peer)) {
        auto by_file = p.file_locals.find({file, lower_text(peer)});
        if (p.file_local(peer) && by_file != p.file_locals.end() &&
            by_file->second.definitions == 1) {
            p.fired("local-labels");
            return p.yarx_name(by_file->second.qualified, true);
        }
        if (global.empty()) {
            throw PortError{"local label " + peer + " before any global label"};
        }
        p.fired("local-labels");
        return p.yarx_name(global + (peer[0] == '.' ? "" : ".") + peer, true);
    }
    // An equ used before its line whose value needs a later symbol: yarx
    // gives such a use the value pass 1 computed without that symbol (with
    // error R), as pasmo and z80asm do silently. Refused rather than copied.
    long seq = p.files[file].sequence.empty() ? 0 : p.files[file].sequence[line];
    if (p.forward_equate(peer, seq) != nullptr) {
        throw PortError{peer +
                        " is used before its equ, whose value needs a later symbol "
                        "(assemblers give it a stale value here): move the equ up"};
    }
    std::string name = p.yarx_name(peer);
    if (p.is_keyword_name(peer)) {
        p.fired("keyword-names");
    }
    return name;
}

namespace {

// Converts the lines of one file.
class FileConverter {
public:
    FileConverter(Porter& porter, int index) : p(porter), index(index), f(porter.files[index]) {
        scope.file = index;
        scope.temporaries = &f.temporaries;
    }

    ConvertedFile run() {
        out.push_back("; converted to yarx by yarx-port from " +
                      fs::path(f.path).filename().string());
        if (index < p.main_count && p.org_as_phase()) {
            out.push_back(std::string(phased_name) +
                          "\tdefl\t0\t; 1 once an org has opened a phase");
        }
        convert_range(0, static_cast<int>(f.lines.size()), 0);
        pad();
        return {std::move(out), std::move(origins)};
    }

private:
    Porter& p;
    int index;
    SourceFile& f;
    Scope scope;
    std::vector<std::string> out;
    std::vector<int> origins;  // the source line of each line of out (-1: none)
    int current = -1;          // the source line being converted

    void pad() {
        while (origins.size() < out.size()) origins.push_back(current);
    }
    struct Cond {
        bool emitted;   // an if line was written for it
        int elses = 0;  // else lines met
    };
    std::vector<Cond> conds;

    ExprContext cx() { return p.context(&scope); }

    // Tokens [b, e) as one whole expression, parsed in context c.
    ExprPtr whole_expression(const std::vector<PeerToken>& t, size_t b, size_t e,
                             const ExprContext& c) {
        if (b >= e) {
            throw PortError{"expression expected"};
        }
        size_t pos = b;
        ExprPtr x = parse_expression(t, pos, e, c);
        if (pos != e) {
            throw PortError{"unexpected '" + t[pos].text + "' in an expression"};
        }
        return x;
    }

    std::string expr(const std::vector<PeerToken>& t, size_t b, size_t e) {
        ExprContext c = cx();
        return to_yarx(*whole_expression(t, b, e, c), c);
    }

    // An if condition: pasmo tests the low 16 bits of a value, which yarx
    // holds on 32; shifted up by 16 it is 0 exactly when they are. The
    // difference of two 16-bit values is 0 only when they are the same.
    std::string word_condition(const Expr& x, const ExprContext& c) {
        std::string cond = to_yarx(x, c);
        bool exact = word_exact(x, c) || (x.kind == Expr::binary && x.name == "-" &&
                                          word_exact(*x.kids[0], c) && word_exact(*x.kids[1], c));
        if (c.dialect == Dialect::pasmo && !c.argument && !evaluate(x, c) && !exact) {
            p.fired("conditionals");
            return "[" + cond + "] shl 16";
        }
        return cond;
    }

    std::optional<long> value(const std::vector<PeerToken>& t, size_t b, size_t e) {
        if (b >= e) {
            return std::nullopt;
        }
        ExprContext c = cx();
        return evaluate(*whole_expression(t, b, e, c), c);
    }

    void refuse(int ln, const std::string& why) {
        p.refuse(f, ln, why);
        out.push_back(";PORT: " + f.lines[static_cast<size_t>(ln)]);
    }

    // An instruction operand: a register, a memory reference or an expression.
    std::string operand(const std::vector<PeerToken>& t, size_t b, size_t e,
                        const std::string& mnem) {
        if (b >= e) {
            throw PortError{"operand expected"};
        }
        if (e == b + 1 && t[b].kind == Tok::name && registers.count(lower_text(t[b].text)) != 0) {
            return lower_text(t[b].text);
        }
        if (t[b].kind == Tok::punct && t[b].text == "(" && closing(t, b, e) == e - 1) {
            size_t ib = b + 1;
            size_t ie = e - 1;
            if (ib < ie && t[ib].kind == Tok::name) {
                std::string r = lower_text(t[ib].text);
                if (ie == ib + 1 && (r == "hl" || r == "bc" || r == "de" || r == "sp" || r == "c" ||
                                     r == "ix" || r == "iy")) {
                    return "(" + r + ")";
                }
                if ((r == "ix" || r == "iy") && t[ib + 1].kind == Tok::punct &&
                    (t[ib + 1].text == "+" || t[ib + 1].text == "-")) {
                    return "(" + r + expr(t, ib + 1, ie) + ")";
                }
            }
            if (mnem == "ld" || mnem == "in" || mnem == "out") {
                return "(" + expr(t, ib, ie) + ")";
            }
        }
        return expr(t, b, e);
    }

    std::string label_for(const Head& h, int ln) {
        if (h.temporary >= 0) {
            p.fired("temporary-labels");
            return temporary_name(index, ln, h.temporary);
        }
        if (h.label.empty()) {
            return "";
        }
        if (!h.colon) {
            p.fired("label-colons");
        }
        if (p.is_local(h.label)) {
            return scope.resolve(p, h.label);
        }
        scope.global = h.label;
        return scope.resolve(p, h.label);
    }

    // The body of a repeat or macro: lines up to the matching end word.
    int block_end(int from, int to, const std::set<std::string>& open,
                  const std::set<std::string>& close) {
        int depth = 1;
        for (int ln = from; ln < to; ln++) {
            LexedLine lx = p.lex(f.lines[static_cast<size_t>(ln)]);
            if (!lx.error.empty() || lx.tokens.empty()) continue;
            Head h = split_head(lx);
            if (h.kind == Head::none) continue;
            std::string w = word_of(lx.tokens[h.op]);
            if (open.count(w) != 0 || (h.kind == Head::macro_head && open.count("macro") != 0)) {
                depth++;
            }
            if (close.count(w) != 0 && --depth == 0) {
                return ln;
            }
        }
        return -1;
    }

    void convert_range(int from, int to, int depth) {
        int outer = current;
        for (int ln = from; ln < to; ln++) {
            pad();
            current = ln;
            scope.line = ln;
            if (!scope.in_macro && static_cast<size_t>(ln) < f.globals.size()) {
                scope.global = f.globals[static_cast<size_t>(ln)];
            }
            int skip = 0;
            try {
                skip = convert_line(ln, to, depth);
            } catch (const PortError& e) {
                refuse(ln, e.message);
            }
            pad();
            ln += skip;
        }
        current = outer;
    }

    // Converts line ln; returns how many further lines it consumed.
    int convert_line(int ln, int to, int depth) {
        const std::string& text = f.lines[static_cast<size_t>(ln)];
        LexedLine lx = p.lex(text);
        if (!lx.error.empty()) {
            throw PortError{lx.error};
        }
        std::string comment = lx.comment;
        if (scope.in_macro && !comment.empty()) {
            // In a macro body the word endm ends the body, even in a comment.
            std::string low = lower_text(comment);
            for (size_t at = low.find("endm"); at != std::string::npos;
                 at = low.find("endm", at + 1)) {
                bool before = at > 0 && (std::isalnum(static_cast<unsigned char>(low[at - 1])) ||
                                         low[at - 1] == '_');
                bool after =
                    at + 4 < low.size() &&
                    (std::isalnum(static_cast<unsigned char>(low[at + 4])) || low[at + 4] == '_');
                if (!before && !after) {
                    comment.replace(at, 4, "end-m");
                    low.replace(at, 4, "end-m");
                }
            }
        }
        if (!comment.empty()) {
            p.fired("comments");
        }
        if (lx.tokens.empty()) {
            if (comment.empty()) {
                out.push_back("");
            } else {
                out.push_back(lx.indented ? "\t" + comment : comment);
            }
            return 0;
        }
        auto clash = p.clashes.find({index, ln});
        if (clash != p.clashes.end()) {
            throw PortError{clash->second};
        }
        Head h = split_head(lx);
        const std::vector<PeerToken>& t = lx.tokens;

        if (h.kind == Head::equate) {
            return equate(h, t, comment);
        }
        if (h.kind == Head::macro_head) {
            return macro(h, t, comment, ln, to, depth);
        }
        if (h.kind == Head::include) {
            include(h, t, comment, ln);
            return 0;
        }
        std::string label = label_for(h, ln);
        if (!label.empty() && scope.in_macro && scope.locals.count(lower_text(h.label)) == 0) {
            throw PortError{"a label inside a macro body that is not LOCAL"};
        }
        if (h.kind == Head::none) {
            out.push_back(layout(label, "", "", comment));
            return 0;
        }
        // a : b on one line: each statement on its own line.
        std::vector<std::pair<size_t, size_t>> parts;
        {
            int d = 0;
            size_t start = h.op;
            for (size_t i = h.op; i < t.size(); i++) {
                if (t[i].kind != Tok::punct) continue;
                if (t[i].text == "(" || t[i].text == "[") d++;
                if (t[i].text == ")" || t[i].text == "]") d--;
                if (t[i].text == ":" && d == 0) {
                    parts.push_back({start, i});
                    start = i + 1;
                }
            }
            parts.push_back({start, t.size()});
        }
        if (parts.size() > 1) {
            p.fired("split-statements");
        }
        size_t first_out = out.size();
        int consumed = 0;
        for (size_t k = 0; k < parts.size(); k++) {
            auto [b, e] = parts[k];
            if (b >= e) {
                throw PortError{"empty statement between ':'"};
            }
            consumed = statement(k == 0 ? label : "", t, b, e, k + 1 == parts.size() ? comment : "",
                                 ln, to, depth);
        }
        if (out.size() > first_out && parts.size() == 1 && h.kind == Head::statement) {
            const std::string& o = out[first_out];
            std::string code =
                text.substr(0, text.find(';') == std::string::npos ? text.size() : text.find(';'));
            while (!code.empty() && (code.back() == ' ' || code.back() == '\t')) code.pop_back();
            if (o.rfind(code, 0) != 0) {
                p.fired("layout");
            }
        }
        return consumed;
    }

    int equate(const Head& h, const std::vector<PeerToken>& t, const std::string& comment) {
        if (h.label.empty()) {
            throw PortError{"an equate without a name"};
        }
        if (scope.in_macro) {
            throw PortError{"an equate inside a macro body"};
        }
        if (h.colon) {
            p.fired("equ-colons");
        }
        std::string w = word_of(t[h.op]);
        auto it = p.equates.find(lower_text(h.label));
        bool many =
            it != p.equates.end() && it->second.assignments > 1 && !Porter::exclusive(it->second);
        std::string kind = w == "defl" || many ? "defl" : "equ";
        if (w != kind || t[h.op].text[0] == '.') {
            p.fired("equates");
        }
        std::string name = scope.resolve(p, h.label);
        std::string e = expr(t, h.rest, t.size());
        std::string s = name + "\t" + kind + "\t" + e;
        if (!comment.empty()) s += "\t" + comment;
        out.push_back(s);
        return 0;
    }

    void include(const Head& h, const std::vector<PeerToken>& t, const std::string& comment,
                 int ln) {
        auto it = f.includes.find(ln);
        auto bad = p.include_errors.find({index, ln});
        if (bad != p.include_errors.end()) {
            throw PortError{"cannot read the include file " + bad->second};
        }
        if (it == f.includes.end() || it->second < 0) {
            throw PortError{"include file not found"};
        }
        if (!h.label.empty()) {
            throw PortError{"a label on an include line"};
        }
        (void)t;
        std::string name = p.include_name(index, it->second);
        if (name.find(' ') != std::string::npos) {
            name = "'" + name + "'";
        }
        p.fired("include");
        out.push_back(layout("", "include", name, comment));
    }

    // Whether an argument holds an operator outside parentheses, other than a
    // sign before a single token. Its text goes into the body, where the
    // body's operators can take part of it, which the peer's 16 bits and
    // yarx's 32 do not always compute alike. An index register with its
    // displacement is an operand, not arithmetic.
    static bool open_operator(const std::vector<PeerToken>& t, size_t b, size_t e) {
        if (e - b <= 1) return false;
        if (e - b == 2 && t[b].kind == Tok::punct && (t[b].text == "-" || t[b].text == "+"))
            return false;
        std::string first = lower_text(t[b].text);
        if (t[b].kind == Tok::name && (first == "ix" || first == "iy")) return false;
        int depth = 0;
        for (size_t i = b; i < e; ++i) {
            const PeerToken& k = t[i];
            if (k.kind == Tok::punct && k.text == "(") {
                ++depth;
            } else if (k.kind == Tok::punct && k.text == ")") {
                --depth;
            } else if (depth == 0 && (k.kind == Tok::punct || i > b)) {
                return true;  // an operator, or an operator word after the first term
            }
        }
        return false;
    }

    std::string macro_arg(const std::vector<PeerToken>& t, size_t b, size_t e,
                          const std::string& macro) {
        if (cx().dialect == Dialect::pasmo && p.operator_macros.count(macro) != 0 &&
            open_operator(t, b, e)) {
            throw PortError{
                "a macro argument with an operator outside parentheses (its text goes into the "
                "body, whose operators may take part of it): write it in parentheses"};
        }
        // The argument is inserted into the body, where 'and' is an instruction.
        bool saved = scope.in_macro;
        scope.in_macro = true;
        scope.argument = true;
        std::string a;
        try {
            a = operand(t, b, e, "");
        } catch (...) {
            scope.in_macro = saved;
            scope.argument = false;
            throw;
        }
        scope.in_macro = saved;
        scope.argument = false;
        if (a.find(' ') != std::string::npos || a.find(',') != std::string::npos) {
            std::string q = "'";
            for (char c : a) {
                q += c;
                if (c == '\'') q += c;
            }
            return q + "'";
        }
        return a;
    }

    int macro(const Head& h, const std::vector<PeerToken>& t, const std::string& comment, int ln,
              int to, int depth) {
        (void)t;
        if (scope.in_macro) {
            throw PortError{"a macro defined inside a macro"};
        }
        int end = block_end(ln + 1, to, {"macro"}, {"endm"});
        if (end < 0) {
            throw PortError{"macro without endm"};
        }
        Scope outer = scope;
        try {
            return macro_body(h, comment, ln, end, depth);
        } catch (const PortError& err) {
            scope = outer;
            // A macro that cannot be defined stays whole, as ;PORT: lines.
            refuse(ln, err.message);
            for (int k = ln + 1; k <= end; k++) {
                out.push_back(";PORT: " + f.lines[static_cast<size_t>(k)]);
            }
            return end - ln;
        }
    }

    int macro_body(const Head& h, const std::string& comment, int ln, int end, int depth) {
        if (h.label.empty()) {
            throw PortError{"macro without a name"};
        }
        Scope saved = scope;
        scope.in_macro = true;
        scope.params.clear();
        scope.locals.clear();
        std::vector<std::string> params;
        for (const std::string& prm : h.params) {
            if (prm.empty()) {
                throw PortError{"a macro parameter that is not a plain name"};
            }
            scope.params.insert(lower_text(prm));
            params.push_back(p.yarx_name(prm));
        }
        // LOCAL names become '?' parameters, which yarx invents per call.
        for (int k = ln + 1; k < end; k++) {
            LexedLine lx = p.lex(f.lines[static_cast<size_t>(k)]);
            if (lx.tokens.empty() || word_of(lx.tokens[0]) != "local") continue;
            for (size_t i = 1; i < lx.tokens.size(); i++) {
                if (lx.tokens[i].kind == Tok::name) {
                    scope.locals.insert(lower_text(lx.tokens[i].text));
                    params.push_back("?" + p.sanitize(lx.tokens[i].text));
                }
            }
        }
        // So do .x labels of the body (z80asm's labels local to a macro).
        for (int k = ln + 1; k <= end; k++) {
            LexedLine lx = p.lex(f.lines[static_cast<size_t>(k)]);
            Head bh = split_head(lx);
            if (bh.label.size() > 1 && bh.label[0] == '.' &&
                scope.locals.insert(lower_text(bh.label)).second) {
                params.push_back("?" + p.sanitize(bh.label.substr(1)));
            }
        }
        if (params.size() > 25) {
            scope = saved;
            throw PortError{"more than 25 macro parameters"};
        }

        std::string list;
        for (const std::string& s : params) {
            list += (list.empty() ? "" : ",") + s;
        }
        p.fired("macros");
        std::string name = p.yarx_name(h.label);
        if (p.is_keyword_name(h.label)) p.fired("keyword-names");
        std::string head = name + "\tmacro";
        if (!list.empty()) head += "\t" + list;
        if (!comment.empty()) head += "\t" + comment;
        out.push_back(head);
        convert_range(ln + 1, end, depth + 1);
        LexedLine endl = p.lex(f.lines[static_cast<size_t>(end)]);
        Head eh = split_head(endl);
        if (!eh.label.empty()) {
            // A label on the endm line stands at the end of the body.
            out.push_back(layout(scope.resolve(p, eh.label), "", "", ""));
        }
        scope = saved;
        out.push_back(layout("", "endm", "", endl.comment));
        return end - ln;
    }

    void emit_bytes_lines(const std::string& label, const std::vector<std::string>& items,
                          const std::string& comment, const char* mnem = "defb") {
        // yarx reads lines of at most 200 characters: long lists go on several lines.
        std::string line_label = label;
        std::string ops;
        for (size_t i = 0; i < items.size(); i++) {
            if (!ops.empty() && ops.size() + items[i].size() > 150) {
                out.push_back(layout(line_label, mnem, ops, ""));
                line_label.clear();
                ops.clear();
            }
            ops += (ops.empty() ? "" : ",") + items[i];
        }
        out.push_back(layout(line_label, items.empty() ? "" : mnem, ops, comment));
    }

    int statement(const std::string& label, const std::vector<PeerToken>& t, size_t b, size_t e,
                  const std::string& comment, int ln, int to, int depth) {
        const PeerToken& op = t[b];
        std::string w = word_of(op);
        bool dotted = op.kind == Tok::name && op.text[0] == '.';
        if (op.kind != Tok::name) {
            throw PortError{"statement expected, not '" + op.text + "'"};
        }
        if (p.macros.count(lower_text(op.text)) != 0) {
            std::vector<std::string> args;
            for (auto [ab, ae] : split_commas(t, b + 1, e)) {
                args.push_back(macro_arg(t, ab, ae, lower_text(op.text)));
            }
            std::string list;
            for (const std::string& a : args) list += (list.empty() ? "" : ",") + a;
            p.fired("macros");
            out.push_back(layout(label, p.yarx_name(op.text), list, comment));
            return 0;
        }
        if (w == "local" && scope.in_macro) {
            out.push_back("\t; local" + (comment.empty() ? "" : " " + comment));
            std::string names;
            for (size_t i = b + 1; i < e; i++) names += " " + t[i].text;
            out.back() = "\t; LOCAL" + names + (comment.empty() ? "" : "\t" + comment);
            return 0;
        }
        if (w == "org") {
            if (dotted) p.fired("org");
            std::string address = expr(t, b + 1, e);
            if (p.opt.dialect == Dialect::pasmo) {
                out.push_back(layout(label, "org", address, comment));
                return 0;
            }
            // z80asm gives a label on an org line the address before it.
            if (!label.empty()) out.push_back(layout(label, "", "", ""));
            if (p.org_as_phase()) {
                org_phase(address, comment);
            } else {
                out.push_back(layout("", "org", address, comment));
            }
            return 0;
        }
        if (w == "phase" || w == "dephase") {
            out.push_back(layout(label, w, b + 1 < e ? expr(t, b + 1, e) : "", comment));
            return 0;
        }
        if (w == "end") {
            if (dotted) p.fired("end");
            out.push_back(layout(label, "end", b + 1 < e ? expr(t, b + 1, e) : "", comment));
            return 0;
        }
        if (data_bytes.count(w) != 0) {
            if (dotted || w != "defb") p.fired("data-bytes");
            std::vector<std::string> items;
            for (auto [ib, ie] : split_commas(t, b + 1, e)) {
                if (ie == ib + 1 && t[ib].kind == Tok::string && t[ib].text.size() != 1) {
                    const std::string& s = t[ib].text;
                    if (s.empty()) {
                        p.fired("data-bytes");  // "" gives no byte in the peers
                        continue;
                    }
                    // Printable runs stay strings (at most 120 characters a
                    // piece); other characters are written as their codes.
                    std::string run;
                    char quote = t[ib].quote;
                    auto flush = [&] {
                        if (!run.empty()) {
                            items.push_back(quote_string(run, quote));
                        }
                        run.clear();
                    };
                    for (char ch : s) {
                        auto u = static_cast<unsigned char>(ch);
                        if (u < 32 || u >= 127) {
                            flush();
                            items.push_back(hex_byte(u));
                            p.fired("characters");
                            continue;
                        }
                        run += ch;
                        if (run.size() == 120) {
                            flush();
                        }
                    }
                    flush();
                    continue;
                }
                items.push_back(expr(t, ib, ie));
            }
            if (w == "asciz" || w == "dz") {
                items.push_back("0");
            }
            emit_bytes_lines(label, items, comment);
            return 0;
        }
        if (data_words.count(w) != 0) {
            if (dotted || w != "defw") p.fired("data-words");
            std::vector<std::string> items;
            for (auto [ib, ie] : split_commas(t, b + 1, e)) {
                items.push_back(expr(t, ib, ie));
            }
            emit_bytes_lines(label, items, comment, "defw");
            return 0;
        }
        if (space_words.count(w) != 0) {
            auto parts = split_commas(t, b + 1, e);
            if (parts.empty() || parts.size() > 2) {
                throw PortError{"ds takes a size and an optional fill byte"};
            }
            if (dotted || w != "defs") p.fired("space");
            std::optional<long> fill = 0;
            if (parts.size() == 2) {
                fill = value(t, parts[1].first, parts[1].second);
                p.fired("space");
            }
            if (fill && *fill == 0) {
                out.push_back(
                    layout(label, "defs", expr(t, parts[0].first, parts[0].second), comment));
                return 0;
            }
            auto count = value(t, parts[0].first, parts[0].second);
            if (!fill || !count || *count < 0 || *count > 65536) {
                throw PortError{
                    "ds with a fill byte needs a size and a fill known before assembly"};
            }
            std::vector<std::string> items(static_cast<size_t>(*count),
                                           hex_byte(static_cast<int>(*fill)));
            emit_bytes_lines(label, items, comment);
            return 0;
        }
        if (w == "align") {
            auto n = value(t, b + 1, e);
            if (!n || *n <= 0) {
                throw PortError{"align needs a boundary known before assembly"};
            }
            p.fired("space");
            std::string v = yarx_number(*n, 'd');
            out.push_back(layout(label, "defs", "[" + v + "-$ mod " + v + "] mod " + v, comment));
            return 0;
        }
        if (w == "incbin" || w == "binary") {
            return incbin(label, t, b, e, comment);
        }
        if (w == "if" || w == "ifdef" || w == "ifndef" || w == "cond") {
            return conditional(label, w, t, b, e, comment, ln);
        }
        if (w == "else" || w == "endif" || w == "endc") {
            if (!label.empty()) throw PortError{"a label on " + w};
            if (w == "else" && !conds.empty() && ++conds.back().elses > 1 &&
                p.opt.dialect == Dialect::c_like) {
                throw PortError{"a second else in one if (z80asm alternates the blocks)"};
            }
            if (w != "else" && !conds.empty()) conds.pop_back();
            if (dotted || w == "endc") p.fired("conditionals");
            out.push_back(layout("", w == "else" ? "else" : "endif", "", comment));
            return 0;
        }
        if (w == "rept" || w == "dup") {
            return repeat(label, t, b, e, comment, ln, to, depth);
        }
        if (w == "list" || w == "nolist") {
            out.push_back(layout(label, w, "", comment));
            return 0;
        }
        if (p.opt.dialect == Dialect::pasmo && pasmo_silent.count(w) != 0) {
            // Directives pasmo takes that make no bytes: kept as a comment.
            std::string original;
            for (size_t i = b; i < e; i++) original += (i > b ? " " : "") + t[i].text;
            out.push_back(
                layout(label, "", "", "; " + original + (comment.empty() ? "" : " " + comment)));
            return 0;
        }
        if (w == "endm") {
            throw PortError{"endm without macro"};
        }
        if (!is_instruction(w)) {
            if (directives.count(w) != 0) {
                throw PortError{"the directive " + op.text + " has no yarx form"};
            }
            throw PortError{"unknown instruction or directive " + op.text};
        }
        return instruction(label, t, b, e, comment);
    }

    // An org of the z80asm dialect: the next bytes follow the last ones,
    // assembled for the new address. '$' in the address is the address
    // before the org, so it is taken before a phase open is closed.
    void org_phase(std::string address, const std::string& comment) {
        if (p.is_defined(phased_name) || p.is_defined(address_name)) {
            throw PortError{std::string("the program defines ") + phased_name + " or " +
                            address_name + ", the names that stand for an org here"};
        }
        p.fired("org");
        if (address.find('$') != std::string::npos) {
            out.push_back(std::string(address_name) + "\tdefl\t" + address);
            address = address_name;
        }
        out.push_back(layout("", "if", phased_name, "; org without a fill:"));
        out.push_back(layout("", "dephase", "", ""));
        out.push_back(layout("", "endif", "", ""));
        out.push_back(layout("", "phase", address, comment));
        out.push_back(std::string(phased_name) + "\tdefl\t1");
    }

    int incbin(const std::string& label, const std::vector<PeerToken>& t, size_t b, size_t e,
               const std::string& comment) {
        if (e != b + 2 || t[b + 1].kind != Tok::string) {
            throw PortError{"incbin with other operands than a file name"};
        }
        fs::path file = fs::path(f.path).parent_path() / t[b + 1].text;
        std::string bytes;
        std::string why = read_source_file(file.string(), bytes);
        if (!why.empty()) {
            throw PortError{"cannot read " + file.string() + " (" + why + ")"};
        }
        p.fired("incbin");
        std::string head = "; incbin " + t[b + 1].text + (comment.empty() ? "" : " " + comment);
        std::vector<std::string> items;
        for (char c : bytes) items.push_back(hex_byte(static_cast<unsigned char>(c)));
        if (items.empty()) {
            out.push_back(layout(label, "", "", head));
            return 0;
        }
        emit_bytes_lines(label, items, head);
        return 0;
    }

    int conditional(const std::string& label, const std::string& w, const std::vector<PeerToken>& t,
                    size_t b, size_t e, const std::string& comment, int ln) {
        if (!label.empty()) throw PortError{"a label on " + w};
        if (w == "ifdef" || w == "ifndef") {
            if (e != b + 2 || t[b + 1].kind != Tok::name) {
                throw PortError{w + " needs one name"};
            }
            const std::string& name = t[b + 1].text;
            if (!p.is_defined(name)) {
                throw PortError{
                    w + " " + name +
                    ": the name is not defined in the sources (a command-line symbol?)"};
            }
            bool def = p.defined_before(name, f.sequence[static_cast<size_t>(ln)]);
            bool v = w == "ifdef" ? def : !def;
            p.fired("conditionals");
            conds.push_back({true});
            std::string note = "; " + w + " " + name + (comment.empty() ? "" : " " + comment);
            out.push_back(layout("", "if", v ? "1" : "0", note));
            return 0;
        }
        // if: written as yarx's expression when it has one, else as its value.
        std::string cond;
        try {
            size_t pos = b + 1;
            ExprContext c = cx();
            ExprPtr x = parse_expression(t, pos, e, c);
            if (pos != e) throw PortError{"unexpected '" + t[pos].text + "'"};
            if (has_relational(*x)) {
                auto v = evaluate(*x, c);
                if (!v && !(x->kind == Expr::binary && x->name == "!=")) {
                    throw PortError{"a comparison of values not known before assembly"};
                }
                if (v) {
                    cond = *v != 0 ? "1" : "0";
                    p.fired("conditionals");
                }
            }
            if (!cond.empty()) {
            } else if (x->kind == Expr::binary && x->name == "!=") {
                // a != b is true exactly when a - b is not 0.
                ExprPtr diff = std::make_unique<Expr>();
                diff->kind = Expr::binary;
                diff->name = "-";
                diff->kids = std::move(x->kids);
                auto v = evaluate(*diff, c);
                cond = v ? (*v != 0 ? "1" : "0") : word_condition(*diff, c);
                p.fired("conditionals");
            } else {
                try {
                    cond = word_condition(*x, c);
                } catch (const PortError&) {
                    auto v = evaluate(*x, c);
                    if (!v) throw;
                    cond = *v != 0 ? "1" : "0";
                    p.fired("conditionals");
                }
            }
        } catch (const PortError& err) {
            throw PortError{"if: " + err.message};
        }
        conds.push_back({true});
        out.push_back(layout("", "if", cond, comment));
        return 0;
    }

    int repeat(const std::string& label, const std::vector<PeerToken>& t, size_t b, size_t e,
               const std::string& comment, int ln, int to, int depth) {
        int end = block_end(ln + 1, to, {"rept", "dup", "macro"}, {"endr", "edup", "endm"});
        if (end < 0) throw PortError{"rept without endr"};
        // A block that cannot be written out stays whole, as ;PORT: lines.
        auto refuse_block = [&](const std::string& why) {
            refuse(ln, why);
            for (int k = ln + 1; k <= end; k++) {
                out.push_back(";PORT: " + f.lines[static_cast<size_t>(k)]);
            }
            return end - ln;
        };
        if (!label.empty()) return refuse_block("a label on rept");
        std::optional<long> n;
        try {
            n = value(t, b + 1, e);
        } catch (const PortError& err) {
            return refuse_block(err.message);
        }
        if (!n || *n < 0 || *n > 4096) {
            return refuse_block("rept needs a count known before assembly");
        }
        for (int k = ln + 1; k < end; k++) {
            LexedLine lx = p.lex(f.lines[static_cast<size_t>(k)]);
            if (lx.tokens.empty()) continue;
            Head h = split_head(lx);
            if (!h.label.empty() || h.temporary >= 0) {
                // A label repeated would be defined several times.
                return refuse_block("a label inside a repeated block");
            }
        }
        p.fired("repeats");
        pad();
        out.push_back("\t; rept " + std::to_string(*n) + " (written out)" +
                      (comment.empty() ? "" : " " + comment));
        // The body holds no label, so every pass writes the same lines:
        // it is converted once and copied (its refusals reported once).
        size_t first = out.size();
        if (*n > 0) convert_range(ln + 1, end, depth + 1);
        pad();
        size_t body = out.size() - first;
        if (static_cast<size_t>(*n) * body > max_written_out) {
            out.resize(first - 1);
            origins.resize(first - 1);
            return refuse_block("repeats that write out more than " +
                                std::to_string(max_written_out) + " lines");
        }
        for (long i = 1; i < *n; i++) {
            for (size_t k = 0; k < body; k++) {
                out.push_back(out[first + k]);
                origins.push_back(origins[first + k]);
            }
        }
        out.push_back("\t; endr");
        return end - ln;
    }

    static constexpr size_t max_written_out = 100000;

    int instruction(const std::string& label, const std::vector<PeerToken>& t, size_t b, size_t e,
                    const std::string& comment) {
        std::string mnem = word_of(t[b]);
        if (mnem == "sl1" || mnem == "sli") mnem = "sll";
        if (mnem == "exa") {
            p.fired("ex-af");
            out.push_back(layout(label, "ex", "af,af'", comment));
            return 0;
        }
        auto parts = split_commas(t, b + 1, e);
        // Undocumented index halves: written as their bytes.
        bool half = false;
        for (size_t i = b + 1; i < e; i++) {
            if (t[i].kind == Tok::name && index_half(t[i].text)) half = true;
        }
        if (half) {
            return index_half_bytes(label, mnem, t, parts, b, e, comment);
        }
        std::vector<std::string> ops;
        for (auto [ob, oe] : parts) {
            ops.push_back(operand(t, ob, oe, mnem));
        }
        if (mnem == "ex" && ops.size() == 2 && ops[0] == "af" && ops[1] == "af") {
            ops[1] = "af'";
            p.fired("ex-af");
        }
        std::string list;
        for (const std::string& o : ops) list += (list.empty() ? "" : ",") + o;
        out.push_back(layout(label, mnem, list, comment));
        return 0;
    }

    int index_half_bytes(const std::string& label, const std::string& mnem,
                         const std::vector<PeerToken>& t,
                         const std::vector<std::pair<size_t, size_t>>& parts, size_t b, size_t e,
                         const std::string& comment) {
        auto reg_of = [&](size_t ob, size_t oe, int& prefix) -> int {
            if (oe != ob + 1 || t[ob].kind != Tok::name) return -1;
            if (auto h = index_half(t[ob].text)) {
                if (prefix != 0 && prefix != h->prefix) return -2;
                prefix = h->prefix;
                return h->reg;
            }
            int r = plain_register(t[ob].text);
            return r == 4 || r == 5 ? -2 : r;  // h and l cannot go with an index half
        };
        int prefix = 0;
        std::vector<std::string> bytes;
        static const std::map<std::string, int> alu = {{"add", 0}, {"adc", 1}, {"sub", 2},
                                                       {"sbc", 3}, {"and", 4}, {"xor", 5},
                                                       {"or", 6},  {"cp", 7}};
        std::string tail;
        if (mnem == "ld" && parts.size() == 2) {
            int d = reg_of(parts[0].first, parts[0].second, prefix);
            int s = reg_of(parts[1].first, parts[1].second, prefix);
            if (d >= 0 && s >= 0) {
                bytes.push_back(hex_byte(0x40 + d * 8 + s));
            } else if (d >= 0 && s == -1 && index_half(t[parts[0].first].text)) {
                bytes.push_back(hex_byte(0x06 + d * 8));
                tail = expr(t, parts[1].first, parts[1].second);
            }
        } else if ((mnem == "inc" || mnem == "dec") && parts.size() == 1) {
            int r = reg_of(parts[0].first, parts[0].second, prefix);
            if (r >= 0) bytes.push_back(hex_byte((mnem == "inc" ? 0x04 : 0x05) + r * 8));
        } else if (alu.count(mnem) != 0 && !parts.empty() && parts.size() <= 2) {
            auto last = parts.back();
            bool with_a = parts.size() == 1 || (parts[0].second == parts[0].first + 1 &&
                                                lower_text(t[parts[0].first].text) == "a");
            int r = reg_of(last.first, last.second, prefix);
            if (with_a && r >= 0) bytes.push_back(hex_byte(0x80 + alu.at(mnem) * 8 + r));
        }
        if (bytes.empty() || prefix == 0) {
            throw PortError{"no such instruction with an index half register"};
        }
        bytes.insert(bytes.begin(), hex_byte(prefix));
        if (!tail.empty()) bytes.push_back(tail);
        std::string list;
        for (const std::string& x : bytes) list += (list.empty() ? "" : ",") + x;
        std::string original;
        for (size_t i = b; i < e; i++) {
            original += (i > b && t[i].spaced ? " " : "") + t[i].text;
        }
        p.fired("index-halves");
        out.push_back(
            layout(label, "defb", list, "; " + original + (comment.empty() ? "" : " " + comment)));
        return 0;
    }
};

}  // namespace

const ConvertedFile& Porter::convert_file(int index) {
    auto done = converted.find(index);
    if (done == converted.end()) {
        FileConverter c(*this, index);
        done = converted.emplace(index, c.run()).first;
    }
    return done->second;
}
