// The BDOS of yarx-cpm: the console and file functions of CP/M 2.2, done
// on the host.
#pragma once

#include <cstdint>

#include "machine.hpp"

enum class BdosResult { returns, warm_boot, failed };

// The call at the BDOS entry: function C with its parameter in DE. On
// return HL holds the result, with A = L and B = H as CP/M leaves them;
// C, DE and the flags are left scrambled, as a real BDOS leaves them, so a
// program that counts on them fails here as it would on CP/M.
BdosResult bdos_call(Machine& m);
// The name of BDOS function f, for messages and the trace.
const char* bdos_name(int f);
