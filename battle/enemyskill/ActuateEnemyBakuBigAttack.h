#pragma once
// The baku's water beam: after the darkening the baku attacks, a beam goes from its muzzle to its
// landing point, the deck HP is struck at the impact, and the baku regrows up to `Param4` of the
// saucers it lost. The attack holds the field still until the regrowing has finished.
#include "battle/enemy/kinds/EnemyBakuController.h"
#include "battle/enemyskill/ActuateEnemyFadeActiveSkillBase.h"

namespace Ovani::Battle {

class ActuateEnemyBakuBigAttack final : public ActuateEnemyFadeActiveSkillOf<EnemyBakuController> {
protected:
    Engine::Task<void> Skill(FadeSkillRun& run) override;
    void RestoreCaster(FadeSkillRun& run) override;

private:
    enum Held { Muzzle = 0, Beam = 1, Impact = 2 };
};

}  // namespace Ovani::Battle
