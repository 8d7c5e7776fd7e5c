#include "battle/enemyskill/EnemySkillActuators.h"

#include "battle/actuator/SkillIds.h"

namespace Ovani {

// One line per actuator, {id, MakeActuator<Class>}; a new kind adds its line at the end. The skill
// manager registers them in this order, the first line of an id winning.
const std::vector<ActuatorLine>& EnemySkillActuatorTable() {
    static const std::vector<ActuatorLine> table = {
    };
    return table;
}

}  // namespace Ovani
