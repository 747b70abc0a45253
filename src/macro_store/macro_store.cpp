// The macro store: macro bodies in one growable buffer, used like a file.
//
// Reads go through store_position (set by store_seek); writes of whole
// pieces (store_write) always append at store_end, so a definition met while
// a body is replayed cannot overwrite the bodies already stored.
#include "macro_store/macro_store.hpp"

#include <cstring>
#include <new>

#include "output/diagnostics.hpp"

namespace {

// Makes room for `needed` bytes in all; false when the store cannot grow.
bool grow_to(MacroStore& store, long needed) {
    long capacity = store.store_capacity;
    while (needed > capacity) capacity += store_step;
    if (capacity == store.store_capacity) return true;
    if (capacity > INT32_MAX) return false;
    try {
        store.store_data.resize(static_cast<size_t>(capacity));
    } catch (const std::bad_alloc&) {
        return false;
    }
    store.store_capacity = static_cast<int>(capacity);
    return true;
}

// A failed growth would leave later body offsets wrong, so the run ends.
[[noreturn]] void out_of_memory(Assembler& as) {
    write_message(as, "mio: out of memory\n");
    fatal(as, "mio: out of memory");
}

}  // namespace

bool store_open(Assembler& as, const std::string&, const char*) {
    MacroStore& store = as.store;
    store = MacroStore{};
    try {
        store.store_data.assign(store_step, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    store.store_capacity = store_step;
    return true;
}

int store_putc(Assembler& as, int byte) {
    MacroStore& store = as.store;
    if (!grow_to(store, static_cast<long>(store.store_position) + 1)) out_of_memory(as);
    store.store_data[store.store_position++] = static_cast<uint8_t>(byte);
    store.store_end = store.store_position;
    return byte & 0xFF;
}

int store_getc(Assembler& as) {
    MacroStore& store = as.store;
    if (store.store_position < 0 || store.store_position >= store.store_end) return -1;
    return store.store_data[store.store_position++];
}

int store_seek(Assembler& as, int offset, int origin) {
    if (origin != 0) {
        write_message(as, "mseek() only implemented with 0 origin");
        return -1;
    }
    as.store.store_position = offset;
    return 0;
}

int store_read(Assembler& as, void* destination, int item_size, int item_count) {
    MacroStore& store = as.store;
    auto* out = static_cast<uint8_t*>(destination);
    int copied = 0;
    if (item_size <= 0 || store.store_position < 0) return 0;
    while (copied < item_count && store.store_position <= store.store_end - item_size) {
        std::memcpy(out, &store.store_data[store.store_position], item_size);
        out += item_size;
        store.store_position += item_size;
        ++copied;
    }
    return copied;
}

int store_write(Assembler& as, const void* source, int item_size, int item_count) {
    MacroStore& store = as.store;
    long bytes = static_cast<long>(item_size) * item_count;
    if (bytes <= 0) {
        store.store_position = store.store_end;
        return 0;
    }
    if (!grow_to(store, store.store_end + bytes)) out_of_memory(as);
    std::memcpy(&store.store_data[store.store_end], source, static_cast<size_t>(bytes));
    store.store_end += static_cast<int>(bytes);
    store.store_position = store.store_end;
    return 0;
}

void store_body_line(Assembler& as, std::string_view file, int line) {
    MacroStore& store = as.store;
    auto& files = store.body_files;
    int index = static_cast<int>(files.size()) - 1;
    while (index >= 0 && files[static_cast<size_t>(index)] != file) --index;
    if (index < 0) {
        files.emplace_back(file);
        index = static_cast<int>(files.size()) - 1;
    }
    if (!store.body_lines.empty() && store.body_lines.back().offset == store.store_end)
        store.body_lines.back() = {store.store_end, index, line};
    else
        store.body_lines.push_back({store.store_end, index, line});
}

// Bodies are always appended: the definition seeks to the end first, and the
// write position is the end whatever the replay is reading.
void macro_put(Assembler& as, int byte) {
    ++as.store.macro_byte_count;
    as.store.store_position = as.store.store_end;
    store_putc(as, byte);
}

// Reads at macro_read_offset, whatever a definition has written meanwhile.
int macro_get(Assembler& as) {
    as.store.store_position = as.store.macro_read_offset++;
    int byte = store_getc(as);
    if (byte < 0) {
        write_message(as, "bad macro read\n");
        return 0;
    }
    return byte;
}
