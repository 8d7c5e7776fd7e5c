// The codecs of the enemy master records, instantiated here only.
#include "data/master/EnemyRecords.h"

namespace Ovani::Master {

OVANI_PACKABLE_DEFINE(Enemy)
OVANI_PACKABLE_DEFINE(EnemyParameter)
OVANI_PACKABLE_DEFINE(EnemyObstacle)
OVANI_PACKABLE_DEFINE(EnemyTurnSkill)
OVANI_PACKABLE_DEFINE(EnemyTurnSkillInfo)
OVANI_PACKABLE_DEFINE(EnemyType)

}  // namespace Ovani::Master
