#pragma once
// A timer of the enemy's states: made with a length in seconds, advanced by the frame time; its
// progress runs 0..1, its finished state stays set, and its just-finished signal is set only on
// the one update at which it finishes.
#include <algorithm>

namespace Ovani::Battle {

struct EnemyTimer {
    float length = 0.0f, time = 0.0f;
    bool finished = true, justFinished = false;

    void Reset(float seconds) {
        length = seconds;
        time = 0.0f;
        finished = justFinished = false;
    }
    void Update(float deltaTime) {
        justFinished = false;
        if (finished) return;
        time += deltaTime;
        if (time >= length) finished = justFinished = true;
    }
    float Progress() const { return length > 0.0f ? std::min(time / length, 1.0f) : 1.0f; }
};

}  // namespace Ovani::Battle
