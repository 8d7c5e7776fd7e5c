#pragma once
// The evolving boss's transformation: after the darkening the first form plays its skill, its
// body vanishes in an effect, and the second form takes its place on the field. However it ends
// (its caster dying first included), the second form turns back to its saved direction, the
// first form's processing mark is cleared and the second form waits.
#include "battle/enemy/kinds/EnemyEvolution1stController.h"
#include "battle/enemyskill/ActuateEnemyFadeActiveSkillBase.h"

namespace Ovani::Battle {

class ActuateEnemySkillEvolution final : public ActuateEnemyFadeActiveSkillOf<EnemyEvolution1stController> {
protected:
    Engine::Task<void> Skill(FadeSkillRun& run) override;
    void RestoreCaster(FadeSkillRun& run) override;

private:
    enum Held { Transformation = 0 };
};

}  // namespace Ovani::Battle
