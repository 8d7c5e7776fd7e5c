/*
 * Runs a chain of cubic Bezier segments through timed points and answers queries by time or by
 * distance. Both Initialize overloads check their input and end in Adopt, which stores the data,
 * each segment's length and their sum. Position, velocity and acceleration queries find the
 * segment for a time, convert the time to a local parameter and evaluate that segment's
 * polynomial. Length queries instead cut the control points and halve the piece until it is nearly
 * straight. Segment i uses Positions[i], Controls[2i], Controls[2i + 1] and Positions[i + 1].
 */
#include "framework/curves/BezierCurveHigh.h"

#include <cmath>

namespace Ovani {

using Engine::Vector3;

namespace {
// Finite input flattens long before this (a piece is then 1/65536 of its segment); the cap keeps
// huge coordinates, whose rounding never lets chord and polygon agree, from splitting without end.
constexpr int kMaxSubdivisionDepth = 16;

struct Cubic {
    Vector3 q0, q1, q2, q3;
};
// de Casteljau split at u: left piece spans 0..u, right piece u..1.
void Split(const Cubic& c, float u, Cubic& left, Cubic& right) {
    Vector3 a = Vector3::LerpUnclamped(c.q0, c.q1, u), b = Vector3::LerpUnclamped(c.q1, c.q2, u), d = Vector3::LerpUnclamped(c.q2, c.q3, u);
    Vector3 e = Vector3::LerpUnclamped(a, b, u), f = Vector3::LerpUnclamped(b, d, u);
    Vector3 g = Vector3::LerpUnclamped(e, f, u);
    // g is the curve's own point at u and belongs to both pieces, so they meet without a gap.
    left = {c.q0, a, e, g};
    right = {g, f, d, c.q3};
}
inline Vector3 Mid(const Vector3& a, const Vector3& b) { return (a + b) * 0.5f; }
}  // namespace

void BezierCurveHigh::Adopt(std::span<const Vector3> positions, std::vector<Vector3> controls,
                            std::span<const float> times) {
    // Count comes first because Segments() depends on it, and points and controls must be in place
    // before SegmentArcLength reads them. Callers guarantee two positions or more; with none,
    // Count - 1 would wrap to a huge unsigned size.
    Count = static_cast<uint32_t>(positions.size());
    Positions.assign(positions.begin(), positions.end());
    Controls = std::move(controls);
    Times.assign(times.begin(), times.end());
    Lengths.assign(Count - 1, 0.0f);
    TotalLength = 0.0f;
    for (int i = 0; i < Segments(); ++i) {
        Lengths[i] = SegmentArcLength(static_cast<uint32_t>(i), 0.0f, 1.0f);
        TotalLength += Lengths[i];
    }
}

bool BezierCurveHigh::Initialize(std::span<const Vector3> positions, std::span<const Vector3> controls,
                                 std::span<const float> times) {
    // A nonzero Count means the curve is already filled; the call then fails and leaves it
    // untouched until Clean is called. Each segment needs two inner controls, so 4 points take 6
    // controls and 4 times.
    if (Count != 0 || positions.size() < 2) return false;
    if (controls.size() != 2 * (positions.size() - 1) || times.size() != positions.size()) return false;
    Adopt(positions, std::vector<Vector3>(controls.begin(), controls.end()), times);
    return true;
}

bool BezierCurveHigh::Initialize(std::span<const Vector3> positions, std::span<const float> times) {
    if (Count != 0 || positions.size() < 2 || times.size() != positions.size()) return false;
    const int n = static_cast<int>(positions.size());
    const auto& P = positions;
    std::vector<Vector3> C(static_cast<size_t>(2 * (n - 1)), Vector3::zero());
    if (n == 2) {
        // A single segment has no neighbours to borrow a direction from: keep it straight.
        C[0] = P[0] + (P[1] - P[0]) / 3.0f;
        C[1] = P[1] - (P[1] - P[0]) / 3.0f;
    } else {
        // Both controls around an inner point lie along the line between its neighbours, a third
        // of that vector away, so the velocity in the local parameter matches on both sides of the
        // joint. The conditions skip the two outermost controls, which lack a neighbour. For
        // values 0, 3, 9 on one axis, C[1] = 3 - 9/3 = 0 and C[2] = 3 + 9/3 = 6.
        for (int k = 0; k <= n - 2; ++k) {
            if (k >= 1) C[2 * k] = P[k] + (P[k + 1] - P[k - 1]) / 3.0f;
            if (k <= n - 3) C[2 * k + 1] = P[k + 1] - (P[k + 2] - P[k]) / 3.0f;
        }
        // The outermost controls are their inner partners shifted by a third of the chord, so they
        // must come after the loop. With 0, 3, 9 again, C[0] = 0 - 1 = -1 and C[3] = 6 + 2 = 8.
        C[0] = C[1] - (P[1] - P[0]) / 3.0f;
        C[2 * n - 3] = C[2 * n - 4] + (P[n - 1] - P[n - 2]) / 3.0f;
    }
    Adopt(positions, std::move(C), times);
    return true;
}

void BezierCurveHigh::Clean() {
    Positions.clear();
    Controls.clear();
    Times.clear();
    Lengths.clear();
    TotalLength = 0.0f;
    Count = 0;
}

// Lengths and TotalLength depend on the shape alone, so they stay valid when only the times
// change. A wrong number of times is refused before anything is overwritten.
bool BezierCurveHigh::ResetTimes(std::span<const float> times) {
    if (times.size() != Positions.size()) return false;
    Times.assign(times.begin(), times.end());
    return true;
}

CubicPolynomial BezierCurveHigh::SegmentCubic(int i) const {
    const Vector3& q0 = Positions[i];
    const Vector3& q1 = Controls[2 * i];
    const Vector3& q2 = Controls[2 * i + 1];
    const Vector3& q3 = Positions[i + 1];
    Vector3 L = q1 * 3.0f - q0 * 3.0f;
    Vector3 K = q2 * 3.0f - q1 * 6.0f + q0 * 3.0f;
    Vector3 J = q3 - q2 * 3.0f + q1 * 3.0f - q0;
    return {q0, L, K, J};
}
Vector3 BezierCurveHigh::SegmentPoint(int i, float u) const { return SegmentCubic(i).Point(u); }
Vector3 BezierCurveHigh::SegmentVelocity(int i, float u) const { return SegmentCubic(i).Velocity(u); }
Vector3 BezierCurveHigh::SegmentAcceleration(int i, float u) const { return SegmentCubic(i).Acceleration(u); }

int BezierCurveHigh::SegmentAt(float t) const { return TimedCubicSegments::SegmentAt(KeyTimes(), Segments(), t); }

Vector3 BezierCurveHigh::Evaluate(float t) const {
    if (Count < 2) return Vector3::zero();
    if (t <= Times[0]) return Positions[0];
    if (t >= Times[Count - 1]) return Positions[Count - 1];
    int i = SegmentAt(t);
    return SegmentPoint(i, LocalParameter(i, t));
}

Vector3 BezierCurveHigh::Velocity(float t) const {
    if (Count < 2) return Vector3::zero();
    // Outside the time range the velocity at the nearer end is returned, not zero, although
    // Evaluate holds the position there.
    if (t <= Times[0]) return SegmentVelocity(0, 0.0f);
    if (t >= Times[Count - 1]) return SegmentVelocity(Segments() - 1, 1.0f);
    int i = SegmentAt(t);
    return SegmentVelocity(i, LocalParameter(i, t));
}

Vector3 BezierCurveHigh::Acceleration(float t) const {
    if (Count < 2) return Vector3::zero();
    if (t <= Times[0]) return SegmentAcceleration(0, 0.0f);
    if (t >= Times[Count - 1]) return SegmentAcceleration(Segments() - 1, 1.0f);
    int i = SegmentAt(t);
    return SegmentAcceleration(i, LocalParameter(i, t));
}

float BezierCurveHigh::SegmentArcLength(uint32_t i, float u1, float u2) const {
    if (u1 >= u2) return 0.0f;
    if (u1 < 0.0f) u1 = 0.0f;
    if (u2 > 1.0f) u2 = 1.0f;
    if (u1 >= u2) return 0.0f;  // both below 0 or above 1: nothing of the segment is covered
    const int k = static_cast<int>(i);
    Cubic whole{Positions[k], Controls[2 * k], Controls[2 * k + 1], Positions[k + 1]};
    Cubic left, right, piece, unused;
    // The first cut rescales what remains, so u1 must be divided by u2: for 0.25 to 0.75 the
    // second cut falls at 1/3 of the left piece. The checks above leave u2 greater than zero.
    Split(whole, u2, left, right);
    Split(left, u1 / u2, unused, piece);
    return SubdivideLength(piece.q0, piece.q1, piece.q2, piece.q3);
}

float BezierCurveHigh::SubdivideLength(const Vector3& P0, const Vector3& P1, const Vector3& P2, const Vector3& P3) {
    return SubdivideLengthAt(P0, P1, P2, P3, 0);
}

float BezierCurveHigh::SubdivideLengthAt(const Vector3& P0, const Vector3& P1, const Vector3& P2,
                                         const Vector3& P3, int depth) {
    float chord = (P3 - P0).magnitude();
    float polygon = (P1 - P0).magnitude() + (P2 - P1).magnitude() + (P3 - P2).magnitude();
    // A Bezier piece is at least as long as its chord and at most as long as its control polygon,
    // so once the two nearly agree their average is taken. The limit is absolute, about 0.032
    // units per piece: chord 4 and polygon 4.02 give 0.0004 and a length of 4.01.
    float diff = chord - polygon;
    // A non-finite polygon never flattens: report its length as it stands (NaN or infinity).
    if (!std::isfinite(diff) || diff * diff < 0.001f || depth >= kMaxSubdivisionDepth)
        return (chord + polygon) / 2.0f;
    Vector3 a = Mid(P0, P1), b = Mid(P1, P2), c = Mid(P2, P3);
    Vector3 d = Mid(a, b), e = Mid(b, c);
    Vector3 m = Mid(d, e);
    return SubdivideLengthAt(P0, a, d, m, depth + 1) + SubdivideLengthAt(m, e, c, P3, depth + 1);
}

uint32_t BezierCurveHigh::CountSubdivideVerts(const Vector3& P0, const Vector3& P1, const Vector3& P2,
                                              const Vector3& P3) {
    return CountSubdivideVertsAt(P0, P1, P2, P3, 0);
}

uint32_t BezierCurveHigh::CountSubdivideVertsAt(const Vector3& P0, const Vector3& P1, const Vector3& P2,
                                                const Vector3& P3, int depth) {
    float t_c = 0.0f;
    // Flatness is judged here by how far the inner controls lie from the chord, not by length. A
    // flat piece counts 1 and a split adds 1 to its halves, so one split into two flat halves
    // gives 3.
    const Vector3 direction = P3 - P0;
    const float d1 = DistanceSquaredBetweenLineAndPoint(P0, direction, P1, t_c);
    const float d2 = DistanceSquaredBetweenLineAndPoint(P0, direction, P2, t_c);
    if ((d1 < 1e-6f && d2 < 1e-6f) || !std::isfinite(d1) || !std::isfinite(d2) || depth >= kMaxSubdivisionDepth)
        return 1;
    Vector3 a = Mid(P0, P1), b = Mid(P1, P2), c = Mid(P2, P3);
    Vector3 d = Mid(a, b), e = Mid(b, c);
    Vector3 m = Mid(d, e);
    return CountSubdivideVertsAt(P0, a, d, m, depth + 1) + CountSubdivideVertsAt(m, e, c, P3, depth + 1) + 1;
}

float BezierCurveHigh::DistanceSquaredBetweenLineAndPoint(const Vector3& lineOrigin, const Vector3& lineDirection,
                                                          const Vector3& point, float& t_c) {
    Vector3 v = point - lineOrigin;
    float d = Vector3::Dot(v, lineDirection);
    // The nearest point is kept between lineOrigin and lineOrigin + lineDirection. A zero
    // direction also ends here, with d = 0, so the division by e further down never meets a zero.
    if (d <= 0.0f) {
        t_c = 0.0f;
        return Vector3::Dot(v, v);
    }
    float e = Vector3::Dot(lineDirection, lineDirection);
    if (d >= e) {
        t_c = 1.0f;
        return e + Vector3::Dot(v, v) - 2.0f * d;
    }
    // Pythagoras, without building the nearest point: for direction (4, 0, 0) and v = (1, 2, 0), d
    // = 4, e = 16 and t_c = 0.25, giving 5 - 1 = 4.
    t_c = d / e;
    return Vector3::Dot(v, v) - d * t_c;
}

float BezierCurveHigh::ArcLength(float t1, float t2) const {
    // The callback measures part of a segment with the same subdivision that filled Lengths, so
    // partial and whole segments are measured alike.
    return TimedCubicSegments::ArcLength(KeyTimes(), Lengths, t1, t2, [this](int i, float u1, float u2) {
        return SegmentArcLength(static_cast<uint32_t>(i), u1, u2);
    });
}

float BezierCurveHigh::FindParameterByDistance(float t1, float s) const {
    return TimedCubicSegments::FindParameterByDistance(
        KeyTimes(), TotalLength, t1, s, [this](float a, float b) { return ArcLength(a, b); },
        [this](float t) { return Velocity(t).magnitude(); });
}

}  // namespace Ovani
