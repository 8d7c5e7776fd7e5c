#include "battle/enemy/EnemyGroupOperations.h"

#include <fmt/format.h>

#include <utility>

#include "battle/enemy/EnemyPositionManager.h"
#include "battle/enemy/FormationEnemy.h"
#include "engine/core/Debug.h"
#include "engine/math/Random.h"

namespace Ovani::Battle {

using Engine::Debug;

EnemyPositionGroup* EnemyGroupOperations::Group(int32_t groupIndex, const char* operation) const {
    EnemyPositionGroup* group = formations_.GetEnemyPositonGroup(groupIndex);
    if (!group) Debug::LogWarning(fmt::format("{} : group {} not found !!", operation, groupIndex));
    return group;
}

void EnemyGroupOperations::ReviveGroup(int32_t g) {
    if (EnemyPositionGroup* group = Group(g, "ReviveGroup")) group->ReviveAll();
    formations_.RemoveDeadGroupIndexes(g);
}

void EnemyGroupOperations::RootBackGroup(int32_t g) {
    if (EnemyPositionGroup* group = Group(g, "RootBackGroup")) group->RootBack();
    formations_.RemoveDeadGroupIndexes(g);
}

void EnemyGroupOperations::RootTopLoopGroup(int32_t g) {
    if (EnemyPositionGroup* group = Group(g, "RootTopLoopGroup")) group->RootTopLoop();
    formations_.RemoveDeadGroupIndexes(g);
}

void EnemyGroupOperations::RootTopShuffleGroup(int32_t g, bool isForceReturnTop) {
    if (EnemyPositionGroup* group = Group(g, "RootTopShuffleGroup")) group->RootTopShuffle(isForceReturnTop);
    formations_.RemoveDeadGroupIndexes(g);
}

void EnemyGroupOperations::RootTopShuffleGroup(const std::vector<int32_t>& targetGroupIndices, bool isForceReturnTop) {
    for (int32_t g : targetGroupIndices) RootTopShuffleGroup(g, isForceReturnTop);
}

void EnemyGroupOperations::RootTopLoopAllGroup() {
    for (const auto& group : formations_.GetEnemyPositionGroupList()) {
        if (!group->IsRootTopLoop()) continue;
        group->RootTopLoop();
        formations_.RemoveDeadGroupIndexes(group->GroupIndex);
    }
}

void EnemyGroupOperations::RootTopShuffleAllGroup() {
    for (const auto& group : formations_.GetEnemyPositionGroupList()) {
        if (!group->IsRootTopShuffle()) continue;
        group->RootTopShuffle(false);
        formations_.RemoveDeadGroupIndexes(group->GroupIndex);
    }
}

void EnemyGroupOperations::ReviveAllGroup(bool isOnlyLoopGroups) {
    for (const auto& group : formations_.GetEnemyPositionGroupList()) {
        if (isOnlyLoopGroups && !group->IsLoopGroup()) continue;
        group->ReviveAll();
        formations_.RemoveDeadGroupIndexes(group->GroupIndex);
    }
}

IFormationEnemy* EnemyGroupOperations::BossGaugeOwner() const { return bossGaugeOwner ? bossGaugeOwner() : nullptr; }

void EnemyGroupOperations::EmitReviveEffects(IFormationEnemy* owner, const EnemyPositionGroup& group) const {
    if (!owner || !emitReviveEffect) return;
    for (IFormationEnemy* member : group.EnemyList()) emitReviveEffect(*owner, member->formationPosition());
}

void EnemyGroupOperations::ReviveEliminationGroup(const EnemyEliminationParam& param) {
    IFormationEnemy* owner = BossGaugeOwner();
    for (int32_t g : param.targetGroupIndices.value_or(std::vector<int32_t>{})) {
        EnemyPositionGroup* group = Group(g, "ReviveEliminationGroup");
        if (!group) continue;
        if (group->EliminateAll(param.isAfterRemove) && param.isReviveEffect) EmitReviveEffects(owner, *group);
    }
}

namespace {
// Shuffles `order` in place as EliminationOrder describes.
void ShuffleEliminationOrder(std::vector<int32_t>& order, int32_t randSeed, bool isRandom) {
    if (!isRandom || order.empty()) return;
    Engine::SeededChoice(Engine::Random::Current(), randSeed, [&](Engine::Random& random) {
        const int n = static_cast<int>(order.size());
        for (int i = 0; i < n; ++i) std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(random.Range(0, n))]);
    });
}
}  // namespace

std::vector<int32_t> EnemyGroupOperations::EliminationOrder(const std::vector<int32_t>& targetGroupIndices, int32_t randSeed,
                                                            bool isRandom) {
    std::vector<int32_t> order = targetGroupIndices;
    ShuffleEliminationOrder(order, randSeed, isRandom);
    return order;
}

int32_t EnemyGroupOperations::EliminateMulti(const EnemyEliminationMultiParam& param, bool isRandom, IFormationEnemy* owner) {
    // The order is walked in this thread's kept list, lent for the walk and taken back after it, so
    // that an enemy turn's eliminations take no new memory; a walk made during this one finds the
    // list lent out and uses one of its own.
    thread_local std::vector<int32_t> keptOrder;
    std::vector<int32_t> order = std::move(keptOrder);
    order.clear();
    if (param.targetGroupIndices) order.assign(param.targetGroupIndices->begin(), param.targetGroupIndices->end());
    ShuffleEliminationOrder(order, param.randSeed, isRandom);
    int32_t budget = param.eliminationCount;
    int32_t eliminated = 0;
    for (int32_t g : order) {
        EnemyPositionGroup* group = Group(g, "ReviveEliminationMultiGroup");
        if (!group || !group->EliminateTopAll(param.isAfterRemove)) continue;
        ++eliminated;
        if (param.isReviveEffect) EmitReviveEffects(owner, *group);
        if (budget <= 1) break;
        --budget;
    }
    keptOrder = std::move(order);
    return eliminated;
}

int32_t EnemyGroupOperations::ReviveEliminationMultiGroup(const EnemyEliminationMultiParam& param, bool isRandom) {
    return EliminateMulti(param, isRandom, BossGaugeOwner());
}

int32_t EnemyGroupOperations::ReviveGeneralEliminationMultiGroup(const EnemyEliminationMultiParam& param, bool isRandom,
                                                                 IFormationEnemy* skillOwner) {
    return EliminateMulti(param, isRandom, skillOwner);
}

void EnemyGroupOperations::EntryObstacleGroup(int32_t g, uint32_t obstacleTableID, bool isMyTurn) {
    if (!isMyTurn) return;
    if (EnemyPositionGroup* group = Group(g, "EntryObstacleGroup")) group->EntryObstacle(obstacleTableID);
}

}  // namespace Ovani::Battle
