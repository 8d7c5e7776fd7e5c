/*
 * Samples B-spline curves and their weighted form from control points, a degree and a knot list.
 * Evaluate checks the input, then uses closed formulas for uniform knots at degree 2 or 3, or else
 * steps t through the knot range and calls CalcuratePoint. NURBSCurve reuses that flow: it
 * overrides CalcuratePoint to divide by the summed weights and turns the closed formulas off. The
 * knot count must stay degree + point count + 1, so changes to points or degree go through the
 * setters.
 */
#include "framework/curves/component/BSplineCurves.h"

#include "engine/core/Debug.h"

namespace Curve {

void BSplineCurve::Validate() {
    // Closing the curve and passing through its end points exclude each other; closed wins.
    if (closed) passOnEdge = false;
    if (points) {
        ResetKnots();
        DispatchValueChanged();
    }
}

void BSplineCurve::SetPassOnEdge(bool value) {
    passOnEdge = value;
    Validate();
}

void BSplineCurve::SetDegree(int value) {
    degree = value;
    Validate();
}

std::vector<Vector3> BSplineCurve::CreatePointsAsClosed(const std::vector<Vector3>& source) const {
    std::vector<Vector3> result(source);
    // Repeats the first degree points at the end, wrapping round when there are fewer: a, b with
    // degree 3 becomes a, b, a, b, a. The empty test keeps the modulo from dividing by zero.
    for (int i = 0; !source.empty() && i < degree; ++i) result.push_back(source[i % source.size()]);
    return result;
}

void BSplineCurve::SetPoints(const std::vector<Vector3>& newPoints) {
    points = closed ? CreatePointsAsClosed(newPoints) : newPoints;
    ResetKnots();
}

// Knots rise by 1, but with passOnEdge the first and last degree + 1 are equal, which pulls the
// curve onto its end points. Degree 2 with four points gives 0 0 0 1 2 2 2 instead of 0 to 6.
void BSplineCurve::ResetKnots() {
    if (!points) return;
    const int count = degree + static_cast<int>(points->size()) + 1;
    knots.assign(count > 0 ? static_cast<size_t>(count) : 0, 0.0f);
    float x = 0.0f;
    for (int i = 0; i < count; ++i) {
        knots[i] = x;
        if (passOnEdge && (i < degree || i > count - degree - 2)) continue;
        x += 1.0f;
    }
}

float BSplineCurve::BSplineBasisFunc(int i, int p, float t, const std::vector<float>& k) {
    if (i < 0) throw std::out_of_range("knot index");
    // The span is half-open, so a t on a knot shared by two spans counts once; a t on the very
    // last knot lies in none.
    if (p == 0) return (k.at(i) <= t && t < k.at(i + 1)) ? 1.0f : 0.0f;
    const float da = k.at(i + p) - k.at(i);
    const float db = k.at(i + p + 1) - k.at(i + 1);
    // Repeated knots make a span of zero length, whose term counts as 0 instead of 0 / 0.
    const float a = da == 0.0f ? 0.0f : (t - k[i]) / da;
    const float b = db == 0.0f ? 0.0f : (k[i + p + 1] - t) / db;
    float result = 0.0f;
    if (a != 0.0f) result += a * BSplineBasisFunc(i, p - 1, t, k);
    if (b != 0.0f) result += b * BSplineBasisFunc(i + 1, p - 1, t, k);
    return result;
}

Vector3 BSplineCurve::CalcuratePoint(float t) {
    Vector3 sum = Vector3::zero();
    const int count = static_cast<int>(points->size());
    for (int i = 0; i < count; ++i) sum += (*points)[i] * BSplineBasisFunc(i, degree, t, knots);
    return sum;
}

Vector3 BSplineCurve::CalcurateUniformBSplinePointWithDegree2(int i, float u) const {
    const std::vector<Vector3>& P = *points;
    return P[i] * (0.5f * (u * u - 2.0f * u + 1.0f)) + P[i + 1] * (0.5f * (-2.0f * u * u + 2.0f * u + 1.0f)) +
           P[i + 2] * (0.5f * u * u);
}

// u = 0 gives (P[i] + 4*P[i+1] + P[i+2]) / 6 and u = 1 the same mix one point further on, so
// neighbouring segments join.
Vector3 BSplineCurve::CalcurateUniformBSplinePointWithDegree3(int i, float u) const {
    const std::vector<Vector3>& P = *points;
    const float c = 0.16666667f;
    return (-P[i] + P[i + 1] * 3.0f - P[i + 2] * 3.0f + P[i + 3]) * (c * u * u * u) +
           (P[i] - P[i + 1] * 2.0f + P[i + 2]) * (0.5f * u * u) + (-P[i] + P[i + 2]) * (0.5f * u) +
           (P[i] + P[i + 1] * 4.0f + P[i + 2]) * c;
}

bool BSplineCurve::UsesUniformPath() const { return (degree == 2 || degree == 3) && !PassOnEdge(); }

std::vector<Vector3> BSplineCurve::Evaluate() {
    if (degree < 1) throw CurveError(Messages::kBadDegree);
    if (!points || points->size() < 2 || static_cast<int>(points->size()) < degree + 1)
        throw CurveError(Messages::kNotEnoughPoints);
    if (dividedCount < 1) dividedCount = 1;
    if (degree == 1) return *points;
    const int count = static_cast<int>(points->size());
    std::vector<Vector3> result;
    if (UsesUniformPath()) {
        const int segments = count - degree;
        const int k = FitDividedCount(segments);
        return SampleSegments(segments, k, [&](int i, float u) {
            return degree == 2 ? CalcurateUniformBSplinePointWithDegree2(i, u)
                               : CalcurateUniformBSplinePointWithDegree3(i, u);
        });
    }
    // Only between these two knots do the basis functions sum to 1. For knots 0 0 0 1 2 2 2 with
    // degree 2 and four points the range is 0 to 2, and dividedCount 4 gives five samples 0.5
    // apart.
    const float start = knots.at(degree);
    const float end = knots.at(count);
    const float step = (end - start) / static_cast<float>(dividedCount);
    result.reserve(static_cast<size_t>(dividedCount) + 1);
    for (int i = 0; i <= dividedCount; ++i) {
        float t = start + step * static_cast<float>(i);
        if (!(t < end)) t = end - Epsilon;
        result.push_back(CalcuratePoint(t));
    }
    return result;
}

void NURBSCurve::ResetWeights() {
    if (!points) return;
    weights.assign(points->size() + (closed ? static_cast<size_t>(degree > 0 ? degree : 0) : 0), 1.0f);
}

void NURBSCurve::SetPoints(const std::vector<Vector3>& newPoints) {
    points = closed ? CreatePointsAsClosed(newPoints) : newPoints;
    const size_t count = points->size();
    // Knots and weights set in the editor survive as long as they fit the points.
    if (static_cast<long long>(knots.size()) != degree + static_cast<long long>(count) + 1) ResetKnots();
    const size_t wanted = count + (closed ? static_cast<size_t>(degree > 0 ? degree : 0) : 0);
    if (weights.empty() || weights.size() != wanted) ResetWeights();
}

void NURBSCurve::Validate() {
    if (closed || passOnEdge) {
        Engine::Debug::LogWarning(Messages::kNotSupported);
        // Cleared before the size checks below, so that ResetWeights makes exactly one weight per
        // point.
        closed = false;
        passOnEdge = false;
    }
    float previous = -2147483648.0f;
    for (float knot : knots) {
        // Equal neighbours pass, a falling knot throws: 0 0 1 1 is accepted, 0 2 1 is not. The
        // throw comes before listeners are told of the change.
        if (knot < previous) throw CurveError(Messages::kKnotsOutOfOrder);
        previous = knot;
    }
    if (points) {
        const long long count = static_cast<long long>(points->size());
        if (static_cast<long long>(knots.size()) != degree + count + 1) ResetKnots();
        if (static_cast<long long>(weights.size()) != count) ResetWeights();
    }
    DispatchValueChanged();
}

Vector3 NURBSCurve::CalcuratePoint(float t) {
    Vector3 numerator = Vector3::zero();
    float denominator = 0.0f;
    const int count = static_cast<int>(points->size());
    for (int i = 0; i < count; ++i) {
        // Dividing by the sum of these products makes weights relative: two points with basis 0.5
        // each and weights 1 and 3 count for 1/4 and 3/4. Fewer weights than points make at()
        // throw.
        const float nw = BSplineBasisFunc(i, degree, t, knots) * weights.at(i);
        numerator += (*points)[i] * nw;
        denominator += nw;
    }
    return numerator / denominator;
}

}  // namespace Curve
