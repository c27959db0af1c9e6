// In-memory byte stream and whole-file reading and atomic replacement over POSIX calls.
#include "core/MemoryStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <system_error>

void TMemoryStream::SetSize(size_t size) {
    // Growing zero-fills the new tail; shrinking drops every byte past the new size.
    bytes_.resize(size);
    // Clamped so a cut never leaves the position beyond the content: size 10 at position 8,
    // SetSize(4) leaves position 4.
    position_ = std::min(position_, size);
}

void TMemoryStream::Clear() {
    // Swapping with an empty vector frees the storage as well, which clear() alone would keep as
    // capacity.
    std::vector<uint8_t>().swap(bytes_);
    position_ = 0;
}

size_t TMemoryStream::Read(void* buffer, size_t count) {
    // Also covers a position that SetPosition placed past the end.
    if (position_ >= bytes_.size()) return 0;
    // Example: 10 bytes, position 7, count 5 copies 3 bytes and leaves the position at 10.
    const size_t n = std::min(count, bytes_.size() - position_);
    // Guarded so a zero-length read never passes the buffer to memcpy.
    if (n > 0) std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return n;
}

void TMemoryStream::Write(const void* buffer, size_t count) {
    if (count == 0) return;
    // A position past the end leaves a gap, which resize fills with zeros before the copy lands
    // after it.
    if (position_ + count > bytes_.size()) bytes_.resize(position_ + count);
    std::memcpy(bytes_.data() + position_, buffer, count);
    position_ += count;
}

// The failure with the system's reason, also as an error code for callers that tell it apart.
static std::system_error FileError(const std::string& what, const std::string& path, int error) {
    // generic_category takes the value as an errno code, so code() compares equal to std::errc
    // values; the message is the action, a blank and the path.
    return std::system_error(error, std::generic_category(), what + " " + path);
}

void TMemoryStream::LoadFromFile(const std::string& path) {
    // O_CLOEXEC keeps the descriptor out of programs started through exec.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw FileError("Cannot read", path, errno);
    // Collected locally, so a failed read throws with the stream's old content and position
    // untouched.
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A read interrupted by a signal is retried, not reported.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first because close may change errno.
            const int error = errno;
            ::close(fd);
            throw FileError("Cannot read", path, error);
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    bytes_ = std::move(bytes);
    position_ = 0;
}

void TMemoryStream::SaveToFile(const std::string& path) const {
    const std::span<const uint8_t> whole(bytes_);
    // The whole content as a single piece.
    WriteFileAtomically(path, std::span(&whole, 1));
}

// Loops because write may take fewer bytes than asked; on false the reason is left in errno.
static bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // A write that takes nothing would loop forever, so it becomes an EIO failure.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        bytes = bytes.subspan(size_t(n));
    }
    return true;
}

// Flushes the entries of the folder holding path to the disk. A file system that cannot sync a
// folder (EINVAL) has nothing to flush.
static bool SyncFolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // Examples: "a/b/c.txt" gives "a/b", "c.txt" gives "." and "/c.txt" gives "/".
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    // errno is read after fsync and restored after close, so the caller reports the reason of the
    // open or fsync, not of the close.
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

namespace {
// Raised only after a successful rename.
uint64_t filesReplaced = 0;
}  // namespace

uint64_t FilesReplaced() {
    return filesReplaced;
}

void WriteFileAtomically(const std::string& path,
                         std::span<const std::span<const uint8_t>> pieces) {
    // The temporary sits beside the target so that rename stays on one file system, where it swaps
    // the name in a single step.
    const std::string temporary = path + ".part";
    // O_TRUNC empties a .part file left over from an earlier failed attempt.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw FileError("Cannot write", temporary, errno);
    bool written = true;
    for (std::span<const uint8_t> piece : pieces) {
        // Stops at the first piece that fails, with errno set by WriteAll.
        if (!(written = WriteAll(fd, piece))) break;
    }
    // The data must be on disk before the rename shows it under path; otherwise a crash could
    // leave path naming an incomplete file.
    if (written) written = ::fsync(fd) == 0;
    int error = errno;
    // A close failure counts only when nothing failed before, so the first reason is the one
    // reported.
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        // Reported under path, not the temporary name; the old file is unchanged because no rename
        // took place.
        throw FileError("Cannot write", path, error);
    }
    // Counted before the folder sync, so a failed sync still moves the count.
    ++filesReplaced;
    // The rename lives in the folder's entries: until they reach the disk, a power cut can still
    // bring back the old file, or none.
    if (!SyncFolderOf(path)) throw FileError("Cannot sync the folder of", path, errno);
}

bool WriteTextFileAtomically(const std::string& fileName, const std::string& text) {
    // Only std::system_error becomes false; any other exception still propagates.
    try {
        const std::span<const uint8_t> whole(reinterpret_cast<const uint8_t*>(text.data()),
                                             text.size());
        WriteFileAtomically(fileName, std::span(&whole, 1));
        return true;
    } catch (const std::system_error& failure) {
        // The code holds the errno value that WriteFileAtomically captured.
        errno = failure.code().value();
        return false;
    }
}
