#pragma once
// The intervals of a multistage hitter, one per enemy (by instance id): while an enemy's interval
// runs, the hitter does not hit it again.
//
// An interval counts game time frame by frame from its start, as a timed routine of its owner
// would: a sum of the frames' deltas in the routine pass of each later frame, in a double, read
// as a float against the interval's length, and over one pass after the sum first exceeded it.
// The intervals that start in one frame all sum the same deltas in the same order, so they share
// one sum; one counting routine of the owner steps the sums of all its intervals, rather than a
// routine stepping each. It is a routine of the owner for the same reason a timer is: it ends
// with the owner's activity, and an interval whose routine has ended runs no more.
#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/Enumerator.h"
#include "engine/core/RecycledFrames.h"

namespace Engine {
class Component;
class Coroutine;
}  // namespace Engine

namespace Ovani {

class HitIntervals {
public:
    HitIntervals() = default;
    ~HitIntervals();
    // A copied object starts with none: the copy's routine is its own to start.
    HitIntervals(const HitIntervals&) {}
    HitIntervals& operator=(const HitIntervals&) = delete;

    // Whether the key's interval still runs.
    bool Running(int key) const;
    // The key's interval, anew: `seconds` of game time from now, counted by a routine of `owner`
    // (none runs for an owner that is inactive, as no routine starts on one).
    void Start(Engine::Component& owner, int key, float seconds);
    // Forgets every key (the sums go on until the intervals they count are over).
    void Clear() { intervals_.clear(); }

private:
    // The sum of the intervals that started in one frame.
    struct Sum {
        uint64_t serial = 0;
        int64_t frame = 0;
        double elapsed = 0.0;
        // The largest sum before the last pass: the intervals it exceeds are over.
        double reached = 0.0;
        // The longest interval on it: once that is over, so is every interval on it.
        float longest = 0.0f;
    };
    struct Interval {
        uint64_t sum = 0;
        float seconds = 0.0f;
    };
    const Sum* Find(uint64_t serial) const;
    bool Counting() const;
    Engine::Enumerator Count();

    // On kept blocks: a multistage hitter starts an interval at each enemy it meets.
    Engine::RecycledFrames::Map<int, Interval> intervals_;
    Engine::RecycledFrames::Vector<Sum> sums_;
    std::shared_ptr<Engine::Coroutine> routine_;
    uint64_t nextSerial_ = 1;
};

}  // namespace Ovani
