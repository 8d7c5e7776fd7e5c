/*
 * Evaluates three curves that pass through their points: straight lines, Hermite pieces with a
 * given tangent per point, and Catmull-Rom pieces with tangents taken from neighbouring points.
 * Each Evaluate checks its input first, since the setters accept anything, and then writes the
 * sample count it really used back to dividedCount.
 */
#include "framework/curves/component/SimpleCurves.h"

namespace Curve {

std::vector<Vector3> StraightLine::Evaluate() {
    if (!points || points->size() < 2) throw CurveError(Messages::kNotEnoughPoints);
    std::vector<Vector3> result = *points;
    if (closed) result.push_back((*points)[0]);
    // The requested count is ignored here: four closed points give five results, so 4 is written
    // back.
    dividedCount = static_cast<int>(result.size()) - 1;
    return result;
}

void HermiteCurve::SetPoints(const std::vector<Vector3>& newPoints, const std::vector<Vector3>& newVectors) {
    points = newPoints;
    vectors = newVectors;
}

Vector3 HermiteCurve::CubicHermiteCurve(const Vector3& p0, const Vector3& v0, const Vector3& p1, const Vector3& v1,
                                        float t) {
    // At t = 0 only p0 is left; at t = 1 the terms cancel down to p1, so neighbouring pieces meet.
    // v0 and v1 are the derivatives at the two ends.
    return (p0 * 2.0f - p1 * 2.0f + v0 + v1) * (t * t * t) + (p0 * -3.0f + p1 * 3.0f - v0 * 2.0f - v1) * (t * t) +
           v0 * t + p0;
}

std::vector<Vector3> HermiteCurve::Evaluate() {
    if (!points || points->size() < 2) throw CurveError(Messages::kNotEnoughPoints);
    const std::vector<Vector3>& P = *points;
    if (vectors.size() != P.size()) throw CurveError(Messages::kVectorCountDiffers);
    const int count = static_cast<int>(P.size());
    const int segments = count - 1 + (closed ? 1 : 0);
    const int k = FitDividedCount(segments);
    if (k == 1) return Corners();
    return SampleSegments(segments, k, [&](int s, float u) {
        // The modulo joins the last point to point 0 on a closed curve.
        const int e = (s + 1) % count;
        return CubicHermiteCurve(P[s], vectors[s], P[e], vectors[e], u);
    });
}

Vector3 CatmullRomSplineCurve::CatmullRom(float t, const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                          const Vector3& p3) {
    // Runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape the tangents, (p2 - p0) / 2 and
    // (p3 - p1) / 2.
    return ((-p0 + p1 * 3.0f - p2 * 3.0f + p3) * (t * t * t) + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * (t * t) +
            (-p0 + p2) * t + p1 * 2.0f) *
           0.5f;
}

Vector3 CatmullRomSplineCurve::CatmullRomFirst(float t, const Vector3& p0, const Vector3& p1, const Vector3& p2) {
    return ((p0 - p1 * 2.0f + p2) * (t * t) + (p0 * -3.0f + p1 * 4.0f - p2) * t + p0 * 2.0f) * 0.5f;
}

Vector3 CatmullRomSplineCurve::CatmullRomLast(float t, const Vector3& p0, const Vector3& p1, const Vector3& p2) {
    return ((p0 - p1 * 2.0f + p2) * (t * t) + (-p0 + p2) * t + p1 * 2.0f) * 0.5f;
}

std::vector<Vector3> CatmullRomSplineCurve::Evaluate() {
    if (!points || points->size() < 2) throw CurveError(Messages::kNotEnoughPoints);
    const std::vector<Vector3>& P = *points;
    const int count = static_cast<int>(P.size());
    const int segments = count - 1 + (closed ? 1 : 0);
    const int k = FitDividedCount(segments);
    const float step = 1.0f / static_cast<float>(k);
    // The second modulo is needed because -1 % 4 is -1 in C++: adding 4 gives 3, the last point.
    // At the other end index 5 wraps to 1.
    auto at = [&](int i) -> const Vector3& { return P[((i % count) + count) % count]; };
    std::vector<Vector3> result;
    result.reserve(static_cast<size_t>(dividedCount) + 1);
    for (int i = 0; i < segments; ++i) {
        for (int j = 0; j < k; ++j) {
            const float u = j * step;
            if (!closed && count == 2) {
                // Two open points have no neighbour to borrow a tangent from: a straight piece.
                result.push_back(Vector3::LerpUnclamped(P[0], P[1], u));
            } else if (!closed && i == 0) {
                // Reading P[2] is valid: the branch above has taken the open two-point case, so
                // there are at least three points.
                result.push_back(CatmullRomFirst(u, P[0], P[1], P[2]));
            } else if (!closed && i == count - 2) {
                result.push_back(CatmullRomLast(u, P[i - 1], P[i], P[i + 1]));
            } else {
                result.push_back(CatmullRom(u, at(i - 1), at(i), at(i + 1), at(i + 2)));
            }
        }
    }
    // The loop stops at u = (k - 1) / k, so the end of an open curve is added here.
    if (!closed) result.push_back(P[count - 1]);
    return result;
}

}  // namespace Curve
