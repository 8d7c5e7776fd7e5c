#pragma once
// Piecewise Bezier curve components of any degree, plain and rational.
#include "framework/curves/component/CurveBase.h"

namespace Curve {

class BezierCurve : public CurveBase {
public:
    using CurveBase::SetPoints;
    // Every point owns degree - 1 handles, stored point after point. The points are kept even
    // when the handles do not fit them.
    void SetPoints(const std::vector<Vector3>& points, const std::vector<Vector3>& handles);
    std::vector<Vector3> Evaluate() override;

    int Degree() const { return degree; }
    const std::vector<Vector3>& Handles() const { return handles; }

    // Segment k: point k, the handles of point k but its first, the first handle of point k + 1,
    // point k + 1 (point 0 and handle 0 closing a closed curve).
    std::vector<Vector3> GetPartLinePoints(int index) const;
    Vector3 CalcuratePoint(const std::vector<Vector3>& partLinePoints, float t) const;

    static float Bernstein(int n, int i, float t);
    static float Biominal(int n, int k);
    static float Factorial(int n);
    static Vector3 GetPoint(const std::vector<Vector3>& points, float t);
    static Vector3 GetPointWithDegree2(const std::vector<Vector3>& points, float t);
    static Vector3 GetPointsWithDegree3(const std::vector<Vector3>& points, float t);

protected:
    // Samples every segment with `sample(segment, u)`, after the shared checks.
    template <class Sample>
    std::vector<Vector3> EvaluateWith(Sample&& sample);

    int degree = 0;
    std::vector<Vector3> handles;
};

class RationalBezierCurve : public BezierCurve {
public:
    using BezierCurve::SetPoints;
    // Weights: per point its first handle's, its own, then its remaining handles'.
    void SetPoints(const std::vector<Vector3>& points, const std::vector<Vector3>& handles,
                   const std::vector<float>& weights);
    std::vector<Vector3> Evaluate() override;

    std::vector<float> weights;

    std::vector<float> GetPartWeights(int index) const;
    Vector3 CalcuratePoint(const std::vector<Vector3>& partLinePoints, const std::vector<float>& partWeights,
                           float t) const;
    static Vector3 GetPointWithWeights(const std::vector<Vector3>& points, const std::vector<float>& weights,
                                       float t);
};

}  // namespace Curve
