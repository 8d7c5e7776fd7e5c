// The pools of each wave: the first wave's with the battle's resources, and with them the later
// waves' of the quest's route, so that no wave's load (nor the making of its instances) falls in
// the played frames; a later wave not loaded so (a resumed battle's, or one the route comes back
// to) loads as it becomes current. The wave before a new current one is given back once the new
// one is in. The resumed wave's pools load before its objects are made again. The player change
// holds the next wave's start until its pools are in (a wave loaded ahead is in at once); in a
// room every client waits for its own load and the change's barrier then lines the clients up
// again, so how long a load takes never reaches the battle's state.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "assets/objectpool/ObjectPoolManager.h"
#include "assets/preload/WaveItem.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/GameSceneLoading.h"
#include "battle/flow/GameWaveController.h"
#include "battle/ports/EnemyBulletPorts.h"
#include "data/master/EnemyRecords.h"
#include "data/master/MasterDataManager.h"
#include "framework/extensions/OptionalList.h"
#include "engine/core/Cancellation.h"
#include "net/ports/BattlePorts.h"
#include "net/room/tables/WaveTables.h"

namespace Ovani {

using Framework::Utility::ObjectPool::ObjectPoolManager;

namespace {

// Instances of each kind, in the order the kinds were first counted.
using KindCounts = std::vector<std::pair<ObjectID, int32_t>>;

int32_t CountOf(const KindCounts& counts, ObjectID id) {
    for (const auto& [kind, count] : counts) {
        if (kind == id) return count;
    }
    return 0;
}

// A wave record as the pools read it. The lists are taken when the load starts, in the battle's
// world, since the load itself may go on after other worlds have run.
class PoolWaveItem final : public IWaveItem {
public:
    // `madeBefore`: the instances that the waves loaded before this one in the same go made of
    // each kind. What a wave took is not back in its stacks when the next wave appears, so a
    // kind two waves share is made for each of them, as it was when each wave loaded in its
    // own time.
    explicit PoolWaveItem(const Table::WaveItem& wave, KindCounts madeBefore = {})
        : enemies_(wave.GetEnemyObjectIDList()),
          obstacles_(wave.GetEnemyObstacleObjectIDList()),
          placements_(wave.GetPlacementObjectIDList()),
          skills_(wave.GetEnemySkillIDList()),
          enemyCounts_(EnemyCounts(wave)),
          madeBefore_(std::move(madeBefore)) {}

    std::vector<ObjectID> GetEnemyObjectIDList() const override { return enemies_; }
    std::vector<ObjectID> GetEnemyObstacleObjectIDList() const override { return obstacles_; }
    std::vector<ObjectID> GetPlacementObjectIDList() const override { return placements_; }
    std::vector<EnemySkillID> GetEnemySkillIDList() const override { return skills_; }
    int32_t InstanceCountOf(ObjectID id) const override { return OwnCountOf(id) + CountOf(madeBefore_, id); }

    // The counts made before with this wave's own added: what the next wave of the go starts from.
    KindCounts MadeWithThis() const {
        KindCounts made = madeBefore_;
        std::vector<ObjectID> kinds;
        for (const std::vector<ObjectID>* list : {&enemies_, &obstacles_, &placements_}) {
            for (ObjectID id : *list) {
                // The pools load an id that two lists name once.
                if (std::find(kinds.begin(), kinds.end(), id) != kinds.end()) continue;
                kinds.push_back(id);
                const auto at = std::find_if(made.begin(), made.end(), [id](const auto& e) { return e.first == id; });
                if (at == made.end()) {
                    made.emplace_back(id, OwnCountOf(id));
                } else {
                    at->second += OwnCountOf(id);
                }
            }
        }
        return made;
    }

private:
    // The wave's own need of a kind: the positions that bring one, at least one.
    int32_t OwnCountOf(ObjectID id) const { return std::max(1, CountOf(enemyCounts_, id)); }
    // Each enemy kind with the number of the wave's positions that bring one (a child or
    // grandchild comes with each position of its root), in table order.
    static KindCounts EnemyCounts(const Table::WaveItem& wave) {
        KindCounts counts;
        const Master::MasterDataManager* master = Master::MasterDataManager::Instance();
        if (!master || !wave.EnemyPositionTable) return counts;
        const auto add = [&](uint32_t parameterId, int32_t n) {
            const auto parameter = master->GetEnemyParameter(parameterId);
            if (!parameter || n <= 0) return;
            const auto kind = static_cast<ObjectID>(parameter->EnemyTableId);
            for (auto& [k, c] : counts) {
                if (k == kind) {
                    c += n;
                    return;
                }
            }
            counts.emplace_back(kind, n);
        };
        for (const Table::EnemyPositionTableEntity& group : wave.EnemyPositionTable->List()) {
            for (const Table::EnemyPositionRoot& root : Framework::Items(group.PositionRoots)) {
                if (!root.ObjectIDInfo) continue;
                const auto n = static_cast<int32_t>(Framework::Items(root.EnemyObjectParams).size());
                add(root.ObjectIDInfo->EnemyParameterTableID, n);
                for (const Table::EnemyObjectChildIDInfo& child : Framework::Items(root.ObjectIDInfo->ChildObjectArray)) {
                    add(child.EnemyParameterTableID, n);
                    for (const Table::EnemyObjectGrandchildIDInfo& grandchild : Framework::Items(child.GrandchildObjectArray))
                        add(grandchild.EnemyParameterTableID, n);
                }
            }
        }
        return counts;
    }

    std::vector<ObjectID> enemies_, obstacles_, placements_;
    std::vector<EnemySkillID> skills_;
    KindCounts enemyCounts_;
    KindCounts madeBefore_;
};

// The enemies' common extra data stays for the whole battle.
std::vector<ObjectID> ResidentExtraData() { return {static_cast<ObjectID>(BattlePorts::kEnemyBaseBulletObjectID)}; }

}  // namespace

Engine::Task<void> GameManager::LoadWavePools(uint32_t waveId, const Table::WaveItem* wave, bool resident,
                                              std::function<void()> loaded) {
    auto* pools = ObjectPoolManager::Instance();
    if (!pools || !wave || waveId == 0) {
        // Nothing to load: a battle without its wave data.
        if (loaded) loaded();
        co_return;
    }
    // The awaited calls here take named arguments only: the compiler destroys a temporary made
    // for an awaited call's argument twice.
    std::shared_ptr<IWaveItem> item = std::make_shared<PoolWaveItem>(*wave);
    std::optional<std::vector<ObjectID>> residents;
    if (resident) residents = ResidentExtraData();
    Engine::Task<void> load = pools->LoadWave(waveId, std::move(item), !isTutorialPlay_, std::move(residents), std::move(loaded));
    co_await load;
}

namespace {
const Table::WaveItem* CurrentWave(const GameWaveController* waves) {
    return waves && waves->CurrentWaveItem() ? &*waves->CurrentWaveItem() : nullptr;
}
uint32_t CurrentWaveId(const GameWaveController* waves) { return waves ? waves->CurrentWaveID : 0; }
}  // namespace

Engine::Task<void> GameManager::LoadFirstWavePools() {
    isWaveLoaded_ = false;
    // A resumed battle loads the wave it resumes in, once the record has named it.
    if (isResumePlay) co_return;
    const Engine::Ref<GameManager> self(this);
    const GameWaveController* waves = gameWaveController.get();
    std::function<void()> loaded = [self] {
        GameManager* d = self.get();
        if (!d) return;
        ++d->loadSegments_;
        d->AddLoadedSegment();
        d->isWaveLoaded_ = true;
    };
    Engine::Task<void> load = LoadWavePools(CurrentWaveId(waves), CurrentWave(waves), true, std::move(loaded));
    co_await load;
    if (!self.get()) co_return;
    // The later waves in the route's order, the same on every client, each once: a route that
    // comes back to a wave listed already ends the list there (that wave loads when it becomes
    // current, after the one before it was given back).
    waves = gameWaveController.get();
    const auto* quest = sceneObject()->world().Find<Network::Ports::IQuestData>();
    if (!waves || !quest || !waves->CurrentWaveItem()) co_return;
    const std::vector<uint32_t> ids = quest->QuestWaveIds();
    const auto first = static_cast<size_t>(waves->WaveIndex);
    if (waves->WaveIndex < 0 || first >= ids.size() || ids[first] != waves->CurrentWaveID) co_return;
    KindCounts made = PoolWaveItem(*waves->CurrentWaveItem()).MadeWithThis();
    for (size_t i = first + 1; i < ids.size(); ++i) {
        const auto listed = ids.begin() + static_cast<std::ptrdiff_t>(i);
        if (std::find(ids.begin() + static_cast<std::ptrdiff_t>(first), listed, ids[i]) != listed) break;
        waves = gameWaveController.get();
        auto* pools = ObjectPoolManager::Instance();
        if (!waves || !pools) co_return;
        // A wave whose record is missing or broken is logged here and fails the battle when it
        // becomes current, as it did before.
        const std::optional<Table::WaveItem> wave = waves->LoadWaveItem(ids[i]);
        if (!wave) break;
        auto item = std::make_shared<PoolWaveItem>(*wave, std::move(made));
        made = item->MadeWithThis();
        const uint32_t waveId = ids[i];
        std::shared_ptr<IWaveItem> loading = std::move(item);
        std::optional<std::vector<ObjectID>> noResidents;
        std::function<void()> noCallback;
        Engine::Task<void> ahead =
            pools->LoadWave(waveId, std::move(loading), !isTutorialPlay_, std::move(noResidents), std::move(noCallback));
        co_await ahead;
        if (!self.get()) co_return;
    }
}

Engine::Task<void> GameManager::ResumeWaveLoad() {
    const GameWaveController* waves = gameWaveController.get();
    // A resume that falls back to the opening asks again for the wave it loaded already.
    auto* pools = ObjectPoolManager::Instance();
    if (pools && pools->IsLoadedWave(CurrentWaveId(waves))) {
        isWaveLoaded_ = true;
        co_return;
    }
    Engine::Task<void> load = LoadWavePools(CurrentWaveId(waves), CurrentWave(waves), true, {});
    co_await load;
    isWaveLoaded_ = true;
}

void GameManager::NotifyStartLoadWave(uint32_t waveId, const Table::WaveItem& waveItem) {
    auto* pools = ObjectPoolManager::Instance();
    if (!pools) return;
    if (pools->IsLoadedWave(waveId)) {
        // Loaded ahead with the battle's resources: its pools are in, and the wave before it,
        // the oldest loaded, goes back now. (A wave that is the oldest itself gives back none.)
        if (pools->loadedWaveIDs.front() != waveId) {
            NotifyCompleteLoadWave();
        } else {
            isWaveLoaded_ = true;
        }
        return;
    }
    isWaveLoaded_ = false;
    // Not awaited: the battle goes on (the wave result, the player change) while the wave loads.
    LoadNextWavePools(waveId, waveItem).Forget("[Battle] wave pools");
}

Engine::Task<void> GameManager::LoadNextWavePools(uint32_t waveId, Table::WaveItem waveItem) {
    const Engine::Ref<GameManager> self(this);
    try {
        std::function<void()> loaded = [self] {
            if (GameManager* d = self.get()) d->NotifyCompleteLoadWave();
        };
        Engine::Task<void> load = LoadWavePools(waveId, &waveItem, false, std::move(loaded));
        co_await load;
    } catch (const Engine::OperationCanceledException&) {
        // The pools went with the battle.
    } catch (const std::exception& e) {
        // The player change would wait for this wave for ever: the battle ends with the reason.
        if (self.get()) Battle::FailBattleLoad("the pools of wave " + std::to_string(waveId) + " did not load: " + e.what());
    }
}

void GameManager::NotifyCompleteLoadWave() {
    isWaveLoaded_ = true;
    if (auto* pools = ObjectPoolManager::Instance()) pools->UnloadWaveFIFO();
}

}  // namespace Ovani
