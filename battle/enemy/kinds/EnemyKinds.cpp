#include "battle/enemy/kinds/EnemyKinds.h"

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/kinds/EnemyTheAeolus.h"
#include "battle/enemy/kinds/EnemyTheThunderer.h"
#include "battle/enemy/kinds/EnemyBubbleController.h"
#include "battle/enemy/kinds/EnemyBumperController.h"
#include "battle/enemy/kinds/EnemyBumpoController.h"
#include "battle/enemy/kinds/EnemyPlainKinds.h"
#include "battle/enemy/kinds/EnemyShieldBumpoController.h"
#include "battle/enemy/kinds/EnemySimpleAnimatedController.h"
#include "battle/enemy/kinds/EnemyDarumaController.h"
#include "battle/enemy/kinds/EnemyTailWeaknessBodyController.h"
#include "battle/enemy/kinds/EnemyBigShieldBumpoController.h"
#include "battle/enemy/kinds/EnemyBigbumpoController.h"
#include "battle/enemy/kinds/EnemyBosseggController.h"
#include "battle/enemy/kinds/EnemyBosseggMController.h"
#include "battle/enemy/kinds/EnemyReactiveStamperController.h"
#include "battle/enemy/kinds/EnemyStamperController.h"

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
        {ObjectID(EnemyTheThundererController::kObjectId), ObjectTypeID::Enemy, EnemyTheThundererController::kTemplateAddress,
         &EnemyTheThundererController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyTheThundererFollowerController::kObjectId), ObjectTypeID::Enemy, EnemyTheThundererFollowerController::kTemplateAddress,
         &EnemyTheThundererFollowerController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyTheAeolusController::kObjectId), ObjectTypeID::Enemy, EnemyTheAeolusController::kTemplateAddress,
         &EnemyTheAeolusController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyTheAeolusFollowerController::kObjectId), ObjectTypeID::Enemy, EnemyTheAeolusFollowerController::kTemplateAddress,
         &EnemyTheAeolusFollowerController::BuildTemplate, PoolType::Temporary},
        // The simple kinds.
        {ObjectID(101), ObjectTypeID::Enemy, EnemyBumpoController::kTemplateAddress, &EnemyBumpoController::BuildTemplate, PoolType::Temporary},
        {ObjectID(102), ObjectTypeID::Enemy, EnemyRarebumpoController::kTemplateAddress, &EnemyRarebumpoController::BuildTemplate, PoolType::Temporary},
        {ObjectID(103), ObjectTypeID::Enemy, EnemyShieldBumpoController::kTemplateAddress, &EnemyShieldBumpoController::BuildTemplate, PoolType::Temporary},
        {ObjectID(104), ObjectTypeID::Enemy, EnemyBlackController::kTemplateAddress, &EnemyBlackController::BuildTemplate, PoolType::Temporary},
        {ObjectID(105), ObjectTypeID::Enemy, EnemyPurpleController::kTemplateAddress, &EnemyPurpleController::BuildTemplate, PoolType::Temporary},
        {ObjectID(106), ObjectTypeID::Enemy, EnemySimpleAnimatedController::kTemplateAddress, &EnemySimpleAnimatedController::BuildTemplate, PoolType::Temporary},
        {ObjectID(107), ObjectTypeID::Enemy, EnemyBubbleController::kTemplateAddress, &EnemyBubbleController::BuildTemplate, PoolType::Temporary},
        {ObjectID(108), ObjectTypeID::Enemy, EnemyBosseggSController::kTemplateAddress, &EnemyBosseggSController::BuildTemplate, PoolType::Temporary},
        {ObjectID(109), ObjectTypeID::Enemy, EnemyBumperController::kTemplateAddress, &EnemyBumperController::BuildTemplate, PoolType::Temporary},
        {EnemyEmptyController::kObjectID, ObjectTypeID::Enemy, EnemyEmptyController::kTemplateAddress, &EnemyEmptyController::BuildTemplate, PoolType::Temporary},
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
        // The big bumpos, the eggs and the stampers.
        {ObjectID(EnemyBigbumpoController::kObjectId), ObjectTypeID::Enemy, EnemyBigbumpoController::kTemplateAddress,
         &EnemyBigbumpoController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyBigShieldBumpoController::kObjectId), ObjectTypeID::Enemy, EnemyBigShieldBumpoController::kTemplateAddress,
         &EnemyBigShieldBumpoController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyBigeggController::kObjectId), ObjectTypeID::Enemy, EnemyBigeggController::kTemplateAddress,
         &EnemyBigeggController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyBosseggController::kObjectId), ObjectTypeID::Enemy, EnemyBosseggController::kTemplateAddress,
         &EnemyBosseggController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyBosseggMController::kObjectId), ObjectTypeID::Enemy, EnemyBosseggMController::kTemplateAddress,
         &EnemyBosseggMController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyStamperController::kObjectId), ObjectTypeID::Enemy, EnemyStamperController::kTemplateAddress,
         &EnemyStamperController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyReactiveStamperController::kObjectId), ObjectTypeID::Enemy, EnemyReactiveStamperController::kTemplateAddress,
         &EnemyReactiveStamperController::BuildTemplate, PoolType::Temporary},
    };
    return kinds;
}

}  // namespace Ovani::Battle::EnemyKinds
