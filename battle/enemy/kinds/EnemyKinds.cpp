#include "battle/enemy/kinds/EnemyKinds.h"

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/kinds/EnemyDarumaController.h"
#include "battle/enemy/kinds/EnemyTailWeaknessBodyController.h"

namespace Ovani::Battle::EnemyKinds {

using Framework::Utility::ObjectPool::PoolType;

const std::vector<ObjectKind>& Kinds() {
    constexpr auto kBase = EnemyBaseController::kTemplateAddress;
    static const std::vector<ObjectKind> kinds = {
        {ObjectID(501), ObjectTypeID::Enemy, kBase, &EnemyBaseController::BuildTemplate, PoolType::Temporary},
        {ObjectID(502), ObjectTypeID::Enemy, kBase, &EnemyBaseController::BuildTemplate, PoolType::Temporary},
        {ObjectID(503), ObjectTypeID::Enemy, kBase, &EnemyBaseController::BuildTemplate, PoolType::Temporary},
        {ObjectID(504), ObjectTypeID::Enemy, kBase, &EnemyBaseController::BuildTemplate, PoolType::Temporary},
        {ObjectID(505), ObjectTypeID::Enemy, kBase, &EnemyBaseController::BuildTemplate, PoolType::Temporary},
        {ObjectID(506), ObjectTypeID::Enemy, kBase, &EnemyBaseController::BuildTemplate, PoolType::Temporary},
        {ObjectID(216), ObjectTypeID::Enemy, kBase, &EnemyBaseController::BuildTemplate, PoolType::Temporary},
        // The cube and the daruma: parents whose children the formation makes.
        {ObjectID(30), ObjectTypeID::Enemy, kBase, &EnemyBaseController::BuildTemplate, PoolType::Temporary},
        {ObjectID(32), ObjectTypeID::Enemy, EnemyDarumaController::kTemplateAddress, &EnemyDarumaController::BuildTemplate,
         PoolType::Temporary},
        // The daruma's two bodies, and the tail-weakness boss with its tail.
        {ObjectID(33), ObjectTypeID::Enemy, EnemyDarumaBodyController::kTemplateAddress, &EnemyDarumaBodyController::BuildTemplate,
         PoolType::Temporary},
        {ObjectID(34), ObjectTypeID::Enemy, EnemyDarumaBodyController::kTemplateAddress2, &EnemyDarumaBodyController::BuildTemplate2,
         PoolType::Temporary},
        {ObjectID(214), ObjectTypeID::Enemy, EnemyTailWeaknessBodyController::kTemplateAddress,
         &EnemyTailWeaknessBodyController::BuildTemplate, PoolType::Temporary},
        {ObjectID(215), ObjectTypeID::Enemy, EnemyTailWeaknessTailController::kTemplateAddress,
         &EnemyTailWeaknessTailController::BuildTemplate, PoolType::Temporary},
    };
    return kinds;
}

}  // namespace Ovani::Battle::EnemyKinds
