/*
 * Creates the turret bullet when the ball's resources are set up and sends it away when the ball
 * is released. The ball stores no pointer to it: OptionBody looks it up among the ball's own
 * bullets.
 */
#include "battle/skill/BallOptionController.h"

#include "battle/actuator/BulletManager.h"
#include "battle/actuator/BulletOptionController.h"
#include "battle/actuator/SkillIds.h"
#include "battle/actuator/SpecialBallBulletParts.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

BulletOptionParentController* BallOptionController::OptionBody() const {
    return OwnBullet<BulletOptionParentController>();
}

void BallOptionController::InitResource() {
    SpecialBallController::InitResource();
    Engine::World& world = sceneObject()->world();
    if (BulletManager* bullets = BulletManager::Of(world)) {
        const BulletCreateParam param = BulletParameter;
        // Falls back to the origin when there is no player position.
        const Engine::Vector3 at = SpecialBallBulletParts::PlayerPosition(world).value_or(Engine::Vector3());
        bullets->CreateBullet(PlayerSkillID(PlayerSkillIDs::Option), 0, at, Engine::Vector3(), &param);
    }
}

void BallOptionController::ReturnNormalBall() {
    SpecialBallController::ReturnNormalBall();
    DestorySpecialBall();
}

void BallOptionController::Release() {
    // Taken before the release lets go of this ball's children.
    BulletOptionParentController* body = OptionBody();
    SpecialBallController::Release();
    const auto* director = GameManager();
    // The battle's tear-down takes the turrets itself.
    if (director && director->IsExit()) return;
    // The pointer was taken before the base release, so the turrets may have left the list or
    // begun to disappear since; DisAppear is then not called again.
    if (body && body->IsListed() && !body->IsState(ObjectState::DisAppear)) body->DisAppear();
}

}  // namespace Ovani
