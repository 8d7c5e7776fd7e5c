#pragma once
// The frame's clock: what the game reads as Time.*. The loop advances it once per frame from an
// injected time source (fixed steps in tests, the wall clock in the client).
#include <chrono>
#include <cstdint>
#include <memory>

#include "engine/core/World.h"

namespace Engine {

// Seconds of real time since the previous frame.
class FrameTimeSource {
public:
    virtual ~FrameTimeSource() = default;
    virtual double NextDelta() = 0;
};

class FixedFrameTimeSource : public FrameTimeSource {
public:
    explicit FixedFrameTimeSource(double delta) : delta_(delta) {}
    double NextDelta() override { return delta_; }
    void set_delta(double delta) { delta_ = delta; }

private:
    double delta_;
};

class WallFrameTimeSource : public FrameTimeSource {
public:
    WallFrameTimeSource();
    double NextDelta() override;

private:
    std::chrono::steady_clock::time_point last_;
};

class FrameClock {
public:
    FrameClock() = default;

    // Scaled; the fixed step inside fixed steps.
    float deltaTime() const { return inFixedTimeStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float smoothDeltaTime() const { return deltaTime_; }
    float timeScale() const { return timeScale_; }
    void set_timeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void set_fixedDeltaTime(float dt) { fixedDeltaTime_ = dt > 0.0001f ? dt : 0.0001f; }
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    void set_maximumDeltaTime(float dt) { maximumDeltaTime_ = dt; }

    // Scaled time since start; inside fixed steps the fixed time.
    double time() const { return inFixedTimeStep_ ? fixedTime_ : time_; }
    double timeAsDouble() const { return time(); }
    double unscaledTime() const { return unscaledTime_; }
    double fixedTime() const { return fixedTime_; }
    double timeSinceLevelLoad() const { return time_ - levelLoadTime_; }
    double realtimeSinceStartup() const { return realtimeSinceStartup_; }
    int64_t frameCount() const { return frameCount_; }
    int targetFrameRate() const { return targetFrameRate_; }
    void set_targetFrameRate(int rate) { targetFrameRate_ = rate; }
    bool inFixedTimeStep() const { return inFixedTimeStep_; }

    // --- driven by the loop ---
    // Starts a frame of the given real seconds; returns how many fixed steps are due.
    int BeginFrame(double unscaledDelta);
    void BeginFixedStep();
    void EndFixedStep();
    void ResetLevelLoadTime() { levelLoadTime_ = time_; }

private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = 1.0f / 60.0f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedTime_ = 0.0;
    double fixedAccumulator_ = 0.0;
    double levelLoadTime_ = 0.0;
    double realtimeSinceStartup_ = 0.0;
    int64_t frameCount_ = 0;
    int targetFrameRate_ = -1;
    bool inFixedTimeStep_ = false;
};

// The current world's clock, as the game code reads it.
struct Time {
    static FrameClock& clock() { return World::Current().Get<FrameClock>(); }
    static float deltaTime() { return clock().deltaTime(); }
    static float unscaledDeltaTime() { return clock().unscaledDeltaTime(); }
    static float timeScale() { return clock().timeScale(); }
    static void set_timeScale(float s) { clock().set_timeScale(s); }
    static float fixedDeltaTime() { return clock().fixedDeltaTime(); }
    static float time() { return static_cast<float>(clock().time()); }
    static float unscaledTime() { return static_cast<float>(clock().unscaledTime()); }
    static float fixedTime() { return static_cast<float>(clock().fixedTime()); }
    static float timeSinceLevelLoad() { return static_cast<float>(clock().timeSinceLevelLoad()); }
    static float realtimeSinceStartup() { return static_cast<float>(clock().realtimeSinceStartup()); }
    static int64_t frameCount() { return clock().frameCount(); }
};

}  // namespace Engine
