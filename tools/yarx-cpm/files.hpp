// The BDOS file functions of yarx-cpm: an FCB names a file of the current
// directory by its 8.3 name, upper-cased (a file of that name in any case
// is found). No host file stays open: each record is read or written at
// the position the FCB holds, so programs may copy and move FCBs freely.
#pragma once

#include <cstdint>
#include <optional>

#include "machine.hpp"

// BDOS file function f on the FCB at fcb; its result (the value for A and
// L), or nothing when f is no file function.
std::optional<int> file_function(Machine& m, int f, uint16_t fcb);
