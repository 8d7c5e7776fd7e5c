#pragma once
// One enemy group of a wave: it shows one formation (root) of its table entry at a time; when
// every enemy of it is gone it waits and spawns the next; after the last it is finished. Its
// entry's modes let it go back a formation, loop to the first, or show the candidate a shared
// random order picks for it, and let a boss keep its life and turn-attack progress between
// formations. Its state machine runs on the turn player, who sends the group's state (1073)
// after every change; the others take it over.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/ports/FormationRecordPorts.h"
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

    // A group of the entry (which lives in the manager's copy of the wave, whose random orders
    // and window starts it writes).
    EnemyPositionGroup(EnemyPositionManager& manager, Table::EnemyPositionTableEntity& entity);
    EnemyPositionGroup(const EnemyPositionGroup&) = delete;
    EnemyPositionGroup& operator=(const EnemyPositionGroup&) = delete;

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

    bool IsLoopGroup() const { return entity_->IsLoop; }
    bool IsGoBack() const { return entity_->IsGoBack; }
    bool IsRootTopLoop() const { return entity_->IsRootTopLoop; }
    bool IsRootTopShuffle() const { return entity_->IsRootTopShuffle; }
    bool IsExistBossObjectIDParam() const { return !BossObjectIDArray.empty() || BossObjectID != ObjectID{}; }
    bool IsExistBossObjectID(ObjectID objectID) const;

    // Formation 0's random order (a copy), or none when it has none.
    std::optional<std::vector<RandomIndexParam>> GetRandomIndexParamArray() const;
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
    EnemyPositionGroupStateID State() const;
    const std::vector<IFormationEnemy*>& EnemyList() const { return lists; }
    int32_t FormationCount() const { return entity_->GetEnemyPositionRootArrayNum(); }
    // The formation at `root`, or null past the table.
    Table::EnemyPositionRoot* Root(int32_t root);
    const Table::EnemyPositionRoot* Root(int32_t root) const;

    std::string groupName;
    int32_t GroupIndex = -1;
    bool ChangeFrame = false;
    int32_t RealCurentRootIndex = 0;
    int32_t BossHPBackup = -1;
    ObjectID BossObjectID{};
    std::vector<ObjectID> BossObjectIDArray;

private:
    void BeginAppear();
    void UpdateAppear(float deltaTime);
    void UpdateWait(float deltaTime);
    void CheckNextAppear();
    void MoveOnAfterTopElimination();
    void SyncEnemyPositionGroup(bool isRootBackSend);
    bool IsChangeMode() const { return IsGoBack() || IsRootTopLoop() || IsRootTopShuffle(); }
    // Whether the enemy stays hidden as a random candidate that was not shown.
    static bool IsHiddenCandidate(const IFormationEnemy& enemy);
    void Shuffle(std::vector<RandomIndexParam>& order, IFormationEnemy& enemy) const;

    EnemyPositionManager& manager_;
    Table::EnemyPositionTableEntity* entity_;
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
    std::vector<IFormationEnemy*> lists;
    Framework::Utility::StateMachine<EnemyPositionGroupStateID> stateMachine;
};

}  // namespace Ovani::Battle
