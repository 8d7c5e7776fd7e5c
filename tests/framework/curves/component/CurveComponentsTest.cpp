#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "framework/curves/component/BSplineCurves.h"
#include "framework/curves/component/BezierCurves.h"
#include "framework/curves/component/SimpleCurves.h"

using Engine::Vector3;
using namespace Curve;

namespace {

void ExpectNear(const Vector3& got, const Vector3& want, float tolerance = 1e-5f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

template <class F>
std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const CurveError& e) {
        return e.what();
    }
    return "(no error)";
}

// De Casteljau in double: independent of the Bernstein sums under test.
Vector3 DeCasteljau(std::vector<Vector3> q, double t) {
    std::vector<double> x, y, z;
    for (auto& p : q) x.push_back(p.x), y.push_back(p.y), z.push_back(p.z);
    for (size_t n = q.size(); n > 1; --n)
        for (size_t i = 0; i + 1 < n; ++i) {
            x[i] = x[i] * (1 - t) + x[i + 1] * t;
            y[i] = y[i] * (1 - t) + y[i + 1] * t;
            z[i] = z[i] * (1 - t) + z[i + 1] * t;
        }
    return {float(x[0]), float(y[0]), float(z[0])};
}

const std::vector<Vector3> kFour{{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 2}};

}  // namespace

TEST(CurveComponents, StraightLineCopiesAndCloses) {
    StraightLine line;
    EXPECT_EQ(ErrorOf([&] { line.Evaluate(); }), "必要な数の点が設定されていません。");
    line.SetPoints({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    EXPECT_EQ(line.Evaluate().size(), 3u);
    EXPECT_EQ(line.dividedCount, 2);
    line.closed = true;
    auto closed = line.Evaluate();
    ASSERT_EQ(closed.size(), 4u);
    EXPECT_EQ(closed[3], Vector3(0, 0, 0));
    EXPECT_EQ(line.dividedCount, 3);
}

TEST(CurveComponents, SampleCountRuleTable) {
    // Requested count, segments (points - 1) -> adjusted count.
    struct Case {
        int requested, points, adjusted;
    } cases[] = {{7, 4, 6}, {2, 4, 3}, {100, 4, 99}, {9, 4, 9}, {0, 3, 2}, {-5, 4, 3}};
    for (const Case& c : cases) {
        HermiteCurve curve;
        std::vector<Vector3> p(c.points), v(c.points);
        for (int i = 0; i < c.points; ++i) p[i] = {float(i), 0, 0};
        curve.SetPoints(p, v);
        curve.dividedCount = c.requested;
        auto result = curve.Evaluate();
        EXPECT_EQ(curve.dividedCount, c.adjusted) << c.requested;
        EXPECT_EQ(result.size(), size_t(c.adjusted + 1)) << c.requested;
    }
}

TEST(CurveComponents, BezierSamplesMatchDeCasteljau) {
    // Degree 3 with two points: each point owns two handles.
    std::vector<Vector3> points{{0, 0, 0}, {6, 0, 0}};
    std::vector<Vector3> handles{{9, 9, 9}, {2, 3, 0}, {4, 3, 0}, {8, 8, 8}};
    BezierCurve curve;
    curve.SetPoints(points, handles);
    EXPECT_EQ(curve.Degree(), 3);
    // Segment 0 uses the handles of point 0 but its first, and the first of point 1.
    auto part = curve.GetPartLinePoints(0);
    ASSERT_EQ(part.size(), 4u);
    EXPECT_EQ(part[1], Vector3(2, 3, 0));
    EXPECT_EQ(part[2], Vector3(4, 3, 0));
    curve.dividedCount = 4;
    auto samples = curve.Evaluate();
    ASSERT_EQ(samples.size(), 5u);
    for (int j = 0; j <= 4; ++j) ExpectNear(samples[j], DeCasteljau(part, j / 4.0));

    // General degree (6 control points) against the same independent construction.
    std::vector<Vector3> six{{0, 0, 0}, {1, 3, 0}, {2, -1, 1}, {3, 4, 2}, {5, 0, 1}, {6, 2, 0}};
    for (float t : {0.0f, 0.2f, 0.5f, 0.9f, 1.0f}) ExpectNear(BezierCurve::GetPoint(six, t), DeCasteljau(six, t), 1e-4f);
    ExpectNear(BezierCurve::GetPoint(kFour, 0.3f), DeCasteljau(kFour, 0.3), 1e-5f);
    EXPECT_FLOAT_EQ(BezierCurve::Factorial(5), 120.0f);
    EXPECT_FLOAT_EQ(BezierCurve::Biominal(5, 2), 10.0f);
    EXPECT_FLOAT_EQ(BezierCurve::Bernstein(2, 1, 0.5f), 0.5f);
}

TEST(CurveComponents, ClosedBezierWrapsToFirstPointAndHandle) {
    std::vector<Vector3> points{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}};
    std::vector<Vector3> handles{{-1, -1, 0}, {5, -1, 0}, {5, 5, 0}};  // degree 2: one handle per point
    BezierCurve curve;
    curve.closed = true;
    curve.SetPoints(points, handles);
    auto last = curve.GetPartLinePoints(2);
    ASSERT_EQ(last.size(), 3u);
    EXPECT_EQ(last[1], handles[0]);
    EXPECT_EQ(last[2], points[0]);
    curve.dividedCount = 6;
    auto samples = curve.Evaluate();
    ASSERT_EQ(samples.size(), 7u);
    ExpectNear(samples.back(), points[0]);
    // One sample per segment: the points themselves, the first repeated at the end.
    curve.dividedCount = 3;
    auto copy = curve.Evaluate();
    ASSERT_EQ(copy.size(), 4u);
    EXPECT_EQ(copy[3], points[0]);
}

TEST(CurveComponents, BezierErrors) {
    BezierCurve curve;
    EXPECT_EQ(ErrorOf([&] { curve.SetPoints({{0, 0, 0}, {1, 0, 0}}, {{0, 1, 0}}); }),
              "点とハンドルの数が相応しくありません。");
    EXPECT_EQ(curve.Points()->size(), 2u);  // kept although the handles were refused
    EXPECT_EQ(ErrorOf([&] { curve.Evaluate(); }), "点の数とハンドルの数が相応しくありません。");
    EXPECT_EQ(ErrorOf([&] { curve.SetPoints({}, {{0, 1, 0}}); }), "点とハンドルの数が相応しくありません。");
    curve.SetPoints({}, {});
    EXPECT_EQ(curve.Degree(), 1);
    EXPECT_EQ(ErrorOf([&] { curve.Evaluate(); }), "必要な数の点が設定されていません。");

    // Degree 1: a copy with one sample per segment, an error when more are asked for.
    curve.SetPoints({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}}, {});
    curve.dividedCount = 2;
    EXPECT_EQ(curve.Evaluate().size(), 3u);
    curve.dividedCount = 4;
    EXPECT_EQ(ErrorOf([&] { curve.Evaluate(); }), "点は3つ以上指定する必要があります。");
    EXPECT_EQ(ErrorOf([&] { BezierCurve::GetPointWithDegree2(kFour, 0.5f); }),
              "2次の場合は点の数が3つである必要があります。");
    EXPECT_EQ(ErrorOf([&] { BezierCurve::GetPointsWithDegree3({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, 0.5f); }),
              "3次の場合は点の数が4つである必要があります。");
}

TEST(CurveComponents, RationalBezierWeights) {
    // Unit weights reproduce the plain Bezier; a heavy middle weight pulls toward its handle.
    std::vector<Vector3> points{{0, 0, 0}, {2, 0, 0}};
    std::vector<Vector3> handles{{7, 7, 7}, {1, 2, 0}};  // degree 2; segment 0 takes handle 1
    RationalBezierCurve curve;
    curve.SetPoints(points, handles, {1, 1, 1, 1});
    auto weights = curve.GetPartWeights(0);
    ASSERT_EQ(weights.size(), 3u);
    curve.dividedCount = 2;
    auto plain = curve.Evaluate();
    ExpectNear(plain[1], DeCasteljau({points[0], handles[1], points[1]}, 0.5));
    // Weights per point: first handle's, the point's. Segment 0 reads positions 1, 2, 3.
    curve.SetPoints(points, handles, {9, 1, 3, 1});
    auto pulled = curve.Evaluate();
    // Closed form of a rational quadratic at 1/2: (P0 + 2 w1 H + P2) / (2 + 2 w1) with w1 = 3.
    ExpectNear(pulled[1], (points[0] + handles[1] * 6.0f + points[1]) / 8.0f);

    EXPECT_EQ(ErrorOf([&] { curve.SetPoints(points, handles, {1, 1}); }), "ハンドルと重みの数に違いがあります。");
    EXPECT_EQ(ErrorOf([&] { RationalBezierCurve::GetPointWithWeights(kFour, {1, 1}, 0.5f); }), "点と重みの数が違います。");
    EXPECT_EQ(ErrorOf([&] { RationalBezierCurve::GetPointWithWeights({{0, 0, 0}, {1, 0, 0}}, {1, 1}, 0.5f); }),
              "点は3つ以上指定する必要があります。");
}

TEST(CurveComponents, HermiteSegmentsAndErrors) {
    HermiteCurve curve;
    EXPECT_EQ(ErrorOf([&] { curve.Evaluate(); }), "必要な数の点が設定されていません。");
    curve.SetPoints({{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}});
    EXPECT_EQ(ErrorOf([&] { curve.Evaluate(); }), "点とベクトルの数が一致しません。");
    // p(t) = (2p0 - 2p1 + v0 + v1)t^3 + (-3p0 + 3p1 - 2v0 - v1)t^2 + v0 t + p0, tangents unscaled.
    curve.SetPoints({{0, 0, 0}, {1, 0, 0}}, {{0, 3, 0}, {0, -3, 0}});
    curve.dividedCount = 2;
    auto s = curve.Evaluate();
    ASSERT_EQ(s.size(), 3u);
    ExpectNear(s[1], {0.5f, 0.75f, 0});
    ExpectNear(s[2], {1, 0, 0});
    curve.closed = true;
    curve.dividedCount = 4;
    auto c = curve.Evaluate();
    ASSERT_EQ(c.size(), 5u);
    ExpectNear(c[3], HermiteCurve::CubicHermiteCurve({1, 0, 0}, {0, -3, 0}, {0, 0, 0}, {0, 3, 0}, 0.5f));
    ExpectNear(c[4], {0, 0, 0});
}

TEST(CurveComponents, CatmullRomOpenAndClosed) {
    std::vector<Vector3> P{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
    CatmullRomSplineCurve curve;
    curve.SetPoints(P);
    curve.dividedCount = 6;
    auto open = curve.Evaluate();
    ASSERT_EQ(open.size(), 7u);
    ExpectNear(open[0], P[0]);
    ExpectNear(open[2], P[1]);
    ExpectNear(open[4], P[2]);
    EXPECT_EQ(open[6], P[3]);
    // Inner segment at u = 1/2: (-p0 + 9p1 + 9p2 - p3) / 16.
    ExpectNear(open[3], (P[0] * -1.0f + P[1] * 9.0f + P[2] * 9.0f - P[3]) / 16.0f);
    // The first segment ends with the Catmull-Rom tangent at p1: (p2 - p0) / 2.
    Vector3 d = (CatmullRomSplineCurve::CatmullRomFirst(1.0f, P[0], P[1], P[2]) -
                 CatmullRomSplineCurve::CatmullRomFirst(0.999f, P[0], P[1], P[2])) / 0.001f;
    ExpectNear(d, (P[2] - P[0]) * 0.5f, 2e-3f);

    curve.closed = true;
    curve.dividedCount = 8;
    auto closed = curve.Evaluate();
    ASSERT_EQ(closed.size(), 8u);  // no end sample: the curve returns to its start
    ExpectNear(closed[6], P[3]);
    ExpectNear(closed[1], CatmullRomSplineCurve::CatmullRom(0.5f, P[3], P[0], P[1], P[2]));

    // Two open points: a straight piece.
    CatmullRomSplineCurve two;
    two.SetPoints({{0, 0, 0}, {2, 0, 0}});
    two.dividedCount = 2;
    auto line = two.Evaluate();
    ASSERT_EQ(line.size(), 3u);
    ExpectNear(line[1], {1, 0, 0});
}

TEST(CurveComponents, UniformBSplineClosedForms) {
    // Six points; the uniform cubic sample at u = 0 is (P0 + 4P1 + P2) / 6.
    std::vector<Vector3> P{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}, {3, 2, 0}, {4, 0, 0}, {5, 2, 0}};
    BSplineCurve curve;
    curve.SetPoints(P);
    ASSERT_EQ(curve.knots.size(), 10u);
    curve.dividedCount = 7;
    auto s = curve.Evaluate();
    EXPECT_EQ(curve.dividedCount, 6);  // 3 segments
    ASSERT_EQ(s.size(), 7u);
    ExpectNear(s[0], (P[0] + P[1] * 4.0f + P[2]) / 6.0f);
    ExpectNear(s[6], (P[3] + P[4] * 4.0f + P[5]) / 6.0f);
    // The closed form agrees with the general Cox-de Boor basis on uniform knots 0, 1, 2 ...
    ExpectNear(curve.CalcurateUniformBSplinePointWithDegree3(1, 0.5f), curve.CalcuratePoint(4.5f), 1e-5f);

    curve.SetDegree(2);
    ASSERT_EQ(curve.knots.size(), 9u);
    ExpectNear(curve.CalcurateUniformBSplinePointWithDegree2(0, 0.5f), curve.CalcuratePoint(2.5f), 1e-5f);
    ExpectNear(curve.CalcurateUniformBSplinePointWithDegree2(2, 0.0f), (P[2] + P[3]) * 0.5f);
}

TEST(CurveComponents, GeneralBSplinePathAndKnots) {
    std::vector<Vector3> P{{0, 0, 0}, {1, 2, 0}, {3, 3, 0}, {4, 0, 0}, {6, 1, 0}};
    BSplineCurve curve;
    curve.passOnEdge = true;
    curve.SetPoints(P);
    std::vector<float> clamped{0, 0, 0, 0, 1, 2, 2, 2, 2};
    EXPECT_EQ(curve.knots, clamped);
    curve.dividedCount = 10;
    auto s = curve.Evaluate();
    ASSERT_EQ(s.size(), 11u);
    ExpectNear(s.front(), P.front());
    // The last sample is taken just inside the span (2 - 1e-6): on the last point, nearly.
    ExpectNear(s.back(), P.back(), 1e-4f);
    ExpectNear(s.back(), curve.CalcuratePoint(2.0f - BSplineCurve::Epsilon));
    // Partition of unity on the clamped knots.
    float sum = 0;
    for (int i = 0; i < 5; ++i) sum += BSplineCurve::BSplineBasisFunc(i, 3, 0.7f, curve.knots);
    EXPECT_NEAR(sum, 1.0f, 1e-6f);

    // Closed: the first `degree` points are appended and passOnEdge is cleared by validation.
    BSplineCurve ring;
    ring.closed = true;
    ring.SetPassOnEdge(true);
    EXPECT_FALSE(ring.PassOnEdge());
    ring.SetPoints(P);
    EXPECT_EQ(ring.Points()->size(), 8u);
    EXPECT_EQ((*ring.Points())[7], P[2]);
}

TEST(CurveComponents, BSplineErrorsAndDegreeOne) {
    BSplineCurve curve;
    curve.degree = 0;
    EXPECT_EQ(ErrorOf([&] { curve.Evaluate(); }), "次数の設定が相応しくありません。");
    curve.degree = 3;
    curve.SetPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    EXPECT_EQ(ErrorOf([&] { curve.Evaluate(); }), "必要な数の点が設定されていません。");
    curve.SetDegree(1);
    curve.dividedCount = -3;
    auto same = curve.Evaluate();
    EXPECT_EQ(same, *curve.Points());
    EXPECT_EQ(curve.dividedCount, 1);
}

TEST(CurveComponents, NurbsWeightsValidationAndWarning) {
    std::vector<Vector3> P{{0, 0, 0}, {1, 2, 0}, {3, 3, 0}, {4, 0, 0}, {6, 1, 0}};
    NURBSCurve curve;
    int changed = 0;
    curve.ValueChanged.push_back([&](CurveBase&) { ++changed; });
    curve.SetPoints(P);
    EXPECT_EQ(curve.weights, std::vector<float>(5, 1.0f));
    curve.dividedCount = 4;
    // Unit weights: the same points as the non-rational basis; the general path is always taken.
    auto unit = curve.Evaluate();
    ASSERT_EQ(unit.size(), 5u);
    ExpectNear(unit[2], curve.BSplineCurve::CalcuratePoint(4.0f));  // knots 0..8: samples from 3 to 5

    // Editor knots of the right length survive SetPoints; a heavier weight pulls the curve.
    curve.knots = {0, 0, 0, 0, 1, 2, 2, 2, 2};
    curve.weights = {1, 1, 5, 1, 1};
    curve.SetPoints(P);
    EXPECT_EQ(curve.knots[1], 0.0f);
    EXPECT_EQ(curve.weights[2], 5.0f);
    Vector3 pulled = curve.GetPoint(1.0f);
    Vector3 plain = curve.BSplineCurve::CalcuratePoint(1.0f);
    EXPECT_LT(Vector3::Distance(pulled, P[2]), Vector3::Distance(plain, P[2]));

    Engine::LogCapture log;
    curve.closed = true;
    changed = 0;
    curve.Validate();
    EXPECT_FALSE(curve.closed);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "サポートされていません。knots及びweightsを直接操作する必要があります。"));
    EXPECT_EQ(changed, 1);

    curve.knots = {0, 1, 2, 1, 3, 4, 5, 6, 7};
    EXPECT_EQ(ErrorOf([&] { curve.Validate(); }), "ノットの値が前後のノットより小さい、もしくは大きくなっています。");
    // A wrong knot count is rebuilt by validation, and the event is raised even without points.
    curve.knots = {0, 1};
    curve.Validate();
    EXPECT_EQ(curve.knots.size(), 9u);
    NURBSCurve empty;
    int raised = 0;
    empty.ValueChanged.push_back([&](CurveBase&) { ++raised; });
    empty.Validate();
    EXPECT_EQ(raised, 1);
}
