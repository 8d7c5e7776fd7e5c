#pragma once
// XmasTreeCharge (44): a present box throws a glowing charge along its arc onto its tree and
// fills the tree's gauge by Param2. Unlike the big attacks it pauses nothing: the charge flies
// while play goes on, on every client from the same room message, and the box's death cancels it
// at its next wait.
#include "battle/actuator/ActuateSkillBase.h"

namespace Ovani::Battle {

class ActuateEnemySkillXmasTreeCharge final : public ::Ovani::ActuateSkillBase {
public:
    void Exec(Engine::World& world, const ActuateSkillParam& content) override;
};

}  // namespace Ovani::Battle
