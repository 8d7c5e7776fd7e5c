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
#include "battle/enemy/EnemyPositionSource.h"
#include "battle/ports/FormationRecordPorts.h"
#include "engine/core/RecycledFrames.h"
#include "net/ports/EnemyPorts.h"
#include "net/room/events/EventRecords.h"
#include "net/room/tables/WaveTables.h"

namespace Engine {
class World;
}

namespace Ovani::Battle {

class IFormationEnemy;
class EnemyFormationMember;

class EnemyPositionManager final : public IEnemyPositionSource,
                                   public Network::Ports::IEnemyPositionManager,
                                   public BattlePorts::IEnemyFormationRecord {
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
    // The battle's formations: the host is the world's room, wave controller, enemy manager and
    // battle screen.
    explicit EnemyPositionManager(Engine::World& world);
    ~EnemyPositionManager() override;

    // Builds the groups of a wave and lets them move again. Its head and the spawn records' enemies
    // are read in place (the record is to outlive them); of its formation table each group takes
    // what it needs of its entry. Nothing is spawned.
    void SetupEnemyPosition(const Table::WaveItem& waveItem) override;
    void SetupEnemyPosition(const Table::WaveItem&& waveItem) = delete;
    void UpdateEnemyPosition(float deltaTime) override;
    void set_IsUpdate(bool isUpdate);
    bool IsUpdate() const { return isUpdate; }
    int formationStops = 0;
    void StopUpdate() override {
        ++formationStops;
        set_IsUpdate(false);
    }
    // Every position of every formation of the wave as a spawn record, in table order (built by
    // SetupEnemyPosition).
    Engine::RecycledFrames::Vector<EnemyPositionInfo> appearSlots;
    void set_IsClearTargetOnlyUpdate(bool only) override { IsClearTargetOnlyUpdate = only; }

    // --- groups
    EnemyPositionGroup* GetEnemyPositonGroup(int32_t groupIndex) override;
    EnemyPositionGroup* FindEnemyPositionGroup(int32_t groupIndex) { return GetEnemyPositonGroup(groupIndex); }
    const EnemyPositionGroup* FindEnemyPositionGroup(int32_t groupIndex) const;
    const Engine::RecycledFrames::Vector<std::unique_ptr<EnemyPositionGroup>>& GetEnemyPositionGroupList() const {
        return enemyPositionGroupLists;
    }
    bool AddEnemyGroup(int32_t groupIndex, IFormationEnemy& enemy);
    void RemoveEnemyGroup(int32_t groupIndex, const IFormationEnemy& enemy);
    // --- the enemy manager's view: its enemies join through a formation member each
    bool HasGroup(int32_t groupIndex) const override { return FindEnemyPositionGroup(groupIndex) != nullptr; }
    bool AddEnemyGroup(int32_t groupIndex, EnemyBaseController& enemy) override;
    void RemoveEnemyGroup(int32_t groupIndex, EnemyBaseController& enemy) override;
    // An enemy of `groupIndex` has died: its group looks at its formation once (finished, it is
    // dead), and whether the wave's clear condition now holds (its named groups all dead, or every
    // group for an all-dead wave).
    bool CheckWaveClearOnDeath(int32_t groupIndex);
    // The member that stands for a registered enemy, or null.
    IFormationEnemy* MemberOf(const EnemyBaseController& enemy) const;
    std::vector<IFormationEnemy*> Members() const;
    // Every group's current formation as spawn records, in table order.
    void CurrentEnemyPositionInfo(EnemyPositionInfoList& out) const override;
    // Every table entry of the wave joins the handed-out list, each once, in table order.
    void EntryWaveEnemyAppearIndexes() override;
    // One group's current formation, into `out` (cleared first): a list the caller keeps, so
    // that bringing on a next formation in play takes no new memory. With `resetPositionIndex`
    // the group first starts again from its first formation (ResetEnemyPositionRootIndex).
    void GetEnemyPositionInfoFromGroupIndex(int32_t groupIndex, bool resetPositionIndex, EnemyPositionInfoList& out);
    // One named formation of a group, whichever is current (a resumed enemy's own), in slot
    // order; empty for a group or formation the wave does not have.
    std::vector<EnemyPositionInfo> GetEnemyPositionInfoFromGroupIndexEx(int32_t groupIndex, int32_t rootIndex) const;
    const EnemyPositionInfo* FindEnemyPositionInfo(int32_t group, int32_t root, int32_t slot) const override;
    int32_t GetEnemyGroupNum(int32_t groupIndex) const;
    // The Guids of the enemies registered with a group, in the order they joined.
    std::vector<Engine::Guid> GroupEnemyGuids(int32_t groupIndex) const;

    // --- spawn data
    // The group starts again from its first formation (a request the data should not make).
    void ResetEnemyPositionRootIndex(int32_t groupIndex);

    // --- the shared random order
    // A copy of the random order of the first group, in table order, whose formation 0 has one
    // (written over `out`): false, and `out` empty, when no group has one.
    bool GetRandomIndexParamArrayFirst(Engine::RecycledFrames::Vector<EnemyPositionGroup::RandomIndexParam>& out) const;
    // That group's index, or -1.
    int32_t GetRandomIndexParamArrayFirstGroupIndex() const;
    void ClearRandomIndexArrayAll();

    // --- formation moves a turn skill orders
    // A shuffle of `groups`, due a second later on each client's own clock; its number.
    int32_t ScheduleRootTopShuffle(const std::vector<int32_t>& groups, bool isForceReturnTop);
    // Runs the shuffle of that number unless it has run already.
    void RunDueRootTopShuffle(int32_t number);
    // Runs at once every shuffle not yet run that takes in `groupIndex`.
    void RunDueRootTopShuffleOf(int32_t groupIndex);
    // Whether the group still changes formation on this client after a move: only the turn
    // player's groups run on; on the others a move is over once made, its next formation coming
    // from the turn player ahead of its next barrier.
    bool IsChangingFormation(int32_t groupIndex) const;

    // --- dead groups
    void AddDeadGroupIndexes(int32_t groupIndex);
    void RemoveDeadGroupIndexes(int32_t groupIndex);
    void ClearDeadGroupIndexes() { deadGroupIndexes.clear(); }
    bool IsDeadGroupIndexes(int32_t groupIndex) const;
    bool IsAllDead() const;
    void NotifyRevivedGroup(int32_t groupIndex) { RemoveDeadGroupIndexes(groupIndex); }
    void NotifyEliminationedGroup(int32_t) {}
    const Engine::RecycledFrames::Vector<int32_t>& DeadGroupIndexes() const { return deadGroupIndexes; }

    // --- boss gauges
    void AddBossEnemyTotalLife(int32_t totalLife) override;
    int32_t BossEnemyTotalLife() const override { return bossEnemyTotalLife; }
    void set_BossEnemyTotalLife(int32_t life) { bossEnemyTotalLife = life; }
    bool IsDispTotalLifeTargetLifeGauge() const override { return isDispTotalLifeTargetLifeGauge; }
    bool IsDispTargetChargeGauge() const override { return isDispTargetChargeGauge; }
    void set_IsDispTotalLifeTargetLifeGauge(bool isDisp) override { isDispTotalLifeTargetLifeGauge = isDisp; }
    void set_IsDispTargetChargeGauge(bool isDisp) override { isDispTargetChargeGauge = isDisp; }
    bool isDispTotalLifeTargetLifeGauge = false;
    bool isDispTargetChargeGauge = false;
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

    // The wave set up last: its clear rule, groups and bosses (none of its tables).
    const Table::WaveItem* CurrentWave() const { return wave_; }
    bool IsMyTurn() const { return host.isMyTurn && host.isMyTurn(); }
    // The groups' state as the room's digests compare it: "g<index>:<root>/<largest>/<current>,...".
    std::string DigestText() const;
    std::string GroupsDigest() const override { return DigestText(); }

private:
    void UpdateEnemyPositionGroup(float deltaTime);
    void EndUpdateForWaveIndex();

    void BuildSlots(const Table::WaveItem& waveItem);
    IFormationEnemy& MemberFor(EnemyBaseController& enemy);
    void WireHost(Engine::World& world);

    const Table::WaveItem* wave_ = nullptr;
    Engine::RecycledFrames::Vector<std::unique_ptr<EnemyFormationMember>> members_;

    Engine::RecycledFrames::Vector<int32_t> waveEnemyAppearIndexEntryLists;
    Engine::RecycledFrames::Vector<int32_t> deadGroupIndexes;
    Engine::RecycledFrames::Vector<std::unique_ptr<EnemyPositionGroup>> enemyPositionGroupLists;
    bool isUpdate = true;
    int32_t bossEnemyTotalLife = 0;
    struct DueShuffle {
        int32_t number = 0;
        std::vector<int32_t> groups;
        bool isForceReturnTop = false;
    };
    std::vector<DueShuffle> dueShuffles_;
    int32_t shufflesOrdered_ = 0;
};

}  // namespace Ovani::Battle
