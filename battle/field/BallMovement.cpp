// How a ball moves over the field: a heading and a speed power, scaled by a chain of rates,
// turned into one step's displacement on the ground plane. No forces of the collision world move
// it; each step is a handful of vector operations.
#include <cmath>

#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/ports/BallAbilityPorts.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/CharacterPorts.h"
#include "net/ports/EnemyPorts.h"

namespace Ovani {

using Engine::Mathf;
using Engine::Vector3;
namespace Ports = Network::Ports;

// A manual ball keeps the `speed` it has. Otherwise the result is already a distance for this
// step, not a velocity: power 4, slow-down rate 0.8, the other rates 1 and a step of 0.02 give
// 0.064.
void BallBaseController::UpdateSpeedNormal(float deltaTime) {
    if (IsManual) return;
    const Vector3 f = forward();
    // Height is dropped before normalizing, so a ball whose nose is tilted still covers its full
    // distance on the ground.
    const Vector3 direction = Vector3(f.x, 0.0f, f.z).normalized();
    // Multiplied in this order, so every client gets the same float.
    float power = speedPower * stopTimeRate;
    power = power * decelerationRate;
    power = power * stopDecelerationRate;
    power = power * decelerationBallSlowSpeedRate;
    speed = direction * power * deltaTime;
    speed.y = 0.0f;
}

// Calling again replaces the running timer, so the times of two stops do not add up.
void BallBaseController::StopMove(float time) {
    stopDecelerationTimer.emplace(time, false, 0.0f);
    SetBallFlags(Flag(BallFlags::Invalid));
}

// Ignored while an acceleration timer exists, so a second trigger neither restarts nor extends the
// run. `basePower` takes the lower speed: a ball at 3 with a start speed of 2 begins from 2, one
// at 1 begins from 1.
void BallBaseController::AccelerationMove2(float time, float startSpeed, float maxSpeed) {
    if (accelerationTimer) return;
    basePower = Mathf::Min(speedPower, startSpeed);
    accelerationTimer.emplace(time, false, 0.0f);
    accelerationSpeed = maxSpeed;
    ClampSpeedPower();
}

void BallBaseController::ReduceSpeed(float rate) {
    BallManager* balls = ballManager();
    speedPower = Mathf::Max(speedPower * rate, balls ? balls->wallReduceMinSpeed : 2.0f);
}

// The target is fixed now, from the present `curveRate`, which itself stays unchanged here. A
// second call replaces both the target and the delay.
void BallBaseController::SetCurveRatioDelay(float rate, float delayTime) {
    curveRateTemp = curveRate + rate;
    curveDelayTimer.emplace(delayTime, false, 0.0f);
}

// The rate and the yaw speed are set together so that they agree. Their signs are opposite: rate
// 0.5 with a `curveAngle` of 30 turns at -15.
void BallBaseController::SetCurveRatio(float rate) {
    curveRate = rate;
    ObjectBaseController::rotationSpeed = Vector3(0.0f, -curveAngle * rate, 0.0f);
}

void BallBaseController::HeadToward(const Vector3& pos, bool isAccel) {
    Vector3 d = pos - position();
    d.y = 0.0f;
    d = d.normalized();
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN and
    // would spoil the rotation.
    const float dot = Mathf::Clamp(Vector3::Dot(d, forward()), -1.0f, 1.0f);
    float angle = std::acos(dot) * 57.29578f;
    // acos yields 0 to 180 degrees without a side; a target on the ball's left needs a negative
    // yaw.
    if (Vector3::Dot(d, transform()->right()) < 0.0f) angle = -angle;
    transform()->Rotate(Vector3(0.0f, angle, 0.0f));
    if (isAccel) {
        auto* enemies = sceneObject()->world().Find<Ports::IEnemyManager>();
        const Ports::RestitutionSettings r = enemies ? enemies->restitution() : Ports::RestitutionSettings{};
        AccelerationMove2(r.coefficientOfRestitutionTime, r.startSpeedOfRestitution, r.speedOfRestitution);
    }
    // A curve left over from before would go on turning the ball away from the heading just set.
    curveRate = 0.0f;
    ObjectBaseController::rotationSpeed = Vector3();
}

// Applies to a sphere collider only. A diameter of 0.4 gives radius 0.2 and a centre raised by
// 0.1.
void BallBaseController::SetColliderSize(float diameter) {
    auto* main = dynamic_cast<Engine::SphereCollider*>(collider());
    if (!main) return;
    main->radius = diameter / 2.0f;
    main->center = Vector3(0.0f, diameter / 4.0f, 0.0f);
}

// Restarts the stretch that UpdateMorph drives. Both groups put the weight below zero and differ
// in the morph speed they hand on, 5 or 0; other judgements leave the morph as it is.
void BallBaseController::Bound(JudgeID judgeId) {
    switch (judgeId) {
        case JudgeID::Invalid:
            morphWeight = -1.0f;
            morphWeightSpeed = 5.0f;
            break;
        case JudgeID::Just:
        case JudgeID::Early:
        case JudgeID::Late:
        case JudgeID::ChargeJust1:
        case JudgeID::ChargeJust2:
            morphWeight = -1.0f;
            morphWeightSpeed = 0.0f;
            break;
        default: break;
    }
}

void BallBaseController::UpdateBallSlow() {
    // Kept from the last call, so that the start of a slow-down can be told from its continuation.
    const float previous = decelerationBallSlowSpeedRate;
    decelerationBallSlowSpeedRate = 1.0f;
    ClearBallFlags(Flag(BallFlags::TriggerBallSlow));
    auto* director = GameManager();
    // The rate and the trigger flag were reset above, so leaving here means full speed. Only a
    // ball heading toward negative z in running play is slowed.
    if (!director || !director->isPlay() || director->isPlayLifeStop() || !(forward().z < 0.0f)) return;
    auto* players = sceneObject()->world().Find<Ports::IPlayerManager>();
    Ports::IJudgeGuide* guide = players ? players->judgeGuide() : nullptr;
    if (!guide) return;
    BallManager* balls = ballManager();
    const float distance = balls ? balls->decelerationDistance : 8.0f;
    const float rate = balls ? balls->decelerationSpeedRate : 0.8f;
    const bool checkDistance = balls ? balls->isDecelerationCheckDistance : true;
    const float d = guide->GetJustDistance(*this);
    const bool outside = guide->IsCheckCollisionOutSideRange(*this);
    if ((d < distance && checkDistance) || outside) {
        // With distance 8 and rate 0.8, a ball at 4 gets 0.8 + 0.2 * 0.25 = 0.85, and at 0 the
        // full slow-down of 0.8.
        const float t = d / distance;
        decelerationBallSlowSpeedRate = rate + (1.0f - rate) * (t * t);  // quadratic ease-in
        if (previous == 1.0f) SetBallFlags(Flag(BallFlags::TriggerBallSlow));
    }
}

// Works like a spring: power above `minBase` speeds the weight up, and resistance pulls it back
// once it is positive. The weight then sets `dispScale`, so 0.5 shows a scale halfway to
// `morphAccelTargetScale`.
void BallBaseController::UpdateMorph(float deltaTime) {
    BallManager* balls = ballManager();
    const float minBase = balls ? balls->minBaseSpeed : 0.8f;
    if (IsSlow() || decelerationRate != 1.0f) {
        morphWeight = 0.0f;
    } else if (speedPower > 0.0f) {
        float a = speedPower;
        if (morphWeightSpeed < 0.0f) a *= morphSpeedBonusRate;
        morphWeightSpeed = Mathf::Min(morphWeightSpeed + (a - minBase) * morphAccelRate * deltaTime, morphSpeedLimit);
        if (morphWeight > 0.0f) {
            morphBreaking = true;
            // `morphBreaking` remembers that the weight was positive; when it has come back to
            // zero, the next update ends the swing by clearing weight and speed.
            morphWeightSpeed -= morphResistRate * deltaTime;
        } else if (morphBreaking) {
            morphBreaking = false;
            morphWeight = 0.0f;
            morphWeightSpeed = 0.0f;
        }
        morphWeight += morphWeightSpeed * deltaTime;
    }
    morphWeight = Mathf::Clamp01(morphWeight);
    dispScale = morphWeight > 0.0f ? Vector3::Lerp(Vector3::one(), morphAccelTargetScale, morphWeight) : Vector3::one();
}

// A slow ball keeps its power; CalcSpeedPower2 recalculates without that check.
void BallBaseController::CalcSpeedPower() {
    if (IsSlow()) return;
    CalcSpeedPower2();
}

// Reads `judge_`, so a ResetJudge beforehand would make it calculate for JudgeID::None. Without
// the ability port, the last known bonus sum is used again.
void BallBaseController::CalcSpeedPower2() {
    BallManager* balls = ballManager();
    if (!balls) return;
    if (const auto* abilities = sceneObject()->world().Find<BattlePorts::IBallAbilities>()) {
        abilityBallSpeedSum = abilities->AbilityBallSpeedSum();
    }
    speedPower = BallReturn::SpeedPower(balls->ReturnTuning(), judge_, speedPower, abilityBallSpeedSum);
}

// The range depends on IsSlow at the moment of the call. Without a manager the power stays
// unclamped.
void BallBaseController::ClampSpeedPower() {
    BallManager* balls = ballManager();
    if (!balls) return;
    if (IsSlow()) {
        speedPower = Mathf::Clamp(speedPower, balls->minSlowDownBaseSpeed, balls->maxSlowDownBaseSpeed);
    } else {
        speedPower = Mathf::Clamp(speedPower, balls->minBallSpeed2, balls->maxBallSpeed2);
    }
}

void BallBaseController::ResetJudge() {
    judgeRate = 100.0f;
    judge_ = JudgeID::None;
}

}  // namespace Ovani
