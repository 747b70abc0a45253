// Peer expressions: parsed into a tree, evaluated where the values are
// known, and written back in yarx's operators with [ ] for grouping.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "peer_lexer.hpp"

// Which precedence table the peer uses.
enum class Dialect {
    c_like,  // z80asm, sjasmplus and most others: C's precedence, true is 1
    pasmo,   // pasmo: unary operators below '+', HIGH/LOW loosest, true is -1
};

struct Expr {
    enum Kind { number, character, symbol, dollar, group, unary, binary } kind;
    long value = 0;    // number, character
    char radix = 'd';  // number: how it was written
    std::string name;  // symbol: the peer name; unary/binary: the operator
    std::vector<std::unique_ptr<Expr>> kids;
    int height = 1;  // the longest path to a leaf, bounded by max_expression_height
};

// Every pass over a tree recurses, so a deeper expression is refused
// rather than risk the stack; no program written by hand comes close.
constexpr int max_expression_height = 1000;

using ExprPtr = std::unique_ptr<Expr>;

// What the expression code needs to know of the program around it.
struct ExprContext {
    Dialect dialect = Dialect::c_like;
    // A symbol's known constant value, if any.
    std::function<std::optional<long>(const std::string&)> value_of;
    // The yarx spelling of a peer symbol (renamed, qualified...).
    std::function<std::string(const std::string&)> yarx_name;
    // True when `name` is a symbol of the program (so FFh is a name, not a number).
    std::function<bool(const std::string&)> is_symbol;
    // True when `name` is a label: an address, 0 to 0FFFFh for both peers and yarx.
    std::function<bool(const std::string&)> is_address;
    // Counts one use of a rewrite.
    std::function<void(const char*)> fired;
    bool in_macro = false;  // inside a macro body 'and' cannot be an operator
    bool argument = false;  // a macro argument: its text is substituted, never its value
};

// Parses tokens [pos, end) as one expression; advances pos. Throws
// PortError on a syntax error.
ExprPtr parse_expression(const std::vector<PeerToken>& tokens, size_t& pos, size_t end,
                         const ExprContext& cx);

// The value, when every symbol in it is known.
std::optional<long> evaluate(const Expr& e, const ExprContext& cx);

// The expression in yarx's syntax. Throws PortError when it has no yarx form.
std::string to_yarx(const Expr& e, const ExprContext& cx);

// True when the peer's value and yarx's value of the expression as
// to_yarx() writes it are the same number from 0 to 0FFFFh, whatever the
// values of the labels in it.
bool word_exact(const Expr& e, const ExprContext& cx);

// A number in yarx's form (0FFh style for hex).
std::string yarx_number(long value, char radix);

struct PortError {
    std::string message;
};
