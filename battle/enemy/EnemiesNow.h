#pragma once
// The manager's enemies as they are now (EnemyManager::Lists without its allocation), for the
// manager's own loops over them.
#include "battle/field/FieldSnapshot.h"

namespace Ovani::Battle {

class EnemyBaseController;
class EnemyManager;

FieldSnapshot<EnemyBaseController> EnemiesNow(const EnemyManager& manager);

}  // namespace Ovani::Battle
