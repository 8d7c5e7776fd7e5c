/*
 * Keeps instances of loaded scene objects for reuse, with the reference-counted handles of the
 * assets and tables behind them. A successful load registers an empty stack under the asset's key
 * in the permanent or temporary pool. GetFree pops an instance from that stack or makes one from
 * the loaded template, and FreeObject resets an instance and pushes it back by the key it carries.
 * Releasing the last reference destroys the idle instances of the key. A key must therefore be
 * loaded before it is handed out or warmed, and the functions by id also need their table cached
 * first.
 */
#include "assets/objectpool/ObjectPoolManager.h"
#include "assets/objectpool/PoolWarming.h"

#include <algorithm>
#include <chrono>
#include <typeinfo>

#include "assets/assetsystem/AssetManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "engine/text/DateTime.h"
#include "engine/text/Format.h"

namespace Framework::Utility::ObjectPool {

using Engine::Debug;
using Engine::Format;
using Ovani::AssetSystem::AssetManager;
using Ovani::AssetSystem::ErrorCode;

namespace {

#ifdef NDEBUG
// A constant instead of further #ifdef blocks, so the code it switches off is still compiled. With
// NDEBUG the stopwatch functions do nothing and TakeFrom does not report instances destroyed from
// outside.
constexpr bool kDevelopmentBuild = false;
#else
constexpr bool kDevelopmentBuild = true;
#endif

// Bit 1 stands for the permanent pool and bit 2 for the temporary one. A type with both bits makes
// GetFree search both, permanent first, and makes Clear empty both.
bool HasBit(PoolType type, int bit) { return (static_cast<int32_t>(type) & bit) != 0; }

void LogExceptionOf(const std::exception_ptr& e) { ObjectPoolManager::LogPoolException(e); }

int32_t Num(auto id) { return static_cast<int32_t>(id); }

}  // namespace

// Rethrows the stored exception to learn its type, as an exception_ptr cannot be inspected
// directly. It must hold an exception: rethrowing a null one is undefined. Nothing escapes from
// here, so callers that want the failure to travel on rethrow it themselves.
void ObjectPoolManager::LogPoolException(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        Debug::LogError(Format("ObjectPool: Exception [{0}] is thrown: {1}", typeid(ex).name(), ex.what()));
    } catch (...) {
        Debug::LogError("ObjectPool: Exception [unknown] is thrown: ");
    }
}

bool SmartHandle::Release() {
    // fetch_sub returns the value before the subtraction, so the caller that takes the count from
    // 1 to 0 is the one that disposes, even when two release at once. True tells the owner of the
    // map entry to erase it; going from 3 to 2 returns false and leaves the asset loaded.
    if (referenceCounter_.fetch_sub(1) - 1 == 0) {
        if (handle_) handle_->Dispose();
        return true;
    }
    return false;
}

// Disposes whatever the count is. Setting it to 0 means a late Release goes to -1 and returns
// false, so it does not dispose a second time.
void SmartHandle::ForceRelease() {
    referenceCounter_.store(0);
    if (handle_) handle_->Dispose();
}

void ObjectPoolManager::Awake() { SingletonComponent::Awake(); }

void ObjectPoolManager::OnDestroy() {
    // The pools and handles are emptied before the base class takes the singleton down.
    ResetAll();
    SingletonComponent::OnDestroy();
}

// --- handing out ---

Engine::SceneObject* ObjectPoolManager::GetFree(PoolType type, const Engine::AssetReference& ref,
                                                const Engine::Vector3& position, const Engine::Quaternion& rotation,
                                                bool doErrorIfNotFound, Accessor access) {
    Engine::SceneObject* result = nullptr;
    if (HasBit(type, 1)) {
        result = TakeFrom(permanentPool_, ref, position, rotation, access);
        if (result) {
            // Idle permanent instances hang beneath PermanentObjectRoot, so the one handed out is
            // detached from it first.
            result->transform()->SetParent(nullptr, false);
            return result;
        }
    }
    if (HasBit(type, 2)) result = TakeFrom(temporaryPool_, ref, position, rotation, access);
    if (!result && doErrorIfNotFound) {
        Debug::LogError(Format("ObjectPool: ロードされていないオブジェクトです。先にリストに登録して下さい。\n[Key: {0}]",
                               ref.RuntimeKey()));
    }
    return result;
}

// Null here means that the key is not registered in this pool, or that a new instance could not be
// made. An empty stack is no failure: it leads to a new instance.
Engine::SceneObject* ObjectPoolManager::TakeFrom(Pool& pool, const Engine::AssetReference& ref,
                                                 const Engine::Vector3& position, const Engine::Quaternion& rotation,
                                                 Accessor access) {
    auto it = pool.find(ref.RuntimeKey());
    if (it == pool.end()) return nullptr;
    Stack& stack = it->second;
    if (!stack.empty()) {
        Engine::Ref<Engine::SceneObject> top = std::move(stack.back());
        stack.pop_back();
        // An instance can be destroyed from outside while it lies in the stack. Such an entry is
        // already popped, so it is simply dropped, and a new instance is made below instead of
        // trying the next entry.
        if (Engine::SceneObject* o = top.get(); o && !o->isDestroying()) {
            // Placed before it is activated, so whatever runs on activation already sees the new
            // position and rotation.
            o->transform()->set_localPosition(position);
            o->transform()->set_localRotation(rotation);
            o->SetActive(true);
            // True marks an instance that is being used again; InstantiateWithComponent passes
            // false for one just made.
            if (IPoolable* p = access(o, false)) p->NotifyAllocated(true);
            return o;
        }
        if (kDevelopmentBuild) {
            Debug::LogError(
                "ObjectPool: 管理しているオブジェクトが外部で削除されました。\nManagerクラスを介してオブジェクトを開放して下さい。");
        }
    }
    return InstantiateWithComponent(ref, position, rotation, access);
}

Engine::SceneObject* ObjectPoolManager::InstantiateWithComponent(const Engine::AssetReference& ref,
                                                                 const Engine::Vector3& position,
                                                                 const Engine::Quaternion& rotation, Accessor access) {
    auto it = loadedSceneObjectHandles_.find(ref.RuntimeKey());
    if (it == loadedSceneObjectHandles_.end()) {
        Debug::LogError("ObjectPool: ロードしていないオブジェクトを生成しようとしています");
        return nullptr;
    }
    // The handle enters the map as soon as a load starts, so finding it does not yet prove that
    // there is a template to instantiate.
    auto prefab = it->second->handle()->GetResult<std::shared_ptr<Engine::PrefabAsset>>();
    if (!prefab) {
        Debug::LogError("ObjectPool: ロードしていないオブジェクトを生成しようとしています");
        return nullptr;
    }
    Engine::SceneObject* made = Engine::Instantiate(prefab->templateAddress(), position, rotation);
    if (!made) return nullptr;
    IPoolable* p = access(made, true);
    // The key is stored on the instance because FreeBelongTo has nothing else by which to find the
    // stack it returns to.
    p->SetOriginalAssetID(ref.RuntimeKey());
    p->NotifyAllocated(false);
    return made;
}

namespace {
// The template's own poolable root component: warming cannot know the class the battle will ask
// for, so it takes the one the template already carries. Every poolable component of the root
// is given the pool key, so whichever the battle asks for goes back to this stack.
IPoolable* KeyPoolables(Engine::SceneObject* o, const std::string& key) {
    IPoolable* first = nullptr;
    for (size_t i = 0; i < o->componentCount(); ++i) {
        if (auto* p = dynamic_cast<IPoolable*>(o->GetComponentAt(i))) {
            p->SetOriginalAssetID(key);
            if (!first) first = p;
        }
    }
    return first;
}
}  // namespace

// Fills the key's stack up to count idle instances ahead of use and returns how many were made. It
// starts no load: a key without a stack or a handle gives 0, as does a stack that is already full
// enough.
int32_t ObjectPoolManager::Warm(const Engine::AssetReference& ref, int32_t count) {
    const std::string& key = ref.RuntimeKey();
    // The permanent pool wins if the key is registered in both, the same order as in GetFree.
    Pool* pool = permanentPool_.count(key) ? &permanentPool_ : (temporaryPool_.count(key) ? &temporaryPool_ : nullptr);
    auto handle = loadedSceneObjectHandles_.find(key);
    if (!pool || handle == loadedSceneObjectHandles_.end()) return 0;
    auto prefab = handle->second->handle()->GetResult<std::shared_ptr<Engine::PrefabAsset>>();
    if (!prefab) return 0;
    Stack& stack = pool->find(key)->second;
    // Instances already idle count towards the goal: with count 5 and 2 in the stack, 3 are made.
    // The cap keeps warming within the memory reserved by AddPoolItem.
    const int32_t wanted = std::min(count, StackCapacity) - static_cast<int32_t>(stack.size());
    if (wanted <= 0) return 0;
    Engine::Transform* root = pool == &permanentPool_ ? (PermanentObjectRoot.get() ? PermanentObjectRoot->transform() : nullptr)
                                                       : (TemporaryObjectRoot.get() ? TemporaryObjectRoot->transform() : nullptr);
    // A load may finish while another client's world is being stepped: the instances are this
    // pool's world's.
    std::optional<Engine::World::Scope> scope;
    if (sceneObject()) scope.emplace(sceneObject()->world());
    // The new instances are stacked on top first (the stack has room for StackCapacity from its
    // making, so this takes no memory) and then moved beneath the ones given back.
    const size_t given = stack.size();
    for (int32_t i = 0; i < wanted; ++i) {
        Engine::SceneObject* o = Engine::Instantiate(prefab->templateAddress(), Engine::Vector3(0, 0, 0),
                                                     Engine::Quaternion::identity());
        if (!o) break;
        IPoolable* p = KeyPoolables(o, key);
        if (!p) {
            // Nothing to hand it back by: this kind is made on first request, as before.
            Engine::Destroy(o);
            break;
        }
        // The pair of calls takes the new instance through one full use, so that it lies in the
        // stack in the same state as one given back. TakeFrom will later report it as reused.
        p->NotifyAllocated(false);
        p->NotifyReleased();
        o->SetActive(false);
        if (root) o->transform()->SetParent(root, true);
        stack.emplace_back(o);
    }
    // The stack hands out from its back, instances given back before these first; of these, the
    // first made goes out first, as it would have been made first.
    const auto made = stack.begin() + static_cast<std::ptrdiff_t>(given);
    // With a and b given back and x, then y made, the stack is a b x y. Reversing the new part
    // gives a b y x, and the rotation gives y x a b. Taken from the back, that hands out b, a, x,
    // y.
    std::reverse(made, stack.end());
    std::rotate(stack.begin(), made, stack.end());
    return static_cast<int32_t>(stack.size() - given);
}

// Warms by id through the object table. A table not cached, an unknown id and an invalid reference
// all give 0 without a log entry.
int32_t WarmObject(ObjectPoolManager& m, Ovani::ObjectID id, int32_t count) {
    const Ovani::ObjectTableEntity* e = m.cachedObjectTable ? m.cachedObjectTable->GetEntity(id) : nullptr;
    return e && e->AssetReference.RuntimeKeyIsValid() ? m.Warm(e->AssetReference, count) : 0;
}

// --- taking back ---

void ObjectPoolManager::FreeObject(Engine::SceneObject* object, IPoolable* poolable, bool isPrintLog) {
    if (!object || !poolable || object->isDestroying()) {
        Debug::LogError("ObjectPool: 既に削除されたオブジェクトを開放しようとしています。処理を中止します。");
        return;
    }
    // Read before the release, because FreeBelongTo destroys an instance that does not use the
    // pool, and such an instance must not be moved beneath a root afterwards.
    const bool keep = poolable->DoUsePool();
    // The permanent pool is asked first, with isDestroy false, so that a key it does not know is
    // left for the temporary pool. Only the second call may destroy an unregistered object.
    if (FreeBelongTo(permanentPool_, object, poolable, false, isPrintLog)) {
        if (keep) object->transform()->SetParent(PermanentObjectRoot.get() ? PermanentObjectRoot->transform() : nullptr, true);
        return;
    }
    if (FreeBelongTo(temporaryPool_, object, poolable, true, isPrintLog) && keep) {
        object->transform()->SetParent(TemporaryObjectRoot.get() ? TemporaryObjectRoot->transform() : nullptr, true);
    }
}

// Returns true when the key belongs to this pool, even if the instance was destroyed instead of
// stored. With isDestroy false an unknown key changes nothing; with isDestroy true the object is
// released and destroyed, and the result is still false.
bool ObjectPoolManager::FreeBelongTo(Pool& pool, Engine::SceneObject* object, IPoolable* poolable, bool isDestroy,
                                     bool isPrintLog) {
    const std::string& key = poolable->OriginalAssetID();
    // An instance that was never given a key counts as unregistered.
    auto it = key.empty() ? pool.end() : pool.find(key);
    if (it == pool.end()) {
        if (!isDestroy) return false;
        if (isPrintLog) {
            Debug::LogWarning(Format("ObjectPool: 登録されていないSceneObjectなのでプールに戻さず削除します： [Key: {0}][Name: {1}]",
                                     key, object->name()));
        }
        poolable->NotifyReleased();
        Engine::Destroy(object);
        return false;
    }
    if (!poolable->DoUsePool()) {
        poolable->NotifyReleased();
        Engine::Destroy(object);
        return true;
    }
    Stack& stack = it->second;
    // The scan stops one instance from being stored twice, which would hand it to two users at
    // once. It comes before NotifyReleased, so a second release does not notify again. Its cost
    // grows with the number of idle instances.
    for (const auto& r : stack) {
        if (r.get() == object) return true;  // released twice: stored once
    }
    poolable->NotifyReleased();
    Engine::Transform* t = object->transform();
    // Detached before the reset, so that scale, position and rotation start from neutral values
    // with no parent in between. FreeObject attaches the instance to the pool's root afterwards.
    t->SetParent(nullptr, false);
    t->set_localScale(Engine::Vector3(1, 1, 1));
    t->set_localPosition(Engine::Vector3(0, 0, 0));
    t->set_localRotation(Engine::Quaternion::identity());
    object->SetActive(false);
    stack.emplace_back(object);
    return true;
}

// --- loading and unloading ---

Engine::Task<std::shared_ptr<Engine::PrefabAsset>> ObjectPoolManager::LoadSceneObject(Engine::AssetReference ref,
                                                                                      PoolType type, bool doRefCount) {
    // The reference is this frame's own copy, kept until the load below is over.
    co_return co_await LoadSceneObjectKept(ref, type, doRefCount);
}

// The first request for a key starts the load and registers the stack; later ones join it through
// the handle map. A request that joins registers nothing, so the first one's type decides which
// pool serves the key. A failed load gives nullptr, while an exception is logged and passed on to
// the caller.
Engine::Task<std::shared_ptr<Engine::PrefabAsset>> ObjectPoolManager::LoadSceneObjectKept(const Engine::AssetReference& ref,
                                                                                          PoolType type, bool doRefCount) {
    // The caller keeps the reference unchanged until this is over: its key needs no copy of its own.
    const std::string& key = ref.RuntimeKey();
    // The pool may be destroyed while this coroutine is suspended. After each wait self is checked
    // before a member is touched.
    Engine::Ref<ObjectPoolManager> self(this);
    try {
        if (auto it = loadedSceneObjectHandles_.find(key); it != loadedSceneObjectHandles_.end()) {
            std::shared_ptr<SmartHandle> smart = it->second;
            while (!smart->handle()->IsDone()) co_await Engine::NextFrame();
            if (!self.get()) co_return nullptr;
            // The count is raised only after the wait, and not on a handle disposed in the
            // meantime, since a reference to that one would keep nothing loaded.
            if (doRefCount && !smart->handle()->IsDisposed()) smart->AddReferenceCounter();
            co_return smart->handle()->GetResult<std::shared_ptr<Engine::PrefabAsset>>();
        }
        AssetManager* assets = AssetManager::Instance();
        if (!assets) throw std::runtime_error("no AssetManager");
        auto smart = std::allocate_shared<SmartHandle>(Engine::RecycledFrames::Allocator<SmartHandle>{},
                                                       assets->LoadAsync<std::shared_ptr<Engine::PrefabAsset>>(ref));
        // Entered before the wait, so a second request for the same key during the load finds this
        // handle and does not start another load.
        loadedSceneObjectHandles_[Engine::KeptNames::Get(key)] = smart;
        co_await smart->handle();
        if (!self.get()) co_return nullptr;
        const HandlePtr& h = smart->handle();
        if (h->Error() != ErrorCode::None || h->IsDisposed()) {
            smart->ForceRelease();
            // While this load was waiting, UnloadAssetAll may have emptied the map and a new load
            // may have taken the key. The comparison keeps that newer entry from being erased.
            if (auto it = loadedSceneObjectHandles_.find(key); it != loadedSceneObjectHandles_.end() && it->second == smart)
                loadedSceneObjectHandles_.erase(it);
            Debug::LogError(Format("ObjectPool: Load SceneObject Failed: {0}", Ovani::AssetSystem::ToString(h->Error())));
            co_return nullptr;
        }
        // The stack appears only once the load has succeeded, so until then TakeFrom finds no key
        // and returns nullptr.
        AddPoolItem(key, GetPool(type));
        co_return h->GetResult<std::shared_ptr<Engine::PrefabAsset>>();
    } catch (...) {
        const std::exception_ptr e = std::current_exception();
        LogExceptionOf(e);
        if (self.get()) {
            if (auto it = loadedSceneObjectHandles_.find(key); it != loadedSceneObjectHandles_.end()) {
                it->second->ForceRelease();
                loadedSceneObjectHandles_.erase(it);
            }
        }
        // Passed on after the clean-up, so that a later request for the key finds no dead handle
        // and begins a fresh load.
        std::rethrow_exception(e);
    }
}

void ObjectPoolManager::AddPoolItem(const std::string& key, Pool& pool) {
    // An existing stack is left as it is, so the idle instances in it are not lost.
    if (pool.count(key)) {
        Debug::LogError("ObjectPool: 既にプールへ登録済みのStackです");
        return;
    }
    // Reserving once here lets the stack grow to StackCapacity without allocating while the game
    // hands objects out and back.
    pool[Engine::KeptNames::Get(key)].reserve(StackCapacity);
}

// Gives up one reference and returns true only when it was the last one and the asset went. False
// covers an invalid reference, a key that is not loaded and an asset that still has other holders;
// in that last case the idle instances stay too.
bool ObjectPoolManager::UnloadSceneObject(const Engine::AssetReference& ref, PoolType type, bool isPrintLog) {
    if (!VerifyAssetReference(ref, true)) return false;
    try {
        auto it = loadedSceneObjectHandles_.find(ref.RuntimeKey());
        if (it == loadedSceneObjectHandles_.end()) {
            if (isPrintLog) Debug::LogWarning("ObjectPool: ロードされていないか、削除済みのオブジェクトなのでUnloadをスキップします");
            return false;
        }
        if (!it->second->Release()) return false;
        loadedSceneObjectHandles_.erase(it);
        Pool& named = GetPool(type);
        RemovePoolItem(ref.RuntimeKey(), named, true);
        // The asset is gone: free instances of it in the other pool could only be handed out
        // broken, so they go too.
        Pool& other = &named == &permanentPool_ ? temporaryPool_ : permanentPool_;
        // No warning here, as a key is normally registered in one pool and missing from the other.
        RemovePoolItem(ref.RuntimeKey(), other, false);
        return true;
    } catch (...) {
        LogExceptionOf(std::current_exception());
        throw;
    }
}

// Destroys the idle instances and drops the key. Instances in use are not in the stack and are
// untouched; when they are freed later, FreeBelongTo finds no key and destroys them.
void ObjectPoolManager::RemovePoolItem(const std::string& key, Pool& pool, bool warn) {
    auto it = pool.find(key);
    if (it == pool.end()) {
        if (warn) Debug::LogWarning("ObjectPool: 指定PoolTypeに登録されていないKeyなので削除できません");
        return;
    }
    for (auto& r : it->second) {
        if (Engine::SceneObject* o = r.get()) Engine::Destroy(o);
    }
    pool.erase(it);
}

// Tests for a handle, not for a finished load, so it is already true while the asset is loading.
bool ObjectPoolManager::IsSceneObjectLoaded(const Engine::AssetReference& ref) const {
    return loadedSceneObjectHandles_.count(ref.RuntimeKey()) > 0;
}

// --- clearing ---

void ObjectPoolManager::ClearPoolOf(bool isInstancesOnly, Pool& pool) {
    for (auto& [key, stack] : pool) {
        for (auto& r : stack) {
            if (Engine::SceneObject* o = r.get()) Engine::Destroy(o);
        }
        stack.clear();
    }
    // With isInstancesOnly the keys stay registered, and TakeFrom can go on making new instances.
    // Without it TakeFrom returns nullptr for these keys until AddPoolItem registers them again.
    if (!isInstancesOnly) pool.clear();
}

void ObjectPoolManager::Clear(PoolType type, bool isInstancesOnly) {
    if (HasBit(type, 1)) ClearPoolOf(isInstancesOnly, permanentPool_);
    if (HasBit(type, 2)) ClearPoolOf(isInstancesOnly, temporaryPool_);
}

void ObjectPoolManager::DestroyTemporaryInstances() { ClearPoolOf(true, temporaryPool_); }

void ObjectPoolManager::ResetAll() {
    // Pending work is cancelled before the data it may use is taken away. The source is dropped
    // with it, so Initialize has to make a new one before the next use.
    if (DestroyCancellationTokenSource) {
        DestroyCancellationTokenSource->Cancel();
        DestroyCancellationTokenSource.reset();
    }
    // The instances go before the assets they were made from.
    ClearPoolOf(false, permanentPool_);
    ClearPoolOf(false, temporaryPool_);
    UnloadAssetAll();
    ResetPreloadRecords();
}

// Drops every asset and table whatever its reference count, and puts the load records and flags
// back to their starting state. References returned by EffectReference or ObjectReference must not
// be used after this.
void ObjectPoolManager::UnloadAssetAll() {
    cachedEffectTable.reset();
    cachedPlayerSkillTable.reset();
    cachedBallSkillTable.reset();
    cachedObjectTable.reset();
    cachedEnemyExtraDataTable.reset();
    cachedEnemySkillDataTable.reset();
    cachedPreloadObjectTable.reset();
    cachedPlayerObjectTable.reset();
    // The handles are moved out first, so the member map is already empty when the first one is
    // disposed, and a look-up made during disposal finds no half-released entry. The clear is
    // there because a moved-from map need not be empty.
    HandleMap objects = std::move(loadedSceneObjectHandles_);
    loadedSceneObjectHandles_.clear();
    for (auto& [key, smart] : objects) smart->ForceRelease();
    HandleMap tables = std::move(loadedTableHandles_);
    loadedTableHandles_.clear();
    for (auto& [key, smart] : tables) smart->ForceRelease();
    loadedPlayerSkillIDs.clear();
    loadedBallSkillIDs.clear();
    loadedWaveIDs.clear();
    loadedPlayerObjectIDs.clear();
    loadedPreloadObjectIDs.clear();
    loadedEffectIDs.clear();
    IsStartupTablesLoaded = IsPlayerSkillLoaded = IsBallSkillLoaded = IsPlayersLoaded = IsPreloadObjectsLoaded = false;
    skillsLoadCounter = 0;
    isLoadingSkills.store(0);
    isLoadingWave.store(0);
}

// Can be called repeatedly: a source that exists is kept, so tokens already given out stay tied to
// it.
void ObjectPoolManager::Initialize() {
    if (!DestroyCancellationTokenSource) DestroyCancellationTokenSource = std::make_unique<Engine::CancellationTokenSource>();
}

bool ObjectPoolManager::VerifyAssetReference(const Engine::AssetReference& ref, bool isPrintLog) const {
    if (ref.RuntimeKeyIsValid()) return true;
    if (isPrintLog) Debug::Log("ObjectPool: RuntimeKey is Invalid");
    return false;
}

// Takes the lock by changing 0 to 1 in one atomic step. If the word is not 0, it returns false at
// once and does not wait.
bool ObjectPoolManager::TryLock(std::atomic<int32_t>& word) {
    int32_t expected = 0;
    return word.compare_exchange_strong(expected, 1);
}
// Frees the word whether or not it was held; the result tells if it was.
bool ObjectPoolManager::UnLock(std::atomic<int32_t>& word) { return word.exchange(0) == 1; }
// A snapshot only: another thread may change the word right after the read, so code that wants the
// lock has to use TryLock.
bool ObjectPoolManager::IsLocked(std::atomic<int32_t>& word) {
    std::atomic_thread_fence(std::memory_order_seq_cst);
    return word.load() == 1;
}

// The clock must return seconds. A caller can supply its own; otherwise the steady clock is used,
// which does not jump when the system time is changed.
std::optional<ObjectPoolManager::Stopwatch> ObjectPoolManager::StartStopwatch(std::function<double()> clock) {
    if (!kDevelopmentBuild) return std::nullopt;
    if (!clock) {
        clock = [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
    }
    // The clock is moved into the watch first, so the start time has to be read through the watch
    // and not through the emptied parameter.
    Stopwatch watch{std::move(clock), 0.0};
    watch.start = watch.seconds();
    return watch;
}

void ObjectPoolManager::StopStopwatchAndLog(const std::optional<Stopwatch>& stopwatch, std::string_view title) {
    if (!kDevelopmentBuild || !stopwatch) return;
    const double elapsed = stopwatch->seconds() - stopwatch->start;
    // Seconds become ticks, with fractions of a tick cut off: half a second is half of
    // TicksPerSecond.
    const Engine::TimeSpan span(static_cast<int64_t>(elapsed * Engine::TimeSpan::TicksPerSecond));
    Debug::Log(Format(std::string(title) + ": {0}", span.ToString()));
}

// --- tables ---

Engine::Task<std::shared_ptr<Engine::Object>> ObjectPoolManager::LoadTableObject(Engine::AssetReference ref) {
    if (!VerifyAssetReference(ref, true)) co_return nullptr;
    const std::string key = ref.RuntimeKey();
    Engine::Ref<ObjectPoolManager> self(this);
    try {
        if (auto it = loadedTableHandles_.find(key); it != loadedTableHandles_.end()) {
            std::shared_ptr<SmartHandle> smart = it->second;
            while (!smart->handle()->IsDone()) co_await Engine::NextFrame();
            // A handle disposed during the wait has no table to share, so it gets no reference and
            // the caller gets nullptr.
            if (!self.get() || smart->handle()->IsDisposed()) co_return nullptr;
            smart->AddReferenceCounter();
            co_return smart->handle()->GetResult<std::shared_ptr<Engine::Object>>();
        }
        AssetManager* assets = AssetManager::Instance();
        if (!assets) throw std::runtime_error("no AssetManager");
        auto smart = std::allocate_shared<SmartHandle>(Engine::RecycledFrames::Allocator<SmartHandle>{},
                                                       assets->LoadAsync<std::shared_ptr<Engine::DataAsset>>(ref));
        loadedTableHandles_[Engine::KeptNames::Get(key)] = smart;
        co_await smart->handle();
        if (!self.get()) co_return nullptr;
        const HandlePtr& h = smart->handle();
        if (h->Error() != ErrorCode::None || h->IsDisposed()) {
            smart->ForceRelease();
            // Erased only if the entry is still this load's own, as a reset and a new load may
            // have come in between.
            if (auto it = loadedTableHandles_.find(key); it != loadedTableHandles_.end() && it->second == smart)
                loadedTableHandles_.erase(it);
            Debug::LogError(Format("ObjectPool: Load Table Failed: {0}", Ovani::AssetSystem::ToString(h->Error())));
            co_return nullptr;
        }
        co_return h->GetResult<std::shared_ptr<Engine::Object>>();
    } catch (...) {
        const std::exception_ptr e = std::current_exception();
        LogExceptionOf(e);
        if (self.get()) {
            if (auto it = loadedTableHandles_.find(key); it != loadedTableHandles_.end()) {
                it->second->ForceRelease();
                loadedTableHandles_.erase(it);
            }
        }
        std::rethrow_exception(e);
    }
}

// Looks the table up without adding a reference, so the result calls for no UnloadTable.
std::shared_ptr<Engine::Object> ObjectPoolManager::TableObject(const Engine::AssetReference& ref) const {
    auto it = loadedTableHandles_.find(ref.RuntimeKey());
    if (it == loadedTableHandles_.end()) return nullptr;
    return it->second->handle()->GetResult<std::shared_ptr<Engine::Object>>();
}

// Other holders keep the table: the entry is erased only when the last reference is given up.
void ObjectPoolManager::UnloadTable(const Engine::AssetReference& ref, bool isPrintLog) {
    auto it = loadedTableHandles_.find(ref.RuntimeKey());
    if (it == loadedTableHandles_.end()) {
        if (isPrintLog) Debug::LogWarning("ObjectPool: ロードされていないか、削除済みのテーブルなのでUnloadをスキップします");
        return;
    }
    if (it->second->Release()) loadedTableHandles_.erase(it);
}

// True from the start of a load, as the handle is entered before the table has arrived.
bool ObjectPoolManager::IsTableLoaded(const Engine::AssetReference& ref) const {
    return loadedTableHandles_.count(ref.RuntimeKey()) > 0;
}

// --- by id ---

Engine::Task<void> ObjectPoolManager::LoadSceneObject(Ovani::ObjectID id, PoolType type, bool doRefCount) {
    // A table that is not cached is treated like an unknown id and logs the same text.
    const Ovani::ObjectTableEntity* e = cachedObjectTable ? cachedObjectTable->GetEntity(id) : nullptr;
    if (!e) {
        Debug::LogError(Format("ObjectPool: LoadSceneObject: ObjectID.{0}がデーブルに存在しません。", Num(id)));
        co_return;
    }
    if (!e->AssetReference.RuntimeKeyIsValid()) {
        Debug::LogError(Format("ObjectPool: LoadSceneObject: ObjectTable内のObjectID.{0}のAssetReferenceが不正です。ご確認下さい。",
                               Num(id)));
        co_return;
    }
    co_await LoadSceneObject(e->AssetReference, type, doRefCount);
}

// Takes the ids by value, because a coroutine can outlive the caller's list. A bad id is logged
// and skipped, and the rest still load. An id listed twice shares one handle, and with doRefCount
// the repeat adds a reference.
Engine::Task<void> ObjectPoolManager::LoadSceneObjects(std::vector<Ovani::ObjectID> ids, PoolType type,
                                                       bool doRefCount) {
    std::vector<Engine::Task<std::shared_ptr<Engine::PrefabAsset>>> tasks;
    try {
        for (Ovani::ObjectID id : ids) {
            const Ovani::ObjectTableEntity* e = cachedObjectTable ? cachedObjectTable->GetEntity(id) : nullptr;
            if (!e) {
                Debug::LogError(Format("ObjectPool: LoadSceneObjects: ObjectID.{0}がデーブルに存在しません。", Num(id)));
                continue;
            }
            if (!e->AssetReference.RuntimeKeyIsValid()) {
                Debug::LogError(Format(
                    "ObjectPool: LoadSceneObjects: ObjectTable内のObjectID.{0}のAssetReferenceが不正です。ご確認下さい。",
                    Num(id)));
                continue;
            }
            tasks.push_back(LoadSceneObject(e->AssetReference, type, doRefCount));
        }
    } catch (...) {
        LogExceptionOf(std::current_exception());
        throw;
    }
    if (!tasks.empty()) {
        try {
            // The tasks are awaited together, so the loads need not wait for one another.
            co_await Engine::WhenAll(std::move(tasks));
        } catch (...) {
            LogExceptionOf(std::current_exception());
            throw;
        }
    }
}

// Releases one reference per entry, so an id listed twice gives up two. The validity of the
// reference is left to UnloadSceneObject, which checks it itself.
void ObjectPoolManager::UnloadSceneObjects(const std::vector<Ovani::ObjectID>& ids, PoolType type) {
    try {
        for (Ovani::ObjectID id : ids) {
            const Ovani::ObjectTableEntity* e = cachedObjectTable ? cachedObjectTable->GetEntity(id) : nullptr;
            if (!e) {
                Debug::LogError(Format("ObjectPool: UnloadSceneObjects: ObjectID.{0}がデーブルに存在しません。", Num(id)));
                continue;
            }
            UnloadSceneObject(e->AssetReference, type, true);
        }
    } catch (...) {
        LogExceptionOf(std::current_exception());
        throw;
    }
}

// A wrong id or reference is a warning here and an error in the load functions; the answer is then
// false.
bool ObjectPoolManager::IsSceneObjectLoaded(Ovani::ObjectID id) const {
    const Ovani::ObjectTableEntity* e = cachedObjectTable ? cachedObjectTable->GetEntity(id) : nullptr;
    if (!e) {
        Debug::LogWarning(Format("ObjectPool: IsSceneObjectLoaded: ObjectTable->ObjectID.{0}がデーブルに存在しません。", Num(id)));
        return false;
    }
    if (!e->AssetReference.RuntimeKeyIsValid()) {
        Debug::LogWarning(Format(
            "ObjectPool: IsSceneObjectLoaded: ObjectTable->ObjectID.{0}のAssetReferenceが不正です。ご確認下さい。", Num(id)));
        return false;
    }
    return IsSceneObjectLoaded(e->AssetReference);
}

Engine::Task<void> ObjectPoolManager::LoadEffect(Ovani::EffectID id, PoolType type, bool doRefCount) {
    const Ovani::EffectTableEntity* e = cachedEffectTable ? cachedEffectTable->GetEntity(id) : nullptr;
    if (!e) {
        Debug::LogError(Format("ObjectPool: LoadEffect: EffectTable->EffectID.{0}が存在しません。", Num(id)));
        co_return;
    }
    if (!e->AssetReference.RuntimeKeyIsValid()) {
        Debug::LogError(Format("ObjectPool: LoadEffect: EffectTable->EffectID.{0}のAssetReferenceが不正です。", Num(id)));
        co_return;
    }
    try {
        co_await LoadSceneObject(e->AssetReference, type, doRefCount);
    } catch (...) {
        LogExceptionOf(std::current_exception());
        throw;
    }
    // Recorded after the wait, so a load that throws leaves the id out. EffectReference refuses an
    // id that is not in this set.
    loadedEffectIDs.insert(id);
}

void ObjectPoolManager::UnloadEffect(Ovani::EffectID id, PoolType type) {
    const Ovani::EffectTableEntity* e = cachedEffectTable ? cachedEffectTable->GetEntity(id) : nullptr;
    if (!e) {
        Debug::LogError(Format("ObjectPool: UnloadEffect: EffectTable->EffectID.{0}が存在しません。", Num(id)));
        return;
    }
    if (!e->AssetReference.RuntimeKeyIsValid()) {
        Debug::LogError(Format("ObjectPool: UnloadEffect: EffectTable->EffectID.{0}のAssetReferenceが不正です。", Num(id)));
        return;
    }
    try {
        // The id stays recorded while other references hold the asset, so their holders can go on
        // requesting the effect by id.
        if (UnloadSceneObject(e->AssetReference, type, true)) loadedEffectIDs.erase(id);
    } catch (...) {
        LogExceptionOf(std::current_exception());
        throw;
    }
}

// Resolves an id for handing out, with a separate text for each reason to refuse. The pointer
// leads into the cached effect table and is good only while that table stays cached.
const Engine::AssetReference* ObjectPoolManager::EffectReference(Ovani::EffectID id) const {
    if (id == Ovani::EffectID::Invalid) {
        Debug::LogError("ObjectPool: EffectID.Invalidを指定しました。");
        return nullptr;
    }
    if (!cachedEffectTable) {
        Debug::LogError("ObjectPool: EffectTableがロードされていません。");
        return nullptr;
    }
    const Ovani::EffectTableEntity* e = cachedEffectTable->GetEntity(id);
    if (!e) {
        Debug::LogError(Format("ObjectPool: EffectID.{0}はEffectTableに存在しません。", Num(id)));
        return nullptr;
    }
    // Being in the table is not enough: the id must also have gone through LoadEffect.
    if (!loadedEffectIDs.count(id)) {
        Debug::LogError(Format(
            "ObjectPool: EffectID.{0}はロードされていません。関連データテーブルに記載漏れがないかご確認下さい。", Num(id)));
        return nullptr;
    }
    return &e->AssetReference;
}

// Unlike EffectReference, this does not check whether the object was loaded. A reference to one
// that was not is caught in GetFree, where the key has no stack.
const Engine::AssetReference* ObjectPoolManager::ObjectReference(Ovani::ObjectID id) const {
    if (id == Ovani::ObjectID::Invalid) {
        Debug::LogError("ObjectPool: ObjectID.Invalidを指定しました。");
        return nullptr;
    }
    if (!cachedObjectTable) {
        Debug::LogError("ObjectPool: ObjectTableがロードされていません。");
        return nullptr;
    }
    const Ovani::ObjectTableEntity* e = cachedObjectTable->GetEntity(id);
    if (!e) {
        Debug::LogError(Format("ObjectPool: ObjectID.{0}はObjectTableに存在しません。", Num(id)));
        return nullptr;
    }
    return &e->AssetReference;
}

// On failure errorCode is 1 for an invalid table reference, 2 for a table not loaded, 3 for an
// unknown resource id, 4 for an index out of range and 5 for an invalid entry. BulletLookupTable
// picks its text by this number, so the numbering has to change in both places at once. Success
// leaves it 0.
const Engine::AssetReference* ObjectPoolManager::getSceneObjectRefFromBulletResourceTable(
    const Engine::AssetReference& tableRef, uint32_t resourceID, int32_t index, int32_t& errorCode) const {
    errorCode = 0;
    if (!VerifyAssetReference(tableRef, true)) {
        errorCode = 1;
        return nullptr;
    }
    auto table = GetTable<Ovani::BulletResourceTable>(tableRef);
    if (!table) {
        errorCode = 2;
        return nullptr;
    }
    const Ovani::BulletResourceTableEntity* e = table->GetEntity(resourceID);
    if (!e) {
        errorCode = 3;
        return nullptr;
    }
    // With 2 references the indexes 0 and 1 pass, and 2 or -1 gives code 4.
    if (index < 0 || static_cast<size_t>(index) >= e->AssetReferences.size()) {
        errorCode = 4;
        return nullptr;
    }
    const Engine::AssetReference& ref = e->AssetReferences[static_cast<size_t>(index)];
    if (!VerifyAssetReference(ref, true)) {
        errorCode = 5;
        return nullptr;
    }
    return &ref;
}

const std::string& PoolableComponent::OriginalAssetID() const {
    // Static, so that a component without a key can still return a reference that outlives the
    // call. FreeBelongTo reads the empty string as not registered.
    static const std::string kNone;
    return originalAssetID_ ? *originalAssetID_ : kNone;
}

}  // namespace Framework::Utility::ObjectPool
