// Timing an assembly: the statement events of pass 2, gathered per source
// line, with each instruction's time from the cycle table.
#include "timing.hpp"

#include <algorithm>

namespace {

Cycles unit_time(const InstructionTime& time, Machine machine) {
    switch (machine) {
    case Machine::msx: return time.msx;
    case Machine::cpc: return time.cpc;
    case Machine::z80: break;
    }
    return time.z80;
}

Span span_of(Cycles cycles) {
    return {std::min(cycles.taken, cycles.not_taken), std::max(cycles.taken, cycles.not_taken)};
}

}  // namespace

// Every line of a macro expansion has the call line as its place: the
// expansion's lines join the call line's statement.
bool TimingRecorder::continues_last(const StatementEvent& event) const {
    if (timing_.statements.empty()) return false;
    const TimedStatement& last = timing_.statements.back();
    return (event.macro_depth > 0 || last.from_macro) && last.file == event.place.file &&
           last.line == event.place.line;
}

void TimingRecorder::start_statement(const StatementEvent& event) {
    if (label_ && event.macro_depth == 0 && label_->file == event.place.file &&
        label_->line == event.place.line) {
        if (!timing_.blocks.empty()) timing_.blocks.back().last = timing_.statements.size() - 1;
        timing_.blocks.push_back({label_->name, timing_.statements.size(), 0, {}});
    }
    label_.reset();
    TimedStatement statement;
    statement.file = event.place.file;
    statement.line = event.place.line;
    statement.address = event.address;
    timing_.statements.push_back(statement);
}

void TimingRecorder::add_time(TimedStatement& statement, const StatementEvent& event) const {
    if (event.kind != StatementKind::instruction) return;
    auto time = instruction_time(event.bytes, event.byte_count);
    if (!time) return;
    Cycles cycles = unit_time(*time, machine_);
    if (statement.cycles) {
        statement.cycles->taken += cycles.taken;
        statement.cycles->not_taken += cycles.not_taken;
    } else {
        statement.cycles = cycles;
    }
    statement.m1 += time->m1;
}

void TimingRecorder::statement(const StatementEvent& event) {
    if (event.kind == StatementKind::false_if || event.pass != 2) return;
    if (!continues_last(event)) start_statement(event);
    TimedStatement& statement = timing_.statements.back();
    // The call line's own text, not its expansion's.
    if (event.macro_depth == 0 || statement.text.empty()) statement.text = event.text;
    if (statement.size == 0) statement.address = event.address;
    statement.size +=
        event.byte_count + (event.kind == StatementKind::reserved ? event.reserved : 0);
    statement.from_macro = statement.from_macro || event.macro_depth > 0;
    add_time(statement, event);
}

void TimingRecorder::symbol_defined(const SymbolDefinedEvent& event) {
    if (event.kind != SymbolKind::label || event.pass != 2) return;
    label_ =
        PendingLabel{std::string(event.written), std::string(event.place.file), event.place.line};
}

Timing TimingRecorder::finish() {
    if (!timing_.blocks.empty()) timing_.blocks.back().last = timing_.statements.size() - 1;
    for (Block& block : timing_.blocks) {
        for (size_t i = block.first; i <= block.last; ++i) {
            if (!timing_.statements[i].cycles) continue;
            Span span = span_of(*timing_.statements[i].cycles);
            block.total.min += span.min;
            block.total.max += span.max;
        }
    }
    for (const TimedStatement& statement : timing_.statements) {
        if (!statement.cycles) continue;
        Span span = span_of(*statement.cycles);
        timing_.total.min += span.min;
        timing_.total.max += span.max;
    }
    return timing_;
}
