// File names: default and replaced extensions, host directory separators.
#include "driver/file_names.hpp"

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
