/*
 * Turns a racket return into numbers: the judgement after a charge, the speed power, the length
 * and rate of the stop, the clamped hit angle and the yaw of a flick or tap. The functions keep no
 * state; all they need comes in as arguments. ReturnBall applies the charge to the judgement
 * first, because the stop is then looked up from the charged result.
 */
#include "battle/field/BallReturnRules.h"

#include <algorithm>
#include <cmath>

namespace Ovani::BallReturn {

namespace {
constexpr float kRadToDeg = 57.29578f;
}

// The stage alone decides: stage 1 turns even a Late into ChargeJust1, while 0, 3 or a negative
// stage leaves the judgement as it was.
JudgeID ChargedJudge(JudgeID judge, int32_t chargeStage) {
    if (chargeStage == 1) return JudgeID::ChargeJust1;
    if (chargeStage == 2) return JudgeID::ChargeJust2;
    return judge;
}

float SpeedPower(const BallReturnTuning& t, JudgeID judge, float currentSpeedPower, int32_t abilitySpeedSum) {
    float power = currentSpeedPower;
    switch (judge) {
        case JudgeID::Just: power = t.justSpeed; break;
        case JudgeID::Early:
        case JudgeID::Late: power = t.goodSpeed; break;
        case JudgeID::LateBackNear: power = t.lateNearSpeed; break;
        case JudgeID::LateBackFar: power = t.lateFarSpeed; break;
        case JudgeID::ChargeJust1: power = t.charge1JustSpeed; break;
        case JudgeID::ChargeJust2: power = t.charge2JustSpeed; break;
        case JudgeID::Miss: power = t.missSpeed; break;
        case JudgeID::Invalid:
        case JudgeID::None:
        case JudgeID::Damage: break;
    }
    // With the default tuning, Just and a sum of 500 give 16 + 0.5 = 16.5. For Invalid, None and
    // Damage the bonus goes on top of the power passed in, so feeding a result back in adds it
    // again.
    return power + static_cast<float>(abilitySpeedSum) * 0.001f;
}

RacketStop Stop(const BallReturnTuning& t, JudgeID judge, float judgeRate) {
    switch (judge) {
        case JudgeID::Just:
        case JudgeID::ChargeJust1:
        case JudgeID::ChargeJust2: return {t.hitStopTimeJust, t.stopTimeRateJust};
        case JudgeID::Early: return {t.hitStopTimeEarly, t.stopTimeRateEarly};
        case JudgeID::Late: return {t.hitStopTimeLate, t.stopTimeRateLate};
        case JudgeID::LateBackNear: return {t.hitStopTimeLateBackNear, t.stopTimeRateLateBackNear};
        case JudgeID::LateBackFar: return {t.hitStopTimeLateBackFar, t.stopTimeRateLateBackFar};
        case JudgeID::Miss: return {t.hitStopTimeMiss, t.stopTimeRateMiss};
        // Invalid, None and Damage land here, for which ReturnBall starts no stop. A stopTime of
        // 0.5 and a judgeRate of 0.4 give 0.2.
        default: return {t.stopTime * judgeRate, 0.01f};
    }
}

RacketStop ContinuousAttackStop(const BallReturnTuning& t) {
    return {t.hitStopTimeContinuousAttack, t.stopTimeRateContinuousAttack};
}

bool IsJustFamily(JudgeID judge) {
    return judge == JudgeID::Just || judge == JudgeID::ChargeJust1 || judge == JudgeID::ChargeJust2;
}

bool StartsRacketStop(JudgeID judge) {
    switch (judge) {
        case JudgeID::Invalid:
        case JudgeID::None:
        case JudgeID::Damage: return false;
        default: return true;
    }
}

// std::clamp needs each minimum to be no greater than its maximum. The default slow bounds are
// both 0.8, which pins a slowed ball to exactly that.
float ClampSpeedPower(const BallReturnTuning& t, float speedPower, bool isSlow) {
    return isSlow ? std::clamp(speedPower, t.minSlowDownBaseSpeed, t.maxSlowDownBaseSpeed)
                  : std::clamp(speedPower, t.minBallSpeed2, t.maxBallSpeed2);
}

float ClampHitAngle(const BallReturnTuning& t, float hitAngle) { return std::clamp(hitAngle, -t.limitAngle, t.limitAngle); }

float ClampHitAngleTap(const BallReturnTuning& t, float hitAngle) {
    return std::clamp(hitAngle, -t.limitAngleTap, t.limitAngleTap);
}

float FlickAngle(const Engine::Vector3& groundBegin, const Engine::Vector3& groundDrag) {
    const float dx = groundDrag.x - groundBegin.x, dz = groundDrag.z - groundBegin.z;
    // x comes first, so 0 degrees points along +z and 90 along +x; a drag of (1, 1) gives 45.
    // Height is ignored, and two equal points give 0.
    return std::atan2(dx, dz) * kRadToDeg;
}

float Reflect(const Engine::Vector3& forward, const Engine::Vector3& normal) {
    const float len2 = normal.x * normal.x + normal.y * normal.y + normal.z * normal.z;
    // A zero normal has no direction to reflect about and would divide by zero below, so the ball
    // keeps its heading.
    if (len2 == 0.0f) return std::atan2(forward.x, forward.z) * kRadToDeg;
    // Dividing by the squared length lets the normal have any length. Forward (0, 0, 1) and normal
    // (0, 0, -2) give d = 2 * -2 / 4 = -1, so rz = 1 - 2 = -1 and the yaw is 180.
    const float d = 2.0f * (forward.x * normal.x + forward.y * normal.y + forward.z * normal.z) / len2;
    const float rx = forward.x - d * normal.x, rz = forward.z - d * normal.z;
    const float len = std::sqrt(rx * rx + rz * rz);
    // A reflection that points straight up or down has no yaw.
    if (len == 0.0f) return 0.0f;
    return std::atan2(rx / len, rz / len) * kRadToDeg;
}

}  // namespace Ovani::BallReturn
