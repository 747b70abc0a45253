// An instruction's time for the hover, from the cycle table.
#include "timing.hpp"

#include "parser/cycles.hpp"

namespace lsp {

namespace {

// "7" for a fixed time, "12/7" for taken / not taken.
std::string cycles_text(const Cycles& cycles) {
    std::string text = std::to_string(cycles.taken);
    if (cycles.not_taken != cycles.taken) text.append("/").append(std::to_string(cycles.not_taken));
    return text;
}

}  // namespace

std::string instruction_time_text(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return {};
    auto time = instruction_time(bytes.data(), static_cast<int>(bytes.size()));
    if (!time) return {};
    std::string text = "T-states: ";
    text.append(cycles_text(time->z80)).append(" (Z80), ").append(cycles_text(time->msx));
    text.append(" (MSX); CPC: ").append(cycles_text(time->cpc)).append(" NOPs");
    return text;
}

}  // namespace lsp
