#pragma once
// In-memory stand-ins for the seams of the master load cycle: a list source, a file server that
// answers one frame later and counts what is in flight, and a cache store in memory.
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/master/MasterSources.h"
#include "engine/loop/Task.h"

namespace master_test {

struct FakeListSource : Ovani::Master::IMasterListSource {
    std::optional<Ovani::Master::MasterListReply> reply;
    std::vector<Ovani::Master::Language> languages;
    Engine::Task<std::optional<Ovani::Master::MasterListReply>> RequestMasterList(
        Ovani::Master::Language language) override {
        languages.push_back(language);
        co_await Engine::NextFrame();
        co_return reply;
    }
};

struct FakeFileServer : Ovani::Master::IMasterFileFetcher {
    std::map<std::string, std::vector<uint8_t>> files;  // by absolute URL
    std::set<std::string> bodyless;                      // answered without a body
    std::vector<std::string> requested;
    int inFlight = 0;
    int maxInFlight = 0;

    Engine::Task<std::optional<std::vector<uint8_t>>> Fetch(std::string url, std::string) override {
        requested.push_back(url);
        maxInFlight = std::max(maxInFlight, ++inFlight);
        co_await Engine::DelayFrame(2);
        --inFlight;
        if (bodyless.count(url)) co_return std::nullopt;
        auto it = files.find(url);
        if (it == files.end()) co_return std::nullopt;
        co_return it->second;
    }
};

// Called from the thread pool, as the real store is; the test reads it once the cycle is idle.
struct MemoryCacheStore : Ovani::Master::IMasterCacheStore {
    std::mutex mutex;
    std::map<std::string, std::vector<uint8_t>> files;
    std::set<std::string> unreadable;
    std::optional<std::vector<uint8_t>> Load(const std::string& name) override {
        std::lock_guard<std::mutex> lock(mutex);
        if (unreadable.count(name)) throw std::runtime_error("read error");
        auto it = files.find(name);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
    Ovani::Master::CacheWrite Write(const std::string& name, const std::vector<uint8_t>& bytes) override {
        std::lock_guard<std::mutex> lock(mutex);
        files[name] = bytes;
        return Ovani::Master::CacheWrite::Written;
    }
    void Remove(const std::string& name) override {
        std::lock_guard<std::mutex> lock(mutex);
        files.erase(name);
    }
    void Clear() override {
        std::lock_guard<std::mutex> lock(mutex);
        files.clear();
    }
};

// A folder under the system's temporary folder, removed with this object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace master_test
