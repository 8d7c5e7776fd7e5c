/*
 * Marks the caster and then runs its protector update, in that order because the update may
 * already clear the mark; any other kind of caster is ignored.
 */
#include "battle/enemyskill/ActuateEnemySkillCrystalProtectRevival.h"

#include "battle/enemy/kinds/EnemyCrystalController.h"
#include "battle/enemyskill/EnemySkillActuation.h"

namespace Ovani::Battle {

void ActuateEnemySkillCrystalProtectRevival::Exec(Engine::World& /*world*/, const ActuateSkillParam& content) {
    auto* boss = dynamic_cast<EnemyCrystalController*>(EnemySkill::FindCasterEnemy(content));
    if (!boss) return;
    boss->turnSkillMarks.Set(TurnSkillMark::CrystalProtectRevival);
    boss->UpdateReviveProtectSkill();
}

}  // namespace Ovani::Battle
