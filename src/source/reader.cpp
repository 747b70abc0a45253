// Source reader: characters from the push-back slot, inserted text, the
// macro body being replayed and the include stack, in that order.
#include "source/reader.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "macro_store/macro_store.hpp"
#include "output/diagnostics.hpp"
#include "output/listing.hpp"
#include "output/output_files.hpp"
#include "output/run_record.hpp"
#include "source/expansion.hpp"
#include "source/host_names.hpp"

bool load_file(const std::string& name, std::vector<unsigned char>& text) {
    // Non-blocking, so that a FIFO with no writer is refused at once, not waited on.
    int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    text.clear();
    if (ok) text.reserve(static_cast<size_t>(info.st_size));
    unsigned char chunk[65536];
    while (ok) {
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) ok = false;
        if (got <= 0) break;
        text.insert(text.end(), chunk, chunk + got);
    }
    ::close(fd);
    return ok;
}

bool load_source(const Assembler& as, const std::string& name, std::vector<unsigned char>& text) {
    if (as.overlay) {
        auto found = as.overlay->find(name);
        if (found != as.overlay->end()) {
            text.assign(found->second.begin(), found->second.end());
            return true;
        }
    }
    return load_file(name, text);
}

// A body line is not kept while it is stored, but it must fit the line
// buffer all the same: pass 2 reads it again as a listed line.
int add_to_line(Assembler& as, int c) {
    if (c < 0) c = 0;
    if (as.reader.capture_off) {
        int& length = as.reader.captured_length;
        length = c == '\n' ? 0 : length + 1;
        if (length >= line_buffer_size - 1) fatal(as, "line buffer overflow");
        return c;
    }
    if (as.line_length >= line_buffer_size) fatal(as, "line buffer overflow");
    as.line_buffer[as.line_length++] = static_cast<char>(c);
    return c;
}

int skip_to_eol(Assembler& as, int c) {
    while (c != '\n' && c != 0) {
        // The rest of the line in one piece where it is plain file text.
        std::span<const unsigned char> text = plain_text(as);
        size_t count = 0;
        int blanks = 0;
        for (; count < text.size() && text[count] != '\n' && text[count] != 0; ++count)
            blanks += text[count] == ' ' || text[count] == '\t' || text[count] == '\r';
        take_plain_text(as, count, blanks);
        c = nextchar(as);
    }
    return '\n';
}

namespace {

// One byte of the current file, or -1 at its end.
int read_file_char(IncludeLevel& level) {
    if (level.position >= level.text.size()) return -1;
    return level.text[level.position++];
}

// The text for a parameter reference in a body: marker 1 inserts the
// argument, marker 2 the argument or, when absent, an invented name.
void insert_argument(Assembler& as, int marker) {
    int index = macro_get(as) - 'A';
    const Frame* frame = as.macros.current_frame;
    bool valid = frame && index >= 0 && index < max_macro_args;
    if (valid && frame->args[index]) {
        as.reader.insert_text = frame->args[index]->c_str();
        if (as.observer) record_argument_inserted(as, *frame, index);
    } else if (marker == 2 && frame)
        as.reader.insert_text = invent_name(as, index, frame->call_number);
}

// Inserted text and the replayed body; -1 when neither has a character.
int next_expanded_char(Assembler& as) {
    Reader& reader = as.reader;
    for (;;) {
        if (reader.insert_text) {
            if (*reader.insert_text) return static_cast<unsigned char>(*reader.insert_text++);
            reader.insert_text = nullptr;
        }
        if (as.macros.macro_depth == 0) return -1;
        int byte = macro_get(as);
        if (byte != 1 && byte != 2) return byte;
        insert_argument(as, byte);
    }
}

// The end of a file: fall back to the including files, restore their
// listing switch and list the banner of the file that continues.
int end_of_file(Assembler& as) {
    Reader& reader = as.reader;
    int c = -1;
    while (reader.include_depth > 0 && c < 0) {
        reader.include_file[reader.include_depth] = IncludeLevel{};
        --reader.include_depth;
        reader.mid_line = false;  // the including file had read its include line's newline
        c = read_file_char(reader.include_file[reader.include_depth]);
    }
    int& line = reader.include_line[reader.include_depth];
    as.settings.listing_suppressed = line < 0;
    if (line < 0) line = -line;
    if (as.second_pass) list_banner(as, reader.include_file[reader.include_depth].name);
    return c;
}

}  // namespace

int nextchar_slow(Assembler& as) {
    Reader& reader = as.reader;
    if (reader.pushback_char != -1) {
        int c = reader.pushback_char;
        reader.pushback_char = -1;
        return c;
    }
    int c = next_expanded_char(as);
    if (c >= 0) return add_to_line(as, c);
    c = read_file_char(reader.include_file[reader.include_depth]);
    if (c < 0) c = end_of_file(as);
    if (c == '\n') {
        ++reader.include_line[reader.include_depth];
        reader.blank_count = 0;
    } else if (c == ' ' || c == '\t' || c == '\r') {
        ++reader.blank_count;
    }
    if (c >= 0) reader.mid_line = c != '\n';
    return add_to_line(as, c);
}

// Pass 1 opens every file the run reads; pass 2 opens the same again. No
// output may be written over an input.
void note_input(Assembler& as, const std::string& name) {
    if (as.second_pass) return;
    as.reader.input_names.push_back(name);
    refuse_output_as_input(as, name);
}

void open_include(Assembler& as, std::string name) {
    Reader& reader = as.reader;
    if (reader.include_depth == max_include_depth) fatal(as, "Too many nested includes");
    to_host_separators(name);
    IncludeLevel level;
    if (!load_source(as, name, level.text)) fatal_name(as, "Cannot open include file", name);
    note_input(as, name);
    if (as.observer) record_file(as, include_kind(as), name);
    if (as.second_pass) list_banner(as, name);
    if (as.settings.listing_suppressed)
        reader.include_line[reader.include_depth] = -reader.include_line[reader.include_depth];
    if (as.settings.no_include_listing) as.settings.listing_suppressed = 1;
    ++reader.include_depth;
    level.name = std::move(name);
    reader.include_file[reader.include_depth] = std::move(level);
    reader.include_line[reader.include_depth] = 0;
}

void close_includes(Assembler& as) {
    Reader& reader = as.reader;
    while (reader.include_depth > 0) {
        reader.include_file[reader.include_depth] = IncludeLevel{};
        --reader.include_depth;
    }
    int& line = reader.include_line[0];
    as.settings.listing_suppressed = line < 0;
    if (line < 0) line = -line;
}
