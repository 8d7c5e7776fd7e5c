#include "battle/actuator/BulletExpandingBallController.h"

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/BulletSpecialBallParts.h"
#include "battle/actuator/LaserVisuals.h"

namespace Ovani {

Engine::SceneObject* BulletExpandingBallController::BuildTemplate(Engine::Scene& scene) {
    return LaserVisuals::WithKind<BulletExpandingBallController>(
        BulletKindSupport::TemplateObject(scene, "BulletExpandingBall", true, 0.5f));
}

void BulletExpandingBallController::InitResource() {
    BulletExplosionBaseController::InitResource();
    ResourceID = SpecialBallParts::MoveResourceID(*this);
}

void BulletExpandingBallController::InitAppear() {
    BulletExplosionBaseController::InitAppear();
    // The move's Param4 replaces the power the ball sent; the size is the ball's own at the end.
    attackPower = SpecialBallParts::MoveParam(*this, 4);
    const float scale = BulletParameter ? BulletParameter->Scale : 1.0f;
    SpecialBallParts::UseSpecialShotValues(*this, static_cast<float>(SpecialBallParts::MoveParam(*this, 5)) / 1000.0f, scale);
}

}  // namespace Ovani
