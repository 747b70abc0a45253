// Output files that may turn out to be inputs: deferred truncation and the
// identity check of every input against them.
#include "output/output_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "output/diagnostics.hpp"
#include "output/output_file.hpp"

namespace {

constexpr size_t amsdos_header_size = 128;  // zeros until finish_object writes the header

bool same_identity(const struct stat& input, const std::shared_ptr<OutputFile>& output) {
    return output && output->is(input.st_dev, input.st_ino);
}

}  // namespace

std::FILE* open_output(std::shared_ptr<OutputFile>& output, const std::string& name) {
    output = std::make_shared<OutputFile>();
    if (output->open(name, OutputFile::Start::deferred)) return output->stream();
    output.reset();
    return nullptr;
}

void claim_outputs(Assembler& as, bool report) {
    if (!as.files.outputs_pending) return;
    as.files.outputs_pending = false;
    if (std::FILE* object = as.object.object_file) {
        if (!as.files.object_output->truncate() && report)
            fatal_name(as, "Cannot write binary file", as.files.object_name);
        if (as.settings.amsdos_output) {
            static constexpr unsigned char header_space[amsdos_header_size] = {};
            std::fwrite(header_space, 1, sizeof header_space, object);
        }
    }
    if (as.listing.listing_is_file && !as.files.listing_output->truncate() && report)
        fatal_name(as, "Cannot write list file", as.files.listing_name);
}

bool is_standard_output(const std::string& name) {
    struct stat out {};
    struct stat file {};
    if (fstat(STDOUT_FILENO, &out) != 0 || !S_ISREG(out.st_mode)) return false;
    if (stat(name.c_str(), &file) != 0) return false;
    return out.st_dev == file.st_dev && out.st_ino == file.st_ino;
}

namespace {

// A listing on standard output is written from pass 2 on, and a fatal
// error writes no line there before its message.
bool listing_is_standard_output(const Assembler& as, const std::string& name) {
    const Settings& s = as.settings;
    bool to_stdout = (s.no_listing || s.listing_to_stdout) && as.listing.listing_file == stdout;
    return to_stdout && is_standard_output(name);
}

}  // namespace

// Nothing has been written to a pending output, so closing it writes nothing.
void refuse_output_as_input(Assembler& as, const std::string& name) {
    if (listing_is_standard_output(as, name)) fatal_name(as, "Cannot create list file", "-");
    if (!as.files.outputs_pending) return;
    struct stat input {};
    // A device read by rsym (/dev/null) loses nothing when it is written.
    if (stat(name.c_str(), &input) != 0 || !S_ISREG(input.st_mode)) return;
    FileNames& f = as.files;
    if (same_identity(input, f.object_output)) {
        f.object_output->discard();
        f.object_output.reset();
        as.object.object_file = nullptr;
        fatal_name(as, "Cannot create binary file", as.files.object_name);
    }
    if (as.listing.listing_is_file && same_identity(input, f.listing_output)) {
        f.listing_output->discard();
        f.listing_output.reset();
        as.listing.listing_file = stdout;
        as.listing.listing_is_file = false;
        fatal_name(as, "Cannot create list file", as.files.listing_name);
    }
}

void close_output_files(Assembler& as) {
    FileNames& f = as.files;
    if (f.object_output) f.object_output->commit_as_written();
    if (f.listing_output) f.listing_output->commit_as_written();
    f.object_output.reset();
    f.listing_output.reset();
    as.object.object_file = nullptr;
}
