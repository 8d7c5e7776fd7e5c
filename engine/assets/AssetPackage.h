#pragma once
// The addressable-asset package: catalogues (locators) registered in order, loads and
// instantiations by key, download sizes and dependency downloads, and the on-disk bundle cache.
// Every call returns its own operation, which completes in a later frame's update pass (never
// inside the call) and is released once by its owner. The package counts no references.
//
// Bundles of a packaged catalogue are read where they lie; bundles of a remote catalogue come
// through the content transport, are checked against the catalogue's size and SHA-256 and only
// then written to the cache, so a bundle that does not match never enters it.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/AssetResult.h"
#include "engine/assets/Catalogue.h"
#include "engine/core/Object.h"
#include "engine/core/RecycledFrames.h"
#include "engine/core/SmallFunction.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace Engine {

class World;
class SceneObject;
class ContentTransport;
class AssetPackage;

enum class AsyncOperationStatus { None = 0, Succeeded = 1, Failed = 2 };

class AssetOperation {
public:
    using Callback = SmallFunction<void(AssetOperation&)>;

    // False once released (and for the invalid operations fault injection makes).
    bool IsValid() const { return valid_; }
    AsyncOperationStatus Status() const { return status_; }
    bool IsDone() const { return status_ != AsyncOperationStatus::None; }
    // An asset, an instance, a catalogue, a size or nothing.
    const AssetResult& Result() const { return result_; }
    float PercentComplete() const;
    std::exception_ptr OperationException() const { return exception_; }
    const std::string& DebugName() const { return keptDebugName_ ? *keptDebugName_ : debugName_; }

    // Called once when the operation completes; it never completes inside the call that made it.
    void OnCompleted(Callback callback) { completed_.push_back(std::move(callback)); }
    // Called once when the operation is released.
    void OnDestroyed(Callback callback) { destroyed_.push_back(std::move(callback)); }

private:
    friend class AssetPackage;
    struct Work;
    const std::string& key() const { return keptKey_ ? *keptKey_ : key_; }
    std::shared_ptr<Work> work_;
    // A key the registered catalogues hold, and the name made of it, are read from the kept
    // names (a battle loads the same few keys again and again); any other key is the
    // operation's own copy.
    std::string debugName_;
    std::string key_;
    const std::string* keptDebugName_ = nullptr;
    const std::string* keptKey_ = nullptr;
    AsyncOperationStatus status_ = AsyncOperationStatus::None;
    AssetResult result_;
    std::exception_ptr exception_;
    RecycledFrames::Vector<Callback> completed_;
    RecycledFrames::Vector<Callback> destroyed_;
    int64_t startFrame_ = 0;
    int64_t notBeforeFrame_ = 0;
    bool valid_ = true;
    bool isInstance_ = false;
    bool hang_ = false;
};
using AssetOperationPtr = std::shared_ptr<AssetOperation>;

struct InstantiationParameters {
    SceneObject* parent = nullptr;
    bool instantiateInWorldSpace = false;
    bool setPositionRotation = false;
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
};

// Faults a test can give one key.
enum class AssetFault {
    None,
    Delay,             // completes `frames` frames later than it would
    Fail,              // completes failed
    Hang,              // never completes
    NullOperation,     // the call yields no operation
    InvalidOperation,  // the call yields an operation that is not valid
    Throw,             // the call throws
    NullResult,        // succeeds with no result
};

// The on-disk cache of downloaded bundles: one folder, files named by bundle id and hash.
class AssetCache {
public:
    explicit AssetCache(std::filesystem::path folder) : folder_(std::move(folder)) {}
    bool ready() const { return true; }
    const std::filesystem::path& folder() const { return folder_; }
    void set_folder(std::filesystem::path folder) { folder_ = std::move(folder); }
    bool Has(const BundleInfo& bundle) const;
    std::filesystem::path PathOf(const BundleInfo& bundle) const;
    // Every cache folder (there is one).
    std::vector<std::filesystem::path> CachePaths() const { return {folder_}; }
    // Drops every cached bundle; false when a file could not be removed.
    bool ClearAll();
    // The bundle ids with a file in the cache.
    std::vector<std::string> List() const;

private:
    std::filesystem::path folder_;
};

class AssetPackage {
public:
    explicit AssetPackage(World& world);
    ~AssetPackage();
    AssetPackage(const AssetPackage&) = delete;
    AssetPackage& operator=(const AssetPackage&) = delete;

    // The current world's package.
    static AssetPackage& Current();

    void SetTransport(std::shared_ptr<ContentTransport> transport) { transport_ = std::move(transport); }
    // The packaged catalogue the initialisation reads (default: streaming assets/aa/catalog.json).
    void SetPackagedCatalogue(std::filesystem::path path) { packagedCatalogue_ = std::move(path); }

    int maxConcurrentWebRequests() const { return maxWebRequests_; }
    // At least one request always runs, whatever is asked.
    void SetMaxConcurrentWebRequests(int count) { maxWebRequests_ = count < 1 ? 1 : count; }

    // Reads the packaged catalogue and registers it; the result is its location map.
    AssetOperationPtr InitializeAsync();

    const std::vector<std::shared_ptr<ResourceLocationMap>>& ResourceLocators() const { return locators_; }
    void AddResourceLocator(std::shared_ptr<ResourceLocationMap> locator);
    void RemoveResourceLocator(const std::shared_ptr<ResourceLocationMap>& locator);
    void ClearResourceLocators() { locators_.clear(); }
    // The first registered location of a key.
    const ResourceLocation* Locate(const std::string& key) const;

    AssetOperationPtr LoadContentCatalogAsync(const std::string& url);
    // Bytes still to fetch for the key's bundles.
    AssetOperationPtr GetDownloadSizeAsync(const std::string& key);
    AssetOperationPtr DownloadDependenciesAsync(const std::string& key);
    // `type` is the kind the caller expects (template, text, data) or empty for any.
    AssetOperationPtr LoadAssetAsync(const std::string& key, const std::string& type = {});
    AssetOperationPtr InstantiateAsync(const std::string& key, const InstantiationParameters& parameters);
    void Release(const AssetOperationPtr& op);
    // Releases an instantiation and destroys its instance when it is still alive.
    void ReleaseInstance(const AssetOperationPtr& op);

    AssetCache& cache() { return cache_; }

    void SetFault(const std::string& key, AssetFault fault, int frames = 0);
    void ClearFaults() { faults_.clear(); }

    // Debug names of the operations made and not yet released.
    std::vector<std::string> LiveOperations() const;
    size_t liveOperationCount() const { return live_.size(); }

private:
    struct Fault {
        AssetFault kind = AssetFault::None;
        int frames = 0;
    };
    struct BundleFetch;
    struct ParsedBundle;
    // The bundle's parsed document, kept from the last read while the file stays the same.
    std::shared_ptr<const ParsedBundle> Parsed(const BundleInfo& bundle);
    AssetOperationPtr Make(std::string_view name, const std::string& key, bool faultable);
    void Pump();
    void Complete(AssetOperation& op);
    std::shared_ptr<BundleFetch> Acquire(const std::shared_ptr<const BundleInfo>& bundle);
    void StartQueuedFetches();
    std::shared_ptr<Object> ReadAsset(const ResourceLocation& location, const std::string& type);
    void Fail(AssetOperation& op, const std::string& why);

    World& world_;
    uint64_t handler_ = 0;
    std::shared_ptr<ContentTransport> transport_;
    std::filesystem::path packagedCatalogue_;
    std::vector<std::shared_ptr<ResourceLocationMap>> locators_;
    std::vector<AssetOperationPtr> pending_;
    // The list a pass goes through, kept between passes (a pass within a completion takes an
    // empty one of its own), so that a frame that completes loads does not copy the pending list.
    std::vector<AssetOperationPtr> spareRound_;
    std::vector<AssetOperationPtr> live_;
    std::unordered_map<std::string, Fault> faults_;
    std::unordered_map<std::string, std::shared_ptr<BundleFetch>> fetches_;
    // The look-up key of the fetch asked for, built in place each time.
    std::string fetchKey_;
    std::vector<std::shared_ptr<BundleFetch>> fetchQueue_;
    int activeFetches_ = 0;
    int maxWebRequests_ = 1;
    AssetCache cache_;
    // A bundle holds many assets and a battle loads them one at a time: the last few bundles read
    // are kept parsed (the newest first), so that each asset does not read and parse the whole
    // file again.
    std::vector<std::shared_ptr<const ParsedBundle>> parsed_;
};

}  // namespace Engine
