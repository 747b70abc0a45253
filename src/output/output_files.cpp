// Output files that may turn out to be inputs: deferred truncation and the
// identity check of every input against them.
#include "output/output_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "output/diagnostics.hpp"

namespace {

constexpr size_t amsdos_header_size = 128;  // zeros until finish_object writes the header

// Regular files only: a device or a pipe has nothing to truncate.
bool truncate_file(std::FILE* file) {
    struct stat info {};
    int fd = fileno(file);
    if (fstat(fd, &info) != 0) return false;
    return !S_ISREG(info.st_mode) || ftruncate(fd, 0) == 0;
}

bool same_identity(const struct stat& input, std::FILE* output) {
    struct stat info {};
    return output && fstat(fileno(output), &info) == 0 && info.st_dev == input.st_dev &&
           info.st_ino == input.st_ino;
}

}  // namespace

std::FILE* open_output(const std::string& name) {
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, "w");
    if (!file) ::close(fd);
    return file;
}

void claim_outputs(Assembler& as, bool report) {
    if (!as.files.outputs_pending) return;
    as.files.outputs_pending = false;
    if (std::FILE* object = as.object.object_file) {
        if (!truncate_file(object) && report)
            fatal_name(as, "Cannot write binary file", as.files.object_name);
        if (as.settings.amsdos_output) {
            static constexpr unsigned char header_space[amsdos_header_size] = {};
            std::fwrite(header_space, 1, sizeof header_space, object);
        }
    }
    if (as.listing.listing_is_file && !truncate_file(as.listing.listing_file) && report)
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
    if (same_identity(input, as.object.object_file)) {
        std::fclose(as.object.object_file);
        as.object.object_file = nullptr;
        fatal_name(as, "Cannot create binary file", as.files.object_name);
    }
    if (as.listing.listing_is_file && same_identity(input, as.listing.listing_file)) {
        std::fclose(as.listing.listing_file);
        as.listing.listing_file = stdout;
        as.listing.listing_is_file = false;
        fatal_name(as, "Cannot create list file", as.files.listing_name);
    }
}
