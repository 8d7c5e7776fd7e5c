#include "battle/actuator/BulletKinds.h"

#include "battle/actuator/BulletEnemyAttackDeckHPController.h"
#include "battle/actuator/BulletEnemyChargeAttackController.h"

namespace Ovani::BulletKinds {

using Framework::Utility::ObjectPool::PoolType;

const std::vector<ObjectKind>& Kinds() {
    // One line per kind, added at the end.
    static const std::vector<ObjectKind> kinds = {
        {BulletEnemyAttackDeckHPController::kObjectID, ObjectTypeID::Bullet, "bullet/enemyattackdeckhp",
         &BulletEnemyAttackDeckHPController::BuildTemplate, PoolType::Temporary},
        {BulletBigBumpoAttackController::kObjectID, ObjectTypeID::Bullet, "bullet/bigbumpoattack",
         &BulletBigBumpoAttackController::BuildTemplate, PoolType::Temporary},
        {BulletSpiderBossAttackController::kObjectID, ObjectTypeID::Bullet, "bullet/spiderbossattack",
         &BulletSpiderBossAttackController::BuildTemplate, PoolType::Temporary},
    };
    return kinds;
}

}  // namespace Ovani::BulletKinds
