/*
 * Stores keys sorted by time and evaluates the curve by finding the two keys around a time and
 * blending them. Both constructors and set_keys sort their input, AddKey and MoveKey insert at the
 * sorted place, and Evaluate's binary search relies on that order. Evaluate first folds or clamps
 * a time outside the keys by wrap mode, then hands the enclosing pair to Hermite. Keys set in bulk
 * may share a time, whereas AddKey and MoveKey refuse that.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace Engine {

namespace {
bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// Tangents are value per unit of time, so dt scales them to the 0..1 span of t. Halfway, at t 0.5,
// the weights a, b, c and d are 0.5, 0.125, -0.125 and 0.5.
float Hermite(const Keyframe& k0, const Keyframe& k1, float time) {
    float dt = k1.time - k0.time;
    if (!(dt > 0.0f)) return k0.value;
    float m0 = k0.outTangent * dt;
    float m1 = k1.inTangent * dt;
    // An infinite tangent on either side makes the segment a step.
    if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;
    float t = (time - k0.time) / dt;
    float t2 = t * t;
    float t3 = t2 * t;
    float a = 2.0f * t3 - 3.0f * t2 + 1.0f;
    float b = t3 - 2.0f * t2 + t;
    float c = t3 - t2;
    float d = -2.0f * t3 + 3.0f * t2;
    return a * k0.value + b * m0 + c * m1 + d * k1.value;
}
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { set_keys(std::move(keys)); }

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : keys_(keys.begin(), keys.end()) { SortKeys(); }

void AnimationCurve::set_keys(std::vector<Keyframe> keys) {
    keys_.assign(keys.begin(), keys.end());
    SortKeys();
}

// The sort is stable, so keys sharing a time keep the caller's order, which decides the value
// before and at that time.
void AnimationCurve::SortKeys() {
    // Keys come in time order as a rule; the stable sort's buffer is then not taken at all.
    if (!std::is_sorted(keys_.begin(), keys_.end(), ByTime)) std::stable_sort(keys_.begin(), keys_.end(), ByTime);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (keys_.size() == 1) return keys_.front().value;
    const Keyframe& first = keys_.front();
    const Keyframe& last = keys_.back();
    float length = last.time - first.time;
    if (time < first.time || time > last.time) {
        WrapMode mode = time < first.time ? preWrapMode_ : postWrapMode_;
        // With keys from 0 to 2, time 2.5 loops to 0.5 and ping-pongs to 1.5. A zero length cannot
        // be folded and falls through to the clamp.
        if (mode == WrapMode::Loop && length > 0.0f) {
            time = first.time + Mathf::Repeat(time - first.time, length);
        } else if (mode == WrapMode::PingPong && length > 0.0f) {
            time = first.time + Mathf::PingPong(time - first.time, length);
        } else {
            return time < first.time ? first.value : last.value;
        }
    }
    // Folding may round onto an end, and at or past the last key the search below would return
    // end(), so the ends answer here.
    if (time >= last.time) return last.value;
    if (time <= first.time) return first.value;
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    auto prev = next - 1;
    return Hermite(*prev, *next, time);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    for (const Keyframe& k : keys_)
        if (k.time == key.time) return -1;
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key, ByTime);
    at = keys_.insert(at, key);
    return static_cast<int>(at - keys_.begin());
}

int AnimationCurve::AddKey(float time, float value) {
    int index = AddKey(Keyframe(time, value));
    if (index >= 0) SmoothTangents(index, 0.0f);
    return index;
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length()) return -1;
    for (int i = 0; i < length(); ++i)
        if (i != index && keys_[static_cast<size_t>(i)].time == key.time) return -1;
    // The new time was checked above, so a refused move leaves the curve untouched and this AddKey
    // cannot fail on a duplicate.
    keys_.erase(keys_.begin() + index);
    return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    keys_.erase(keys_.begin() + index);
}

void AnimationCurve::SmoothTangents(int index, float /*weight*/) {
    if (index < 0 || index >= length()) return;
    size_t i = static_cast<size_t>(index);
    // End keys lack a neighbour and get a flat tangent. Between (0, 0) and (2, 4) the slope is 2,
    // whatever the key's own value.
    float slope = 0.0f;
    if (i > 0 && i + 1 < keys_.size()) {
        const Keyframe& a = keys_[i - 1];
        const Keyframe& b = keys_[i + 1];
        float dt = b.time - a.time;
        if (dt > 0.0f) slope = (b.value - a.value) / dt;
    }
    keys_[i].inTangent = slope;
    keys_[i].outTangent = slope;
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({Keyframe(timeStart, value, 0.0f, 0.0f), Keyframe(timeEnd, value, 0.0f, 0.0f)});
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero below; the single key keeps valueStart.
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    float tangent = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve(
        {Keyframe(timeStart, valueStart, 0.0f, tangent), Keyframe(timeEnd, valueEnd, tangent, 0.0f)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    // Zero tangents leave 3t^2 - 2t^3 of the difference: from 0 to 1, a quarter of the way gives
    // 0.15625.
    return AnimationCurve({Keyframe(timeStart, valueStart, 0.0f, 0.0f), Keyframe(timeEnd, valueEnd, 0.0f, 0.0f)});
}

}  // namespace Engine
