#include "battle/actuator/BulletNapalmBallController.h"

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/BulletSpecialBallParts.h"
#include "battle/actuator/LaserVisuals.h"

namespace Ovani {

Engine::SceneObject* BulletNapalmBallController::BuildTemplate(Engine::Scene& scene) {
    return LaserVisuals::WithKind<BulletNapalmBallController>(BulletKindSupport::TemplateObject(scene, "BulletNapalmBall", true, 0.5f));
}

void BulletNapalmBallController::InitResource() {
    BulletExplosionBaseController::InitResource();
    ResourceID = SpecialBallParts::MoveResourceID(*this);
}

void BulletNapalmBallController::InitAppear() {
    BulletExplosionBaseController::InitAppear();
    SpecialBallParts::UseSpecialShotValues(*this, SpecialBallParts::MoveCriticalRate(*this),
                                           static_cast<float>(SpecialBallParts::MoveSizeX(*this)) / 1000.0f);
}

}  // namespace Ovani
