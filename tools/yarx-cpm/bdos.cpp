// The BDOS: the dispatch on function C, the console and system functions.
#include "bdos.hpp"

#include <cstdio>
#include <optional>
#include <string>

#include "files.hpp"

namespace {

constexpr uint16_t scrambled = 0xA5C3;  // what the BDOS leaves in C, DE and F
constexpr int version = 0x22;           // CP/M 2.2

constexpr const char* names[] = {"system reset",
                                 "console input",
                                 "console output",
                                 "reader input",
                                 "punch output",
                                 "list output",
                                 "direct console I/O",
                                 "get I/O byte",
                                 "set I/O byte",
                                 "print string",
                                 "read console buffer",
                                 "get console status",
                                 "return version number",
                                 "reset disk system",
                                 "select disk",
                                 "open file",
                                 "close file",
                                 "search for first",
                                 "search for next",
                                 "delete file",
                                 "read sequential",
                                 "write sequential",
                                 "make file",
                                 "rename file",
                                 "return login vector",
                                 "return current disk",
                                 "set DMA address",
                                 "get allocation vector",
                                 "write protect disk",
                                 "get read-only vector",
                                 "set file attributes",
                                 "get disk parameters",
                                 "set/get user code",
                                 "read random",
                                 "write random",
                                 "compute file size",
                                 "set random record",
                                 "reset drive",
                                 "access drive",
                                 "free drive",
                                 "write random with zero fill"};
constexpr int name_count = sizeof names / sizeof names[0];

// What a program reads is echoed, as CP/M echoes it: printable characters,
// CR, LF, tab and backspace.
void echo(Machine& m, int c) {
    bool shown = c >= ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\b';
    if (m.console.echo() && shown) m.console.write(c);
}

// Function 9: the text at DE up to '$'; false when memory holds no '$'.
bool print_string(Machine& m, uint16_t addr) {
    for (int n = 0; m.byte(addr) != '$'; ++n, ++addr) {
        if (n == 65536) return false;
        m.console.write(m.byte(addr));
    }
    return true;
}

// Function 10: a line into the buffer at DE (its size in the first byte,
// the count of characters read put in the second), ended by CR.
void read_console_buffer(Machine& m, uint16_t buffer) {
    int size = m.byte(buffer), count = 0;
    for (;;) {
        int c = m.console.read();
        if (c == '\r' || c == end_of_input) break;
        if (count == size) continue;  // CP/M drops what does not fit
        m.set_byte(static_cast<uint16_t>(buffer + 2 + count++), c);
        echo(m, c);
    }
    echo(m, '\r');
    m.set_byte(static_cast<uint16_t>(buffer + 1), count);
}

// Function 6: E = FFh reads a character without echo (0 when none waits),
// any other E is written.
int direct_console(Machine& m, int e) {
    if (e != 0xFF) {
        m.console.write(e);
        return 0;
    }
    return m.console.ready() ? m.console.read() : 0;
}

// The console and system functions; nothing for the others.
std::optional<int> console_function(Machine& m, int f, uint16_t de) {
    int e = de & 0xFF;
    switch (f) {
    case 1: {
        int c = m.console.read();
        echo(m, c);
        return c;
    }
    case 2: m.console.write(e); return 0;
    case 6: return direct_console(m, e);
    case 10: read_console_buffer(m, de); return 0;
    case 11: return m.console.ready() ? 0xFF : 0;
    case 12: return version;
    case 13: m.dma = default_dma; return 0;  // reset disk system
    case 25: return 0;                       // current disk: A:
    case 32: return 0;                       // user code: 0, set ignored
    default: return std::nullopt;
    }
}

void set_result(Machine& m, int result) {
    z80ex_set_reg(m.cpu, regHL, result & 0xFFFF);
    z80ex_set_reg(m.cpu, regAF, (result & 0xFF) << 8 | (scrambled & 0xFF));
    z80ex_set_reg(m.cpu, regBC, (result & 0xFF00) | (scrambled & 0xFF));
    z80ex_set_reg(m.cpu, regDE, scrambled);
}

}  // namespace

const char* bdos_name(int f) { return f >= 0 && f < name_count ? names[f] : "unknown"; }

BdosResult bdos_call(Machine& m) {
    int f = z80ex_get_reg(m.cpu, regBC) & 0xFF;
    uint16_t de = z80ex_get_reg(m.cpu, regDE);
    if (m.trace)
        std::fprintf(stderr, "%04X  BDOS %d (%s), DE=%04X\n", bdos_entry, f, bdos_name(f), de);
    if (f == 0) return BdosResult::warm_boot;
    if (f == 9 && !print_string(m, de)) {
        machine_message(m, "BDOS function 9 (print string): no '$' after " + hex_word(de) +
                               " (called at " + caller(m) + ")");
        return BdosResult::failed;
    }
    if (f == 14 && (de & 0xFF) != 0) {
        machine_message(m, std::string("BDOS function 14 (select disk): there is no drive ") +
                               static_cast<char>((de & 0xFF) < 16 ? 'A' + (de & 0xFF) : '?') +
                               ": (called at " + caller(m) + ")");
        return BdosResult::failed;
    }
    std::optional<int> result = f == 9 || f == 14 ? 0 : console_function(m, f, de);
    if (!result) result = file_function(m, f, de);
    if (!result) {
        machine_message(m, "BDOS function " + std::to_string(f) + " (" + bdos_name(f) +
                               ") is not implemented (called at " + caller(m) + ")");
        return BdosResult::failed;
    }
    set_result(m, *result);
    return BdosResult::returns;
}
