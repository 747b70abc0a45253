// libFuzzer target: yarx-tap on chosen options and images, in one process.
//
// Input: a flags byte (loader, name given, the form of the address, and
// the high bits of address and image size), the address and the image size
// (16 bits each, little-endian), ten name bytes, then the image's pattern,
// repeated to the size. Sizes reach past 65,536, so every size limit is
// met. The oracle: the tool succeeds exactly when the request is valid, and
// then every block of the tape has a true length and checksum, the CODE
// header names the address and size, and the data block is the image.
#include <cstdint>

#include "fuzz_support.hpp"

int yarx_tap_main(int argc, char** argv);  // tools/yarx-tap/yarx_tap.cpp, main renamed

namespace {

constexpr size_t header_size = 5;
constexpr size_t name_size = 10;
constexpr long largest_image = 65533;

void set_up() {
    static bool done = false;
    if (done) return;
    done = true;
    if (!fuzz::enter_private_dir()) std::abort();
}

struct Request {
    bool loader, name_given;
    long address;
    std::string address_text, name, image;
};

Request request_of(const uint8_t* data, size_t size) {
    Request r;
    uint8_t flags = data[0];
    r.loader = flags & 1;
    r.name_given = flags & 2;
    r.address = data[1] | data[2] << 8 | (flags & 0x10 ? 0x10000 : 0);
    size_t length = data[3] | data[4] << 8 | (flags & 0x20 ? 0x10000 : 0);
    char text[32];
    static constexpr const char* forms[] = {"%ld", "0x%lX", "0%lXh", "&%lX"};
    std::snprintf(text, sizeof text, forms[flags >> 2 & 3], r.address);
    r.address_text = text;
    for (size_t i = 0; i < name_size && header_size + i < size && data[header_size + i]; ++i)
        r.name += static_cast<char>(data[header_size + i]);
    if (r.name.rfind("--", 0) == 0) r.name[0] = 'x';  // no option in the name's place
    std::string pattern(reinterpret_cast<const char*>(data) + std::min(size, header_size + name_size),
                        size - std::min(size, header_size + name_size));
    if (pattern.empty()) pattern = std::string(1, '\0');
    while (r.image.size() < length) r.image += pattern;
    r.image.resize(length);
    return r;
}

bool valid(const Request& r) {
    for (char c : r.name)
        if (r.name_given && (c < ' ' || c > '~')) return false;
    long size = static_cast<long>(r.image.size());
    return size > 0 && size <= largest_image && r.address + size <= 65536 &&
           !(r.loader && r.address == 0);
}

unsigned le16(const std::string& t, size_t at) {
    return static_cast<uint8_t>(t[at]) | static_cast<uint8_t>(t[at + 1]) << 8;
}

// The blocks of a tape (flag, bytes, checksum each), or none when a length
// or a checksum is wrong.
std::vector<std::string> blocks_of(const std::string& tape) {
    std::vector<std::string> blocks;
    for (size_t at = 0; at < tape.size();) {
        if (at + 2 > tape.size()) return {};
        size_t length = le16(tape, at);
        if (length < 2 || at + 2 + length > tape.size()) return {};
        std::string block = tape.substr(at + 2, length);
        uint8_t check = 0;
        for (char c : block) check ^= static_cast<uint8_t>(c);
        if (check != 0) return {};
        blocks.push_back(block);
        at += 2 + length;
    }
    return blocks;
}

bool tape_holds(const std::string& tape, const Request& r) {
    std::vector<std::string> blocks = blocks_of(tape);
    size_t count = r.loader ? 4 : 2;
    if (blocks.size() != count) return false;
    const std::string& header = blocks[count - 2];
    const std::string& code = blocks[count - 1];
    return header.size() == 19 && header[0] == 0 && header[1] == 3 &&
           le16(header, 12) == r.image.size() && le16(header, 14) == r.address &&
           static_cast<uint8_t>(code[0]) == 0xFF && code.substr(1, code.size() - 2) == r.image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < header_size) return -1;
    set_up();
    fuzz::clean_dir({});
    Request r = request_of(data, size);
    fuzz::write_file("img.bin", r.image);
    std::vector<std::string> words = {"yarx-tap", "--org", r.address_text};
    if (r.loader) words.emplace_back("--loader");
    if (r.name_given) words.insert(words.end(), {"--name", r.name});
    words.insert(words.end(), {"img.bin", "out.tap"});
    int status = fuzz::run_tool(yarx_tap_main, words);
    bool written = std::filesystem::exists("out.tap");
    bool sound = status == 0 ? valid(r) && written && tape_holds(fuzz::read_file("out.tap"), r)
                             : !valid(r) && !written;
    if (!sound || fuzz::read_file("img.bin") != r.image) {
        std::fprintf(stderr, "yarx-tap: status %d for a %s request of %zu bytes at %ld\n", status,
                     valid(r) ? "valid" : "refusable", r.image.size(), r.address);
        std::abort();
    }
    return 0;
}
