// yarx-lsp: the assembler as a language server over standard input and
// output.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "driver/tool_support.hpp"
#include "framing.hpp"
#include "server.hpp"

namespace {

constexpr const char* usage =
    "Usage: yarx-lsp [--stderr]\n"
    "A Language Server Protocol server for yarx sources, over standard input\n"
    "and output.\n"
    "  --stderr     let yarx's own messages through to standard error\n"
    "  --help       print this help and exit\n"
    "  --version    print the version and exit\n";

// Writes every queued message; false when standard output is gone.
bool send(lsp::Server& server, std::FILE* out) {
    for (const lsp::json& message : server.take_output()) {
        std::string text =
            lsp::frame(message.dump(-1, ' ', false, lsp::json::error_handler_t::replace));
        if (std::fwrite(text.data(), 1, text.size(), out) != text.size()) return false;
    }
    return std::fflush(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (tool_help_or_version(argc, argv, "yarx-lsp", usage)) return 0;
    bool quiet = true;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--stderr"))
            quiet = false;
        else
            return tool_usage_error("yarx-lsp", std::string("unknown argument ") + argv[i]);
    }
    std::signal(SIGPIPE, SIG_IGN);
    // The protocol keeps standard output to itself: anything else that would
    // write there goes to standard error.
    int protocol = ::dup(STDOUT_FILENO);
    std::FILE* out = protocol >= 0 ? ::fdopen(protocol, "wb") : nullptr;
    if (!out || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        std::fprintf(stderr, "yarx-lsp: cannot take standard output\n");
        return 1;
    }
    lsp::Server server(quiet);
    lsp::FdInput input(STDIN_FILENO);
    lsp::MessageReader reader(input);
    std::string body;
    while (!server.exited()) {
        auto status = reader.next(body);
        if (status == lsp::MessageReader::Status::end) {
            std::fprintf(stderr, "yarx-lsp: standard input ended before exit\n");
            return 1;
        }
        if (status == lsp::MessageReader::Status::message)
            server.receive(body);
        else
            server.frame_error(status);
        // Changes that arrive together are assembled once, when the input
        // has gone quiet.
        if (!server.exited() && server.unsettled() && !reader.pending()) server.settle();
        if (!send(server, out)) {
            std::fprintf(stderr, "yarx-lsp: cannot write to standard output\n");
            return 1;
        }
    }
    return server.exit_status();
}
