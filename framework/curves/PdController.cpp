/*
 * Moves currentValue towards a goal with an acceleration of pGain times the remaining offset minus
 * dGain times the velocity. Init sets the state, gains and sub-step; without it both gains are
 * zero and the goal has no pull. Update carries value and velocity over from call to call.
 */
#include "framework/curves/PdController.h"

#include <cmath>
#include <limits>

#include "engine/core/Debug.h"

namespace Ovani {

namespace {
constexpr float kTwoPi = 6.2831855f;
}

void PdController::SetPGain(float cycleSpeed) {
    float omega = kTwoPi * cycleSpeed;
    pGain = omega * omega;
}

void PdController::SetDGain(float cycleSpeed, float stiffness) {
    float omega = kTwoPi * cycleSpeed;
    dGain = 2.0f * omega * stiffness;
}

void PdController::Init(Vector3 position, Vector3 velocity, float cycleSpeed, float stiffness) {
    currentValue = position;
    currentVelocity = velocity;
    SetPGain(cycleSpeed);
    SetDGain(cycleSpeed, stiffness);
    if (pGain < MAX_P_GAIN) dtStep = MAX_DT_STEP;
    else dtStep = MAX_DT_STEP * ((kTwoPi / std::sqrt(pGain)) / MIN_CYCLE_TIME);
}

PdController::Vector3 PdController::Update(float deltaTime, float speedLimit, Vector3 goal) {
    goalValue = goal;
    float r = deltaTime;
    if (!(r > std::numeric_limits<float>::denorm_min())) return currentValue;
    // An endless or stepless integration would never return: refuse it instead of hanging.
    if (!std::isfinite(r) || !(dtStep > 0.0f) || !std::isfinite(dtStep) || r / dtStep > 1.0e6f) {
        Engine::Debug::LogWarning("PdController: time step or frame time out of range; no step taken");
        return currentValue;
    }
    while (r > std::numeric_limits<float>::denorm_min()) {
        float h = r < dtStep ? r : dtStep;
        currentVelocity += (pGain * (goalValue - currentValue) - dGain * currentVelocity) * h;
        // Limiting the velocity before the position moves keeps the sub-step's travel within
        // speedLimit * h.
        if (currentVelocity.magnitude() > speedLimit) currentVelocity = currentVelocity.normalized() * speedLimit;
        r -= dtStep;
        currentValue += currentVelocity * h;
    }
    return currentValue;
}

}  // namespace Ovani
