// yarx-deps: a make rule naming every file an assembly reads.
//
// Pass 1 runs through the library exactly as yarx runs it, so the rule
// holds the includes (nested ones too), read and rsym files, and nothing
// from a block of a false if.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/assembler.hpp"
#include "driver/driver.hpp"
#include "driver/file_names.hpp"
#include "driver/tool_support.hpp"
#include "output/diagnostics.hpp"
#include "source/host_names.hpp"

namespace {

constexpr char program[] = "yarx-deps";

constexpr char usage[] =
    "usage: yarx-deps [-o OBJECT] [-MP] SOURCE\n"
    "Prints a make rule: the object and listing yarx makes from SOURCE depend on\n"
    "the source and every file its assembly reads (include, read, rsym).\n"
    "\n"
    "  -o OBJECT  the object target, as yarx -o names it (default SOURCE.bin)\n"
    "  -MP        an empty rule for each dependency but the source, so that make\n"
    "             goes on when one of them is removed\n"
    "  --help     give this help\n"
    "  --version  report the version number\n";

struct Request {
    std::string source;
    std::string object;  // empty: derived from the source
    bool phony_rules = false;
};

int usage_error(const std::string& text) { return tool_usage_error(program, text); }

// Where a name stands in a rule: a '%' makes a target a pattern but is plain
// in a prerequisite, and a '|' starts the order-only prerequisites but is
// plain in a target (where a backslash before it would stay).
enum class Place { target, prerequisite };

// Characters make would read as syntax, which a backslash makes plain.
bool needs_backslash(char c, Place place) {
    if (c == '%') return place == Place::target;
    if (c == '|') return place == Place::prerequisite;
    return c != 0 && std::strchr(" #:*?[", c) != nullptr;
}

// Whether make can read `name` as one word of a rule: nothing escapes a
// newline, ';' (a recipe), '=' (a variable), a tab (an escaped one is a
// blank in a target), a trailing backslash (a line joined) or the form a(b)
// (an archive member).
bool readable_in_rule(const std::string& name) {
    if (name.find_first_of("\n;=\t") != std::string::npos) return false;
    if (!name.empty() && name.back() == '\\') return false;
    return !(name.size() > 1 && name.back() == ')' && name.find('(') != std::string::npos);
}

// A name as make reads it in a rule: a backslash before each character of
// make's syntax (and the backslashes right before it doubled), '$' doubled,
// and a leading '~' (a home directory) behind "./".
std::string make_word(const std::string& name, Place place) {
    std::string word = name.size() && name[0] == '~' ? "./" : "";
    size_t backslashes = 0;
    for (char c : name) {
        if (c == '$') {
            word += '$';
        } else if (needs_backslash(c, place)) {
            word.append(backslashes, '\\');
            word += '\\';
        }
        backslashes = c == '\\' ? backslashes + 1 : 0;
        word += c;
    }
    return word;
}

// A name in a message: one line whatever it holds.
std::string shown_name(const std::string& name) {
    std::string shown;
    for (char c : name) shown += c == '\n' ? std::string("\\n") : std::string(1, c);
    return shown;
}

// Each file once, in the order the assembly first opened it.
std::vector<std::string> unique_names(const std::vector<std::string>& names) {
    std::vector<std::string> unique;
    for (const std::string& name : names) {
        bool seen = false;
        for (const std::string& u : unique) seen = seen || u == name;
        if (!seen) unique.push_back(name);
    }
    return unique;
}

struct Targets {
    std::string object, listing;
};

// The names yarx derives from the source as typed.
Targets targets_of(const Request& request) {
    Targets t{request.object, request.source};
    if (t.object.empty()) {
        t.object = request.source;
        replace_extension(t.object, "bin");
    }
    replace_extension(t.listing, "lst");
    return t;
}

void print_rule(const Request& request, const Targets& targets,
                const std::vector<std::string>& inputs) {
    std::string rule = make_word(targets.object, Place::target) + ' ' +
                       make_word(targets.listing, Place::target) + ':';
    for (const std::string& input : inputs) rule += ' ' + make_word(input, Place::prerequisite);
    std::puts(rule.c_str());
    if (!request.phony_rules) return;
    for (size_t i = 1; i < inputs.size(); ++i)
        std::printf("\n%s:\n", make_word(inputs[i], Place::target).c_str());
}

// A name make cannot read gives no rule at all.
bool refuse_unreadable(const Targets& targets, const std::vector<std::string>& inputs) {
    std::vector<std::string> names{targets.object, targets.listing};
    names.insert(names.end(), inputs.begin(), inputs.end());
    for (const std::string& name : names) {
        if (readable_in_rule(name)) continue;
        tool_message(program, shown_name(name), "make cannot read this name in a rule");
        return true;
    }
    return false;
}

// 0 when the command line is good, else the exit status.
int read_command_line(int argc, char** argv, Request& request) {
    bool have_source = false, options_end = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (options_end || arg.empty() || arg[0] != '-' || arg == "-") {
            if (have_source) return usage_error("one source file expected");
            request.source = arg;
            have_source = true;
        } else if (arg == "--") {
            options_end = true;
        } else if (arg == "-MP") {
            request.phony_rules = true;
        } else if (arg == "-o") {
            if (++i == argc) return usage_error("option -o needs an object name");
            request.object = argv[i];
        } else {
            return usage_error("unknown option `" + arg + "'");
        }
    }
    if (!have_source) return usage_error("one source file expected");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (tool_help_or_version(argc, argv, program, usage)) return 0;
    Request request;
    if (int status = read_command_line(argc, argv, request)) return status;

    auto as = std::make_unique<Assembler>();
    // A fatal error would list the line read so far in the rule.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> sink(discard_listing(*as, program),
                                                         std::fclose);
    if (!sink) return 1;
    // Errors of pass 1 and fatal errors are reported by the assembler's own
    // messages on standard error; a failed pass gives no rule.
    if (run_first_pass(*as, request.source) != 0) return 1;

    // yarx refuses these runs; a rule whose target is its own source would loop.
    Targets targets = targets_of(request);
    const std::string& source = as->files.source_name;
    for (const std::string* target : {&targets.object, &targets.listing}) {
        if (*target == source || same_file(*target, source)) {
            tool_message(program, *target, "a target would overwrite the source");
            return 1;
        }
    }
    std::vector<std::string> inputs = unique_names(as->reader.input_names);
    if (tool_output_is_input(program, inputs)) return 1;
    if (refuse_unreadable(targets, inputs)) return 1;
    print_rule(request, targets, inputs);
    return tool_finish_output(program);
}
