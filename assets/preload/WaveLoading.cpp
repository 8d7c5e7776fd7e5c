// Each wave's enemies, obstacles, placement objects, extra data and enemy skills, loaded into the
// temporary pool when the wave becomes current and released oldest wave first.
#include <algorithm>
#include <functional>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/ports/WaveSource.h"
#include "assets/preload/PreloadOps.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/text/Format.h"

namespace Framework::Utility::ObjectPool {

using namespace preload;
using Engine::Debug;
using Engine::Format;
using Ovani::EnemySkillID;
using Ovani::ObjectID;

namespace {

constexpr double kWaitLimitSeconds = 300.0;

// The ids one wave's load lists, on recycled blocks: every wave lists its own.
using WaveIdList = Engine::RecycledFrames::Vector<ObjectID>;

// The distinct ids of the enemies, then of the obstacles and the placements not among them.
WaveIdList WaveObjectIDs(const Ovani::IWaveItem& item) {
    const std::span<const ObjectID> enemies = item.GetEnemyObjectIDList();
    const std::span<const ObjectID> obstacles = item.GetEnemyObstacleObjectIDList();
    const std::span<const ObjectID> placements = item.GetPlacementObjectIDList();
    WaveIdList ids;
    ids.reserve(enemies.size() + obstacles.size() + placements.size());
    AppendDistinct(ids, enemies);
    AppendDistinct(ids, obstacles);
    AppendDistinct(ids, placements);
    return ids;
}

// The extra data of the enemies, each into the ledger `ledgerOf` gives for it.
template <class LedgerOf>
void StartEnemyExtraData(ObjectPoolManager& m, std::span<const ObjectID> ids, PoolType type, const LedgerOf& ledgerOf,
                         TaskList& tasks) {
    if (!m.cachedEnemyExtraDataTable) throw std::runtime_error("EnemyExtraDataTable is not loaded");
    for (ObjectID id : ids) {
        const Ovani::EnemyExtraDataTableEntity* e = m.cachedEnemyExtraDataTable->GetEntity(id);
        if (!e) continue;
        StartExtraObjects(m, e->ExtraObjects, e->EffectIDs, ledgerOf(id), type,
                          "ObjectPool: LoadEnemiesAndObstacles: ObjectID.{0}がデーブルに存在しません。",
                          "ObjectPool: LoadEnemiesAndObstacles: ObjectTableのObjectID.{0}をご確認下さい。", tasks);
    }
}

// The lists and the ledgers' source are read before the load first waits (the task starts at
// once), so they are the caller's, not copies.
Engine::Task<void> LoadEnemiesAndObstacles(ObjectPoolManager& m, std::span<const ObjectID> objectIDs, bool doLoadExtra,
                                           const std::vector<ObjectID>& extraDataOnlyObjectIDs, PoolType type,
                                           LedgerPtr waveLedger, const std::function<LedgerPtr(ObjectID)>& residentLedgerOf) {
    auto watch = ObjectPoolManager::StartStopwatch();
    try {
        TaskList tasks;
        tasks.reserve(objectIDs.size());
        for (ObjectID id : objectIDs) {
            const Engine::AssetReference* ref = ObjectReference(
                m, id, "ObjectPool: LoadEnemiesAndObstacles: ObjectID.{0}がデーブルに存在しません。",
                "ObjectPool: LoadEnemiesAndObstacles: ObjectTable内のObjectID.{0}のAssetReferenceが不正です。ご確認下さい。");
            if (!ref) continue;
            tasks.push_back(AcquireObject(m, waveLedger, HeldBy(m.cachedObjectTable, *ref), type));
        }
        if (doLoadExtra) {
            // An id that becomes resident has its extra data loaded once and counted with the
            // resident list only, so the wave's release leaves it alone.
            const auto ledgerOf = [&](ObjectID id) {
                return Contains(extraDataOnlyObjectIDs, id) ? residentLedgerOf(id) : waveLedger;
            };
            // The wave's ids are distinct already: with no resident to add they are the list.
            if (extraDataOnlyObjectIDs.empty()) {
                StartEnemyExtraData(m, objectIDs, type, ledgerOf, tasks);
            } else {
                StartEnemyExtraData(m, Union(objectIDs, extraDataOnlyObjectIDs), type, ledgerOf, tasks);
            }
        }
        co_await AwaitAll(std::move(tasks));
    } catch (...) {
        LogException(std::current_exception());
        throw;
    }
    ObjectPoolManager::StopStopwatchAndLog(watch, "ObjectPool: Stopwatch: Enemiesと、Obstaclesのロード時間");
}

// The list is read before the load first waits: it is the caller's.
Engine::Task<void> LoadEnemySkills(ObjectPoolManager& m, std::span<const EnemySkillID> ids, PoolType type, LedgerPtr ledger) {
    auto watch = ObjectPoolManager::StartStopwatch();
    try {
        if (!m.cachedEnemySkillDataTable) throw std::runtime_error("EnemySkillDataTable is not loaded");
        TaskList tasks;
        for (EnemySkillID id : ids) {
            const Ovani::EnemySkillDataTableEntity* e = m.cachedEnemySkillDataTable->GetEntity(id);
            if (!e) continue;
            StartExtraObjects(m, e->SkillObjects, e->EffectIDs, ledger, type,
                              "ObjectPool: LoadEnemySkills: ObjectID.{0}がデーブルに存在しません。",
                              "ObjectPool: LoadEnemySkills: ObjectTableのObjectID.{0}をご確認下さい。", tasks);
        }
        co_await AwaitAll(std::move(tasks));
    } catch (...) {
        LogException(std::current_exception());
        throw;
    }
    ObjectPoolManager::StopStopwatchAndLog(watch, "ObjectPool: Stopwatch: EnemySkillsのロード時間");
}

// The wave's own objects whose templates the table names but did not come: an enemy among them
// could never be made, so its wave could never be cleared. (An id the table lacks is reported
// where its load is skipped.)
std::vector<ObjectID> MissingWaveObjects(const ObjectPoolManager& m, std::span<const ObjectID> waveIds) {
    std::vector<ObjectID> missing;
    if (!m.cachedObjectTable) return missing;
    for (ObjectID id : waveIds) {
        const Ovani::ObjectTableEntity* e = m.cachedObjectTable->GetEntity(id);
        if (e && e->AssetReference.RuntimeKeyIsValid() && !m.IsSceneObjectLoaded(e->AssetReference)) missing.push_back(id);
    }
    return missing;
}

// Each of the wave's kinds made ahead into its pool, so that the wave's start takes ready
// instances. The order is the lists' (the same on every client).
int32_t WarmWaveObjects(ObjectPoolManager& m, const Ovani::IWaveItem& item, std::span<const ObjectID> waveIds) {
    int32_t made = 0;
    for (ObjectID id : waveIds) made += WarmObject(m, id, std::max(1, item.InstanceCountOf(id)));
    return made;
}

}  // namespace

Engine::Task<void> ObjectPoolManager::LoadWave(uint32_t waveId, std::shared_ptr<Ovani::IWaveItem> waveItem,
                                               bool doLoadEnemyExtraAndSkillTableData,
                                               std::optional<std::vector<ObjectID>> residentEnemyExtraDataIDs,
                                               Engine::SmallFunction<void()> callbackLoaded) {
    Engine::Ref<ObjectPoolManager> self(this);
    const Engine::CancellationToken token =
        DestroyCancellationTokenSource ? DestroyCancellationTokenSource->Token() : Engine::CancellationToken();
    auto watch = StartStopwatch();
    bool locked = false;
    LedgerPtr ledger;
    // The residents' ledgers, by id: this frame's own, as every load that adds to it is awaited here.
    std::map<ObjectID, LedgerPtr> residents;
    try {
        if (!IsStartupTablesLoaded) {
            Debug::LogWarning("ObjectPool: LoadWave: まだStartUpTablesがロードされていません。ロード待ちします。");
            co_await Engine::WaitUntil([this, &self] { return !self.get() || IsStartupTablesLoaded; }, token,
                                       kWaitLimitSeconds);
            if (!self.get()) co_return;
        }
        if (!TryLock(isLoadingWave)) {
            co_await Engine::WaitUntil([this, &self] { return !self.get() || TryLock(isLoadingWave); }, token,
                                       kWaitLimitSeconds);
            if (!self.get()) co_return;
        }
        locked = true;
        if (IsLoadedWave(waveId)) {
            Debug::LogWarning(Format("ObjectPool: LoadWave: 既にロード済みのWave ID[{0}]です。ロード処理をスキップします。", waveId));
            UnLock(isLoadingWave);
            co_return;
        }
        if (!waveItem) {
            Debug::LogWarning(Format("ObjectPool: LoadWave: 指定されたwaveItem[waveID: {0}]がnullなので新たにロードします。", waveId));
            if (auto* source = Engine::World::Current().Find<Ovani::IWaveSource>()) waveItem = source->WaveItem(waveId);
            if (!waveItem) throw std::runtime_error("no wave item for wave " + std::to_string(waveId));
        }
        PreloadRecords& records = preloadRecords();
        ledger = records.NewLedger();
        std::vector<ObjectID> newResidents;
        if (doLoadEnemyExtraAndSkillTableData && residentEnemyExtraDataIDs) {
            newResidents = Difference(*residentEnemyExtraDataIDs, loadedResidentEnemyExtraDataIDs);
        }
        const std::function<LedgerPtr(ObjectID)> residentLedgerOf = [&records, &residents](ObjectID id) {
            LedgerPtr& l = residents[id];
            if (!l) l = records.NewLedger();
            return l;
        };
        // The wave's objects, listed once for its loads, its check and its warming.
        const WaveIdList waveIds = WaveObjectIDs(*waveItem);
        TaskList tasks;
        tasks.reserve(2);
        tasks.push_back(LoadEnemiesAndObstacles(*this, waveIds, doLoadEnemyExtraAndSkillTableData,
                                                newResidents, PoolType::Temporary, ledger, residentLedgerOf));
        if (doLoadEnemyExtraAndSkillTableData) {
            tasks.push_back(LoadEnemySkills(*this, waveItem->GetEnemySkillIDList(), PoolType::Temporary, ledger));
        }
        co_await AwaitAll(std::move(tasks));
        if (!self.get()) co_return;
        if (const std::vector<ObjectID> missing = MissingWaveObjects(*this, waveIds); !missing.empty()) {
            std::string ids;
            for (ObjectID id : missing) ids += (ids.empty() ? "" : ", ") + std::to_string(static_cast<int32_t>(id));
            throw std::runtime_error(Format("ObjectPool: LoadWave: wave {0}'s objects did not load: ObjectID {1}", waveId, ids));
        }
        loadedWaveIDs.push_back(waveId);
        preloadRecords().loadedWaveItems[waveId] = LoadedWaveItem{waveItem, doLoadEnemyExtraAndSkillTableData, ledger};
        for (ObjectID id : newResidents) {
            loadedResidentEnemyExtraDataIDs.push_back(id);
            LedgerPtr& l = residents[id];
            preloadRecords().residentExtraData[id] = l ? l : preloadRecords().NewLedger();
        }
        locked = false;
        if (!UnLock(isLoadingWave)) Debug::LogError("ObjectPool: LoadWave: 既にUnlockされています。要確認。");
    } catch (...) {
        const std::exception_ptr e = std::current_exception();
        LogException(e);
        if (self.get()) {
            // A failed wave keeps nothing: what its loads took goes back now.
            if (locked) UnLock(isLoadingWave);
            if (ledger) Release(*this, *ledger);
            for (auto& [id, l] : residents) Release(*this, *l);
        }
        std::rethrow_exception(e);
    }
    if (callbackLoaded) callbackLoaded();
    StopStopwatchAndLog(watch, "ObjectPool: Stopwatch: Enemies, Obstacles, EnemySkillsのロード時間");
}

int32_t ObjectPoolManager::WarmLoadedWave(uint32_t waveID) {
    if (!IsLoadedWave(waveID)) return 0;
    auto it = preloadRecords().loadedWaveItems.find(waveID);
    if (it == preloadRecords().loadedWaveItems.end() || it->second.warmed || !it->second._waveItem) return 0;
    it->second.warmed = true;
    const Ovani::IWaveItem& item = *it->second._waveItem;
    return WarmWaveObjects(*this, item, WaveObjectIDs(item));
}

bool ObjectPoolManager::IsLoadedWave(uint32_t waveID) const {
    return std::find(loadedWaveIDs.begin(), loadedWaveIDs.end(), waveID) != loadedWaveIDs.end();
}

void ObjectPoolManager::UnloadWaveFIFO() {
    try {
        if (loadedWaveIDs.empty()) {
            Debug::LogWarning("ObjectPool: UnloadPreviousWave: LoadされているWaveIDがありません。");
            return;
        }
        const uint32_t id = loadedWaveIDs.front();
        loadedWaveIDs.pop_front();
        auto& items = preloadRecords().loadedWaveItems;
        auto it = items.find(id);
        if (it == items.end()) {
            Debug::LogError(Format(
                "ObjectPool: UnloadWaveFIFO: Wave ID[{0}]のロード情報(LoadedWaveItem)がありません。処理をキャンセルします。", id));
            return;
        }
        LoadedWaveItem record = std::move(it->second);
        items.erase(it);
        if (record.loads) Release(*this, *record.loads);
    } catch (...) {
        LogException(std::current_exception());
        throw;
    }
}

void ObjectPoolManager::UnloadAllWaves() {
    try {
        while (!loadedWaveIDs.empty()) UnloadWaveFIFO();
        if (!loadedResidentEnemyExtraDataIDs.empty()) {
            auto& residents = preloadRecords().residentExtraData;
            for (ObjectID id : loadedResidentEnemyExtraDataIDs) {
                auto it = residents.find(id);
                if (it == residents.end()) continue;  // its loads went with a reset
                LedgerPtr l = it->second;
                residents.erase(it);
                Release(*this, *l);
            }
            loadedResidentEnemyExtraDataIDs.clear();
        }
    } catch (...) {
        LogException(std::current_exception());
        throw;
    }
}

}  // namespace Framework::Utility::ObjectPool
