// The timing of an assembly as text or JSON.
//
//   prog.z:4	8003	2	13/8		djnz	loop
//   block loop: 17 to 21 T-states
//   total: 400 to 520 T-states
#include "report.hpp"

#include <string>

namespace {

// The address as the Z80 sees it: past FFFFh it wraps to 0000h.
unsigned address16(int32_t address) { return static_cast<uint32_t>(address) & 0xFFFFu; }

std::string cycles_text(const std::optional<Cycles>& cycles) {
    if (!cycles) return "";
    std::string text = std::to_string(cycles->taken);
    if (cycles->not_taken != cycles->taken) {
        text += '/';
        text += std::to_string(cycles->not_taken);
    }
    return text;
}

std::string span_text(Span span, Machine machine) {
    std::string text = std::to_string(span.min);
    if (span.max != span.min) {
        text += " to ";
        text += std::to_string(span.max);
    }
    text += ' ';
    return text += unit_name(machine);
}

// The length of the valid UTF-8 sequence at text[i], or 0.
size_t utf8_length(const std::string& text, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (lead >= 0xF5 || length == 0 || i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    // No overlong three- and four-byte forms, no surrogates, nothing above U+10FFFF.
    unsigned char second = byte(i + 1);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

// A JSON string; a byte that is not part of valid UTF-8 becomes U+FFFD.
std::string json_string(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (size_t length = utf8_length(text, i)) {
            out.append(text, i, length);
            i += length - 1;
        } else {
            out += "\\ufffd";
        }
    }
    return out + "\"";
}

void print_statement_json(std::FILE* out, const TimedStatement& s) {
    std::fprintf(out, "{\"file\": %s, \"line\": %d, \"address\": %u, \"size\": %d",
                 json_string(s.file).c_str(), s.line, address16(s.address), s.size);
    if (s.cycles) {
        std::fprintf(out, ", \"cycles\": [%d", s.cycles->taken);
        if (s.cycles->not_taken != s.cycles->taken) std::fprintf(out, ", %d", s.cycles->not_taken);
        std::fprintf(out, "], \"m1\": %d", s.m1);
    }
    std::fprintf(out, ", \"text\": %s}", json_string(s.text).c_str());
}

}  // namespace

const char* unit_name(Machine machine) { return machine == Machine::cpc ? "NOPs" : "T-states"; }

void print_text(std::FILE* out, const Timing& timing, Machine machine) {
    size_t block = 0;
    for (size_t i = 0; i < timing.statements.size(); ++i) {
        const TimedStatement& s = timing.statements[i];
        std::fprintf(out, "%s:%d\t%04X\t%d\t%s\t%s\n", s.file.c_str(), s.line, address16(s.address),
                     s.size, cycles_text(s.cycles).c_str(), s.text.c_str());
        for (; block < timing.blocks.size() && timing.blocks[block].last == i; ++block) {
            const Block& b = timing.blocks[block];
            std::fprintf(out, "block %s: %s\n", b.label.c_str(),
                         span_text(b.total, machine).c_str());
        }
    }
    std::fprintf(out, "total: %s\n", span_text(timing.total, machine).c_str());
}

void print_json(std::FILE* out, const Timing& timing) {
    std::fputs("{\"statements\": [", out);
    for (size_t i = 0; i < timing.statements.size(); ++i) {
        std::fputs(i ? ",\n  " : "\n  ", out);
        print_statement_json(out, timing.statements[i]);
    }
    std::fputs("],\n \"blocks\": [", out);
    for (size_t i = 0; i < timing.blocks.size(); ++i) {
        const Block& b = timing.blocks[i];
        std::fprintf(out, "%s{\"label\": %s, \"min\": %d, \"max\": %d}", i ? ",\n  " : "\n  ",
                     json_string(b.label).c_str(), b.total.min, b.total.max);
    }
    std::fprintf(out, "],\n \"total\": {\"min\": %d, \"max\": %d}}\n", timing.total.min,
                 timing.total.max);
}
