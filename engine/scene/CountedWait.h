#pragma once
// A routine's wait that only counts game time: in the update pass of each frame after the wait
// began, the frame's delta is added to its sum (a double), and the routine goes on once the sum,
// read as a float, exceeds the wait's seconds. A routine that would otherwise wake every frame
// only to add its delta and compare (a timer with nothing to do until its end) yields one of
// these and is woken once, by the same sums in the same order; the scheduler adds them in place.
#include "engine/core/Enumerator.h"

namespace Engine {

class CountedWait : public YieldInstruction {
public:
    explicit CountedWait(float seconds) : seconds_(seconds) {}
    float seconds() const { return seconds_; }
    double elapsed() const { return elapsed_; }
    // Adds a frame's delta; whether the sum is now past the seconds.
    bool Add(float delta) {
        elapsed_ += delta;
        return over();
    }
    bool over() const { return static_cast<float>(elapsed_) > seconds_; }

private:
    float seconds_;
    double elapsed_ = 0.0;
};

}  // namespace Engine
