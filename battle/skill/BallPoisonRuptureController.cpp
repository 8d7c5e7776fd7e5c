#include "battle/skill/BallPoisonRuptureController.h"

#include "battle/actuator/SkillIds.h"
#include "battle/actuator/SpecialBallBulletParts.h"

namespace Ovani {

void BallPoisonRuptureController::UpdateMove(float deltaTime) {
    SpecialBallWayController::UpdateMove(deltaTime);
    if (InPlay() && !isPaused) StepRupture(deltaTime);
}

void BallPoisonRuptureController::StepRupture(float deltaTime) {
    elapsedTime += deltaTime;
    if (elapsedTime < static_cast<float>(Param(6)) * 0.001f) return;
    // The time goes on growing behind the line, so the first step past it fires.
    if (position().z < laserWallBorder) return;
    elapsedTime = 0.0f;
    BulletParameter.AttackPower = SpecialBallBulletParts::Scaled(attackPower, Param(4));
    FireBullet(PlayerSkillIDs::PoisonRupture, position(), Engine::Vector3());
}

}  // namespace Ovani
