#include "battle/actuator/BulletBomberBallController.h"

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/BulletSpecialBallParts.h"
#include "battle/actuator/LaserVisuals.h"

namespace Ovani {

Engine::SceneObject* BulletBomberBallController::BuildTemplate(Engine::Scene& scene) {
    return LaserVisuals::WithKind<BulletBomberBallController>(BulletKindSupport::TemplateObject(scene, "BulletBomberBall", true, 0.5f));
}

void BulletBomberBallController::InitResource() {
    BulletExplosionBaseController::InitResource();
    ResourceID = SpecialBallParts::MoveResourceID(*this);
}

void BulletBomberBallController::InitAppear() {
    BulletExplosionBaseController::InitAppear();
    SpecialBallParts::UseSpecialShotValues(*this, SpecialBallParts::MoveCriticalRate(*this),
                                           static_cast<float>(SpecialBallParts::MoveSizeX(*this)) / 1000.0f);
}

}  // namespace Ovani
