// The SLD writer over synthetic events: which records each event makes.
#include "sld_writer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

const std::string header =
    "|SLD.data.version|1\n"
    "||K|KEYWORDS|WPMEM,LOGPOINT,ASSERTION\n"
    "prog.z|1||0|-1|-1|Z|pages.size:65536,pages.count:32,slots.count:1,slots.adr:0\n";

const uint8_t code[] = {0x3E, 0x01, 0xC9};

StatementEvent line_event(StatementKind kind, int line, int32_t address, int bytes,
                          const char* text = "") {
    StatementEvent event;
    event.kind = kind;
    event.place = {"prog.z", line};
    event.address = address;
    event.bytes = bytes ? code : nullptr;
    event.byte_count = bytes;
    event.text = text;
    return event;
}

SymbolDefinedEvent definition(const char* name, SymbolKind kind, int32_t value, int line,
                              int pass = 2) {
    SymbolDefinedEvent event;
    event.written = name;
    event.stored = name;
    event.kind = kind;
    event.value = value;
    event.place = {"prog.z", line, 0, 1};
    event.pass = pass;
    return event;
}

SldWriter started(MacroLines lines = MacroLines::call) {
    SldWriter writer(lines);
    FileEvent source;
    source.name = "prog.z";
    writer.file_opened(source);
    return writer;
}

// A label, then an instruction on its line: L before T, as DeZog reads
// the label before it maps the line.
TEST(SldWriter, LabelsAndEquatesGoOnTheLinesThatDefineThem) {
    SldWriter writer = started();
    writer.symbol_defined(definition("cr", SymbolKind::equ, 13, 2));
    writer.statement(line_event(StatementKind::directive, 2, 0, 0));
    writer.symbol_defined(definition("start", SymbolKind::label, 0x100, 5));
    writer.statement(line_event(StatementKind::instruction, 5, 0x100, 2));
    writer.symbol_defined(definition("minus", SymbolKind::equ, -2, 6));
    writer.statement(line_event(StatementKind::directive, 6, 0x102, 0));
    EXPECT_EQ(writer.text(), header +
                                 "prog.z|2||0|-1|13|L|,cr,,+equ\n"
                                 "prog.z|5||0|0|256|L|,start,\n"
                                 "prog.z|5||0|0|256|T|\n"
                                 "prog.z|6||0|-1|65534|L|,minus,,+equ\n");
}

// Only instructions get T records; a false if's line gets nothing at all.
TEST(SldWriter, DataAndDirectivesMapNoAddress) {
    SldWriter writer = started();
    writer.statement(line_event(StatementKind::data, 1, 0x100, 3));
    writer.statement(line_event(StatementKind::reserved, 2, 0x103, 3));
    writer.statement(line_event(StatementKind::directive, 3, 0x106, 0));
    writer.statement(line_event(StatementKind::listing_control, 4, 0x106, 0));
    writer.statement(line_event(StatementKind::false_if, 5, 0x106, 0, "\tnop\t; WPMEM"));
    writer.statement(line_event(StatementKind::instruction, 6, 0x106, 1));
    EXPECT_EQ(writer.text(), header + "prog.z|6||0|0|262|T|\n");
}

// Pass 1's definitions, defl, macro names and parameters make no L record.
TEST(SldWriter, KeepsPassTwoLabelsAndEquatesOnly) {
    SldWriter writer = started();
    writer.symbol_defined(definition("early", SymbolKind::label, 1, 1, 1));
    writer.symbol_defined(definition("count", SymbolKind::defl, 2, 1));
    writer.symbol_defined(definition("twice", SymbolKind::macro, 3, 1));
    writer.symbol_defined(definition("val", SymbolKind::macro_parameter, 4, 1));
    writer.statement(line_event(StatementKind::directive, 1, 0, 0));
    EXPECT_EQ(writer.text(), header);
}

TEST(SldWriter, MacroLinesChoosesWhichPlaceComesFirst) {
    StatementEvent expanded = line_event(StatementKind::instruction, 12, 0x108, 2);
    expanded.body = {"mac.z", 9};
    expanded.macro_depth = 1;
    for (auto [lines, record] : {std::pair{MacroLines::call, "prog.z|12|mac.z|9|0|264|"},
                                 std::pair{MacroLines::body, "mac.z|9|prog.z|12|0|264|"}}) {
        SldWriter writer = started(lines);
        SymbolDefinedEvent label = definition("?a0000", SymbolKind::label, 0x108, 12);
        label.body = {"mac.z", 9, 0, 6};
        writer.symbol_defined(label);
        writer.statement(expanded);
        EXPECT_EQ(writer.text(), header + record + "L|,?a0000,\n" + record + "T|\n");
    }
}

// Addresses and equates are the machine's 16 bits.
TEST(SldWriter, AddressesAndValuesWrapToSixteenBits) {
    SldWriter writer = started();
    writer.symbol_defined(definition("over", SymbolKind::label, 0x10005, 1));
    writer.symbol_defined(definition("big", SymbolKind::equ, 0x12345, 1));
    writer.symbol_defined(definition("all", SymbolKind::equ, -1, 1));
    writer.statement(line_event(StatementKind::instruction, 1, 0x10005, 1));
    EXPECT_EQ(writer.text(), header +
                                 "prog.z|1||0|0|5|L|,over,\n"
                                 "prog.z|1||0|-1|9029|L|,big,,+equ\n"
                                 "prog.z|1||0|-1|65535|L|,all,,+equ\n"
                                 "prog.z|1||0|0|5|T|\n");
}

// A '|' would split a record's fields and a line break the record: the
// first such name is reported, and the others are kept apart.
TEST(SldWriter, ReportsTheFirstNameAnSldFileCannotHold) {
    SldWriter writer = started();
    EXPECT_EQ(writer.unwritable_name(), "");
    StatementEvent event = line_event(StatementKind::instruction, 1, 0, 1);
    event.place.file = "a|b.z";
    writer.statement(event);
    event.place.file = "c\nd.z";
    writer.statement(event);
    EXPECT_EQ(writer.unwritable_name(), "a|b.z");
}

// DeZog ends a record's last field at a '|': such a comment is left out,
// and its place reported.
TEST(SldWriter, LeavesOutKeywordCommentsHoldingTheSeparator) {
    SldWriter writer = started();
    writer.statement(
        line_event(StatementKind::instruction, 2, 0x100, 1, "\tnop\t; ASSERTION A | 2 == 3"));
    writer.statement(line_event(StatementKind::instruction, 3, 0x101, 1, "\tnop\t; a | b"));
    EXPECT_EQ(writer.text(), header +
                                 "prog.z|2||0|0|256|T|\n"
                                 "prog.z|3||0|0|257|T|\n");
    EXPECT_EQ(writer.comments_left_out(), std::vector<std::string>{"prog.z:2"});
}

TEST(SldWriter, KeywordCommentsBecomeKRecordsAtTheLinesAddress) {
    SldWriter writer = started();
    writer.statement(
        line_event(StatementKind::reserved, 3, 0x8000, 2, "buf:\tdefs\t2\t; WPMEM, 2, w"));
    writer.statement(
        line_event(StatementKind::instruction, 4, 0x8002, 1, "\tnop\t; LOGPOINT [main] here"));
    writer.statement(line_event(StatementKind::instruction, 5, 0x8003, 1, "\tnop\t; wpmem"));
    EXPECT_EQ(writer.text(), header +
                                 "prog.z|3||0|0|32768|K|; WPMEM, 2, w\n"
                                 "prog.z|4||0|0|32770|T|\n"
                                 "prog.z|4||0|0|32770|K|; LOGPOINT [main] here\n"
                                 "prog.z|5||0|0|32771|T|\n");
}

}  // namespace

namespace {

// A definition's lines make no record: their comments belong to the
// expansions, which have addresses.
TEST(SldWriter, MacroDefinitionsMakeNoCommentRecords) {
    SldWriter writer = started();
    writer.statement(line_event(StatementKind::directive, 1, 0, 0, "watch\tmacro\t; WPMEM"));
    writer.statement(line_event(StatementKind::directive, 2, 0, 0, "\tnop\t\t; WPMEM"));
    writer.statement(line_event(StatementKind::directive, 3, 0, 0, "\tendm\t\t; WPMEM"));
    StatementEvent expanded =
        line_event(StatementKind::instruction, 5, 0x100, 1, "\tnop\t\t; WPMEM");
    expanded.body = {"prog.z", 2};
    writer.statement(expanded);
    writer.statement(line_event(StatementKind::directive, 6, 0x101, 0, "\t; WPMEM"));
    EXPECT_EQ(writer.text(), header +
                                 "prog.z|5|prog.z|2|0|256|T|\n"
                                 "prog.z|5|prog.z|2|0|256|K|; WPMEM\n"
                                 "prog.z|6||0|0|257|K|; WPMEM\n");
}

}  // namespace

namespace {

// A statement with bytes reported as a listing control (as the run record
// has done for the line after a list, space or eject) is still code or data.
TEST(SldWriter, BytesUnderAListingControlAreToldByTheirWords) {
    SldWriter writer = started();
    writer.statement(line_event(StatementKind::listing_control, 1, 0, 0, "\tlist\t-1"));
    writer.statement(line_event(StatementKind::listing_control, 2, 0, 1, "\tnop"));
    writer.statement(line_event(StatementKind::listing_control, 3, 1, 1, "x:\tdefb\t1"));
    EXPECT_EQ(writer.text(), header + "prog.z|2||0|0|0|T|\n");
}

}  // namespace
