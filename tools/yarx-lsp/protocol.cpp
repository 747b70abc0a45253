// JSON-RPC messages and the protocol's basic structures.
#include "protocol.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "uri.hpp"

namespace lsp {

json response(const json& id, json result) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
}

json error_response(const json& id, int code, const std::string& message) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

json notification(const std::string& method, json params) {
    return {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

int int_of(const json& value) {
    constexpr auto low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
    if (value.is_number_unsigned())
        return static_cast<int>(std::min<uint64_t>(value.get<uint64_t>(), high));
    if (value.is_number_integer())
        return static_cast<int>(std::clamp<int64_t>(value.get<int64_t>(), low, high));
    if (value.is_number_float()) {
        double number = value.get<double>();
        if (std::isnan(number)) return 0;
        return static_cast<int>(std::clamp<double>(number, low, high));
    }
    throw RequestError(invalid_params, "a number is expected");
}

std::string document_path(const json& params) {
    const std::string& uri = params.at("textDocument").at("uri").get_ref<const std::string&>();
    auto path = uri_to_path(uri);
    if (!path) throw RequestError(invalid_params, "not a file URI: " + uri);
    return *path;
}

Cursor cursor_of(const json& params, const Text& text, Encoding encoding) {
    Cursor cursor;
    cursor.path = document_path(params);
    const json& position = params.at("position");
    cursor.line = int_of(position.at("line"));
    int character = int_of(position.at("character"));
    if (cursor.line < 0 || character < 0) throw RequestError(invalid_params, "negative position");
    cursor.column = column_of(text.line(cursor.line), character, encoding);
    return cursor;
}

json range_of(const Text& text, int line, int begin, int end, Encoding encoding) {
    std::string_view content = text.line(line);
    return {{"start", {{"line", line}, {"character", character_of(content, begin, encoding)}}},
            {"end", {{"line", line}, {"character", character_of(content, end, encoding)}}}};
}

json range_of(const Text& text, const Place& place, Encoding encoding) {
    int line = std::max(place.line - 1, 0);
    if (place.column >= 0)
        return range_of(text, line, place.column, std::max(place.end_column, place.column),
                        encoding);
    return range_of(text, line, 0, static_cast<int>(text.line(line).size()), encoding);
}

}  // namespace lsp
