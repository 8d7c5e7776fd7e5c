#pragma once
// The crystal boss's revival turn skill: the boss is marked as processing and each broken
// protector counts down; those whose count has run out grow back, and the boss plays its revival.
// With none grown back the mark clears at once; otherwise the boss's turn clears it as it ends.
#include "battle/actuator/ActuateSkillBase.h"

namespace Ovani::Battle {

class ActuateEnemySkillCrystalProtectRevival final : public ::Ovani::ActuateSkillBase {
public:
    void Exec(Engine::World& world, const ActuateSkillParam& content) override;
};

}  // namespace Ovani::Battle
