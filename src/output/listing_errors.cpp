// The line errors of a pass-2 statement: listed under the line, counted,
// and reported on standard error.
#include <cstdio>

#include "output/diagnostics.hpp"
#include "output/listing.hpp"
#include "output/run_record.hpp"

void flush_line_errors(Assembler& as, bool listed) {
    std::FILE* out = as.listing.listing_file;
    uint8_t any = 0;  // most lines have no error
    for (uint8_t count : as.line_errors) any |= count;
    for (int code = 0; any && code < ERROR_CODE_COUNT; ++code) {
        if (!as.line_errors[code]) continue;
        if (as.observer) record_line_error(as, code, code >= first_pass2_code, listed);
        if (listed) {
            start_listing_line(as);
            if (as.settings.terse_errors)
                std::fprintf(out, "%c\n", error_letters[code]);
            else
                std::fprintf(out, "*** %s error ***\n", error_name(code));
        }
        as.line_errors[code] = 0;
        ++as.error_totals[code];
        if (code >= first_pass2_code)
            report_error(as, code);
        else
            as.exit_status = 1;  // counted in the report, so the run has failed
    }
    end_listed_line(as);
}
