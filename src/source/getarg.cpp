// The macro argument reader: the lexer's mode for macro-call arguments and
// the argument of include, read, title, rsym and wsym.
#include "output/diagnostics.hpp"
#include "source/expansion.hpp"
#include "source/lexer.hpp"
#include "source/reader.hpp"

namespace {

constexpr int max_arg_length = 198;  // the 199th character of an argument is fatal

bool is_blank(int c) { return c == ' ' || c == '\t' || c == '\r'; }

void store_arg_char(Assembler& as, int& length, int c, const char* overflow_message) {
    if (length >= max_arg_length) fatal(as, overflow_message);
    as.string_buffer[length++] = static_cast<char>(c);
}

int argument_token(Assembler& as, int length) {
    as.string_buffer[length] = 0;
    as.macros.arg_seen = true;
    as.token_value.text = as.string_buffer.data();
    return TK_MACRO_ARG;
}

// 'text': a doubled quote stands for one; the line end closes it with error B.
int quoted_argument(Assembler& as) {
    int length = 0;
    for (;;) {
        int c = nextchar(as);
        if (c == '\'') {
            int after = nextchar(as);
            if (after != '\'') {
                pushback(as, after);
                break;
            }
        } else if (c == '\n' || c == 0) {
            pushback(as, c);
            raise(as, ERR_BALANCE);
            break;
        }
        store_arg_char(as, length, c, "Symbol too long");
    }
    return argument_token(as, length);
}

// Up to a blank, a comma or the line end. A carriage return is a blank, so
// the last argument of a DOS line does not take it in.
int unquoted_argument(Assembler& as, int c) {
    int length = 0;
    while (c != 0 && c != '\n' && c != ',' && !is_blank(c)) {
        store_arg_char(as, length, c,
                       "can't happen - in yarx:getarg(), infinite unquoted string!?");
        c = nextchar(as);
    }
    pushback(as, c);
    return argument_token(as, length);
}

}  // namespace

int getarg(Assembler& as) {
    MacroState& m = as.macros;
    as.string_buffer[0] = 0;
    int c;
    do c = nextchar(as);
    while (is_blank(c));
    switch (c) {
    case 0:
        // The end of the input; an expansion's end ends the line it was on.
        if (m.macro_depth == 0) return 0;
        end_expansion(as);
        m.arg_seen = false;
        return '\n';
    case '\n':
    case ';': m.arg_seen = false; return skip_to_eol(as, c);
    case ',':
        if (m.arg_seen) {
            m.arg_seen = false;
            return ',';
        }
        return argument_token(as, 0);  // a comma with no argument before it: an empty one
    case '\'': return quoted_argument(as);
    default: return unquoted_argument(as, c);
    }
}
