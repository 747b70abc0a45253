// Peer expressions: precedence tables, evaluation, yarx output.
#include "expression.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>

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
    if (op == "<<") return p ? (b > 15 ? 0 : fit(a << b)) : fit(b < 0 || b > 31 ? 0 : a << b);
    if (op == ">>") return p ? (b > 15 ? 0 : a >> b) : fit(a >> (b < 0 || b > 31 ? 31 : b));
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

std::optional<long> evaluate(const Expr& e, const ExprContext& cx) {
    bool p = cx.dialect == Dialect::pasmo;
    auto fit = [p](long v) -> long {
        return p ? (v & 0xFFFF) : static_cast<int32_t>(static_cast<uint32_t>(v));
    };
    switch (e.kind) {
    case Expr::number:
    case Expr::character: return fit(e.value);
    case Expr::dollar: return std::nullopt;
    case Expr::symbol: {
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
// bits as high and low halves where they do not fit in a yarx number.
std::string folded(long v, Dialect d) {
    long low = v & 0xFFFF;
    if (d == Dialect::pasmo || (v >= -0x8000 && v <= 0xFFFF)) {
        return low >= 0x8000 ? "-" + yarx_number(0x10000 - low, 'd') : yarx_number(low, 'd');
    }
    long high = v >> 16;
    std::string h = high < 0 ? "-" + yarx_number(-high, 'd') : yarx_number(high, 'd');
    return "[" + h + " shl 16+" + yarx_number(low, 'd') + "]";
}

// What yarx makes of the expression as write() spells it: C's arithmetic
// on 32 bits, shr on the low 16 bits, HIGH and LOW as shr 8 and and 0FFh,
// and the operators write() replaces by their values as the peer's.
std::optional<long> yarx_value(const Expr& e, const ExprContext& cx) {
    auto wrap = [](long v) -> long { return static_cast<int32_t>(static_cast<uint32_t>(v)); };
    switch (e.kind) {
    case Expr::number:
    case Expr::character: return cx.dialect == Dialect::pasmo ? e.value & 0xFFFF : wrap(e.value);
    case Expr::dollar: return std::nullopt;
    case Expr::symbol: return evaluate(e, cx);
    case Expr::group: return yarx_value(*e.kids[0], cx);
    case Expr::unary: {
        auto a = yarx_value(*e.kids[0], cx);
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
        auto a = yarx_value(*e.kids[0], cx);
        auto b = yarx_value(*e.kids[1], cx);
        if (!a || !b) return std::nullopt;
        if (op == ">>") {
            if (*b == 0) return *a;
            return *b < 0 || *b > 16 ? 0 : (*a & 0xFFFF) >> *b;
        }
        if (op == "<<") return wrap(*b < 0 || *b > 31 ? 0 : *a << (*b & 31));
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

std::string at_least(const Expr& e, int level, const ExprContext& cx) {
    Out o = write(e, cx);
    if (o.level < level) {
        if (cx.fired) cx.fired("precedence");
        return "[" + o.text + "]";
    }
    return o.text;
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
        return {"[" + write(*e.kids[0], cx).text + "]", 7};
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
        if (op == ">>") {
            // yarx's shr gives 0 for a count of 0.
            auto count = evaluate(*e.kids[1], cx);
            if (count && *count == 0) {
                return write(*e.kids[0], cx);
            }
        }
        return {at_least(*e.kids[0], lv, cx) + word + at_least(*e.kids[1], lv + 1, cx), lv};
    }
    }
    return {"", 7};
}

}  // namespace

// A constant expression whose value yarx would make differently (the
// peer's 16 or 32 bits, its division, its shifts), or that has no yarx
// form, is written as the value the peer computes.
std::string to_yarx(const Expr& e, const ExprContext& cx) {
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
        if (!ours || ((*ours - *peer) & 0xFFFF) != 0 || *ours > 0xFFFF || *ours < -0x8000) {
            if (cx.fired) cx.fired("operators");
            return folded(*peer, cx.dialect);
        }
    }
    return text;
}
