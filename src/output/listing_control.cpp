// Listing pages and the listing-control statements.
#include <cstdint>

#include "output/listing.hpp"
#include "output/run_record.hpp"

namespace {

constexpr int filled_page = 64;  // end_page without form feed fills up to 65 lines
constexpr int header_lines = 4;  // the header is written as five lines but counts four

enum ListKind : int {
    LIST_NOLIST = -1,
    LIST_LIST = 0,
    LIST_EJECT = 1,
    LIST_SPACE = 2,
    LIST_ELIST = 3,
    LIST_FLIST = 4,
    LIST_GLIST = 5,
    LIST_MLIST = 6,
};

void put_page_header(Assembler& as) {
    Listing& l = as.listing;
    std::fprintf(l.listing_file, "\n\n%s %s\t%s\t Page %d\n\n\n", l.time_text + 4, l.time_text + 20,
                 l.page_title.c_str(), l.page_number);
    ++l.page_number;
    l.lines_on_page = header_lines;
}

// A switch with a command-line default: no operand (1) turns it on, 0 goes
// back to the command line, a negative operand turns it off.
void set_switch(uint8_t& setting, uint8_t cmdline, int32_t argument) {
    setting = cmdline;
    if (argument < 0) setting = 0;
    if (argument > 0) setting = 1;
}

}  // namespace

void start_listing_line(Assembler& as) {
    Listing& l = as.listing;
    if (as.settings.continuous_listing) {
        l.lines_on_page = 1;
        return;
    }
    if (l.lines_on_page >= page_length) {
        std::fputs(as.settings.form_feed ? "\f" : "\n\n\n\n\n", l.listing_file);
        l.lines_on_page = 0;
    }
    if (l.lines_on_page == 0) put_page_header(as);
    ++l.lines_on_page;
}

void end_page(Assembler& as) {
    Listing& l = as.listing;
    if (as.second_pass && !as.settings.continuous_listing && should_list(as)) {
        if (as.settings.form_feed) {
            std::putc('\f', l.listing_file);
        } else {
            for (; l.lines_on_page <= filled_page; ++l.lines_on_page)
                std::putc('\n', l.listing_file);
        }
    }
    l.lines_on_page = 0;
}

void space_lines(Assembler& as, int count) {
    if (!as.second_pass || !should_list(as)) return;
    for (int i = 0; i < count; ++i) {
        start_listing_line(as);
        std::putc('\n', as.listing.listing_file);
    }
}

// The line of a listing-control statement is never listed; its error codes
// stay pending for the next line.
void list_control(Assembler& as, int kind, int32_t argument) {
    if (as.observer) record_listing_control(as);
    as.line_length = 0;
    if (!as.second_pass) return;
    Settings& s = as.settings;
    switch (kind) {
    case LIST_NOLIST: s.listing_suppressed = 1; break;
    case LIST_LIST:
        if (argument != 0) s.listing_suppressed = argument < 0;
        break;
    case LIST_EJECT:
        if (argument != 0) end_page(as);
        break;
    case LIST_SPACE:
        if (int64_t{argument} + as.listing.lines_on_page > page_length)
            end_page(as);
        else
            space_lines(as, argument);
        break;
    case LIST_ELIST: set_switch(s.error_report, s.error_report_cmdline, argument); break;
    case LIST_FLIST: set_switch(s.list_false_cond, s.list_false_cond_cmdline, argument); break;
    case LIST_GLIST:
        // The feature is "first line of bytes only": the opposite of list_all_code.
        s.list_all_code = s.list_all_code_cmdline;
        if (argument < 0) s.list_all_code = 1;
        if (argument > 0) s.list_all_code = 0;
        break;
    case LIST_MLIST: set_switch(s.list_macros, s.list_macros_cmdline, argument); break;
    default: break;
    }
}
