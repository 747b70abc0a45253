// The assembly driver: command line, files, passes and the finishing sequence.
#pragma once

#include <string>

#include "driver/assembler.hpp"

// Runs the assembler on a command line; returns the exit status.
int run_assembler(Assembler& as, int argc, char** argv);
// Resets the per-pass state.
void start_pass(Assembler& as);
