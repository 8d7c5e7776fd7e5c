// Elimination, EliminationMulti and GeneralEliminationMulti: the groups' enemies leave the field
// at once; the multi forms take the first formations of a number of groups walked in an order
// every client shuffles alike from the message's seed.
#include <cstdint>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemyskill/EnemyGroupSkillActuators.h"
#include "battle/enemyskill/EnemySkillActuation.h"
#include "engine/core/World.h"

namespace Ovani::Battle {

using namespace EnemySkill;

namespace {
EnemyEliminationMultiParam MultiParam(const ActuateSkillParam& content, int32_t count) {
    EnemyEliminationMultiParam param;
    param.targetGroupIndices = content.targetGroupIndices;
    param.isAfterRemove = false;
    param.eliminationCount = count;
    param.isReviveEffect = true;
    param.randSeed = content.randSeed;
    return param;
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
    enemies->ReviveEliminationMultiGroup(MultiParam(content, content.groupCount), true);
}

void ActuateEnemySkillGeneralEliminationMulti::Exec(Engine::World& world, const ActuateSkillParam& content) {
    EnemyManager* enemies = Enemies(world);
    const auto record = Record(content);
    if (!enemies || !record || Groups(content).empty()) return;
    EnemyBaseController* caster = FindCasterEnemy(content);
    const int32_t count = SeededDraw(content.randSeed, record->Param1, record->Param2);
    enemies->ReviveGeneralEliminationMultiGroup(MultiParam(content, count), true, caster);
}

}  // namespace Ovani::Battle
