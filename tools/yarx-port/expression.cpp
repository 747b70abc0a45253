// Peer expressions: precedence tables, evaluation, yarx output.
#include "expression.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <unordered_map>

namespace {

// The canonical operator of a word or symbol, or "" if it is none.
std::string binary_op(const PeerToken& t) {
    if (t.kind == Tok::punct) {
        static const char* const ops[] = {"+", "-", "*",  "/",  "%",  "&",  "|",  "^",  "<<", ">>",
                                          "<", ">", "<=", ">=", "==", "!=", "&&", "||", "=",  "<>"};
        for (const char* op : ops) {
            if (t.text == op) {
                if (t.text == "=") {
                    return "==";
                }
                if (t.text == "<>") {
                    return "!=";
                }
                return t.text;
            }
        }
        return "";
    }
    if (t.kind != Tok::name) {
        return "";
    }
    std::string w = lower_text(t.text);
    if (w == "mod") return "%";
    if (w == "and") return "&";
    if (w == "or") return "|";
    if (w == "xor") return "^";
    if (w == "shl") return "<<";
    if (w == "shr") return ">>";
    if (w == "eq") return "==";
    if (w == "ne") return "!=";
    if (w == "lt") return "<";
    if (w == "le") return "<=";
    if (w == "gt") return ">";
    if (w == "ge") return ">=";
    return "";
}

std::string unary_op(const PeerToken& t) {
    if (t.kind == Tok::punct &&
        (t.text == "-" || t.text == "+" || t.text == "~" || t.text == "!")) {
        return t.text;
    }
    if (t.kind == Tok::name) {
        std::string w = lower_text(t.text);
        if (w == "not") return "~";
        if (w == "high") return "high";
        if (w == "low") return "low";
    }
    return "";
}

// Binding levels: a higher number binds tighter.
int binary_level(const std::string& op, Dialect d) {
    if (d == Dialect::pasmo) {
        if (op == "||") return 2;
        if (op == "&&") return 3;
        if (op == "|" || op == "^") return 4;
        if (op == "&") return 5;
        if (op == "==" || op == "!=" || op == "<" || op == ">" || op == "<=" || op == ">=")
            return 7;
        if (op == "+" || op == "-") return 8;
        return 9;  // * / % << >>
    }
    if (op == "||") return 1;
    if (op == "&&") return 2;
    if (op == "|") return 3;
    if (op == "^") return 4;
    if (op == "&") return 5;
    if (op == "==" || op == "!=") return 6;
    if (op == "<" || op == ">" || op == "<=" || op == ">=") return 7;
    if (op == "<<" || op == ">>") return 8;
    if (op == "+" || op == "-") return 9;
    return 10;
}

int unary_level(const std::string& op, Dialect d) {
    if (d == Dialect::pasmo) {
        return op == "high" || op == "low" ? 1 : 6;
    }
    return 11;
}

struct Parser {
    const std::vector<PeerToken>& t;
    size_t& pos;
    size_t end;
    const ExprContext& cx;

    [[noreturn]] void fail(const std::string& m) { throw PortError{m}; }

    int nesting = 0;  // primaries open on the stack

    ExprPtr bounded(ExprPtr e) {
        for (const auto& k : e->kids) {
            e->height = std::max(e->height, k->height + 1);
        }
        if (e->height > max_expression_height) {
            fail("an expression nested more than " + std::to_string(max_expression_height) +
                 " deep");
        }
        return e;
    }

    ExprPtr primary() {
        if (pos >= end) {
            fail("expression expected");
        }
        if (nesting >= max_expression_height) {
            fail("an expression nested more than " + std::to_string(max_expression_height) +
                 " deep");
        }
        nesting++;
        ExprPtr e = operand();
        nesting--;
        return e;
    }

    ExprPtr operand() {
        const PeerToken& k = t[pos];
        std::string u = unary_op(k);
        if (!u.empty()) {
            int lv = unary_level(u, cx.dialect);
            pos++;
            auto e = std::make_unique<Expr>();
            e->kind = Expr::unary;
            e->name = u;
            e->kids.push_back(parse(lv + 1 > cur_min ? lv + 1 : cur_min));
            return bounded(std::move(e));
        }
        auto e = std::make_unique<Expr>();
        if (k.kind == Tok::number) {
            if (k.bad) {
                fail("bad number " + k.text);
            }
            // 1b after a numeric temporary label 1: is a reference to it.
            if (cx.is_symbol && (k.text.back() == 'b' || k.text.back() == 'B') &&
                cx.is_symbol(k.text)) {
                e->kind = Expr::symbol;
                e->name = k.text;
                pos++;
                return e;
            }
            e->kind = Expr::number;
            e->value = k.value;
            e->radix = k.radix;
            if (k.prefix_form || k.radix == 'h' || k.radix == 'b') {
                if (cx.fired &&
                    (k.prefix_form || !std::isdigit(static_cast<unsigned char>(k.text[0])))) {
                    cx.fired("numbers");
                }
            }
            pos++;
            return e;
        }
        if (k.kind == Tok::string) {
            if (k.text.size() != 1) {
                fail("a string of " + std::to_string(k.text.size()) +
                     " characters in an expression");
            }
            e->kind = Expr::character;
            e->value = static_cast<unsigned char>(k.text[0]);
            pos++;
            return e;
        }
        if (k.kind == Tok::punct && k.text == "$") {
            e->kind = Expr::dollar;
            pos++;
            return e;
        }
        if (k.kind == Tok::punct && (k.text == "(" || k.text == "[")) {
            std::string close = k.text == "(" ? ")" : "]";
            pos++;
            int saved = cur_min;
            cur_min = 0;
            e->kind = Expr::group;
            e->kids.push_back(parse(0));
            cur_min = saved;
            if (pos >= end || t[pos].text != close) {
                fail("'" + close + "' expected");
            }
            pos++;
            return bounded(std::move(e));
        }
        if (k.kind == Tok::name) {
            std::string w = lower_text(k.text);
            if (w == "defined" || w == "nul") {
                fail("the " + w + " operator");
            }
            long v = 0;
            char radix = 0;
            // FFh is a number unless the program defines a symbol of that name.
            if (std::isxdigit(static_cast<unsigned char>(k.text[0])) &&
                suffix_number(k.text, v, radix) && !(cx.is_symbol && cx.is_symbol(k.text))) {
                e->kind = Expr::number;
                e->value = v;
                e->radix = radix;
                if (cx.fired) cx.fired("numbers");
                pos++;
                return e;
            }
            if (k.text[0] == '@' && cx.dialect == Dialect::c_like) {
                // z80asm names hold no '@': @c11 is a number in base 13.
                fail("the number " + k.text + " in z80asm's @ form of any base");
            }
            e->kind = Expr::symbol;
            e->name = k.text;
            pos++;
            return e;
        }
        fail("unexpected '" + k.text + "'");
    }

    int cur_min = 0;

    ExprPtr parse(int min) {
        int saved = cur_min;
        cur_min = min;
        ExprPtr lhs = primary();
        while (pos < end) {
            std::string op = binary_op(t[pos]);
            if (op.empty()) {
                break;
            }
            int lv = binary_level(op, cx.dialect);
            if (lv < min) {
                break;
            }
            pos++;
            auto b = std::make_unique<Expr>();
            b->kind = Expr::binary;
            b->name = op;
            b->kids.push_back(std::move(lhs));
            b->kids.push_back(parse(lv + 1));
            lhs = bounded(std::move(b));
        }
        cur_min = saved;
        return lhs;
    }
};

long truth(bool b, Dialect d) { return b ? (d == Dialect::pasmo ? 0xFFFF : 1) : 0; }

bool relational(const std::string& op) {
    return op == "==" || op == "!=" || op == "<" || op == ">" || op == "<=" || op == ">=" ||
           op == "&&" || op == "||" || op == "!";
}

}  // namespace

ExprPtr parse_expression(const std::vector<PeerToken>& tokens, size_t& pos, size_t end,
                         const ExprContext& cx) {
    Parser p{tokens, pos, end, cx};
    return p.parse(0);
}

namespace {

// The peer's arithmetic on two known values: pasmo's is 16 bits unsigned,
// z80asm's C's on 32 bits, signed.
std::optional<long> peer_binary(const std::string& op, long a, long b, Dialect d) {
    bool p = d == Dialect::pasmo;
    auto fit = [p](long v) -> long {
        return p ? (v & 0xFFFF) : static_cast<int32_t>(static_cast<uint32_t>(v));
    };
    if (op == "+") return fit(a + b);
    if (op == "-") return fit(a - b);
    if (op == "*") return fit(a * b);
    if (op == "/") return b == 0 ? std::nullopt : std::optional<long>(fit(a / b));
    if (op == "%") return b == 0 ? std::nullopt : std::optional<long>(fit(a % b));
    if (op == "&") return fit(a & b);
    if (op == "|") return fit(a | b);
    if (op == "^") return fit(a ^ b);
    // Both shift by the count's low five bits, as the machine they run on does.
    if (op == "<<") return fit(static_cast<long>(static_cast<uint32_t>(a) << (b & 31)));
    if (op == ">>") return p ? (a & 0xFFFF) >> (b & 31) : fit(a) >> (b & 31);
    if (op == "==") return truth(a == b, d);
    if (op == "!=") return truth(a != b, d);
    if (op == "<") return truth(a < b, d);
    if (op == ">") return truth(a > b, d);
    if (op == "<=") return truth(a <= b, d);
    if (op == ">=") return truth(a >= b, d);
    if (op == "&&") return truth(a != 0 && b != 0, d);
    return truth(a != 0 || b != 0, d);
}

}  // namespace

namespace {

// The values of the nodes of the tree being converted, each computed once:
// the passes below ask for them at every level, which on an expression
// nested a thousand deep would take cubic time.
struct Memo {
    std::unordered_map<const Expr*, std::optional<long>> peer, ours, part;
    std::unordered_map<const Expr*, bool> word;
};
thread_local Memo* memo = nullptr;

// Keeps a memo for one conversion (the outermost, when they nest).
class MemoScope {
public:
    MemoScope() : mine_(memo == nullptr) {
        if (mine_) memo = &m_;
    }
    ~MemoScope() {
        if (mine_) memo = nullptr;
    }
    MemoScope(const MemoScope&) = delete;
    MemoScope& operator=(const MemoScope&) = delete;

private:
    Memo m_;
    bool mine_;
};

// No memo while an equ's own tree is evaluated.
struct Suspended {
    Memo* saved = memo;
    Suspended() { memo = nullptr; }
    ~Suspended() { memo = saved; }
    Suspended(const Suspended&) = delete;
    Suspended& operator=(const Suspended&) = delete;
};

template <typename T, typename F>
T remembered(std::unordered_map<const Expr*, T> Memo::*table, const Expr& e, F compute) {
    if (memo == nullptr) return compute();
    auto it = (memo->*table).find(&e);
    if (it != (memo->*table).end()) return it->second;
    T v = compute();
    (memo->*table)[&e] = v;
    return v;
}

std::optional<long> evaluate_node(const Expr& e, const ExprContext& cx);

}  // namespace

std::optional<long> evaluate(const Expr& e, const ExprContext& cx) {
    return remembered(&Memo::peer, e, [&] { return evaluate_node(e, cx); });
}

namespace {

std::optional<long> evaluate_node(const Expr& e, const ExprContext& cx) {
    bool p = cx.dialect == Dialect::pasmo;
    auto fit = [p](long v) -> long {
        return p ? (v & 0xFFFF) : static_cast<int32_t>(static_cast<uint32_t>(v));
    };
    switch (e.kind) {
    case Expr::number:
    case Expr::character: return fit(e.value);
    case Expr::dollar: return std::nullopt;
    case Expr::symbol: {
        // An equ's value comes from a tree of its own, parsed and freed,
        // whose nodes must not be remembered.
        Suspended off;
        auto v = cx.value_of ? cx.value_of(e.name) : std::nullopt;
        return v ? std::optional<long>(fit(*v)) : std::nullopt;
    }
    case Expr::group: return evaluate(*e.kids[0], cx);
    case Expr::unary: {
        auto a = evaluate(*e.kids[0], cx);
        if (!a) return std::nullopt;
        if (e.name == "-") return fit(-*a);
        if (e.name == "+") return *a;
        if (e.name == "~") return fit(~*a);
        if (e.name == "!") return truth(*a == 0, cx.dialect);
        if (e.name == "high") return (*a >> 8) & 0xFF;
        return *a & 0xFF;  // low
    }
    case Expr::binary: {
        auto a = evaluate(*e.kids[0], cx);
        auto b = evaluate(*e.kids[1], cx);
        if (!a || !b) return std::nullopt;
        return peer_binary(e.name, *a, *b, cx.dialect);
    }
    }
    return std::nullopt;
}

}  // namespace

std::string yarx_number(long value, char radix) {
    char buf[80];
    if (value < 0 || value > 0xFFFF) {
        throw PortError{"the number " + std::to_string(value) + " does not fit in 16 bits"};
    }
    if (radix == 'h') {
        std::snprintf(buf, sizeof buf, "%lXh", value);
        std::string s = buf;
        return std::isdigit(static_cast<unsigned char>(s[0])) ? s : "0" + s;
    }
    if (radix == 'b') {
        std::string s;
        for (long v = value; v > 0; v >>= 1) {
            s.insert(s.begin(), static_cast<char>('0' + (v & 1)));
        }
        return (s.empty() ? "0" : s) + "b";
    }
    if (radix == 'o') {
        std::snprintf(buf, sizeof buf, "%loo", value);
        return buf;
    }
    return std::to_string(value);
}

namespace {

// A value the peer computed, as yarx spells it: pasmo's 16 bits (negative
// from 8000h, so that a byte operand of -1 stays in range); z80asm's 32
// bits exactly, as high and low halves where they do not fit in a yarx
// number, so that a division or shift of it later gives z80asm's result.
std::string folded(long v, Dialect d) {
    long low = v & 0xFFFF;
    if (d == Dialect::pasmo) {
        return low >= 0x8000 ? "-" + yarx_number(0x10000 - low, 'd') : yarx_number(low, 'd');
    }
    if (v >= -0xFFFF && v <= 0xFFFF) {
        return v < 0 ? "-" + yarx_number(-v, 'd') : yarx_number(v, 'd');
    }
    long high = v >> 16;
    std::string h = high < 0 ? "-" + yarx_number(-high, 'd') : yarx_number(high, 'd');
    return "[" + h + " shl 16+" + yarx_number(low, 'd') + "]";
}

// What yarx makes of the expression as write() spells it: C's arithmetic
// on 32 bits, shr on the low 16 bits, HIGH and LOW as shr 8 and and 0FFh,
// and the operators write() replaces by their values as the peer's.
std::optional<long> yarx_value(const Expr& e, const ExprContext& cx);

// yarx's value of a part of an expression as part() writes it: a constant
// part yarx would compute differently is the peer's value, folded.
std::optional<long> part_value_node(const Expr& e, const ExprContext& cx);
std::optional<long> yarx_value_node(const Expr& e, const ExprContext& cx);

std::optional<long> part_value(const Expr& e, const ExprContext& cx) {
    return remembered(&Memo::part, e, [&] { return part_value_node(e, cx); });
}

std::optional<long> yarx_value(const Expr& e, const ExprContext& cx) {
    return remembered(&Memo::ours, e, [&] { return yarx_value_node(e, cx); });
}

std::optional<long> part_value_node(const Expr& e, const ExprContext& cx) {
    auto ours = yarx_value(e, cx);
    if (cx.argument || (e.kind != Expr::unary && e.kind != Expr::binary)) return ours;
    auto peer = evaluate(e, cx);
    if (!peer || (ours && (cx.dialect == Dialect::pasmo ? ((*ours - *peer) & 0xFFFF) == 0
                                                        : *ours == *peer))) {
        return ours;
    }
    if (cx.dialect == Dialect::c_like) return peer;
    long low = *peer & 0xFFFF;
    return low >= 0x8000 ? low - 0x10000 : low;
}

std::optional<long> yarx_value_node(const Expr& e, const ExprContext& cx) {
    auto wrap = [](long v) -> long { return static_cast<int32_t>(static_cast<uint32_t>(v)); };
    switch (e.kind) {
    case Expr::number:
    case Expr::character: return cx.dialect == Dialect::pasmo ? e.value & 0xFFFF : wrap(e.value);
    case Expr::dollar: return std::nullopt;
    case Expr::symbol: return evaluate(e, cx);
    case Expr::group: return part_value(*e.kids[0], cx);
    case Expr::unary: {
        auto a = part_value(*e.kids[0], cx);
        if (!a) return std::nullopt;
        if (e.name == "-") return wrap(-*a);
        if (e.name == "+") return *a;
        if (e.name == "~") return wrap(~*a);
        if (e.name == "high") return (*a & 0xFFFF) >> 8;
        if (e.name == "low") return cx.in_macro ? *a % 256 : *a & 0xFF;
        return evaluate(e, cx);
    }
    case Expr::binary: {
        const std::string& op = e.name;
        if (relational(op)) return evaluate(e, cx);
        auto a = part_value(*e.kids[0], cx);
        auto b = part_value(*e.kids[1], cx);
        if (!a || !b) return std::nullopt;
        // write() gives a known count as its low five bits, and drops a
        // shift right by 0; shr by 1 to 31 shifts the low 16 bits.
        auto count = evaluate(*e.kids[1], cx);
        if (op == ">>") {
            if (!count) return std::nullopt;
            return (*count & 31) == 0 ? *a : (*a & 0xFFFF) >> (*count & 31);
        }
        if (op == "<<") {
            long c = count ? *count & 31 : *b & 31;
            return wrap(static_cast<long>(static_cast<uint32_t>(*a) << c));
        }
        return peer_binary(op, *a, *b, Dialect::c_like);
    }
    }
    return std::nullopt;
}

// yarx levels: 1 | ^, 2 and, 3 not, 4 + -, 5 * / mod shl shr, 6 unary + -, 7 primary.
struct Out {
    std::string text;
    int level;
};

Out write(const Expr& e, const ExprContext& cx);

// True when yarx's value of the written expression matches the peer's:
// pasmo's on its 16 bits, z80asm's on all 32.
bool same_value(long ours, long peer, Dialect d) {
    return d == Dialect::pasmo ? ((ours - peer) & 0xFFFF) == 0 : ours == peer;
}

// A part of an expression: a constant part that yarx would compute
// differently is written as the peer's value (macro arguments stay text).
Out part(const Expr& e, const ExprContext& cx) {
    if (!cx.argument && (e.kind == Expr::unary || e.kind == Expr::binary)) {
        if (auto peer = evaluate(e, cx)) {
            auto ours = yarx_value(e, cx);
            if (!ours || !same_value(*ours, *peer, cx.dialect)) {
                if (cx.fired) cx.fired("operators");
                return {folded(*peer, cx.dialect), 7};
            }
        }
    }
    return write(e, cx);
}

// True when the peer's value of e and yarx's value of e as written are the
// same number from 0 to 0FFFFh, whatever the addresses of the program:
// labels and $, HIGH and LOW, and what and, or, xor, shifts right,
// divisions and remainders make of such values. pasmo's + - * and
// z80asm's may leave 16 bits or go below 0 where the peer's do not.
bool in_word_node(const Expr& e, const ExprContext& cx);

bool in_word(const Expr& e, const ExprContext& cx) {
    return remembered(&Memo::word, e, [&] { return in_word_node(e, cx); });
}

bool in_word_node(const Expr& e, const ExprContext& cx) {
    if (auto v = evaluate(e, cx)) {
        // z80asm's constants are written exactly; pasmo's numbers too, and
        // its other constants from 0 to 7FFFh (from 8000h they may be
        // written negative, and an equ's value is the one its line gave).
        bool plain = e.kind == Expr::number || e.kind == Expr::character;
        if (cx.argument && !plain) return false;  // an argument's text is never folded
        return *v >= 0 && *v <= (cx.dialect == Dialect::pasmo && !plain ? 0x7FFF : 0xFFFF);
    }
    switch (e.kind) {
    case Expr::dollar: return true;
    case Expr::symbol: return cx.is_address && cx.is_address(e.name);
    case Expr::group: return in_word(*e.kids[0], cx);
    case Expr::unary:
        if (e.name == "+") return in_word(*e.kids[0], cx);
        if (e.name == "high") return true;  // shr 8: the low 16 bits shifted
        if (e.name == "low") return !cx.in_macro || in_word(*e.kids[0], cx);
        return false;
    case Expr::binary: {
        const std::string& op = e.name;
        bool a = in_word(*e.kids[0], cx);
        bool b = in_word(*e.kids[1], cx);
        if (op == "&") return a || b;
        if (op == "|" || op == "^" || op == "/" || op == "%") return a && b;
        // pasmo's >> and yarx's shr both shift the low 16 bits.
        if (op == ">>") return cx.dialect == Dialect::pasmo || a;
        return false;
    }
    default: return false;
    }
}

std::string at_least(const Expr& e, int level, const ExprContext& cx) {
    Out o = part(e, cx);
    if (o.level < level) {
        if (cx.fired) cx.fired("precedence");
        return "[" + o.text + "]";
    }
    return o.text;
}

// An operand of pasmo's / or %, written so that yarx divides the very
// number pasmo divides: as it is when in_word() holds, a constant as the
// peer's value, anything else cut to its low 16 bits (with and, or in a
// macro body, where and is an instruction, as its high byte shifted back
// plus its low byte shifted out and back).
std::string divided(const Expr& e, const ExprContext& cx) {
    if (in_word(e, cx)) return "";
    if (cx.fired) cx.fired("operators");
    if (auto v = evaluate(e, cx)) {
        return yarx_number(*v & 0xFFFF, 'd');
    }
    if (!cx.in_macro) {
        return "[" + at_least(e, 2, cx) + " and 0FFFFh]";
    }
    std::string x = at_least(e, 7, cx);
    if (x.size() > 80) {
        // Written twice, nested cuts would double at each level; yarx's
        // lines hold 198 characters in any case.
        throw PortError{
            "the operator / or % in a macro body on a value not known before "
            "assembly, too long to cut to 16 bits with shifts"};
    }
    return "[" + x + " shr 8 shl 8+" + x + " shl 8 shr 8]";
}

std::string constant_or_fail(const Expr& e, const ExprContext& cx, const std::string& what) {
    auto v = evaluate(e, cx);
    if (!v) {
        throw PortError{"the operator " + what + " on values not known before assembly"};
    }
    if (cx.fired) cx.fired("operators");
    return folded(*v, cx.dialect);
}

Out write(const Expr& e, const ExprContext& cx) {
    switch (e.kind) {
    case Expr::number:
        // pasmo keeps the low 16 bits of every number it reads.
        return {yarx_number(cx.dialect == Dialect::pasmo ? e.value & 0xFFFF : e.value, e.radix), 7};
    case Expr::character: {
        char c = static_cast<char>(e.value);
        if (e.value >= 32 && e.value < 127 && c != '\'' && c != '"') {
            return {std::string("'") + c + "'", 7};
        }
        if (cx.fired) cx.fired("characters");
        return {yarx_number(e.value, 'h'), 7};
    }
    case Expr::dollar: return {"$", 7};
    case Expr::symbol: return {cx.yarx_name ? cx.yarx_name(e.name) : e.name, 7};
    case Expr::group:
        if (cx.fired) cx.fired("grouping");
        return {"[" + part(*e.kids[0], cx).text + "]", 7};
    case Expr::unary:
        if (e.name == "-" || e.name == "+") {
            return {e.name + at_least(*e.kids[0], 6, cx), 6};
        }
        if (e.name == "~") {
            if (cx.fired) cx.fired("operators");
            return {"not " + at_least(*e.kids[0], 3, cx), 3};
        }
        if (e.name == "high") {
            if (cx.fired) cx.fired("high-low");
            return {at_least(*e.kids[0], 5, cx) + " shr 8", 5};
        }
        if (e.name == "low") {
            if (cx.fired) {
                cx.fired("high-low");
            }
            if (cx.in_macro) {
                // 'and' is an instruction in a macro body; mod 256 gives the
                // same low byte.
                return {at_least(*e.kids[0], 5, cx) + " mod 256", 5};
            }
            return {at_least(*e.kids[0], 2, cx) + " and 0FFh", 2};
        }
        return {constant_or_fail(e, cx, e.name), 7};
    case Expr::binary: {
        const std::string& op = e.name;
        if (relational(op)) {
            return {constant_or_fail(e, cx, op), 7};
        }
        int lv = 0;
        std::string word;
        if (op == "|" || op == "^") {
            lv = 1;
            word = op;
        } else if (op == "&") {
            if (cx.in_macro) {
                throw PortError{"the and operator inside a macro body (an instruction there)"};
            }
            lv = 2;
            word = " and ";
        } else if (op == "+" || op == "-") {
            lv = 4;
            word = op;
        } else {
            lv = 5;
            word = op == "%" ? " mod " : op == "<<" ? " shl " : op == ">>" ? " shr " : op;
        }
        if (word[0] == ' ' || op == "|" || op == "^") {
            if (cx.fired) cx.fired("operators");
        }
        std::string left;
        std::string right;
        // A macro argument is checked too, as if nothing in it were known:
        // its text goes into the body, and is never replaced by its value.
        bool known = !cx.argument && evaluate(e, cx).has_value();
        if (op == ">>" || op == "<<") {
            // Both peers shift by the count's low five bits; yarx's shl too,
            // while its shr gives 0 for a count of 0 or 32, and shifts the
            // low 16 bits, as pasmo does on its 16 bits and z80asm does not.
            auto count = evaluate(*e.kids[1], cx);
            if (count && (*count & 31) == 0 && op == ">>") {
                return part(*e.kids[0], cx);
            }
            if (op == ">>" && !known) {
                if (!count) {
                    throw PortError{"the operator >> with a count not known before assembly"};
                }
                if (cx.dialect == Dialect::c_like && !in_word(*e.kids[0], cx)) {
                    throw PortError{
                        "the operator >> on values not known before assembly that may be "
                        "negative or above 0FFFFh (z80asm shifts all 32 bits, with the sign)"};
                }
            }
            auto ours = yarx_value(*e.kids[1], cx);
            if (count && (!ours || *ours != (*count & 31))) {
                right = yarx_number(*count & 31, 'd');
            }
        }
        if ((op == "/" || op == "%") && cx.dialect == Dialect::pasmo && !known) {
            left = divided(*e.kids[0], cx);
            right = divided(*e.kids[1], cx);
        }
        if (left.empty()) left = at_least(*e.kids[0], lv, cx);
        if (right.empty()) right = at_least(*e.kids[1], lv + 1, cx);
        return {left + word + right, lv};
    }
    }
    return {"", 7};
}

}  // namespace

bool word_exact(const Expr& e, const ExprContext& cx) {
    MemoScope scope;
    return in_word(e, cx);
}

// A constant expression whose value yarx would make differently (the
// peer's 16 or 32 bits, its division, its shifts), or that has no yarx
// form, is written as the value the peer computes.
std::string to_yarx(const Expr& e, const ExprContext& cx) {
    MemoScope scope;
    if (cx.argument) return write(e, cx).text;
    auto peer = evaluate(e, cx);
    std::string text;
    try {
        text = write(e, cx).text;
    } catch (const PortError&) {
        if (!peer) throw;
        if (cx.fired) cx.fired("operators");
        return folded(*peer, cx.dialect);
    }
    if (peer && e.kind != Expr::number && e.kind != Expr::character) {
        auto ours = yarx_value(e, cx);
        if (!ours || !same_value(*ours, *peer, cx.dialect) || *ours > 0xFFFF || *ours < -0x8000) {
            if (cx.fired) cx.fired("operators");
            return folded(*peer, cx.dialect);
        }
    }
    return text;
}
