/*
 * Builds the template for this kind of explosion by making a named template object and handing it
 * on to receive the controller.
 */
#include "battle/actuator/BulletNapalmBallController.h"

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/LaserVisuals.h"

namespace Ovani {

Engine::SceneObject* BulletNapalmBallController::BuildTemplate(Engine::Scene& scene) {
    return LaserVisuals::WithKind<BulletNapalmBallController>(BulletKindSupport::TemplateObject(scene, "BulletNapalmBall", true, 0.5f));
}

}  // namespace Ovani
