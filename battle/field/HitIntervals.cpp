/*
 * Starts made in one frame share a sum, and each key remembers that sum's serial. Start adds the
 * sum and launches Count if no routine is alive; Count steps the sums each frame and ends when
 * none is left. Running treats a missing sum as an interval that is over.
 */
#include "battle/field/HitIntervals.h"

#include <algorithm>

#include "engine/loop/FrameClock.h"
#include "engine/scene/Component.h"

namespace Ovani {

HitIntervals::~HitIntervals() = default;

const HitIntervals::Sum* HitIntervals::Find(uint64_t serial) const {
    for (const Sum& sum : sums_) {
        if (sum.serial == serial) return &sum;
    }
    return nullptr;
}

bool HitIntervals::Counting() const { return routine_ && !routine_->isDone(); }

bool HitIntervals::Running(int key) const {
    if (!Counting()) return false;
    const auto it = intervals_.find(key);
    if (it == intervals_.end()) return false;
    const Sum* sum = Find(it->second.sum);
    return sum && !(static_cast<float>(sum->reached) > it->second.seconds);
}

void HitIntervals::Start(Engine::Component& owner, int key, float seconds) {
    const int64_t now = Engine::Time::frameCount();
    if (!Counting()) {
        // What an ended routine counted is over.
        sums_.clear();
        routine_ = owner.StartCoroutine(
            std::allocate_shared<Engine::Enumerator>(Engine::RecycledFrames::Allocator<Engine::Enumerator>{}, Count()));
        if (!Counting()) {
            intervals_.erase(key);
            return;
        }
    }
    // Sums are appended in frame order, so only the last can be this frame's. Keys hold a serial,
    // not a pointer, because growth and erasing move the sums.
    if (sums_.empty() || sums_.back().frame != now) sums_.push_back(Sum{nextSerial_++, now, 0.0, 0.0, seconds});
    Sum& sum = sums_.back();
    sum.longest = std::max(sum.longest, seconds);
    intervals_[key] = Interval{sum.serial, seconds};
}

Engine::Enumerator HitIntervals::Count() {
    for (;;) {
        co_yield nullptr;
        const int64_t now = Engine::Time::frameCount();
        const float delta = Engine::Time::deltaTime();
        for (Sum& sum : sums_) {
            if (sum.frame >= now) continue;  // it counts from the frame after its start
            // Taken before the delta is added, so it lags a pass: for 1.0 s and deltas of 0.4 it
            // goes 0, 0.4, 0.8, 1.2, ending in the fourth pass.
            sum.reached = std::max(sum.reached, sum.elapsed);
            sum.elapsed += delta;
        }
        std::erase_if(sums_, [](const Sum& sum) { return static_cast<float>(sum.reached) > sum.longest; });
        if (sums_.empty()) break;
    }
}

}  // namespace Ovani
