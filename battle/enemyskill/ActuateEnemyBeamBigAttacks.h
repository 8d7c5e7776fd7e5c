#pragma once
// The big attacks whose beam joins the caster to its landing point at once, then strikes the deck
// HP with an impact there. Each holds the effects of its beam, named alike, until its ending steps:
// - the baku's water beam: after the darkening the baku attacks, a beam goes from its muzzle to
//   its landing point, the deck HP is struck at the impact, and the baku regrows up to `Param4`
//   of the saucers it lost; the attack holds the field still until the regrowing has finished;
// - the evolving boss's second form's beam: after the darkening it plays its three attack
//   motions, a water beam goes from its muzzle to its landing point, and the deck HP is struck at
//   the impact; however it ends, the form turns back to its saved direction and waits;
// - the magus hand's beam: after the darkening the hand attacks, a beam stretched from its muzzle
//   to its landing point shows, and the deck HP is struck as the beam goes.
#include "battle/enemy/kinds/EnemyBakuController.h"
#include "battle/enemy/kinds/EnemyEvolution2ndController.h"
#include "battle/enemy/kinds/EnemyMagus.h"
#include "battle/enemyskill/ActuateEnemyFadeActiveSkillBase.h"

namespace Ovani::Battle {

template <class Caster>
class ActuateEnemyBeamBigAttackOf : public ActuateEnemyFadeActiveSkillOf<Caster> {
protected:
    // The effects the attack holds, as the ending steps destroy them.
    enum Held { Muzzle = 0, Beam = 1, Impact = 2 };
};

class ActuateEnemyBakuBigAttack final : public ActuateEnemyBeamBigAttackOf<EnemyBakuController> {
protected:
    Engine::Task<void> Skill(FadeSkillRun& run) override;
    void RestoreCaster(FadeSkillRun& run) override;
};

class ActuateEnemySkillEvolutionBossBigAttack final : public ActuateEnemyBeamBigAttackOf<EnemyEvolution2ndController> {
protected:
    Engine::Task<void> Skill(FadeSkillRun& run) override;
    void RestoreCaster(FadeSkillRun& run) override;
};

class ActuateEnemySkillMagusHandAttack final : public ActuateEnemyBeamBigAttackOf<EnemyMagusHandController> {
protected:
    Engine::Task<void> Skill(FadeSkillRun& run) override;
    void RestoreCaster(FadeSkillRun& run) override;
};

}  // namespace Ovani::Battle
