#pragma once
// The formations as the director's suspend tests need them, without the position manager's
// groups: one group per entity of the wave's formation table, each root's positions as spawn
// records (the first formation only; the groups do not move, go back, loop or shuffle), and the
// formations' suspend record with the bosses' summed life and the gauge flags, which the tests
// set and read directly.
#include <cstdint>
#include <optional>
#include <vector>

#include "battle/enemy/EnemyPositionSource.h"
#include "battle/ports/FormationRecordPorts.h"
#include "engine/core/Guid.h"
#include "net/ports/EnemyPorts.h"
#include "net/room/tables/WaveTables.h"

namespace Engine {
class World;
}

namespace Ovani::Battle {

// One formation group: holds its resume record's progress and the live enemies of the group
// (after a resume, and a cube's children).
class FormationGroupFake final : public Network::Ports::IEnemyPositionGroup {
public:
    BattlePorts::EnemyPositionGroupInterruptedData progress;
    std::vector<Engine::Guid> enemies;
    void OnSyncEnemyPositionGroup(const SyncEnemyPositionGroupParameter&) override {}
};

class FormationRecordFake final : public IEnemyPositionSource,
                                  public Network::Ports::IEnemyPositionManager,
                                  public BattlePorts::IEnemyFormationRecord {
public:
    explicit FormationRecordFake(Engine::World& world) : world_(world) {}
    // Every position of every root of the wave, in table order.
    std::vector<EnemyPositionInfo> appearSlots;
    std::vector<FormationGroupFake> formation = std::vector<FormationGroupFake>(1);

    // --- the enemy manager's view
    void SetupEnemyPosition(const Table::WaveItem& waveItem) override;
    void SetupEnemyPosition(const Table::WaveItem&& waveItem) = delete;
    void CurrentEnemyPositionInfo(EnemyPositionInfoList& out) const override {
        out.clear();
        for (const EnemyPositionInfo& slot : appearSlots) out.push_back(&slot);
    }
    const EnemyPositionInfo* FindEnemyPositionInfo(int32_t group, int32_t root, int32_t slot) const override;
    bool HasGroup(int32_t groupIndex) const override {
        return groupIndex >= 0 && static_cast<size_t>(groupIndex) < formation.size();
    }
    bool AddEnemyGroup(int32_t groupIndex, EnemyBaseController& enemy) override;
    void RemoveEnemyGroup(int32_t groupIndex, EnemyBaseController& enemy) override;
    void AddBossEnemyTotalLife(int32_t life) override;
    int32_t BossEnemyTotalLife() const override { return bossEnemyTotalLife; }
    bool IsDispTotalLifeTargetLifeGauge() const override { return IsDispTotalLifeTargetLifeGaugeFlag; }
    bool IsDispTargetChargeGauge() const override { return IsDispTargetChargeGaugeFlag; }
    void set_IsDispTotalLifeTargetLifeGauge(bool isDisp) override { IsDispTotalLifeTargetLifeGaugeFlag = isDisp; }
    void set_IsDispTargetChargeGauge(bool isDisp) override { IsDispTargetChargeGaugeFlag = isDisp; }

    // --- the formation's resume record
    bool IsDispTotalLifeTargetLifeGaugeFlag = false;
    bool IsDispTargetChargeGaugeFlag = false;
    int32_t bossEnemyTotalLife = 0;
    std::vector<int32_t> waveEnemyAppearIndexEntryLists;
    std::vector<int32_t> deadGroupIndexes;
    bool IsWaitLoadInterruptedData = false;
    BattlePorts::EnemyPositionManagerInterruptedData SaveInterruptedData() const override;
    // A record of another group count belongs to other data: refused, and the groups stay fresh.
    bool LoadInterruptedData(const BattlePorts::EnemyPositionManagerInterruptedData& record) override;

    // --- the room's and the director's
    Network::Ports::IEnemyPositionGroup* GetEnemyPositonGroup(int32_t groupIndex) override {
        return HasGroup(groupIndex) ? &formation[static_cast<size_t>(groupIndex)] : nullptr;
    }
    void UpdateEnemyPosition(float) override {}
    void set_IsClearTargetOnlyUpdate(bool) override {}
    int formationStops = 0;
    void StopUpdate() override { ++formationStops; }

private:
    // A group's record carries the wave boss's turn-attack progress and life when the group holds
    // it, and the random order of the root it stands at.
    void FillGroupBackups(int32_t groupIndex, BattlePorts::EnemyPositionGroupInterruptedData& group) const;
    Engine::World& world_;
    std::optional<Table::WaveItem> wave_;
};

}  // namespace Ovani::Battle
