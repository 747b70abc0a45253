// The assembly driver: command line, files, passes and the finishing sequence.
#include "driver/driver.hpp"

#include <cstring>
#include <ctime>
#include <new>

#include "directives/symbol_files.hpp"
#include "driver/command_line.hpp"
#include "driver/file_names.hpp"
#include "macro_store/macro_store.hpp"
#include "output/diagnostics.hpp"
#include "output/listing.hpp"
#include "output/object_file.hpp"
#include "output/output_files.hpp"
#include "output/report.hpp"
#include "output/run_record.hpp"
#include "parser/statements.hpp"
#include "source/host_names.hpp"
#include "source/item_table.hpp"
#include "source/reader.hpp"

namespace {

constexpr size_t output_buffer_size = 1 << 16;

void read_options(Assembler& as, int argc, char** argv) {
    OptionScanner scanner;
    int letter;
    while ((letter = scan_option(scanner, argc, argv, option_string)) != -1) {
        if (!apply_option(as, letter, scanner.option_argument))
            fatal_plain(as, "Unknown option or missing argument");
    }
    if (scanner.next_argument != argc - 1)
        fatal_plain(as, "Missing, extra or mispositioned argument");
    as.files.command_name = argv[scanner.next_argument];
}

void open_source(Assembler& as) {
    FileNames& f = as.files;
    f.source_name = f.command_name;
    add_default_extension(f.source_name, "z");
    IncludeLevel& main_file = as.reader.include_file[0];
    if (!load_source(as, f.source_name, main_file.text))
        fatal_name(as, "Cannot open source file", f.source_name);
    note_input(as, f.source_name);
    if (as.observer) record_file(as, FileKind::source, f.source_name);
    main_file.name = f.source_name;
    as.reader.include_depth = 0;
}

// Not truncated yet: an include or symbol file read in pass 1 may turn out
// to be this file (output_files.hpp).
std::FILE* create_output(Assembler& as, std::shared_ptr<OutputFile>& output,
                         const std::string& name) {
    std::FILE* file = open_output(output, name);
    if (file) std::setvbuf(file, nullptr, _IOFBF, output_buffer_size);
    if (file) {
        as.files.outputs_pending = true;
        as.fatal_hook = [](Assembler& failed) { claim_outputs(failed, false); };
    }
    return file;
}

// No output may overwrite the source, and object and listing stay apart.
void open_object(Assembler& as) {
    FileNames& f = as.files;
    if (f.object_name.empty()) {
        f.object_name = f.command_name;
        replace_extension(f.object_name, as.settings.hex_output ? "hex" : "bin");
    }
    if (!as.settings.object_output) return;
    const char* message = "Cannot create binary file";
    if (same_file(f.object_name, f.source_name)) fatal_name(as, message, f.object_name);
    as.object.object_file = create_output(as, f.object_output, f.object_name);
    if (!as.object.object_file) fatal_name(as, message, f.object_name);
}

void open_listing(Assembler& as) {
    FileNames& f = as.files;
    as.listing.listing_file = stdout;
    if (as.settings.no_listing || as.settings.listing_to_stdout) return;
    if (f.listing_name.empty()) {
        f.listing_name = f.command_name;
        replace_extension(f.listing_name, "lst");
    }
    const char* message = "Cannot create list file";
    bool shares_object = as.object.object_file && (f.listing_name == f.object_name ||
                                                   same_file(f.listing_name, f.object_name));
    if (shares_object || same_file(f.listing_name, f.source_name))
        fatal_name(as, message, f.listing_name);
    std::FILE* file = create_output(as, f.listing_output, f.listing_name);
    if (!file) fatal_name(as, message, f.listing_name);
    as.listing.listing_file = file;
    as.listing.listing_is_file = true;
}

void open_store(Assembler& as) {
    as.files.store_name = as.files.command_name;
    replace_extension(as.files.store_name, "tmp");
    if (!store_open(as, as.files.store_name, "w+b"))
        fatal_name(as, "Cannot create temp file", as.files.store_name);
}

// "Mon Jan  5 14:30:00 2026", cut after the minutes and after the year.
void take_time(Assembler& as) {
    char* text = as.listing.time_text;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    if (std::strftime(text, sizeof as.listing.time_text, "%a %b %e %H:%M:%S %Y", &local) != 24)
        std::memset(text, ' ', 24);
    text[16] = 0;
    text[24] = 0;
}

// Leftovers of a pass that stopped early (inside an expansion or a call).
void reset_expansions(Assembler& as) {
    MacroState& m = as.macros;
    for (auto& frame : m.frame_stack) frame.reset();
    m.macro_depth = 0;
    m.current_frame = m.new_frame = nullptr;
    m.param_count = 0;
    m.arg_seen = false;
    as.reader.insert_text = nullptr;
    as.reader.capture_off = 0;
    as.macro_arg_mode = 0;
    as.quote_token = 0;
}

void run_passes(Assembler& as) {
    start_pass(as);
    parse_source(as);
    claim_outputs(as, true);  // pass 1 has opened every input
    as.second_pass = 1;
    prepare_second_pass(as);
    close_includes(as);
    start_pass(as);
    as.reader.include_file[0].position = 0;
    parse_source(as);
}

// The buffered listing is flushed before the object is finished: a listing
// that cannot be written stops the run first, as it did when every line was
// flushed.
void finish(Assembler& as) {
    if (!as.settings.no_listing) flush_listing(as);
    if (as.settings.object_output) finish_object(as);
    if (!as.symbol_file_name.empty()) write_symbol_file(as, as.symbol_file_name);
    if (as.settings.error_report) list_report(as);
    if (!as.settings.no_listing) {
        if (!as.settings.no_symbol_table) list_symbols(as);
        end_page(as);
    }
    flush_listing(as);
}

// Each file takes its name only now, whatever it holds (output_file.hpp).
void close_outputs(Assembler& as) {
    if (!as.listing.listing_is_file && as.listing.listing_file)
        std::fflush(as.listing.listing_file);
    close_output_files(as);
    as.listing.listing_file = nullptr;
    as.listing.listing_is_file = false;
}

// What every run needs once its files are open.
void prepare_run(Assembler& as) {
    open_store(as);
    take_time(as);
    as.listing.page_title = as.files.command_name;
}

// The usage or version text: 0, or 1 with a message when it could not be written.
int write_text(Assembler& as, const char* text) {
    std::fputs(text, stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    write_message(as, "Cannot write standard output\n");
    return 1;
}

int assemble(Assembler& as, int argc, char** argv) {
    if (argc < 2 || !std::strcmp(argv[1], "--help")) return write_text(as, usage_text);
    if (!std::strcmp(argv[1], "--version")) return write_text(as, version_text);
    as.listing.listing_file = stdout;
    read_options(as, argc, argv);
    open_source(as);
    open_object(as);
    open_listing(as);
    prepare_run(as);
    run_passes(as);
    finish(as);
    return as.exit_status;
}

}  // namespace

void start_pass(Assembler& as) {
    Reader& reader = as.reader;
    reader.pushback_char = -1;
    reader.include_line[reader.include_depth] = 0;
    reader.blank_count = 0;
    reader.mid_line = false;
    reset_expansions(as);
    as.macros.macro_call_count = 0;
    as.emit_count = 0;
    as.line_length = 0;
    as.conditionals.if_top = 0;
    as.conditionals.if_stack[0] = 0;
    as.conditionals.if_position = 0;
    as.location_counter = 0;
    as.object.record_address = 0;
    as.phased = false;
    as.line_errors.fill(0);
    as.symbol_loads.next = 0;
    if (as.observer) start_record_pass(as);
}

namespace {

// Pass 1 over the source with no outputs: the files it reads and the
// symbols it defines, as yarx would see them.
int first_pass(Assembler& as, const std::string& source) {
    as.settings.object_output = 0;
    as.settings.no_listing = 1;
    as.files.command_name = source;
    open_source(as);
    prepare_run(as);
    start_pass(as);
    parse_source(as);
    return as.exit_status;
}

// A fatal error ends the run with status 1; running out of memory is one.
template <typename Run>
int guarded(Assembler& as, Run run) {
    int status = 1;
    try {
        status = run();
    } catch (const FatalError&) {
        status = 1;
    } catch (const std::bad_alloc&) {
        try {
            fatal(as, "out of memory");  // the line read so far, then the message
        } catch (const FatalError&) {
            status = 1;
        }
    }
    close_outputs(as);
    std::fflush(stdout);
    return status;
}

}  // namespace

int run_assembler(Assembler& as, int argc, char** argv) {
    return guarded(as, [&] { return assemble(as, argc, argv); });
}

int run_first_pass(Assembler& as, const std::string& source) {
    return guarded(as, [&] { return first_pass(as, source); });
}

namespace {

// A tool's run writes none of yarx's outputs; a fatal error still lists the
// line read so far, into the caller's listing stream or else /dev/null, so
// that nothing reaches standard output, which may be the tool's own channel.
int assemble_for_tool(Assembler& as, const AssemblyRun& run, std::FILE*& discarded) {
    std::vector<std::string> words = run.arguments;
    std::vector<char*> argv{const_cast<char*>("yarx")};
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(argv.size()) - 1;
    if (run.write_outputs) as.listing.listing_file = stdout;
    as.observer = run.observer;
    if (as.observer) as.name_slow_length = 0;
    as.overlay = run.overlay;
    read_options(as, argc, argv.data());
    if (!run.write_outputs) {
        as.settings.object_output = 0;
        as.settings.no_listing = 1;
        as.settings.force_listing = 0;
        if (!as.listing.listing_file) {
            discarded = std::fopen("/dev/null", "w");
            as.listing.listing_file = discarded;
        }
    }
    open_source(as);
    if (run.write_outputs) {
        open_object(as);
        open_listing(as);
    }
    prepare_run(as);
    run_passes(as);
    if (run.write_outputs) finish(as);
    return as.exit_status;
}

}  // namespace

int run_assembly(Assembler& as, const AssemblyRun& run) {
    std::FILE* discarded = nullptr;
    int status = guarded(as, [&] { return assemble_for_tool(as, run, discarded); });
    if (discarded) std::fclose(discarded);
    return status;
}
