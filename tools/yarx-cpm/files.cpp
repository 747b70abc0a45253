// The BDOS file functions over the files of the current directory.
#include "files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// FCB fields (offsets from its start).
constexpr int fcb_drive = 0, fcb_name = 1, fcb_ex = 12, fcb_s1 = 13, fcb_s2 = 14, fcb_rc = 15,
              fcb_cr = 32, fcb_random = 33;
constexpr int record_size = 128;
constexpr int extent_records = 128;  // records an extent (ex) holds
constexpr int module_extents = 32;   // extents a module (s2) holds
constexpr int name_size = 11;        // 8 name and 3 type characters
constexpr int ok = 0, failed = 0xFF;
constexpr int end_of_file = 1, disk_full = 2, past_end = 6;
constexpr uint8_t eof_mark = 0x1A;

uint8_t& at(Machine& m, uint16_t fcb, int field) {
    return m.memory[static_cast<uint16_t>(fcb + field)];
}

// The 11 name characters of the FCB, attribute bits (bit 7) cleared, upper-cased.
std::string fcb_pattern(Machine& m, uint16_t fcb) {
    std::string name;
    for (int i = 0; i < name_size; ++i)
        name += static_cast<char>(std::toupper(at(m, fcb, fcb_name + i) & 0x7F));
    return name;
}

// A character a CP/M file name may hold (no blank, no delimiter, nothing
// that could leave the directory).
bool name_char(char c) { return c > ' ' && c < 0x7F && !std::strchr("<>.,;:=?*[]|/\\\"", c); }

// "NAME.TYP" from 11 characters; nothing when they are no file name.
std::optional<std::string> host_name(const std::string& pattern) {
    std::string base = pattern.substr(0, 8), type = pattern.substr(8);
    base.erase(base.find_last_not_of(' ') + 1);
    type.erase(type.find_last_not_of(' ') + 1);
    if (base.empty() || !std::all_of(base.begin(), base.end(), name_char) ||
        !std::all_of(type.begin(), type.end(), name_char))
        return std::nullopt;
    return type.empty() ? base : base + "." + type;
}

// The 11 characters of a host file name that is an 8.3 name (any case).
std::optional<std::string> cpm_name(const std::string& file) {
    size_t dot = file.find('.');
    std::string base = file.substr(0, dot),
                type = dot == std::string::npos ? "" : file.substr(dot + 1);
    if (base.empty() || base.size() > 8 || type.size() > 3) return std::nullopt;
    std::string name =
        base + std::string(8 - base.size(), ' ') + type + std::string(3 - type.size(), ' ');
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!host_name(name)) return std::nullopt;
    return name;
}

bool regular_file(const std::string& file) {
    struct stat st;
    return stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The regular files of the current directory whose 8.3 names match the
// pattern ('?' matches any character), as {11 characters, host name},
// sorted by name.
std::vector<std::pair<std::string, std::string>> matching_files(const std::string& pattern) {
    std::vector<std::pair<std::string, std::string>> found;
    DIR* dir = opendir(".");
    if (!dir) return found;
    while (dirent* entry = readdir(dir)) {
        std::optional<std::string> name = cpm_name(entry->d_name);
        if (!name || !regular_file(entry->d_name)) continue;
        bool match = true;
        for (int i = 0; i < name_size; ++i)
            match = match && (pattern[i] == '?' || pattern[i] == (*name)[i]);
        if (match) found.emplace_back(*name, entry->d_name);
    }
    closedir(dir);
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end(),
                            [](auto& a, auto& b) { return a.first == b.first; }),
                found.end());
    return found;
}

// The host file the FCB names: an existing file of that name in any case,
// else the upper-case name (for a new file). Nothing for a bad name or a
// drive other than A:.
std::optional<std::string> fcb_file(Machine& m, uint16_t fcb) {
    int drive = at(m, fcb, fcb_drive);
    std::string pattern = fcb_pattern(m, fcb);
    if (drive > 1 || pattern.find('?') != std::string::npos) return std::nullopt;
    std::optional<std::string> name = host_name(pattern);
    if (!name || regular_file(*name)) return name;
    auto found = matching_files(pattern);
    return found.empty() ? name : found.front().second;
}

long records_of(const std::string& file) {
    struct stat st;
    if (stat(file.c_str(), &st) != 0) return -1;
    return (st.st_size + record_size - 1) / record_size;
}

// The FCB's sequential position, and setting it (with rc, the records of
// the extent there).
long position(Machine& m, uint16_t fcb) {
    return (static_cast<long>(at(m, fcb, fcb_s2) & 0x3F) * module_extents +
            (at(m, fcb, fcb_ex) & 0x1F)) *
               extent_records +
           (at(m, fcb, fcb_cr) & 0xFF);
}

void set_position(Machine& m, uint16_t fcb, long record, long file_records) {
    long extent = record / extent_records;
    at(m, fcb, fcb_cr) = record % extent_records;
    at(m, fcb, fcb_ex) = extent % module_extents;
    at(m, fcb, fcb_s2) = static_cast<uint8_t>(extent / module_extents);
    long in_extent = file_records - extent * extent_records;
    at(m, fcb, fcb_rc) = static_cast<uint8_t>(std::clamp(in_extent, 0L, long{extent_records}));
}

long random_record(Machine& m, uint16_t fcb) {
    return at(m, fcb, fcb_random) | at(m, fcb, fcb_random + 1) << 8 |
           at(m, fcb, fcb_random + 2) << 16;
}

// Record `record` of the file into the DMA buffer, the last one padded
// with ^Z; end_of_file past the end.
int read_record(Machine& m, const std::string& file, long record) {
    int fd = open(file.c_str(), O_RDONLY);
    if (fd < 0) return end_of_file;
    uint8_t buffer[record_size];
    ssize_t n = pread(fd, buffer, record_size, record * record_size);
    close(fd);
    if (n <= 0) return end_of_file;
    std::fill(buffer + n, buffer + record_size, eof_mark);
    for (int i = 0; i < record_size; ++i) m.set_byte(static_cast<uint16_t>(m.dma + i), buffer[i]);
    return ok;
}

int write_record(Machine& m, const std::string& file, long record) {
    int fd = open(file.c_str(), O_WRONLY);
    if (fd < 0) return disk_full;
    uint8_t buffer[record_size];
    for (int i = 0; i < record_size; ++i) buffer[i] = m.byte(static_cast<uint16_t>(m.dma + i));
    ssize_t n = pwrite(fd, buffer, record_size, record * record_size);
    return close(fd) == 0 && n == record_size ? ok : disk_full;
}

// Sequential read or write: the record at the FCB's position, which then
// moves on.
int sequential(Machine& m, uint16_t fcb, bool write) {
    std::optional<std::string> file = fcb_file(m, fcb);
    if (!file) return end_of_file;
    long record = position(m, fcb);
    int result = write ? write_record(m, *file, record) : read_record(m, *file, record);
    if (result == ok) set_position(m, fcb, record + 1, records_of(*file));
    return result;
}

// Random read or write: the record r0-r2 names, which becomes the FCB's
// position (a sequential read after it reads the same record).
int random_access(Machine& m, uint16_t fcb, bool write) {
    std::optional<std::string> file = fcb_file(m, fcb);
    long record = random_record(m, fcb);
    if (!file) return end_of_file;
    if (record > 0xFFFF) return past_end;
    int result = write ? write_record(m, *file, record) : read_record(m, *file, record);
    if (result == ok) set_position(m, fcb, record, records_of(*file));
    return result;
}

int open_file(Machine& m, uint16_t fcb) {
    std::optional<std::string> file = fcb_file(m, fcb);
    if (!file || !regular_file(*file)) return failed;
    long records = records_of(*file);
    long extent = (at(m, fcb, fcb_s2) & 0x3F) * module_extents + (at(m, fcb, fcb_ex) & 0x1F);
    long in_extent = records - extent * extent_records;
    at(m, fcb, fcb_s1) = 0;
    at(m, fcb, fcb_rc) = static_cast<uint8_t>(std::clamp(in_extent, 0L, long{extent_records}));
    return ok;
}

// Nothing stays open: closing checks that the file is there.
int close_file(Machine& m, uint16_t fcb) {
    std::optional<std::string> file = fcb_file(m, fcb);
    return file && regular_file(*file) ? ok : failed;
}

int make_file(Machine& m, uint16_t fcb) {
    std::optional<std::string> file = fcb_file(m, fcb);
    if (!file) return failed;
    int fd = open(file->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0 || close(fd) != 0) return failed;
    at(m, fcb, fcb_ex) = at(m, fcb, fcb_s1) = at(m, fcb, fcb_s2) = at(m, fcb, fcb_rc) = 0;
    return ok;
}

int delete_files(Machine& m, uint16_t fcb) {
    if (at(m, fcb, fcb_drive) > 1 && at(m, fcb, fcb_drive) != '?') return failed;
    int deleted = 0;
    for (auto& [name, file] : matching_files(fcb_pattern(m, fcb)))
        deleted += unlink(file.c_str()) == 0;
    return deleted ? ok : failed;
}

// The new name is in the second half of the FCB, from byte 17.
int rename_file(Machine& m, uint16_t fcb) {
    std::optional<std::string> from = fcb_file(m, fcb);
    std::optional<std::string> to = fcb_file(m, static_cast<uint16_t>(fcb + 16));
    if (!from || !to || !regular_file(*from) || regular_file(*to)) return failed;
    return std::rename(from->c_str(), to->c_str()) == 0 ? ok : failed;
}

// The directory entry of the next match into the DMA buffer: user 0, the
// name, and the last extent with its record count.
int next_match(Machine& m) {
    if (m.search_next >= m.search_names.size()) return failed;
    const std::string& entry = m.search_names[m.search_next++];
    std::string name = entry.substr(0, name_size);
    long records = std::max(records_of(entry.substr(name_size)), 0L);
    long last = records ? (records - 1) / extent_records : 0;
    for (int i = 0; i < 32; ++i) m.set_byte(static_cast<uint16_t>(m.dma + i), 0);
    for (int i = 0; i < name_size; ++i) m.set_byte(static_cast<uint16_t>(m.dma + 1 + i), name[i]);
    m.set_byte(static_cast<uint16_t>(m.dma + fcb_ex), last % module_extents);
    m.set_byte(static_cast<uint16_t>(m.dma + fcb_s2), static_cast<uint8_t>(last / module_extents));
    m.set_byte(static_cast<uint16_t>(m.dma + fcb_rc),
               static_cast<uint8_t>(records - last * extent_records));
    return 0;  // the entry is the first of the four in the buffer
}

int search_first(Machine& m, uint16_t fcb) {
    m.search_names.clear();
    m.search_next = 0;
    int drive = at(m, fcb, fcb_drive);
    if (drive > 1 && drive != '?') return failed;
    for (auto& [name, file] : matching_files(fcb_pattern(m, fcb)))
        m.search_names.push_back(name + file);
    return next_match(m);
}

int file_size(Machine& m, uint16_t fcb, bool current) {
    long record = current ? position(m, fcb) : 0;
    if (!current) {
        std::optional<std::string> file = fcb_file(m, fcb);
        if (!file || !regular_file(*file)) return failed;
        record = records_of(*file);
    }
    at(m, fcb, fcb_random) = record & 0xFF;
    at(m, fcb, fcb_random + 1) = record >> 8 & 0xFF;
    at(m, fcb, fcb_random + 2) = record >> 16 & 0xFF;
    return ok;
}

}  // namespace

std::optional<int> file_function(Machine& m, int f, uint16_t fcb) {
    switch (f) {
    case 15: return open_file(m, fcb);
    case 16: return close_file(m, fcb);
    case 17: return search_first(m, fcb);
    case 18: return next_match(m);
    case 19: return delete_files(m, fcb);
    case 20: return sequential(m, fcb, false);
    case 21: return sequential(m, fcb, true);
    case 22: return make_file(m, fcb);
    case 23: return rename_file(m, fcb);
    case 26: m.dma = fcb; return ok;
    case 33: return random_access(m, fcb, false);
    case 34: return random_access(m, fcb, true);
    case 35: return file_size(m, fcb, false);
    case 36: return file_size(m, fcb, true);
    default: return std::nullopt;
    }
}
