// An instruction's time for the hover. The cycle table is not part of the
// library yet: until it is, no time is shown.
#include "timing.hpp"

namespace lsp {

std::string instruction_time_text(const std::vector<uint8_t>& bytes) {
    (void)bytes;
    return {};
}

}  // namespace lsp
