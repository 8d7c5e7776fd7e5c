#pragma once
// The polyline, Hermite and Catmull-Rom curve components.
#include "framework/curves/component/CurveBase.h"

namespace Curve {

class StraightLine : public CurveBase {
public:
    std::vector<Vector3> Evaluate() override;
};

class HermiteCurve : public CurveBase {
public:
    // Stores both arrays as they are; Evaluate checks them.
    void SetPoints(const std::vector<Vector3>& points, const std::vector<Vector3>& vectors);
    using CurveBase::SetPoints;
    std::vector<Vector3> Evaluate() override;

    static Vector3 CubicHermiteCurve(const Vector3& p0, const Vector3& v0, const Vector3& p1, const Vector3& v1,
                                     float t);

private:
    std::vector<Vector3> vectors;
};

// Uniform Catmull-Rom, factor 1/2.
class CatmullRomSplineCurve : public CurveBase {
public:
    std::vector<Vector3> Evaluate() override;

    static Vector3 CatmullRom(float t, const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3);
    // From p0 to p1, ending with the Catmull-Rom tangent at p1.
    static Vector3 CatmullRomFirst(float t, const Vector3& p0, const Vector3& p1, const Vector3& p2);
    // From p1 to p2, starting with the Catmull-Rom tangent at p1.
    static Vector3 CatmullRomLast(float t, const Vector3& p0, const Vector3& p1, const Vector3& p2);
};

}  // namespace Curve
