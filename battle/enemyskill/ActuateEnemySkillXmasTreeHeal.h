#pragma once
// XmasTreeHeal (45): the tree, its gauge full, heals itself while the field stands still and dark:
// stars fall over it, it regains Param1 thousandths of a percent of its maximum life (whole
// percents, as the tables mean it) and its gauge is emptied for the room. Both go to the room as
// the heal starts, from the client that started it: by the heal's own step the turn may have
// passed, and neither would be sent by anyone.
#include "battle/enemy/kinds/EnemyXmasTreeController.h"
#include "battle/enemyskill/ActuateEnemyFadeActiveSkillBase.h"

namespace Ovani::Battle {

class ActuateEnemySkillXmasTreeHeal final : public ActuateEnemyFadeActiveSkillOf<EnemyXmasTreeController> {
protected:
    void SendAtStart(FadeSkillRun& run) override;
    Engine::Task<void> Skill(FadeSkillRun& run) override;
    void RestoreCaster(FadeSkillRun& run) override;

private:
    enum Held { StarFall = 0, HealStart = 1 };
};

}  // namespace Ovani::Battle
