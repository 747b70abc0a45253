// The base protocol's framing.
#include "framing.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace lsp {

size_t FdInput::read_some(char* data, size_t size) {
    for (;;) {
        ssize_t got = ::read(fd_, data, size);
        if (got >= 0) return static_cast<size_t>(got);
        if (errno != EINTR) return 0;
    }
}

bool FdInput::ready() {
    pollfd request{fd_, POLLIN, 0};
    return ::poll(&request, 1, 0) > 0;
}

size_t TextInput::read_some(char* data, size_t size) {
    size_t count = std::min(size, text_.size() - position_);
    std::memcpy(data, text_.data() + position_, count);
    position_ += count;
    return count;
}

bool MessageReader::fill() {
    if (position_ < buffer_.size()) return true;
    buffer_.resize(1 << 16);
    size_t got = input_.read_some(buffer_.data(), buffer_.size());
    buffer_.resize(got);
    position_ = 0;
    return got > 0;
}

int MessageReader::get() {
    if (!fill()) return -1;
    return static_cast<unsigned char>(buffer_[position_++]);
}

bool MessageReader::pending() { return position_ < buffer_.size() || input_.ready(); }

// One header line without its line end (CR LF, or LF alone); false at the
// end of the input.
bool MessageReader::read_line(std::string& line) {
    line.clear();
    int c;
    while ((c = get()) != '\n') {
        if (c < 0) return false;
        if (line.size() < max_header_length) line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

namespace {

// The value of a Content-Length line, -1 for another line, -2 when it is
// malformed or too large. The name is matched anywhere in the line, so
// that the reader finds its feet again after a malformed message.
long long content_length(const std::string& line) {
    std::string lower(line);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    constexpr std::string_view name = "content-length:";
    size_t at = lower.find(name);
    if (at == std::string::npos) return -1;
    size_t i = at + name.size();
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i == line.size()) return -2;
    long long value = 0;
    for (; i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])); ++i) {
        value = value * 10 + (line[i] - '0');
        if (value > static_cast<long long>(max_body_length) + 1) value = max_body_length + 1;
    }
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    return i == line.size() ? value : -2;
}

}  // namespace

MessageReader::Status MessageReader::next(std::string& body) {
    body.clear();
    std::string line;
    long long length = -1;
    bool any = false;
    for (;;) {
        if (!read_line(line)) return Status::end;
        if (line.empty()) {
            if (any) break;
            continue;  // blank lines between messages
        }
        any = true;
        long long value = content_length(line);
        if (value != -1) length = value;
    }
    if (length < 0) return Status::bad_header;
    bool too_long = length > static_cast<long long>(max_body_length);
    for (size_t left = static_cast<size_t>(length); left > 0;) {
        if (!fill()) return Status::end;
        size_t count = std::min(left, buffer_.size() - position_);
        if (!too_long) body.append(buffer_, position_, count);
        position_ += count;
        left -= count;
    }
    return too_long ? Status::too_long : Status::message;
}

std::string frame(const std::string& body) {
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace lsp
