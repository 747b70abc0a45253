// Diagnostics: line errors, warnings and fatal errors.
#include "output/diagnostics.hpp"

#include <cstdio>

#include "output/run_record.hpp"

namespace {

constexpr const char* error_names[ERROR_CODE_COUNT] = {
    "Balance",
    "Expression",
    "Format",
    "Digit",
    "Mult. def.",
    "Phase",
    "Undeclared",
    "Value",
    "Phase/Dephase",
    "Forward ref. to EQU with forward ref.",
    "Z80-specific instruction",
    "Retrograde ORG",
};

constexpr const char* warning_texts[] = {
    "Symbol length exceeded",
    "Non-standard syntax",
    "Could replace JP with JR",
    "Could replace LD A, 0 with XOR A if flags unimportant",
    "Could replace RLC A with RLCA if S, Z and P/V flags unimportant",
    "Could replace RRC A with RRCA if S, Z and P/V flags unimportant",
    "Could replace RL A with RLA if S, Z and P/V flags unimportant",
    "Could replace RR A with RRA if S, Z and P/V flags unimportant",
    "Could replace SLA A with ADD A, A if H and P/V flags unimportant",
};

// The line read so far, as a terminated string.
const char* line_text(Assembler& as) {
    int length = as.line_length < line_buffer_size ? as.line_length : line_buffer_size;
    as.line_buffer[length] = 0;
    return as.line_buffer.data();
}

}  // namespace

const char* error_name(int code) { return error_names[code]; }
const char* warning_text(int index) { return warning_texts[index]; }

const std::string& current_file_name(const Assembler& as) {
    return as.reader.include_file[as.reader.include_depth].name;
}

// The counter holds the newlines read; while a line is still being read
// (its newline not yet seen) the line being read is the next one.
int current_line(const Assembler& as) {
    // Only an including level's counter is ever negative, never the current one's.
    int line = as.reader.include_line[as.reader.include_depth];
    return as.reader.mid_line ? line + 1 : line;
}

// Out of line: errors are rare, and the run record places each one.
void raise(Assembler& as, ErrorCode code) {
    ++as.line_errors[code];
    if (as.observer) record_raise(as, code);
}

void report_pass1_errors(Assembler& as) {
    for (int code = 0; code < first_pass2_code; ++code) {
        if (as.line_errors[code]) {
            report_error(as, code);
            as.line_errors[code] = 0;
        }
    }
}

void report_error(Assembler& as, int code) {
    if (as.observer && !as.second_pass) record_line_error(as, code, true, false);
    as.exit_status = 1;
    std::fprintf(stderr, "%s:%d: %s error\n", current_file_name(as).c_str(), current_line(as),
                 error_names[code]);
    if (as.settings.show_error_line) std::fprintf(stderr, "%s\n", line_text(as));
}

void warn(Assembler& as, int index) {
    if (as.observer) record_warning(as, index);
    std::fprintf(stderr, "%s:%d: warning: %s\n", current_file_name(as).c_str(), current_line(as),
                 warning_texts[index]);
}

void write_message(Assembler& as, const char* text) {
    if (as.observer) record_message(as, text);
    std::fputs(text, stderr);
}

void tool_message(const char* program, const std::string& name, const std::string& text) {
    std::fprintf(stderr, "%s: %s: %s\n", program, name.c_str(), text.c_str());
}

void tool_message(const char* program, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", program, text.c_str());
}

// A fatal error first runs the hook, which claims the outputs as pass 2
// would have, so the listing gets the line read so far on a fresh file.
void fatal(Assembler& as, const char* message) {
    if (as.observer) record_fatal(as, message);
    if (as.fatal_hook) as.fatal_hook(as);
    std::FILE* out = as.listing.listing_file ? as.listing.listing_file : stdout;
    std::fprintf(out, "%s\n", line_text(as));
    std::fflush(out);
    std::fprintf(stderr, "%s\n", message);
    throw FatalError{};
}

void fatal_name(Assembler& as, const char* message, const std::string& name) {
    if (as.observer) record_fatal(as, std::string(message) + " `" + name + "'");
    if (as.fatal_hook) as.fatal_hook(as);
    if (as.listing.listing_file && as.listing.listing_is_file) {
        std::fprintf(as.listing.listing_file, "%s\n", line_text(as));
    }
    if (as.listing.listing_file) std::fflush(as.listing.listing_file);
    std::fprintf(stderr, "%s `%s'\n", message, name.c_str());
    throw FatalError{};
}

void fatal_plain(const char* message) {
    std::fprintf(stderr, "%s\n", message);
    throw FatalError{};
}

void fatal_plain(Assembler& as, const char* message) {
    if (as.observer) record_fatal(as, message);
    fatal_plain(message);
}
