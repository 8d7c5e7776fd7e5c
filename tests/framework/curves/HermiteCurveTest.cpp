/*
 * Tests a path of cubic Hermite segments through given points at given times. The helpers rebuild
 * natural tangents and segment lengths in double by other means, and the tests compare the curve's
 * stored arrays and its queries with them. Further tests cover the clamped, cyclic, acyclic and
 * TCB set-ups, reversal, and queries outside the time range. A curve that is already built refuses
 * a new set-up until Clean is called, so most cases use a curve of their own.
 */
#include "framework/curves/HermiteCurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using Engine::Vector3;
using Ovani::HermiteCurve;

namespace {

// Points on a helix of radius 3, turning 0.7 radians and rising 0.25 per step, so all three axes
// carry different data.
std::vector<Vector3> SwirlPoints(int n) {
    std::vector<Vector3> p;
    for (int i = 0; i < n; ++i) {
        float a = i * 0.7f;
        p.push_back({3.0f * std::cos(a), 0.25f * i, 3.0f * std::sin(a)});
    }
    return p;
}
std::vector<float> EvenTimes(int n, float total) {
    std::vector<float> t;
    // The first time is 0 and the last is total; five points over 2 give 0, 0.5, 1, 1.5, 2. n must
    // be at least 2, or the divisor is zero.
    for (int i = 0; i < n; ++i) t.push_back(total * i / (n - 1));
    return t;
}

// Natural end conditions solved independently (Thomas algorithm, double precision).
std::vector<Vector3> NaturalTangents(const std::vector<Vector3>& P) {
    int n = static_cast<int>(P.size());
    std::vector<double> out[3];
    for (int axis = 0; axis < 3; ++axis) {
        // The rows read T(i-1) + 4 T(i) + T(i+1) = 3 (P(i+1) - P(i-1)), which makes the second
        // derivative continuous at inner points. Each axis is solved on its own.
        std::vector<double> a(n, 1), b(n, 4), c(n, 1), d(n);
        b[0] = 2;
        // Zero second derivative at an end leaves 2 T(0) + T(1) = 3 (P(1) - P(0)), and the
        // mirrored row at the other end. At least two points are needed.
        b[n - 1] = 2;
        d[0] = 3.0 * (P[1][axis] - P[0][axis]);
        d[n - 1] = 3.0 * (P[n - 1][axis] - P[n - 2][axis]);
        for (int i = 1; i < n - 1; ++i) d[i] = 3.0 * (P[i + 1][axis] - P[i - 1][axis]);
        // Forward elimination removes the lower diagonal, then the loop below substitutes from the
        // last row back. No pivoting is needed, since each diagonal entry outweighs its
        // neighbours.
        for (int i = 1; i < n; ++i) {
            double w = a[i] / b[i - 1];
            b[i] -= w * c[i - 1];
            d[i] -= w * d[i - 1];
        }
        std::vector<double> x(n);
        x[n - 1] = d[n - 1] / b[n - 1];
        for (int i = n - 2; i >= 0; --i) x[i] = (d[i] - c[i] * x[i + 1]) / b[i];
        out[axis] = x;
    }
    std::vector<Vector3> T;
    for (int i = 0; i < n; ++i) T.push_back({float(out[0][i]), float(out[1][i]), float(out[2][i])});
    return T;
}

// Arc length of one Hermite segment by composite Simpson in double.
double SimpsonLength(Vector3 p0, Vector3 p1, Vector3 s, Vector3 e) {
    auto speed = [&](double u) {
        double sum = 0;
        for (int k = 0; k < 3; ++k) {
            // A and B are the cubic and quadratic coefficients of the segment, so its derivative
            // is s + 2Bu + 3Au². The length is the integral of that vector's magnitude over u from
            // 0 to 1.
            double A = 2 * p0[k] - 2 * p1[k] + s[k] + e[k];
            double B = -3 * p0[k] + 3 * p1[k] - 2 * s[k] - e[k];
            double v = s[k] + 2 * B * u + 3 * A * u * u;
            sum += v * v;
        }
        return std::sqrt(sum);
    };
    // Simpson's rule needs an even number of intervals. The weights run 1, 4, 2, 4, ..., 4, 1,
    // with both ends already in total.
    const int N = 2000;
    double h = 1.0 / N, total = speed(0) + speed(1);
    for (int i = 1; i < N; ++i) total += (i % 2 ? 4 : 2) * speed(i * h);
    return total * h / 3;
}

void ExpectNear(Vector3 a, Vector3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST(HermiteCurve, NaturalNinePointPathMatchesIndependentSolveAndLength) {
    auto P = SwirlPoints(9);
    auto times = EvenTimes(9, 1.5f);
    HermiteCurve curve;
    ASSERT_TRUE(curve.InitializeNatural(P, times));
    ASSERT_EQ(curve.Count, 9u);
    auto T = NaturalTangents(P);
    for (int i = 0; i < 8; ++i) {
        // Segment i starts with the tangent of point i and ends with that of point i + 1, so nine
        // points fill eight entries in each array.
        ExpectNear(curve.InTangents[i], T[i], 2e-4f);
        ExpectNear(curve.OutTangents[i], T[i + 1], 2e-4f);
    }
    double total = 0;
    for (int i = 0; i < 8; ++i) total += SimpsonLength(P[i], P[i + 1], T[i], T[i + 1]);
    EXPECT_NEAR(curve.TotalLength, total, total * 1e-4);
    float sum = 0;
    for (float l : curve.Lengths) sum += l;
    // The total must agree with the stored segment lengths themselves, a tighter check than the
    // one against Simpson's rule.
    EXPECT_FLOAT_EQ(curve.TotalLength, sum);
    EXPECT_NEAR(curve.ArcLength(0, 1.5f), curve.TotalLength, 1e-4f);

    // Points are reached at their times; outside the range the ends hold.
    for (int i = 0; i < 9; ++i) ExpectNear(curve.Evaluate(times[i]), P[i], 1e-5f);
    EXPECT_EQ(curve.Evaluate(-1), P[0]);
    EXPECT_EQ(curve.Evaluate(9), P[8]);

    // Distance search round trip.
    for (float s : {0.5f, 3.0f, 7.25f, curve.TotalLength * 0.9f}) {
        float t = curve.FindParameterByDistance(0, s);
        ASSERT_LT(t, 1e30f) << s;
        EXPECT_NEAR(curve.ArcLength(0, t), s, 0.001f) << s;
    }
    // A distance of zero returns the start parameter unchanged, and a distance longer than the
    // path stops at the last time.
    EXPECT_EQ(curve.FindParameterByDistance(0.3f, 0), 0.3f);
    EXPECT_EQ(curve.FindParameterByDistance(0, curve.TotalLength + 1), 1.5f);
}

TEST(HermiteCurve, SetUpsRefuseBadInputAndKeepTheBuiltCurve) {
    auto P = SwirlPoints(3);
    auto times = EvenTimes(3, 1);
    HermiteCurve curve;
    // Two points are too few for the natural set-up, and missing times are refused as well. Both
    // failures leave the curve unbuilt.
    EXPECT_FALSE(curve.InitializeNatural(std::span(P).first(2), std::span(times).first(2)));
    EXPECT_FALSE(curve.InitializeNatural(P, {}));
    EXPECT_EQ(curve.Count, 0u);
    ASSERT_TRUE(curve.InitializeNatural(P, times));
    EXPECT_FLOAT_EQ(curve.TotalLength, curve.Lengths[0] + curve.Lengths[1]);
    auto before = curve.InTangents;
    auto other = SwirlPoints(5);
    // These points and times are valid; the call fails only because the curve is already built.
    // After Clean below, the same input is accepted.
    EXPECT_FALSE(curve.InitializeNatural(other, EvenTimes(5, 1)));
    EXPECT_EQ(curve.Count, 3u);
    EXPECT_EQ(curve.InTangents, before);

    // Arrays shorter than the points are refused instead of read past their end.
    HermiteCurve fresh;
    std::vector<float> twoTimes{0, 1};
    EXPECT_FALSE(fresh.InitializeNatural(P, twoTimes));
    std::vector<Vector3> oneTangent{Vector3::one()};
    EXPECT_FALSE(fresh.Initialize(P, oneTangent, oneTangent, times));
    EXPECT_FALSE(fresh.InitializeCyclic(P, times));  // cyclic needs four points

    // Queries of an unbuilt curve.
    EXPECT_EQ(fresh.Evaluate(0.5f), Vector3::zero());
    EXPECT_EQ(fresh.Velocity(0.5f), Vector3::zero());
    EXPECT_EQ(fresh.Acceleration(0.5f), Vector3::zero());
    EXPECT_EQ(fresh.ArcLength(0, 1), 0.0f);
    EXPECT_FALSE(fresh.RefreshCurveSegmentArcLengths());

    curve.Clean();
    EXPECT_FALSE(curve.IsCreated());
    EXPECT_TRUE(curve.InitializeNatural(other, EvenTimes(5, 1)));
}

TEST(HermiteCurve, ClampedEndsUseTheGivenTangents) {
    auto P = SwirlPoints(5);
    auto times = EvenTimes(5, 2);
    Vector3 in{1, 2, 3}, out{-4, 0.5f, 2};
    HermiteCurve curve;
    ASSERT_TRUE(curve.InitializeClamped(P, times, in, out));
    // Each segment lasts 0.5, yet the velocity equals the given tangent and not twice it. Velocity
    // is thus taken per unit of the segment's own 0 to 1 parameter, not per unit of time.
    EXPECT_EQ(curve.Velocity(0), in);
    EXPECT_EQ(curve.Velocity(2), out);
    EXPECT_EQ(curve.InTangents[0], in);
    EXPECT_EQ(curve.OutTangents[3], out);
    // Inner tangents satisfy T(r-1) + 4 T(r) + T(r+1) = 3 (P(r+1) - P(r-1)).
    for (int r = 1; r < 4; ++r) {
        // T(r+1) is read from OutTangents[r] because the last point starts no segment: for r = 3
        // it is the tangent of point 4.
        Vector3 lhs = curve.InTangents[r - 1] + curve.InTangents[r] * 4.0f + curve.OutTangents[r];
        ExpectNear(lhs, (P[r + 1] - P[r - 1]) * 3.0f, 1e-4f);
    }
}

TEST(HermiteCurve, ArcLengthBoundaries) {
    auto P = SwirlPoints(4);
    std::vector<float> times{0, 1, 2, 3};
    HermiteCurve curve;
    ASSERT_TRUE(curve.InitializeNatural(P, times));
    // An empty interval, one starting at the end of the curve and one with reversed bounds all
    // measure zero.
    EXPECT_EQ(curve.ArcLength(1.2f, 1.2f), 0.0f);
    EXPECT_EQ(curve.ArcLength(3, 5), 0.0f);
    EXPECT_EQ(curve.ArcLength(2, 1), 0.0f);
    // Ending on an inner point uses the earlier segment up to u = 1: exactly its stored length.
    EXPECT_FLOAT_EQ(curve.ArcLength(0, 1), curve.Lengths[0]);
    EXPECT_FLOAT_EQ(curve.ArcLength(1, 2), curve.Lengths[1]);
    EXPECT_NEAR(curve.ArcLength(0.5f, 2.5f),
                curve.ArcLength(0.5f, 1) + curve.Lengths[1] + curve.ArcLength(2, 2.5f), 1e-5f);
    // Bounds outside 0 to 3 are cut to the curve's range, so the result is the whole length.
    EXPECT_NEAR(curve.ArcLength(-5, 10), curve.TotalLength, 1e-4f);

    std::vector<float> wrong{0, 1};
    // One time per point is required, and a refused call leaves the old times in place.
    EXPECT_FALSE(curve.ResetTimes(wrong));
    EXPECT_TRUE(std::ranges::equal(curve.Times, times));
    std::vector<float> slower{0, 2, 4, 6};
    // New times are accepted on a built curve. Point 1 moves from time 1 to time 2, while the path
    // itself stays the same.
    EXPECT_TRUE(curve.ResetTimes(slower));
    ExpectNear(curve.Evaluate(2), P[1], 1e-6f);
}

TEST(HermiteCurve, CyclicAcyclicAndTcbRules) {
    std::vector<Vector3> P{{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 0}};
    std::vector<float> times{0, 1, 2, 3};
    HermiteCurve cyclic;
    ASSERT_TRUE(cyclic.InitializeCyclic(P, times));
    // The last point repeats the first, so the closing segment must end with the tangent the first
    // one starts with. That leaves three unknown tangents for four points.
    EXPECT_EQ(cyclic.OutTangents[2], cyclic.InTangents[0]);
    // m = 3 system [4 1 1; 1 4 1; 1 1 4] T = R, checked on row 1.
    ExpectNear(cyclic.InTangents[0] + cyclic.InTangents[1] * 4.0f + cyclic.InTangents[2], (P[2] - P[0]) * 3.0f, 1e-5f);

    HermiteCurve acyclic;
    ASSERT_TRUE(acyclic.InitializeAcyclic(P, times));
    // Here the path arrives with the opposite of its starting tangent.
    EXPECT_EQ(acyclic.OutTangents[2], -acyclic.InTangents[0]);

    // Zero tension, continuity and bias: Catmull-Rom tangents at inner points.
    auto Q = SwirlPoints(5);
    HermiteCurve tcb;
    ASSERT_TRUE(tcb.InitializeTCB(Q, EvenTimes(5, 1), 0, 0, 0));
    for (int i = 1; i < 4; ++i) {
        // With all three settings at zero, the arriving and leaving tangents at an inner point are
        // the same half chord between its neighbours.
        ExpectNear(tcb.InTangents[i], (Q[i + 1] - Q[i - 1]) * 0.5f, 1e-6f);
        ExpectNear(tcb.OutTangents[i - 1], (Q[i + 1] - Q[i - 1]) * 0.5f, 1e-6f);
    }
    // The first point lacks an arriving chord: P(n-1) - P0 stands in.
    ExpectNear(tcb.InTangents[0], ((Q[4] - Q[0]) + (Q[1] - Q[0])) * 0.5f, 1e-6f);
    // Full tension flattens every tangent.
    HermiteCurve tight;
    ASSERT_TRUE(tight.InitializeTCB(Q, EvenTimes(5, 1), 1, 0, 0));
    // Tangents scale with 1 - tension, which is zero here.
    for (auto& t : tight.InTangents) EXPECT_EQ(t, Vector3::zero());
}

TEST(HermiteCurve, InverseRunsThePathBackwards) {
    auto P = SwirlPoints(6);
    std::vector<float> times{0, 1, 2, 3, 4, 5};
    HermiteCurve curve, back;
    ASSERT_TRUE(curve.InitializeNatural(P, times));
    ASSERT_TRUE(curve.Inverse(back));
    ASSERT_EQ(back.Count, 6u);
    EXPECT_TRUE(std::ranges::equal(back.Times, times));
    // Time t on the curve corresponds to 5 - t on the reversed one, for instance 1.7 to 3.3. The
    // evenly spaced times read the same in both directions.
    for (float t : {0.0f, 0.4f, 1.7f, 3.2f, 5.0f}) ExpectNear(back.Evaluate(5 - t), curve.Evaluate(t), 1e-5f);
    EXPECT_NEAR(back.TotalLength, curve.TotalLength, 1e-4f);
    // A built result is not rebuilt, yet the call reports true.
    EXPECT_TRUE(curve.Inverse(back));
    HermiteCurve empty;
    // Inverting an unbuilt curve fails and also empties the result, although back held six points
    // before.
    EXPECT_FALSE(empty.Inverse(back));
    EXPECT_EQ(back.Count, 0u);
}

TEST(HermiteCurve, DerivedQueries) {
    // A quarter-circle-like arc: the normal points toward the inside.
    std::vector<Vector3> P{{1, 0, 0}, {0.7071f, 0, 0.7071f}, {0, 0, 1}};
    std::vector<float> times{0, 1, 2};
    HermiteCurve curve;
    ASSERT_TRUE(curve.InitializeNatural(P, times));
    Vector3 n = curve.Normal(1.0f);
    EXPECT_NEAR(n.magnitude(), 1.0f, 1e-5f);
    // Time 1 is the middle point, which lies at distance 1 from the origin, so P[1] is also the
    // outward direction. A unit normal pointing inward gives a dot product near -1.
    EXPECT_LT(Vector3::Dot(n, P[1]), -0.9f);
    EXPECT_NEAR(curve.Tangent(0.5f).magnitude(), 1.0f, 1e-5f);
    // Acceleration clamps the time: before the start it is taken at time 0.
    EXPECT_EQ(curve.Acceleration(-3), curve.Acceleration(0));
    EXPECT_EQ(curve.Acceleration(9), curve.Acceleration(2));
}
