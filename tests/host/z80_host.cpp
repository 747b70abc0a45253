// z80_host: runs a ZX Spectrum or Amstrad CPC image in the z80ex emulator,
// for the example tests.  (CP/M programs run under yarx-cpm.)
//
// ZX Spectrum (--spectrum): the image is loaded at 8000h in a 48K memory map
// (writes below 4000h, the ROM, are ignored) and started there, with 0000h
// as its return address; a return ends the run.  Calls into the ROM are not
// emulated: reaching any other address below 4000h is a failure.  Reads of
// an even port are the keyboard: no key is down, or with --key-after N
// every key is down from the (N+1)th read on.
//
// Amstrad CPC (--amsdos): IMAGE is an AMSDOS binary file.  Its header is
// checked (file type 2, checksum, a length that the file holds), the data are
// loaded at its load address and started at its entry address, with 0000h as
// the return address.  The firmware's TXT OUTPUT (BB5Ah) writes the character
// in A to standard output; any other call into the jumpblock (BB00h-BEFFh) is
// a failure.
//
// Bare (--bare): the image is loaded at 0000h into 64K of RAM and started at
// 0100h; HALT ends the run (this is how the timing tests run their cases).
//
// --trace FILE writes a line per instruction: its address (hex), its
// T-states and its M1 cycles (the opcode fetches, counted in the memory-read
// callback), both decimal.
//
// Exit status: 0 when the program ended, 1 for a usage or file error, 2 when
// the program failed (step limit, ROM or firmware call, HALT).
#include <z80ex/z80ex.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* usage =
    "usage: z80_host (--spectrum [--key-after N] | --amsdos | --bare) [--steps N]\n"
    "                [--dump ADDR LENGTH FILE] [--ports FILE] [--trace FILE] IMAGE\n"
    "\n"
    "Runs IMAGE: with --spectrum a raw image at 8000h in a 48K memory map, with\n"
    "--amsdos an AMSDOS binary file with the CPC's TXT OUTPUT, with --bare a raw\n"
    "image loaded at 0000h and run from 0100h up to a HALT.\n"
    "  --key-after N    the keyboard shows every key down after N reads\n"
    "  --steps N        stop with a failure after N instructions (default 10000000)\n"
    "  --dump A L FILE  after the run, write the L bytes from address A to FILE\n"
    "                   (A and L in hex)\n"
    "  --ports FILE     write each OUT as a line \"port value\" (hex) to FILE\n"
    "  --trace FILE     write each instruction as a line \"address T-states M1-cycles\"\n";

constexpr uint16_t spectrum_load = 0x8000;
constexpr uint16_t spectrum_stack = 0x7FF0;  // below the program, as CLEAR would leave it
constexpr uint16_t spectrum_rom_end = 0x4000;
constexpr uint16_t cpc_stack = 0xBF00;
constexpr uint16_t txt_output = 0xBB5A;
constexpr uint16_t jumpblock_start = 0xBB00;
constexpr uint16_t jumpblock_end = 0xBF00;
constexpr int amsdos_header_size = 128;
constexpr uint16_t exit_address = 0x0000;
constexpr uint16_t bare_start = 0x0100;
constexpr uint16_t bare_stack = 0xF000;

struct Machine {
    std::array<uint8_t, 65536> memory{};
    bool spectrum = false;
    bool amsdos = false;
    bool bare = false;
    std::FILE* port_log = nullptr;
    long keys_after = -1;  // keyboard reads before every key is down; -1: never
    long keyboard_reads = 0;
    std::FILE* trace = nullptr;
    unsigned long m1_cycles = 0;  // opcode fetches so far
};

Z80EX_BYTE read_memory(Z80EX_CONTEXT*, Z80EX_WORD addr, int m1_state, void* data) {
    auto* m = static_cast<Machine*>(data);
    if (m1_state) ++m->m1_cycles;
    return m->memory[addr];
}

void write_memory(Z80EX_CONTEXT*, Z80EX_WORD addr, Z80EX_BYTE value, void* data) {
    auto* m = static_cast<Machine*>(data);
    if (m->spectrum && addr < spectrum_rom_end) return;  // ROM
    m->memory[addr] = value;
}

// The Spectrum's ULA answers every even port: bits 0-4 are the keys of the
// half-rows selected by the high byte, 0 for a key that is down.
Z80EX_BYTE read_port(Z80EX_CONTEXT*, Z80EX_WORD port, void* data) {
    auto* m = static_cast<Machine*>(data);
    if (!m->spectrum || (port & 1)) return 0xFF;
    bool down = m->keys_after >= 0 && m->keyboard_reads++ >= m->keys_after;
    return down ? 0xE0 : 0xFF;
}

void write_port(Z80EX_CONTEXT*, Z80EX_WORD port, Z80EX_BYTE value, void* data) {
    auto* m = static_cast<Machine*>(data);
    if (m->port_log) std::fprintf(m->port_log, "%04X %02X\n", port, value);
}

Z80EX_BYTE read_interrupt_vector(Z80EX_CONTEXT*, void*) { return 0xFF; }

bool parse_hex(const char* text, unsigned long limit, unsigned long& value) {
    char* end = nullptr;
    value = std::strtoul(text, &end, 16);
    return *text && *end == 0 && value <= limit;
}

// Pops the return address, as the RET at the end of a firmware call would.
void return_from_call(Z80EX_CONTEXT* cpu, const Machine& m) {
    uint16_t sp = z80ex_get_reg(cpu, regSP);
    uint16_t pc = m.memory[sp] | m.memory[static_cast<uint16_t>(sp + 1)] << 8;
    z80ex_set_reg(cpu, regSP, static_cast<uint16_t>(sp + 2));
    z80ex_set_reg(cpu, regPC, pc);
}

uint16_t word_at(const std::vector<uint8_t>& bytes, int offset) {
    return bytes[offset] | bytes[offset + 1] << 8;
}

// Checks the AMSDOS header of file and loads its data; gives the entry
// address, or -1 after a message.
int load_amsdos(Machine& m, const std::vector<uint8_t>& file, const char* name) {
    if (file.size() < amsdos_header_size) {
        std::fprintf(stderr, "z80_host: %s: shorter than an AMSDOS header\n", name);
        return -1;
    }
    unsigned sum = 0;
    for (int i = 0; i < 67; ++i) sum += file[i];
    uint16_t load = word_at(file, 21), length = word_at(file, 24);
    if ((sum & 0xFFFF) != word_at(file, 67)) {
        std::fprintf(stderr, "z80_host: %s: bad AMSDOS header checksum\n", name);
    } else if (file[18] != 2) {
        std::fprintf(stderr, "z80_host: %s: AMSDOS file type %d, not binary\n", name, file[18]);
    } else if (file.size() < amsdos_header_size + size_t{length} || load + length > 0x10000) {
        std::fprintf(stderr, "z80_host: %s: the data are shorter than the header says\n", name);
    } else {
        std::copy_n(file.begin() + amsdos_header_size, length, m.memory.begin() + load);
        return word_at(file, 26);
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    Machine m;
    unsigned long steps = 10000000;
    unsigned long dump_addr = 0, dump_length = 0;
    const char* dump_file = nullptr;
    const char* image = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help") {
            std::fputs(usage, stdout);
            return 0;
        } else if (arg == "--spectrum") {
            m.spectrum = true;
        } else if (arg == "--amsdos") {
            m.amsdos = true;
        } else if (arg == "--key-after" && i + 1 < argc) {
            m.keys_after = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--bare") {
            m.bare = true;
        } else if (arg == "--steps" && i + 1 < argc) {
            steps = std::strtoul(argv[++i], nullptr, 10);
        } else if (arg == "--dump" && i + 3 < argc) {
            if (!parse_hex(argv[i + 1], 0xFFFF, dump_addr) ||
                !parse_hex(argv[i + 2], 0x10000 - dump_addr, dump_length)) {
                std::fputs("z80_host: bad --dump address or length\n", stderr);
                return 1;
            }
            dump_file = argv[i + 3];
            i += 3;
        } else if (arg == "--ports" && i + 1 < argc) {
            m.port_log = std::fopen(argv[++i], "w");
            if (!m.port_log) {
                std::fprintf(stderr, "z80_host: cannot create %s\n", argv[i]);
                return 1;
            }
        } else if (arg == "--trace" && i + 1 < argc) {
            m.trace = std::fopen(argv[++i], "w");
            if (!m.trace) {
                std::fprintf(stderr, "z80_host: cannot create %s\n", argv[i]);
                return 1;
            }
        } else if (arg[0] != '-' && !image) {
            image = argv[i];
        } else {
            std::fputs(usage, stderr);
            return 1;
        }
    }
    if (!image || m.spectrum + m.amsdos + m.bare != 1) {
        std::fputs(usage, stderr);
        return 1;
    }

    std::FILE* in = std::fopen(image, "rb");
    if (!in) {
        std::fprintf(stderr, "z80_host: cannot open %s\n", image);
        return 1;
    }
    std::vector<uint8_t> file;
    for (int c; (c = std::fgetc(in)) != EOF && file.size() <= m.memory.size();) file.push_back(c);
    std::fclose(in);

    int start = spectrum_load;
    if (m.bare) {
        if (file.size() > m.memory.size()) {
            std::fprintf(stderr, "z80_host: %s is larger than 64K\n", image);
            return 1;
        }
        std::copy(file.begin(), file.end(), m.memory.begin());
        start = bare_start;
    } else if (m.amsdos) {
        start = load_amsdos(m, file, image);
        if (start < 0) return 1;
    } else if (file.size() > m.memory.size() - start) {
        std::fprintf(stderr, "z80_host: %s does not fit above %04Xh\n", image, start);
        return 1;
    } else {
        std::copy(file.begin(), file.end(), m.memory.begin() + start);
    }

    Z80EX_CONTEXT* cpu = z80ex_create(read_memory, &m, write_memory, &m, read_port, &m, write_port,
                                      &m, read_interrupt_vector, &m);
    // The program's return address: the exit address, on top of the stack.
    uint16_t sp = m.spectrum ? spectrum_stack : m.amsdos ? cpc_stack : bare_stack;
    sp -= 2;
    m.memory[sp] = exit_address & 0xFF;
    m.memory[sp + 1] = exit_address >> 8;
    z80ex_set_reg(cpu, regSP, sp);
    z80ex_set_reg(cpu, regPC, start);

    int status = 2;  // until the program reaches the exit address
    unsigned long n = 0;
    for (; n < steps; ++n) {
        uint16_t pc = z80ex_get_reg(cpu, regPC);
        if (m.bare) {
            if (z80ex_doing_halt(cpu)) {
                status = 0;
                break;
            }
        } else if (pc == exit_address) {
            status = 0;
            break;
        }
        if (m.amsdos && pc == txt_output) {
            std::putchar(z80ex_get_reg(cpu, regAF) >> 8);
            return_from_call(cpu, m);
            continue;
        }
        if (m.amsdos && pc >= jumpblock_start && pc < jumpblock_end) {
            std::fprintf(stderr, "z80_host: firmware call %04Xh is not emulated\n", pc);
            break;
        }
        if (m.spectrum && pc < spectrum_rom_end) {
            std::fprintf(stderr, "z80_host: call into the ROM at %04Xh is not emulated\n", pc);
            break;
        }
        if (z80ex_doing_halt(cpu)) {
            std::fprintf(stderr, "z80_host: HALT at %04Xh\n", pc);
            break;
        }
        unsigned long m1_before = m.m1_cycles;
        int t_states = 0;
        do {
            t_states += z80ex_step(cpu);
        } while (z80ex_last_op_type(cpu) != 0);  // a prefix: finish its instruction
        if (m.trace) std::fprintf(m.trace, "%04X %d %lu\n", pc, t_states, m.m1_cycles - m1_before);
    }
    if (n == steps) {
        std::fprintf(stderr, "z80_host: still running at %04Xh after %lu instructions\n",
                     z80ex_get_reg(cpu, regPC), steps);
    }
    z80ex_destroy(cpu);
    std::fflush(stdout);

    if (dump_file) {
        std::FILE* out = std::fopen(dump_file, "wb");
        if (!out || std::fwrite(m.memory.data() + dump_addr, 1, dump_length, out) != dump_length ||
            std::fclose(out) != 0) {
            std::fprintf(stderr, "z80_host: cannot write %s\n", dump_file);
            return 1;
        }
    }
    if (m.trace && std::fclose(m.trace) != 0) {
        std::fputs("z80_host: cannot write the trace\n", stderr);
        return 1;
    }
    if (m.port_log && std::fclose(m.port_log) != 0) {
        std::fputs("z80_host: cannot write the port log\n", stderr);
        return 1;
    }
    return status;
}
