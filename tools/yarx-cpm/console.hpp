// The CP/M console on the host: characters from standard input, with a
// line end read as CR, and output to standard output.
#pragma once

// The end of the input reads as ^Z, as CP/M's end-of-file mark.
constexpr int end_of_input = 0x1A;

class Console {
public:
    Console();
    // The next character, waiting for it; ^Z at the end of the input.
    int read();
    // A character is waiting (or the input has ended).
    bool ready();
    // Writes one character.
    void write(int c);
    // Programs echo what they read only when standard input is no
    // terminal; a terminal echoes by itself.
    bool echo() const { return echo_; }

private:
    int pending_ = -1;  // a character read by ready() and not yet taken
    bool ended_ = false;
    bool echo_ = false;
};
