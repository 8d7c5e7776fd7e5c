#pragma once
// Makes a time span awaitable from a task on the main thread: a delay of that span.
#include <chrono>
#include <cmath>

#include "engine/core/Cancellation.h"
#include "engine/loop/Task.h"

namespace Effect {

struct TimeSpanExt {
    // A span from seconds, in whole milliseconds (1/60 s gives 17 ms).
    static std::chrono::milliseconds FromSeconds(double seconds) {
        return std::chrono::milliseconds(std::llround(seconds * 1000.0));
    }
    // A timer delay of the span: real time, so pause and slow motion do not hold it back. A
    // cancelled token ends it.
    static Engine::DelayWait GetAwaiter(std::chrono::milliseconds span, Engine::CancellationToken token = {}) {
        return Engine::Delay(static_cast<double>(span.count()) / 1000.0, true, std::move(token));
    }
};

}  // namespace Effect
