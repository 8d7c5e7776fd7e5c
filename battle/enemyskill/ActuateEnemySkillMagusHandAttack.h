#pragma once
// The magus hand's beam: after the darkening the hand attacks, a beam stretched from its muzzle
// to its landing point shows, and the deck HP is struck as the beam goes.
#include "battle/enemy/kinds/EnemyMagus.h"
#include "battle/enemyskill/ActuateEnemyFadeActiveSkillBase.h"

namespace Ovani::Battle {

class ActuateEnemySkillMagusHandAttack final : public ActuateEnemyFadeActiveSkillOf<EnemyMagusHandController> {
protected:
    Engine::Task<void> Skill(FadeSkillRun& run) override;
    void RestoreCaster(FadeSkillRun& run) override;

private:
    // The effects this attack holds, as the ending steps destroy them.
    enum Held { Beam = 0, Impact = 1 };
};

}  // namespace Ovani::Battle
