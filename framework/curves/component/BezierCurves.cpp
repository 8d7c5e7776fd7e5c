/*
 * Turns points and handles into samples of a piecewise Bezier curve, plain or weighted. SetPoints
 * derives the degree from the handle count; Evaluate then checks the stored data, fits the sample
 * count to the segments and, for each sample, gathers one segment's control points and blends them
 * at u. The rational curve shares those checks and adds weights stored in the same cyclic order.
 * Setting points alone leaves degree and handles as they were, so the counts can disagree until
 * Evaluate refuses them.
 */
#include "framework/curves/component/BezierCurves.h"

#include <cmath>

namespace Curve {

void BezierCurve::SetPoints(const std::vector<Vector3>& newPoints, const std::vector<Vector3>& newHandles) {
    points = newPoints;
    // Handled apart because the modulo below would divide by zero. Evaluate still refuses an empty
    // list as too few points.
    if (newPoints.empty()) {
        if (!newHandles.empty()) throw CurveError(Messages::kHandlesDoNotFit);
        handles = newHandles;
        degree = 1;
        return;
    }
    // On a misfit the old handles and degree stay, although points is already replaced.
    if (newHandles.size() % newPoints.size() != 0) throw CurveError(Messages::kHandlesDoNotFit);
    handles = newHandles;
    // Four points with eight handles give 8 / 4 + 1 = 3, a cubic; no handles give 1.
    degree = static_cast<int>(newHandles.size() / newPoints.size()) + 1;
}

std::vector<Vector3> BezierCurve::GetPartLinePoints(int index) const {
    const std::vector<Vector3>& P = *points;
    const int count = static_cast<int>(P.size());
    const int handleCount = static_cast<int>(handles.size());
    std::vector<Vector3> part;
    part.reserve(static_cast<size_t>(degree) + 1);
    part.push_back(P[index % count]);
    // With degree 3 and 8 handles, segment 0 takes handles 1 and 2, and segment 3 of a closed
    // curve takes 7 and then 8 % 8 = 0. The handleCount test also keeps the modulo from a zero
    // divisor.
    for (int i = 0; handleCount > 0 && i <= degree - 2; ++i) part.push_back(handles[(index * (degree - 1) + 1 + i) % handleCount]);
    part.push_back(P[(index + 1) % count]);
    return part;
}

Vector3 BezierCurve::CalcuratePoint(const std::vector<Vector3>& partLinePoints, float t) const {
    return GetPoint(partLinePoints, t);
}

float BezierCurve::Factorial(int n) {
    float result = 1.0f;
    for (int i = 2; i <= n; ++i) result *= static_cast<float>(i);
    return result;
}

float BezierCurve::Biominal(int n, int k) { return Factorial(n) / (Factorial(k) * Factorial(n - k)); }

float BezierCurve::Bernstein(int n, int i, float t) {
    // pow(0, 0) yields 1, so at t = 0 the first basis value is 1 and the others are 0.
    return Biominal(n, i) * std::pow(t, static_cast<float>(i)) * std::pow(1.0f - t, static_cast<float>(n - i));
}

Vector3 BezierCurve::GetPointWithDegree2(const std::vector<Vector3>& P, float t) {
    if (P.size() != 3) throw CurveError(Messages::kDegree2NeedsThree);
    const float s = 1.0f - t;
    return P[0] * (s * s) + P[1] * (2.0f * s * t) + P[2] * (t * t);
}

Vector3 BezierCurve::GetPointsWithDegree3(const std::vector<Vector3>& P, float t) {
    if (P.size() != 4) throw CurveError(Messages::kDegree3NeedsFour);
    const float s = 1.0f - t;
    return P[0] * (s * s * s) + P[1] * (3.0f * s * s * t) + P[2] * (3.0f * s * t * t) + P[3] * (t * t * t);
}

Vector3 BezierCurve::GetPoint(const std::vector<Vector3>& P, float t) {
    if (P.size() < 3) throw CurveError(Messages::kThreeOrMorePoints);
    if (P.size() == 3) return GetPointWithDegree2(P, t);
    if (P.size() == 4) return GetPointsWithDegree3(P, t);
    const int n = static_cast<int>(P.size()) - 1;
    Vector3 sum = Vector3::zero();
    for (int i = 0; i <= n; ++i) sum += P[i] * Bernstein(n, i, t);
    return sum;
}

template <class Sample>
std::vector<Vector3> BezierCurve::EvaluateWith(Sample&& sample) {
    if (!points || points->size() < 2) throw CurveError(Messages::kNotEnoughPoints);
    const std::vector<Vector3>& P = *points;
    // Compared as signed numbers: degree 0, the value before any handles are set, makes the right
    // side negative, which no handle count equals.
    if (static_cast<long long>(handles.size()) != static_cast<long long>(P.size()) * (degree - 1))
        throw CurveError(Messages::kHandleCountDoesNotFit);
    const int segments = static_cast<int>(P.size()) - 1 + (closed ? 1 : 0);
    const int k = FitDividedCount(segments);
    // One sample per segment lands on the points themselves, so neither handles nor weights are
    // read.
    if (k == 1) return Corners();
    return SampleSegments(segments, k, sample);
}

std::vector<Vector3> BezierCurve::Evaluate() {
    return EvaluateWith([this](int segment, float u) { return CalcuratePoint(GetPartLinePoints(segment), u); });
}

void RationalBezierCurve::SetPoints(const std::vector<Vector3>& newPoints, const std::vector<Vector3>& newHandles,
                                    const std::vector<float>& newWeights) {
    BezierCurve::SetPoints(newPoints, newHandles);
    // Points and handles are already replaced when this throws; the old weights stay.
    if (newWeights.size() != newHandles.size() + newPoints.size()) throw CurveError(Messages::kHandleWeightCountDiffers);
    weights = newWeights;
}

std::vector<float> RationalBezierCurve::GetPartWeights(int index) const {
    std::vector<float> part;
    if (weights.empty()) return part;  // the sampler then reports the mismatch
    const int count = static_cast<int>(weights.size());
    part.reserve(static_cast<size_t>(degree) + 1);
    // With degree 3 each point has 3 weights, and segment 0 reads 1 to 4: point 0, its second
    // handle, the first handle of point 1, point 1.
    for (int i = 0; i <= degree; ++i) part.push_back(weights[(index * degree + 1 + i) % count]);
    return part;
}

Vector3 RationalBezierCurve::GetPointWithWeights(const std::vector<Vector3>& P, const std::vector<float>& w, float t) {
    if (P.size() < 3) throw CurveError(Messages::kThreeOrMorePoints);
    if (P.size() != w.size()) throw CurveError(Messages::kWeightCountDiffers);
    const int n = static_cast<int>(P.size()) - 1;
    Vector3 numerator = Vector3::zero();
    float denominator = 0.0f;
    for (int i = 0; i <= n; ++i) {
        const float bw = Bernstein(n, i, t) * w[i];
        numerator += P[i] * bw;
        denominator += bw;
    }
    // With all weights equal to 1 the denominator is the sum of the basis values, 1, and the
    // result matches the plain curve.
    return numerator / denominator;
}

Vector3 RationalBezierCurve::CalcuratePoint(const std::vector<Vector3>& partLinePoints,
                                            const std::vector<float>& partWeights, float t) const {
    return GetPointWithWeights(partLinePoints, partWeights, t);
}

std::vector<Vector3> RationalBezierCurve::Evaluate() {
    return EvaluateWith([this](int segment, float u) {
        return CalcuratePoint(GetPartLinePoints(segment), GetPartWeights(segment), u);
    });
}

}  // namespace Curve
