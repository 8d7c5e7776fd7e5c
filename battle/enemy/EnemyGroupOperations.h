#pragma once
// The enemy manager's operations on whole formation groups: revive a group, take it back a
// formation or to its top, reshuffle it, eliminate one or many groups (many in an order every
// client shuffles alike from the record's seed), and give a group an obstacle. The room's events
// and the enemy skills call them with the same inputs on every client.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/math/Vector.h"
#include "net/room/events/EventRecords.h"

namespace Ovani::Battle {

class EnemyPositionManager;
class EnemyPositionGroup;
class IFormationEnemy;

class EnemyGroupOperations {
public:
    explicit EnemyGroupOperations(EnemyPositionManager& formations) : formations_(formations) {}

    // The revive effect's owner: the first live enemy, in registration order, whose boss gauge
    // shows (none: no effect); and the effect that owner sends towards each member of an
    // eliminated group. The owner is found without listing the enemies, so that an enemy turn's
    // eliminations take no new memory.
    std::function<IFormationEnemy*()> bossGaugeOwner;
    std::function<void(IFormationEnemy& owner, const Engine::Vector3& target)> emitReviveEffect;

    // --- formation moves and revives: each takes the group off the dead-group list
    void ReviveGroup(int32_t enemyGroupIndex);
    void RootBackGroup(int32_t enemyGroupIndex);
    void RootTopLoopGroup(int32_t enemyGroupIndex);
    void RootTopShuffleGroup(int32_t enemyGroupIndex, bool isForceReturnTop);
    void RootTopShuffleGroup(const std::vector<int32_t>& targetGroupIndices, bool isForceReturnTop);
    void RootTopLoopAllGroup();
    void RootTopShuffleAllGroup();
    void ReviveAllGroup(bool isOnlyLoopGroups);

    // --- eliminations; the multi forms return how many groups they eliminated
    void ReviveEliminationGroup(const EnemyEliminationParam& param);
    int32_t ReviveEliminationMultiGroup(const EnemyEliminationMultiParam& param, bool isRandom);
    int32_t ReviveGeneralEliminationMultiGroup(const EnemyEliminationMultiParam& param, bool isRandom,
                                               IFormationEnemy* skillOwner);
    // The groups in the order a multi-elimination walks them: with `isRandom`, swapped by draws
    // from the shared generator seeded with `randSeed` (its state put back afterwards).
    // Written into `order`.
    static void EliminationOrder(std::span<const int32_t> targetGroupIndices, int32_t randSeed, bool isRandom,
                                 std::vector<int32_t>& order);

    // Only the turn player gives the obstacle; the others hear of it through its events.
    void EntryObstacleGroup(int32_t enemyGroupIndex, uint32_t obstacleTableID, bool isMyTurn);

private:
    EnemyPositionGroup* Group(int32_t groupIndex, const char* operation) const;
    IFormationEnemy* BossGaugeOwner() const;
    void EmitReviveEffects(IFormationEnemy* owner, const EnemyPositionGroup& group) const;
    int32_t EliminateMulti(const EnemyEliminationMultiParam& param, bool isRandom, IFormationEnemy* owner);

    EnemyPositionManager& formations_;
};

}  // namespace Ovani::Battle
