// The keyword table: every reserved word, sorted by name, and a hash table
// over it built at compile time.
#include "source/keywords.hpp"

#include <array>
#include <cstring>
#include <string_view>

namespace {

// Name, value, token. WARNING: keep the entries in ascending byte order of
// their names; a unit test checks the order and the count.
constexpr Item keyword_table[] = {
    {"a", 7, TK_REG_A, 0, 0},
    {"adc", 1, TK_ALU_CARRY, 0, 0},
    {"add", 0, TK_ADD, 0, 0},
    {"af", 0x30, TK_REG_AF, 0, 0},
    {"and", 4, TK_ALU, 0, 0},
    {"ascii", 0, TK_DEFB, 0, 0},
    {"b", 0, TK_REG8, 0, 0},
    {"bc", 0x00, TK_RP, 0, 0},
    {"bit", 0xCB40, TK_BIT_OP, 0, 0},
    {"block", 0, TK_DEFS, 0, 0},
    {"byte", 0, TK_DEFB, 0, 0},
    {"c", 1, TK_REG_C, 0, 0},
    {"call", 0xCD, TK_CALL, 0, 0},
    {"ccf", 0x3F, TK_IMPLIED, 0, 0},
    {"cmp", 7, TK_ALU, 0, 0},
    {"cp", 7, TK_ALU, 0, 0},
    {"cpd", 0xEDA9, TK_IMPLIED, 0, 0},
    {"cpdr", 0xEDB9, TK_IMPLIED, 0, 0},
    {"cpi", 0xEDA1, TK_IMPLIED, 0, 0},
    {"cpir", 0xEDB1, TK_IMPLIED, 0, 0},
    {"cpl", 0x2F, TK_IMPLIED, 0, 0},
    {"d", 2, TK_REG8, 0, 0},
    {"daa", 0x27, TK_IMPLIED, 0, 0},
    {"db", 0, TK_DEFB, 0, 0},
    {"de", 0x10, TK_RP, 0, 0},
    {"dec", 1, TK_INC_DEC, 0, 0},
    {"defb", 0, TK_DEFB, 0, 0},
    {"defl", 0, TK_DEFL, 0, 0},
    {"defm", 0, TK_DEFB, 0, 0},
    {"defs", 0, TK_DEFS, 0, 0},
    {"defw", 0, TK_DEFW, 0, 0},
    {"dephase", 0, TK_DEPHASE, 0, 0},
    {"di", 0xF3, TK_IMPLIED, 0, 0},
    {"djnz", 0x10, TK_DJNZ, 0, 0},
    {"ds", 0, TK_DEFS, 0, 0},
    {"dw", 0, TK_DEFW, 0, 0},
    {"e", 3, TK_REG8, 0, 0},
    {"ei", 0xFB, TK_IMPLIED, 0, 0},
    {"eject", 1, TK_LIST, 0, 0},
    {"elist", 3, TK_LIST, 0, 0},
    {"else", 0, TK_ELSE, 0, 0},
    {"end", 0, TK_END, 0, 0},
    {"endif", 0, TK_ENDIF, 0, 0},
    {"endm", 0, TK_ENDM, 0, 0},
    {"equ", 0, TK_EQU, 0, 0},
    {"ex", 0, TK_EX, 0, 0},
    {"exx", 0xD9, TK_IMPLIED, 0, 0},
    {"f", 0, TK_REG_F, 0, 0},
    {"flist", 4, TK_LIST, 0, 0},
    {"glist", 5, TK_LIST, 0, 0},
    {"h", 4, TK_REG8, 0, 0},
    {"halt", 0x76, TK_IMPLIED, 0, 0},
    {"hl", 0x20, TK_REG_HL, 0, 0},
    {"i", 0, TK_MISCREG, 0, 0},
    {"if", 0, TK_IF, 0, 0},
    {"im", 0xED46, TK_IM, 0, 0},
    {"in", 0xDB, TK_IN, 0, 0},
    {"inc", 0, TK_INC_DEC, 0, 0},
    {"include", 3, TK_ARGPSEUDO, 0, 0},
    {"ind", 0xEDAA, TK_IMPLIED, 0, 0},
    {"indr", 0xEDBA, TK_IMPLIED, 0, 0},
    {"ini", 0xEDA2, TK_IMPLIED, 0, 0},
    {"inir", 0xEDB2, TK_IMPLIED, 0, 0},
    {"ix", 0xDD20, TK_INDEX_REG, 0, 0},
    {"iy", 0xFD20, TK_INDEX_REG, 0, 0},
    {"jmp", 0xC3, TK_JP, 0, 0},
    {"jp", 0xC3, TK_JP, 0, 0},
    {"jr", 0x20, TK_JR, 0, 0},
    {"l", 5, TK_REG8, 0, 0},
    {"ld", 0, TK_LD, 0, 0},
    {"ldd", 0xEDA8, TK_IMPLIED, 0, 0},
    {"lddr", 0xEDB8, TK_IMPLIED, 0, 0},
    {"ldi", 0xEDA0, TK_IMPLIED, 0, 0},
    {"ldir", 0xEDB0, TK_IMPLIED, 0, 0},
    {"list", 0, TK_LIST, 0, 0},
    {"m", 0x38, TK_COND, 0, 0},
    {"macro", 0, TK_MACRO, 0, 0},
    {"max", 1, TK_MIN_MAX, 0, 0},
    {"min", 0, TK_MIN_MAX, 0, 0},
    {"mlist", 6, TK_LIST, 0, 0},
    {"mod", 0, TK_MOD, 0, 0},
    {"nc", 0x10, TK_JR_COND, 0, 0},
    {"neg", 0xED44, TK_IMPLIED, 0, 0},
    {"nolist", -1, TK_LIST, 0, 0},
    {"nop", 0x00, TK_IMPLIED, 0, 0},
    {"not", 0, TK_NOT, 0, 0},
    {"nv", 0x20, TK_COND, 0, 0},
    {"nz", 0x00, TK_JR_COND, 0, 0},
    {"or", 6, TK_ALU, 0, 0},
    {"org", 0, TK_ORG, 0, 0},
    {"otdr", 0xEDBB, TK_IMPLIED, 0, 0},
    {"otir", 0xEDB3, TK_IMPLIED, 0, 0},
    {"out", 0xD3, TK_OUT, 0, 0},
    {"outd", 0xEDAB, TK_IMPLIED, 0, 0},
    {"outi", 0xEDA3, TK_IMPLIED, 0, 0},
    {"p", 0x30, TK_COND, 0, 0},
    {"pe", 0x28, TK_COND, 0, 0},
    {"phase", 0, TK_PHASE, 0, 0},
    {"po", 0x20, TK_COND, 0, 0},
    {"pop", 0xC1, TK_STACK, 0, 0},
    {"push", 0xC5, TK_STACK, 0, 0},
    {"r", 8, TK_MISCREG, 0, 0},
    {"read", 3, TK_ARGPSEUDO, 0, 0},
    {"res", 0xCB80, TK_BIT_OP, 0, 0},
    {"ret", 0xC9, TK_RET, 0, 0},
    {"reti", 0xED4D, TK_IMPLIED, 0, 0},
    {"retn", 0xED45, TK_IMPLIED, 0, 0},
    {"rl", 2, TK_SHIFT_ROT, 0, 0},
    {"rla", 0x17, TK_IMPLIED, 0, 0},
    {"rlc", 0, TK_SHIFT_ROT, 0, 0},
    {"rlca", 0x07, TK_IMPLIED, 0, 0},
    {"rld", 0xED6F, TK_IMPLIED, 0, 0},
    {"rmem", 0, TK_DEFS, 0, 0},
    {"rr", 3, TK_SHIFT_ROT, 0, 0},
    {"rra", 0x1F, TK_IMPLIED, 0, 0},
    {"rrc", 1, TK_SHIFT_ROT, 0, 0},
    {"rrca", 0x0F, TK_IMPLIED, 0, 0},
    {"rrd", 0xED67, TK_IMPLIED, 0, 0},
    {"rst", 0xC7, TK_RST, 0, 0},
    {"rsym", 1, TK_ARGPSEUDO, 0, 0},
    {"sbc", 3, TK_ALU_CARRY, 0, 0},
    {"scf", 0x37, TK_IMPLIED, 0, 0},
    {"set", 0xCBC0, TK_BIT_OP, 0, 0},
    {"shl", 0, TK_SHL, 0, 0},
    {"shr", 0, TK_SHR, 0, 0},
    {"sla", 4, TK_SHIFT_ROT, 0, 0},
    {"sll", 6, TK_SHIFT_ROT, 0, 0},
    {"sp", 0x30, TK_REG_SP, 0, 0},
    {"space", 2, TK_LIST, 0, 0},
    {"sra", 5, TK_SHIFT_ROT, 0, 0},
    {"srl", 7, TK_SHIFT_ROT, 0, 0},
    {"sub", 2, TK_ALU, 0, 0},
    {"text", 0, TK_DEFB, 0, 0},
    {"title", 0, TK_ARGPSEUDO, 0, 0},
    {"v", 0x28, TK_COND, 0, 0},
    {"word", 0, TK_DEFW, 0, 0},
    {"wsym", 2, TK_ARGPSEUDO, 0, 0},
    {"xor", 5, TK_ALU, 0, 0},
    {"z", 0x08, TK_JR_COND, 0, 0},
};
static_assert(sizeof keyword_table / sizeof keyword_table[0] == keyword_count);

// Open addressing over 512 slots (a quarter full), probed linearly: each
// slot holds a keyword's index + 1, 0 when empty.
constexpr int keyword_slots = 512;

constexpr size_t constexpr_length(const char* text) {
    size_t length = 0;
    while (text[length]) ++length;
    return length;
}

constexpr std::array<uint8_t, keyword_slots> make_keyword_index() {
    std::array<uint8_t, keyword_slots> index{};
    for (int k = 0; k < keyword_count; ++k) {
        const char* name = keyword_table[k].name;
        uint32_t slot = name_hash(name, constexpr_length(name)) % keyword_slots;
        while (index[slot]) slot = (slot + 1) % keyword_slots;
        index[slot] = static_cast<uint8_t>(k + 1);
    }
    return index;
}
constexpr std::array<uint8_t, keyword_slots> keyword_index = make_keyword_index();

constexpr std::array<uint64_t, keyword_count> make_keyword_keys() {
    std::array<uint64_t, keyword_count> keys{};
    for (int k = 0; k < keyword_count; ++k) {
        const char* name = keyword_table[k].name;
        if (constexpr_length(name) > max_keyword_length) throw "keyword too long";
        keys[k] = short_key(name, constexpr_length(name));
    }
    return keys;
}
constexpr std::array<uint64_t, keyword_count> keyword_key = make_keyword_keys();

// cmp, jmp, v and nv draw a warning.
constexpr std::array<bool, keyword_count> make_non_standard() {
    std::array<bool, keyword_count> table{};
    for (int k = 0; k < keyword_count; ++k) {
        std::string_view name = keyword_table[k].name;
        table[k] = name == "cmp" || name == "jmp" || name == "v" || name == "nv";
    }
    return table;
}
constexpr std::array<bool, keyword_count> non_standard = make_non_standard();

}  // namespace

std::span<const Item> keywords() { return keyword_table; }

bool is_non_standard(const Item* keyword) { return non_standard[keyword - keyword_table]; }

const Item* find_keyword_key(uint64_t key, uint32_t hash) {
    for (uint32_t slot = hash % keyword_slots; keyword_index[slot];
         slot = (slot + 1) % keyword_slots) {
        int k = keyword_index[slot] - 1;
        if (keyword_key[k] == key) return &keyword_table[k];
    }
    return nullptr;
}

const Item* find_keyword(const char* name, size_t length, uint32_t hash) {
    if (length > max_keyword_length) return nullptr;
    return find_keyword_key(short_key(name, length), hash);
}

const Item* find_keyword(const char* name) {
    size_t length = std::strlen(name);
    return find_keyword(name, length, name_hash(name, length));
}
