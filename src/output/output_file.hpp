// Output files replaced whole or not at all.
//
// A regular file, or a name that does not exist yet, is written as a new
// file in the same directory, which commit() renames over the name once it
// is complete: a reader or a second run sees the old file or the new one,
// never a mix, and a run that dies before commit() leaves the old file. The
// new file has no name until then where the host allows (O_TMPFILE), else a
// hidden ".NAME.XXXXXX", which a killed run leaves behind. The new file gets
// the old one's permissions and owner; a symlink is followed, so its target
// is replaced and the link stays. A device or a FIFO is written in place, and
// so is an existing file in a directory where no new file can be made (or
// whose owner the new file cannot be given).
//
//     OutputFile out;
//     if (!out.open(name)) ...cannot create name...
//     std::fwrite(data, 1, size, out.stream());
//     if (!out.commit()) ...cannot write name...   // or out.discard()
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class OutputFile {
public:
    // fresh: an existing file in place is emptied at once. deferred (yarx's
    // object and listing): a missing name is created empty at once, so that
    // an input read meanwhile can be told from it, and a file written in
    // place keeps its contents until truncate().
    enum class Start { fresh, deferred };

    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();  // discard(), unless committed

    // Opens `name` for writing; false (errno set) when it cannot be.
    bool open(const std::string& name, Start start = Start::fresh);
    std::FILE* stream() const { return stream_; }
    // Whether the file behind the name (device and inode, as stat gives
    // them) is this one: what is replaced, or what is written in place.
    bool is(uint64_t device, uint64_t inode) const;
    // Empties a regular file written in place; a new file is empty already.
    bool truncate();
    // Flushes and closes the stream, then the new file takes the name. When
    // a write failed, the new file is removed instead and the name keeps
    // what it held. False when a write, the close or the rename failed.
    bool commit();
    // The same, but the name gets what was written even after a failed
    // write, as a file written in place would hold it.
    bool commit_as_written();
    // Closes the stream; a new file is removed, the name keeps what it held.
    void discard();

private:
    bool close_stream();
    bool give_name();
    bool rename_into_place();

    std::FILE* stream_ = nullptr;
    std::string target_;    // the name with its symlinks followed
    std::string new_name_;  // the new file's hidden name, if it has one
    bool unnamed_ = false;  // the new file has no name yet
    bool known_ = false;    // device_ and inode_ hold the target's identity
    uint64_t device_ = 0;
    uint64_t inode_ = 0;
};

// Writes `size` bytes to `name` through an OutputFile: the file is replaced
// whole, or, after a failure, keeps what it held.
enum class WholeWrite { written, cannot_create, cannot_write };
WholeWrite write_whole_file(const std::string& name, const void* data, size_t size);
