// The end of the listing: error report, statistics and the symbol table.
#include "output/report.hpp"

#include <algorithm>
#include <cstring>

#include "output/diagnostics.hpp"
#include "output/listing.hpp"

namespace {

constexpr int symbol_columns = 3;

const char* plural(long long count) { return count == 1 ? "" : "s"; }

void list_error_counts(Assembler& as) {
    std::FILE* out = as.listing.listing_file;
    long long total = 0;
    for (int count : as.error_totals) total += count;
    if (total != 0) {
        std::fprintf(out, "\n\n\nError report:\n\n%6lld error%s\n", total, plural(total));
        as.listing.lines_on_page += 5;
    } else {
        std::fputs("\n\n\nStatistics:\n", out);
        as.listing.lines_on_page += 3;
    }
    for (int code = 0; code < ERROR_CODE_COUNT; ++code) {
        int count = as.error_totals[code];
        if (count == 0) continue;
        start_listing_line(as);
        if (as.settings.terse_errors)
            std::fprintf(out, "%6d %c -- %s error\n", count, error_letters[code], error_name(code));
        else
            std::fprintf(out, "%6d %s error%s\n", count, error_name(code), plural(count));
    }
}

// Moves the listed items to the front in slot order: empty slots and names
// that were used but never defined are dropped. Returns how many are kept.
int compact_items(Assembler& as) {
    auto& slots = as.items.slots;
    as.items.index_valid = false;  // slots move
    int kept = 0;
    for (const Item& item : slots) {
        if (item.kind != 0 && item.kind != TK_UNDECLARED) slots[kept++] = item;
    }
    std::fill(slots.begin() + kept, slots.end(), Item{});
    return kept;
}

void put_symbol(std::FILE* out, const Item& item) {
    bool equated = item.kind == TK_EQUATED || item.kind == TK_SET_BY_DEFL;
    std::fprintf(out, "%-15s%c%4x%c    ", item.name, equated ? '=' : ' ',
                 static_cast<unsigned>(item.value) & 0xFFFFu, item.use_count == 0 ? '+' : ' ');
}

}  // namespace

void list_report(Assembler& as) {
    Listing& l = as.listing;
    std::FILE* out = l.listing_file;
    if (l.lines_on_page > 50) end_page(as);
    start_listing_line(as);
    list_error_counts(as);

    if (l.lines_on_page > 55) end_page(as);
    start_listing_line(as);
    std::fprintf(out, "\n%6d\tsymbol%s\n", as.items.item_count, plural(as.items.item_count));
    std::fprintf(out, "%6d\tbyte%s\n", as.object.object_byte_count,
                 plural(as.object.object_byte_count));
    l.lines_on_page += 2;
    if (as.store.macro_byte_count == 0) return;

    if (l.lines_on_page > 53) end_page(as);
    start_listing_line(as);
    int invented = as.macros.invented_count / 2;  // both passes invent the same names
    std::fprintf(out, "\n%6d\tmacro call%s\n", as.macros.macro_call_count,
                 plural(as.macros.macro_call_count));
    std::fprintf(out, "%6d\tmacro byte%s\n", as.store.macro_byte_count,
                 plural(as.store.macro_byte_count));
    std::fprintf(out, "%6d\tinvented symbol%s\n", invented, plural(invented));
    l.lines_on_page += 3;
}

// Three columns filled top to bottom; (n + 3) / 3 rows, so a multiple of
// three items leaves the last row empty.
void list_symbols(Assembler& as) {
    if (as.items.item_count == 0) return;
    // item_count loses the undeclared names; it is taken from the items kept,
    // so the listing can never read past the entries.
    int count = compact_items(as);
    as.items.item_count = count;
    sort_items(as, 0, count - 1);
    as.listing.page_title = "**  Symbol Table  **";

    int rows = (count + symbol_columns) / symbol_columns;
    if (as.listing.lines_on_page + 5 + rows > page_length) end_page(as);
    std::FILE* out = as.listing.listing_file;
    start_listing_line(as);
    std::fputs("\n\n\nSymbol Table:\n\n", out);
    as.listing.lines_on_page += 4;
    for (int row = 0; row < rows; ++row) {
        start_listing_line(as);
        for (int column = 0; column < symbol_columns; ++column) {
            int index = row + column * rows;
            if (index < count) put_symbol(out, as.items.slots[index]);
        }
        std::putc('\n', out);
    }
}

// strcmp compares as unsigned char, so names above 127 sort after ASCII.
void sort_items(Assembler& as, int first, int last) {
    if (first >= last) return;
    auto begin = as.items.slots.begin();
    std::sort(begin + first, begin + last + 1,
              [](const Item& a, const Item& b) { return std::strcmp(a.name, b.name) < 0; });
}
