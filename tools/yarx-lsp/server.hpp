// The language server: the lifecycle, the dispatch of each message to its
// handler, and the diagnostics it publishes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "framing.hpp"
#include "protocol.hpp"
#include "workspace.hpp"

namespace lsp {

class Server {
public:
    // quiet: yarx's messages on standard error go to /dev/null.
    explicit Server(bool quiet = true) { workspace_.quiet = quiet; }

    // Handles one message body.
    void receive(const std::string& body);
    // A framing fault of the reader: an error response without an id.
    void frame_error(MessageReader::Status status);
    // Whether programs wait to be assembled.
    bool unsettled() const { return !workspace_.settled(); }
    // Assembles what is stale and publishes the diagnostics that changed.
    void settle();

    // The messages to send, in order; taking them empties the queue.
    std::vector<json> take_output() { return std::move(output_); }
    bool exited() const { return exited_; }
    int exit_status() const { return shutdown_ ? 0 : 1; }

private:
    void dispatch(const json& message);
    json request(const std::string& method, const json& params);
    void notify(const std::string& method, const json& params);
    json initialize(const json& params);
    void configure(const json& settings);
    void open(const json& params);
    void change(const json& params);
    void watched(const json& params);
    void publish();

    Workspace workspace_;
    Encoding encoding_ = Encoding::utf16;
    bool initialized_ = false;
    bool shutdown_ = false;
    bool exited_ = false;
    std::vector<json> output_;
    std::map<std::string, json> published_;  // file → its last diagnostics
};

}  // namespace lsp
