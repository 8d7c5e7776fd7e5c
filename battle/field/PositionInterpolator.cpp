#include "battle/field/PositionInterpolator.h"

#include <algorithm>

#include "engine/core/Debug.h"

namespace Ovani {

void PositionInterpolator::Report(const Engine::Vector3& p) {
    lastPosition_ = p;
    if (onPosition) onPosition(p);
}

void PositionInterpolator::AddTimePosition(float time, const Engine::Vector3& position) {
    if (acceptsSamples && !acceptsSamples()) {
        Engine::Debug::LogWarning("Invalid call");
        return;
    }
    // Late or repeated samples are dropped: times strictly increase.
    if (!samples_.empty() && !(time > samples_.back().time)) return;
    samples_.push_back({time, position});
    // The ball jumps to the first position it learns of.
    if (std::isnan(timeOffset_) && samples_.size() == 1) Report(position);
}

void PositionInterpolator::Update() {
    if (samples_.size() < 2) return;
    if (std::isnan(timeOffset_)) timeOffset_ = static_cast<float>(samples_.front().time - Now());
    const float t = static_cast<float>(Now() + timeOffset_);
    // One stale sample at most per frame, so a backlog is worked off while the clock keeps pace.
    if (samples_.size() >= 3 && t > samples_[1].time) samples_.pop_front();
    const TimePosition& s0 = samples_[0];
    const TimePosition& s1 = samples_[1];
    const float span = s1.time - s0.time;
    const float f = span > 0 ? std::clamp((t - s0.time) / span, 0.0f, 1.0f) : 1.0f;
    Report(Engine::Vector3::Lerp(s0.position, s1.position, f));
}

void PositionInterpolator::Clear() {
    samples_.clear();
    timeOffset_ = std::numeric_limits<float>::quiet_NaN();
    lastPosition_.reset();
}

}  // namespace Ovani
