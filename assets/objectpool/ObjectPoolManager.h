#pragma once
// The battle's owner of the scene-object assets its objects are made from. Each asset is loaded
// once through the asset service and counted per loader; instances are handed out from a
// permanent and a temporary pool (a released instance is reused before a new one is made) and
// taken back when their owners release them. Tables map the battle's ids to asset references.
#include <atomic>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "assets/assetsystem/Handle.h"
#include "assets/objectpool/BulletLookupTable.h"
#include "assets/objectpool/PoolTables.h"
#include "engine/assets/AssetReference.h"
#include "engine/assets/AssetTypes.h"
#include "engine/core/Cancellation.h"
#include "engine/core/KeptNames.h"
#include "engine/core/RecycledFrames.h"
#include "engine/core/SmallFunction.h"
#include "engine/loop/Task.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/scene/SceneObject.h"
#include "framework/SingletonComponent.h"

namespace Ovani {
class IWaveItem;
}

namespace Framework::Utility::ObjectPool {

using Ovani::AssetSystem::HandlePtr;
struct PreloadRecords;

enum class PoolType : int32_t { Invalid = 0, Permanent = 1, Temporary = 2, Both = 3 };

// The contract of the root component of every pooled asset.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual const std::string& OriginalAssetID() const = 0;
    virtual void SetOriginalAssetID(const std::string& key) = 0;
    // True: a released instance goes back to its stack; false: it is destroyed on release.
    virtual bool DoUsePool() const = 0;
    virtual void NotifyAllocated(bool isFromPool) = 0;
    virtual void NotifyReleased() = 0;
};

// A handle counted by the loaders that hold it; disposed when the last lets go.
class SmartHandle {
public:
    explicit SmartHandle(HandlePtr handle) : handle_(std::move(handle)) {}
    void AddReferenceCounter() { referenceCounter_.fetch_add(1); }
    // True when this took the count to exactly zero (and disposed the handle).
    bool Release();
    int32_t GetReferenceCounter() const { return referenceCounter_.load(); }
    void ForceRelease();
    const HandlePtr& handle() const { return handle_; }

private:
    HandlePtr handle_;
    std::atomic<int32_t> referenceCounter_{1};
};

class ObjectPoolManager : public Framework::SingletonComponent<ObjectPoolManager> {
public:
    static constexpr bool IS_ENABLED = true;
    static constexpr int32_t StackCapacity = 64;
    // Keyed by kept names, with nodes, buckets and stacks on reused blocks: a later wave loading
    // its templates mid-battle takes the room an earlier battle's pools gave back.
    using Stack = Engine::RecycledFrames::Vector<Engine::Ref<Engine::SceneObject>>;
    template <class V>
    using KeptKeyMap = std::unordered_map<std::string_view, V, std::hash<std::string_view>, std::equal_to<std::string_view>,
                                          Engine::RecycledFrames::Allocator<std::pair<const std::string_view, V>>>;
    using Pool = KeptKeyMap<Stack>;
    using HandleMap = KeptKeyMap<std::shared_ptr<SmartHandle>>;

    Engine::Ref<Engine::SceneObject> PermanentObjectRoot, TemporaryObjectRoot;
    Engine::AssetReference refEffectTable, refObjectTable, refPlayerSkillTable, refBallSkillTable,
        refEnemyExtraDataTable, refEnemySkillDataTable, refPreloadObjectTable, refPlayerObjectTable;
    std::shared_ptr<Ovani::EffectTable> cachedEffectTable;
    std::shared_ptr<Ovani::PlayerSkillTable> cachedPlayerSkillTable;
    std::shared_ptr<Ovani::BallSkillTable> cachedBallSkillTable;
    std::shared_ptr<Ovani::ObjectTable> cachedObjectTable;
    std::shared_ptr<Ovani::EnemyExtraDataTable> cachedEnemyExtraDataTable;
    std::shared_ptr<Ovani::EnemySkillDataTable> cachedEnemySkillDataTable;
    std::shared_ptr<Ovani::PreloadObjectTable> cachedPreloadObjectTable;
    std::shared_ptr<Ovani::PlayerObjectTable> cachedPlayerObjectTable;

    std::vector<Ovani::PlayerSkillID> loadedPlayerSkillIDs;
    std::vector<Ovani::BallSkillID> loadedBallSkillIDs;
    std::deque<uint32_t> loadedWaveIDs;
    std::vector<Ovani::ObjectID> loadedResidentEnemyExtraDataIDs, loadedPlayerObjectIDs, loadedPreloadObjectIDs;
    std::vector<Ovani::EffectID> loadedPreloadEffectIDs;
    std::set<Ovani::EffectID> loadedEffectIDs;
    std::unique_ptr<Engine::CancellationTokenSource> DestroyCancellationTokenSource;
    bool IsStartupTablesLoaded = false, IsPlayerSkillLoaded = false, IsBallSkillLoaded = false,
         IsPlayersLoaded = false, IsPreloadObjectsLoaded = false;
    std::atomic<int32_t> isLoadingSkills{0}, isLoadingWave{0};
    int32_t skillsLoadCounter = 0;

    void Awake() override;
    void OnDestroy() override;

    // --- core (by asset reference) ---
    template <class T>
    T* GetSceneObject(const Engine::AssetReference& ref, const Engine::Vector3& position,
                      const Engine::Quaternion& rotation, bool doErrorIfNotFound) {
        return Cast<T>(GetFree(PoolType::Both, ref, position, rotation, doErrorIfNotFound, &Access<T>));
    }
    template <class T>
    T* GetFreeObjectFrom(PoolType type, const Engine::AssetReference& ref, const Engine::Vector3& position,
                         const Engine::Quaternion& rotation, bool doErrorIfNotFound) {
        return Cast<T>(GetFree(type, ref, position, rotation, doErrorIfNotFound, &Access<T>));
    }
    template <class T>
    void FreeSceneObject(T* component, bool isPrintLog = false) {
        FreeObject(component ? component->sceneObject() : nullptr, component, isPrintLog);
    }

    Engine::Task<std::shared_ptr<Engine::PrefabAsset>> LoadSceneObject(Engine::AssetReference ref, PoolType type,
                                                                       bool doRefCount);
    // The same load for a caller that keeps `ref` in its own frame until it has awaited this (a
    // counted load records the reference after it): the reference is read, not copied.
    Engine::Task<std::shared_ptr<Engine::PrefabAsset>> LoadSceneObjectKept(const Engine::AssetReference& ref, PoolType type,
                                                                           bool doRefCount);
    bool UnloadSceneObject(const Engine::AssetReference& ref, PoolType type, bool isPrintLog);
    bool IsSceneObjectLoaded(const Engine::AssetReference& ref) const;
    // Makes free instances of a loaded asset until its stack holds `count` (at most
    // StackCapacity), so that the battle's first requests take ready ones instead of building
    // them mid-frame. Only an asset whose template carries its poolable root component can be
    // made ahead; the others are left to their first request. Returns how many were made.
    int32_t Warm(const Engine::AssetReference& ref, int32_t count);
    const HandleMap& GetLoadedSceneObjectHandles() const { return loadedSceneObjectHandles_; }
    const HandleMap& GetLoadedTableHandles() const { return loadedTableHandles_; }
    const Pool& permanentPool() const { return permanentPool_; }
    const Pool& temporaryPool() const { return temporaryPool_; }

    void Clear(PoolType type, bool isInstancesOnly);
    void DestroyTemporaryInstances();
    void ResetAll();
    void Initialize();
    bool VerifyAssetReference(const Engine::AssetReference& ref, bool isPrintLog) const;
    static bool TryLock(std::atomic<int32_t>& word);
    static bool UnLock(std::atomic<int32_t>& word);
    static bool IsLocked(std::atomic<int32_t>& word);

    // Load timings, logged in development builds only ("title: elapsed"); the clock is
    // injectable so tests need no wall time.
    struct Stopwatch {
        std::function<double()> seconds;
        double start = 0.0;
    };
    static std::optional<Stopwatch> StartStopwatch(std::function<double()> clock = {});
    // The title is a view: a release build, which logs nothing, makes no string of it.
    static void StopStopwatchAndLog(const std::optional<Stopwatch>& stopwatch, std::string_view title);
    // "ObjectPool: Exception [type] is thrown: message".
    static void LogPoolException(const std::exception_ptr& e);

    // --- battle preload plan and waves (assets/preload/) ---
    // Every load is counted against the call that made it, so a roll-back or an unload gives
    // back exactly what was taken and nothing another record still holds.
    Engine::Task<void> LoadAllStartupObjects(bool isLocalAssetOnly);
    bool IsLoadedAllStartupObjects() const { return IsStartupTablesLoaded && IsPreloadObjectsLoaded; }
    Engine::Task<void> LoadStartupTables();
    Engine::Task<void> LoadPreloadObjects(bool isLocalAssetOnly, PoolType poolType);
    void UnloadPreloadObjects(PoolType poolType);
    Engine::Task<void> LoadSkills(std::vector<Ovani::PlayerSkillID> playerSkillIDs,
                                  std::vector<Ovani::BallSkillID> ballSkillIDs, std::function<void()> callbackLoaded);
    bool IsLoadedSelectedSkills() const;
    Engine::Task<void> LoadPlayers(std::vector<Ovani::PlayerID> playerIDs, std::function<void()> callbackLoaded);
    Engine::Task<void> LoadPlayers(std::vector<Ovani::ObjectID> playerObjectIDs, PoolType poolType,
                                   std::function<void()> callbackLoaded);
    void UnloadPlayers(PoolType poolType);
    Engine::Task<void> LoadWave(uint32_t waveId, std::shared_ptr<Ovani::IWaveItem> waveItem,
                                bool doLoadEnemyExtraAndSkillTableData,
                                std::optional<std::vector<Ovani::ObjectID>> residentEnemyExtraDataIDs,
                                Engine::SmallFunction<void()> callbackLoaded);
    bool IsLoadedWave(uint32_t waveID) const;
    // Makes the loaded wave's objects ahead into their pools, once per load. A load ends at
    // whatever frame its files come, while the battle may still be building its own objects:
    // made then, the wave's colliders would take creation orders (and so step and contact
    // order) that vary with the load's timing. The battle calls this where it takes the wave
    // up, a point its own events set. Returns how many were made; none for a wave not loaded.
    int32_t WarmLoadedWave(uint32_t waveID);
    void UnloadWaveFIFO();
    void UnloadAllWaves();
    PreloadRecords& preloadRecords();

    // --- tables and ids ---
    template <class TTable>
    Engine::Task<std::shared_ptr<TTable>> LoadTable(Engine::AssetReference ref) {
        std::shared_ptr<Engine::Object> loaded = co_await LoadTableObject(std::move(ref));
        co_return std::dynamic_pointer_cast<TTable>(loaded);
    }
    template <class TTable>
    std::shared_ptr<TTable> GetTable(const Engine::AssetReference& ref) const {
        return std::dynamic_pointer_cast<TTable>(TableObject(ref));
    }
    void UnloadTable(const Engine::AssetReference& ref, bool isPrintLog);
    bool IsTableLoaded(const Engine::AssetReference& ref) const;

    Engine::Task<void> LoadSceneObject(Ovani::ObjectID id, PoolType type, bool doRefCount);
    Engine::Task<void> LoadSceneObjects(std::vector<Ovani::ObjectID> ids, PoolType type, bool doRefCount);
    void UnloadSceneObjects(const std::vector<Ovani::ObjectID>& ids, PoolType type);
    bool IsSceneObjectLoaded(Ovani::ObjectID id) const;
    Engine::Task<void> LoadEffect(Ovani::EffectID id, PoolType type, bool doRefCount);
    void UnloadEffect(Ovani::EffectID id, PoolType type);

    template <class T>
    T* GetSceneObject(Ovani::EffectID id, const Engine::Vector3& position, const Engine::Quaternion& rotation,
                      bool doErrorIfNotFound) {
        const Engine::AssetReference* ref = EffectReference(id);
        return ref ? GetSceneObject<T>(*ref, position, rotation, doErrorIfNotFound) : nullptr;
    }
    template <class T>
    T* GetSceneObject(Ovani::ObjectID id, const Engine::Vector3& position, const Engine::Quaternion& rotation,
                      bool doErrorIfNotFound) {
        const Engine::AssetReference* ref = ObjectReference(id);
        return ref ? GetSceneObject<T>(*ref, position, rotation, doErrorIfNotFound) : nullptr;
    }

    // The bullets and balls of skills and enemies, through the row of their owner's kind
    // (BulletLookupTable): the object id at `index` of the owner's objects, and an instance of the
    // resource `resourceID`/`index` of the owner's `object` at a size (a ball skill, which has one
    // resource table per ball, takes BulletResourceSize::None).
    template <class OwnerID>
    Ovani::ObjectID GetBulletObjectID(OwnerID owner, int32_t index) const {
        return BulletLookupTable::Get().ObjectIdAt(*this, BulletOwnerOf<OwnerID>::kind, static_cast<int32_t>(owner),
                                                   index, true);
    }
    Ovani::ObjectID GetBallObjectID(Ovani::BallSkillID skill, int32_t index, bool isPrintLog) const {
        return BulletLookupTable::Get().ObjectIdAt(*this, BulletOwner::BallSkill, static_cast<int32_t>(skill), index,
                                                   isPrintLog);
    }
    template <class T, class OwnerID>
    T* GetBulletResource(OwnerID owner, Ovani::ObjectID object, Ovani::BulletResourceSize size, uint32_t resourceID,
                         int32_t index, const Engine::Vector3& position, const Engine::Quaternion& rotation,
                         bool doErrorIfNotFound) {
        const Engine::AssetReference* ref =
            BulletLookupTable::Get().Reference(*this, BulletOwnerOf<OwnerID>::kind, static_cast<int32_t>(owner), object,
                                               size, resourceID, index, doErrorIfNotFound);
        return ref ? GetSceneObject<T>(*ref, position, rotation, doErrorIfNotFound) : nullptr;
    }
    // The reference at `index` of the resource table's entity, or none with a code 1..5.
    const Engine::AssetReference* getSceneObjectRefFromBulletResourceTable(const Engine::AssetReference& tableRef,
                                                                           uint32_t resourceID, int32_t index,
                                                                           int32_t& errorCode) const;

private:
    using Accessor = IPoolable* (*)(Engine::SceneObject*, bool add);
    template <class T>
    static IPoolable* Access(Engine::SceneObject* o, bool add) {
        T* c = o->GetComponent<T>();
        if (!c && add) c = o->AddComponent<T>();
        return c;
    }
    template <class T>
    static T* Cast(Engine::SceneObject* o) {
        return o ? o->GetComponent<T>() : nullptr;
    }
    Engine::SceneObject* GetFree(PoolType type, const Engine::AssetReference& ref, const Engine::Vector3& position,
                                 const Engine::Quaternion& rotation, bool doErrorIfNotFound, Accessor access);
    Engine::SceneObject* TakeFrom(Pool& pool, const Engine::AssetReference& ref, const Engine::Vector3& position,
                                  const Engine::Quaternion& rotation, Accessor access);
    Engine::SceneObject* InstantiateWithComponent(const Engine::AssetReference& ref, const Engine::Vector3& position,
                                                  const Engine::Quaternion& rotation, Accessor access);
    void FreeObject(Engine::SceneObject* object, IPoolable* poolable, bool isPrintLog);
    bool FreeBelongTo(Pool& pool, Engine::SceneObject* object, IPoolable* poolable, bool isDestroy, bool isPrintLog);
    void AddPoolItem(const std::string& key, Pool& pool);
    void RemovePoolItem(const std::string& key, Pool& pool, bool warn);
    void ClearPoolOf(bool isInstancesOnly, Pool& pool);
    void UnloadAssetAll();
    Pool& GetPool(PoolType type) { return type == PoolType::Permanent ? permanentPool_ : temporaryPool_; }

    Engine::Task<std::shared_ptr<Engine::Object>> LoadTableObject(Engine::AssetReference ref);
    std::shared_ptr<Engine::Object> TableObject(const Engine::AssetReference& ref) const;
    const Engine::AssetReference* EffectReference(Ovani::EffectID id) const;
    const Engine::AssetReference* ObjectReference(Ovani::ObjectID id) const;

    void ResetPreloadRecords();

    HandleMap loadedSceneObjectHandles_;
    HandleMap loadedTableHandles_;
    std::shared_ptr<PreloadRecords> preloadRecords_;
    Pool permanentPool_, temporaryPool_;
};

// A component base that keeps the pool key. The key is a kept name: every instance of every
// wave's warming is keyed, and an asset's instances all read the one string.
class PoolableComponent : public Engine::Component, public IPoolable {
public:
    const std::string& OriginalAssetID() const override;
    void SetOriginalAssetID(const std::string& key) override { originalAssetID_ = &Engine::KeptNames::Get(key); }

private:
    const std::string* originalAssetID_ = nullptr;  // null: not keyed yet
};

}  // namespace Framework::Utility::ObjectPool
