#pragma once
// The single gate to assets: a default catalogue and at most one remote catalogue (the newest
// wins for every key; the default can be restored exactly), the set of known keys, download
// groups ("<group>$$DLTarget$$" keys) with their remaining sizes, and one handle type with error
// codes for every request. Loads and instantiations run through one pipeline of key checks.
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "assets/assetsystem/Handle.h"
#include "engine/assets/AssetPackage.h"
#include "engine/assets/AssetReference.h"
#include "engine/assets/AssetTypes.h"
#include "engine/core/KeptNames.h"
#include "engine/core/RecycledFrames.h"
#include "engine/core/SmallFunction.h"
#include "framework/SingletonComponent.h"

namespace Ovani::AssetSystem {

class AssetManager;

// The key of a request: none, an address, or an asset reference.
struct AssetKey {
    enum class Kind { None, Address, Reference } kind = Kind::None;
    std::string address;
    Engine::AssetReference reference;
    // An address kept for the process (one of Engine::KeptNames), read in place of `address`: a
    // request's key is copied into its handle, and a kept one is copied without its text.
    const std::string* keptAddress = nullptr;
    // A reference's runtime key kept so too, read in place of `reference`'s: the battle's pools
    // load the same few references wave after wave.
    const std::string* keptRuntimeKey = nullptr;

    static AssetKey Of(std::string a) {
        AssetKey key;
        key.kind = Kind::Address;
        key.address = std::move(a);
        return key;
    }
    static AssetKey Of(const Engine::AssetReference& r) {
        AssetKey key;
        key.kind = Kind::Reference;
        key.reference = r;
        return key;
    }
    // A reference whose runtime key is kept for the process (an asset's, from a bounded set).
    static AssetKey OfKept(const Engine::AssetReference& r) {
        AssetKey key;
        key.kind = Kind::Reference;
        key.keptRuntimeKey = &Engine::KeptNames::Get(r.RuntimeKey());
        return key;
    }
    static AssetKey OfKept(const std::string& kept) {
        AssetKey key;
        key.kind = Kind::Address;
        key.keptAddress = &kept;
        return key;
    }
    bool IsNone() const { return kind == Kind::None; }
    const std::string& Address() const { return keptAddress ? *keptAddress : address; }
    const std::string& RuntimeKey() const { return keptRuntimeKey ? *keptRuntimeKey : reference.RuntimeKey(); }
    // The package key: the address or the runtime key.
    const std::string& PackageKey() const { return kind == Kind::Reference ? RuntimeKey() : Address(); }
};

class HandleImpl : public Handle, public std::enable_shared_from_this<HandleImpl> {
public:
    using Callback = Engine::SmallFunction<void(Handle&)>;

    ~HandleImpl() override;

    // Handles alive in the process: a frame left awaiting one at its world's end keeps it.
    static size_t LiveCount();

    bool IsDone() const override { return isDone_; }
    bool IsDisposed() const override { return isDisposed_; }
    ErrorCode Error() const override { return error_; }
    void Dispose() override;

    virtual void SetError(ErrorCode error, const AssetKey* key, std::exception_ptr exception = nullptr);
    void AddOnCompleted(Callback callback) {
        if (callback) onCompleted_.push_back(std::move(callback));
    }
    // Runs once: pre-check, callbacks (IsDone still false), post step, then resumes awaiters
    // (frees them instead once the manager's waits have ended).
    void Complete();
    // The frames awaiting this handle, handed over (the handle forgets them).
    Engine::RecycledFrames::Vector<std::coroutine_handle<>> TakeAwaiters() {
        Engine::RecycledFrames::Vector<std::coroutine_handle<>> taken = std::move(completeAwaiter_);
        completeAwaiter_.clear();
        return taken;
    }

protected:
    explicit HandleImpl(AssetManager* manager);
    virtual void OnPreCompleted() {}
    virtual void OnPostCompleted() {}
    virtual void Release() = 0;
    void AddContinuation(std::coroutine_handle<> continuation) override;
    AssetManager* manager() const;
    // Resumes the frames awaiting the handle, or frees them unresumed once the manager's waits
    // have ended.
    void ResumeAwaiters();

    Engine::Ref<Engine::Component> manager_;
    bool isDone_ = false;
    bool isDisposed_ = false;
    ErrorCode error_ = ErrorCode::None;
    // Made for every request: their room is kept for the next handle.
    Engine::RecycledFrames::Vector<Callback> onCompleted_;
    Engine::RecycledFrames::Vector<std::coroutine_handle<>> completeAwaiter_;
};

// No operation; completes one frame after it is made; carries the errors of refused requests.
class EmptyHandle : public HandleImpl {
public:
    explicit EmptyHandle(AssetManager* manager);
    std::any Result() const override { return {}; }
    float Progress() const override { return isDone_ ? 1.0f : 0.0f; }

protected:
    void Release() override {}
};

// Completes after every member; disposing it disposes them.
class UnionHandle : public HandleImpl {
public:
    explicit UnionHandle(AssetManager* manager);
    void Add(HandlePtr member);
    std::any Result() const override { return handles_; }
    float Progress() const override;
    const std::vector<HandlePtr>& members() const { return handles_; }

protected:
    void Release() override;

private:
    friend class AssetManager;
    std::vector<HandlePtr> handles_;
    std::deque<HandlePtr> waitings_;
};

// One package operation and its key.
class OperationHandle : public HandleImpl {
public:
    std::any Result() const override;
    const Engine::AssetResult* StoredResult() const override;
    float Progress() const override;
    const Engine::AssetOperationPtr& Op() const { return op_; }
    const AssetKey& Key() const { return key_; }
    void SetError(ErrorCode error, const AssetKey* key, std::exception_ptr exception = nullptr) override;
    // Stores the operation and key and listens for the operation's end.
    void Initialize(Engine::AssetOperationPtr op, AssetKey key);

protected:
    using HandleImpl::HandleImpl;
    void Release() override;
    virtual void Release(const Engine::AssetOperationPtr& op);

    Engine::AssetOperationPtr op_;
    AssetKey key_;
};

class ReleaseOnlyHandle : public OperationHandle {
public:
    explicit ReleaseOnlyHandle(AssetManager* manager) : OperationHandle(manager) {}
};

class LoadHandle : public OperationHandle {
public:
    explicit LoadHandle(AssetManager* manager) : OperationHandle(manager) {}

protected:
    void OnPreCompleted() override;
};

class InstanceHandle : public OperationHandle {
public:
    explicit InstanceHandle(AssetManager* manager) : OperationHandle(manager) {}

protected:
    void OnPreCompleted() override;
    void OnPostCompleted() override;
    void Release(const Engine::AssetOperationPtr& op) override;
};

// Added to every instantiated object: its destruction disposes the instance's handle.
class DestroyDispatcher : public Engine::Component {
public:
    Engine::RecycledFrames::Vector<Engine::SmallFunction<void()>> DestroyEvent;
    void OnDestroy() override;
};

class AssetManager : public Framework::SingletonComponent<AssetManager> {
public:
    static constexpr std::string_view DownloadTargetSuffix = "$$DLTarget$$";

    // Above 0: operation handles complete that many seconds after their operation.
    float LoadDelayTime = 0.0f;

    ~AssetManager() override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    bool IsInitialized() const;

    HandlePtr SetServiceAsync(const std::string& host, bool isRemoveLocalCatalog,
                              HandleImpl::Callback callback = nullptr);
    void ResetService();
    int64_t GetDownloadSize(const std::string& dlTarget) const;
    HandlePtr DownloadAsync(const std::string& dlTarget, HandleImpl::Callback callback = nullptr);
    HandlePtr ClearCacheAsync(HandleImpl::Callback callback = nullptr);
    bool IsExist(std::string_view path) const;
    bool IsExist(const Engine::AssetReference& reference) const;
    void ReleaseAll();

    // Loads by path (its address) or reference. T is the asset's shared_ptr type.
    template <class T>
    HandlePtr LoadAsync(std::string_view path, std::function<void(T, Handle&)> callback = nullptr,
                        HandleImpl::Callback onDestroyed = nullptr) {
        return Load(AddressKey(path), KindOf<T>(), Typed<T>(std::move(callback)), std::move(onDestroyed));
    }
    template <class T>
    HandlePtr LoadAsync(const Engine::AssetReference& reference, std::function<void(T, Handle&)> callback = nullptr,
                        HandleImpl::Callback onDestroyed = nullptr) {
        return Load(AssetKey::OfKept(reference), KindOf<T>(), Typed<T>(std::move(callback)), std::move(onDestroyed));
    }

    using InstanceCallback = std::function<void(Engine::SceneObject*, Handle&)>;
    HandlePtr InstantiateAsync(std::string_view path, InstanceCallback callback = nullptr,
                               HandleImpl::Callback onDestroyed = nullptr);
    HandlePtr InstantiateAsync(std::string_view path, Engine::SceneObject* parent, bool instantiateInWorldSpace = false,
                               InstanceCallback callback = nullptr, HandleImpl::Callback onDestroyed = nullptr);
    HandlePtr InstantiateAsync(std::string_view path, const Engine::Vector3& position,
                               const Engine::Quaternion& rotation, Engine::SceneObject* parent = nullptr,
                               InstanceCallback callback = nullptr, HandleImpl::Callback onDestroyed = nullptr);
    HandlePtr InstantiateAsync(const Engine::AssetReference& reference, InstanceCallback callback = nullptr,
                               HandleImpl::Callback onDestroyed = nullptr);
    HandlePtr InstantiateAsync(const Engine::AssetReference& reference, Engine::SceneObject* parent,
                               bool instantiateInWorldSpace = false, InstanceCallback callback = nullptr,
                               HandleImpl::Callback onDestroyed = nullptr);
    HandlePtr InstantiateAsync(const Engine::AssetReference& reference, const Engine::Vector3& position,
                               const Engine::Quaternion& rotation, Engine::SceneObject* parent = nullptr,
                               InstanceCallback callback = nullptr, HandleImpl::Callback onDestroyed = nullptr);

    // Every backslash to "/", then lower case.
    static std::string PathToAddress(std::string_view path);
    // The catalogue address for a host (with a time stamp only for "https://" hosts).
    static std::string CatalogueAddress(const std::string& host);
    // The package's web-request limit for a processor count: one less, never below one.
    static int WebRequestLimit(int processorCount) { return processorCount - 1 < 1 ? 1 : processorCount - 1; }

    // Internals used by the handles and tests.
    void ReleaseHandle(HandleImpl* handle);
    size_t liveHandleCount() const { return handles_.size(); }
    const std::unordered_set<std::string>& keys() const { return keys_; }
    const std::map<std::string, int64_t>& downloadSizes() const { return downloadSizes_; }
    const std::shared_ptr<Engine::ResourceLocationMap>& defaultLocator() const { return defaultLocator_; }
    size_t addedLocatorCount() const { return addedLocators_.size(); }
    void WatchInstance(std::shared_ptr<HandleImpl> handle, Engine::Ref<Engine::SceneObject> instance);
    void CompleteLater(std::shared_ptr<HandleImpl> handle, float seconds);

    // The world's end, before any of its services or scenes go, and this object's own end: the
    // frames awaiting its handles are freed unresumed, and from then on a handle that completes
    // or goes frees the frames awaiting it instead of resuming them into what is being torn down.
    void EndWaits();
    bool waitsEnded() const { return waitsEnded_; }

private:
    friend class EmptyHandle;
    friend class UnionHandle;

    using PackageCall = Engine::SmallFunction<Engine::AssetOperationPtr(const std::string& key)>;
    enum class Kind { ReleaseOnly, Load, Instance };

    template <class T>
    static std::string KindOf() {
        using U = typename detail::IsSharedPtr<T>::element;
        if constexpr (std::is_base_of_v<Engine::PrefabAsset, U>) return "template";
        else if constexpr (std::is_base_of_v<Engine::TextAsset, U>) return "text";
        else if constexpr (std::is_base_of_v<Engine::DataAsset, U>) return "data";
        else return "";
    }
    template <class T>
    static HandleImpl::Callback Typed(std::function<void(T, Handle&)> callback) {
        if (!callback) return nullptr;
        return [callback = std::move(callback)](Handle& h) { callback(h.GetResult<T>(), h); };
    }
    // The key of a path's address. The paths asked for are the game's asset paths, a bounded set:
    // each address is kept once, so that no later request of it makes its text again.
    static AssetKey AddressKey(std::string_view path);

    HandlePtr Load(AssetKey key, const std::string& kind, HandleImpl::Callback callback,
                   HandleImpl::Callback onDestroyed);
    HandlePtr Instantiate(AssetKey key, const Engine::InstantiationParameters& parameters, InstanceCallback callback,
                          HandleImpl::Callback onDestroyed);

    bool KeyTest(const AssetKey& key) const;
    std::shared_ptr<HandleImpl> LoadAndCheck(Kind kind, const AssetKey& key, const PackageCall& call,
                                             HandleImpl::Callback callback, HandleImpl::Callback onDestroyed);
    std::shared_ptr<HandleImpl> InvokeAndCheck(Kind kind, const Engine::SmallFunction<Engine::AssetOperationPtr()>& call,
                                               HandleImpl::Callback callback, HandleImpl::Callback onDestroyed,
                                               const AssetKey& key);
    std::shared_ptr<OperationHandle> CreateOperationHandle(Kind kind, Engine::AssetOperationPtr op,
                                                           const AssetKey& key, HandleImpl::Callback callback,
                                                           HandleImpl::Callback onDestroyed);
    std::shared_ptr<HandleImpl> CreateErrorHandle(ErrorCode error, HandleImpl::Callback callback,
                                                  const AssetKey* key, std::exception_ptr exception = nullptr);
    std::shared_ptr<HandleImpl> CreateEmptyHandle(HandleImpl::Callback callback);
    std::shared_ptr<UnionHandle> CreateUnionHandle(HandleImpl::Callback callback);
    void ForceOperationRelease(Kind kind, const Engine::AssetOperationPtr& op);
    std::shared_ptr<OperationHandle> MakeHandle(Kind kind);
    // No longer ended with the world: this object ends its own waits.
    void LeaveWorldEnd();

    void AddLocator(const std::shared_ptr<Engine::ResourceLocationMap>& locator);
    void ResetLocator();
    void ClearLocator();
    void UpdateLocatorCache();
    std::shared_ptr<UnionHandle> UpdateDownloadSizeAsync(HandleImpl::Callback callback);

    Engine::AssetPackage& package() const;
    int64_t frame() const;

    bool isAwaken_ = false;
    bool waitsEnded_ = false;
    Engine::World* world_ = nullptr;  // whose end ends the waits
    Engine::AssetOperationPtr initializeOp_;
    std::vector<std::shared_ptr<HandleImpl>> handles_;
    std::unordered_set<std::string> keys_;
    std::map<std::string, int64_t> downloadSizes_;
    std::shared_ptr<Engine::ResourceLocationMap> defaultLocator_;
    std::unordered_map<std::string, std::vector<Engine::ResourceLocation>> removedDefaultLocations_;
    std::vector<std::shared_ptr<Engine::ResourceLocationMap>> addedLocators_;
    std::string lastServiceHostUrl_;
    bool lastServiceRemoveLocalCatalog_ = false;

    // Per-frame work that the original runs as routines on this object.
    struct FrameWaiter {
        std::weak_ptr<HandleImpl> handle;
        int64_t frame;
    };
    struct TimedCompletion {
        std::weak_ptr<HandleImpl> handle;
        float remaining;
    };
    struct InstanceWatch {
        std::weak_ptr<HandleImpl> handle;
        Engine::Ref<Engine::SceneObject> instance;
        int64_t frame;
    };
    std::vector<FrameWaiter> emptyWaits_;
    std::vector<FrameWaiter> unionWaits_;
    std::vector<TimedCompletion> timed_;
    std::vector<InstanceWatch> watches_;
};

}  // namespace Ovani::AssetSystem
