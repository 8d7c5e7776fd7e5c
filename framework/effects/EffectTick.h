#pragma once
// The repeating main-thread tick of the timer-driven effect behaviours. One per component: the
// tick is started at the first enable and lives as long as the component, so enabling again
// does not add a second tick source (that would double the animation speed).
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/loop/Timer.h"

namespace Ovani {

class EffectTick {
public:
    // Starts ticking every `seconds` (in whole milliseconds, at least 1) unless already ticking.
    void Start(float seconds, std::function<void()> tick) {
        if (timer_) return;
        const int64_t ms = std::max<int64_t>(1, static_cast<int64_t>(std::llround(seconds * 1000.0)));
        timer_ = std::make_unique<Engine::Timer>(std::move(tick), ms, ms);
    }
    bool running() const { return static_cast<bool>(timer_); }
    void Stop() { timer_.reset(); }

private:
    std::unique_ptr<Engine::Timer> timer_;
};

}  // namespace Ovani
