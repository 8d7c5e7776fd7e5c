#pragma once
// The local file store: three storage folders under the device folders, and in each a folder and
// file per (folder name, file name) pair whose names are the MD5 of the given names, so that no
// text of a caller (a table name, a player's input) ever shapes a path.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "data/storage/FileBackend.h"
#include "engine/core/Event.h"
#include "engine/loop/Task.h"

namespace Engine {
class MainThreadChannel;
}

namespace Ovani::Utility {

class FileUtil {
public:
    enum class FolderPathType { Data = 0, Cache = 1, SaveData = 2 };

    // What a failed checked write tells the player (posted to the main thread).
    enum class StorageMessage { LowStorage, WriteError };

    static constexpr std::string_view kDefaultExtension = ".dat";

    // Records the calling thread as the main thread, fixes the three roots under the current
    // world's device folders and creates the missing ones. The save folder is private to the
    // user (0700), and so is every file written into it (0600).
    static void Initialize();
    static bool IsInitialized();

    static std::string GetRootPath(FolderPathType type);
    // Lower-case hexadecimal MD5 of the UTF-8 text; the empty text for an empty name.
    static std::string HashName(std::string_view name);
    // Lower-case hexadecimal MD5 of the bytes (32 digits, an empty text included).
    static std::string Md5Hex(std::string_view bytes);
    // root + MD5(folder) + "/" + MD5(file) + extension. An empty folder name puts the file in the
    // root itself (the empty hash, without an empty path segment).
    static std::string GetFilePath(FolderPathType type, std::string_view folderName, std::string_view fileName,
                                   std::string_view extension = kDefaultExtension);
    static std::string GetFolderPath(FolderPathType type, std::string_view folderName);

    // The file's bytes, or nothing when it is missing or cannot be read (never throws).
    static Engine::Task<std::optional<Bytes>> LoadFileAsync(FolderPathType type, std::string folderName,
                                                            std::string fileName);
    // Writes (atomically) and returns true. False on every failure; with `checkError` the player
    // is also told: too little free space (nothing is written) or a failed write.
    static Engine::Task<bool> WriteFileAsync(FolderPathType type, std::string folderName, std::string fileName,
                                             Bytes data, bool checkError);
    // Everything one write needs, taken from the client on its main thread, so that the thread
    // pool that runs the write never reads the client's services (they are not thread-safe).
    struct WriteTarget {
        // Shared, so a write in hand keeps its backend whatever the caller sets meanwhile.
        std::shared_ptr<IFileBackend> backend;
        std::filesystem::path folder, file;
        mode_t folderMode = 0755, fileMode = 0644;
        std::function<int64_t(const std::filesystem::path&)> freeSpace;
        std::shared_ptr<Engine::MainThreadChannel> channel;
        Engine::Event<void(StorageMessage)>* messages = nullptr;
        // Any thread. See WriteFileAsync.
        bool Write(std::span<const uint8_t> data, bool checkError) const;
        // Any thread: the free-space check and the write, without telling the player; what went
        // wrong, or nothing when the file was written.
        std::optional<StorageMessage> TryWrite(std::span<const uint8_t> data) const;
    };
    static WriteTarget PrepareWrite(FolderPathType type, std::string_view folderName, std::string_view fileName);

    // The same on the calling thread, which must be the main thread.
    static std::optional<Bytes> LoadFile(FolderPathType type, std::string_view folderName, std::string_view fileName);
    static bool WriteFile(FolderPathType type, std::string_view folderName, std::string_view fileName,
                          std::span<const uint8_t> data, bool checkError);
    // Deletes every file below the hashed folder, then its empty sub-folders shortest path first;
    // the hashed folder itself stays. Errors on single entries are skipped.
    static void DeleteFolder(FolderPathType type, std::string_view folderName);

    // Hooks of the current client: the file backend (a test injects faults), the free-space
    // query, and the event the storage messages are raised on (on the main thread). The backend
    // is shared: the client and every load or write in hand keep it, so it outlives them whatever
    // the caller does with its own reference; none sets the device's files back.
    static void SetBackend(std::shared_ptr<IFileBackend> backend);
    static IFileBackend& Backend();
    // The same, held: for work that may outlive the current call (the pool's, a cache store).
    static std::shared_ptr<IFileBackend> SharedBackend();
    static void SetFreeSpaceQuery(std::function<int64_t(const std::filesystem::path&)> query);
    // The current client's free-space query, or the device's own when none is set (or there is
    // no client).
    static std::function<int64_t(const std::filesystem::path&)> FreeSpaceQuery();
    static Engine::Event<void(StorageMessage)>& OnStorageMessage();
    // Tells the player as a checked write does: raises OnStorageMessage on the main thread (any
    // thread may call this).
    static void PostStorageMessage(StorageMessage message);
    static std::thread::id MainThreadId();

    static mode_t FolderMode(FolderPathType type);
    static mode_t FileMode(FolderPathType type);
};

// The free space of the device's storage.
class FileUtilPlugin {
public:
    // Free bytes of the cache and persistent folders, through the client's free-space query when
    // one is set. Two folders on one filesystem count once, so a download that does not fit is
    // not started. `log` writes the figure to the log.
    static int64_t GetAvailableStorageSize(bool log);
    // Free bytes of the filesystem holding `path` (-1 when it cannot be asked).
    static int64_t GetFreeSpace(const std::filesystem::path& path);
};

}  // namespace Ovani::Utility
