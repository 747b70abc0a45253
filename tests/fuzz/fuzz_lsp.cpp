// libFuzzer target for yarx-lsp's message input: one session of the server
// per input, in a private directory holding a small program.
//
// The input is one message body a line, each framed as a client frames it;
// the session always begins with initialize and initialized over the
// private directory. An input starting with '!' goes to the framing reader
// as it is, headers and all. After every message the server assembles what
// is stale, as it does when its input goes quiet.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "framing.hpp"
#include "fuzz_support.hpp"
#include "server.hpp"

namespace {

std::string directory;

void run_session(lsp::Server& server, lsp::ByteInput& input) {
    lsp::MessageReader reader(input);
    std::string body;
    for (int count = 0; count < 200 && !server.exited(); ++count) {
        auto status = reader.next(body);
        if (status == lsp::MessageReader::Status::end) break;
        if (status == lsp::MessageReader::Status::message)
            server.receive(body);
        else
            server.frame_error(status);
        server.settle();
        server.take_output();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!fuzz::enter_private_dir()) std::abort();
    char here[4096];
    if (!getcwd(here, sizeof here)) std::abort();
    directory = here;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::clean_dir({});
    fuzz::write_file("prog.z", "start:\tld a,value\n\tinclude \"inc.z\"\n\tjp start\n");
    fuzz::write_file("inc.z", "value\tequ 3\nm\tmacro p\n\tld b,p\n\tendm\n\tm 4\n");
    std::string input(reinterpret_cast<const char*>(data), size);
    lsp::Server server;
    std::string uri = "file://" + directory;
    std::string start =
        lsp::frame(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"rootUri":")" + uri +
                   R"(","capabilities":{}}})") +
        lsp::frame(R"({"jsonrpc":"2.0","method":"initialized","params":{}})");
    if (!input.empty() && input[0] == '!') {
        lsp::TextInput text(start + input.substr(1));
        run_session(server, text);
        return 0;
    }
    std::string framed = start;
    size_t begin = 0;
    while (begin <= input.size()) {
        size_t end = input.find('\n', begin);
        if (end == std::string::npos) end = input.size();
        // $ROOT in a message stands for the private directory's URI.
        std::string body = input.substr(begin, end - begin);
        for (size_t at; (at = body.find("$ROOT")) != std::string::npos;) body.replace(at, 5, uri);
        framed += lsp::frame(body);
        begin = end + 1;
    }
    lsp::TextInput text(framed);
    run_session(server, text);
    return 0;
}
