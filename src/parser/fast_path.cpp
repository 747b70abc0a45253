// The statement fast path.
//
// Most lines are plain statements: an instruction, defb or defw of simple
// expressions, defs, org, equ, defl, endm, a label, a comment or nothing.
// For these the work of bison's automaton buys nothing, so they are
// recognised here from their tokens and the grammar's action calls are made
// directly. Any other
// line (macro definitions and calls, conditionals, includes, strings, other
// operators, and every line that is no statement) goes to the parser, with
// the tokens already read handed to it first.
//
// Why a line assembled here gives the parser's outputs, messages and order:
//
// 1. The tokens are the parser's. They come from the unchanged lexer, one
//    at a time. A token is read only after the one before it is accepted,
//    and a token is accepted only where the grammar can still complete the
//    statement, so the parser shifts every held token but the last: it finds
//    no error before the last one, and the held tokens are all gone before
//    any action that reads tokens itself (the statement error action, the
//    pass-2 macro skip) runs.
// 2. The actions that run between a line's tokens run at the parser's
//    moment, between the same two tokens, as their effects (and the run
//    record's events) depend on what has been read. Bison reduces without a
//    lookahead where a state allows one reduction only:
//    - label_part right after the ':' (or the name after '.'): define_label
//      runs before the next token is read (it may change what the lexer
//      returns for the same name later on the line);
//    - a symbol in an expression right after its token: symbol_value runs
//      before the next token is read;
//    - quote_on right after the second af of "ex af,af'", quote_off right
//      after its quote: the quote mode is set around that token.
//    - the operation itself right after its last token, when that is no
//      part of an expression and no rule of the keyword goes on after it
//      (bison's report: `TK_LD reg ',' reg .`, `TK_IMPLIED .`, `TK_ADD reg .`
//      reduce by default; `TK_ADD TK_REG_A .`, `TK_RET .` and every rule
//      ending in an expression need the next token): the instruction's
//      action runs before the '\n' is read. Any other token there is a
//      syntax error in the state `label_part operation . '\n'`, whose
//      recovery pops to `statements` and runs `statements error`:
//      note_syntax_error (yyerror) and statement_error run here, as bison
//      would run them, and the line is done.
//    A defb or defw item is reduced with the ',' after it as lookahead:
//    db_expression and dw_expression run once that ',' is read, before the
//    token after it. The lexer modes of macro calls and argument pseudo-ops
//    are never met: such a line is handed on at its first token, or right
//    after its label, before the mode would change.
// 3. The rest runs after the line's '\n' is read, as in the parser, whose
//    reductions there need that lookahead: the last defb/defw item, an
//    operation ending in an expression (with the operands' values, computed
//    by the grammar's pure expression functions, and the displacement of an
//    index operand, which only the instruction reads), equ and defs, then
//    the listing call.
// 4. A line handed on has had only the actions of its held tokens, each at
//    the parser's moment; the parser's actions for those tokens then skip
//    them (define_statement_label, statement_symbol_value and the item
//    actions take the label, the values and the item count left here).
//    The fast path runs only while the parser is not recovering from a
//    syntax error (its error count at 0): lines the parser does not see
//    would not count down the three tokens it must shift before it reports
//    a new error through yyerror again.
// 5. The parser's stack is the same after a line assembled here as after
//    one it parsed: `statements` (the reduction of `statements statement`
//    returns to the same state). So the parser sees the first statement of
//    every parse itself; before it, its stack holds no `statements` yet, and
//    a syntax error there or an empty program ends the run ("file bad").
// 6. A string's text lives in the lexer's buffer until the next token is
//    read: a string is accepted only as a defb item, which is emitted (and
//    the parser reduces it) before the next token is read; anywhere else it
//    is the last token held, and the parser finds it intact.
// 7. Lines with a line error raised while they were read go to the parser
//    too (after the held actions, at the '\n'), as do
//    lines read while a false if skips, while the lexer is in argument or
//    quote mode, and lines that would hold more tokens, terms or data items
//    than the arrays below.
#include "parser/fast_path.hpp"

#include <array>
#include <bit>
#include <cstdint>

#include "directives/data.hpp"
#include "output/listing.hpp"
#include "parser/encoding.hpp"
#include "parser/expressions.hpp"
#include "parser/statements.hpp"
#include "source/lexer.hpp"

namespace {

// Operand classes: keyword operands, bracketed forms and expressions.
enum Class : uint32_t {
    C_REG8 = 1u << 0,  // b d e h l
    C_A = 1u << 1,
    C_C = 1u << 2,  // a register and a condition
    C_RP = 1u << 3,  // bc de
    C_HL = 1u << 4,
    C_IDX = 1u << 5,  // ix iy
    C_AF = 1u << 6,
    C_SP = 1u << 7,
    C_MISC = 1u << 8,  // i r
    C_F = 1u << 9,
    C_COND = 1u << 10,    // po pe p m
    C_JRCOND = 1u << 11,  // nz z nc
    C_MHL = 1u << 12,     // (hl)
    C_MIDX = 1u << 13,    // (ix)
    C_MIDXD = 1u << 14,   // (ix+d): any expression after the register
    C_MRP = 1u << 15,     // (bc) (de)
    C_MC = 1u << 16,      // (c)
    C_MSP = 1u << 17,     // (sp)
    C_IND = 1u << 18,     // (expression)
    C_EXPR = 1u << 19,
};

// The grammar's operand nonterminals as sets of classes.
constexpr uint32_t plain_reg = C_REG8 | C_A | C_C;
constexpr uint32_t mem_reg = C_MHL | C_MIDX | C_MIDXD;
constexpr uint32_t reg = plain_reg | mem_reg;
constexpr uint32_t pair_bc_de_sp = C_RP | C_SP;
constexpr uint32_t mar = C_HL | C_IDX;
constexpr uint32_t evenreg = pair_bc_de_sp | mar;
constexpr uint32_t pair_bc_de_hl_sp = pair_bc_de_sp | C_HL;
constexpr uint32_t stack_pair = C_RP | C_AF | mar;
constexpr uint32_t jr_condition = C_JRCOND | C_C;
constexpr uint32_t condition = jr_condition | C_COND;
constexpr uint32_t bracketed = mem_reg | C_MRP | C_MC | C_MSP | C_IND;

uint32_t keyword_class(int token) {
    switch (token) {
    case TK_REG8: return C_REG8;
    case TK_REG_A: return C_A;
    case TK_REG_C: return C_C;
    case TK_RP: return C_RP;
    case TK_REG_HL: return C_HL;
    case TK_INDEX_REG: return C_IDX;
    case TK_REG_AF: return C_AF;
    case TK_REG_SP: return C_SP;
    case TK_MISCREG: return C_MISC;
    case TK_REG_F: return C_F;
    case TK_COND: return C_COND;
    case TK_JR_COND: return C_JRCOND;
    default: return 0;
    }
}

bool is_symbol(int token) {
    switch (token) {
    case TK_UNDECLARED:
    case TK_LABEL:
    case TK_MULTI_DEFINED:
    case TK_EQUATED:
    case TK_WAS_EQUATED:
    case TK_SET_BY_DEFL: return true;
    default: return false;
    }
}

// The action of each operation rule.
enum class Action : uint8_t {
    implied, jp, jp_cc, jp_indirect, call, call_cc, rst, alu_imm, alu_imm_ns, alu_reg,
    alu_reg_ns, adc_sbc_pair, add_pair, add_mar_mar, shift, inc_dec, inc_dec_pair, stack,
    bit, jr, jr_cc, djnz, ret, ret_cc, ld_reg_reg, ld_reg_imm, ld_reg_rp, ld_reg_ind,
    ld_rp_a, ld_ind_a, ld_reg_misc, ld_misc_a, ld_pair_imm, ld_pair_ind, ld_ind_pair,
    ld_pair_mar, ex_pair_hl, ex_af, ex_sp, in_port, in_c, in_f_c, out_port, out_c, im,
    phase, dephase, org,
};

// An operation rule: its keyword token, the classes of its first and second
// operands (0: none) and its action. The rules of a keyword are disjoint:
// the operands' classes choose one.
struct Rule {
    int token;
    uint32_t first;
    uint32_t second;
    Action action;
};

using A = Action;
constexpr Rule rules[] = {
    {TK_IMPLIED, 0, 0, A::implied},
    {TK_JP, C_EXPR, 0, A::jp},
    {TK_JP, condition, C_EXPR, A::jp_cc},
    {TK_JP, C_MHL | C_MIDX, 0, A::jp_indirect},  // '(' mar ')'
    {TK_CALL, C_EXPR, 0, A::call},
    {TK_CALL, condition, C_EXPR, A::call_cc},
    {TK_RST, C_EXPR, 0, A::rst},
    {TK_ADD, C_EXPR, 0, A::alu_imm_ns},
    {TK_ADD, C_A, C_EXPR, A::alu_imm},
    {TK_ADD, reg, 0, A::alu_reg_ns},
    {TK_ADD, C_A, reg, A::alu_reg},
    {TK_ADD, mar, pair_bc_de_sp, A::add_pair},
    {TK_ADD, mar, mar, A::add_mar_mar},
    {TK_ALU_CARRY, C_EXPR, 0, A::alu_imm_ns},
    {TK_ALU_CARRY, C_A, C_EXPR, A::alu_imm},
    {TK_ALU_CARRY, reg, 0, A::alu_reg_ns},
    {TK_ALU_CARRY, C_A, reg, A::alu_reg},
    {TK_ALU_CARRY, C_HL, pair_bc_de_hl_sp, A::adc_sbc_pair},
    {TK_ALU, C_EXPR, 0, A::alu_imm},
    {TK_ALU, C_A, C_EXPR, A::alu_imm_ns},
    {TK_ALU, reg, 0, A::alu_reg},
    {TK_ALU, C_A, reg, A::alu_reg_ns},
    {TK_SHIFT_ROT, reg, 0, A::shift},
    {TK_INC_DEC, reg, 0, A::inc_dec},
    {TK_INC_DEC, evenreg, 0, A::inc_dec_pair},
    {TK_STACK, stack_pair, 0, A::stack},
    {TK_BIT_OP, C_EXPR, reg, A::bit},
    {TK_JR, C_EXPR, 0, A::jr},
    {TK_JR, jr_condition, C_EXPR, A::jr_cc},
    {TK_DJNZ, C_EXPR, 0, A::djnz},
    {TK_RET, 0, 0, A::ret},
    {TK_RET, condition, 0, A::ret_cc},
    {TK_LD, reg, reg, A::ld_reg_reg},
    {TK_LD, reg, C_EXPR, A::ld_reg_imm},
    {TK_LD, reg, C_MRP, A::ld_reg_rp},
    {TK_LD, reg, C_IND, A::ld_reg_ind},
    {TK_LD, C_MRP, C_A, A::ld_rp_a},
    {TK_LD, C_IND, C_A, A::ld_ind_a},
    {TK_LD, reg, C_MISC, A::ld_reg_misc},
    {TK_LD, C_MISC, C_A, A::ld_misc_a},
    {TK_LD, evenreg, C_EXPR, A::ld_pair_imm},  // imm16 without its two-character form
    {TK_LD, evenreg, C_IND, A::ld_pair_ind},
    {TK_LD, C_IND, evenreg, A::ld_ind_pair},
    {TK_LD, evenreg, mar, A::ld_pair_mar},
    {TK_EX, C_RP, C_HL, A::ex_pair_hl},
    {TK_EX, C_AF, C_AF, A::ex_af},  // the quote follows
    {TK_EX, C_MSP, mar, A::ex_sp},
    {TK_IN, plain_reg, C_IND, A::in_port},
    {TK_IN, plain_reg, C_MC, A::in_c},
    {TK_IN, C_F, C_MC, A::in_f_c},
    {TK_OUT, C_IND, C_A, A::out_port},
    {TK_OUT, C_MC, plain_reg, A::out_c},
    {TK_IM, C_EXPR, 0, A::im},
    {TK_PHASE, C_EXPR, 0, A::phase},
    {TK_DEPHASE, 0, 0, A::dephase},
    {TK_ORG, C_EXPR, 0, A::org},
};

constexpr int class_count = 20;

// The rules of each operation keyword, by token: their first index and
// count, the classes their first operands take, the classes after which
// the statement can only end (those of the one-operand rules that begin no
// two-operand rule), and the classes of second operands after each class
// of first operand.
struct RuleSpan {
    uint8_t first = 0;
    uint8_t count = 0;
    uint32_t first_classes = 0;
    uint32_t final_classes = 0;
    std::array<uint32_t, class_count> second_classes{};
};
constexpr int first_op = TK_IMPLIED;
constexpr int last_op = TK_ORG;
constexpr std::array<RuleSpan, last_op - first_op + 1> make_rule_spans() {
    std::array<RuleSpan, last_op - first_op + 1> spans{};
    std::array<uint32_t, last_op - first_op + 1> first_of_two{};
    for (int i = 0; i < static_cast<int>(std::size(rules)); ++i) {
        const Rule& r = rules[i];
        RuleSpan& span = spans[r.token - first_op];
        if (span.count == 0) span.first = static_cast<uint8_t>(i);
        ++span.count;
        span.first_classes |= r.first;
        if (r.second == 0) span.final_classes |= r.first;
        else first_of_two[r.token - first_op] |= r.first;
        for (int c = 0; c < class_count; ++c)
            if (r.first & (1u << c)) span.second_classes[c] |= r.second;
    }
    for (size_t op = 0; op < spans.size(); ++op) spans[op].final_classes &= ~first_of_two[op];
    return spans;
}
constexpr std::array<RuleSpan, last_op - first_op + 1> rule_spans = make_rule_spans();

// One operand of an expression: the value of a number, character, symbol
// or '$', with its unary minus signs, added to or subtracted from what
// precedes.
struct Term {
    bool subtract;
    int negations;
    int32_t value;
};

struct Expr {
    int first;
    int count;
};

struct Operand {
    uint32_t cls;
    Item* item;  // the keyword, or the register inside the brackets
    Expr expr;
};

constexpr int max_terms = max_held_values;
constexpr int max_data_items = 32;

// One line being read: the current token and the terms of its expressions.
class Line {
public:
    explicit Line(Assembler& as) : as_(as), fast_(as.fast_path) {}

    int token = 0;
    SemanticValue value{};

    // Reads the next token and holds it; false when no room is left.
    bool advance() {
        if (fast_.held_count == max_held_tokens) return false;
        token = next_token(as_);
        value = as_.token_value;
        fast_.held[fast_.held_count++] = {token, value};
        return true;
    }

    // expr: sign* primary (('+' | '-') sign* primary)*, where a primary is a
    // number, a character, '$' or a symbol. Stops at the first other token
    // after a primary; false at any other token where a primary is due.
    bool expression(Expr& e) {
        e = {term_count_, 0};
        bool subtract = false;
        for (;;) {
            if (term_count_ == max_terms) return false;
            Term& t = terms_[term_count_];
            t.subtract = subtract;
            t.negations = 0;
            while (token == '+' || token == '-') {
                if (token == '-') ++t.negations;
                if (!advance()) return false;
            }
            if (token == TK_NUMBER || token == TK_ONE_CHAR) {
                t.value = value.value;
            } else if (token == '$') {
                t.value = as_.location_counter;
            } else if (is_symbol(token)) {
                t.value = symbol_value(as_, value.item);  // before the next token, as the parser
                fast_.values[fast_.values_count++] = t.value;
            } else {
                return false;
            }
            ++term_count_;
            ++e.count;
            if (!advance()) return false;
            if (token != '+' && token != '-') return true;
            subtract = token == '-';
            if (!advance()) return false;
        }
    }

    // One operand of a class in `allowed`; the token after it is current,
    // except after an operand of a class in `last` that does not end in an
    // expression: nothing may follow it in the statement but the '\n', the
    // parser reduces the operation before it reads another token, and its
    // last token stays current (`at_operand_end`).
    bool operand(uint32_t allowed, uint32_t last, Operand& o) {
        last_ = last;
        at_operand_end = false;
        if (token == '(') return bracketed_operand(allowed, o);
        if (uint32_t cls = keyword_class(token)) {
            if (!(allowed & cls)) return false;
            o = {cls, value.item, {}};
            return end_operand(cls);
        }
        if (!(allowed & C_EXPR)) return false;
        o.cls = C_EXPR;
        return expression(o.expr);
    }

    // The value of an expression, by the grammar's expression actions.
    int32_t evaluate(const Expr& e) const {
        int32_t result = 0;
        for (int i = 0; i < e.count; ++i) {
            const Term& t = terms_[e.first + i];
            int32_t v = t.value;
            for (int n = 0; n < t.negations; ++n) v = negate_value(v);
            if (i == 0)
                result = v;
            else
                result = t.subtract ? subtract_values(result, v) : add_values(result, v);
        }
        return result;
    }

private:
    bool bracketed_operand(uint32_t allowed, Operand& o) {
        if (!(allowed & bracketed) || !advance()) return false;
        o.item = value.item;
        switch (token) {
        case TK_REG_HL: o.cls = C_MHL; break;
        case TK_RP: o.cls = C_MRP; break;
        case TK_REG_C: o.cls = C_MC; break;
        case TK_REG_SP: o.cls = C_MSP; break;
        case TK_INDEX_REG:
            if (!(allowed & (C_MIDX | C_MIDXD)) || !advance()) return false;
            if (token == ')') {
                o.cls = C_MIDX;
                if (!(allowed & C_MIDX)) return false;
                return end_operand(C_MIDX);
            }
            o.cls = C_MIDXD;
            if (!(allowed & C_MIDXD) || !expression(o.expr)) return false;
            return token == ')' && end_operand(C_MIDXD);
        default:
            o.cls = C_IND;
            if (!(allowed & C_IND) || !expression(o.expr)) return false;
            return token == ')' && end_operand(C_IND);
        }
        if (!(allowed & o.cls) || !advance()) return false;
        return token == ')' && end_operand(o.cls);
    }

    bool end_operand(uint32_t cls) {
        if (last_ & cls) {
            at_operand_end = true;
            return true;
        }
        return advance();
    }

public:
    bool at_operand_end = false;

private:
    Assembler& as_;
    StatementFastPath& fast_;
    uint32_t last_ = 0;
    std::array<Term, max_terms> terms_;
    int term_count_ = 0;
};

// The value an operand gives the rule's action: reg (with mem_reg's
// displacement), a pair, mar, a condition, or an expression.
int32_t operand_value(Assembler& as, const Line& line, const Operand& o, uint32_t rule_class) {
    switch (o.cls) {
    case C_MHL: return rule_class == (C_MHL | C_MIDX) ? o.item->value : 6;
    case C_MIDX:
        if (rule_class == (C_MHL | C_MIDX)) return o.item->value;  // jp (ix): mar
        as.displacement = 0;
        return (o.item->value & 0xFF00) | 6;
    case C_MIDXD: {
        int32_t displacement = line.evaluate(o.expr);
        as.displacement = displacement;
        return (o.item->value & 0xFF00) | 6;
    }
    case C_C: return rule_class & C_JRCOND ? 0x18 : o.item->value;  // c as a condition
    case C_IND:
    case C_EXPR: return line.evaluate(o.expr);
    case C_MC:
    case C_MSP: return 0;
    default: return o.item->value;
    }
}

void perform(Assembler& as, const Line& line, const Rule& r, int32_t k, const Operand& x,
             const Operand& y) {
    int32_t a = r.first ? operand_value(as, line, x, r.first) : 0;
    int32_t b = r.second ? operand_value(as, line, y, r.second) : 0;
    switch (r.action) {
    case A::implied: encode_implied(as, k); break;
    case A::jp: emit_jump(as, k, a); break;
    case A::jp_cc: emit_jump(as, k - 1 + a, b); break;
    case A::jp_indirect: encode_jp_indirect(as, a); break;
    case A::call: encode_call(as, a); break;
    case A::call_cc: encode_call_cc(as, a, b); break;
    case A::rst: encode_rst(as, a); break;
    case A::alu_imm: encode_alu_immediate(as, k, r.second ? b : a, false); break;
    case A::alu_imm_ns: encode_alu_immediate(as, k, r.second ? b : a, true); break;
    case A::alu_reg: encode_alu_register(as, k, r.second ? b : a, false); break;
    case A::alu_reg_ns: encode_alu_register(as, k, r.second ? b : a, true); break;
    case A::adc_sbc_pair: encode_adc_sbc_pair(as, k, b); break;
    case A::add_pair: emit_add_pair(as, a, b); break;
    case A::add_mar_mar: encode_add_mar_mar(as, a, b); break;
    case A::shift: encode_shift(as, k, a); break;
    case A::inc_dec: encode_inc_dec(as, k, a); break;
    case A::inc_dec_pair: encode_inc_dec_pair(as, k, a); break;
    case A::stack: encode_stack(as, k, a); break;
    case A::bit: encode_bit(as, k, a, b); break;
    case A::jr: emit_relative(as, 0x18, a); break;
    case A::jr_cc: emit_relative(as, k + a, b); break;
    case A::djnz: emit_relative(as, k, a); break;
    case A::ret: encode_ret(as); break;
    case A::ret_cc: encode_ret_cc(as, a); break;
    case A::ld_reg_reg: encode_ld_reg_reg(as, a, b); break;
    case A::ld_reg_imm: encode_ld_reg_immediate(as, a, b); break;
    case A::ld_reg_rp: encode_ld_reg_rp(as, a, b); break;
    case A::ld_reg_ind: encode_ld_reg_indirect(as, a, b); break;
    case A::ld_rp_a: encode_ld_rp_a(as, a); break;
    case A::ld_ind_a: encode_ld_indirect_a(as, a); break;
    case A::ld_reg_misc: encode_ld_reg_misc(as, a, b); break;
    case A::ld_misc_a: encode_ld_misc_a(as, a); break;
    case A::ld_pair_imm: encode_ld_pair_immediate(as, a, b); break;
    case A::ld_pair_ind: encode_ld_pair_indirect(as, a, b); break;
    case A::ld_ind_pair: encode_ld_indirect_pair(as, a, b); break;
    case A::ld_pair_mar: encode_ld_pair_mar(as, a, b); break;
    case A::ex_pair_hl: encode_ex_pair_hl(as, a); break;
    case A::ex_af: encode_ex_af(as); break;
    case A::ex_sp: encode_ex_sp(as, b); break;
    case A::in_port: encode_in_port(as, a, b); break;
    case A::in_c: encode_in_c(as, a); break;
    case A::in_f_c: encode_in_f_c(as); break;
    case A::out_port: encode_out_port(as, a); break;
    case A::out_c: encode_out_c(as, b); break;
    case A::im: encode_im(as, a); break;
    case A::phase: do_phase(as, a); break;
    case A::dephase: do_dephase(as); break;
    case A::org: do_org(as, a); break;
    }
}

// The rule of `span` for operands of classes `first` and `second` (0: no
// such operand); nullptr when there is none.
const Rule* find_rule(const RuleSpan& span, uint32_t first, uint32_t second) {
    auto fits = [](uint32_t rule_class, uint32_t cls) { return cls ? (rule_class & cls) != 0 : rule_class == 0; };
    for (int i = 0; i < span.count; ++i) {
        const Rule& r = rules[span.first + i];
        if (fits(r.first, first) && fits(r.second, second)) return &r;
    }
    return nullptr;
}


// The lexer raised nothing while the line was read.
bool no_new_errors(const Assembler& as, const std::array<uint8_t, ERROR_CODE_COUNT>& before) {
    return as.line_errors == before;
}

// A statement whose operation was reduced before the token after it was
// read: its '\n' ends it, any other token is the parser's syntax error at
// that point, whose recovery (statements: statements error) runs here.
bool end_after_operation(Assembler& as) {
    int token = next_token(as);
    if (token == '\n') {
        list_statement(as, as.location_counter);
        return true;
    }
    note_syntax_error(as);
    statement_error(as, token);
    return true;
}

// An operation, its keyword current; true when the line was assembled.
bool operation(Assembler& as, Line& line, const std::array<uint8_t, ERROR_CODE_COUNT>& before) {
    const RuleSpan& span = rule_spans[line.token - first_op];
    if (span.count == 0) return false;
    int32_t k = line.value.item->value;
    uint32_t first_allowed = span.first_classes;
    Operand x, y;
    auto run = [&](const Rule* rule, bool early) {
        if (!rule || !no_new_errors(as, before)) return false;
        perform(as, line, *rule, k, x, y);
        if (early) return end_after_operation(as);
        list_statement(as, as.location_counter);
        return true;
    };
    if (first_allowed == 0) return run(find_rule(span, 0, 0), true);  // the keyword alone
    if (!line.advance()) return false;
    if (line.token == '\n') return run(find_rule(span, 0, 0), false);
    if (!line.operand(first_allowed, span.final_classes, x)) return false;
    if (line.at_operand_end) return run(find_rule(span, x.cls, 0), true);
    if (line.token == '\n') return run(find_rule(span, x.cls, 0), false);
    uint32_t second_allowed = span.second_classes[std::countr_zero(x.cls)];
    if (line.token != ',' || !second_allowed || !line.advance()) return false;
    if (second_allowed == C_AF) {  // ex af,af': the quote is a token of its own
        if (line.token != TK_REG_AF) return false;
        y = {C_AF, line.value.item, {}};
        as.quote_token = 1;
        if (!line.advance() || line.token != '\'') return false;
        as.quote_token = 0;
        return run(find_rule(span, x.cls, y.cls), true);
    }
    if (!line.operand(second_allowed, ~0u, y)) return false;
    if (line.at_operand_end) return run(find_rule(span, x.cls, y.cls), true);
    if (line.token != '\n') return false;
    return run(find_rule(span, x.cls, y.cls), false);
}

// defb or defw, its keyword current. A string or two-character item of
// defb is emitted at once, as the parser reduces it before the next token;
// an expression item once the token after it is read: a ',' at once, the
// '\n' when the line is taken.
bool data_list(Assembler& as, Line& line, const std::array<uint8_t, ERROR_CODE_COUNT>& before) {
    bool words = line.token == TK_DEFW;
    auto emit_item = [&](const Expr& e) {
        int32_t v = line.evaluate(e);
        if (words)
            dw_expression(as, v);
        else
            db_expression(as, v);
    };
    Expr e{};
    bool expression_item = false;
    for (int count = 0;; ++count) {
        if (count == max_data_items || !line.advance()) return false;
        expression_item = words || (line.token != TK_STRING && line.token != TK_TWO_CHAR);
        if (expression_item) {
            if (!line.expression(e)) return false;
        } else {
            if (line.token == TK_STRING)
                db_string(as, line.value.text);  // the text is the lexer's until the next token
            else
                db_two_char(as, line.value.value);
            ++as.fast_path.items_done;
            if (!line.advance()) return false;
        }
        if (line.token != ',') break;
        if (expression_item) {
            emit_item(e);
            ++as.fast_path.items_done;
        }
    }
    if (line.token != '\n' || !no_new_errors(as, before)) return false;
    if (expression_item) emit_item(e);
    list_statement(as, as.location_counter);
    return true;
}

// One expression and the line's end, then `act` with its value.
template <typename Act>
bool expression_line(Assembler& as, Line& line, const std::array<uint8_t, ERROR_CODE_COUNT>& before,
                     Act act) {
    Expr e{};
    if (!line.advance() || !line.expression(e) || line.token != '\n' || !no_new_errors(as, before))
        return false;
    act(line.evaluate(e));
    return true;
}

// What follows a line's label part, its first token current.
bool after_label(Assembler& as, Line& line, Item* label,
                 const std::array<uint8_t, ERROR_CODE_COUNT>& before) {
    switch (line.token) {
    case '\n':
        if (!no_new_errors(as, before)) return false;
        list_label_line(as, label);
        return true;
    case TK_DEFS:
        return expression_line(as, line, before, [&](int32_t v) { do_defs(as, v); });
    case TK_DEFB:
    case TK_DEFW: return data_list(as, line, before);
    case TK_ENDM:  // an operation without an action, reduced at once
        return no_new_errors(as, before) && end_after_operation(as);
    default:
        if (line.token < first_op || line.token > last_op) return false;
        return operation(as, line, before);
    }
}

// One statement, from its first token: true when it was assembled here,
// false when its tokens are held for the parser.
bool fast_statement(Assembler& as) {
    StatementFastPath& f = as.fast_path;
    f.held_count = f.held_next = 0;
    f.values_count = f.values_next = f.items_done = 0;
    const std::array<uint8_t, ERROR_CODE_COUNT> before = as.line_errors;
    Line line(as);
    if (!line.advance()) return false;
    Item* label = nullptr;
    if (is_symbol(line.token)) {
        Item* name = line.value.item;
        if (!line.advance()) return false;
        if (line.token == TK_EQU)
            return expression_line(as, line, before, [&](int32_t v) { do_equ(as, name, v); });
        if (line.token == TK_DEFL)
            return expression_line(as, line, before, [&](int32_t v) { do_defl(as, name, v); });
        if (line.token != ':') return false;
        label = name;
    } else if (line.token == '.') {
        if (!line.advance() || !is_symbol(line.token)) return false;
        label = line.value.item;
    }
    if (label) define_label(as, label);  // before the next token, as the parser does
    if (label && !line.advance()) {
        f.early_label = label;
        return false;
    }
    if (after_label(as, line, label, before)) return true;
    f.early_label = label;
    return false;
}

// The lexer reads plain statements: no false if skips, no argument or
// quote mode is on.
bool plain_reading(const Assembler& as) {
    return !as.conditionals.if_stack[as.conditionals.if_top] && !as.macro_arg_mode &&
           !as.quote_token;
}

}  // namespace

int statement_token(Assembler& as, bool parser_recovering) {
    StatementFastPath& f = as.fast_path;
    if (f.held_next == f.held_count && f.line_start) {
        // The parser has reduced the last statement: nothing done for it is left.
        f.early_label = nullptr;
        f.values_count = f.values_next = f.items_done = 0;
    }
    if (f.held_next == f.held_count && f.line_start && f.enabled && !parser_recovering) {
        f.held_count = f.held_next = 0;
        while (plain_reading(as) && fast_statement(as)) f.held_count = f.values_count = f.items_done = 0;
    }
    int token;
    if (f.held_next < f.held_count) {
        const HeldToken& held = f.held[f.held_next++];
        token = held.token;
        as.token_value = held.value;
    } else {
        token = next_token(as);
    }
    f.line_start = token == '\n';
    return token;
}

void start_statement_tokens(Assembler& as) {
    StatementFastPath& f = as.fast_path;
    f.held_count = f.held_next = 0;
    f.line_start = false;  // the parser reads the first statement itself
    f.early_label = nullptr;
    f.values_count = f.values_next = f.items_done = 0;
}

void define_statement_label(Assembler& as, Item* item) {
    if (as.fast_path.early_label == item) {
        as.fast_path.early_label = nullptr;
        return;
    }
    define_label(as, item);
}

int32_t statement_symbol_value(Assembler& as, Item* item) {
    StatementFastPath& f = as.fast_path;
    if (f.values_next < f.values_count) return f.values[f.values_next++];
    return symbol_value(as, item);
}

namespace {

// A defb/defw item the fast path emitted already is skipped.
bool item_done(Assembler& as) {
    if (as.fast_path.items_done == 0) return false;
    --as.fast_path.items_done;
    return true;
}

}  // namespace

void statement_db_expression(Assembler& as, int32_t value) {
    if (!item_done(as)) db_expression(as, value);
}

void statement_dw_expression(Assembler& as, int32_t value) {
    if (!item_done(as)) dw_expression(as, value);
}

void statement_db_string(Assembler& as, const char* text) {
    if (!item_done(as)) db_string(as, text);
}

void statement_db_two_char(Assembler& as, int32_t value) {
    if (!item_done(as)) db_two_char(as, value);
}
