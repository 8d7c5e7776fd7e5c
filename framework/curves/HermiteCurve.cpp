/*
 * Builds and samples a piecewise cubic through timed points, storing a start and an end tangent
 * for each segment. The set-up methods take those tangents or work them out, then end in Adopt,
 * which copies everything and measures the segments. A query by time picks a segment, turns the
 * time into its local parameter u and evaluates the cubic that SegmentCubic makes on the spot.
 * Lengths and TotalLength are caches over points and tangents: after a direct change to those
 * fields, RefreshCurveSegmentArcLengths must run before any distance query.
 */
#include "framework/curves/HermiteCurve.h"

#include <cmath>

#include "framework/curves/GaussianElimination.h"

namespace Ovani {

using Engine::Vector3;

namespace {
// Nodes and weights of five-point Gauss-Legendre quadrature on [-1, 1]. Entry k of one array
// belongs to entry k of the other, and the weights sum to 2.
constexpr float kAbscissae[5] = {0.0f, 0.5384693f, -0.5384693f, 0.9061798f, -0.9061798f};
constexpr float kWeights[5] = {0.5688889f, 0.4786287f, 0.4786287f, 0.2369269f, 0.2369269f};
}  // namespace

// Callers must have checked the sizes: at least two positions, no fewer times, one tangent pair
// per segment. Surplus times are cut off here. The lengths come last because measuring them reads
// Count and the stored points and tangents.
void HermiteCurve::Adopt(std::span<const Vector3> positions, std::span<const float> times, std::span<const Vector3> in,
                         std::span<const Vector3> out) {
    Count = static_cast<uint32_t>(positions.size());
    Positions.assign(positions.begin(), positions.end());
    Times.assign(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(Count));
    InTangents.assign(in.begin(), in.end());
    OutTangents.assign(out.begin(), out.end());
    Lengths.assign(Count - 1, 0.0f);
    TotalLength = 0.0f;
    for (int i = 0; i < Segments(); ++i) {
        Lengths[i] = SegmentArcLength(i, 0.0f, 1.0f);
        TotalLength += Lengths[i];
    }
}

bool HermiteCurve::Initialize(std::span<const Vector3> positions, std::span<const Vector3> inTangents,
                              std::span<const Vector3> outTangents, std::span<const float> times) {
    if (Count != 0 || positions.size() < 2 || times.empty() || inTangents.empty() || outTangents.empty())
        return false;
    // Shorter arrays than the points need would be read past their end: refuse them too.
    const size_t segments = positions.size() - 1;
    if (times.size() < positions.size() || inTangents.size() < segments || outTangents.size() < segments)
        return false;
    Adopt(positions, times, inTangents.first(segments), outTangents.first(segments));
    return true;
}

bool HermiteCurve::InitializeClamped(std::span<const Vector3> positions, std::span<const float> times,
                                     Vector3 inTangent, Vector3 outTangent) {
    return InitializeSolved(System::Clamped, positions, times, inTangent, outTangent);
}
bool HermiteCurve::InitializeNatural(std::span<const Vector3> positions, std::span<const float> times) {
    return InitializeSolved(System::Natural, positions, times, Vector3::zero(), Vector3::zero());
}
bool HermiteCurve::InitializeCyclic(std::span<const Vector3> positions, std::span<const float> times) {
    return InitializeSolved(System::Cyclic, positions, times, Vector3::zero(), Vector3::zero());
}
bool HermiteCurve::InitializeAcyclic(std::span<const Vector3> positions, std::span<const float> times) {
    return InitializeSolved(System::Acyclic, positions, times, Vector3::zero(), Vector3::zero());
}

// Solves for one tangent per point so that the second derivative in u agrees on both sides of each
// inner point. Points 0, 1, 2 on a line with natural ends give right sides 3, 6, 3 and tangents 1,
// 1, 1.
bool HermiteCurve::InitializeSolved(System kind, std::span<const Vector3> positions, std::span<const float> times,
                                    Vector3 inTangent, Vector3 outTangent) {
    const bool closed = kind == System::Cyclic || kind == System::Acyclic;
    // A closed system has one unknown fewer than points, so four points give the smallest matrix,
    // 3 by 3, whose wrap entry at (0, m - 1) does not overwrite the neighbour entry at (0, 1).
    const size_t minimum = closed ? 4 : 3;
    if (Count != 0 || positions.size() < minimum || times.empty()) return false;
    if (times.size() < positions.size()) return false;
    const int n = static_cast<int>(positions.size());
    const auto& P = positions;
    const int m = closed ? n - 1 : n;
    Table<float> M(static_cast<size_t>(m * m), 0.0f);
    Table<Vector3> R(static_cast<size_t>(m), Vector3::zero());
    auto at = [&](int r, int c) -> float& { return M[static_cast<size_t>(r + m * c)]; };
    for (int r = 1; r < m - 1; ++r) {
        at(r, r - 1) = 1.0f;
        at(r, r) = 4.0f;
        at(r, r + 1) = 1.0f;
        R[r] = (P[r + 1] - P[r - 1]) * 3.0f;
    }
    switch (kind) {
        case System::Clamped:
            at(0, 0) = 1.0f;
            R[0] = inTangent;
            at(m - 1, m - 1) = 1.0f;
            R[m - 1] = outTangent;
            break;
        case System::Natural:
            // 2*T0 + T1 = 3*(P1 - P0) makes the first segment's second derivative zero at u = 0;
            // the last row does the same at the curve's end.
            at(0, 0) = 2.0f;
            at(0, 1) = 1.0f;
            R[0] = (P[1] - P[0]) * 3.0f;
            at(m - 1, m - 2) = 1.0f;
            at(m - 1, m - 1) = 2.0f;
            R[m - 1] = (P[n - 1] - P[n - 2]) * 3.0f;
            break;
        case System::Cyclic:
        case System::Acyclic: {
            // The sign ties the seam: with 1 the curve ends on the tangent it started with, with
            // -1 on the opposite one.
            const float wrap = kind == System::Cyclic ? 1.0f : -1.0f;
            at(0, 0) = 4.0f;
            at(0, 1) = 1.0f;
            at(0, m - 1) = wrap;
            R[0] = kind == System::Cyclic ? ((P[1] - P[0]) + (P[m] - P[m - 1])) * 3.0f
                                          : ((P[1] - P[0]) - (P[m] - P[m - 1])) * 3.0f;
            at(m - 1, 0) = wrap;
            at(m - 1, m - 2) = 1.0f;
            at(m - 1, m - 1) = 4.0f;
            R[m - 1] = (P[m] - P[m - 2]) * 3.0f;
            break;
        }
    }
    // M is replaced by its inverse, which the loop below multiplies by R. A singular matrix
    // returns here, before Adopt has touched the curve.
    if (!GaussianElimination::InvertMatrix(M, m)) return false;
    Table<Vector3> T(static_cast<size_t>(m), Vector3::zero());
    for (int j = 0; j < m; ++j) {
        Vector3 sum = Vector3::zero();
        for (int r = 0; r < m; ++r) sum = sum + R[r] * at(j, r);
        T[j] = sum;
    }
    Table<Vector3> in(static_cast<size_t>(n - 1)), out(static_cast<size_t>(n - 1));
    // Tangent j starts segment j and ends segment j - 1. The j < m tests matter for the closed
    // kinds, where T has only n - 1 entries and the last end tangent is taken from in[0] below.
    for (int j = 0; j <= n - 2 && j < m; ++j) in[j] = T[j];
    for (int j = 1; j <= n - 1 && j < m; ++j) out[j - 1] = T[j];
    if (kind == System::Cyclic) out[m - 1] = in[0];
    if (kind == System::Acyclic) out[m - 1] = in[0] * -1.0f;
    Adopt(positions, times, in, out);
    return true;
}

// Tangents are weighted sums of the chords before and after a point. With tension, continuity and
// bias at 0 each weight is 0.5, so an inner tangent is half the step from the previous point to
// the next; tension 1 makes them all zero.
bool HermiteCurve::InitializeTCB(std::span<const Vector3> positions, std::span<const float> times, float tension,
                                 float continuity, float bias) {
    if (Count != 0 || positions.size() < 3 || times.empty()) return false;
    if (times.size() < positions.size()) return false;
    const int n = static_cast<int>(positions.size());
    const auto& P = positions;
    const Vector3 E = P[n - 1] - P[0];
    const float oneMinusT = 1.0f - tension;
    const float leaveIn = oneMinusT * (1.0f - continuity) * (1.0f + bias) / 2.0f;
    const float leaveOut = oneMinusT * (1.0f + continuity) * (1.0f - bias) / 2.0f;
    const float arriveIn = oneMinusT * (1.0f + continuity) * (1.0f + bias) / 2.0f;
    const float arriveOut = oneMinusT * (1.0f - continuity) * (1.0f - bias) / 2.0f;
    // The first point has no chord before it and the last none after it; E, the chord from first
    // to last point, takes their place.
    auto chordIn = [&](int i) { return i == 0 ? E : P[i] - P[i - 1]; };
    auto chordOut = [&](int i) { return i == n - 1 ? E : P[i + 1] - P[i]; };
    Table<Vector3> in(static_cast<size_t>(n - 1)), out(static_cast<size_t>(n - 1));
    for (int k = 0; k < n - 1; ++k) {
        in[k] = chordIn(k) * leaveIn + chordOut(k) * leaveOut;
        out[k] = chordIn(k + 1) * arriveIn + chordOut(k + 1) * arriveOut;
    }
    Adopt(positions, times, in, out);
    return true;
}

void HermiteCurve::Clean() {
    Positions.clear();
    InTangents.clear();
    OutTangents.clear();
    Times.clear();
    Lengths.clear();
    TotalLength = 0.0f;
    Count = 0;
}

// Lengths stay valid because they are measured over u, not over time. Unlike the set-ups, this
// accepts no surplus times.
bool HermiteCurve::ResetTimes(std::span<const float> times) {
    if (times.size() != Positions.size()) return false;
    Times.assign(times.begin(), times.end());
    return true;
}

// The coefficients meet four conditions: p0 and derivative S at u = 0, p1 and derivative E at u =
// 1. Going from 0 to 1 with zero tangents, B is 3 and A is -2, so u = 0.5 gives 0.75 - 0.25 = 0.5.
CubicPolynomial HermiteCurve::SegmentCubic(int i) const {
    const Vector3& p0 = Positions[i];
    const Vector3& p1 = Positions[i + 1];
    const Vector3& S = InTangents[i];
    const Vector3& E = OutTangents[i];
    Vector3 A = p0 * 2.0f - p1 * 2.0f + S + E;
    Vector3 B = p0 * -3.0f + p1 * 3.0f - S * 2.0f - E;
    return {p0, S, B, A};
}
Vector3 HermiteCurve::SegmentPoint(int i, float u) const { return SegmentCubic(i).Point(u); }
Vector3 HermiteCurve::SegmentVelocity(int i, float u) const { return SegmentCubic(i).Velocity(u); }
Vector3 HermiteCurve::SegmentAcceleration(int i, float u) const { return SegmentCubic(i).Acceleration(u); }
float HermiteCurve::LocalParameter(int i, float t) const { return TimedCubicSegments::LocalParameter(Times, i, t); }

Vector3 HermiteCurve::Evaluate(float t) const {
    if (Count < 2) return Vector3::zero();
    if (t <= Times[0]) return Positions[0];
    if (t >= Times[Count - 1]) return Positions[Count - 1];
    // t is now strictly between the outer keys, and SegmentAt passes over spans of zero length, so
    // ascending keys never make LocalParameter divide by zero. Keys 0, 1, 1, 2 at t = 1 give
    // segment 2 with u = 0.
    int i = TimedCubicSegments::SegmentAt(KeyTimes(), Segments(), t);
    return SegmentPoint(i, LocalParameter(i, t));
}

// On an inner key time this is the start tangent of the later segment. Being per unit of u, the
// result for a segment that spans 2 time units is twice the rate per time unit.
Vector3 HermiteCurve::Velocity(float t) const {
    if (Count < 2) return Vector3::zero();
    if (t <= Times[0]) return InTangents[0];
    if (t >= Times[Count - 1]) return OutTangents[Count - 2];
    int i = TimedCubicSegments::SegmentAt(KeyTimes(), Segments(), t);
    return SegmentVelocity(i, LocalParameter(i, t));
}

Vector3 HermiteCurve::Acceleration(float t) const {
    if (Count < 2) return Vector3::zero();
    if (t <= Times[0]) t = 0.0f;
    else if (t > Times[Count - 1]) t = Times[Count - 1];
    int i = TimedCubicSegments::SegmentEndingAt(KeyTimes(), Segments(), t);
    return SegmentAcceleration(i, LocalParameter(i, t));
}

Vector3 HermiteCurve::Tangent(float t) const { return Velocity(t).normalized(); }

// Takes from the acceleration its part along the velocity, scaled by the squared speed to avoid a
// division. For v = (2, 0, 0) and a = (3, 1, 0) that is (12, 4, 0) - (12, 0, 0), which normalizes
// to (0, 1, 0).
Vector3 HermiteCurve::Normal(float t) const {
    Vector3 v = Velocity(t);
    Vector3 a = Acceleration(t);
    return (a * v.sqrMagnitude() - v * Vector3::Dot(v, a)).normalized();
}

float HermiteCurve::SegmentArcLength(int i, float u1, float u2) const {
    if (u1 >= u2) return 0.0f;
    if (u2 > 1.0f) u2 = 1.0f;
    if (u1 < 0.0f) u1 = 0.0f;
    const float h = u2 - u1;
    float sum = 0.0f;
    // Each node is mapped from [-1, 1] to [u1, u2], and h / 2 scales the sum back. A constant
    // speed of 2 over 0..1 gives 0.5 * (2 * 2) = 2.
    for (int k = 0; k < 5; ++k) sum += kWeights[k] * SegmentVelocity(i, (u1 + u2 + h * kAbscissae[k]) / 2.0f).magnitude();
    return h / 2.0f * sum;
}

float HermiteCurve::ArcLength(float t1, float t2) const {
    return TimedCubicSegments::ArcLength(KeyTimes(), Lengths, t1, t2,
                                         [this](int i, float u1, float u2) { return SegmentArcLength(i, u1, u2); });
}

float HermiteCurve::FindParameterByDistance(float t1, float s) const {
    return TimedCubicSegments::FindParameterByDistance(
        KeyTimes(), TotalLength, t1, s, [this](float a, float b) { return ArcLength(a, b); },
        [this](float t) { return Velocity(t).magnitude(); });
}

bool HermiteCurve::RefreshCurveSegmentArcLengths() {
    if (Count < 2) return false;
    if (Lengths.size() != Count - 1) Lengths.assign(Count - 1, 0.0f);
    TotalLength = 0.0f;
    for (int i = 0; i < Segments(); ++i) {
        Lengths[i] = SegmentArcLength(i, 0.0f, 1.0f);
        TotalLength += Lengths[i];
    }
    return true;
}

bool HermiteCurve::Inverse(HermiteCurve& result) const {
    if (Count == 0) {
        result.Clean();
        return false;
    }
    const int n = static_cast<int>(Count);
    Table<Vector3> points(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) points[i] = Positions[n - 1 - i];
    Table<Vector3> in(static_cast<size_t>(n - 1)), out(static_cast<size_t>(n - 1));
    // Running backwards turns a segment's end tangent into a start tangent and flips its sign.
    // With four points the new segment 0 is the old segment 2, so in[0] is -OutTangents[2].
    for (int i = 0; i < n - 1; ++i) {
        in[i] = OutTangents[n - 2 - i] * -1.0f;
        out[i] = InTangents[n - 2 - i] * -1.0f;
    }
    result.Initialize(points, in, out, Times);
    return true;
}

}  // namespace Ovani
