// Output files that may turn out to be inputs.
//
// The object and listing files are opened at start-up, before the run knows
// which includes and symbol files it reads. They are opened without being
// truncated and are truncated only when claimed: at the start of pass 2,
// once pass 1 has opened every input, or by a fatal error, which leaves a
// failed run's outputs as they were always left. An input that turns out to
// be one of them ends the run before that output is written.
#pragma once

#include <cstdio>
#include <string>

#include "core/assembler.hpp"

// Whether standard output is the regular file `name` (as a shell's >> or
// 1<> can make it), so that writing it would change that file.
bool is_standard_output(const std::string& name);
// Opens `name` for writing into `output` (output_file.hpp): a missing name
// is created at once, an existing file keeps its contents until claimed, or
// until the end when a new file replaces it. None when it cannot be opened.
std::FILE* open_output(std::shared_ptr<OutputFile>& output, const std::string& name);
// Truncates the object and listing files opened so far (once) and writes the
// AMSDOS header's placeholder. With `report`, a file that cannot be truncated
// is a fatal write error; a fatal error already under way claims without.
void claim_outputs(Assembler& as, bool report);
// Ends the run with the output's fatal message when the input `name`, opened
// in pass 1, is the object or the listing file; that output is closed
// untouched first.
void refuse_output_as_input(Assembler& as, const std::string& name);
// Closes the object and listing files; each gets what was written to it,
// also after a write error or a fatal one.
void close_output_files(Assembler& as);
