#pragma once
// What the timed piecewise cubic curves share: each segment is a cubic in its local parameter
// u (0..1 between two key times), the segment search over the key times, arc length over whole
// and partial segments, and the search for the time at which a distance is reached. The curves
// differ only in how a segment's cubic is built and how one segment's length is measured.
#include <cmath>
#include <span>

#include "engine/math/Vector.h"

namespace Ovani {

// c0 + c1 u + c2 u^2 + c3 u^3, evaluated in Horner form.
struct CubicPolynomial {
    Engine::Vector3 c0, c1, c2, c3;

    Engine::Vector3 Point(float u) const { return c0 + (c1 + (c2 + c3 * u) * u) * u; }
    Engine::Vector3 Velocity(float u) const { return c1 + (c2 * 2.0f + c3 * (3.0f * u)) * u; }
    Engine::Vector3 Acceleration(float u) const { return c2 * 2.0f + c3 * (6.0f * u); }
};

namespace TimedCubicSegments {

inline constexpr float kNotFound = 3.4028235e38f;

// The segment whose span holds t, a key time starting the later segment; the last one beyond.
inline int SegmentAt(std::span<const float> times, int segments, float t) {
    int i = 0;
    while (i < segments - 1 && !(t < times[i + 1])) ++i;
    return i;
}
// The same, but a key time ends the earlier segment.
inline int SegmentEndingAt(std::span<const float> times, int segments, float t) {
    int i = 0;
    while (i < segments - 1 && !(t <= times[i + 1])) ++i;
    return i;
}
inline float LocalParameter(std::span<const float> times, int i, float t) {
    return (t - times[i]) / (times[i + 1] - times[i]);
}

// Length between times t1 and t2: the partial first and last segments measured, the whole ones
// between taken from lengths. segmentLength(i, u1, u2) measures segment i from u1 to u2.
template <class SegmentLength>
float ArcLength(std::span<const float> times, std::span<const float> lengths, float t1, float t2,
                const SegmentLength& segmentLength) {
    const int count = static_cast<int>(times.size());
    if (count < 2 || t1 >= t2) return 0.0f;
    const int segments = count - 1;
    const float last = times[count - 1];
    if (t1 < times[0]) t1 = times[0];
    if (t2 > last) t2 = last;
    if (t1 >= last) return 0.0f;
    const int i = SegmentAt(times, segments, t1);
    const int j = SegmentEndingAt(times, segments, t2);
    const float u1 = LocalParameter(times, i, t1);
    const float u2 = LocalParameter(times, j, t2);
    if (i == j) return segmentLength(i, u1, u2);
    float length = segmentLength(i, u1, 1.0f);
    for (int k = i + 1; k < j; ++k) length += lengths[k];
    return length + segmentLength(j, 0.0f, u2);
}

// The time at which the curve has run distance s from t1: Newton steps on the arc length,
// falling back to bisection when a step would leave the bracket. kNotFound when 32 steps do not
// settle. arcLength(t1, t2) and speed(t) are the curve's own.
template <class CurveArcLength, class Speed>
float FindParameterByDistance(std::span<const float> times, float totalLength, float t1, float s,
                              const CurveArcLength& arcLength, const Speed& speed) {
    if (times.size() < 2) return kNotFound;
    const float T = times[times.size() - 1];
    if (s >= arcLength(t1, T)) return T;
    if (s <= 0.0f) return t1;
    float t = (T - times[0]) * s / totalLength + t1;
    float lo = t1, hi = T;
    for (int iteration = 0; iteration < 32; ++iteration) {
        float f = arcLength(t1, t) - s;
        if (std::fabs(f) < 0.001f) return t;
        float v = speed(t);
        if (f < 0.0f) lo = t;
        else hi = t;
        if (((t - lo) * v - f) * ((t - hi) * v - f) > -0.001f) t = (lo + hi) / 2.0f;
        else t = t - f / v;
    }
    return kNotFound;
}

}  // namespace TimedCubicSegments
}  // namespace Ovani
