#pragma once
// The evolving boss's second form's beam: after the darkening it plays its three attack motions,
// a water beam goes from its muzzle to its landing point, and the deck HP is struck at the
// impact. However it ends, the form turns back to its saved direction and waits.
#include "battle/enemy/kinds/EnemyEvolution2ndController.h"
#include "battle/enemyskill/ActuateEnemyFadeActiveSkillBase.h"

namespace Ovani::Battle {

class ActuateEnemySkillEvolutionBossBigAttack final : public ActuateEnemyFadeActiveSkillOf<EnemyEvolution2ndController> {
protected:
    Engine::Task<void> Skill(FadeSkillRun& run) override;
    void RestoreCaster(FadeSkillRun& run) override;

private:
    enum Held { Muzzle = 0, Beam = 1, Impact = 2 };
};

}  // namespace Ovani::Battle
