/*
 * Striking a side or bumper wall makes the ball fire one or more waves of bullets, spaced out in
 * time. Both wall handlers run the base bounce first and then call Fan, which refuses while
 * waitTime is above zero. UpdateMove counts that time down.
 */
#include "battle/skill/BallWallHitSpreadBulletController.h"

#include "battle/actuator/BulletManager.h"
#include "battle/actuator/SkillIds.h"
#include "battle/field/TimeUtility.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

using Engine::Vector3;

void BallWallHitSpreadBulletController::Initialize() {
    SpecialBallWayController::Initialize();
    waitTime = 0.0f;
}

void BallWallHitSpreadBulletController::UpdateMove(float deltaTime) {
    SpecialBallWayController::UpdateMove(deltaTime);
    if (!isPaused) waitTime -= deltaTime;
}

void BallWallHitSpreadBulletController::HitSideWall(const Collision& collision) {
    SpecialBallWayController::HitSideWall(collision);
    Fan(true);
}

void BallWallHitSpreadBulletController::HitBumperWall(const Collision& collision) {
    SpecialBallWayController::HitBumperWall(collision);
    Fan(false);
}

// With a fireAngle of 30, shots 1 to 3 off a side wall get yaws -30, -60, -90 for x above zero and
// 30, 60, 90 otherwise, zero included. Off a bumper wall they get 120, 150, 180.
float BallWallHitSpreadBulletController::ShotYaw(int32_t j, int32_t fireAngle, bool sideWall, float x) {
    const float angle = static_cast<float>(j * fireAngle);
    if (!sideWall) return angle + 90.0f;
    return x > 0.0f ? -angle : angle;
}

void BallWallHitSpreadBulletController::Fan(bool sideWall) {
    if (waitTime > 0.0f) return;
    waitTime = recastTime;
    const Vector3 at = position();
    const int32_t waves = Param(1), perWave = Param(2);
    // The later fans leave from the point of the hit with the record as it was then, whatever
    // became of the ball meanwhile.
    Engine::World* world = &sceneObject()->world();
    // A copy, captured by value along with the point and the world, so a delayed wave never reads
    // the ball.
    const BulletCreateParam record = BulletParameter;
    for (int32_t i = 0; i < waves; ++i) {
        std::vector<Vector3> rotations;
        for (int32_t j = 1; j <= perWave; ++j) rotations.emplace_back(0.0f, ShotYaw(j, FireAngle(), sideWall, at.x), 0.0f);
        auto fire = [world, at, record, rotations] {
            BulletManager* bullets = BulletManager::Of(*world);
            if (!bullets) return;
            for (const Vector3& rotation : rotations) {
                bullets->CreateBullet(static_cast<PlayerSkillID>(PlayerSkillIDs::WallHitSpreadBullet), 0, at, rotation, &record);
            }
        };
        if (i == 0) {
            fire();
            continue;
        }
        // Every wait is measured from the hit: with Param(5) at 200, wave 1 fires after 0.2 s and
        // wave 2 after 0.4 s.
        TimeUtility::SetTimer(FireInterval() * static_cast<float>(i), nullptr, nullptr, fire, nullptr, true);
    }
}

}  // namespace Ovani
