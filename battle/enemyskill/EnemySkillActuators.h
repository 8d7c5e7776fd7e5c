#pragma once
// The enemy skills' actuator table: one line per enemy skill id that has an actuator.
#include <vector>

#include "battle/actuator/ActuateSkillBase.h"

namespace Ovani {

const std::vector<ActuatorLine>& EnemySkillActuatorTable();

}  // namespace Ovani
