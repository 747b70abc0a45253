// The argument pseudo-operations: title, rsym, wsym, include and read.
#include <string>

#include "directives/symbol_files.hpp"
#include "output/diagnostics.hpp"
#include "output/listing.hpp"
#include "output/run_record.hpp"
#include "source/reader.hpp"

namespace {

constexpr size_t max_title_length = 50;

enum ArgPseudo : int32_t { ARG_TITLE = 0, ARG_RSYM = 1, ARG_WSYM = 2, ARG_INCLUDE = 3 };

bool is_quote(char c) { return c == '"' || c == '\''; }

// include "x.z" and include 'x.z' both name x.z (the argument reader has
// already taken the single quotes off a quoted argument).
std::string strip_quotes(std::string name) {
    if (!name.empty() && is_quote(name.front())) name.erase(0, 1);
    if (!name.empty() && is_quote(name.back())) name.pop_back();
    return name;
}

}  // namespace

// The statement is listed before its work, so an include's own line comes
// before the lines of the included file.
void do_argpseudo(Assembler& as, int32_t subcode) {
    std::string argument = as.string_buffer.data();
    // The '\n' after the argument was read in normal mode, so the argument
    // reader never saw it: the next call starts afresh.
    as.macros.arg_seen = false;
    list_text_line(as);
    switch (subcode) {
    case ARG_TITLE:
        as.listing.title_buffer = argument.substr(0, max_title_length);
        as.listing.page_title = as.listing.title_buffer;
        break;
    case ARG_RSYM:
        if (as.second_pass)
            reload_symbol_file(as);
        else
            read_symbol_file(as, argument);
        break;
    case ARG_WSYM:
        as.symbol_file_name = argument;
        if (as.observer) record_wsym(as);
        break;
    case ARG_INCLUDE: open_include(as, strip_quotes(argument)); break;
    default: break;
    }
}

void argpseudo_error(Assembler& as) {
    write_message(as, "ARGPSEUDO error\n");
    raise(as, ERR_FORMAT);
    list_statement(as, as.location_counter);
}
