// Location and data directives: org, phase, dephase, defb, defw, defs, end,
// equ, defl, min and max.
#include "directives/data.hpp"

#include "output/diagnostics.hpp"
#include "output/listing.hpp"
#include "output/object_file.hpp"
#include "output/run_record.hpp"
#include "source/reader.hpp"

namespace {

// Ends an open phase block: back to the real address, advanced by the block.
void end_phase(Assembler& as) {
    as.phased = false;
    as.location_counter = static_cast<int32_t>(static_cast<uint32_t>(as.location_counter) +
                                               static_cast<uint32_t>(as.phase_return) -
                                               static_cast<uint32_t>(as.phase_origin));
}

// defl, min and max may only redefine an undeclared or defl symbol.
bool settable(Assembler& as, Item* item) {
    if (item->kind == TK_UNDECLARED || item->kind == TK_SET_BY_DEFL) return true;
    raise(as, ERR_MULT_DEF);
    item->kind = TK_MULTI_DEFINED;
    return false;
}

}  // namespace

void do_org(Assembler& as, int32_t address) {
    if (as.object.first_org) {
        as.object.load_address = address;
        as.object.first_org = false;
    }
    if (as.phased) {
        raise(as, ERR_PHASE_DEPHASE);
        end_phase(as);
    }
    if (address == as.location_counter) return;
    object_set_origin(as, address);
    as.location_counter = address;
}

void do_phase(Assembler& as, int32_t address) {
    if (as.phased) {
        raise(as, ERR_PHASE_DEPHASE);
        return;
    }
    as.phased = true;
    as.phase_return = as.location_counter;
    as.phase_origin = address;
    as.location_counter = address;
}

void do_dephase(Assembler& as) {
    if (!as.phased) {
        raise(as, ERR_PHASE_DEPHASE);
        return;
    }
    end_phase(as);
}

void db_expression(Assembler& as, int32_t value) {
    if (value < -128 || value > 255) raise(as, ERR_VALUE);
    emit_data(as, {value});
}

// A two-character constant: the first character, then the second.
void db_two_char(Assembler& as, int32_t value) { emit_data(as, {value, value >> 8}); }

void db_string(Assembler& as, const char* text) {
    for (; *text; ++text) emit_data(as, {static_cast<unsigned char>(*text)});
}

void dw_expression(Assembler& as, int32_t value) { emit_data(as, {value, value >> 8}); }

void do_defs(Assembler& as, int32_t count) {
    if (count < 0) raise(as, ERR_VALUE);
    if (as.observer) as.record.reserved = count;
    list_statement(as, as.location_counter);
    if (count != 0) object_reserve(as, count);
}

// Nothing after end is read: the reader hands out the end of the input next.
void do_end(Assembler& as) {
    list_statement(as, as.location_counter);
    pushback(as, 0);
}

void do_end_entry(Assembler& as, int32_t entry) {
    as.object.entry_given = true;
    as.object.entry_address = entry;
    list_statement(as, entry);
    pushback(as, 0);
}

void do_equ(Assembler& as, Item* item, int32_t value) {
    item->forward_ref = !as.second_pass && as.forward_ref_seen;
    as.forward_ref_seen = 0;
    if (item->kind == TK_UNDECLARED || item->kind == TK_WAS_EQUATED) {
        item->kind = TK_EQUATED;
        item->value = value;
    } else {
        raise(as, ERR_MULT_DEF);
        item->kind = TK_MULTI_DEFINED;
    }
    if (as.observer) record_definition(as, item, SymbolKind::equ, value);
    list_statement(as, value);
}

void do_defl(Assembler& as, Item* item, int32_t value) {
    if (settable(as, item)) {
        item->kind = TK_SET_BY_DEFL;
        item->value = value;
    }
    if (as.observer) record_definition(as, item, SymbolKind::defl, value);
    list_statement(as, value);
}

void do_min_max(Assembler& as, Item* item, int32_t which, int32_t a, int32_t b) {
    int32_t result = (which == 1) == (a > b) ? a : b;
    if (settable(as, item)) {
        item->kind = TK_SET_BY_DEFL;
        item->value = result;
    }
    if (as.observer) record_definition(as, item, SymbolKind::min_max, result);
    list_statement(as, item->value);
}
