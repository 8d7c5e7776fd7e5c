#pragma once
// The ball's side of a racket return: the speed each judgement gives, the short racket stop that
// follows it, the clamps of the hit angle for a flick and a tap, and the flick and tap angles
// themselves. The same speed table serves the back-wall hit and the shot launch. The values are
// the ball manager's tuning; a scene may set its own.
#include <cstdint>

#include "engine/math/Vector.h"
#include "net/ports/BattleIds.h"

namespace Ovani {

struct BallReturnTuning {
    float justSpeed = 16.0f;
    float goodSpeed = 12.0f;
    float lateNearSpeed = 16.0f;
    float lateFarSpeed = 16.0f;
    float charge1JustSpeed = 29.0f;
    float charge2JustSpeed = 33.0f;
    float missSpeed = 10.0f;

    float hitStopTimeJust = 0.2f, stopTimeRateJust = 0.01f;
    float hitStopTimeEarly = 0.2f, stopTimeRateEarly = 0.01f;
    float hitStopTimeLate = 0.2f, stopTimeRateLate = 0.01f;
    float hitStopTimeLateBackNear = 0.2f, stopTimeRateLateBackNear = 0.01f;
    // No compiled rate for these two: the ball stands still unless the scene sets one.
    float hitStopTimeLateBackFar = 0.2f, stopTimeRateLateBackFar = 0.0f;
    float hitStopTimeMiss = 0.2f, stopTimeRateMiss = 0.0f;
    float hitStopTimeContinuousAttack = 0.2f, stopTimeRateContinuousAttack = 0.01f;

    // The base's hit stop after a return, and the ball's own times.
    float hitStopTime = 0.1f;
    float controlInvalidTime = 0.5f;
    float stopTime = 0.5f;

    float minBallSpeed2 = 6.0f, maxBallSpeed2 = 30.0f;
    float minSlowDownBaseSpeed = 0.8f, maxSlowDownBaseSpeed = 0.8f;

    // The player manager's hit-angle limits, in degrees either side.
    float limitAngle = 45.0f;
    float limitAngleTap = 25.0f;
};

namespace BallReturn {

// The judgement a charge stage turns a return into (0 keeps it).
JudgeID ChargedJudge(JudgeID judge, int32_t chargeStage);

// The speed power of a judgement before the ability bonus; unjudged values keep the current
// power. The bonus (the ball's UpBallSpeed minus DownBallSpeed sums, in thousandths) is added in
// every case, and a return is not clamped.
float SpeedPower(const BallReturnTuning& tuning, JudgeID judge, float currentSpeedPower, int32_t abilitySpeedSum);

struct RacketStop {
    float duration = 0.0f;
    float stopTimeRate = 1.0f;
};
// The stop that follows a judged return; any other judgement stops for stopTime x judgeRate.
RacketStop Stop(const BallReturnTuning& tuning, JudgeID judge, float judgeRate);
RacketStop ContinuousAttackStop(const BallReturnTuning& tuning);

// Whether a judgement starts the stop, and whether it also shakes, vibrates and shows the
// return effect.
bool StartsRacketStop(JudgeID judge);
bool IsJustFamily(JudgeID judge);
// The judgement shows on the other clients unless it is a miss.
constexpr bool IsDispJudge(JudgeID judge) { return judge != JudgeID::Miss; }

// The speed a ball keeps between returns: the normal range, or the slow range while slowed.
float ClampSpeedPower(const BallReturnTuning& tuning, float speedPower, bool isSlow);

float ClampHitAngle(const BallReturnTuning& tuning, float hitAngle);
float ClampHitAngleTap(const BallReturnTuning& tuning, float hitAngle);

// The yaw in degrees from the begin to the drag point on the ground.
float FlickAngle(const Engine::Vector3& groundBegin, const Engine::Vector3& groundDrag);
// The tap's yaw: the ball's forward reflected about the normal, flattened and normalised.
float Reflect(const Engine::Vector3& forward, const Engine::Vector3& normal);

}  // namespace BallReturn

}  // namespace Ovani
