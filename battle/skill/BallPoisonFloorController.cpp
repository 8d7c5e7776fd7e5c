/*
 * After each fixed update, compares the ball's straight-line distance from the last step point
 * with a spacing taken from the move, and fires a floor bullet once it is reached.
 */
#include "battle/skill/BallPoisonFloorController.h"

#include "battle/actuator/SkillIds.h"

namespace Ovani {

float BallPoisonFloorController::FloorSpacing() const {
    const float size = SpecialMoveEffect ? static_cast<float>(SpecialMoveEffect->sizeX) * 0.001f : 0.0f;
    return floorSpacingRate * size;
}

void BallPoisonFloorController::Initialize() {
    SpecialBallWayController::Initialize();
    lastFloorPosition = position();
}

void BallPoisonFloorController::FixedUpdateObject(float deltaTime) {
    SpecialBallWayController::FixedUpdateObject(deltaTime);
    // The floors follow the ball even while it stands paused.
    if (InPlay()) StepFloor();
}

void BallPoisonFloorController::StepFloor() {
    if (Engine::Vector3::Distance(lastFloorPosition, position()) < FloorSpacing()) return;
    // The step is used up before the border test, so a spacing completed behind the line lays
    // nothing and is not made up later.
    lastFloorPosition = position();
    if (position().z < laserWallBorder) return;
    FireBullet(PlayerSkillIDs::PoisonFloor, position(), Engine::Vector3());
}

}  // namespace Ovani
