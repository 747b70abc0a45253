// The requests on a program: each reads the workspace's records.
#pragma once

#include <map>
#include <string>

#include "protocol.hpp"
#include "workspace.hpp"

namespace lsp {

// Every file's diagnostics over all programs, by absolute file name.
std::map<std::string, json> collect_diagnostics(const Workspace& workspace, Encoding encoding);

json definition(const Workspace& workspace, const json& params, Encoding encoding);
json references(const Workspace& workspace, const json& params, Encoding encoding);
json hover(const Workspace& workspace, const json& params, Encoding encoding);
json document_symbols(const Workspace& workspace, const json& params, Encoding encoding);
json workspace_symbols(const Workspace& workspace, const json& params, Encoding encoding);
json completion(const Workspace& workspace, const json& params, Encoding encoding);
json prepare_rename(const Workspace& workspace, const json& params, Encoding encoding);
json rename(const Workspace& workspace, const json& params, Encoding encoding);
json formatting(const Workspace& workspace, const json& params, Encoding encoding);

// Two assemblies made the same addresses and bytes, statement by statement
// (what formatting and rename check their new text by).
bool same_code(const ProgramRecord& a, const ProgramRecord& b);

}  // namespace lsp
