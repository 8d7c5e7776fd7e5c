#pragma once
// The arithmetic of a ball among obstacles: vortex and radial-wind curving, directional wind,
// slow floors, the spider web's brake and the warp hole's exit. The ball applies these to its own
// fields; every client computes the same values from the same inputs.
#include <cstdint>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace Ovani::BallObstacleRules {

struct CurveResult {
    float curveRate;
    float rotationSpeedY;
};

// How far the centre lies to the ball's side: the flat direction to it against the ball's right.
float SideOf(const Engine::Vector3& ballPosition, const Engine::Vector3& ballRight, const Engine::Vector3& centre);

// The vortex field curves the ball toward the side its centre lies on.
CurveResult Vortex(float side, float vortexPower, float curveAngle);
// Radial wind entered: a positive power turns the ball away from the centre.
CurveResult WindRadialEnter(float curveRate, float side, float windPower, float curveAngle);
// Radial wind left: its power is taken off again, never past zero.
CurveResult WindRadialExit(float curveRate, float windPower, float curveAngle);

struct Wind {
    Engine::Vector3 direction;
    float power;
};
// The drift of every directional wind the ball is in, summed.
Engine::Vector3 WindVelocity(const std::vector<Wind>& winds);

struct WindStep {
    Engine::Vector3 position;
    // Where the ball looks from: it looks along position - tail.
    Engine::Vector3 tail;
    float windAcceleration;
};
// One physics step in directional wind. A ball heading almost straight against the wind is
// nudged toward +x or -x so it does not stall on the wind's line.
WindStep StepInWind(const Engine::Vector3& position, const Engine::Vector3& forward, const Engine::Vector3& windVelocity,
                    float windAcceleration, float windAccelerationRate, float stepTime, float windForceThreshold);

// The speed on entering a slow floor, before the ability bonus.
float SlowDownSpeed(float speedPower, float upRate, float minSpeed, float maxSpeed);

// The web's brake: the speed is cut by `brakeRate` at every whole `brakeInterval` of braking.
class Brake {
public:
    static constexpr float kInterval = 0.05f;
    static constexpr float kRate = 0.35f;
    // Entering starts a new interval; staying starts one only when none runs.
    void Start() { timer_ = 0.0f, running_ = true; }
    void StartIfIdle() {
        if (!running_) Start();
    }
    void Stop() { running_ = false; }
    bool running() const { return running_; }
    // Advances by a fixed step and gives the new speed.
    float Step(float speedPower, float stepTime);

private:
    float timer_ = 0.0f;
    bool running_ = false;
};

enum class WarpHoleOutDirection : int32_t {
    None = 0, ClockwiseDir01 = 1, ClockwiseDir02, ClockwiseDir03, ClockwiseDir04, ClockwiseDir05, ClockwiseDir06,
    ClockwiseDir07, ClockwiseDir08, ClockwiseDir09, ClockwiseDir10, ClockwiseDir11, ClockwiseDir12, Random = 13,
};
// The yaw a ball leaves the destination hole with; nothing keeps its rotation. `random0to11`
// is asked only for Random.
bool HoleOutYaw(WarpHoleOutDirection direction, int (*random0to11)(), float& yaw);
// The same as the flat unit heading a hole answers with (zero: none), for the turn player's
// client to send; a Random hole draws here, once.
Engine::Vector3 HoleOutHeading(WarpHoleOutDirection direction, int (*random0to11)());

// The warp's scale in its shrinking and growing phases at a timer progress of 0..1.
inline float WarpScaleDown(float progress) { return 1.0f - progress > 0.01f ? 1.0f - progress : 0.01f; }
inline float WarpScaleUp(float progress) { return progress > 0.01f ? progress : 0.01f; }

}  // namespace Ovani::BallObstacleRules
