// Listing: the end of every statement, its listing line and the listing decision.
#include "output/listing.hpp"

#include <stdio_ext.h>

#include <cstdio>
#include <cstring>

#include "output/diagnostics.hpp"
#include "output/object_file.hpp"
#include "output/run_record.hpp"

namespace {

constexpr int bytes_per_line = 4;

// Appends the terminating zero; the line with its newline and terminator
// must fit in the 200 characters of the buffer. While a macro body is being
// stored the buffer stores nothing, so there is nothing to check.
void terminate_line(Assembler& as) {
    if (!as.reader.capture_off && as.line_length >= line_buffer_size)
        fatal(as, "line buffer overflow");
    as.line_buffer[as.line_length] = 0;
}

// A listing line is formatted here by hand and written in one piece: the
// longest is a line number, the columns and the 200 characters of the line.
struct LineText {
    char text[320];
    char* at = text;

    void put(char c) { *at++ = c; }
    void put(const char* s, size_t n) {
        std::memcpy(at, s, n);
        at += n;
    }
    void hex(int32_t value) { at = format_hex_byte(at, value); }
    // "%4d": at least four characters, right-aligned.
    void decimal(int value) {
        char digits[12];
        int n = 0;
        if (value >= 0 && value <= 99999999) {
            char reversed[8];
            do reversed[n++] = static_cast<char>('0' + value % 10);
            while ((value /= 10) != 0);
            int pad = n < 4 ? 4 - n : 0;
            for (int i = 0; i < pad; ++i) digits[i] = ' ';
            for (int i = 0; i < n; ++i) digits[pad + i] = reversed[n - 1 - i];
            n += pad;
        } else {
            n = std::snprintf(digits, sizeof digits, "%4d", value);
        }
        put(digits, static_cast<size_t>(n));
    }
    void write(std::FILE* out) { std::fwrite(text, 1, static_cast<size_t>(at - text), out); }
};

void put_line_number(Assembler& as, LineText& line) {
    if (!as.settings.line_numbers) return;
    line.decimal(current_line(as));
    line.put(":\t", 2);
}

// The line text up to its first zero, which ends with its own newline.
void put_source_text(Assembler& as, LineText& line) {
    line.put(as.line_buffer.data(), std::strlen(as.line_buffer.data()));
}

// "0100  3E05    \t" and the line text.
void put_statement_line(Assembler& as, int32_t address) {
    start_listing_line(as);
    LineText line;
    put_line_number(as, line);
    line.hex(static_cast<int32_t>(static_cast<uint32_t>(address) >> 8));
    line.hex(address);
    line.put("  ", 2);
    for (int i = 0; i < bytes_per_line; ++i) {
        if (i < as.emit_count)
            line.hex(as.emit_buffer[i]);
        else
            line.put("  ", 2);
    }
    line.put('\t');
    put_source_text(as, line);
    line.write(as.listing.listing_file);
}

// The bytes after the fourth, four to a line under the address column.
void put_continuation_lines(Assembler& as) {
    for (int first = bytes_per_line; first < as.emit_count; first += bytes_per_line) {
        start_listing_line(as);
        LineText line;
        if (as.settings.line_numbers) line.put('\t');
        line.put("      ", 6);
        for (int i = first; i < as.emit_count && i < first + bytes_per_line; ++i)
            line.hex(as.emit_buffer[i]);
        line.put('\n');
        line.write(as.listing.listing_file);
    }
}

bool any_line_error(const Assembler& as) {
    for (uint8_t count : as.line_errors)
        if (count) return true;
    return false;
}

}  // namespace

void emit_data(Assembler& as, std::initializer_list<int32_t> bytes) {
    for (int32_t byte : bytes) {
        if (as.emit_count >= emit_buffer_size) fatal(as, "emit buffer overflow");
        as.emit_buffer[as.emit_count++] = static_cast<uint8_t>(static_cast<uint32_t>(byte));
    }
}

void list_statement(Assembler& as, int32_t address) {
    terminate_line(as);
    bool listed = false;
    if (as.second_pass) {
        listed = should_list(as);
        if (listed) put_statement_line(as, address);
        if (as.settings.object_output)
            for (int i = 0; i < as.emit_count; ++i) put_object_byte(as, as.emit_buffer[i]);
        if (listed && as.settings.list_all_code) put_continuation_lines(as);
        flush_line_errors(as, listed);
    } else {
        report_pass1_errors(as);
    }
    if (as.observer) end_record_statement(as, address, listed, false);
    as.location_counter = static_cast<int32_t>(static_cast<uint32_t>(as.location_counter) +
                                               static_cast<uint32_t>(as.emit_count));
    as.emit_count = 0;
    as.line_length = 0;
}

// The buffer is emptied only after the errors are handled, so that -S still
// shows the line's text beside its error messages.
void list_text_line(Assembler& as) {
    terminate_line(as);
    bool listed = false;
    if (as.second_pass) {
        listed = should_list(as);
        if (listed) {
            start_listing_line(as);
            LineText line;
            put_line_number(as, line);
            line.put("\t\t", 2);
            put_source_text(as, line);
            line.write(as.listing.listing_file);
        }
        flush_line_errors(as, listed);
    } else {
        report_pass1_errors(as);
    }
    if (as.observer) end_record_statement(as, as.location_counter, listed, true);
    as.line_length = 0;
}

// First match wins: -L, -l, a skipped conditional block, the plain case,
// then macro expansions and suppressed listing, where errors still show.
bool should_list(Assembler& as) {
    const Settings& s = as.settings;
    if (s.force_listing) return true;
    if (s.no_listing) return false;
    if (as.conditionals.if_stack[as.conditionals.if_top] && !s.list_false_cond) return false;
    if (!s.listing_suppressed && as.macros.macro_depth == 0) return true;
    bool errors = any_line_error(as);
    if (as.macros.macro_depth > 0) return s.list_macros || errors;
    return s.error_report && errors;
}

void list_banner(Assembler& as, const std::string& name) {
    if (!as.second_pass || !should_list(as)) return;
    start_listing_line(as);
    std::fprintf(as.listing.listing_file, "**** %s ****\n", name.c_str());
}

namespace {

[[noreturn]] void listing_write_failed(Assembler& as) {
    fatal_name(as, "Cannot write list file",
               as.listing.listing_is_file ? as.files.listing_name : "-");
}

}  // namespace

// After every line. A listing on standard output goes out line by line, so
// that it interleaves with the messages on a terminal; a listing file is
// written as its buffer fills (a fatal error flushes it before its message,
// and the end of the run flushes it). A write that failed ends the run.
void end_listed_line(Assembler& as) {
    std::FILE* out = as.listing.listing_file;
    if (!out) return;
    // -l lists nothing on standard output: nothing to flush there.
    bool flush = !as.listing.listing_is_file && __fpending(out) != 0;
    if ((flush && std::fflush(out) != 0) || std::ferror(out)) listing_write_failed(as);
}

// A listing on standard output (-l, -x -) is held to its writes as a file
// is: a full disk is an error. A closed pipe never gets here, SIGPIPE ends
// the run first, as it ends cat.
void flush_listing(Assembler& as) {
    std::FILE* out = as.listing.listing_file;
    if (!out) return;
    if (std::fflush(out) != 0 || std::ferror(out)) listing_write_failed(as);
}
