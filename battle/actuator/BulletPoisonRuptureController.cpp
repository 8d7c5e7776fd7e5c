#include "battle/actuator/BulletPoisonRuptureController.h"

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/BulletManager.h"
#include "battle/actuator/SpecialBallBulletParts.h"
#include "battle/actuator/LaserVisuals.h"
#include "battle/actuator/SkillIds.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

Engine::SceneObject* BulletPoisonRuptureController::BuildTemplate(Engine::Scene& scene) {
    return LaserVisuals::WithKind<BulletPoisonRuptureController>(
        BulletKindSupport::TemplateObject(scene, "BulletPoisonRupture", true, 0.5f));
}

void BulletPoisonRuptureController::InitResource() {
    BulletExplosionBaseController::InitResource();
    ResourceID = SpecialBallBulletParts::MoveResourceId(*this);
}

void BulletPoisonRuptureController::InitAppear() {
    BulletExplosionBaseController::InitAppear();
    explosionSE = kBurstSE;
    SpecialBallBulletParts::UseSpecialShotValues(*this, SpecialBallBulletParts::MoveThousandths(*this, 5),
                                           SpecialBallBulletParts::MoveThousandths(*this, 3));
}

void BulletPoisonRuptureController::InitAttack() {
    BulletExplosionBaseController::InitAttack();
    // A poison floor is left where the rupture bursts, with the rupture's own record (the manager
    // makes it on the turn player's client; the room brings it to the others).
    BulletManager* manager = BulletManager::Of(sceneObject()->world());
    if (!manager) return;
    const BulletCreateParam param = BulletParameter.value_or(BulletCreateParam());
    manager->CreateBullet(PlayerSkillID(PlayerSkillIDs::PoisonFloor), 0, position(), Engine::Vector3(), &param);
}

}  // namespace Ovani
