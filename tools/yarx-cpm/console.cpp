// The CP/M console on the host.
#include "console.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

Console::Console() : echo_(!isatty(STDIN_FILENO)) {}

int Console::read() {
    if (pending_ >= 0) {
        int c = pending_;
        pending_ = -1;
        return c;
    }
    if (ended_) return end_of_input;
    std::fflush(stdout);  // the prompt before the wait
    unsigned char c;
    ssize_t n;
    do {
        n = ::read(STDIN_FILENO, &c, 1);
    } while (n < 0 && errno == EINTR);
    if (n != 1) {
        ended_ = true;
        return end_of_input;
    }
    return c == '\n' ? '\r' : c;
}

bool Console::ready() {
    if (pending_ >= 0 || ended_) return true;
    pollfd in{STDIN_FILENO, POLLIN, 0};
    std::fflush(stdout);
    if (poll(&in, 1, 0) <= 0) return false;
    pending_ = read();
    return true;
}

void Console::write(int c) { std::putchar(c); }
