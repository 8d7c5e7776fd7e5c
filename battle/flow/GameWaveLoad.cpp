// The pools of each wave: the first wave's with the battle's resources, each later wave's as it
// becomes current (the wave before it is given back once it has loaded), and the resumed wave's
// before its objects are made again. The player change holds the next wave's start until its
// pools are in; in a room every client waits for its own load and the change's barrier then
// lines the clients up again, so how long a load takes never reaches the battle's state.
#include <memory>
#include <span>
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
#include "engine/core/RecycledFrames.h"
#include "net/room/tables/WaveTables.h"

namespace Ovani {

using Framework::Utility::ObjectPool::ObjectPoolManager;

namespace {

// A wave record as the pools read it. The lists are taken when the load starts, in the battle's
// world, since the load itself may go on after other worlds have run.
class PoolWaveItem final : public IWaveItem {
public:
    explicit PoolWaveItem(const Table::WaveItem& wave)
        : enemies_(wave.GetEnemyObjectIDList()),
          obstacles_(wave.GetEnemyObstacleObjectIDList()),
          placements_(wave.GetPlacementObjectIDList()),
          skills_(wave.GetEnemySkillIDList()),
          enemyCounts_(EnemyCounts(wave)) {}

    std::span<const ObjectID> GetEnemyObjectIDList() const override { return enemies_; }
    std::span<const ObjectID> GetEnemyObstacleObjectIDList() const override { return obstacles_; }
    std::span<const ObjectID> GetPlacementObjectIDList() const override { return placements_; }
    std::span<const EnemySkillID> GetEnemySkillIDList() const override { return skills_; }
    int32_t InstanceCountOf(ObjectID id) const override {
        for (const auto& [kind, count] : enemyCounts_) {
            if (kind == id) return count;
        }
        return 1;
    }

private:
    // Each enemy kind with the number of the wave's positions that bring one (a child or
    // grandchild comes with each position of its root), in table order.
    using Counts = Engine::RecycledFrames::Vector<std::pair<ObjectID, int32_t>>;
    static Counts EnemyCounts(const Table::WaveItem& wave) {
        Counts counts;
        const Master::MasterDataManager* master = Master::MasterDataManager::Instance();
        if (!master || !wave.EnemyPositionTable) return counts;
        // Room for one kind for each enemy a root names (the root, its children and theirs), so
        // that the list is made once.
        size_t named = 0;
        for (const Table::EnemyPositionTableEntity& group : wave.EnemyPositionTable->List()) {
            for (const Table::EnemyPositionRoot& root : Framework::Items(group.PositionRoots)) {
                if (!root.ObjectIDInfo) continue;
                ++named;
                for (const Table::EnemyObjectChildIDInfo& child : Framework::Items(root.ObjectIDInfo->ChildObjectArray))
                    named += 1 + Framework::Items(child.GrandchildObjectArray).size();
            }
        }
        counts.reserve(named);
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

    // On recycled blocks, as the record itself: every wave of every battle makes them.
    Table::IdList<ObjectID> enemies_, obstacles_, placements_;
    Table::IdList<EnemySkillID> skills_;
    Counts enemyCounts_;
};

// The pools' record of a wave, or null when there is nothing to load: no pools, no wave data.
std::shared_ptr<IWaveItem> PoolRecordOf(uint32_t waveId, const Table::WaveItem* wave) {
    if (!ObjectPoolManager::Instance() || !wave || waveId == 0) return nullptr;
    // On recycled storage: every wave of every battle hands the pools one.
    return std::allocate_shared<PoolWaveItem>(Engine::RecycledFrames::Allocator<PoolWaveItem>{}, *wave);
}

// The enemies' common extra data stays for the whole battle.
std::vector<ObjectID> ResidentExtraData() { return {static_cast<ObjectID>(BattlePorts::kEnemyBaseBulletObjectID)}; }

}  // namespace

Engine::Task<void> GameManager::LoadWavePools(uint32_t waveId, std::shared_ptr<IWaveItem> wave, bool resident,
                                              Engine::SmallFunction<void()> loaded) {
    auto* pools = ObjectPoolManager::Instance();
    if (!pools || !wave || waveId == 0) {
        // Nothing to load: a battle without its wave data.
        if (loaded) loaded();
        co_return;
    }
    // The awaited calls here take named arguments only: the compiler destroys a temporary made
    // for an awaited call's argument twice.
    std::optional<std::vector<ObjectID>> residents;
    if (resident) residents = ResidentExtraData();
    Engine::Task<void> load = pools->LoadWave(waveId, std::move(wave), !isTutorialPlay_, std::move(residents), std::move(loaded));
    co_await load;
}

namespace {
const Table::WaveItem* CurrentWave(const GameWaveController* waves) {
    return waves && waves->CurrentWaveItem() ? &*waves->CurrentWaveItem() : nullptr;
}
uint32_t CurrentWaveId(const GameWaveController* waves) { return waves ? waves->CurrentWaveID : 0; }
// The player change would wait for this wave for ever: the battle ends with the reason.
void FailWavePools(uint32_t waveId, const std::exception& e) {
    Battle::FailBattleLoad("the pools of wave " + std::to_string(waveId) + " did not load: " + e.what());
}
}  // namespace

Engine::Task<void> GameManager::LoadFirstWavePools() {
    isWaveLoaded_ = false;
    // A resumed battle loads the wave it resumes in, once the record has named it.
    if (isResumePlay) co_return;
    const Engine::Ref<GameManager> self(this);
    const GameWaveController* waves = gameWaveController.get();
    Engine::SmallFunction<void()> loaded = [self] {
        GameManager* d = self.get();
        if (!d) return;
        ++d->loadSegments_;
        d->AddLoadedSegment();
        d->isWaveLoaded_ = true;
    };
    std::shared_ptr<IWaveItem> wave = PoolRecordOf(CurrentWaveId(waves), CurrentWave(waves));
    Engine::Task<void> load = LoadWavePools(CurrentWaveId(waves), std::move(wave), true, std::move(loaded));
    co_await load;
}

Engine::Task<void> GameManager::ResumeWaveLoad() {
    const GameWaveController* waves = gameWaveController.get();
    // A resume that falls back to the opening asks again for the wave it loaded already.
    auto* pools = ObjectPoolManager::Instance();
    if (pools && pools->IsLoadedWave(CurrentWaveId(waves))) {
        isWaveLoaded_ = true;
        TakeUpWave();
        co_return;
    }
    std::shared_ptr<IWaveItem> wave = PoolRecordOf(CurrentWaveId(waves), CurrentWave(waves));
    Engine::Task<void> load = LoadWavePools(CurrentWaveId(waves), std::move(wave), true, {});
    co_await load;
    isWaveLoaded_ = true;
    TakeUpWave();
}

void GameManager::NotifyStartLoadWave(uint32_t waveId, const Table::WaveItem& waveItem) {
    if (!ObjectPoolManager::Instance()) return;
    isWaveLoaded_ = false;
    // The pools' lists are taken from the record now, so the record itself is not copied for the load.
    std::shared_ptr<IWaveItem> wave;
    try {
        wave = PoolRecordOf(waveId, &waveItem);
    } catch (const std::exception& e) {
        FailWavePools(waveId, e);
        return;
    }
    // Not awaited: the battle goes on (the wave result, the player change) while the wave loads.
    LoadNextWavePools(waveId, std::move(wave)).Forget("[Battle] wave pools");
}

Engine::Task<void> GameManager::LoadNextWavePools(uint32_t waveId, std::shared_ptr<IWaveItem> wave) {
    const Engine::Ref<GameManager> self(this);
    try {
        Engine::SmallFunction<void()> loaded = [self] {
            if (GameManager* d = self.get()) d->NotifyCompleteLoadWave();
        };
        Engine::Task<void> load = LoadWavePools(waveId, std::move(wave), false, std::move(loaded));
        co_await load;
    } catch (const Engine::OperationCanceledException&) {
        // The pools went with the battle.
    } catch (const std::exception& e) {
        if (self.get()) FailWavePools(waveId, e);
    }
}

void GameManager::TakeUpWave() {
    if (auto* pools = ObjectPoolManager::Instance()) pools->WarmLoadedWave(CurrentWaveId(gameWaveController.get()));
}

void GameManager::NotifyCompleteLoadWave() {
    isWaveLoaded_ = true;
    if (auto* pools = ObjectPoolManager::Instance()) pools->UnloadWaveFIFO();
}

}  // namespace Ovani
