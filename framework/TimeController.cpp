/*
 * Spends any delay, then advances the elapsed time that Update and GetRate return as a fraction of
 * the duration.
 */
#include "framework/TimeController.h"

#include <algorithm>

namespace Framework::Utility {

float TimeController::GetRate() const { return time == 0.0f ? 1.0f : timer / time; }

float TimeController::Update(float deltaTime) {
    if (delay != 0.0f) {
        delay = std::max(delay - deltaTime, 0.0f);
        return GetRate();
    }
    timer += deltaTime;
    if (timer < time) return timer / time;
    if (!isLoop) {
        // Must read isFinish before the next line sets it: isFinished is then true on arrival and
        // false on the following update.
        isFinished = !isFinish;
        isFinish = true;
        timer = time;
        return 1.0f;
    }
    timer -= time;
    isFinish = true;
    return GetRate();
}

void TimeController::Reset() {
    timer = 0.0f;
    isFinish = false;
    isFinished = false;
}

}  // namespace Framework::Utility
