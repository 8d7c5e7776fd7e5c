/*
 * Tests a natural cubic spline whose Initialize computes per-point coefficients A, B, C and D that
 * GetPoint evaluates. The parameter is scaled by the number of points, not of segments, so point k
 * of n lies at k / n and the curve ends before t = 1. Small inputs are checked by exact values, a
 * larger one by the smoothness conditions between neighbouring segments.
 */
#include "framework/curves/SplineCurve.h"

#include <gtest/gtest.h>

#include <vector>

using Engine::Vector3;
using Ovani::SplineCurve;

TEST(SplineCurve, SmallCases) {
    SplineCurve one;
    std::vector<Vector3> p1{{1, 2, 3}};
    one.Initialize(p1);
    for (float t : {-1.0f, 0.0f, 0.5f, 1.0f, 3.0f}) EXPECT_EQ(one.GetPoint(t), p1[0]);

    SplineCurve two;
    std::vector<Vector3> p2{{0, 0, 0}, {4, 2, 0}};
    two.Initialize(p2);
    EXPECT_EQ(two.GetPoint(0), p2[0]);
    EXPECT_EQ(two.GetPoint(0.25f), Vector3(2, 1, 0));
    // With two points, t = 0.25 scales to 0.5, the middle of the only segment. The end is reached
    // at t = 0.5 and held from there on.
    EXPECT_EQ(two.GetPoint(0.5f), p2[1]);
    EXPECT_EQ(two.GetPoint(0.8f), p2[1]);

    SplineCurve three;
    std::vector<Vector3> p3{{0, 0, 0}, {1, 0, 2}, {2, 0, 4}};
    three.Initialize(p3);
    // Evenly spaced points on a line need no bending, so only the linear coefficients remain.
    for (auto& c : three.C) EXPECT_EQ(c, Vector3::zero());
    for (auto& d : three.D) EXPECT_EQ(d, Vector3::zero());
    EXPECT_EQ(three.GetPoint(1.0f / 6.0f), Vector3(0.5f, 0, 1));
    EXPECT_EQ(three.GetPoint(1), p3[2]);
    EXPECT_EQ(three.GetPoint(2), p3[2]);
    EXPECT_EQ(three.GetPoint(-1.0f / 3.0f), Vector3(-1, 0, -2));  // extrapolates the first segment
}

TEST(SplineCurve, NaturalSplineConditions) {
    std::vector<Vector3> P{{0, 0, 0}, {1, 3, 0}, {3, -1, 2}, {4, 4, 1}, {6, 0, 0}};
    SplineCurve s;
    s.Initialize(P);
    const int n = 5;
    ASSERT_EQ(s.A.size(), 5u);
    ASSERT_EQ(s.W.size(), 4u);
    for (int k = 0; k < n; ++k) {
        Vector3 at = s.GetPoint(float(k) / n);
        EXPECT_NEAR(at.x, P[k].x, 1e-5f);
        EXPECT_NEAR(at.y, P[k].y, 1e-5f);
        EXPECT_NEAR(at.z, P[k].z, 1e-5f);
    }
    // Zero curvature at both ends, continuous first and second derivatives at inner knots.
    EXPECT_EQ(s.C[0], Vector3::zero());
    EXPECT_EQ(s.C[4], Vector3::zero());
    for (int j = 1; j < 4; ++j) {
        // A segment is A + Bu + Cu² + Du³. At u = 1 its derivatives are B + 2C + 3D and 2C + 6D,
        // which must equal B and 2C of the next segment at u = 0.
        Vector3 d1 = s.B[j - 1] + s.C[j - 1] * 2.0f + s.D[j - 1] * 3.0f;
        Vector3 d2 = s.C[j - 1] * 2.0f + s.D[j - 1] * 6.0f;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(d1[k], s.B[j][k], 1e-4f);
            EXPECT_NEAR(d2[k], 2.0f * s.C[j][k], 1e-4f);
        }
    }
    // Re-initialising replaces every list.
    std::vector<Vector3> Q{{0, 0, 0}, {1, 1, 1}};
    s.Initialize(Q);
    EXPECT_EQ(s.A.size(), 2u);
    EXPECT_EQ(s.W.size(), 1u);
    EXPECT_EQ(s.GetPoint(0.5f), Q[1]);
}

TEST(SplineCurve, UninitialisedAnswersZero) {
    SplineCurve s;
    EXPECT_EQ(s.GetPoint(0.5f), Vector3::zero());
    // Initialising with no points leaves the curve answering zero, just as before any set-up.
    s.Initialize({});
    EXPECT_EQ(s.GetPoint(0.5f), Vector3::zero());
}
