#pragma once
// The seams through which the load cycle reaches the outside: the master list request, the
// download of one table file and the local cache files. Each is asynchronous on the frame loop
// (its task ends on the main thread); tests put in-memory fakes in their place.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/master/MasterEnums.h"
#include "data/master/MasterFile.h"
#include "data/storage/FileBackend.h"
#include "engine/loop/Task.h"

namespace Ovani::Master {

class IMasterListSource {
public:
    virtual ~IMasterListSource() = default;
    // The list reply, or nothing when the request did not succeed (its errors and retries are
    // the request pipeline's).
    virtual Engine::Task<std::optional<MasterListReply>> RequestMasterList(Language language) = 0;
};

class IMasterFileFetcher {
public:
    virtual ~IMasterFileFetcher() = default;
    // GET of one table file at an absolute URL: the body on success, nothing when the request
    // ended without one. Transport failures may also throw.
    virtual Engine::Task<std::optional<std::vector<uint8_t>>> Fetch(std::string url, std::string masterName) = 0;
};

// What a cache write came to.
enum class CacheWrite { Written, NoSpace, Failed };

// The cache files, one per table name. Load, Write and Remove are called on the thread pool,
// several at once for different names.
class IMasterCacheStore {
public:
    virtual ~IMasterCacheStore() = default;
    // The whole file, or nothing when there is none or it cannot be read.
    virtual std::optional<std::vector<uint8_t>> Load(const std::string& name) = 0;
    // Replaces the file (after the store's own log line when it could not).
    virtual CacheWrite Write(const std::string& name, const std::vector<uint8_t>& bytes) = 0;
    virtual void Remove(const std::string& name) = 0;
    // Removes every cache file.
    virtual void Clear() = 0;
};

// The cache in a folder: <root>/data/<md5 of "Master">/<md5 of the table name>.dat, hex digits
// in lower case, so no table name ever becomes part of a path. A write goes through the file
// store's atomic write (written aside, flushed to disk, renamed, the folder flushed), so a power
// loss leaves the old file or the new one, and is refused when the storage lacks the room.
class MasterFileCache : public IMasterCacheStore {
public:
    // root: the application's persistent data folder. Made on the main thread: it takes the
    // client's file backend and free-space query.
    explicit MasterFileCache(std::string root);

    std::optional<std::vector<uint8_t>> Load(const std::string& name) override;
    CacheWrite Write(const std::string& name, const std::vector<uint8_t>& bytes) override;
    void Remove(const std::string& name) override;
    void Clear() override;

    std::string Folder() const;
    std::string PathOf(const std::string& name) const;

private:
    std::string root_;
    std::shared_ptr<Utility::IFileBackend> backend_;
    std::function<int64_t(const std::filesystem::path&)> freeSpace_;
};

}  // namespace Ovani::Master
