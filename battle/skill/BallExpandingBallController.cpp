#include "battle/skill/BallExpandingBallController.h"

#include <algorithm>

#include "battle/actuator/BulletResourceBaseController.h"
#include "battle/actuator/SkillIds.h"
#include "battle/field/BattleSound.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani {

using Engine::Vector3;

void BallExpandingBallController::InitMove() {
    SpecialBallWayController::InitMove();
    // In its moment the ball passes through what it meets instead of bouncing.
    if (InSpecialMoment()) isReflect = false;
}

Engine::SphereCollider* BallExpandingBallController::BallCollider() {
    if (!ballCollider_.get()) ballCollider_ = sphereCollider.get() ? sphereCollider.get() : GetComponent<Engine::SphereCollider>();
    return ballCollider_.get();
}

float BallExpandingBallController::SizeRate() const {
    const float full = static_cast<float>(Param(3)) * 0.001f;
    return full > 0.0f ? ballSize / full : 0.0f;
}

void BallExpandingBallController::UpdateObject(float deltaTime) {
    SpecialBallWayController::UpdateObject(deltaTime);
    if (InPlay()) StepGrowth();
}

void BallExpandingBallController::StepGrowth() {
    MovedDistance += Vector3::Distance(LastBallPosition, position());
    LastBallPosition = position();
    const float start = SpecialMoveEffect ? static_cast<float>(SpecialMoveEffect->sizeX) * 0.001f : 0.0f;
    ballSize = std::min(start + MovedDistance * static_cast<float>(Param(2)) * 0.001f, static_cast<float>(Param(3)) * 0.001f);
    float scaleX = ballSize;
    if (BulletResourceBaseController* aura = ballBuffResource.get(); aura && !IsChanging()) {
        aura->transform()->set_localScale(Vector3::one() * ballSize);
        scaleX = aura->transform()->localScale().x;
    }
    if (Engine::SphereCollider* collider = BallCollider()) collider->radius = scaleX * 0.5f;
    // The growing loop's sound follows the share of the full size reached.
    Battle::SetSEControl(kSizeControl, SizeRate());
}

void BallExpandingBallController::CalcSpeedPower() {
    SpecialBallWayController::CalcSpeedPower();
    // Kept as the game has it: while the ball is slow the judgement leaves the speed as it is, and
    // the rate is applied to it again at every call, so a slow ball's speed compounds.
    speedPower *= SpeedRate();
}

void BallExpandingBallController::SlowDown() {
    SpecialBallWayController::SlowDown();
    speedPower *= SpeedRate();
}

void BallExpandingBallController::ReturnNormalBall() {
    SpecialBallController::ReturnNormalBall();
    BulletParameter.AttackPower = ExplosionPower;
    BulletParameter.Scale = ballSize;
    FireBullet(PlayerSkillIDs::ExpandingBall, position(), Vector3());
    DestorySpecialBall();
}

}  // namespace Ovani
