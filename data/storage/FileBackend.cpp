/*
 * Reads, writes and flushes files through POSIX calls, and builds on them a save that replaces a
 * file in one step. WriteFileAtomically fills a temporary file, flushes and closes it, renames it
 * over the target and then flushes the folder, so a reader finds either the old content or the
 * new. It works only through the IFileBackend it is given. Failures come back as a false or empty
 * result, with a text in the error argument where there is one.
 */
#include "data/storage/FileBackend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <algorithm>

namespace Ovani::Utility {

namespace {
// Reads errno, so call it straight after the failed call; a close in between could overwrite the
// cause.
std::string Reason(const char* what, const std::filesystem::path& p) {
    return std::string(what) + " " + p.string() + ": " + std::strerror(errno);
}
}  // namespace

PosixFileBackend& PosixFileBackend::Shared() {
    static PosixFileBackend backend;
    return backend;
}

std::shared_ptr<IFileBackend> PosixFileBackend::SharedHeld() {
    // Shares no ownership: built on an empty owner, the pointer never deletes the static backend,
    // however many copies are dropped.
    return std::shared_ptr<IFileBackend>(std::shared_ptr<void>(), &Shared());
}

bool PosixFileBackend::CreateDirectories(const std::filesystem::path& dir, mode_t mode, std::string& error) {
    std::filesystem::path partial;
    // Creates the path from the top down: for "/a/b" it skips "/", then makes "/a" and "/a/b". A
    // folder that exists already is no error.
    for (const auto& part : dir) {
        partial /= part;
        if (partial.empty() || part == "/") continue;
        if (::mkdir(partial.c_str(), mode) != 0 && errno != EEXIST) {
            error = Reason("cannot create", partial);
            return false;
        }
    }
    // A folder that existed already keeps its owner's choice, except the last one, which gets the
    // mode asked for (a save folder created by an older build must still be private).
    struct stat st {};
    // mkdir also reports EEXIST when a plain file has the name, so this confirms that the path
    // really is a folder.
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = Reason("not a folder", dir);
        return false;
    }
    // mkdir reduces the mode by the umask: 0770 under umask 022 gives 0750, which is corrected
    // here. The mask 07777 drops the file type bits before the comparison.
    if ((st.st_mode & 07777) != mode && ::chmod(dir.c_str(), mode) != 0) {
        error = Reason("cannot set the mode of", dir);
        return false;
    }
    return true;
}

int PosixFileBackend::OpenForWrite(const std::filesystem::path& file, mode_t mode, std::string& error) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) {
        error = Reason("cannot open", file);
        return -1;
    }
    // A left-over temporary file keeps the mode it was created with; make it the one asked for.
    if (::fchmod(fd, mode) != 0) {
        error = Reason("cannot set the mode of", file);
        ::close(fd);
        return -1;
    }
    return fd;
}

bool PosixFileBackend::Write(int fd, std::span<const uint8_t> bytes, std::string& error) {
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than offered: if 60 of 100 are taken, the next turn offers
        // the remaining 40 from offset 60.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::string("write failed: ") + std::strerror(errno);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool PosixFileBackend::Sync(int fd, std::string& error) {
    if (::fsync(fd) != 0) {
        error = std::string("fsync failed: ") + std::strerror(errno);
        return false;
    }
    return true;
}

bool PosixFileBackend::Close(int fd, std::string& error) {
    if (::close(fd) != 0) {
        error = std::string("close failed: ") + std::strerror(errno);
        return false;
    }
    return true;
}

bool PosixFileBackend::Rename(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        error = Reason("cannot rename", from);
        return false;
    }
    return true;
}

// Flushing a file does not cover its entry in the folder, so a rename needs this flush of its own
// to survive a power loss.
bool PosixFileBackend::SyncDirectory(const std::filesystem::path& dir, std::string& error) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = Reason("cannot open folder", dir);
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    if (!ok) error = Reason("cannot flush folder", dir);
    ::close(fd);
    return ok;
}

bool PosixFileBackend::Remove(const std::filesystem::path& file) { return ::unlink(file.c_str()) == 0; }

// An empty file gives an empty buffer, while a file that cannot be opened or read gives nothing,
// so callers can tell the two apart.
std::optional<Bytes> PosixFileBackend::ReadAll(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // Sized once from the file, then read to its end (a file that grows meanwhile is read whole).
    struct stat st {};
    Bytes bytes;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (true) {
        // There must be room before each read, since a read of zero bytes returns 0 and would look
        // like the end. A 10000-byte file fills its buffer, grows it to 20000, reads 0 and is cut
        // back to 10000.
        if (done == bytes.size()) bytes.resize(std::max<size_t>(bytes.size() * 2, 4096));
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(done);
    return bytes;
}

bool WriteFileAtomically(IFileBackend& backend, const std::filesystem::path& target, std::span<const uint8_t> bytes,
                         mode_t fileMode, std::string& error) {
    std::filesystem::path temporary = target;
    // The temporary file sits beside the target, which keeps both in one folder for the rename.
    temporary += ".tmp";
    int fd = backend.OpenForWrite(temporary, fileMode, error);
    if (fd < 0) return false;
    // Keeps the first error: a failure while cleaning up goes into a string that is dropped.
    auto fail = [&](bool open) {
        std::string ignored;
        if (open) backend.Close(fd, ignored);
        backend.Remove(temporary);
        return false;
    };
    for (size_t at = 0; at < bytes.size(); at += kWriteChunkSize) {
        size_t n = std::min(kWriteChunkSize, bytes.size() - at);
        if (!backend.Write(fd, bytes.subspan(at, n), error)) return fail(true);
    }
    // The content must reach the disk before the rename, or a crash could leave the target's name
    // on an incomplete file.
    if (!backend.Sync(fd, error)) return fail(true);
    // After a failed close the descriptor is not closed again, because its number may already
    // belong to another file.
    if (!backend.Close(fd, error)) return fail(false);
    if (!backend.Rename(temporary, target, error)) return fail(false);
    // The new file is in place; only its durability across a power loss depends on this.
    return backend.SyncDirectory(target.parent_path(), error);
}

}  // namespace Ovani::Utility
