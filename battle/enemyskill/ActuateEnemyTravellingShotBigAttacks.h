#pragma once
// The big attacks whose shot flies from the caster to a landing point over the caster's flight
// time and bursts there: the tail-weakness body's and the ghost's. The caster owns and moves the
// flying effect; the attack holds only the burst.
#include "battle/enemy/kinds/EnemyGhostController.h"
#include "battle/enemy/kinds/EnemyTailWeaknessBodyController.h"
#include "battle/enemyskill/ActuateEnemyFadeActiveSkillBase.h"

namespace Ovani::Battle {

class ActuateEnemySkillTailWeaknessBigAttack final : public ActuateEnemyFadeActiveSkillOf<EnemyTailWeaknessBodyController> {
protected:
    Engine::Task<void> Skill(FadeSkillRun& run) override;
    void RestoreCaster(FadeSkillRun& run) override;
};

class ActuateEnemySkillGhostBigAttack final : public ActuateEnemyFadeActiveSkillOf<EnemyGhostController> {
protected:
    Engine::Task<void> Skill(FadeSkillRun& run) override;
    void RestoreCaster(FadeSkillRun& run) override;
};

}  // namespace Ovani::Battle
