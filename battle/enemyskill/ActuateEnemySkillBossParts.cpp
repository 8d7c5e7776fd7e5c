// The skills that a boss carries out on its own parts: the daruma head regrows bodies, the golem
// revives its sunk hands, the magus summons a hand. Each marks its caster; the boss clears the
// mark when its parts are back, or at once when there is nothing to do.
#include <cstdint>

#include "battle/enemy/ProcessingTurnSkillMark.h"
#include "battle/enemy/EnemyDarumaHeadBaseController.h"
#include "battle/enemy/kinds/EnemyGolemBossController.h"
#include "battle/enemy/kinds/EnemyMagus.h"
#include "battle/enemyskill/EnemyBossPartSkillActuators.h"
#include "battle/enemyskill/EnemySkillActuation.h"
#include "engine/core/World.h"

namespace Ovani::Battle {

using namespace EnemySkill;

void ActuateEnemySkillDarumaBodyRevive::Exec(Engine::World&, const ActuateSkillParam& content) {
    auto* head = dynamic_cast<EnemyDarumaHeadBaseController*>(FindCasterEnemy(content));
    const auto record = Record(content);
    if (!head || !record) return;
    head->turnSkillMarks.Set(TurnSkillMark::DarumaBodyRevive);
    head->SetReappear(record->Param1 / 1000);
}

void ActuateEnemySkillReviveGolemHand::Exec(Engine::World&, const ActuateSkillParam& content) {
    auto* golem = dynamic_cast<EnemyGolemBossController*>(FindCasterEnemy(content));
    if (!golem) return;
    golem->turnSkillMarks.Set(TurnSkillMark::ReviveGolemHand);
    golem->ReviveAllGolemHand();
}

void ActuateEnemySkillMagusSummonHand::Exec(Engine::World&, const ActuateSkillParam& content) {
    auto* magus = dynamic_cast<EnemyMagusController*>(FindCasterEnemy(content));
    const auto record = Record(content);
    if (!magus || !record || !magus->SummonCheckResult) return;
    magus->turnSkillMarks.Set(TurnSkillMark::MagusSummonHand);
    // The magus clears the mark itself for a type outside 1..3 or a hand already there.
    magus->SummonHand(record->Param1, Groups(content));
}

}  // namespace Ovani::Battle
