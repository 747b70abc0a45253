// yarx-tap: a ZX Spectrum tape file (.tap) from a raw memory image.
//
// A .tap file is a sequence of blocks, each preceded by its length (2 bytes,
// little-endian) and holding a flag byte, the bytes, and the XOR of the flag
// and the bytes. A file is a header block (flag 00h) and a data block (flag
// 0FFh). The 17 bytes of a header:
//   0      type: 0 program, 3 bytes (CODE)
//   1..10  name, padded with blanks
//   11..12 length of the data
//   13..14 program: autostart line; CODE: start address
//   15..16 program: length without variables; CODE: 32768
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "driver/tool_support.hpp"
#include "output/diagnostics.hpp"
#include "source/host_names.hpp"
#include "source/lexer.hpp"

namespace {

constexpr char program[] = "yarx-tap";

constexpr char usage[] =
    "usage: yarx-tap [--name NAME] [--loader] --org ADDR IMAGE OUT.tap\n"
    "Writes a ZX Spectrum tape file holding the raw image IMAGE as bytes (CODE)\n"
    "to be loaded at ADDR.\n"
    "\n"
    "  --org ADDR   load address: decimal (32768), yarx hex (8000h, 0C000h, &8000)\n"
    "               or C hex (0x8000)\n"
    "  --name NAME  the name on the tape, at most 10 characters (default: the\n"
    "               image's file name without its extension, cut to 10)\n"
    "  --loader     put a BASIC program first that loads and runs the code:\n"
    "               10 CLEAR ADDR-1: LOAD \"\" CODE: RANDOMIZE USR ADDR\n"
    "  --help       give this help\n"
    "  --version    report the version number\n";

constexpr int name_length = 10;
constexpr int memory_top = 65536;
constexpr int loader_line = 10;
// A block's length counts its flag and checksum bytes in 16 bits.
constexpr size_t largest_image = 65535 - 2;

using Bytes = std::vector<unsigned char>;

enum : unsigned char {
    header_flag = 0x00,
    data_flag = 0xFF,
    type_program = 0,
    type_code = 3,
};

// Spectrum BASIC tokens and codes.
enum : unsigned char {
    TOKEN_CODE = 0xAF,
    TOKEN_USR = 0xC0,
    TOKEN_LOAD = 0xEF,
    TOKEN_RANDOMIZE = 0xF9,
    TOKEN_CLEAR = 0xFD,
    NUMBER_MARK = 0x0E,  // the 5-byte binary form of the number follows
    LINE_END = 0x0D,
};

void put_le16(Bytes& out, unsigned value) {
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>(value >> 8 & 0xFF));
}

// The block with its length, flag and checksum.
void put_block(Bytes& tape, unsigned char flag, const Bytes& bytes) {
    put_le16(tape, static_cast<unsigned>(bytes.size() + 2));
    tape.push_back(flag);
    unsigned char check = flag;
    for (unsigned char b : bytes) check ^= b;
    tape.insert(tape.end(), bytes.begin(), bytes.end());
    tape.push_back(check);
}

void put_header(Bytes& tape, unsigned char type, const std::string& name, unsigned length,
                unsigned param1, unsigned param2) {
    Bytes header{type};
    for (int i = 0; i < name_length; ++i)
        header.push_back(i < static_cast<int>(name.size()) ? name[i] : ' ');
    put_le16(header, length);
    put_le16(header, param1);
    put_le16(header, param2);
    put_block(tape, header_flag, header);
}

// A number in a BASIC line: its digits, then the hidden binary form, which
// for a whole number 0..65535 is 00h, the sign 00h, the value
// (little-endian) and 00h.
void put_number(Bytes& line, unsigned value) {
    for (char c : std::to_string(value)) line.push_back(static_cast<unsigned char>(c));
    line.push_back(NUMBER_MARK);
    line.push_back(0);
    line.push_back(0);
    put_le16(line, value);
    line.push_back(0);
}

// 10 CLEAR addr-1: LOAD "" CODE: RANDOMIZE USR addr
// A line is stored as its number (big-endian), the length of the rest
// (little-endian), the text and ENTER.
Bytes loader_program(unsigned address) {
    static constexpr unsigned char middle[] = {':', TOKEN_LOAD,      '"',      '"', TOKEN_CODE,
                                               ':', TOKEN_RANDOMIZE, TOKEN_USR};
    Bytes text{TOKEN_CLEAR};
    put_number(text, address - 1);
    text.insert(text.end(), std::begin(middle), std::end(middle));
    put_number(text, address);
    text.push_back(LINE_END);
    Bytes line{static_cast<unsigned char>(loader_line >> 8),
               static_cast<unsigned char>(loader_line & 0xFF)};
    put_le16(line, static_cast<unsigned>(text.size()));
    line.insert(line.end(), text.begin(), text.end());
    return line;
}

struct Request {
    std::string name;
    bool name_given = false;
    bool loader = false;
    std::string org;
    std::vector<std::string> files;
};

int usage_error(const std::string& text) { return tool_usage_error(program, text); }

// ADDR in decimal, in yarx's forms (8000h, &8000, and the b/o/q/d
// suffixes) or as 0x8000; -1 when it is none of them or above 65535.
long parse_address(std::string text) {
    for (char& c : text) c = static_cast<char>(lower_case(c));
    if (text.size() > 2 && text.compare(0, 2, "0x") == 0)
        text = text.substr(2) + 'h';
    else if (text.size() > 1 && text[0] == '&')
        text = text.substr(1) + 'h';
    if (text.empty() || text.size() > 20) return -1;
    for (char c : text) {
        if (!number_char(c) || c == '&') return -1;
    }
    int code = -1;
    int32_t value = number_value(text.c_str(), code);
    return code < 0 ? value : -1;
}

// The image's file name without folders and extension, cut to 10.
std::string default_name(const std::string& image) {
    std::string name = image.substr(image.find_last_of('/') + 1);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name.substr(0, name_length);
}

int read_command_line(int argc, char** argv, Request& request) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& into) {
            if (++i == argc) return false;
            into = argv[i];
            return true;
        };
        if (arg == "--name") {
            if (!value(request.name)) return usage_error("option --name needs a name");
            request.name_given = true;
        } else if (arg == "--org") {
            if (!value(request.org)) return usage_error("option --org needs an address");
        } else if (arg == "--loader") {
            request.loader = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usage_error("unknown option `" + arg + "'");
        } else {
            request.files.push_back(arg);
        }
    }
    if (request.org.empty()) return usage_error("option --org is required");
    if (request.files.size() != 2) return usage_error("an image and a tape file expected");
    return 0;
}

enum class ImageRead { loaded, cannot_open, too_large };

// The image, read only when it can fit in a block: a regular file's size is
// known first, and of anything else at most one byte past the limit is read.
ImageRead read_image(const std::string& name, Bytes& image) {
    int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return ImageRead::cannot_open;
    struct stat info {};
    ImageRead result = ImageRead::loaded;
    if (::fstat(fd, &info) != 0) result = ImageRead::cannot_open;
    if (result == ImageRead::loaded && S_ISREG(info.st_mode) &&
        static_cast<uintmax_t>(info.st_size) > largest_image)
        result = ImageRead::too_large;
    image.assign(largest_image + 1, 0);
    size_t size = 0;
    while (result == ImageRead::loaded && size < image.size()) {
        ssize_t got = ::read(fd, image.data() + size, image.size() - size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) result = ImageRead::cannot_open;
        if (got <= 0) break;
        size += static_cast<size_t>(got);
    }
    ::close(fd);
    image.resize(size);
    if (result == ImageRead::loaded && size > largest_image) result = ImageRead::too_large;
    return result;
}

bool printable(const std::string& text) {
    for (char c : text) {
        if (c < ' ' || c > '~') return false;
    }
    return true;
}

// The tape file, or a message. The tape replaces the file of that name only
// once it is complete; a failed write leaves that file as it was.
bool write_tape(const std::string& name, const Bytes& tape) {
    return tool_write_file(program, name, tape.data(), tape.size(), "tape file");
}

}  // namespace

int main(int argc, char** argv) {
    if (tool_help_or_version(argc, argv, program, usage)) return 0;
    Request request;
    if (int status = read_command_line(argc, argv, request)) return status;
    const std::string& image_name = request.files[0];
    const std::string& tape_name = request.files[1];

    long address = parse_address(request.org);
    if (address < 0) return usage_error("bad address `" + request.org + "'");
    std::string name = request.name_given ? request.name : default_name(image_name);
    if (request.name_given && name.size() > name_length)
        return usage_error("name `" + name + "' longer than 10 characters");
    if (!printable(name)) {
        if (request.name_given) return usage_error("name `" + name + "' not printable");
        for (char& c : name) c = printable(std::string(1, c)) ? c : '?';
    }

    if (same_file(image_name, tape_name)) {
        tool_message(program, tape_name, "the tape file would overwrite the image");
        return 1;
    }
    Bytes image;
    switch (read_image(image_name, image)) {
    case ImageRead::loaded: break;
    case ImageRead::cannot_open: tool_message(program, image_name, "cannot open image"); return 1;
    case ImageRead::too_large:
        tool_message(program, image_name,
                     "image larger than " + std::to_string(largest_image) +
                         " bytes, the most a tape block holds");
        return 1;
    }
    if (image.empty()) {
        tool_message(program, image_name, "image is empty");
        return 1;
    }
    if (address + static_cast<long>(image.size()) > memory_top) {
        tool_message(program, image_name,
                     std::to_string(image.size()) + " bytes from " + std::to_string(address) +
                         " go past 65535");
        return 1;
    }
    if (request.loader && address == 0) return usage_error("--loader needs an address above 0");

    auto start = static_cast<unsigned>(address);
    auto length = static_cast<unsigned>(image.size());
    Bytes tape;
    if (request.loader) {
        Bytes basic = loader_program(start);
        auto size = static_cast<unsigned>(basic.size());
        put_header(tape, type_program, name, size, loader_line, size);
        put_block(tape, data_flag, basic);
    }
    put_header(tape, type_code, name, length, start, 32768);
    put_block(tape, data_flag, image);
    return write_tape(tape_name, tape) ? 0 : 1;
}
