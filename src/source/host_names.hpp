// Host file names: DOS directory separators and file identity.
#pragma once

#include <string>

// Turns DOS separators into this host's: every '\' becomes '/'.
void to_host_separators(std::string& name);
// Whether two names denote the same existing file.
bool same_file(const std::string& a, const std::string& b);
