// The base protocol's framing: header lines, a blank line, then a body of
// Content-Length bytes.
#pragma once

#include <cstddef>
#include <string>

namespace lsp {

// Where the messages come from: standard input, or a text in a test.
class ByteInput {
public:
    virtual ~ByteInput() = default;
    // Up to `size` bytes into `data`; 0 at the end of the input.
    virtual size_t read_some(char* data, size_t size) = 0;
    // Whether read_some would return without waiting.
    virtual bool ready() = 0;
};

// A file descriptor (standard input) as a ByteInput.
class FdInput : public ByteInput {
public:
    explicit FdInput(int fd) : fd_(fd) {}
    size_t read_some(char* data, size_t size) override;
    bool ready() override;

private:
    int fd_;
};

// A fixed text as a ByteInput.
class TextInput : public ByteInput {
public:
    explicit TextInput(std::string text) : text_(std::move(text)) {}
    size_t read_some(char* data, size_t size) override;
    bool ready() override { return true; }

private:
    std::string text_;
    size_t position_ = 0;
};

// No body may be longer: a longer one is read and dropped.
constexpr size_t max_body_length = 64u << 20;
// No header line may be longer: the rest of a longer one is dropped.
constexpr size_t max_header_length = 4096;

class MessageReader {
public:
    enum class Status {
        message,     // a body in `body`
        bad_header,  // a header block without a valid Content-Length
        too_long,    // a body longer than max_body_length, dropped
        end,         // the end of the input
    };
    explicit MessageReader(ByteInput& input) : input_(input) {}
    Status next(std::string& body);
    // Whether a byte can be read without waiting.
    bool pending();

private:
    int get();
    bool fill();
    bool read_line(std::string& line);
    ByteInput& input_;
    std::string buffer_;
    size_t position_ = 0;
};

// A body with its header, ready to write.
std::string frame(const std::string& body);

}  // namespace lsp
