#pragma once
// The player skills' actuator table: one line per player skill id that has an actuator.
#include <vector>

#include "battle/actuator/ActuateSkillBase.h"

namespace Ovani {

const std::vector<ActuatorLine>& PlayerSkillActuatorTable();

}  // namespace Ovani
