/*
 * Computes how obstacles change a ball's curve, speed, position and exit heading, and hands the
 * results back for the caller to store. The free functions keep no state, so running values such
 * as the curve rate and wind acceleration are passed in again each time. Only Brake remembers
 * something between calls: its timer and whether it runs.
 */
#include "battle/field/BallObstacleRules.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace Ovani::BallObstacleRules {

using Engine::Vector3;

float SideOf(const Vector3& ballPosition, const Vector3& ballRight, const Vector3& centre) {
    Vector3 d = centre - ballPosition;
    d.y = 0;
    return Vector3::Dot(d.normalized(), ballRight);
}

// Replaces the curve instead of adding to it. Side 0.5, power 2 and angle 30 give rate -1 and yaw
// speed +30, a turn to the right, where the centre lies.
CurveResult Vortex(float side, float vortexPower, float curveAngle) {
    return {-side * vortexPower, curveAngle * side * vortexPower};
}

CurveResult WindRadialEnter(float curveRate, float side, float windPower, float curveAngle) {
    const float rate = curveRate + (side < 0 ? -windPower : windPower);
    return {rate, -rate * curveAngle};
}

// A rate of 0.4 less a power of 1 stops at 0 rather than swinging to -0.6; a negative power
// mirrors this from below.
CurveResult WindRadialExit(float curveRate, float windPower, float curveAngle) {
    const float rate = windPower > 0 ? std::max(0.0f, curveRate - windPower) : std::min(0.0f, curveRate - windPower);
    return {rate, -rate * curveAngle};
}

Vector3 WindVelocity(const std::vector<Wind>& winds) {
    Vector3 sum = Vector3::zero();
    for (const auto& w : winds) sum += w.direction * w.power;
    return sum;
}

WindStep StepInWind(const Vector3& position, const Vector3& forward, const Vector3& windVelocity, float windAcceleration,
                    float windAccelerationRate, float stepTime, float windForceThreshold) {
    WindStep out;
    out.tail = position - forward;
    // The caller must store this and pass it back, or the drift would not build up from step to
    // step.
    out.windAcceleration = windAcceleration + windAccelerationRate * stepTime;
    out.position = position + windVelocity * out.windAcceleration;
    // At 170 degrees between heading and wind the gap is 10. Moving the tail one way turns the
    // look direction the other way.
    if (180.0f - Vector3::Angle(forward, windVelocity) < windForceThreshold) {
        const Vector3 side = Vector3::Dot(forward, Vector3::right()) >= 0 ? Vector3::right() : Vector3::left();
        out.tail -= side * stepTime;
    }
    return out;
}

float SlowDownSpeed(float speedPower, float upRate, float minSpeed, float maxSpeed) {
    return std::clamp(speedPower + speedPower * upRate, minSpeed, maxSpeed);
}

// Cuts at most once per call. Steps of 0.02 reach 0.06 on the third, which cuts the speed to 35
// percent.
float Brake::Step(float speedPower, float stepTime) {
    if (!running_) return speedPower;
    timer_ += stepTime;
    // Compared with a hair of slack: a whole interval of float steps may come out just short.
    if (timer_ >= kInterval - 1e-6f) {
        // A new interval starts from nothing: what the step ran past the end is not carried.
        speedPower *= kRate;
        timer_ = 0;
    }
    return speedPower;
}

// On false, `yaw` is left untouched.
bool HoleOutYaw(WarpHoleOutDirection direction, int (*random0to11)(), float& yaw) {
    const auto d = static_cast<int32_t>(direction);
    if (d >= 1 && d <= 11) yaw = 30.0f * static_cast<float>(d);
    else if (direction == WarpHoleOutDirection::ClockwiseDir12) yaw = 0.0f;
    else if (direction == WarpHoleOutDirection::Random && random0to11) yaw = 30.0f * static_cast<float>(random0to11());
    else return false;
    return true;
}

Engine::Vector3 HoleOutHeading(WarpHoleOutDirection direction, int (*random0to11)()) {
    float yaw = 0.0f;
    // A zero vector has to stand for "none", because yaw 0 is a real heading, +z. Direction 3
    // gives 90 degrees, which is +x.
    if (!HoleOutYaw(direction, random0to11, yaw)) return {};
    const float r = yaw * Engine::Mathf::Deg2Rad;
    return Engine::Vector3(std::sin(r), 0.0f, std::cos(r));
}

}  // namespace Ovani::BallObstacleRules
