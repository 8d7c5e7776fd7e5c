/*
 * Builds the template object for the bomber ball's explosion: a body made with 0.5 that carries
 * this controller.
 */
#include "battle/actuator/BulletBomberBallController.h"

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/LaserVisuals.h"

namespace Ovani {

Engine::SceneObject* BulletBomberBallController::BuildTemplate(Engine::Scene& scene) {
    return LaserVisuals::WithKind<BulletBomberBallController>(BulletKindSupport::TemplateObject(scene, "BulletBomberBall", true, 0.5f));
}

}  // namespace Ovani
