// Macro expansions as the reader sees them: the end of a body and invented names.
#include "source/expansion.hpp"

#include <cstdio>

#include "macro_store/macro_store.hpp"

// The frame of the expansion at depth d lives in frame_stack[d - 1].
void end_expansion(Assembler& as) {
    MacroState& m = as.macros;
    if (m.macro_depth == 0) return;
    std::unique_ptr<Frame>& frame = m.frame_stack[m.macro_depth - 1];
    if (frame) as.store.macro_read_offset = frame->saved_read_offset;
    frame.reset();
    --m.macro_depth;
    m.current_frame = m.macro_depth > 0 ? m.frame_stack[m.macro_depth - 1].get() : nullptr;
    store_seek(as, as.store.macro_read_offset, 0);
    // The 0 that ended the body went into the line buffer; it is no text.
    if (as.line_length > 0) --as.line_length;
}

const char* invent_name(Assembler& as, int index, int number) {
    ++as.macros.invented_count;
    std::snprintf(as.reader.invented, sizeof as.reader.invented, "?%c%04d", 'a' + index, number);
    return as.reader.invented;
}
