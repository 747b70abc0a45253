// Host file names: DOS directory separators and file identity.
#include "source/host_names.hpp"

#include <sys/stat.h>

void to_host_separators(std::string& name) {
    for (char& c : name)
        if (c == '\\') c = '/';
}

bool same_file(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}
