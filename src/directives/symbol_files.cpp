// Symbol files: wsym writes the item table and the macro store, rsym reads them back.
//
// Layout (integers 32-bit little-endian), 52-byte records:
//   0..41  name, zero-padded     42..43  padding (0)
//   44..47 value                 48..51  kind (a token number)
// The header record holds the page title, the value 3715 and the record
// count; the symbol records follow in slot order, then every store byte.
#include "directives/symbol_files.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "macro_store/macro_store.hpp"
#include "output/diagnostics.hpp"
#include "output/output_file.hpp"
#include "output/run_record.hpp"
#include "source/host_names.hpp"
#include "source/item_table.hpp"
#include "source/lexer.hpp"
#include "source/reader.hpp"

namespace {

constexpr int record_size = 52;
constexpr int name_field = 42;
constexpr int value_field = 44;
constexpr int kind_field = 48;
constexpr int32_t symbol_file_mark = 3715;
constexpr int piece_size = 200;  // store bytes are copied in pieces of this size

using Record = std::array<uint8_t, record_size>;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

void put_le32(uint8_t* at, int32_t value) {
    auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(bits >> (8 * i));
}

int32_t get_le32(const uint8_t* at) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(at[i]) << (8 * i);
    return static_cast<int32_t>(bits);
}

Record make_record(const std::string& name, int32_t value, int32_t kind) {
    Record record{};
    std::memcpy(record.data(), name.data(), std::min<size_t>(name.size(), name_field));
    put_le32(record.data() + value_field, value);
    put_le32(record.data() + kind_field, kind);
    return record;
}

// The symbol file must not overwrite a file the run read (source, include,
// read or rsym file) or the run's other outputs.
bool names_other_file(const Assembler& as, const std::string& name) {
    const FileNames& f = as.files;
    for (const std::string& input : as.reader.input_names)
        if (same_file(name, input)) return true;
    return (as.settings.object_output && same_file(name, f.object_name)) ||
           (as.listing.listing_is_file && same_file(name, f.listing_name));
}

// Writing stops at the first failure; `written` says whether all went out.
void write_bytes(std::FILE* file, const void* data, size_t size, bool& written) {
    if (written && size) written = std::fwrite(data, 1, size, file) == size;
}

// Names only referenced, never defined, are dropped for good: the run is over.
int drop_undeclared(Assembler& as) {
    as.items.index_valid = false;  // slots are emptied
    int count = 0;
    for (Item& item : as.items.slots) {
        if (item.kind == TK_UNDECLARED) {
            item.kind = 0;
            --as.items.item_count;
        }
        if (item.kind != 0) ++count;
    }
    return count;
}

void write_store(Assembler& as, std::FILE* file, bool& written) {
    uint8_t piece[piece_size];
    store_seek(as, 0, 0);
    int got;
    while (written && (got = store_read(as, piece, 1, piece_size)) > 0)
        write_bytes(file, piece, static_cast<size_t>(got), written);
}

bool defined_kind(int32_t kind) {
    switch (kind) {
    case TK_LABEL:
    case TK_EQUATED:
    case TK_WAS_EQUATED:
    case TK_SET_BY_DEFL:
    case TK_MULTI_DEFINED:
    case TK_MACRO_NAME:
    case TK_OLD_MACRO_NAME: return true;
    default: return false;
    }
}

bool is_macro_kind(int32_t kind) { return kind == TK_MACRO_NAME || kind == TK_OLD_MACRO_NAME; }

// The symbol file as the run reads it: its in-memory copy when the overlay
// has one under that name, else the file.
File open_symbol_input(const Assembler& as, const std::string& name) {
    if (as.overlay) {
        auto found = as.overlay->find(name);
        if (found != as.overlay->end())
            return File(
                fmemopen(const_cast<char*>(found->second.data()), found->second.size(), "rb"));
    }
    return File(std::fopen(name.c_str(), "rb"));
}

bool read_record(std::FILE* file, Record& record) {
    return std::fread(record.data(), 1, record_size, file) == record_size;
}

// Enters one record's symbol unless the name is a keyword or already
// defined; returns the slot of the entry, or -1.
int load_record(Assembler& as, const Record& record, int32_t base) {
    int32_t kind = get_le32(record.data() + kind_field);
    if (!defined_kind(kind)) return -1;
    int length = 0;
    while (length < max_name_length && record[length] != 0) ++length;
    if (length == 0) return -1;
    std::memcpy(as.string_buffer.data(), record.data(), length);
    as.string_buffer[length] = 0;
    if (lookup(as, TK_UNDECLARED) != TK_UNDECLARED) return -1;
    Item* item = as.token_value.item;
    ptrdiff_t slot = item - as.items.slots.data();
    if (slot < 0 || slot >= item_table_size) return -1;
    int32_t value = get_le32(record.data() + value_field);
    if (is_macro_kind(kind))
        value = static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(base));
    item->kind = kind;
    item->value = value;
    return static_cast<int>(slot);
}

void append_store_bytes(Assembler& as, std::FILE* file) {
    uint8_t piece[piece_size];
    size_t got;
    while ((got = std::fread(piece, 1, piece_size, file)) > 0) {
        as.store.macro_byte_count += static_cast<int>(got);
        store_write(as, piece, 1, static_cast<int>(got));
    }
}

// A body offset outside the bytes the file brought reads as the end of the
// body; -1 keeps it outside for good, whatever is stored later.
void check_macro_offsets(Assembler& as, const std::vector<int>& slots, int32_t base) {
    auto loaded = static_cast<uint32_t>(as.store.store_end) - static_cast<uint32_t>(base);
    for (int slot : slots) {
        Item& item = as.items.slots[slot];
        if (!is_macro_kind(item.kind)) continue;
        if (static_cast<uint32_t>(item.value) - static_cast<uint32_t>(base) >= loaded)
            item.value = -1;
    }
}

// Remembers what this rsym entered, for the same statement in pass 2.
void remember_loads(Assembler& as, const std::vector<int>& slots) {
    std::vector<LoadedSymbol> loads;
    for (int slot : slots) {
        const Item& item = as.items.slots[slot];
        loads.push_back({slot, item.kind, item.value});
    }
    as.symbol_loads.by_statement.push_back(std::move(loads));
}

}  // namespace

// The file takes its name once written, also after a failed write (which
// ends the run), so that the name holds what was written.
void write_symbol_file(Assembler& as, std::string name) {
    to_host_separators(name);
    if (as.observer) record_symbol_file_messages(as);
    OutputFile file;
    if (names_other_file(as, name) || !file.open(name)) {
        write_message(as, ("Cannot create symbol file `" + name + "'\n").c_str());
        as.exit_status = 1;
        return;
    }
    int count = drop_undeclared(as);
    bool written = true;
    Record header = make_record(as.listing.page_title, symbol_file_mark, count);
    write_bytes(file.stream(), header.data(), record_size, written);
    for (const Item& item : as.items.slots) {
        if (item.kind == 0) continue;
        Record record = make_record(item.name, item.value, item.kind);
        write_bytes(file.stream(), record.data(), record_size, written);
    }
    write_store(as, file.stream(), written);
    // A buffered write error may only show when the file is closed.
    if (!file.commit_as_written() || !written) fatal_name(as, "Cannot write symbol file", name);
}

SymbolFileRead read_symbol_file(Assembler& as, std::string name) {
    to_host_separators(name);
    File file = open_symbol_input(as, name);
    if (file) note_input(as, name);
    if (file && as.observer) record_file(as, FileKind::rsym, name);
    Record record{};
    bool header = file && read_record(file.get(), record);
    if (!header || get_le32(record.data() + value_field) != symbol_file_mark) {
        remember_loads(as, {});  // pass 2 counts this statement all the same
        // fopen succeeds on a directory; reading it fails.
        if (!file || std::ferror(file.get())) return SymbolFileRead::cannot_open;
        return SymbolFileRead::not_a_symbol_file;
    }
    int32_t count = get_le32(record.data() + kind_field);
    int32_t base = as.store.macro_byte_count;
    std::vector<int> slots;
    bool complete = true;
    for (int32_t i = 0; i < count && complete; ++i) {
        complete = read_record(file.get(), record);
        int slot = complete ? load_record(as, record, base) : -1;
        if (slot >= 0) slots.push_back(slot);
    }
    // The bodies it brings have no source of their own: the rsym line stands for them.
    if (as.observer) store_body_line(as, current_file_name(as), current_line(as));
    if (complete) append_store_bytes(as, file.get());  // a truncated file has no store bytes
    check_macro_offsets(as, slots, base);
    if (as.observer)
        for (int slot : slots) record_loaded_symbol(as, &as.items.slots[slot]);
    remember_loads(as, slots);
    return complete ? SymbolFileRead::loaded : SymbolFileRead::truncated;
}

void reload_symbol_file(Assembler& as) {
    SymbolLoads& loads = as.symbol_loads;
    if (loads.next >= loads.by_statement.size()) return;
    // Labels and equ symbols went through the pass transition like the
    // source's own; macros and defl symbols would otherwise be lost.
    for (const LoadedSymbol& load : loads.by_statement[loads.next++]) {
        Item& item = as.items.slots[load.slot];
        if (is_macro_kind(load.kind) || load.kind == TK_SET_BY_DEFL) {
            item.kind = load.kind;
            item.value = load.value;
        }
        if (as.observer) record_loaded_symbol(as, &item);
    }
}
