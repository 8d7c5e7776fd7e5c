#pragma once
// The union vorch's strike: one bullet at the point the attack ball struck, made for the room by
// the turn player. The record carries no power of its own: every client's bullet takes the attack
// power and attribute its director computed from the room's gauge scores.
#include "battle/actuator/ActuatePlayerSkills.h"

namespace Ovani {

class ActuateSkillUnionVorch final : public ActuatePlayerSkill {
public:
    void Actuate(const ActuateSkillParam& param, PlayerSkillField& field) const override;
};

}  // namespace Ovani
