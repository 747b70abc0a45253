// What the companion tools share: --help and --version, command-line
// errors, and the last check of standard output.
#pragma once

#include <cstdio>
#include <cstddef>
#include <string>
#include <vector>

#include "core/assembler.hpp"

// --help or --version anywhere before "--": prints the usage or
// "program version" on standard output and returns true. When standard
// output cannot be written, it says so and exits with status 1.
bool tool_help_or_version(int argc, char** argv, const char* program, const char* usage);
// A bad command line: "program: text (see program --help)" on standard
// error; returns the exit status 1.
int tool_usage_error(const char* program, const std::string& text);
// Flushes standard output: 0, or 1 with a message when it could not be written.
int tool_finish_output(const char* program);
// Points the listing stream at /dev/null: a fatal error lists the line
// read so far there, and standard output carries the tool's own output.
// Returns the stream for the caller to close, or nullptr after a message.
std::FILE* discard_listing(Assembler& as, const char* program);
// Writes `size` bytes to the file `name`, replacing it whole (OutputFile):
// false after "cannot create KIND" or "cannot write KIND", the old file
// then kept as it was.
bool tool_write_file(const char* program, const std::string& name, const void* data, size_t size,
                     const std::string& kind);
// True, after a message, when standard output is one of the inputs (as a
// shell's >> or 1<> can make it), which the tool's output would change.
bool tool_output_is_input(const char* program, const std::vector<std::string>& inputs);
