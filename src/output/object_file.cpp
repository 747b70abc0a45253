// Object writers: raw image, Intel hex records and the AMSDOS header.
#include "output/object_file.hpp"

#include <array>

#include "output/diagnostics.hpp"
#include "output/run_record.hpp"

namespace {

constexpr int record_size = 16;
constexpr int hex_data_record = 0;
constexpr int hex_end_record = 1;
constexpr int amsdos_header_used = 69;  // bytes 69..127 keep the zeros claim_outputs wrote
constexpr int amsdos_checksummed = 67;  // the checksum covers bytes 0..66
constexpr uint8_t amsdos_file_type = 2;
constexpr uint8_t amsdos_end_mark = 0x1A;

bool writing(const Assembler& as) { return as.second_pass && as.settings.object_output; }

// A write error on the object file ends the run; checked at flush points.
void check_object(Assembler& as) {
    if (std::ferror(as.object.object_file))
        fatal_name(as, "Cannot write binary file", as.files.object_name);
}

// Zero fill of an org gap or a defs area, straight to the file. The first
// failed write ends it: on a full disk a 2 GiB area is not tried to the end.
void write_zeros(Assembler& as, uint32_t count) {
    static constexpr std::array<uint8_t, 4096> zeros{};
    while (count > 0) {
        uint32_t chunk = count < zeros.size() ? count : static_cast<uint32_t>(zeros.size());
        if (std::fwrite(zeros.data(), 1, chunk, as.object.object_file) != chunk) break;
        count -= chunk;
    }
    check_object(as);
}

// ":" length, address high and low, type, data, checksum, newline. The
// checksum is the two's complement of the sum of all the bytes before it.
// The record is formatted whole and written in one piece.
void write_hex_record(std::FILE* out, int32_t address, int type, const uint8_t* data, int count) {
    uint32_t addr = static_cast<uint32_t>(address);
    uint32_t sum = static_cast<uint32_t>(count) + (addr >> 8) + addr + static_cast<uint32_t>(type);
    char text[1 + 2 * (4 + record_size + 1) + 1];
    char* at = text;
    *at++ = ':';
    at = format_hex_byte(at, count);
    at = format_hex_byte(at, static_cast<int32_t>(addr >> 8));
    at = format_hex_byte(at, static_cast<int32_t>(addr));
    at = format_hex_byte(at, type);
    for (int i = 0; i < count; ++i) {
        at = format_hex_byte(at, data[i]);
        sum += data[i];
    }
    at = format_hex_byte(at, static_cast<int32_t>(0u - sum));
    *at++ = '\n';
    std::fwrite(text, 1, static_cast<size_t>(at - text), out);
}

void put_le16(uint8_t* at, int32_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> 8);
}

// Header bytes 0..68: "FILENAMEBIN", type 2, load, length, entry, checksum.
void write_amsdos_header(Assembler& as, int32_t length) {
    std::array<uint8_t, amsdos_header_used> header{};
    constexpr char name[] = "FILENAMEBIN";
    for (int i = 0; i < 11; ++i) header[1 + i] = static_cast<uint8_t>(name[i]);
    header[18] = amsdos_file_type;
    put_le16(&header[21], as.object.load_address);
    put_le16(&header[24], length);
    put_le16(&header[26], as.object.load_address);
    put_le16(&header[64], length);
    uint32_t checksum = 0;
    for (int i = 0; i < amsdos_checksummed; ++i) checksum += header[i];
    put_le16(&header[67], static_cast<int32_t>(checksum));

    std::FILE* out = as.object.object_file;
    if (std::fseek(out, 0, SEEK_SET) != 0)
        fatal_name(as, "Cannot write binary file", as.files.object_name);
    std::fwrite(header.data(), 1, header.size(), out);
}

}  // namespace

void put_hex_byte(int32_t value, std::FILE* stream) {
    char digits[2];
    format_hex_byte(digits, value);
    std::fwrite(digits, 1, 2, stream);
}

void put_object_byte(Assembler& as, uint8_t byte) {
    if (!writing(as)) return;
    ObjectWriter& obj = as.object;
    obj.record_buffer[obj.record_count++] = byte;
    if (obj.record_count == record_size) flush_record(as);
}

void flush_record(Assembler& as) {
    if (!writing(as)) return;
    ObjectWriter& obj = as.object;
    obj.object_byte_count += obj.record_count;
    if (obj.record_count == 0) return;
    if (as.settings.hex_output)
        write_hex_record(obj.object_file, obj.record_address, hex_data_record,
                         obj.record_buffer.data(), obj.record_count);
    else
        std::fwrite(obj.record_buffer.data(), 1, obj.record_count, obj.object_file);
    check_object(as);
    obj.record_address =
        static_cast<int32_t>(static_cast<uint32_t>(obj.record_address) + obj.record_count);
    obj.record_count = 0;
}

// A raw image cannot go backwards: error G, and later bytes simply follow.
// With nothing emitted yet (counter 0) the image starts at the new address.
void object_set_origin(Assembler& as, int32_t address) {
    flush_record(as);
    if (as.observer && as.second_pass) record_origin(as, address);
    if (as.second_pass && !as.settings.hex_output && as.location_counter != 0) {
        if (address < as.location_counter)
            raise(as, ERR_RETROGRADE);
        else if (as.settings.object_output)
            write_zeros(
                as, static_cast<uint32_t>(address) - static_cast<uint32_t>(as.location_counter));
    }
    as.object.record_address = address;
}

void object_reserve(Assembler& as, int32_t count) {
    flush_record(as);
    if (as.observer && as.second_pass) record_reserve(as, count);
    as.location_counter = static_cast<int32_t>(static_cast<uint32_t>(as.location_counter) +
                                               static_cast<uint32_t>(count));
    // The output address moves by the same amount; inside a phase block it
    // stays the physical one.
    as.object.record_address = static_cast<int32_t>(
        static_cast<uint32_t>(as.object.record_address) + static_cast<uint32_t>(count));
    if (as.second_pass && !as.settings.hex_output && as.settings.object_output && count > 0)
        write_zeros(as, static_cast<uint32_t>(count));
}

void finish_object(Assembler& as) {
    if (!as.settings.object_output) return;
    flush_record(as);
    ObjectWriter& obj = as.object;
    std::FILE* out = obj.object_file;
    if (as.settings.hex_output) {
        if (obj.entry_given)
            write_hex_record(out, obj.entry_address, hex_end_record, nullptr, 0);
        else
            std::fputs(":0000000000\n", out);
    }
    if (as.settings.amsdos_output) {
        int32_t length = static_cast<int32_t>(static_cast<uint32_t>(as.location_counter) -
                                              static_cast<uint32_t>(obj.load_address));
        if (length & 0x7F) std::putc(amsdos_end_mark, out);
        write_amsdos_header(as, length);
    }
    if (std::fflush(out) != 0) fatal_name(as, "Cannot write binary file", as.files.object_name);
    check_object(as);
}
