// The CP/M machine: memory, page zero, the BIOS jump table and the run loop.
#include "machine.hpp"

#include <z80ex/z80ex_dasm.h>

#include <cstdio>

#include "bdos.hpp"
#include "output/diagnostics.hpp"

namespace {

constexpr uint8_t op_jp = 0xC3;
constexpr uint8_t op_call = 0xCD;
constexpr uint8_t op_ret = 0xC9;
constexpr uint8_t op_halt = 0x76;
constexpr uint16_t warm_boot = 0x0000;
constexpr int bios_boot = 0, bios_wboot = 1, bios_const = 2, bios_conin = 3, bios_conout = 4;

constexpr const char* bios_names[bios_entries] = {
    "BOOT",   "WBOOT",  "CONST",  "CONIN",  "CONOUT", "LIST",  "PUNCH",  "READER", "HOME",
    "SELDSK", "SETTRK", "SETSEC", "SETDMA", "READ",   "WRITE", "LISTST", "SECTRAN"};

Z80EX_BYTE read_memory(Z80EX_CONTEXT*, Z80EX_WORD addr, int, void* data) {
    return static_cast<Machine*>(data)->memory[addr];
}

void write_memory(Z80EX_CONTEXT*, Z80EX_WORD addr, Z80EX_BYTE value, void* data) {
    static_cast<Machine*>(data)->memory[addr] = value;
}

Z80EX_BYTE read_port(Z80EX_CONTEXT*, Z80EX_WORD, void*) { return 0xFF; }
void write_port(Z80EX_CONTEXT*, Z80EX_WORD, Z80EX_BYTE, void*) {}
Z80EX_BYTE read_interrupt_vector(Z80EX_CONTEXT*, void*) { return 0xFF; }

Z80EX_BYTE read_for_dasm(Z80EX_WORD addr, void* data) {
    return static_cast<Machine*>(data)->memory[addr];
}

void put_jump(Machine& m, uint16_t at, uint16_t target) {
    m.set_byte(at, op_jp);
    m.set_byte(at + 1, target & 0xFF);
    m.set_byte(at + 2, target >> 8);
}

// Pops the return address, as the RET that ends a BDOS or BIOS call.
void return_from_call(Machine& m) {
    uint16_t sp = z80ex_get_reg(m.cpu, regSP);
    z80ex_set_reg(m.cpu, regPC, m.word(sp));
    z80ex_set_reg(m.cpu, regSP, static_cast<uint16_t>(sp + 2));
}

// "0100  0E09      ld c,#09" on standard error.
void trace_instruction(Machine& m, uint16_t pc) {
    char text[64];
    int t_states, t_states2;
    int length = z80ex_dasm(text, sizeof text, 0, &t_states, &t_states2, read_for_dasm, pc, &m);
    char bytes[16] = "";
    for (int i = 0; i < length && i < 4; ++i)
        std::snprintf(bytes + 2 * i, 3, "%02X", m.byte(static_cast<uint16_t>(pc + i)));
    std::fprintf(stderr, "%04X  %-8s  %s\n", pc, bytes, text);
}

// The BIOS's console entries; false (after a message) for the others.
bool bios_call(Machine& m, int entry) {
    if (entry == bios_const) {
        z80ex_set_reg(m.cpu, regAF, (m.console.ready() ? 0xFF00 : 0) | 0x44);
    } else if (entry == bios_conin) {
        z80ex_set_reg(m.cpu, regAF, m.console.read() << 8 | 0x44);
    } else if (entry == bios_conout) {
        m.console.write(z80ex_get_reg(m.cpu, regBC) & 0xFF);
    } else {
        machine_message(m, std::string("BIOS function ") + std::to_string(entry) + " (" +
                               bios_names[entry] + ") is not implemented (called at " + caller(m) +
                               ")");
        return false;
    }
    return true;
}

}  // namespace

std::string hex_word(uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04Xh", value);
    return text;
}

void machine_message(const Machine& m, const std::string& text) {
    std::fflush(stdout);
    tool_message("yarx-cpm", m.program_name, text);
}

std::string caller(const Machine& m) {
    uint16_t back = m.word(z80ex_get_reg(m.cpu, regSP));
    uint16_t call = back - 3;
    return hex_word(m.byte(call) == op_call ? call : back);
}

void set_up_machine(Machine& m) {
    put_jump(m, warm_boot, bios_base + 3);  // the word at 0001h: the BIOS's WBOOT entry
    put_jump(m, 0x0005, bdos_entry);
    m.set_byte(bdos_entry, op_ret);
    for (int i = 0; i < bios_entries; ++i) {
        put_jump(m, bios_base + 3 * i, bios_traps + i);
        m.set_byte(bios_traps + i, op_halt);
    }
    m.cpu = z80ex_create(read_memory, &m, write_memory, &m, read_port, &m, write_port, &m,
                         read_interrupt_vector, &m);
    uint16_t sp = bdos_base - 2;
    m.set_byte(sp, warm_boot & 0xFF);
    m.set_byte(sp + 1, warm_boot >> 8);
    z80ex_set_reg(m.cpu, regSP, sp);
    z80ex_set_reg(m.cpu, regPC, tpa_start);
}

// Only instructions count as steps: a BDOS or BIOS call is the return of the
// instruction that made it.
int run_machine(Machine& m) {
    for (unsigned long long steps = 0;;) {
        uint16_t pc = z80ex_get_reg(m.cpu, regPC);
        if (pc == warm_boot || pc == bios_traps + bios_boot || pc == bios_traps + bios_wboot)
            return 0;
        if (pc == bdos_entry) {
            switch (bdos_call(m)) {
            case BdosResult::returns: return_from_call(m); break;
            case BdosResult::warm_boot: return 0;
            case BdosResult::failed: return 1;
            }
            continue;
        }
        if (pc >= bios_traps && pc < bios_traps + bios_entries) {
            if (!bios_call(m, pc - bios_traps)) return 1;
            return_from_call(m);
            continue;
        }
        if (m.max_steps && steps == m.max_steps) {
            machine_message(m, "still running at " + hex_word(pc) + " after " +
                                   std::to_string(steps) + " steps (--max-steps)");
            return 1;
        }
        if (m.trace) trace_instruction(m, pc);
        ++steps;
        do {
            z80ex_step(m.cpu);
        } while (z80ex_last_op_type(m.cpu) != 0);  // a prefix: finish its instruction
        if (z80ex_doing_halt(m.cpu)) {
            machine_message(m, "HALT at " + hex_word(pc));
            return 1;
        }
    }
}
