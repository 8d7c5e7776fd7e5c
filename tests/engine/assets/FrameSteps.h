#pragma once
// Stepping a loop frame by frame in the content tests: a bounded wait in frames (a hang fails
// the test instead of stalling it) and a plain run of frames.
#include "engine/loop/PlayerLoop.h"

namespace frame_steps {

template <class F>
bool StepUntil(Engine::PlayerLoop& loop, F done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        loop.Step();
    }
    return done();
}

inline void Frames(Engine::PlayerLoop& loop, int n) {
    for (int i = 0; i < n; ++i) loop.Step();
}

}  // namespace frame_steps
