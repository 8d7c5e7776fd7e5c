#pragma once
// The WallHitSpreadBullet ball: each side or bumper wall it strikes sprays fans of shots from the
// point of the hit, at most once per recast time.
#include "battle/skill/SpecialBallWayController.h"

namespace Ovani {

class BallWallHitSpreadBulletController : public SpecialBallWayController {
public:
    float recastTime = 0.5f;
    // Seconds left before the next fan may fire; it counts down only in flight and unpaused.
    float waitTime = 0.0f;
    // Editor values nothing reads.
    int32_t dubugFireAngle = 0;
    float dubugFireInterval = 0.0f;

    int32_t FireAngle() const { return Param(3); }
    float FireInterval() const { return static_cast<float>(Param(5)) * 0.001f; }
    // The yaw of shot j (from 1) of a fan off a side wall (else a bumper wall) with the ball at x.
    static float ShotYaw(int32_t j, int32_t fireAngle, bool sideWall, float x);
    // The fans of a wall hit, the first at once and each further one FireInterval later.
    void Fan(bool sideWall);
    void Initialize() override;
    void HitSideWall(const Collision& collision) override;
    void HitBumperWall(const Collision& collision) override;

protected:
    void UpdateMove(float deltaTime) override;
};

}  // namespace Ovani
