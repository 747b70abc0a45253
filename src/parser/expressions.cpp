// Expressions: the values of the expr rules, in 32-bit wrapping arithmetic.
#include "parser/expressions.hpp"

#include "output/diagnostics.hpp"
#include "output/run_record.hpp"

namespace {

uint32_t u(int32_t v) { return static_cast<uint32_t>(v); }
int32_t s(uint32_t v) { return static_cast<int32_t>(v); }

}  // namespace

int32_t symbol_value(Assembler& as, Item* item) {
    if (as.observer) record_use(as, item);
    switch (item->kind) {
    case TK_LABEL:
    case TK_EQUATED:
    case TK_SET_BY_DEFL: ++item->use_count; return item->value;
    case TK_WAS_EQUATED:
        ++item->use_count;
        if (item->forward_ref) raise(as, ERR_FORWARD_REF);
        return item->value;
    case TK_MULTI_DEFINED: return item->value;
    default:  // TK_UNDECLARED
        raise(as, ERR_UNDECLARED);
        as.forward_ref_seen = 1;
        return 0;
    }
}

int32_t expression_error(Assembler& as) {
    raise(as, ERR_EXPRESSION);
    if (as.observer) record_syntax_raise(as, ERR_EXPRESSION);
    return 0;
}

int32_t add_values(int32_t a, int32_t b) { return s(u(a) + u(b)); }
int32_t subtract_values(int32_t a, int32_t b) { return s(u(a) - u(b)); }
int32_t multiply_values(int32_t a, int32_t b) { return s(u(a) * u(b)); }
int32_t negate_value(int32_t a) { return s(0u - u(a)); }

// Division truncates toward zero; by zero it gives the dividend and E.
// INT32_MIN / -1 wraps to INT32_MIN instead of trapping.
int32_t divide_values(Assembler& as, int32_t a, int32_t b) {
    if (b == 0) {
        raise(as, ERR_EXPRESSION);
        return a;
    }
    if (b == -1) return negate_value(a);
    return a / b;
}

int32_t mod_values(Assembler& as, int32_t a, int32_t b) {
    if (b == 0) {
        raise(as, ERR_EXPRESSION);
        return a;
    }
    if (b == -1) return 0;
    return a % b;
}

// Only the count's low five bits are used.
int32_t shl_value(int32_t a, int32_t b) { return s(u(a) << (u(b) & 31)); }

// Works on the low 16 bits of a: 0 for a count of 0 and of 17 to 32.
int32_t shr_value(int32_t a, int32_t b) { return s(((u(a) >> 1) & 0x7FFF) >> ((u(b) - 1) & 31)); }
