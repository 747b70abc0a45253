// The CP/M machine of yarx-cpm: 64K of memory, a Z80 from z80ex, the page
// zero and the BIOS jump table a program sees, and the run loop that hands
// BDOS and BIOS calls to the host.
#pragma once

#include <z80ex/z80ex.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console.hpp"

// The memory map: the program's area (the TPA) runs from 0100h up to the
// BDOS, whose entry is in the word at 0006h; the BIOS jump table follows.
// Each BIOS entry jumps to a trap byte the run loop catches.
constexpr uint16_t tpa_start = 0x0100;
constexpr uint16_t bdos_base = 0xFE00;
constexpr uint16_t bdos_entry = 0xFE06;
constexpr uint16_t bios_base = 0xFF00;
constexpr uint16_t bios_traps = 0xFF80;
constexpr int bios_entries = 17;
constexpr uint16_t default_dma = 0x0080;

struct Machine {
    std::array<uint8_t, 65536> memory{};
    Z80EX_CONTEXT* cpu = nullptr;
    std::string program_name;  // as typed, for the messages
    Console console;
    uint16_t dma = default_dma;             // where records are read and written
    std::vector<std::string> search_names;  // search first's matches, 11 characters each
    size_t search_next = 0;                 // the next one search next gives
    bool trace = false;                     // print each instruction before it runs
    unsigned long long max_steps = 0;       // 0: no limit

    uint8_t byte(uint16_t addr) const { return memory[addr]; }
    uint16_t word(uint16_t addr) const {
        return memory[addr] | memory[static_cast<uint16_t>(addr + 1)] << 8;
    }
    void set_byte(uint16_t addr, uint8_t value) { memory[addr] = value; }
};

// Page zero, the BDOS entry and the BIOS jump table; SP below the BDOS
// with 0000h (the warm boot) as the program's return address.
void set_up_machine(Machine& m);
// Runs the program from 0100h until it ends; the exit status: 0 after a
// warm boot, 1 after a message.
int run_machine(Machine& m);
// "yarx-cpm: PROGRAM: text" on standard error.
void machine_message(const Machine& m, const std::string& text);
// "0105h".
std::string hex_word(uint16_t value);
// The address the current BDOS or BIOS call came from, as text ("0105h"):
// the CALL before the return address on the stack.
std::string caller(const Machine& m);
