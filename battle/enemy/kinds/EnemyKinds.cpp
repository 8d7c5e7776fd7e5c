#include "battle/enemy/kinds/EnemyKinds.h"

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/kinds/EnemyTheAeolus.h"
#include "battle/enemy/kinds/EnemyTheThunderer.h"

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
        {ObjectID(32), ObjectTypeID::Enemy, kBase, &EnemyBaseController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyTheThundererController::kObjectId), ObjectTypeID::Enemy, EnemyTheThundererController::kTemplateAddress,
         &EnemyTheThundererController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyTheThundererFollowerController::kObjectId), ObjectTypeID::Enemy, EnemyTheThundererFollowerController::kTemplateAddress,
         &EnemyTheThundererFollowerController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyTheAeolusController::kObjectId), ObjectTypeID::Enemy, EnemyTheAeolusController::kTemplateAddress,
         &EnemyTheAeolusController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyTheAeolusFollowerController::kObjectId), ObjectTypeID::Enemy, EnemyTheAeolusFollowerController::kTemplateAddress,
         &EnemyTheAeolusFollowerController::BuildTemplate, PoolType::Temporary},
    };
    return kinds;
}

}  // namespace Ovani::Battle::EnemyKinds
