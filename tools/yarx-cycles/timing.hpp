// Timing an assembly: its statements with their times, label blocks and total.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/run_observer.hpp"
#include "parser/cycles.hpp"

enum class Machine { z80, msx, cpc };

// A range of times: the fastest and the slowest way through.
struct Span {
    int min = 0;
    int max = 0;
};

// One source line; a macro call line holds its whole expansion.
struct TimedStatement {
    std::string file;
    int line = 0;
    int32_t address = 0;
    int size = 0;                  // bytes
    std::optional<Cycles> cycles;  // in the machine's unit; none without an instruction
    int m1 = 0;
    std::string text;
    bool from_macro = false;  // holds lines of an expansion
};

// The statements from a label's line up to the next label's.
struct Block {
    std::string label;  // as the source writes it
    size_t first = 0;   // index of the first and the last statement
    size_t last = 0;
    Span total;
};

struct Timing {
    std::vector<TimedStatement> statements;
    std::vector<Block> blocks;
    Span total;
};

// The observer that times an assembly's pass-2 statements.
class TimingRecorder : public RunObserver {
public:
    explicit TimingRecorder(Machine machine) : machine_(machine) {}
    void statement(const StatementEvent& event) override;
    void symbol_defined(const SymbolDefinedEvent& event) override;
    // The statements, blocks and totals, once the assembly has run.
    Timing finish();

private:
    struct PendingLabel {
        std::string name, file;
        int line = 0;
    };
    bool continues_last(const StatementEvent& event) const;
    void start_statement(const StatementEvent& event);
    void add_time(TimedStatement& statement, const StatementEvent& event) const;

    Machine machine_;
    Timing timing_;
    std::optional<PendingLabel> label_;  // a label defined on the line being read
};
