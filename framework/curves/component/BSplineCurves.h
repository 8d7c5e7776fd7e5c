#pragma once
// B-spline and NURBS curve components (Cox-de Boor basis).
#include "framework/curves/component/CurveBase.h"

namespace Curve {

class BSplineCurve : public CurveBase {
public:
    // Back-off from the end of the knot span, so that the last sample lies inside it.
    static constexpr float Epsilon = 0.000001f;

    BSplineCurve() = default;

    int degree = 3;
    bool passOnEdge = false;
    std::vector<float> knots;

    void Validate() override;
    void SetPoints(const std::vector<Vector3>& points) override;
    std::vector<Vector3> Evaluate() override;

    virtual bool PassOnEdge() const { return passOnEdge; }
    virtual void SetPassOnEdge(bool value);
    virtual Vector3 CalcuratePoint(float t);

    int Degree() const { return degree; }
    void SetDegree(int value);

    void ResetKnots();
    std::vector<Vector3> CreatePointsAsClosed(const std::vector<Vector3>& points) const;
    Vector3 CalcurateUniformBSplinePointWithDegree2(int i, float t) const;
    Vector3 CalcurateUniformBSplinePointWithDegree3(int i, float t) const;

    // Knots out of range throw std::out_of_range rather than read past the array.
    static float BSplineBasisFunc(int i, int degree, float t, const std::vector<float>& knots);

protected:
    // The closed-form path for degree 2 and 3 belongs to the plain B-spline only.
    virtual bool UsesUniformPath() const;
};

class NURBSCurve : public BSplineCurve {
public:
    std::vector<float> weights;

    void Validate() override;
    void SetPoints(const std::vector<Vector3>& points) override;
    Vector3 CalcuratePoint(float t) override;

    void ResetWeights();
    Vector3 GetPoint(float t) { return CalcuratePoint(t); }

protected:
    bool UsesUniformPath() const override { return false; }
};

}  // namespace Curve
