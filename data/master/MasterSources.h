#pragma once
// The seams through which the load cycle reaches the outside: the master list request, the
// download of one table file and the local cache files. Each is asynchronous on the frame loop
// (its task ends on the main thread); tests put in-memory fakes in their place.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/master/MasterEnums.h"
#include "data/master/MasterFile.h"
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

// The cache files, one per table name.
class IMasterCacheStore {
public:
    virtual ~IMasterCacheStore() = default;
    // The whole file, or nothing when there is none or it cannot be read.
    virtual std::optional<std::vector<uint8_t>> Load(const std::string& name) = 0;
    // Replaces the file; false (after the store's own error line) when it could not be written.
    virtual bool Write(const std::string& name, const std::vector<uint8_t>& bytes) = 0;
    virtual void Remove(const std::string& name) = 0;
    // Removes every cache file.
    virtual void Clear() = 0;
};

// The cache in a folder: <root>/data/<md5 of "Master">/<md5 of the table name>.dat, hex digits
// in lower case, so no table name ever becomes part of a path.
class MasterFileCache : public IMasterCacheStore {
public:
    // root: the application's persistent data folder.
    explicit MasterFileCache(std::string root);

    std::optional<std::vector<uint8_t>> Load(const std::string& name) override;
    bool Write(const std::string& name, const std::vector<uint8_t>& bytes) override;
    void Remove(const std::string& name) override;
    void Clear() override;

    std::string Folder() const;
    std::string PathOf(const std::string& name) const;

private:
    std::string root_;
};

}  // namespace Ovani::Master
