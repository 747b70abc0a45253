// Completion, rename and formatting.
#include "features.hpp"

namespace lsp {

json completion(const Workspace&, const json&, Encoding) { return json::array(); }
json prepare_rename(const Workspace&, const json&, Encoding) { return nullptr; }
json rename(const Workspace&, const json&, Encoding) { return nullptr; }
json formatting(const Workspace&, const json&, Encoding) { return nullptr; }

}  // namespace lsp
