// An instruction's time for the hover, from its bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lsp {

// "T-states: 7 (Z80), 8 (MSX); CPC: 2 NOPs" for the bytes of exactly one
// instruction (taken/not taken where they differ); empty for no bytes, data
// or several instructions.
std::string instruction_time_text(const std::vector<uint8_t>& bytes);

// The same for a run of instructions, each given by its bytes, as a macro
// expansion makes them: their times added, taken with taken; empty when
// none of them has a time.
std::string instructions_time_text(const std::vector<const std::vector<uint8_t>*>& instructions);

}  // namespace lsp
