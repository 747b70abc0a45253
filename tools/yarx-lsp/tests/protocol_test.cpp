// The server's pure pieces: framing, positions, URIs, and the lifecycle of
// messages that need no program.
#include <gtest/gtest.h>

#include "framing.hpp"
#include "server.hpp"
#include "text.hpp"
#include "uri.hpp"

namespace {

using lsp::MessageReader;
using Status = MessageReader::Status;

std::vector<std::pair<Status, std::string>> read_all(const std::string& input) {
    lsp::TextInput text(input);
    MessageReader reader(text);
    std::vector<std::pair<Status, std::string>> got;
    std::string body;
    for (int i = 0; i < 20; ++i) {
        Status status = reader.next(body);
        got.emplace_back(status, body);
        if (status == Status::end) break;
    }
    return got;
}

TEST(Framing, ReadsBodiesAndFindsItsFeetAfterBadHeaders) {
    auto got = read_all(
        "Content-Length: 2\r\n\r\n{}"
        "content-length:3\nContent-Type: x\n\n[1]"  // LF alone, any case, more headers
        "X-Nothing: 1\r\n\r\n"                      // no length
        "Content-Length: 12x\r\n\r\n"               // malformed length
        "Content-Length: 999999999999\r\n\r\nabc"   // too long, cut short by the end
    );
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0], std::make_pair(Status::message, std::string("{}")));
    EXPECT_EQ(got[1], std::make_pair(Status::message, std::string("[1]")));
    EXPECT_EQ(got[2].first, Status::bad_header);
    EXPECT_EQ(got[3].first, Status::bad_header);
    EXPECT_EQ(got[4].first, Status::end);
}

TEST(Framing, DropsABodyBeyondTheLimitAndGoesOn) {
    std::string big(lsp::max_body_length + 1, 'x');
    auto got = read_all("Content-Length: " + std::to_string(big.size()) + "\r\n\r\n" + big +
                        "Content-Length: 2\r\n\r\n{}");
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].first, Status::too_long);
    EXPECT_EQ(got[1], std::make_pair(Status::message, std::string("{}")));
}

TEST(Text, ConvertsColumnsBetweenBytesAndUtf16) {
    // "é" is two bytes and one unit, "😀" four bytes and two units.
    std::string line =
        "a\xc3\xa9"
        "b\xf0\x9f\x98\x80"
        "c";
    struct Case {
        int column, utf16;
    } cases[] = {{0, 0}, {1, 1}, {3, 2}, {4, 3}, {8, 5}, {9, 6}};
    for (auto [column, units] : cases) {
        EXPECT_EQ(lsp::character_of(line, column, lsp::Encoding::utf16), units) << column;
        EXPECT_EQ(lsp::column_of(line, units, lsp::Encoding::utf16), column) << units;
        EXPECT_EQ(lsp::character_of(line, column, lsp::Encoding::utf8), column);
    }
    EXPECT_EQ(lsp::column_of(line, 99, lsp::Encoding::utf16), 9);       // clamped to the line
    EXPECT_EQ(lsp::column_of("\xff\xff", 1, lsp::Encoding::utf16), 1);  // bad bytes count one
}

TEST(Text, ReplacesRangesAndClampsPositions) {
    lsp::Text text("one\r\ntwo\nthree");
    EXPECT_EQ(text.line(0), "one");  // without the CR
    EXPECT_EQ(text.line(2), "three");
    EXPECT_EQ(text.line(3), "");
    size_t begin = text.offset(0, 1, lsp::Encoding::utf16);
    size_t end = text.offset(1, 2, lsp::Encoding::utf16);
    text.replace(begin, end, "X\nY");
    EXPECT_EQ(text.str(), "oX\nYo\nthree");
    EXPECT_EQ(text.line_count(), 3);
    EXPECT_EQ(text.offset(9, 0, lsp::Encoding::utf16), text.str().size());
    EXPECT_EQ(text.offset(0, 99, lsp::Encoding::utf16), 2u);
}

TEST(Uri, MapsFileUrisToNames) {
    EXPECT_EQ(lsp::uri_to_path("file:///w/a%20b/c.z"), "/w/a b/c.z");
    EXPECT_EQ(lsp::uri_to_path("file://localhost/w/./x/../c.z"), "/w/c.z");
    EXPECT_EQ(lsp::uri_to_path("FILE:///w/c.z?query#part"), "/w/c.z");
    for (const char* bad : {"http://x/c.z", "file://elsewhere/c.z", "file:///a%2", "file:///a%00b",
                            "file:", "untitled:Untitled-1"})
        EXPECT_FALSE(lsp::uri_to_path(bad)) << bad;
    std::string odd = "/w/a b#%\xc3\xa9.z";
    EXPECT_EQ(lsp::path_to_uri(odd), "file:///w/a%20b%23%25%C3%A9.z");
    EXPECT_EQ(lsp::uri_to_path(lsp::path_to_uri(odd)), odd);
}

// Sends bodies to a fresh server; the messages it answers with.
std::vector<lsp::json> session(lsp::Server& server, std::initializer_list<const char*> bodies) {
    std::vector<lsp::json> out;
    for (const char* body : bodies) {
        server.receive(body);
        for (auto& message : server.take_output()) out.push_back(message);
    }
    return out;
}

int error_code(const lsp::json& message) { return message.at("error").at("code").get<int>(); }

TEST(Lifecycle, AnswersEveryBadMessageAndGoesOn) {
    lsp::Server server;
    auto out = session(
        server,
        {
            R"({"jsonrpc":"2.0","id":1,"method":"textDocument/hover","params":{}})",
            R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{}})",  // dropped
            R"({"jsonrpc":"2.0","id":2,"method":"initialize","params":{"capabilities":{}}})",
            R"({"jsonrpc":"2.0","id":3,"method":"initialize","params":{}})",
            "{not json",
            "[1,2]",
            R"({"jsonrpc":"2.0","id":{"a":1},"method":"shutdown"})",
            R"({"jsonrpc":"2.0","id":4,"method":7})",
            R"({"jsonrpc":"2.0","id":5,"method":"no/such"})",
            R"({"jsonrpc":"2.0","method":"no/such"})",  // a notification: no answer
            R"({"jsonrpc":"2.0","id":6,"method":"textDocument/hover","params":{"textDocument":{}}})",
            R"({"jsonrpc":"2.0","id":7,"method":"textDocument/hover","params":[]})",
            R"({"jsonrpc":"2.0","id":8,"result":null})",  // a response: no answer
            R"({"jsonrpc":"2.0","id":"s","method":"shutdown"})",
            R"({"jsonrpc":"2.0","id":9,"method":"textDocument/hover","params":{}})",
        });
    ASSERT_EQ(out.size(), 12u);
    EXPECT_EQ(error_code(out[0]), lsp::server_not_initialized);
    EXPECT_EQ(out[0]["id"], 1);
    EXPECT_EQ(out[1]["id"], 2);
    EXPECT_TRUE(out[1]["result"].contains("capabilities"));
    EXPECT_EQ(error_code(out[2]), lsp::invalid_request);  // initialize twice
    EXPECT_EQ(error_code(out[3]), lsp::parse_error);
    EXPECT_TRUE(out[3]["id"].is_null());
    EXPECT_EQ(error_code(out[4]), lsp::invalid_request);
    EXPECT_EQ(error_code(out[5]), lsp::invalid_request);
    EXPECT_TRUE(out[5]["id"].is_null());
    EXPECT_EQ(error_code(out[6]), lsp::invalid_request);
    EXPECT_EQ(error_code(out[7]), lsp::method_not_found);
    EXPECT_EQ(error_code(out[8]), lsp::invalid_params);
    EXPECT_EQ(error_code(out[9]), lsp::invalid_params);
    EXPECT_EQ(out[10]["id"], "s");
    EXPECT_TRUE(out[10]["result"].is_null());
    EXPECT_EQ(error_code(out[11]), lsp::invalid_request);  // after shutdown
    EXPECT_FALSE(server.exited());
    session(server, {R"({"jsonrpc":"2.0","method":"exit"})"});
    EXPECT_TRUE(server.exited());
    EXPECT_EQ(server.exit_status(), 0);
}

TEST(Lifecycle, TakesAnyNumberAsAPosition) {
    lsp::Server server;
    auto out = session(server, {
        R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}})",
        R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":
            {"uri":"file:///nonexistent/a.z","version":1,"text":"\tnop\n"}}})",
        R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":
            {"uri":"file:///nonexistent/a.z","version":2},"contentChanges":[{"range":
            {"start":{"line":1e300,"character":-1e300},"end":{"line":0,"character":18446744073709551615}},
            "text":"x"}]}})",
        R"({"jsonrpc":"2.0","id":2,"method":"textDocument/hover","params":{"textDocument":
            {"uri":"file:///nonexistent/a.z"},"position":{"line":1e300,"character":2.5}}})",
        R"({"jsonrpc":"2.0","id":3,"method":"textDocument/hover","params":{"textDocument":
            {"uri":"file:///nonexistent/a.z"},"position":{"line":-1e300,"character":0}}})",
        R"({"jsonrpc":"2.0","id":4,"method":"textDocument/hover","params":{"textDocument":
            {"uri":"file:///nonexistent/a.z"},"position":{"line":"0","character":0}}})",
    });
    std::erase_if(out, [](const lsp::json& m) { return !m.contains("id"); });  // diagnostics
    ASSERT_EQ(out.size(), 4u);
    EXPECT_TRUE(out[1]["result"].is_null());
    EXPECT_EQ(error_code(out[2]), lsp::invalid_params);
    EXPECT_EQ(error_code(out[3]), lsp::invalid_params);
}

TEST(Lifecycle, ExitWithoutShutdownFails) {
    lsp::Server server;
    session(server, {R"({"jsonrpc":"2.0","method":"exit"})"});
    EXPECT_TRUE(server.exited());
    EXPECT_EQ(server.exit_status(), 1);
}

TEST(Lifecycle, OffersUtf8WhenTheClientDoes) {
    lsp::Server server;
    auto out = session(server, {R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":
        {"capabilities":{"general":{"positionEncodings":["utf-16","utf-8"]}}}})"});
    EXPECT_EQ(out.at(0)["result"]["capabilities"]["positionEncoding"], "utf-8");
}

}  // namespace
