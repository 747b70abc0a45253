// JSON-RPC messages and the protocol's basic structures.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "record.hpp"
#include "text.hpp"

namespace lsp {

using json = nlohmann::json;

// The error codes of JSON-RPC and the protocol.
enum ErrorCode {
    parse_error = -32700,
    invalid_request = -32600,
    method_not_found = -32601,
    invalid_params = -32602,
    internal_error = -32603,
    server_not_initialized = -32002,
    request_failed = -32803,
};

// Thrown by a request handler: the request's error response.
struct RequestError : std::runtime_error {
    RequestError(int code, const std::string& message) : std::runtime_error(message), code(code) {}
    int code;
};

json response(const json& id, json result);
json error_response(const json& id, int code, const std::string& message);
json notification(const std::string& method, json params);

// A client's number as an int: integers clamped to int's range, a number
// with a fraction cut toward zero (and clamped); RequestError when it is
// no number.
int int_of(const json& value);

// A position of the client, in the line's bytes.
struct Cursor {
    std::string path;  // absolute file name
    int line = 0;      // from 0
    int column = 0;    // byte column
};

// params.textDocument.uri as a file name; RequestError when it is none.
std::string document_path(const json& params);
// params.textDocument and params.position.
Cursor cursor_of(const json& params, const Text& text, Encoding encoding);
// The client's range of a place: its columns where known, else the line.
json range_of(const Text& text, const Place& place, Encoding encoding);
// The client's range of a line's bytes [begin, end) (line from 0).
json range_of(const Text& text, int line, int begin, int end, Encoding encoding);

}  // namespace lsp
