/*
 * Turns group indices into formation groups and runs one move on each. The moves and revives then
 * clear the index from the manager's dead-group list, while the eliminations here leave that list
 * alone. A multi-elimination first settles an order, then walks it until enough groups have gone,
 * sending revive effects from one owner to the members of each eliminated group. An index without
 * a group is logged and skipped, so the rest of a list still runs.
 */
#include "battle/enemy/EnemyGroupOperations.h"

#include <fmt/format.h>

#include <memory>
#include <utility>

#include "battle/enemy/EnemyPositionManager.h"
#include "battle/enemy/FormationEnemy.h"
#include "engine/core/Debug.h"
#include "engine/core/KeptLinks.h"
#include "engine/math/Random.h"

namespace Ovani::Battle {

using Engine::Debug;

// Returns null after the warning, so each caller tests the result; the operation name only labels
// the log line.
EnemyPositionGroup* EnemyGroupOperations::Group(int32_t groupIndex, const char* operation) const {
    EnemyPositionGroup* group = formations_.GetEnemyPositonGroup(groupIndex);
    if (!group) Debug::LogWarning(fmt::format("{} : group {} not found !!", operation, groupIndex));
    return group;
}

// The index leaves the dead-group list even when no group was found for it.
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

// Works in list order, and an index listed twice is reshuffled twice.
void EnemyGroupOperations::RootTopShuffleGroup(const std::vector<int32_t>& targetGroupIndices, bool isForceReturnTop) {
    for (int32_t g : targetGroupIndices) RootTopShuffleGroup(g, isForceReturnTop);
}

// Only groups that report themselves as top-looping move; the others also keep their dead-group
// entries.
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

// Without an owner or a hooked-up effect this does nothing. Otherwise one effect goes out per
// listed member, aimed at its position at the time of the call.
void EnemyGroupOperations::EmitReviveEffects(IFormationEnemy* owner, const EnemyPositionGroup& group) const {
    if (!owner || !emitReviveEffect) return;
    for (IFormationEnemy* member : group.EnemyList()) emitReviveEffect(*owner, member->formationPosition());
}

void EnemyGroupOperations::ReviveEliminationGroup(const EnemyEliminationParam& param) {
    // Found once before any group goes, so the same owner serves the whole list even if its own
    // group is eliminated on the way.
    IFormationEnemy* owner = BossGaugeOwner();
    if (!param.targetGroupIndices) return;
    for (int32_t g : *param.targetGroupIndices) {
        EnemyPositionGroup* group = Group(g, "ReviveEliminationGroup");
        if (!group) continue;
        // The elimination stands first in the condition because it must run whether or not an
        // effect is wanted.
        if (group->EliminateAll(param.isAfterRemove) && param.isReviveEffect) EmitReviveEffects(owner, *group);
    }
}

// Without isRandom, or with an empty list, the given order stands and the generator is not
// touched.
void EnemyGroupOperations::EliminationOrder(std::span<const int32_t> targetGroupIndices, int32_t randSeed, bool isRandom,
                                            std::vector<int32_t>& order) {
    order.assign(targetGroupIndices.begin(), targetGroupIndices.end());
    if (!isRandom || order.empty()) return;
    Engine::SeededChoice(Engine::Random::Current(), randSeed, [&](Engine::Random& random) {
        const int n = static_cast<int>(order.size());
        // Each place swaps with one drawn from the whole list, so n groups take exactly n draws.
        // Clients agree only if they start from the same list and seed; changing the range or the
        // number of draws changes the order.
        for (int i = 0; i < n; ++i) std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(random.Range(0, n))]);
    });
}

namespace {
// An elimination's order, kept on the thread; an elimination that set off another would take the next link.
struct OrderLink {
    bool inUse = false;
    std::unique_ptr<OrderLink> inner;
    std::vector<int32_t> order;
};
}  // namespace

int32_t EnemyGroupOperations::EliminateMulti(const EnemyEliminationMultiParam& param, bool isRandom, IFormationEnemy* owner) {
    thread_local OrderLink kept;
    // The lease must live as long as the order reference below, since the list belongs to the
    // leased link.
    Engine::LinkLease<OrderLink> lease(kept);
    std::vector<int32_t>& order = lease.link().order;
    EliminationOrder(param.targetGroupIndices ? std::span<const int32_t>(*param.targetGroupIndices) : std::span<const int32_t>(),
                     param.randSeed, isRandom, order);
    int32_t budget = param.eliminationCount;
    int32_t eliminated = 0;
    for (int32_t g : order) {
        EnemyPositionGroup* group = Group(g, "ReviveEliminationMultiGroup");
        // A group that is missing or refuses the elimination costs nothing from the budget, so the
        // walk goes on to later groups in its place.
        if (!group || !group->EliminateTopAll(param.isAfterRemove)) continue;
        ++eliminated;
        if (param.isReviveEffect) EmitReviveEffects(owner, *group);
        // Tested after a success: a count of 3 runs 3, 2, 1 and stops at the third group, and a
        // count of 0 or less still eliminates one.
        if (budget <= 1) break;
        --budget;
    }
    return eliminated;
}

int32_t EnemyGroupOperations::ReviveEliminationMultiGroup(const EnemyEliminationMultiParam& param, bool isRandom) {
    return EliminateMulti(param, isRandom, BossGaugeOwner());
}

// Differs from the form above only in its effects, which come from the given skill owner instead
// of the boss gauge's; a null owner eliminates without effects.
int32_t EnemyGroupOperations::ReviveGeneralEliminationMultiGroup(const EnemyEliminationMultiParam& param, bool isRandom,
                                                                 IFormationEnemy* skillOwner) {
    return EliminateMulti(param, isRandom, skillOwner);
}

// Returns before the lookup when it is not this client's turn, so no missing-group warning is
// logged there.
void EnemyGroupOperations::EntryObstacleGroup(int32_t g, uint32_t obstacleTableID, bool isMyTurn) {
    if (!isMyTurn) return;
    if (EnemyPositionGroup* group = Group(g, "EntryObstacleGroup")) group->EntryObstacle(obstacleTableID);
}

}  // namespace Ovani::Battle
