/*
 * Fits a cubic A + B*u + C*u^2 + D*u^3 to each gap between neighbouring points. Initialize fills
 * the coefficient lists, and GetPoint picks a piece and evaluates it.
 */
#include "framework/curves/SplineCurve.h"

namespace Ovani {

using Engine::Vector3;

void SplineCurve::Initialize(std::span<const Vector3> points) {
    A.clear();
    B.clear();
    C.clear();
    D.clear();
    W.clear();
    const int n = static_cast<int>(points.size());
    if (n == 0) return;
    const int m = n - 1;
    A.assign(points.begin(), points.end());
    B.assign(static_cast<size_t>(n), Vector3::zero());
    C.assign(static_cast<size_t>(n), Vector3::zero());
    D.assign(static_cast<size_t>(n), Vector3::zero());
    W.assign(static_cast<size_t>(m), Vector3::zero());
    for (int j = 1; j < m; ++j) C[j] = (points[j - 1] - points[j] * 2.0f + points[j + 1]) * 3.0f;
    // Thomas algorithm on the tridiagonal (1, 4, 1) system.
    for (int j = 1; j < m; ++j) {
        // W[j] keeps 1 / q for the next row and for the back substitution. C[0] and C[m] stay
        // zero, which is the natural end condition.
        float q = 4.0f - W[j - 1].x;
        C[j] = (C[j] - C[j - 1]) / q;
        float w = 1.0f / q;
        W[j] = Vector3(w, w, w);
    }
    for (int j = n - 2; j >= 1; --j) C[j] = C[j] - C[j + 1] * W[j].x;
    for (int j = 0; j < m; ++j) {
        D[j] = (C[j + 1] - C[j]) / 3.0f;
        B[j] = A[j + 1] - A[j] - C[j] - D[j];
    }
    // With B, C and D all zero the last point's piece is constant, so GetPoint holds that point
    // instead of running on past the end.
    B[m] = Vector3::zero();
    D[m] = Vector3::zero();
}

Vector3 SplineCurve::GetPoint(float t) const {
    const int n = static_cast<int>(A.size());
    if (n == 0 || B.size() != A.size() || C.size() != A.size() || D.size() != A.size()) return Vector3::zero();
    float x = static_cast<float>(n) * t;
    int j = Engine::Mathf::FloorToInt(x);
    if (j < 0) j = 0;
    if (j >= n) j = n - 1;
    float u = x - static_cast<float>(j);
    return A[j] + (B[j] + (C[j] + D[j] * u) * u) * u;
}

}  // namespace Ovani
