/*
 * Gathers the bullet kinds into one table that ties an object id to the function that builds its
 * template. Each row gives the id, the Bullet type, a text name, the address of a static
 * BuildTemplate and the Temporary pool type. Nothing is built here: the rows hold only function
 * addresses, and a template comes into being when one of them is called with a scene. Kinds that
 * work as a parent and its children take two rows, since each half has an id and a template of its
 * own.
 */
#include "battle/actuator/BulletKinds.h"

#include "battle/actuator/BulletEnemyAttackDeckHPController.h"
#include "battle/actuator/BulletEnemyChargeAttackController.h"
#include "battle/actuator/BulletExpandingShockWaveController.h"
#include "battle/actuator/BulletBobblingBallController.h"
#include "battle/actuator/BulletBombController.h"
#include "battle/actuator/BulletBreathController.h"
#include "battle/actuator/BulletCrossLaserController.h"
#include "battle/actuator/BulletLockOnLaserController.h"
#include "battle/actuator/BulletPenetrateSpreadBulletController.h"
#include "battle/actuator/BulletPenetratorController.h"
#include "battle/actuator/BulletReflectLaserController.h"
#include "battle/actuator/BulletRotatingBladeController.h"
#include "battle/actuator/BulletSatelliteController.h"
#include "battle/actuator/BulletTargetPenetrateBulletController.h"
#include "battle/actuator/BulletTargetPlasmaController.h"
#include "battle/actuator/BulletTwinLaserController.h"
#include "battle/actuator/BulletLockOnMeteoController.h"
#include "battle/actuator/BulletMeteoChildController.h"
#include "battle/actuator/BulletThunderController.h"
#include "battle/actuator/BulletFlareController.h"
#include "battle/actuator/BulletLightningStrikeController.h"
#include "battle/actuator/BulletMeteoParentController.h"
#include "battle/actuator/BulletCircleLaserController.h"
#include "battle/actuator/BulletLayStormLaserController.h"
#include "battle/actuator/BulletBoomerangController.h"
#include "battle/actuator/BulletLineBeamController.h"
#include "battle/actuator/BulletEnemyBombSelfExplosionCollisionController.h"
#include "battle/actuator/BulletGhostLightZoneController.h"
#include "battle/actuator/BulletUnionVorchController.h"
#include "battle/actuator/BulletPlasmaBallController.h"
#include "battle/actuator/BulletOptionController.h"
#include "battle/actuator/BulletCuttingIronSwordController.h"
#include "battle/actuator/BulletWeaverWallController.h"
#include "battle/actuator/BulletBomberBallController.h"
#include "battle/actuator/BulletExpandingBallController.h"
#include "battle/actuator/BulletNapalmBallController.h"
#include "battle/actuator/BulletPoisonRuptureController.h"
#include "battle/actuator/BulletAdrenalineRushBallControllaer.h"
#include "battle/actuator/BulletLifeConsumptionBallControllaer.h"
#include "battle/actuator/BulletRepeatedlyHitControllaer.h"
#include "battle/actuator/BulletPoisonFloorController.h"
#include "battle/actuator/BulletSwingPowerController.h"
#include "battle/actuator/BulletWallHitSpreadBulletController.h"

namespace Ovani::BulletKinds {

using Framework::Utility::ObjectPool::PoolType;

// A row for a new kind needs its header included above and a static BuildTemplate that takes a
// Scene& and returns a SceneObject*. Where a row uses the class's kObjectID, a change of that
// constant carries over by itself; where it spells the number, as ObjectID(404) does for the
// flare, the number has to be changed here. For example, id 212 leads to
// "bullet/expandingshockwave_parent" and the builder of the shock wave's parent, and 213 to its
// child. The ghost light zone is listed under its own id 205, not under 204, its
// kLightAreaObjectID.
const std::vector<ObjectKind>& Kinds() {
    // One line per kind, added at the end.
    static const std::vector<ObjectKind> kinds = {
        {BulletEnemyAttackDeckHPController::kObjectID, ObjectTypeID::Bullet, "bullet/enemyattackdeckhp",
         &BulletEnemyAttackDeckHPController::BuildTemplate, PoolType::Temporary},
        {BulletBigBumpoAttackController::kObjectID, ObjectTypeID::Bullet, "bullet/bigbumpoattack",
         &BulletBigBumpoAttackController::BuildTemplate, PoolType::Temporary},
        {BulletSpiderBossAttackController::kObjectID, ObjectTypeID::Bullet, "bullet/spiderbossattack",
         &BulletSpiderBossAttackController::BuildTemplate, PoolType::Temporary},
        {ObjectID(129), ObjectTypeID::Bullet, "bullet/crosslaser_parent", &BulletCrossLaserParentController::BuildTemplate, PoolType::Temporary},
        {ObjectID(157), ObjectTypeID::Bullet, "bullet/crosslaser_child", &BulletCrossLaserChildController::BuildTemplate, PoolType::Temporary},
        {ObjectID(225), ObjectTypeID::Bullet, "bullet/twinlaser_parent", &BulletTwinLaserParentController::BuildTemplate, PoolType::Temporary},
        {ObjectID(226), ObjectTypeID::Bullet, "bullet/twinlaser_child", &BulletTwinLaserChildController::BuildTemplate, PoolType::Temporary},
        {ObjectID(130), ObjectTypeID::Bullet, "bullet/reflectlaser_parent", &BulletReflectLaserParentController::BuildTemplate, PoolType::Temporary},
        {ObjectID(131), ObjectTypeID::Bullet, "bullet/reflectlaser_child", &BulletReflectLaserChildController::BuildTemplate, PoolType::Temporary},
        {ObjectID(152), ObjectTypeID::Bullet, "bullet/lockonlaser_parent", &BulletLockOnLaserParentController::BuildTemplate, PoolType::Temporary},
        {ObjectID(176), ObjectTypeID::Bullet, "bullet/lockonlaser_child", &BulletLockOnLaserChildController::BuildTemplate, PoolType::Temporary},
        {ObjectID(227), ObjectTypeID::Bullet, "bullet/lockontridentlaser_parent", &BulletLockOnTridentLaserParentController::BuildTemplate, PoolType::Temporary},
        {ObjectID(228), ObjectTypeID::Bullet, "bullet/lockontridentlaser_child", &BulletLockOnTridentLaserChildController::BuildTemplate, PoolType::Temporary},
        {BulletRotatingBladeParentController::kObjectID, ObjectTypeID::Bullet, "bullet/rotatingblade_parent", &BulletRotatingBladeParentController::BuildTemplate, PoolType::Temporary},
        {BulletRotatingBladeChildController::kObjectID, ObjectTypeID::Bullet, "bullet/rotatingblade_child", &BulletRotatingBladeChildController::BuildTemplate, PoolType::Temporary},
        {BulletBreathController::kObjectID, ObjectTypeID::Bullet, "bullet/breath", &BulletBreathController::BuildTemplate, PoolType::Temporary},
        {BulletBobblingBallController::kObjectID, ObjectTypeID::Bullet, "bullet/bobblingball", &BulletBobblingBallController::BuildTemplate, PoolType::Temporary},
        {BulletExpandingShockWaveParentController::kObjectID, ObjectTypeID::Bullet, "bullet/expandingshockwave_parent", &BulletExpandingShockWaveParentController::BuildTemplate, PoolType::Temporary},
        {BulletExpandingShockWaveChildController::kObjectID, ObjectTypeID::Bullet, "bullet/expandingshockwave_child", &BulletExpandingShockWaveChildController::BuildTemplate, PoolType::Temporary},
        {BulletTargetPenetrateBulletParentController::kObjectID, ObjectTypeID::Bullet, "bullet/targetpenetrator_parent", &BulletTargetPenetrateBulletParentController::BuildTemplate, PoolType::Temporary},
        {BulletTargetPenetrateBulletChildController::kObjectID, ObjectTypeID::Bullet, "bullet/targetpenetrator_child", &BulletTargetPenetrateBulletChildController::BuildTemplate, PoolType::Temporary},
        {BulletTargetPlasmaParentController::kObjectID, ObjectTypeID::Bullet, "bullet/targetplasma_parent", &BulletTargetPlasmaParentController::BuildTemplate, PoolType::Temporary},
        {BulletTargetPlasmaChildController::kObjectID, ObjectTypeID::Bullet, "bullet/targetplasma_child", &BulletTargetPlasmaChildController::BuildTemplate, PoolType::Temporary},
        {BulletSatelliteParentController::kObjectID, ObjectTypeID::Bullet, "bullet/satellite_parent", &BulletSatelliteParentController::BuildTemplate, PoolType::Temporary},
        {BulletSatelliteChildController::kObjectID, ObjectTypeID::Bullet, "bullet/satellite_child", &BulletSatelliteChildController::BuildTemplate, PoolType::Temporary},
        {BulletBombController::kObjectID, ObjectTypeID::Bullet, "bullet/bomb", &BulletBombController::BuildTemplate, PoolType::Temporary},
        {BulletPenetratorController::kObjectID, ObjectTypeID::Bullet, "bullet/penetrator", &BulletPenetratorController::BuildTemplate, PoolType::Temporary},
        {BulletPenetrateSpreadBulletController::kObjectID, ObjectTypeID::Bullet, "bullet/penetratespread", &BulletPenetrateSpreadBulletController::BuildTemplate, PoolType::Temporary},
        {ObjectID(401), ObjectTypeID::Bullet, "bullet/meteo_child", &BulletMeteoChildController::BuildTemplate, PoolType::Temporary},
        {ObjectID(403), ObjectTypeID::Bullet, "bullet/lockonmeteo", &BulletLockOnMeteoController::BuildTemplate, PoolType::Temporary},
        {ObjectID(52), ObjectTypeID::Bullet, "bullet/thunder", &BulletThunderController::BuildTemplate, PoolType::Temporary},
        {ObjectID(404), ObjectTypeID::Bullet, "bullet/flare", &BulletFlareController::BuildTemplate, PoolType::Temporary},
        {ObjectID(286), ObjectTypeID::Bullet, "bullet/lightningstrike_parent", &BulletLightningStrikeParentController::BuildTemplate, PoolType::Temporary},
        {ObjectID(287), ObjectTypeID::Bullet, "bullet/lightningstrike_child", &BulletLightningStrikeChildController::BuildTemplate, PoolType::Temporary},
        {ObjectID(400), ObjectTypeID::Bullet, "bullet/meteo_parent", &BulletMeteoParentController::BuildTemplate, PoolType::Temporary},
        {ObjectID(166), ObjectTypeID::Bullet, "bullet/circlelaser_parent", &BulletCircleLaserParentController::BuildTemplate, PoolType::Temporary},
        {ObjectID(167), ObjectTypeID::Bullet, "bullet/circlelaser_child", &BulletCircleLaserChildController::BuildTemplate, PoolType::Temporary},
        {ObjectID(210), ObjectTypeID::Bullet, "bullet/laystormlaser_parent", &BulletLayStormLaserParentController::BuildTemplate, PoolType::Temporary},
        {ObjectID(211), ObjectTypeID::Bullet, "bullet/laystormlaser_child", &BulletLayStormLaserChildController::BuildTemplate, PoolType::Temporary},
        {ObjectID(206), ObjectTypeID::Bullet, "bullet/boomerang_parent", &BulletBoomerangParentController::BuildTemplate, PoolType::Temporary},
        {ObjectID(207), ObjectTypeID::Bullet, "bullet/boomerang_child", &BulletBoomerangChildController::BuildTemplate, PoolType::Temporary},
        {ObjectID(59), ObjectTypeID::Bullet, "bullet/linebeam", &BulletLineBeamController::BuildTemplate, PoolType::Temporary},
        {ObjectID(408), ObjectTypeID::Bullet, "bullet/laser", &BulletLaserController::BuildTemplate, PoolType::Temporary},
        {BulletEnemyBombSelfExplosionCollisionController::kObjectID, ObjectTypeID::Bullet, "bullet/enemybombselfexplosioncollision", &BulletEnemyBombSelfExplosionCollisionController::BuildTemplate, PoolType::Temporary},
        {BulletGhostLightZoneController::kObjectID, ObjectTypeID::Bullet, "bullet/ghostlightzone", &BulletGhostLightZoneController::BuildTemplate, PoolType::Temporary},
        {BulletUnionVorchController::kObjectID, ObjectTypeID::Bullet, "bullet/unionvorch", &BulletUnionVorchController::BuildTemplate, PoolType::Temporary},
        {BulletPlasmaBallController::kObjectID, ObjectTypeID::Bullet, "bullet/plasmaball", &BulletPlasmaBallController::BuildTemplate, PoolType::Temporary},
        {BulletOptionParentController::kObjectID, ObjectTypeID::Bullet, "bullet/option_parent", &BulletOptionParentController::BuildTemplate, PoolType::Temporary},
        {BulletOptionChildController::kObjectID, ObjectTypeID::Bullet, "bullet/option_child", &BulletOptionChildController::BuildTemplate, PoolType::Temporary},
        {BulletCuttingIronSwordController::kObjectID, ObjectTypeID::Bullet, "bullet/cuttingironsword", &BulletCuttingIronSwordController::BuildTemplate, PoolType::Temporary},
        {BulletWeaverWallController::kObjectID, ObjectTypeID::Bullet, "bullet/weaverwall", &BulletWeaverWallController::BuildTemplate, PoolType::Temporary},
        {BulletBomberBallController::kObjectID, ObjectTypeID::Bullet, "bullet/bomberball", &BulletBomberBallController::BuildTemplate, PoolType::Temporary},
        {BulletAdrenalineRushBallControllaer::kObjectID, ObjectTypeID::Bullet, "bullet/adrenalinerushball", &BulletAdrenalineRushBallControllaer::BuildTemplate, PoolType::Temporary},
        {BulletLifeConsumptionBallControllaer::kObjectID, ObjectTypeID::Bullet, "bullet/lifeconsumptionball", &BulletLifeConsumptionBallControllaer::BuildTemplate, PoolType::Temporary},
        {BulletRepeatedlyHitControllaer::kObjectID, ObjectTypeID::Bullet, "bullet/repeatedlyhit", &BulletRepeatedlyHitControllaer::BuildTemplate, PoolType::Temporary},
        {BulletPoisonFloorController::kObjectID, ObjectTypeID::Bullet, "bullet/poisonfloor", &BulletPoisonFloorController::BuildTemplate, PoolType::Temporary},
        {BulletSwingPowerController::kObjectID, ObjectTypeID::Bullet, "bullet/swingpower", &BulletSwingPowerController::BuildTemplate, PoolType::Temporary},
        {BulletWallHitSpreadBulletController::kObjectID, ObjectTypeID::Bullet, "bullet/wallhitspreadbullet", &BulletWallHitSpreadBulletController::BuildTemplate, PoolType::Temporary},
        {BulletNapalmBallController::kObjectID, ObjectTypeID::Bullet, "bullet/napalmball", &BulletNapalmBallController::BuildTemplate, PoolType::Temporary},
        {BulletExpandingBallController::kObjectID, ObjectTypeID::Bullet, "bullet/expandingball", &BulletExpandingBallController::BuildTemplate, PoolType::Temporary},
        {BulletPoisonRuptureController::kObjectID, ObjectTypeID::Bullet, "bullet/poisonrupture", &BulletPoisonRuptureController::BuildTemplate, PoolType::Temporary},
    };
    // The table is a function-local static: it is filled on the first call, later calls return the
    // same vector, and the language makes that first fill safe between threads. It is const and
    // handed out by reference, so callers can keep pointers to its rows while the program runs,
    // but cannot add kinds at run time. The text name is separate from the name of the object
    // built: the flare's row says "bullet/flare", while its template is called "BulletFlare".
    // BulletExplosionBaseController has no row, because it is a base class and declares no
    // BuildTemplate.
    return kinds;
}

}  // namespace Ovani::BulletKinds
