#pragma once
// A point that follows a moving goal like a damped spring: a proportional-derivative
// controller integrated in fixed sub-steps (semi-implicit Euler).
#include <cstddef>

#include "engine/math/Maths.h"

namespace Ovani {

class PdController {
public:
    using Vector3 = Engine::Vector3;

    static constexpr float MAX_CYCLE_SPEED = 3.0f;
    static constexpr float MIN_CYCLE_TIME = 1.0f / MAX_CYCLE_SPEED;
    static constexpr float MAX_DT_STEP = 1.0f / 30.0f;
    static constexpr float MAX_P_GAIN = MAX_CYCLE_SPEED * (MAX_CYCLE_SPEED * 39.47842f);

    void Init(Vector3 position, Vector3 velocity, float cycleSpeed, float stiffness);
    // Stores the goal, advances by deltaTime seconds and returns the new value.
    Vector3 Update(float deltaTime, float speedLimit, Vector3 goalValue);
    bool IsConverged(float epsilon) const { return currentVelocity.sqrMagnitude() <= epsilon; }

    Vector3 currentValue = Vector3::zero();
    Vector3 currentVelocity = Vector3::zero();
    Vector3 goalValue = Vector3::zero();
    float pGain = 0.0f;
    float dGain = 0.0f;
    float dtStep = 1.0f / 60.0f;

protected:
    void SetPGain(float cycleSpeed);
    void SetDGain(float cycleSpeed, float stiffness);
};

}  // namespace Ovani
