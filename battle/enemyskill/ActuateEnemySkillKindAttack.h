#pragma once
// The enemy skills a kind carries out with an attack of its own.
//
//   BigBumpoAttack (29)        the big bumpo at the message's first target group, first root
//                              index and entry index (groupCount) starts its charged attack
//   SpecialMoveGaugeDown (15)  the gauge downer, marked processing until its throw ends, throws at
//                              the special-move gauge (Param1: the share, in 1/100000)
#include "battle/actuator/ActuateSkillBase.h"

namespace Ovani::Battle {

class ActuateEnemySkillBigBumpoAttack final : public ::Ovani::ActuateSkillBase {
public:
    void Exec(Engine::World& world, const ActuateSkillParam& content) override;
};

class ActuateEnemySkillSpecialMoveGaugeDown final : public ::Ovani::ActuateSkillBase {
public:
    void Exec(Engine::World& world, const ActuateSkillParam& content) override;
};

}  // namespace Ovani::Battle
