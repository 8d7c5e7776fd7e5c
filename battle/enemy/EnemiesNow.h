#pragma once
// The manager's enemies as they are now (EnemyManager::Lists without its allocation), for the
// manager's own loops over them.
#include <cstdint>

#include "battle/field/FieldSnapshot.h"

namespace Ovani::Battle {

class EnemyBaseController;
class EnemyManager;

FieldSnapshot<EnemyBaseController> EnemiesNow(const EnemyManager& manager);

// Whether `e` is one of group g's dead enemies shown by chance (with a root other than -1, of
// that root only): EnemyManager::GetDeadEnemies's test, for a walk over EnemiesNow that needs
// no list of its own.
bool IsDeadShownOf(const EnemyBaseController& e, int32_t g, int32_t root);

}  // namespace Ovani::Battle
