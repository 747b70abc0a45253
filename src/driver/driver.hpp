// The assembly driver: command line, files, passes and the finishing sequence.
#pragma once

#include <string>

#include "core/assembler.hpp"

// Runs the assembler on a command line; returns the exit status.
int run_assembler(Assembler& as, int argc, char** argv);
// Runs pass 1 alone over `source` (the name as typed), writing no object,
// listing or symbol file: afterwards `as.reader.input_names` lists every
// file the assembly reads. Returns 1 after a fatal error (whose message is
// on standard error), else the exit status so far.
int run_first_pass(Assembler& as, const std::string& source);
// Resets the per-pass state.
void start_pass(Assembler& as);
