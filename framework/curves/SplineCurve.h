#pragma once
// Natural cubic spline through points at unit parameter spacing, sampled by one fraction.
#include <span>
#include <vector>

#include "engine/math/Maths.h"

namespace Ovani {

class SplineCurve {
public:
    SplineCurve() = default;

    // Rebuilds every coefficient list from the points; may be called again at any time.
    void Initialize(std::span<const Engine::Vector3> points);
    // x = n*t (n the point count): P_k at t = k/n, the last point from t = (n-1)/n on.
    // An empty spline answers the zero vector.
    Engine::Vector3 GetPoint(float t) const;

    std::vector<Engine::Vector3> A, B, C, D, W;
};

}  // namespace Ovani
