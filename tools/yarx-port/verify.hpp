// yarx-port --verify: the peer assembles the original sources, yarx the
// converted ones, and the two images must be the same.
#pragma once

#include <string>

class Porter;

// The peers --verify can run.
bool is_verify_peer(const std::string& peer);

// Runs `peer` on `source` (as given on the command line) and yarx, in this
// process, on the conversion held by `p`. Returns 0 when the images are the
// same; 1 after a message when they differ (the first differing address,
// with the original line and the converted line that made it) or when
// either assembler fails.
int verify_conversion(Porter& p, const std::string& source, const std::string& peer);
