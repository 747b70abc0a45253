// File names: default and replaced extensions, host directory separators.
#include "driver/file_names.hpp"

#include <sys/stat.h>

namespace {

// Index of the first character of the last component.
size_t last_component(const std::string& name) {
    size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? 0 : slash + 1;
}

}  // namespace

void add_default_extension(std::string& name, const char* ext) {
    if (name.find('.', last_component(name)) != std::string::npos) return;
    name += '.';
    name += ext;
}

void replace_extension(std::string& name, const char* ext) {
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot >= last_component(name)) name.erase(dot);
    name += '.';
    name += ext;
}

void to_host_separators(std::string& name) {
    for (char& c : name)
        if (c == '\\') c = '/';
}

bool same_file(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}
