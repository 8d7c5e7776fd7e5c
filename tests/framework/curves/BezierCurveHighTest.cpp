/*
 * Checks a piecewise cubic curve against independent calculations. Bernstein and PolylineLength
 * supply reference points and lengths, which are compared with the curve's own evaluation, arc
 * lengths and search by distance. A curve has to be initialized before it is queried, and the
 * tests cover both ways of doing so, with given controls and with controls derived from the
 * points. The last tests cover refused set-ups and input on which the length subdivision might not
 * end by itself.
 */
#include "framework/curves/BezierCurveHigh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using Engine::Vector3;
using Ovani::BezierCurveHigh;

namespace {
// Makes the inherited subdivision helpers public, so the tests can call them directly.
struct Exposed : BezierCurveHigh {
    using BezierCurveHigh::CountSubdivideVerts;
    using BezierCurveHigh::DistanceSquaredBetweenLineAndPoint;
    using BezierCurveHigh::SegmentArcLength;
    using BezierCurveHigh::SubdivideLength;
};

// Bernstein form in double, independent of the power form the curve uses.
Vector3 Bernstein(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, double u) {
    double v = 1 - u;
    Vector3 r;
    for (int k = 0; k < 3; ++k)
        r[k] = float(v * v * v * a[k] + 3 * v * v * u * b[k] + 3 * v * u * u * c[k] + u * u * u * d[k]);
    return r;
}
// Sums 20000 short chords in double. Chords cut corners, so the result approaches the true length
// from below, closely enough for the tolerances used here.
double PolylineLength(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
    double len = 0;
    Vector3 prev = a;
    for (int i = 1; i <= 20000; ++i) {
        Vector3 p = Bernstein(a, b, c, d, i / 20000.0);
        double dx = p.x - prev.x, dy = p.y - prev.y, dz = p.z - prev.z;
        len += std::sqrt(dx * dx + dy * dy + dz * dz);
        prev = p;
    }
    return len;
}
}  // namespace

TEST(BezierCurveHigh, HurricanePathWithDerivedControls) {
    // Four points at 0, 0.3, 0.6 and 1.0 of a 2 s move.
    std::vector<Vector3> P{{0, 0, 0}, {4, 1, 3}, {1, 2, 7}, {-3, 0, 5}};
    std::vector<float> times{0, 0.6f, 1.2f, 2.0f};
    BezierCurveHigh curve;
    ASSERT_TRUE(curve.Initialize(P, times));
    // Two controls for each of the three segments; segment i owns entries 2i and 2i + 1.
    ASSERT_EQ(curve.Controls.size(), 6u);
    // Inner points are passed with the direction of their neighbours.
    EXPECT_EQ(curve.Controls[2], P[1] + (P[2] - P[0]) / 3.0f);
    // Controls 1 and 2 lie at equal distances on opposite sides of P[1], so the curve passes that
    // point without a kink.
    EXPECT_EQ(curve.Controls[1], P[1] - (P[2] - P[0]) / 3.0f);
    // The ends have no outer neighbour, so their control is the nearer inner one shifted by a
    // third of the segment's chord. On x that is 11/3 - 4/3 = 7/3.
    EXPECT_EQ(curve.Controls[0], curve.Controls[1] - (P[1] - P[0]) / 3.0f);
    EXPECT_EQ(curve.Controls[5], curve.Controls[4] + (P[3] - P[2]) / 3.0f);

    double total = 0;
    for (int i = 0; i < 3; ++i) {
        double len = PolylineLength(P[i], curve.Controls[2 * i], curve.Controls[2 * i + 1], P[i + 1]);
        EXPECT_NEAR(curve.Lengths[i], len, 0.02) << i;
        total += len;
    }
    EXPECT_NEAR(curve.TotalLength, total, 0.05);

    for (float t : {0.1f, 0.5f, 0.9f, 1.5f, 1.99f}) {
        int i = t < 0.6f ? 0 : t < 1.2f ? 1 : 2;
        // Time is mapped to 0..1 within its segment: t = 1.5 falls in segment 2 and gives 0.3 /
        // 0.8 = 0.375.
        float u = (t - times[i]) / (times[i + 1] - times[i]);
        Vector3 want = Bernstein(P[i], curve.Controls[2 * i], curve.Controls[2 * i + 1], P[i + 1], u);
        Vector3 got = curve.Evaluate(t);
        EXPECT_NEAR(got.x, want.x, 1e-5f);
        EXPECT_NEAR(got.y, want.y, 1e-5f);
        EXPECT_NEAR(got.z, want.z, 1e-5f);
    }
    // Times outside the range are held at the first and last point.
    EXPECT_EQ(curve.Evaluate(-1), P[0]);
    EXPECT_EQ(curve.Evaluate(2.5f), P[3]);
    // This is the derivative by the segment's own 0..1 parameter. It is not divided by the
    // segment's 0.6 s, so it is not a speed per second.
    EXPECT_EQ(curve.Velocity(0), (curve.Controls[0] - P[0]) * 3.0f);
    Vector3 end = curve.Velocity(3);
    Vector3 want = (P[3] - curve.Controls[5]) * 3.0f;
    EXPECT_NEAR(end.x, want.x, 1e-5f);
    EXPECT_NEAR(end.y, want.y, 1e-5f);
    EXPECT_NEAR(end.z, want.z, 1e-5f);

    for (float s : {1.0f, 5.0f, curve.TotalLength - 0.5f}) {
        // A round trip: distance to time, then back to distance through ArcLength, which has to
        // agree within 0.001.
        float t = curve.FindParameterByDistance(0, s);
        ASSERT_LT(t, 1e30f);
        EXPECT_NEAR(curve.ArcLength(0, t), s, 0.001f);
    }
}

TEST(BezierCurveHigh, StraightLineAndSubdivisionPieces) {
    std::vector<Vector3> P{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    std::vector<float> times{0, 1, 2, 3};
    Exposed curve;
    ASSERT_TRUE(curve.Initialize(P, times));
    EXPECT_NEAR(curve.TotalLength, 3.0f, 1e-3f);
    // The derived inner control is 1 - 2/3 = 1/3, and taking off another 1/3 puts the first
    // control on the start point itself.
    EXPECT_NEAR(curve.Controls[0].x, 0.0f, 1e-6f);
    EXPECT_NEAR(curve.Controls[5].x, 3.0f, 1e-6f);
    // Derived controls of the middle segment are 1, 5/3, 4/3, 2 on x: x(u) = 1 + 2u - 3u^2 + 2u^3 rises
    // monotonically, so the length from 0.25 to 0.75 is x(0.75) - x(0.25) = 0.3125, not half the segment.
    EXPECT_NEAR(curve.SegmentArcLength(1, 0.25f, 0.75f), 0.3125f, 1e-3f);
    // Reversed bounds give zero, not a negative length.
    EXPECT_EQ(curve.SegmentArcLength(1, 0.75f, 0.25f), 0.0f);
    // Bounds beyond 0..1 are cut to the segment, so the whole segment is measured.
    EXPECT_NEAR(curve.SegmentArcLength(1, -1.0f, 2.0f), curve.Lengths[1], 1e-6f);

    // With evenly spaced controls the parameter runs at constant speed: the middle half is half long.
    std::vector<Vector3> even{{0, 0, 0}, {3, 0, 0}};
    std::vector<Vector3> evenControls{{1, 0, 0}, {2, 0, 0}};
    std::vector<float> evenTimes{0, 1};
    Exposed line;
    ASSERT_TRUE(line.Initialize(even, evenControls, evenTimes));
    EXPECT_NEAR(line.SegmentArcLength(0, 0.25f, 0.75f), 1.5f, 1e-4f);
    EXPECT_NEAR(line.ArcLength(0.25f, 0.75f), 1.5f, 1e-4f);
    // Here x = 3u, so a distance of 1.2 is reached at 1.2 / 3 = 0.4.
    EXPECT_NEAR(line.FindParameterByDistance(0, 1.2f), 0.4f, 1e-3f);
    Vector3 a{2, 2, 2};
    EXPECT_EQ(Exposed::SubdivideLength(a, a, a, a), 0.0f);
    EXPECT_EQ(Exposed::CountSubdivideVerts(P[0], P[1], P[2], P[3]), 1u);
    // The chord is 3 long but the control polygon is 9, so one piece cannot stand for this arch.
    EXPECT_GT(Exposed::CountSubdivideVerts({0, 0, 0}, {0, 3, 0}, {3, 3, 0}, {3, 0, 0}), 1u);
    float tc = -1;
    // The point projects to 2 of 4 along the line, so tc is 0.5 and the squared distance is 3 * 3
    // = 9.
    EXPECT_EQ(Exposed::DistanceSquaredBetweenLineAndPoint({0, 0, 0}, {4, 0, 0}, {2, 3, 0}, tc), 9.0f);
    EXPECT_EQ(tc, 0.5f);
    // The projection falls before the start, so tc is held at 0 and the distance is taken to that
    // end: 1 + 1 = 2.
    EXPECT_EQ(Exposed::DistanceSquaredBetweenLineAndPoint({0, 0, 0}, {4, 0, 0}, {-1, 1, 0}, tc), 2.0f);
    EXPECT_EQ(tc, 0.0f);
    EXPECT_EQ(Exposed::DistanceSquaredBetweenLineAndPoint({0, 0, 0}, {4, 0, 0}, {5, 1, 0}, tc), 2.0f);
    EXPECT_EQ(tc, 1.0f);
}

TEST(BezierCurveHigh, SetUpChecks) {
    std::vector<Vector3> P{{0, 0, 0}, {1, 0, 0}, {2, 1, 0}};
    std::vector<float> times{0, 1, 2};
    std::vector<Vector3> badControls(3), controls(4);
    BezierCurveHigh curve;
    // Three points make two segments and need four controls; three are refused.
    EXPECT_FALSE(curve.Initialize(P, badControls, times));
    std::vector<float> shortTimes{0, 1};
    EXPECT_FALSE(curve.Initialize(P, controls, shortTimes));
    // A single point makes no segment.
    EXPECT_FALSE(curve.Initialize(std::span(P).first(1), std::span(times).first(1)));
    // The refused attempts leave the curve empty, and an empty curve evaluates to zero.
    EXPECT_EQ(curve.Evaluate(1), Vector3::zero());
    ASSERT_TRUE(curve.Initialize(P, times));
    // A curve that is already set up refuses a second Initialize, even with the same valid data.
    EXPECT_FALSE(curve.Initialize(P, times));
    EXPECT_FALSE(curve.ResetTimes(shortTimes));

    // Two points: a straight segment.
    BezierCurveHigh two;
    std::vector<Vector3> Q{{0, 0, 0}, {0, 0, 6}};
    std::vector<float> qt{0, 1};
    ASSERT_TRUE(two.Initialize(Q, qt));
    EXPECT_NEAR(two.TotalLength, 6.0f, 1e-4f);
    EXPECT_NEAR(two.Evaluate(0.5f).z, 3.0f, 1e-5f);
}

TEST(BezierCurveHigh, NonFiniteInputEndsTheLengthSearch) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<Vector3> P{{0, 0, 0}, {nan, 1, 0}, {2, 0, 0}};
    std::vector<float> times{0, 1, 2};
    BezierCurveHigh curve;
    EXPECT_TRUE(curve.Initialize(P, times));  // returns instead of recursing for ever
    // Set-up reports success although the length is unusable, so a caller cannot rely on the
    // return value to detect non-finite points.
    EXPECT_TRUE(std::isnan(curve.TotalLength));
    EXPECT_EQ(Exposed::CountSubdivideVerts({0, 0, 0}, {nan, 1, 0}, {2, 0, 0}, {3, 0, 0}), 1u);

    // Huge coordinates: rounding never lets chord and polygon agree, yet the length search ends.
    std::vector<Vector3> far{{0, 0, 0}, {1e7f, 3e6f, 0}, {2e7f, 0, 1e6f}};
    BezierCurveHigh wide;
    EXPECT_TRUE(wide.Initialize(far, times));
    // The straight distance from the first to the last point is already slightly above 2e7, so any
    // curve joining them must be longer than that.
    EXPECT_GT(wide.TotalLength, 2e7f);
}
