#pragma once
// The quadratic and cubic Bezier point formulas for curved moves (items, bullets, enemies, the
// ball's return). t is not clamped: values outside 0..1 extrapolate.
#include "engine/math/Vector.h"

namespace Framework::Utility {

class BezierCurve {
public:
    static Engine::Vector3 GetPoint2(const Engine::Vector3& p0, const Engine::Vector3& p1, const Engine::Vector3& p2,
                                     float t) {
        const float c = 1.0f - t;
        return (c * c) * p0 + (c * 2.0f * t) * p1 + (t * t) * p2;
    }
    static Engine::Vector3 GetPoint3(const Engine::Vector3& p0, const Engine::Vector3& p1, const Engine::Vector3& p2,
                                     const Engine::Vector3& p3, float t) {
        const float c = 1.0f - t;
        return (c * (c * c)) * p0 + (c * (c * 3.0f) * t) * p1 + (c * 3.0f * t * t) * p2 + (t * t * t) * p3;
    }
};

}  // namespace Framework::Utility
