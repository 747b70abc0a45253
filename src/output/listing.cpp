// Listing: the end of every statement, its listing line and the listing decision.
#include "output/listing.hpp"

#include "output/diagnostics.hpp"
#include "output/object_file.hpp"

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

void put_line_number(Assembler& as) {
    if (as.settings.line_numbers) std::fprintf(as.listing.listing_file, "%4d:\t", current_line(as));
}

// "0100  3E05    \t" and the line text, which ends with its own newline.
void put_statement_line(Assembler& as, int32_t address) {
    std::FILE* out = as.listing.listing_file;
    start_listing_line(as);
    put_line_number(as);
    put_hex_byte(static_cast<int32_t>(static_cast<uint32_t>(address) >> 8), out);
    put_hex_byte(address, out);
    std::fputs("  ", out);
    for (int i = 0; i < bytes_per_line; ++i) {
        if (i < as.emit_count)
            put_hex_byte(as.emit_buffer[i], out);
        else
            std::fputs("  ", out);
    }
    std::putc('\t', out);
    std::fputs(as.line_buffer.data(), out);
}

// The bytes after the fourth, four to a line under the address column.
void put_continuation_lines(Assembler& as) {
    std::FILE* out = as.listing.listing_file;
    for (int first = bytes_per_line; first < as.emit_count; first += bytes_per_line) {
        start_listing_line(as);
        if (as.settings.line_numbers) std::putc('\t', out);
        std::fputs("      ", out);
        for (int i = first; i < as.emit_count && i < first + bytes_per_line; ++i)
            put_hex_byte(as.emit_buffer[i], out);
        std::putc('\n', out);
    }
}

bool any_line_error(const Assembler& as) {
    for (uint8_t count : as.line_errors)
        if (count) return true;
    return false;
}

}  // namespace

void list_statement(Assembler& as, int32_t address) {
    terminate_line(as);
    if (as.second_pass) {
        bool listed = should_list(as);
        if (listed) put_statement_line(as, address);
        if (as.settings.object_output)
            for (int i = 0; i < as.emit_count; ++i) put_object_byte(as, as.emit_buffer[i]);
        if (listed && as.settings.list_all_code) put_continuation_lines(as);
        flush_line_errors(as, listed);
    } else {
        report_pass1_errors(as);
    }
    as.location_counter = static_cast<int32_t>(static_cast<uint32_t>(as.location_counter) +
                                               static_cast<uint32_t>(as.emit_count));
    as.emit_count = 0;
    as.line_length = 0;
}

// The buffer is emptied only after the errors are handled, so that -S still
// shows the line's text beside its error messages.
void list_text_line(Assembler& as) {
    terminate_line(as);
    if (as.second_pass) {
        bool listed = should_list(as);
        if (listed) {
            start_listing_line(as);
            put_line_number(as);
            std::fprintf(as.listing.listing_file, "\t\t%s", as.line_buffer.data());
        }
        flush_line_errors(as, listed);
    } else {
        report_pass1_errors(as);
    }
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

// A listing on standard output (-l, -x -) is held to its writes as a file
// is: a full disk is an error. A closed pipe never gets here, SIGPIPE ends
// the run first, as it ends cat.
void flush_listing(Assembler& as) {
    std::FILE* out = as.listing.listing_file;
    if (!out) return;
    bool failed = std::fflush(out) != 0 || std::ferror(out);
    if (failed)
        fatal_name(as, "Cannot write list file",
                   as.listing.listing_is_file ? as.files.listing_name : "-");
}
