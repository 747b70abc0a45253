// file: URIs and the absolute file names they stand for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lsp {

// The absolute, lexically normal file name of a file: URI (percent escapes
// decoded), or nothing for another scheme or a malformed URI.
std::optional<std::string> uri_to_path(std::string_view uri);
// The file: URI of an absolute file name, with the bytes that a URI path
// may not hold percent-escaped.
std::string path_to_uri(std::string_view path);
// `name` (absolute, or relative to `directory`) as an absolute, lexically
// normal file name.
std::string absolute_name(const std::string& directory, const std::string& name);

}  // namespace lsp
