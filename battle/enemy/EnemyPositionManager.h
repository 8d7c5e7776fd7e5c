#pragma once
// The formations of the current wave: one group per entry of the wave's formation table, the
// spawn data of each group's current formation for the enemy manager, the groups advanced once
// per frame on the turn player, the wave controller told when the clear-target groups are done,
// the dead groups the enemies' wave-clear checks read, the bosses' summed life and the two
// target-gauge flags, and all of it saved in and restored from the suspend file.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/enemy/EnemyPositionGroup.h"
#include "battle/ports/FormationRecordPorts.h"
#include "net/ports/EnemyPorts.h"
#include "net/room/events/EventRecords.h"
#include "net/room/tables/WaveTables.h"

namespace Ovani::Battle {

class IFormationEnemy;

class EnemyPositionManager final : public Network::Ports::IEnemyPositionManager, public BattlePorts::IEnemyFormationRecord {
public:
    // What the formations need of the battle around them. Each may be left empty: no turn, no
    // wave clear, nothing spawned or sent, the frame time of the argument.
    struct Host {
        std::function<bool()> isMyTurn;
        std::function<bool()> isWaveClear;
        // The enemy manager spawns the current formation of a group (on the turn player).
        std::function<void(int32_t groupIndex)> entryEnemyFromGroupIndex;
        std::function<void(const SyncEnemyPositionGroupParameter&)> syncEnemyPositionGroup;
        std::function<float()> frameDeltaTime;
        // The wave controller's flag that the wave's clear targets are done.
        std::function<void()> updateWaveIndex;
        // The live enemies a resume hands the groups.
        std::function<std::vector<IFormationEnemy*>()> liveEnemies;
        // A revived boss's life back on the battle screen's target gauge.
        std::function<void(int32_t maxLife)> addHealLifeTargetLifeGauge;
    };
    Host host;

    EnemyPositionManager();
    ~EnemyPositionManager() override;

    // Builds the groups of a wave (a copy of it is kept: the groups write their random orders into
    // it). Nothing is spawned.
    void SetupEnemyPosition(const Table::WaveItem& waveItem);
    void UpdateEnemyPosition(float deltaTime) override;
    void set_IsUpdate(bool isUpdate);
    bool IsUpdate() const { return isUpdate; }
    void StopUpdate() override { set_IsUpdate(false); }
    void set_IsClearTargetOnlyUpdate(bool only) override { IsClearTargetOnlyUpdate = only; }

    // --- groups
    EnemyPositionGroup* GetEnemyPositonGroup(int32_t groupIndex) override;
    EnemyPositionGroup* FindEnemyPositionGroup(int32_t groupIndex) { return GetEnemyPositonGroup(groupIndex); }
    const EnemyPositionGroup* FindEnemyPositionGroup(int32_t groupIndex) const;
    const std::vector<std::unique_ptr<EnemyPositionGroup>>& GetEnemyPositionGroupList() const { return enemyPositionGroupLists; }
    bool AddEnemyGroup(int32_t groupIndex, IFormationEnemy& enemy);
    void RemoveEnemyGroup(int32_t groupIndex, const IFormationEnemy& enemy);
    int32_t GetEnemyGroupNum(int32_t groupIndex) const;

    // --- spawn data
    std::vector<Table::EnemyPositionInfo> GetEnemyPositionInfoFromGroupIndex(int32_t groupIndex, bool resetPositionIndex);
    std::vector<Table::EnemyPositionInfo> GetEnemyPositionInfoFromGroupIndexEx(int32_t groupIndex, int32_t rootIndex) const;
    // The whole wave's: every group's current formation, in table order (none for an empty table).
    std::optional<std::vector<Table::EnemyPositionInfo>> GetEnemyPositionInfo();

    // --- the shared random order
    std::optional<std::vector<Table::EnemyPositionRoot::RandomIndexParam>> GetRandomIndexParamArrayFirst() const;
    int32_t GetRandomIndexParamArrayFirstGroupIndex() const;
    void ClearRandomIndexArrayAll();

    // --- dead groups
    void AddDeadGroupIndexes(int32_t groupIndex);
    void RemoveDeadGroupIndexes(int32_t groupIndex);
    void ClearDeadGroupIndexes() { deadGroupIndexes.clear(); }
    bool IsDeadGroupIndexes(int32_t groupIndex) const;
    bool IsAllDead() const;
    void NotifyRevivedGroup(int32_t groupIndex) { RemoveDeadGroupIndexes(groupIndex); }
    void NotifyEliminationedGroup(int32_t) {}
    const std::vector<int32_t>& DeadGroupIndexes() const { return deadGroupIndexes; }

    // --- boss gauges
    void AddBossEnemyTotalLife(int32_t totalLife);
    int32_t BossEnemyTotalLife() const { return bossEnemyTotalLife; }
    void set_BossEnemyTotalLife(int32_t life) { bossEnemyTotalLife = life; }
    bool IsDispTotalLifeTargetLifeGauge = false;
    bool IsDispTargetChargeGauge = false;
    bool IsClearTargetOnlyUpdate = false;
    bool IsWaitLoadInterruptedData = false;
    bool IsRecvPositionGroupParam = false;

    // --- resume
    BattlePorts::EnemyPositionManagerInterruptedData SaveInterruptedData() const override;
    // A record of another group count is refused: the wave goes on with its fresh groups (the
    // wait for the record ends) and false is returned.
    bool LoadInterruptedData(const BattlePorts::EnemyPositionManagerInterruptedData& record) override;
    bool LoadInterruptedData(const BattlePorts::EnemyPositionManagerInterruptedData& record,
                             const std::vector<IFormationEnemy*>& enemies);

    const Table::WaveItem* CurrentWave() const { return wave_ ? &*wave_ : nullptr; }
    const Table::EnemyPositionTable* CurrentEnemyPositionTable() const;
    bool IsMyTurn() const { return host.isMyTurn && host.isMyTurn(); }
    // The groups' state as the room's digests compare it: "g<index>:<root>/<largest>/<current>,...".
    std::string DigestText() const;
    std::string GroupsDigest() const override { return DigestText(); }

private:
    void UpdateEnemyPositionGroup(float deltaTime);
    void EndUpdateForWaveIndex();

    std::optional<Table::WaveItem> wave_;
    std::vector<int32_t> waveEnemyAppearIndexEntryLists;
    std::vector<int32_t> deadGroupIndexes;
    std::vector<std::unique_ptr<EnemyPositionGroup>> enemyPositionGroupLists;
    bool isUpdate = true;
    int32_t bossEnemyTotalLife = 0;
};

}  // namespace Ovani::Battle
