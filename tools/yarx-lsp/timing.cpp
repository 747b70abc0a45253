// An instruction's time for the hover, from the cycle table.
#include "timing.hpp"

#include <optional>

#include "parser/cycles.hpp"

namespace lsp {

namespace {

// "7" for a fixed time, "12/7" for taken / not taken.
std::string cycles_text(const Cycles& cycles) {
    std::string text = std::to_string(cycles.taken);
    if (cycles.not_taken != cycles.taken) text.append("/").append(std::to_string(cycles.not_taken));
    return text;
}

std::string time_text(const InstructionTime& time) {
    std::string text = "T-states: ";
    text.append(cycles_text(time.z80)).append(" (Z80), ").append(cycles_text(time.msx));
    text.append(" (MSX); CPC: ").append(cycles_text(time.cpc)).append(" NOPs");
    return text;
}

std::optional<InstructionTime> time_of(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return std::nullopt;
    return instruction_time(bytes.data(), static_cast<int>(bytes.size()));
}

void add(Cycles& sum, const Cycles& cycles) {
    sum.taken += cycles.taken;
    sum.not_taken += cycles.not_taken;
}

}  // namespace

std::string instruction_time_text(const std::vector<uint8_t>& bytes) {
    auto time = time_of(bytes);
    return time ? time_text(*time) : std::string();
}

std::string instructions_time_text(const std::vector<const std::vector<uint8_t>*>& instructions) {
    std::optional<InstructionTime> sum;
    for (const std::vector<uint8_t>* bytes : instructions) {
        auto time = time_of(*bytes);
        if (!time) continue;
        if (!sum) {
            sum = time;
            continue;
        }
        add(sum->z80, time->z80);
        add(sum->msx, time->msx);
        add(sum->cpc, time->cpc);
        sum->m1 += time->m1;
    }
    return sum ? time_text(*sum) : std::string();
}

}  // namespace lsp
