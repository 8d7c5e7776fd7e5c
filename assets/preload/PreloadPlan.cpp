// The battle's start-up content, the deck's skills and the room's player characters, loaded into
// the pools before the battle and released again.
#include <stdexcept>

#include "assets/preload/PreloadOps.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/text/Format.h"

namespace Framework::Utility::ObjectPool {

using namespace preload;
using Engine::Debug;
using Engine::Format;
using Ovani::BallSkillID;
using Ovani::EffectID;
using Ovani::ObjectID;
using Ovani::PlayerSkillID;

namespace {

// Passed to each wait of LoadSkills separately, so a call that waits for the tables and then for
// the lock may use it twice.
constexpr double kWaitLimitSeconds = 300.0;

// Without a source the result is a default token, so callers can pass it on without a test of
// their own.
Engine::CancellationToken TokenOf(ObjectPoolManager& m) {
    return m.DestroyCancellationTokenSource ? m.DestroyCancellationTokenSource->Token() : Engine::CancellationToken();
}

// Releases the ledgers of the dropped ids and forgets them.
template <class Id>
void ReleaseRecords(ObjectPoolManager& m, std::map<Id, LedgerPtr>& records, const std::vector<Id>& ids) {
    for (Id id : ids) {
        auto it = records.find(id);
        if (it == records.end()) continue;
        // The pointer is copied before the erase, which would otherwise drop the record's hold on
        // the ledger. A repeated id finds no record the second time and is skipped.
        LedgerPtr ledger = it->second;
        records.erase(it);
        Release(m, *ledger);
    }
}

// The ids still recorded, in the order of `ids`.
template <class Id>
std::vector<Id> StillRecorded(const std::vector<Id>& ids, const std::map<Id, LedgerPtr>& records) {
    // Used after a failed load to bring the id list back in line with the records. With 1, 2 and 3
    // loaded and 2, 3 and 4 asked for, 1 is released first; if 4 then fails, the list becomes 2,
    // 3.
    std::vector<Id> out;
    for (Id id : ids) {
        if (records.count(id)) out.push_back(id);
    }
    return out;
}

// The loads of the given player skills, each into the ledger `ledgerOf` gives for it.
Engine::Task<void> LoadPlayerSkillsImpl(ObjectPoolManager& m, std::vector<PlayerSkillID> ids, PoolType type,
                                        std::function<LedgerPtr(PlayerSkillID)> ledgerOf) {
    // Everything is looked up and started before the single co_await at the end, so the pointers
    // into the skill table are not used across a suspension. `ledgerOf` decides who owns the
    // loads: a skill's own ledger, or that of the ball which triggers it.
    if (!m.cachedPlayerSkillTable) throw std::runtime_error("skill tables are not loaded");
    TaskList tasks;
    for (PlayerSkillID id : ids) {
        const Ovani::PlayerSkillTableEntity* skill = m.cachedPlayerSkillTable->GetEntity(id);
        if (!skill) {
            Debug::LogError(Format("ObjectPool: LoadPlayerSkills: PlayerSkillID.{0}がデーブルに存在しません。", Name(id)));
            continue;
        }
        // Asked for only once the skill is found, so an id the table lacks gets no ledger here;
        // LoadPlayerSkills adds an empty one afterwards.
        LedgerPtr ledger = ledgerOf(id);
        for (const Ovani::PlayerSkillBullet& bullet : skill->Bullets) {
            const Engine::AssetReference* ref =
                ObjectReference(m, bullet.ObjectID, "ObjectPool: LoadPlayerSkills: ObjectID.{0}がデーブルに存在しません。",
                                "ObjectPool: LoadPlayerSkills: ObjectTableのObjectID.{0}をご確認下さい。");
            if (!ref) continue;
            tasks.push_back(AcquireObject(m, ledger, HeldBy(m.cachedObjectTable, *ref), type));
            for (const Engine::AssetReference* t : {&bullet.AssetBulletEffectTableSmall, &bullet.AssetBulletEffectTableMedium,
                                                    &bullet.AssetBulletEffectTableLarge}) {
                if (m.VerifyAssetReference(*t, false)) tasks.push_back(AcquireBulletResourceTable(m, ledger, *t, type));
            }
        }
        for (EffectID effect : skill->EffectIDs) {
            if (effect != EffectID::Invalid) tasks.push_back(AcquireEffect(m, ledger, effect, type));
        }
    }
    co_await AwaitAll(std::move(tasks));
}

// New ledgers for the ids, kept in `fresh` until the call has finished.
template <class Id>
std::function<LedgerPtr(Id)> FreshLedgers(PreloadRecords& records, std::shared_ptr<std::map<Id, LedgerPtr>> fresh) {
    // Asking twice for one id gives the same ledger. The map is shared with the calling coroutine,
    // which either moves its ledgers into the records on success or releases them on failure.
    return [&records, fresh](Id id) {
        LedgerPtr& l = (*fresh)[id];
        if (!l) l = records.NewLedger();
        return l;
    };
}

template <class Id>
void ReleaseFresh(ObjectPoolManager& m, std::map<Id, LedgerPtr>& fresh) {
    // Release also closes each ledger, so loads of the failed call that are still under way are
    // given back as they finish.
    for (auto& [id, l] : fresh) Release(m, *l);
    fresh.clear();
}

// Brings the loaded skills to exactly the requested set: what is no longer wanted is released,
// what is new is loaded, and the rest is left alone. With 1 and 2 loaded and 2 and 3 asked for, 1
// is released, 3 is loaded and 2 keeps its ledger.
Engine::Task<void> LoadPlayerSkills(ObjectPoolManager& m, std::vector<PlayerSkillID> ids, PoolType type) {
    Engine::Ref<ObjectPoolManager> self(&m);
    PreloadRecords& records = m.preloadRecords();
    auto watch = ObjectPoolManager::StartStopwatch();
    m.IsPlayerSkillLoaded = false;
    // Both differences are taken before anything changes, since they compare the request with the
    // old list. Repeated ids in the request appear once in the result.
    const std::vector<PlayerSkillID> added = Difference(ids, m.loadedPlayerSkillIDs);
    const std::vector<PlayerSkillID> dropped = Difference(m.loadedPlayerSkillIDs, ids);
    auto fresh = std::make_shared<std::map<PlayerSkillID, LedgerPtr>>();
    try {
        ReleaseRecords(m, records.playerSkills, dropped);
        co_await LoadPlayerSkillsImpl(m, added, type, FreshLedgers(records, fresh));
    } catch (...) {
        const std::exception_ptr e = std::current_exception();
        LogException(e);
        // The manager may have gone during the load; then its state is left alone and only the
        // exception is passed on. Otherwise the new loads are undone, but the dropped skills stay
        // released, and IsPlayerSkillLoaded stays false.
        if (self.get()) {
            ReleaseFresh(m, *fresh);
            m.loadedPlayerSkillIDs = StillRecorded(m.loadedPlayerSkillIDs, m.preloadRecords().playerSkills);
        }
        std::rethrow_exception(e);
    }
    if (!self.get()) co_return;
    // The ledgers join the records only after all loads have ended, so a failed call never leaves
    // a half-loaded skill recorded. Ids missing from the table are recorded too, which keeps the
    // records in step with the id list set below.
    for (PlayerSkillID id : added) {
        LedgerPtr& l = (*fresh)[id];
        if (!l) l = records.NewLedger();  // a skill that loaded nothing is still recorded
        records.playerSkills[id] = l;
    }
    m.loadedPlayerSkillIDs = Distinct(ids);
    m.IsPlayerSkillLoaded = true;
    ObjectPoolManager::StopStopwatchAndLog(watch, "ObjectPool: Stopwatch: PlayerSkillsのロード時間");
}

// Works like LoadPlayerSkills, with one ledger per ball skill that holds its balls, their effect
// tables and the player skills they trigger.
Engine::Task<void> LoadBallSkills(ObjectPoolManager& m, std::vector<BallSkillID> ids, PoolType type) {
    Engine::Ref<ObjectPoolManager> self(&m);
    PreloadRecords& records = m.preloadRecords();
    auto watch = ObjectPoolManager::StartStopwatch();
    m.IsBallSkillLoaded = false;
    const std::vector<BallSkillID> added = Difference(ids, m.loadedBallSkillIDs);
    const std::vector<BallSkillID> dropped = Difference(m.loadedBallSkillIDs, ids);
    auto fresh = std::make_shared<std::map<BallSkillID, LedgerPtr>>();
    try {
        ReleaseRecords(m, records.ballSkills, dropped);
        if (!m.cachedBallSkillTable) throw std::runtime_error("ball skill tables are not loaded");
        auto ledgerOf = FreshLedgers(records, fresh);
        TaskList tasks;
        for (BallSkillID id : added) {
            const Ovani::BallSkillTableEntity* skill = m.cachedBallSkillTable->GetEntity(id);
            if (!skill) {
                Debug::LogError(Format("ObjectPool: LoadBallSkills: BallSkillID.{0}がデーブルに存在しません。", Name(id)));
                continue;
            }
            LedgerPtr ledger = ledgerOf(id);
            for (const Ovani::BallSkillBall& ball : skill->Balls) {
                const Engine::AssetReference* ref = ObjectReference(
                    m, ball.ObjectID, "ObjectPool: LoadBallSkills: ObjectID.{0}がデーブルに存在しません。",
                    "ObjectPool: LoadBallSkills: ObjectTable内のObjectID.{0}のAssetReferenceが不正です。ご確認下さい。");
                if (!ref) continue;
                tasks.push_back(AcquireObject(m, ledger, HeldBy(m.cachedObjectTable, *ref), type));
                if (m.VerifyAssetReference(ball.AssetBallEffectTable, false)) {
                    tasks.push_back(AcquireBulletResourceTable(m, ledger, ball.AssetBallEffectTable, type));
                }
                if (!ball.PlayerSkillIDs.empty()) {
                    // The skills a ball triggers count towards the ball.
                    tasks.push_back(LoadPlayerSkillsImpl(m, ball.PlayerSkillIDs, type, [ledger](PlayerSkillID) { return ledger; }));
                }
            }
        }
        co_await AwaitAll(std::move(tasks));
    } catch (...) {
        const std::exception_ptr e = std::current_exception();
        LogException(e);
        if (self.get()) {
            ReleaseFresh(m, *fresh);
            m.loadedBallSkillIDs = StillRecorded(m.loadedBallSkillIDs, m.preloadRecords().ballSkills);
        }
        std::rethrow_exception(e);
    }
    if (!self.get()) co_return;
    for (BallSkillID id : added) {
        LedgerPtr& l = (*fresh)[id];
        if (!l) l = records.NewLedger();
        records.ballSkills[id] = l;
    }
    m.loadedBallSkillIDs = Distinct(ids);
    m.IsBallSkillLoaded = true;
    ObjectPoolManager::StopStopwatchAndLog(watch, "ObjectPool: Stopwatch: BallSkillsのロード時間");
}

// The skill lock is released and the counter lowered exactly once, however the call ends.
void EndSkillLoad(ObjectPoolManager& m, bool locked, bool counted) {
    // The two flags tell how far the call got. One that failed while waiting for the lock has
    // counted but not locked, so it lowers the counter and leaves the lock to its holder.
    if (locked && !ObjectPoolManager::UnLock(m.isLoadingSkills)) {
        Debug::LogError("ObjectPool: LoadSkills: 既にUnlockされています。要確認。");
    }
    if (counted) {
        const int32_t left = --m.skillsLoadCounter;
        if (left < 0) Debug::LogError(Format("ObjectPool: LoadSkills: skill load counter = {0}！要確認。", left));
    }
}

}  // namespace

// The tables must come first: the preload step reads the cached preload table and looks its ids up
// in the object and effect tables.
Engine::Task<void> ObjectPoolManager::LoadAllStartupObjects(bool isLocalAssetOnly) {
    Engine::Ref<ObjectPoolManager> self(this);
    auto watch = StartStopwatch();
    Initialize();
    co_await LoadStartupTables();
    if (!self.get()) co_return;
    co_await LoadPreloadObjects(isLocalAssetOnly, PoolType::Permanent);
    if (!self.get()) co_return;
    StopStopwatchAndLog(watch, "ObjectPool: Stopwatch: 必須参照Tables、Preload Objectsのロード時間");
}

Engine::Task<void> ObjectPoolManager::LoadStartupTables() {
    Engine::Ref<ObjectPoolManager> self(this);
    auto watch = StartStopwatch();
    IsStartupTablesLoaded = false;
    PreloadRecords& records = preloadRecords();
    LedgerPtr ledger = records.NewLedger();
    // The order matters: the casts below pick each table by its position here, so index 0 is the
    // object table and index 7 the player object table. A new entry needs its place in both lists.
    const Engine::AssetReference refs[] = {refObjectTable,         refEffectTable,         refPlayerSkillTable,
                                           refBallSkillTable,      refEnemyExtraDataTable, refEnemySkillDataTable,
                                           refPreloadObjectTable,  refPlayerObjectTable};
    try {
        // Every reference is checked before the first load starts, so a bad one ends the call with
        // nothing to give back.
        for (const Engine::AssetReference& ref : refs) {
            if (!VerifyAssetReference(ref, true)) throw Engine::InvalidOperationException("ObjectPool: Invalid Inspector parameters");
        }
        std::vector<Engine::Task<std::shared_ptr<Engine::Object>>> tasks;
        for (const Engine::AssetReference& ref : refs) tasks.push_back(AcquireTable(*this, ledger, ref));
        std::vector<std::shared_ptr<Engine::Object>> tables = co_await Engine::WhenAll(std::move(tasks));
        if (!self.get()) co_return;
        // `typed` is an empty pointer passed only for its type. A null table and one of the wrong
        // type both throw.
        auto as = [&](size_t i, auto typed) {
            auto t = std::dynamic_pointer_cast<typename decltype(typed)::element_type>(tables[i]);
            // A table the battle cannot do without: one that is missing is an error, not "loaded".
            if (!t) throw Engine::InvalidOperationException("ObjectPool: start-up table " + refs[i].RuntimeKey() + " did not load");
            return t;
        };
        auto object = as(0, std::shared_ptr<Ovani::ObjectTable>());
        auto effect = as(1, std::shared_ptr<Ovani::EffectTable>());
        auto playerSkill = as(2, std::shared_ptr<Ovani::PlayerSkillTable>());
        auto ballSkill = as(3, std::shared_ptr<Ovani::BallSkillTable>());
        auto enemyExtra = as(4, std::shared_ptr<Ovani::EnemyExtraDataTable>());
        auto enemySkill = as(5, std::shared_ptr<Ovani::EnemySkillDataTable>());
        auto preloadTable = as(6, std::shared_ptr<Ovani::PreloadObjectTable>());
        auto player = as(7, std::shared_ptr<Ovani::PlayerObjectTable>());
        // The members are set only after all eight casts have succeeded, so a failure leaves the
        // previously cached tables as they were, never a mixture of old and new.
        cachedObjectTable = object;
        cachedEffectTable = effect;
        cachedPlayerSkillTable = playerSkill;
        cachedBallSkillTable = ballSkill;
        cachedEnemyExtraDataTable = enemyExtra;
        cachedEnemySkillDataTable = enemySkill;
        cachedPreloadObjectTable = preloadTable;
        cachedPlayerObjectTable = player;
    } catch (...) {
        const std::exception_ptr e = std::current_exception();
        LogException(e);
        // Gives back the tables that did load and closes the ledger for those still on their way.
        if (self.get()) Release(*this, *ledger);
        std::rethrow_exception(e);
    }
    // The loads join the lasting record only on success; until then the call's own ledger holds
    // them.
    Append(*preloadRecords().startupTables, *ledger);
    IsStartupTablesLoaded = true;
    StopStopwatchAndLog(watch, "ObjectPool: Stopwatch: 必須参照Tablesのロード時間");
}

namespace {

template <class Id>
void LogSharedIds(const std::vector<Id>& local, const std::vector<Id>& remote, const char* message) {
    // Only reports the overlap and changes nothing. Local ids 1, 2, 2 against remote 2, 3 list 2
    // once, because the local ids are made distinct first.
    std::string names;
    for (Id id : Distinct(local)) {
        if (Contains(remote, id)) names += std::to_string(static_cast<int32_t>(id)) + ", ";
    }
    if (!names.empty()) Debug::LogError(std::string(message) + "\n" + names);
}

#ifdef NDEBUG
constexpr bool kDevelopmentBuild = false;
#else
constexpr bool kDevelopmentBuild = true;
#endif

}  // namespace

Engine::Task<void> ObjectPoolManager::LoadPreloadObjects(bool isLocalAssetOnly, PoolType poolType) {
    // A second call is refused with a log entry and not an exception, and what is loaded stays.
    // UnloadPreloadObjects clears the flag and so allows a new load.
    if (IsPreloadObjectsLoaded) {
        Debug::LogError("ObjectPool: LoadPreloadObjects: すでにロード済みです。処理をキャンセルします。");
        co_return;
    }
    Engine::Ref<ObjectPoolManager> self(this);
    auto watch = StartStopwatch();
    IsPreloadObjectsLoaded = false;
    LedgerPtr ledger = preloadRecords().NewLedger();
    std::vector<ObjectID> objects;
    std::vector<EffectID> effects;
    try {
        // A shared pointer of its own keeps the table alive while `local` and `remote` refer into
        // it.
        std::shared_ptr<Ovani::PreloadObjectTable> table = cachedPreloadObjectTable;
        if (!table) throw std::runtime_error("PreloadObjectTable is not loaded");
        const Ovani::PreloadObjectGroup& local = table->LocalAsset;
        const Ovani::PreloadObjectGroup& remote = table->RemoteAsset;
        if (kDevelopmentBuild) {
            LogSharedIds(local.ItemObjectIDs, remote.ItemObjectIDs,
                         "ObjectPool: LoadPreloadObjects: PreloadObjectTable->ItemObjectIDがLocalAssetとRemoteAssetに重複定義されています。");
            LogSharedIds(local.EventCharacterObjectIDs, remote.EventCharacterObjectIDs,
                         "ObjectPool: LoadPreloadObjects: PreloadObjectTable->EventCharacterObjectIDがLocalAssetとRemoteAssetに重複定義されています。");
            LogSharedIds(local.EffectIDs, remote.EffectIDs,
                         "ObjectPool: LoadPreloadObjects: PreloadObjectTable->EffectIDがLocalAssetとRemoteAssetに重複定義されています。");
        }
        TaskList tasks;
        auto start = [&](const std::vector<ObjectID>& groupObjects, const std::vector<EffectID>& groupEffects) {
            for (ObjectID id : groupObjects) {
                // An id is listed as soon as its load is started, whatever comes of it. The lists
                // therefore hold what was asked for, while the ledger holds what was really
                // loaded.
                tasks.push_back(AcquireObjectById(*this, ledger, id, poolType, "LoadSceneObject"));
                objects.push_back(id);
            }
            for (EffectID id : groupEffects) {
                if (id != EffectID::Invalid) tasks.push_back(AcquireEffect(*this, ledger, id, poolType));
                effects.push_back(id);
            }
        };
        start(Union(local.ItemObjectIDs, local.EventCharacterObjectIDs), Distinct(local.EffectIDs));
        if (!isLocalAssetOnly) {
            // Remote ids already started from the local group are left out, so each is loaded
            // once. With local 5, 6, 7 and remote 7, 8 only 8 is started. Both differences are
            // computed before `start` adds to the lists they read.
            start(Difference(Union(remote.ItemObjectIDs, remote.EventCharacterObjectIDs), objects),
                  Difference(remote.EffectIDs, effects));
        }
        co_await AwaitAll(std::move(tasks));
    } catch (...) {
        const std::exception_ptr e = std::current_exception();
        LogException(e);
        if (self.get()) {
            Release(*this, *ledger);
            loadedPreloadObjectIDs.clear();
        }
        std::rethrow_exception(e);
    }
    if (!self.get()) co_return;
    loadedPreloadObjectIDs = objects;
    // Warming has to follow the await, since instances can be made only of a loaded object. An id
    // whose load failed simply yields none.
    for (ObjectID id : objects) WarmObject(*this, id);
    loadedPreloadEffectIDs = effects;
    Append(*preloadRecords().preload, *ledger);
    IsPreloadObjectsLoaded = true;
    StopStopwatchAndLog(watch, "ObjectPool: Stopwatch: Preload Objectsのロード時間");
}

// The argument is not used: each ledger entry carries the pool type it was loaded with.
void ObjectPoolManager::UnloadPreloadObjects(PoolType) {
    try {
        // The recorded loads, not the id lists: after a reset the lists may still name effects
        // whose counts are long gone.
        Release(*this, *preloadRecords().preload);
        // Release has closed the old ledger, so an empty open one takes its place for the next
        // load.
        preloadRecords().preload = std::make_shared<PoolLedger>();
        loadedPreloadObjectIDs.clear();
        loadedPreloadEffectIDs.clear();
        IsPreloadObjectsLoaded = false;
    } catch (...) {
        LogException(std::current_exception());
        throw;
    }
}

bool ObjectPoolManager::IsLoadedSelectedSkills() const {
    // The counter covers calls that still wait for the lock. With two overlapping calls it falls
    // from 2 to 1 when the first ends, so this stays false until the second has ended as well,
    // even while both flags are true.
    return IsPlayerSkillLoaded && IsBallSkillLoaded && skillsLoadCounter == 0;
}

Engine::Task<void> ObjectPoolManager::LoadSkills(std::vector<PlayerSkillID> playerSkillIDs,
                                                 std::vector<BallSkillID> ballSkillIDs,
                                                 std::function<void()> callbackLoaded) {
    Engine::Ref<ObjectPoolManager> self(this);
    const Engine::CancellationToken token = TokenOf(*this);
    auto watch = StartStopwatch();
    bool counted = false, locked = false;
    try {
        if (!IsStartupTablesLoaded) {
            Debug::LogWarning("ObjectPool: LoadSkills: まだStartUpTablesがロードされていません。ロード待ちします。");
            // The predicate tests the manager before it reads the member, so the wait also ends
            // when the manager is destroyed.
            co_await Engine::WaitUntil([this, &self] { return !self.get() || IsStartupTablesLoaded; }, token,
                                       kWaitLimitSeconds);
            if (!self.get()) co_return;
        }
        // Raised before the lock is tried, so a queued call already makes IsLoadedSelectedSkills
        // false.
        ++skillsLoadCounter;
        counted = true;
        if (!TryLock(isLoadingSkills)) {
            // TryLock is part of the predicate: the wait ends at the moment this call has taken
            // the lock, leaving no gap for another call between the test and the taking.
            co_await Engine::WaitUntil([this, &self] { return !self.get() || TryLock(isLoadingSkills); }, token,
                                       kWaitLimitSeconds);
            if (!self.get()) co_return;
        }
        locked = true;
        // The two loads run side by side; each has its own flag, id list and records. The lock
        // keeps a second LoadSkills from changing those while they are in use.
        Engine::Task<void> players = LoadPlayerSkills(*this, std::move(playerSkillIDs), PoolType::Permanent);
        Engine::Task<void> balls = LoadBallSkills(*this, std::move(ballSkillIDs), PoolType::Permanent);
        co_await Engine::WhenAll(players, balls);
    } catch (...) {
        const std::exception_ptr e = std::current_exception();
        LogException(e);
        if (self.get()) EndSkillLoad(*this, locked, counted);
        std::rethrow_exception(e);
    }
    if (!self.get()) co_return;
    // The lock and the counter are settled before the callback runs, so the callback may ask
    // IsLoadedSelectedSkills or start another LoadSkills.
    EndSkillLoad(*this, locked, counted);
    if (callbackLoaded) callbackLoaded();
    StopStopwatchAndLog(watch, "ObjectPool: Stopwatch: PlayerSkillsと、BallSkillsのロード時間");
}

// Translates player ids into object ids and leaves the loading to the other overload, with the
// temporary pool. An id the table lacks is skipped silently, and one with an invalid object is
// logged and skipped.
Engine::Task<void> ObjectPoolManager::LoadPlayers(std::vector<Ovani::PlayerID> playerIDs,
                                                  std::function<void()> callbackLoaded) {
    std::vector<ObjectID> objects;
    try {
        if (!cachedPlayerObjectTable) throw std::runtime_error("PlayerObjectTable is not loaded");
        objects.reserve(playerIDs.size());
        for (Ovani::PlayerID id : playerIDs) {
            const Ovani::PlayerObjectTableEntity* e = cachedPlayerObjectTable->GetEntity(id);
            if (!e) continue;
            if (e->ObjectID == ObjectID::Invalid) {
                Debug::LogError(Format("ObjectPool: LoadPlayers: PlayerID.{0}に設定されたObjectIDが不正です。ロードできません。", Name(id)));
                continue;
            }
            objects.push_back(e->ObjectID);
        }
    } catch (...) {
        LogException(std::current_exception());
        throw;
    }
    // With no usable id the call ends here: the players already loaded stay, and the callback is
    // not run.
    if (objects.empty()) co_return;
    try {
        co_await LoadPlayers(std::move(objects), PoolType::Temporary, std::move(callbackLoaded));
    } catch (...) {
        LogException(std::current_exception());
        throw;
    }
}

// Replaces the loaded players with the given set, touching only the differences. With objects 11
// and 12 loaded and 12 and 13 asked for, 11 is released, 13 is loaded and warmed, and 12 is left
// as it is.
Engine::Task<void> ObjectPoolManager::LoadPlayers(std::vector<ObjectID> playerObjectIDs, PoolType poolType,
                                                  std::function<void()> callbackLoaded) {
    Engine::Ref<ObjectPoolManager> self(this);
    auto watch = StartStopwatch();
    IsPlayersLoaded = false;
    PreloadRecords& records = preloadRecords();
    const std::vector<ObjectID> added = Difference(playerObjectIDs, loadedPlayerObjectIDs);
    const std::vector<ObjectID> dropped = Difference(loadedPlayerObjectIDs, playerObjectIDs);
    auto fresh = std::make_shared<std::map<ObjectID, LedgerPtr>>();
    try {
        ReleaseRecords(*this, records.players, dropped);
        auto ledgerOf = FreshLedgers(records, fresh);
        TaskList tasks;
        for (ObjectID id : added) tasks.push_back(AcquireObjectById(*this, ledgerOf(id), id, poolType, "LoadSceneObjects"));
        co_await AwaitAll(std::move(tasks));
    } catch (...) {
        const std::exception_ptr e = std::current_exception();
        LogException(e);
        if (self.get()) {
            ReleaseFresh(*this, *fresh);
            // The dropped players were released before the load began, so the list keeps only
            // those that still have a record.
            loadedPlayerObjectIDs = StillRecorded(loadedPlayerObjectIDs, preloadRecords().players);
        }
        std::rethrow_exception(e);
    }
    if (!self.get()) co_return;
    // Each added id was given its ledger when its load was started, so even one that loaded
    // nothing is recorded here.
    for (auto& [id, l] : *fresh) records.players[id] = l;
    loadedPlayerObjectIDs = Distinct(playerObjectIDs);
    for (ObjectID id : added) WarmObject(*this, id);
    StopStopwatchAndLog(watch, "ObjectPool: Stopwatch: Playersのロード時間");
    // Set before the callback, so that code run from it already sees the players as loaded.
    IsPlayersLoaded = true;
    if (callbackLoaded) callbackLoaded();
}

void ObjectPoolManager::UnloadPlayers(PoolType) {
    try {
        if (!loadedPlayerObjectIDs.empty()) {
            // The list is passed by reference and read during the release, so it may be cleared
            // only afterwards.
            ReleaseRecords(*this, preloadRecords().players, loadedPlayerObjectIDs);
            loadedPlayerObjectIDs.clear();
        }
        IsPlayersLoaded = false;
    } catch (...) {
        LogException(std::current_exception());
        throw;
    }
}

}  // namespace Framework::Utility::ObjectPool
