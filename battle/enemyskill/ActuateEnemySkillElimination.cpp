// Elimination, EliminationMulti and GeneralEliminationMulti: the groups' enemies leave the field
// at once; the multi forms take the first formations of a number of groups walked in an order
// every client shuffles alike from the message's seed.
#include <cstdint>
#include <utility>
#include <vector>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemyskill/EnemyGroupSkillActuators.h"
#include "battle/enemyskill/EnemySkillActuation.h"
#include "engine/core/World.h"

namespace Ovani::Battle {

using namespace EnemySkill;

namespace {
// Runs `eliminate` on the multi-elimination record of the message's groups and `count`. The groups
// travel in this thread's kept list, lent to the record for the call and taken back after it, so
// that an enemy turn's eliminations take no new memory; a call made during this one finds the list
// lent out and uses one of its own.
template <class Eliminate>
void WithMultiParam(const ActuateSkillParam& content, int32_t count, Eliminate eliminate) {
    thread_local std::vector<int32_t> keptGroups;
    EnemyEliminationMultiParam param;
    if (content.targetGroupIndices) {
        std::vector<int32_t> groups = std::move(keptGroups);
        groups.assign(content.targetGroupIndices->begin(), content.targetGroupIndices->end());
        param.targetGroupIndices = std::move(groups);
    }
    param.isAfterRemove = false;
    param.eliminationCount = count;
    param.isReviveEffect = true;
    param.randSeed = content.randSeed;
    eliminate(param);
    if (param.targetGroupIndices) keptGroups = std::move(*param.targetGroupIndices);
}
}  // namespace

void ActuateEnemySkillElimination::Exec(Engine::World& world, const ActuateSkillParam& content) {
    EnemyManager* enemies = Enemies(world);
    if (!enemies || Groups(content).empty()) return;
    const EnemyBaseController* caster = FindCasterEnemy(content);
    EnemyEliminationParam param;
    param.targetGroupIndices = content.targetGroupIndices;
    param.isAfterRemove = false;
    param.isReviveEffect = caster && caster->bossMarking.bossGauge;
    enemies->ReviveEliminationGroup(param);
}

void ActuateEnemySkillEliminationMulti::Exec(Engine::World& world, const ActuateSkillParam& content) {
    EnemyManager* enemies = Enemies(world);
    if (!enemies || Groups(content).empty()) return;
    WithMultiParam(content, content.groupCount, [&](const EnemyEliminationMultiParam& p) { enemies->ReviveEliminationMultiGroup(p, true); });
}

void ActuateEnemySkillGeneralEliminationMulti::Exec(Engine::World& world, const ActuateSkillParam& content) {
    EnemyManager* enemies = Enemies(world);
    const auto record = Record(content);
    if (!enemies || !record || Groups(content).empty()) return;
    EnemyBaseController* caster = FindCasterEnemy(content);
    const int32_t count = SeededDraw(content.randSeed, record->Param1, record->Param2);
    WithMultiParam(content, count, [&](const EnemyEliminationMultiParam& p) { enemies->ReviveGeneralEliminationMultiGroup(p, true, caster); });
}

}  // namespace Ovani::Battle
