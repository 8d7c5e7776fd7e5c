#pragma once
// The crystal boss's frozen shot: after the darkening the boss releases its charge, the shot
// flies from its muzzle to above its landing point, bursts there in its attribute's colour, and
// the deck HP is struck 1.2 s after the burst. However it ends, the boss's effects go, it waits
// and its sign is hidden.
#include "battle/enemy/kinds/EnemyCrystalController.h"
#include "battle/enemyskill/ActuateEnemyFadeActiveSkillBase.h"

namespace Ovani::Battle {

class ActuateEnemySkillCrystalBigAttack final : public ActuateEnemyFadeActiveSkillOf<EnemyCrystalController> {
protected:
    Engine::Task<void> Skill(FadeSkillRun& run) override;
    void RestoreCaster(FadeSkillRun& run) override;

private:
    enum Held { Burst = 0 };
};

}  // namespace Ovani::Battle
