#include "battle/skill/BallPlasmaBallController.h"

#include "battle/actuator/BulletManager.h"
#include "battle/actuator/BulletPlasmaBallController.h"
#include "battle/actuator/BulletResourceBaseController.h"
#include "battle/actuator/SkillIds.h"
#include "battle/actuator/SpecialBallBulletParts.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani {

using Engine::Vector3;

namespace {
// The aura sits at the height of the beam.
constexpr float kAuraHeight = 0.66f;
}  // namespace

BulletPlasmaBallController* BallPlasmaBallController::Plasma() const {
    return OwnBullet<BulletPlasmaBallController>();
}

void BallPlasmaBallController::InitResource() {
    SpecialBallController::InitResource();
    Engine::Transform* root = parentRoot.get() ? parentRoot->transform() : transform();
    ballBuffResource = InstantiateResource(ResourceID, 0, root, Vector3(0.0f, kAuraHeight, 0.0f));
    if (BulletResourceBaseController* aura = ballBuffResource.get()) aura->transform()->set_localScale(Vector3());
    if (BulletManager* bullets = BulletManager::Of(sceneObject()->world())) {
        const BulletCreateParam param = BulletParameter;
        bullets->CreateBullet(PlayerSkillID(PlayerSkillIDs::PlasmaBall), 0, Vector3(), Vector3(), &param);
    }
}

void BallPlasmaBallController::InitMove() {
    SpecialBallController::InitMove();
    // The beam is this ball's child from its creation on, so it follows this ball already; in
    // the special moment the beam is the ball's look, so its trails go (its loop follows the aura).
    EnterSpecialMoment(std::nullopt, true);
}

void BallPlasmaBallController::UpdateObject(float deltaTime) {
    SpecialBallController::UpdateObject(deltaTime);
    BulletResourceBaseController* aura = ballBuffResource.get();
    if (!aura) return;
    // The aura grows with the ball's own display scale, and shrinks with the change back.
    if (!IsChanging()) aura->transform()->set_localScale(Vector3::one() * dispScaleRate);
    if (const auto player = SpecialBallBulletParts::PlayerPosition(sceneObject()->world())) {
        aura->transform()->LookAt(*player, Vector3::up());
    }
    if (aura->transform()->localScale().x > 0.5f) {
        plasmaLoopSE.Play(kPlasmaLoop);
    } else {
        plasmaLoopSE.Stop();
    }
}

void BallPlasmaBallController::DropPlasma() {
    plasmaLoopSE.Stop();
    if (BulletPlasmaBallController* plasma = Plasma(); plasma && !plasma->IsState(ObjectState::DisAppear)) plasma->DisAppear();
}

void BallPlasmaBallController::OnStartTeamSkill() {
    SpecialBallController::OnStartTeamSkill();
    DropPlasma();
}

void BallPlasmaBallController::OnStartBulletTime() {
    SpecialBallController::OnStartBulletTime();
    DropPlasma();
}

void BallPlasmaBallController::ReturnNormalBall() {
    SpecialBallController::ReturnNormalBall();
    DestorySpecialBall();
}

void BallPlasmaBallController::Release() {
    // Taken before the release lets go of this ball's children.
    BulletPlasmaBallController* plasma = Plasma();
    SpecialBallController::Release();
    const auto* director = GameManager();
    // The battle's tear-down takes the beam itself.
    if (director && director->IsExit()) return;
    plasmaLoopSE.Stop();
    if (plasma && plasma->IsListed() && !plasma->IsState(ObjectState::DisAppear)) plasma->DisAppear();
}

}  // namespace Ovani
