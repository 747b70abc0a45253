// yarx-port: converts sources in the common Z80 dialect to yarx sources.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "expression.hpp"

struct PortOptions {
    std::string output;      // -o: one output file ("" = standard output)
    std::string output_dir;  // -d: every converted file under this directory
    bool report = false;     // --report: how often each rewrite fired
    Dialect dialect = Dialect::c_like;
    std::vector<std::string> include_dirs;  // -I: where include files are looked for too
    bool autolocal = false;  // --alocal: names starting with '_' are local, as in pasmo
    std::string verify;      // --verify: the peer whose image the conversion must match
};

// Every rewrite the converter makes, in the order --report lists them.
extern const char* const rewrite_names[];
extern const int rewrite_count;

// Converts `sources` (and with -d their include files) as the options say.
// Diagnostics go to stderr; returns the exit status (0, or 1 when any line
// could not be converted or a file could not be read or written).
int port_sources(const std::vector<std::string>& sources, const PortOptions& options);
