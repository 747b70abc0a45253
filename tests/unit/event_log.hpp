// A run observer that writes every event as one line of text, for tests.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/run_observer.hpp"

class EventLog : public RunObserver {
public:
    std::string text;

    void statement(const StatementEvent& e) override {
        static const char* const kinds[] = {"instruction",     "data",    "reserved", "directive",
                                            "listing_control", "false_if"};
        line("stmt %s %s", kinds[static_cast<int>(e.kind)], place(e.place, e.body).c_str());
        add(" depth=%d addr=%04X off=%04X col=%04X", e.macro_depth, unsigned(e.address) & 0xFFFFu,
            unsigned(e.object_offset), unsigned(e.listed_value) & 0xFFFFu);
        if (e.byte_count) {
            add(" bytes=");
            for (int i = 0; i < e.byte_count; ++i) add("%02X", e.bytes[i]);
        }
        if (e.reserved) add(" reserved=%d", e.reserved);
        add("%s \"%s\"", e.listed ? " listed" : "", std::string(e.text).c_str());
    }

    void symbol_defined(const SymbolDefinedEvent& e) override {
        line("def%d %s %s/%s %s value=%d", e.pass, symbol_kind(e.kind),
             std::string(e.written).c_str(), std::string(e.stored).c_str(),
             place(e.place, e.body).c_str(), e.value);
    }

    void symbol_used(const SymbolUsedEvent& e) override {
        line("use %s%s %s/%s %s value=%d", symbol_kind(e.kind), e.declared ? "" : " undeclared",
             std::string(e.written).c_str(), std::string(e.stored).c_str(),
             place(e.place, e.body).c_str(), e.value);
    }

    void diagnostic(const DiagnosticEvent& e) override {
        static const char* const kinds[] = {"line_error", "warning", "fatal", "message"};
        line("diag%d %s", e.pass, kinds[static_cast<int>(e.kind)]);
        if (e.letter) add(" %c", e.letter);
        add(" code=%d \"%s\" %s%s%s", e.code, std::string(e.text).c_str(),
            place(e.place, e.body).c_str(), e.printed ? " printed" : "", e.listed ? " listed" : "");
    }

    void file_opened(const FileEvent& e) override {
        static const char* const kinds[] = {"source", "include", "read", "rsym"};
        line("file%d %s %s", e.pass, kinds[static_cast<int>(e.kind)], std::string(e.name).c_str());
        if (!e.opened_from.file.empty()) add(" from %s", one_place(e.opened_from).c_str());
    }

private:
    [[gnu::format(printf, 2, 3)]] void add(const char* format, ...) {
        char buffer[512];
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        text += buffer;
    }
    [[gnu::format(printf, 2, 3)]] void line(const char* format, ...) {
        if (!text.empty()) text += '\n';
        char buffer[512];
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        text += buffer;
    }

    static const char* symbol_kind(SymbolKind kind) {
        static const char* const kinds[] = {"label", "equ",     "defl",
                                            "macro", "min_max", "macro_parameter"};
        return kinds[static_cast<int>(kind)];
    }

    // file:line, with :column-end where the column is known; "-" for no place.
    static std::string one_place(const SourcePlace& p) {
        if (p.file.empty() && p.line == 0) return "-";
        char numbers[48];
        if (p.column >= 0)
            std::snprintf(numbers, sizeof numbers, ":%d:%d-%d", p.line, p.column, p.end_column);
        else
            std::snprintf(numbers, sizeof numbers, ":%d", p.line);
        return std::string(p.file).append(numbers);
    }
    static std::string place(const SourcePlace& p, const SourcePlace& body) {
        std::string out = one_place(p);
        if (!body.file.empty() || body.line) out += " body=" + one_place(body);
        return out;
    }
};
