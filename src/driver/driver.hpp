// The assembly driver: command line, files, passes and the finishing sequence.
#pragma once

#include <string>
#include <vector>

#include "core/assembler.hpp"

// One whole assembly for a tool.
struct AssemblyRun {
    // yarx's command line after the program name: options, then the source.
    std::vector<std::string> arguments;
    // false: no object, listing or symbol file is written (the listing
    // stream is the caller's: see discard_listing).
    bool write_outputs = false;
    RunObserver* observer = nullptr;
    const SourceOverlay* overlay = nullptr;
};
// Runs both passes with the run's observer and overlay, under the same
// fatal-error guard as yarx; returns the exit status.
int run_assembly(Assembler& as, const AssemblyRun& run);

// Runs the assembler on a command line; returns the exit status.
int run_assembler(Assembler& as, int argc, char** argv);
// Runs pass 1 alone over `source` (the name as typed), writing no object,
// listing or symbol file: afterwards `as.reader.input_names` lists every
// file the assembly reads. Returns 1 after a fatal error (whose message is
// on standard error), else the exit status so far.
int run_first_pass(Assembler& as, const std::string& source);
// Resets the per-pass state.
void start_pass(Assembler& as);
