#pragma once
// The pauses around an appearance's spawn. An ordinary appearance waits a moment before it makes
// its enemies and a longer one after before it ends, so the field is seen empty and then full; one
// that brings on the boss (or the silk hat) alone follows the warning, which has paused already,
// and waits less. Each pause is whole milliseconds on the battle's frame clock, counted as a
// task's delay counts them: the frame a pause begins in adds nothing, each later frame its delta,
// and the pause is over in the first frame that reaches it. Every client's frames give the same
// count, and only the turn player's client times an appearance.
#include <cstdint>

#include "battle/ports/AppearPorts.h"

namespace Ovani::Battle {

struct EnemyAppearTiming {
    float enemyAppearStartDelayTime = 0.3f, enemyAppearEndDelayTime = 0.5f;
    float bossAppearStartDelayTime = 0.1f, bossAppearEndDelayTime = 0.2f;

    struct Delays {
        int32_t startMs = 0, endMs = 0;
    };
    // The boss pair for a boss-only or silk-hat-only appearance, the ordinary pair for any other,
    // each truncated to whole milliseconds (a negative setting waits nothing).
    Delays For(BattlePorts::EnemyAppearCondition condition) const;
};

// One pause of an appearance on the frame clock.
class EnemyAppearPause {
public:
    void Begin(int32_t milliseconds) {
        dueMs_ = milliseconds;
        elapsed_ = 0.0;
    }
    // A later frame's delta: whether the pause is over now.
    bool Step(float deltaTime) {
        elapsed_ += static_cast<double>(deltaTime);
        return elapsed_ * 1000.0 >= static_cast<double>(dueMs_);
    }

private:
    int32_t dueMs_ = 0;
    double elapsed_ = 0.0;
};

}  // namespace Ovani::Battle
