#pragma once
// The few file operations the local store needs, behind an interface, so that a test can stop a
// write after any step and see what a killed process leaves on disk.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Ovani::Utility {

using Bytes = std::vector<uint8_t>;

class IFileBackend {
public:
    virtual ~IFileBackend() = default;

    // Each returns false (and leaves a reason in `error`) when the operation failed.
    virtual bool CreateDirectories(const std::filesystem::path& dir, mode_t mode, std::string& error) = 0;
    // Opens for writing, creating with `mode` and truncating; -1 on failure.
    virtual int OpenForWrite(const std::filesystem::path& file, mode_t mode, std::string& error) = 0;
    virtual bool Write(int fd, std::span<const uint8_t> bytes, std::string& error) = 0;
    virtual bool Sync(int fd, std::string& error) = 0;
    virtual bool Close(int fd, std::string& error) = 0;
    virtual bool Rename(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) = 0;
    virtual bool SyncDirectory(const std::filesystem::path& dir, std::string& error) = 0;
    virtual bool Remove(const std::filesystem::path& file) = 0;
    // The whole file, or nothing when it is missing or cannot be read.
    virtual std::optional<Bytes> ReadAll(const std::filesystem::path& file) = 0;
};

// The real thing, over POSIX calls.
class PosixFileBackend : public IFileBackend {
public:
    bool CreateDirectories(const std::filesystem::path& dir, mode_t mode, std::string& error) override;
    int OpenForWrite(const std::filesystem::path& file, mode_t mode, std::string& error) override;
    bool Write(int fd, std::span<const uint8_t> bytes, std::string& error) override;
    bool Sync(int fd, std::string& error) override;
    bool Close(int fd, std::string& error) override;
    bool Rename(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) override;
    bool SyncDirectory(const std::filesystem::path& dir, std::string& error) override;
    bool Remove(const std::filesystem::path& file) override;
    std::optional<Bytes> ReadAll(const std::filesystem::path& file) override;

    static PosixFileBackend& Shared();
    // The same for holders that keep their backend shared. The device's files live as long as
    // the process: the pointer owns nothing.
    static std::shared_ptr<IFileBackend> SharedHeld();
};

// Bytes handed to one Write call at most; a larger file takes several.
inline constexpr size_t kWriteChunkSize = 64 * 1024;

// Replaces `target` so that a crash at any point leaves either the old or the new file: the bytes
// go to a temporary file beside it, which is flushed to disk, closed and renamed over the target;
// then the folder is flushed so the rename itself survives a power loss. False (with the reason)
// on any failure, after removing the temporary file where the backend still allows it.
bool WriteFileAtomically(IFileBackend& backend, const std::filesystem::path& target, std::span<const uint8_t> bytes,
                         mode_t fileMode, std::string& error);

}  // namespace Ovani::Utility
