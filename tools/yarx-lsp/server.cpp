// The language server: lifecycle, dispatch, published diagnostics.
#include "server.hpp"

#include <filesystem>

#include "core/assembler.hpp"
#include "driver/command_line.hpp"
#include "features.hpp"
#include "uri.hpp"

namespace lsp {

namespace {

using Handler = json (*)(const Workspace&, const json&, Encoding);

// The requests on programs; each first brings stale programs up to date.
const std::map<std::string, Handler, std::less<>> program_requests = {
    {"textDocument/definition", definition},
    {"textDocument/references", references},
    {"textDocument/hover", hover},
    {"textDocument/documentSymbol", document_symbols},
    {"workspace/symbol", workspace_symbols},
    {"textDocument/completion", completion},
    {"textDocument/prepareRename", prepare_rename},
    {"textDocument/rename", rename},
    {"textDocument/formatting", formatting},
};

json capabilities(Encoding encoding) {
    return {
        {"positionEncoding", encoding == Encoding::utf8 ? "utf-8" : "utf-16"},
        {"textDocumentSync", {{"openClose", true}, {"change", 2}, {"save", true}}},
        {"definitionProvider", true},
        {"referencesProvider", true},
        {"hoverProvider", true},
        {"documentSymbolProvider", true},
        {"workspaceSymbolProvider", true},
        {"completionProvider", {{"triggerCharacters", json::array()}}},
        {"renameProvider", {{"prepareProvider", true}}},
        {"documentFormattingProvider", true},
    };
}

// The id of a request: a number or a string (null only in a response).
bool valid_id(const json& id) { return id.is_number_integer() || id.is_string(); }

// A file name of the setting, read against the first workspace folder.
std::string setting_path(const std::vector<std::string>& roots, const std::string& name) {
    if (auto path = uri_to_path(name)) return *path;
    std::error_code error;
    std::string base = roots.empty() ? std::filesystem::current_path(error).string() : roots[0];
    return absolute_name(base.empty() ? std::string("/") : base, name);
}

}  // namespace

void Server::receive(const std::string& body) {
    json message = json::parse(body, nullptr, false);
    if (message.is_discarded()) {
        output_.push_back(error_response(nullptr, parse_error, "the message is no JSON"));
        return;
    }
    dispatch(message);
}

void Server::frame_error(MessageReader::Status status) {
    const char* text = status == MessageReader::Status::too_long
                           ? "the message is longer than the server takes"
                           : "a message header without a valid Content-Length";
    output_.push_back(error_response(nullptr, parse_error, text));
}

void Server::dispatch(const json& message) {
    if (!message.is_object() || !message.contains("method")) {
        // A response to a request of ours (we send none that need one), or junk.
        if (message.is_object() && (message.contains("result") || message.contains("error")))
            return;
        output_.push_back(error_response(nullptr, invalid_request, "not a request"));
        return;
    }
    const json& method_value = message["method"];
    bool is_request = message.contains("id");
    json id = is_request ? message["id"] : json();
    if (!method_value.is_string() || (is_request && !valid_id(id))) {
        output_.push_back(error_response(valid_id(id) ? id : json(), invalid_request,
                                         "a request needs a method name and a valid id"));
        return;
    }
    const std::string& method = method_value.get_ref<const std::string&>();
    static const json no_params = json::object();
    const json& params = message.contains("params") ? message["params"] : no_params;
    if (!is_request) {
        try {
            notify(method, params);
        } catch (const std::exception&) {
            // A notification gets no answer, not even for bad parameters.
        }
        return;
    }
    try {
        output_.push_back(response(id, request(method, params)));
    } catch (const RequestError& error) {
        output_.push_back(error_response(id, error.code, error.what()));
    } catch (const json::exception& error) {
        output_.push_back(error_response(id, invalid_params, error.what()));
    } catch (const std::exception& error) {
        output_.push_back(error_response(id, internal_error, error.what()));
    }
}

json Server::request(const std::string& method, const json& params) {
    if (shutdown_) throw RequestError(invalid_request, "the server is shutting down");
    if (method == "initialize") {
        if (initialized_) throw RequestError(invalid_request, "initialize was already sent");
        return initialize(params);
    }
    if (!initialized_) throw RequestError(server_not_initialized, "initialize comes first");
    if (method == "shutdown") {
        shutdown_ = true;
        return nullptr;
    }
    auto handler = program_requests.find(method);
    if (handler == program_requests.end())
        throw RequestError(method_not_found, "no such method: " + method);
    if (!params.is_object()) throw RequestError(invalid_params, "params must be an object");
    settle();
    return handler->second(workspace_, params, encoding_);
}

json Server::initialize(const json& params) {
    if (!params.is_object()) throw RequestError(invalid_params, "params must be an object");
    const json* encodings = nullptr;
    if (params.contains("capabilities")) {
        const json& capabilities = params["capabilities"];
        if (capabilities.is_object() && capabilities.contains("general") &&
            capabilities["general"].is_object() &&
            capabilities["general"].contains("positionEncodings"))
            encodings = &capabilities["general"]["positionEncodings"];
    }
    if (encodings && encodings->is_array())
        for (const json& offered : *encodings)
            if (offered == "utf-8") encoding_ = Encoding::utf8;
    std::vector<std::string> roots;
    if (params.contains("workspaceFolders") && params["workspaceFolders"].is_array())
        for (const json& folder : params["workspaceFolders"])
            if (folder.is_object() && folder.contains("uri") && folder["uri"].is_string())
                if (auto path = uri_to_path(folder["uri"].get<std::string>()))
                    roots.push_back(*path);
    if (roots.empty() && params.contains("rootUri") && params["rootUri"].is_string())
        if (auto path = uri_to_path(params["rootUri"].get<std::string>())) roots.push_back(*path);
    if (roots.empty() && params.contains("rootPath") && params["rootPath"].is_string())
        roots.push_back(absolute_name("/", params["rootPath"].get<std::string>()));
    workspace_.roots = roots;
    if (params.contains("initializationOptions")) configure(params["initializationOptions"]);
    initialized_ = true;
    workspace_.rediscover();
    return {{"capabilities", capabilities(encoding_)},
            {"serverInfo", {{"name", "yarx-lsp"}, {"version", YARX_VERSION}}}};
}

// yarx.main: a list of main sources (or one), as {"yarx": {"main": ...}},
// {"yarx.main": ...} or {"main": ...}.
void Server::configure(const json& settings) {
    if (!settings.is_object()) return;
    const json* main = nullptr;
    if (settings.contains("yarx") && settings["yarx"].is_object() &&
        settings["yarx"].contains("main"))
        main = &settings["yarx"]["main"];
    else if (settings.contains("yarx.main"))
        main = &settings["yarx.main"];
    else if (settings.contains("main"))
        main = &settings["main"];
    if (!main) return;
    std::vector<std::string> names;
    if (main->is_string()) names.push_back(main->get<std::string>());
    if (main->is_array())
        for (const json& name : *main)
            if (name.is_string() && !name.get_ref<const std::string&>().empty())
                names.push_back(name.get<std::string>());
    workspace_.configured.clear();
    for (const std::string& name : names)
        workspace_.configured.push_back(setting_path(workspace_.roots, name));
    workspace_.rediscover();
}

void Server::notify(const std::string& method, const json& params) {
    if (method == "exit") {
        exited_ = true;
        return;
    }
    if (!initialized_ || shutdown_) return;
    if (method == "textDocument/didOpen") open(params);
    if (method == "textDocument/didChange") change(params);
    if (method == "textDocument/didClose") workspace_.close(document_path(params));
    if (method == "textDocument/didSave") workspace_.changed(document_path(params));
    if (method == "workspace/didChangeConfiguration" && params.is_object() &&
        params.contains("settings"))
        configure(params["settings"]);
    if (method == "workspace/didChangeWatchedFiles") watched(params);
}

// Files changed on disk; a file made or deleted may change the mains.
void Server::watched(const json& params) {
    for (const json& event : params.at("changes")) {
        auto path = uri_to_path(event.at("uri").get<std::string>());
        if (!path) continue;
        workspace_.changed(*path);
        if (event.value("type", 2) != 2) workspace_.rediscover();
    }
}

void Server::open(const json& params) {
    const json& document = params.at("textDocument");
    std::string path = document_path(params);
    int version = document.contains("version") && document["version"].is_number_integer()
                      ? document["version"].get<int>()
                      : 0;
    workspace_.open(path, document.at("uri").get<std::string>(),
                    document.at("text").get<std::string>(), version);
}

// Whole-text and ranged changes, applied in order.
void Server::change(const json& params) {
    std::string path = document_path(params);
    Buffer* buffer = workspace_.buffer(path);
    if (!buffer) return;
    for (const json& edit : params.at("contentChanges")) {
        const std::string& text = edit.at("text").get_ref<const std::string&>();
        if (!edit.contains("range")) {
            buffer->text = Text(text);
            continue;
        }
        const json& start = edit["range"].at("start");
        const json& end = edit["range"].at("end");
        size_t begin =
            buffer->text.offset(int_of(start.at("line")), int_of(start.at("character")), encoding_);
        size_t stop =
            buffer->text.offset(int_of(end.at("line")), int_of(end.at("character")), encoding_);
        buffer->text.replace(std::min(begin, stop), std::max(begin, stop), text);
    }
    const json& document = params["textDocument"];
    if (document.contains("version") && document["version"].is_number_integer())
        buffer->version = document["version"].get<int>();
    workspace_.changed(path);
}

void Server::settle() {
    if (!initialized_ || shutdown_ || workspace_.settled()) return;
    workspace_.settle();
    publish();
}

// Every file's diagnostics; a file whose list changed is sent again, and an
// empty list clears a file that had some.
void Server::publish() {
    std::map<std::string, json> now = collect_diagnostics(workspace_, encoding_);
    for (auto& [path, list] : published_)
        if (!now.count(path) && !list.empty()) now[path] = json::array();
    for (auto& [path, list] : now) {
        auto before = published_.find(path);
        if (before != published_.end() && before->second == list) continue;
        output_.push_back(notification("textDocument/publishDiagnostics",
                                       {{"uri", workspace_.uri_of(path)}, {"diagnostics", list}}));
    }
    published_ = std::move(now);
}

}  // namespace lsp
