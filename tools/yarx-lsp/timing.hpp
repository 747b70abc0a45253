// An instruction's time for the hover, from its bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lsp {

// "T-states: ..." for the bytes of exactly one instruction; empty when the
// bytes are none, data or several instructions, or no cycle table is built in.
std::string instruction_time_text(const std::vector<uint8_t>& bytes);

}  // namespace lsp
