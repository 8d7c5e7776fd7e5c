#include "battle/actuator/BulletExpandingBallController.h"

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/SpecialBallBulletParts.h"
#include "battle/actuator/LaserVisuals.h"

namespace Ovani {

Engine::SceneObject* BulletExpandingBallController::BuildTemplate(Engine::Scene& scene) {
    return LaserVisuals::WithKind<BulletExpandingBallController>(
        BulletKindSupport::TemplateObject(scene, "BulletExpandingBall", true, 0.5f));
}

void BulletExpandingBallController::InitResource() {
    BulletExplosionBaseController::InitResource();
    ResourceID = SpecialBallBulletParts::MoveResourceId(*this);
}

void BulletExpandingBallController::InitAppear() {
    BulletExplosionBaseController::InitAppear();
    // The move's Param4 replaces the power the ball sent; the size is the ball's own at the end.
    attackPower = SpecialBallBulletParts::MoveParam(*this, 4);
    const float scale = BulletParameter ? BulletParameter->Scale : 1.0f;
    SpecialBallBulletParts::UseSpecialShotValues(*this, SpecialBallBulletParts::MoveThousandths(*this, 5), scale);
}

}  // namespace Ovani
