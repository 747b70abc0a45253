// Conditional assembly: if, else and endif push, flip and pop the skip flags.
#include "directives/conditionals.hpp"

#include "output/diagnostics.hpp"
#include "output/listing.hpp"

namespace {

// The decision for a condition: 1 (skip) when it is 0.
uint8_t skip_flag(int32_t condition) { return condition == 0 ? 1 : 0; }

// Pass 1 records the decision; pass 2 replays it, so both passes assemble
// the same lines, and a condition that changed is a phase error.
uint8_t decide(Assembler& as, int32_t condition) {
    Conditionals& cond = as.conditionals;
    uint8_t flag = skip_flag(condition);
    if (cond.if_position >= max_if_outcomes) fatal(as, "Too many ifs!");
    if (!as.second_pass) {
        cond.if_outcomes[cond.if_position++] = flag;
        return flag;
    }
    uint8_t recorded = cond.if_outcomes[cond.if_position++];
    if (recorded != flag) raise(as, ERR_PHASE);
    return recorded;
}

// The if and else lines are listed even when they open a skipped region.
template <typename ListCall>
void list_forced(Assembler& as, ListCall list) {
    uint8_t saved = as.settings.list_false_cond;
    as.settings.list_false_cond = 1;
    list();
    as.settings.list_false_cond = saved;
}

}  // namespace

void do_if(Assembler& as, int32_t condition) {
    Conditionals& cond = as.conditionals;
    if (cond.if_top == max_if_depth) fatal(as, "Too many ifs");
    uint8_t flag = decide(as, condition);
    cond.if_stack[++cond.if_top] = flag;
    list_forced(as, [&] { list_statement(as, condition); });
}

// Also at if_top 0: an else without if flips the outermost state.
void do_else(Assembler& as) {
    Conditionals& cond = as.conditionals;
    cond.if_stack[cond.if_top] = cond.if_stack[cond.if_top] ? 0 : 1;
    list_forced(as, [&] { list_text_line(as); });
}

void do_endif(Assembler& as) {
    Conditionals& cond = as.conditionals;
    if (cond.if_top == 0)
        raise(as, ERR_BALANCE);
    else
        --cond.if_top;
    list_text_line(as);
}
