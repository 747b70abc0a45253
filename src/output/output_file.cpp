// Output files replaced whole or not at all: a new file beside the name,
// renamed over it when complete.
#include "output/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <random>

namespace {

constexpr int max_links = 40;         // as the kernel follows them
constexpr size_t max_base_part = 200;  // of the name in the new file's name, below NAME_MAX

// The file a chain of symlinks ends at (a relative link is read from its
// own directory); the name itself when it is no link. A loop is left to
// fail when the name is opened.
std::string follow_links(std::string path) {
    for (int i = 0; i < max_links; ++i) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        char link[PATH_MAX];
        ssize_t length = ::readlink(path.c_str(), link, sizeof link);
        if (length <= 0 || static_cast<size_t>(length) == sizeof link) return path;
        std::string to(link, static_cast<size_t>(length));
        size_t slash = path.rfind('/');
        path = to[0] == '/' || slash == std::string::npos ? to : path.substr(0, slash + 1) + to;
    }
    return path;
}

std::string random_suffix() {
    thread_local std::mt19937_64 random(std::random_device{}() ^
                                        static_cast<uint64_t>(::getpid()) << 32);
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix;
    uint64_t bits = random();
    for (int i = 0; i < 6; ++i, bits /= 36) suffix += digits[bits % 36];
    return suffix;
}

// Where `target` is: its directory with the '/', or "" for the current one.
std::string folder_of(const std::string& target) {
    size_t slash = target.rfind('/');
    return slash == std::string::npos ? "" : target.substr(0, slash + 1);
}

// A free name ".NAME.XXXXXX" beside `target`, made by `make` (which sets
// errno), tried with a few random suffixes.
template <typename Make>
bool name_beside(const std::string& target, std::string& name, Make make) {
    std::string folder = folder_of(target);
    std::string base = target.substr(folder.size(), max_base_part);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + "." + base + "." + random_suffix();
        if (make(name)) return true;
        if (errno != EEXIST) break;
    }
    name.clear();
    return false;
}

// A new file in the directory of `target`, made with the permissions a new
// file gets (0666 less the umask); -1 when none can be made there. It has
// no name at first where the host allows (so a run killed before its
// commit leaves nothing behind), else a hidden one in `name`.
int create_beside(const std::string& target, std::string& name, bool& unnamed) {
    std::string folder = folder_of(target);
    unnamed = false;
    if (::access("/proc/self/fd", X_OK) == 0) {
        int fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC,
                        0666);
        if (fd >= 0) {
            unnamed = true;
            name.clear();
            return fd;
        }
    }
    int fd = -1;
    name_beside(target, name, [&fd](const std::string& n) {
        fd = ::open(n.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return fd >= 0;
    });
    return fd;
}

// The owner first: a change of owner clears the set-id bits.
bool take_attributes(int fd, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) return false;
    bool same_owner = now.st_uid == old.st_uid && now.st_gid == old.st_gid;
    if (!same_owner && ::fchown(fd, old.st_uid, old.st_gid) != 0) return false;
    return (now.st_mode & 07777) == (old.st_mode & 07777) || ::fchmod(fd, old.st_mode & 07777) == 0;
}

// A new file that can stand in for the regular file `old`; -1 when none.
int replacement_for(const std::string& target, const struct stat& old, std::string& name,
                    bool& unnamed) {
    int fd = create_beside(target, name, unnamed);
    if (fd >= 0 && take_attributes(fd, old)) return fd;
    if (fd >= 0) {
        ::close(fd);
        if (!unnamed) ::unlink(name.c_str());
    }
    name.clear();
    unnamed = false;
    return -1;
}

}  // namespace

OutputFile::~OutputFile() { discard(); }

bool OutputFile::open(const std::string& name, Start start) {
    discard();
    known_ = false;
    struct stat old {};
    bool exists = ::stat(name.c_str(), &old) == 0;
    bool missing = !exists && errno == ENOENT;
    // What is not a regular file is opened by its own name: /dev/stdout on a
    // pipe is a link no path can follow.
    target_ = exists && !S_ISREG(old.st_mode) ? name : follow_links(name);
    if (missing && start == Start::deferred) {
        int fd = ::open(target_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) return false;
        exists = ::fstat(fd, &old) == 0;
        ::close(fd);
        missing = false;
    }
    int fd = -1;
    if (exists && S_ISREG(old.st_mode))
        fd = replacement_for(target_, old, new_name_, unnamed_);
    else if (missing && (fd = create_beside(target_, new_name_, unnamed_)) < 0)
        return false;
    if (exists) {
        known_ = true;
        device_ = old.st_dev;
        inode_ = old.st_ino;
    }
    if (fd < 0) {  // in place: a device, a FIFO, or no new file could be made
        int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (start == Start::fresh ? O_TRUNC : 0);
        fd = ::open(target_.c_str(), flags, 0666);
        if (fd < 0) return false;
        struct stat info {};
        known_ = ::fstat(fd, &info) == 0;
        device_ = info.st_dev;
        inode_ = info.st_ino;
    }
    stream_ = ::fdopen(fd, "w");
    if (stream_) return true;
    ::close(fd);
    discard();
    return false;
}

bool OutputFile::is(uint64_t device, uint64_t inode) const {
    return known_ && device == device_ && inode == inode_;
}

bool OutputFile::truncate() {
    if (!stream_) return false;
    if (unnamed_ || !new_name_.empty()) return true;
    struct stat info {};
    int fd = ::fileno(stream_);
    if (::fstat(fd, &info) != 0) return false;
    return !S_ISREG(info.st_mode) || ::ftruncate(fd, 0) == 0;
}

bool OutputFile::close_stream() {
    if (!stream_) return true;
    bool written = std::ferror(stream_) == 0;
    written = std::fclose(stream_) == 0 && written;
    stream_ = nullptr;
    unnamed_ = false;  // an unnamed file is gone with its descriptor
    return written;
}

// An unnamed new file gets its hidden name while it is still open.
bool OutputFile::give_name() {
    if (!unnamed_) return true;
    std::string open_file = "/proc/self/fd/" + std::to_string(::fileno(stream_));
    return name_beside(target_, new_name_, [&open_file](const std::string& n) {
        return ::linkat(AT_FDCWD, open_file.c_str(), AT_FDCWD, n.c_str(), AT_SYMLINK_FOLLOW) == 0;
    });
}

bool OutputFile::rename_into_place() {
    if (new_name_.empty()) return true;
    bool renamed = ::rename(new_name_.c_str(), target_.c_str()) == 0;
    if (!renamed) ::unlink(new_name_.c_str());
    new_name_.clear();
    return renamed;
}

bool OutputFile::commit() {
    bool written = stream_ && std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
    if (written && give_name() && close_stream()) return rename_into_place();
    discard();
    return false;
}

bool OutputFile::commit_as_written() {
    bool named = !stream_ || (std::fflush(stream_), give_name());
    bool written = close_stream();
    return rename_into_place() && named && written;
}

void OutputFile::discard() {
    close_stream();
    if (new_name_.empty()) return;
    ::unlink(new_name_.c_str());
    new_name_.clear();
}

WholeWrite write_whole_file(const std::string& name, const void* data, size_t size) {
    OutputFile file;
    if (!file.open(name)) return WholeWrite::cannot_create;
    if (std::fwrite(data, 1, size, file.stream()) == size && file.commit())
        return WholeWrite::written;
    file.discard();
    return WholeWrite::cannot_write;
}
