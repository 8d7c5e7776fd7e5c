#include "engine/loop/FrameClock.h"

#include <algorithm>

#include "engine/core/World.h"

namespace Engine {

WallFrameTimeSource::WallFrameTimeSource() : last_(std::chrono::steady_clock::now()) {}

double WallFrameTimeSource::NextDelta() {
    auto now = std::chrono::steady_clock::now();
    double d = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return d;
}

int FrameClock::BeginFrame(double unscaledDelta) {
    if (unscaledDelta < 0.0) unscaledDelta = 0.0;
    ++frameCount_;
    realtimeSinceStartup_ += unscaledDelta;
    // A long stall (debugger, load) must not make the game jump by more than the maximum step.
    double clamped = std::min<double>(unscaledDelta, maximumDeltaTime_);
    unscaledDeltaTime_ = static_cast<float>(clamped);
    unscaledTime_ += clamped;
    double scaled = clamped * timeScale_;
    deltaTime_ = static_cast<float>(scaled);
    time_ += scaled;
    fixedAccumulator_ += scaled;
    int steps = 0;
    // A small tolerance keeps 1/30 s frames at exactly two 1/60 s steps despite rounding.
    const double step = fixedDeltaTime_;
    while (fixedAccumulator_ + 1e-6 >= step) {
        fixedAccumulator_ -= step;
        ++steps;
    }
    if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;
    return steps;
}

void FrameClock::BeginFixedStep() {
    inFixedTimeStep_ = true;
    fixedTime_ += fixedDeltaTime_;
}

void FrameClock::EndFixedStep() { inFixedTimeStep_ = false; }


}  // namespace Engine
