#pragma once
// One enemy group of a wave: it shows one formation (root) of its table entry at a time; when
// every enemy of it is gone it waits and spawns the next; after the last it is finished. Its
// entry's modes let it go back a formation, loop to the first, or show the candidate a shared
// random order picks for it, and let a boss keep its life and turn-attack progress between
// formations. Its state machine runs on the turn player, who sends the group's state (1073)
// after every change; the others take it over.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/ports/FormationRecordPorts.h"
#include "engine/core/RecycledFrames.h"
#include "engine/math/Vector.h"
#include "framework/StateMachine.h"
#include "framework/TimeController.h"
#include "net/ports/EnemyPorts.h"
#include "net/room/events/EventRecords.h"
#include "net/room/tables/WaveTables.h"

namespace Ovani::Battle {

class EnemyPositionManager;
class IFormationEnemy;

enum class EnemyPositionGroupStateID : int32_t { Invalid = 0, Wait = 1, Appear = 2 };

class EnemyPositionGroup final : public Network::Ports::IEnemyPositionGroup {
public:
    using RandomIndexParam = Table::EnemyPositionRoot::RandomIndexParam;

    // One formation (root) of the group's table entry: what the table says of it, taken when the
    // group is made, and the random order and window start the group writes as it shows its
    // candidates (starting from the table's own).
    struct Formation {
        int32_t positions = 0;
        int32_t randomAppearCount = 0;
        bool useCommonRandomTable = false;
        // The enemy parameter of its enemies, when the table names one.
        bool hasEnemy = false;
        uint32_t enemyParameterTableID = 0;
        // Where its spawn records start in the manager's list (-1: it has none).
        int32_t firstSlot = -1;
        int32_t randomAppearIndex = 0;
        Engine::RecycledFrames::Vector<RandomIndexParam> order;
    };

    // A group of the entry. It keeps what it needs of the entry, so the wave's table is not held.
    EnemyPositionGroup(EnemyPositionManager& manager, const Table::EnemyPositionTableEntity& entity);
    EnemyPositionGroup(const EnemyPositionGroup&) = delete;
    EnemyPositionGroup& operator=(const EnemyPositionGroup&) = delete;
    // One for each group of every wave, battle after battle: a recycled block.
    static void* operator new(std::size_t size) { return Engine::RecycledFrames::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { Engine::RecycledFrames::Release(block, size); }

    void Update(float deltaTime);
    // Registers a newly created enemy; false: it stays hidden (set vanishing).
    bool Add(IFormationEnemy& enemy);
    void Remove(const IFormationEnemy& enemy);
    int32_t GetNum() const { return static_cast<int32_t>(lists.size()); }

    // --- the group operations
    void ReviveAll();
    void RootBack();
    void RootTopLoop();
    void RootTopShuffle(bool isForceReturnTop);
    bool EliminateAll(bool isAfterRemove);
    bool EliminateTopAll(bool isAfterRemove);
    void EntryObstacle(uint32_t obstacleTableID);
    void ResetRootIndex();

    bool IsLoopGroup() const { return isLoop_; }
    bool IsGoBack() const { return isGoBack_; }
    bool IsRootTopLoop() const { return isRootTopLoop_; }
    bool IsRootTopShuffle() const { return isRootTopShuffle_; }
    bool IsExistBossObjectIDParam() const { return !BossObjectIDArray.empty() || BossObjectID != ObjectID{}; }
    bool IsExistBossObjectID(ObjectID objectID) const;

    // Whether formation 0 has a random order (of a formation with positions).
    bool HasRandomIndexParamArray() const;
    // Formation 0's random order as one entry per position of it, the indices alone; empty when
    // it has none.
    void GetRandomIndexParamArray(Engine::RecycledFrames::Vector<RandomIndexParam>& out) const;
    void SetRandomIndexParamArray(const std::vector<RandomIndexParam>& order);
    void ClearRandomIndexArray();

    BattlePorts::EnemyPositionGroupInterruptedData SaveInterruptedData() const;
    void LoadInterruptedData(const BattlePorts::EnemyPositionGroupInterruptedData& record,
                             const std::vector<IFormationEnemy*>& enemies);
    void OnSyncEnemyPositionGroup(const SyncEnemyPositionGroupParameter& parameter) override;
    // Whether a sync from the room fits this group's formations: a formation index within the
    // table (the window start and the order's values within the formation it names). Empty: fits.
    std::string SyncProblem(const SyncEnemyPositionGroupParameter& parameter) const override;
    // The state of the group as the room's digests compare it.
    std::string DigestText() const;

    const std::string& GroupName() const { return groupName; }
    int32_t RootIndex() const { return rootIndex; }
    int32_t RootLargestIndex() const { return rootLargestIndex; }
    int32_t CurrentRootIndex() const { return currentRootIndex; }
    bool IsRootTopShuffleExec() const { return isRootTopShuffleExec; }
    const std::vector<EnemyTurnAttackWork>* TurnAttackWorkBackup() const {
        return turnAttackWorkBackup ? &*turnAttackWorkBackup : nullptr;
    }
    int32_t EntryIndex() const { return entryIndex; }
    bool IsFinish() const { return isFinish; }
    bool IsAppearing() const { return IsAppearEnemy; }
    // Whether a move of its formations is still under way where the group runs (the turn
    // player's client): marked for the move's frame, waiting for its next formation, or left with
    // nothing of its formation standing, so that its next update moves it on.
    bool IsChangingFormation() const;
    // Whether its wait has ended and its next formation was asked for, none of it joined yet.
    bool AwaitsItsFormation() const;
    EnemyPositionGroupStateID State() const;
    // The group's enemies, and the copies its moves walk while they change it: recycled blocks,
    // as every group of every wave has them.
    using Members = Engine::RecycledFrames::Vector<IFormationEnemy*>;
    const Members& EnemyList() const { return lists; }
    int32_t FormationCount() const { return static_cast<int32_t>(formations_.size()); }
    // The formation at `root`, or null past the table.
    Formation* Root(int32_t root);
    const Formation* Root(int32_t root) const;

    std::string groupName;
    int32_t GroupIndex = -1;
    bool ChangeFrame = false;
    int32_t RealCurentRootIndex = 0;
    int32_t BossHPBackup = -1;
    ObjectID BossObjectID{};
    Engine::RecycledFrames::Vector<ObjectID> BossObjectIDArray;

private:
    void BeginAppear();
    void UpdateAppear(float deltaTime);
    void UpdateWait(float deltaTime);
    void CheckNextAppear();
    // Whether nothing of its formation holds it any more (it moves on at its next update).
    bool IsFormationDown() const;
    void MoveOnAfterTopElimination();
    void SyncEnemyPositionGroup(bool isRootBackSend);
    bool IsChangeMode() const { return IsGoBack() || IsRootTopLoop() || IsRootTopShuffle(); }
    // Whether the enemy stays hidden as a random candidate that was not shown.
    static bool IsHiddenCandidate(const IFormationEnemy& enemy);
    // Whether an elimination takes the enemy off the field.
    static bool IsEliminable(const IFormationEnemy& enemy);
    void Shuffle(Engine::RecycledFrames::Vector<RandomIndexParam>& order, IFormationEnemy& enemy) const;

    EnemyPositionManager& manager_;
    bool isLoop_ = false;
    bool isGoBack_ = false;
    bool isRootTopLoop_ = false;
    bool isRootTopShuffle_ = false;
    float formationChangeTime_ = 0.0f;
    float rootTopChangeTime_ = 0.0f;
    Engine::RecycledFrames::Vector<Formation> formations_;
    int32_t rootIndex = 0;
    int32_t rootLargestIndex = 0;
    int32_t currentRootIndex = 0;
    bool isRootTopShuffleExec = false;
    bool isFirstAppear = true;
    Engine::Vector3 beforePosition;
    std::optional<std::vector<EnemyTurnAttackWork>> turnAttackWorkBackup;
    int32_t entryIndex = 0;
    float waitTime = 0.0f;
    Framework::Utility::TimeController waitTimer;
    bool IsAppearEnemy = false;
    bool isFinish = false;
    bool isExistRandomIndexParam = false;
    bool syncRequired = false;
    Members lists;
    Framework::Utility::StateMachine<EnemyPositionGroupStateID> stateMachine;
};

}  // namespace Ovani::Battle
