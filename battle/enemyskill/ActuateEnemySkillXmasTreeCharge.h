#pragma once
// XmasTreeCharge (44): a present box throws a glowing charge along its arc onto its tree and
// fills the tree's gauge by Param2. It has the big attacks' shape but pauses and darkens nothing:
// the charge flies while play goes on, on every client from the same room message, and the box's
// death cancels it at its next wait.
#include "battle/enemy/kinds/EnemyXmasPresentBoxController.h"
#include "battle/enemyskill/ActuateEnemyFadeActiveSkillBase.h"

namespace Ovani::Battle {

class ActuateEnemySkillXmasTreeCharge final : public ActuateEnemyFadeActiveSkillOf<EnemyXmasPresentBoxController> {
protected:
    bool Fades() const override { return false; }
    void SendAtStart(FadeSkillRun& run) override;
    Engine::Task<void> Skill(FadeSkillRun& run) override;
    void RestoreCaster(FadeSkillRun& run) override;

private:
    enum Held { Charge = 0 };
};

}  // namespace Ovani::Battle
