#include "framework/curves/GaussianElimination.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/RecycledFrames.h"

namespace Ovani {
namespace {

inline float& At(std::span<float> A, int n, int r, int c) { return A[static_cast<size_t>(r + n * c)]; }

// The row (k..n-1) of column k with the largest magnitude; earlier rows win ties.
// Returns -1 when even the largest is below the smallest positive float.
int ChoosePivot(std::span<float> A, int n, int k) {
    int pivot = k;
    float best = std::fabs(At(A, n, k, k));
    for (int r = k + 1; r < n; ++r) {
        float m = std::fabs(At(A, n, r, k));
        if (m > best) {
            best = m;
            pivot = r;
        }
    }
    if (!(best >= std::numeric_limits<float>::denorm_min())) return -1;
    return pivot;
}

void SwapRows(std::span<float> A, int n, int r1, int r2) {
    for (int c = 0; c < n; ++c) std::swap(At(A, n, r1, c), At(A, n, r2, c));
}

// Forward elimination shared by Solve and Determinant. b may be empty; q collects 1/pivot
// products and sign flips when given.
bool Forward(std::span<float> A, std::span<float> b, int n, float* q) {
    for (int k = 0; k < n; ++k) {
        int p = ChoosePivot(A, n, k);
        if (p < 0) return false;
        if (p != k) {
            SwapRows(A, n, p, k);
            if (!b.empty()) std::swap(b[static_cast<size_t>(p)], b[static_cast<size_t>(k)]);
            if (q) *q = -*q;
        }
        float inv = 1.0f / At(A, n, k, k);
        for (int c = 0; c < n; ++c) At(A, n, k, c) *= inv;
        if (!b.empty()) b[static_cast<size_t>(k)] *= inv;
        At(A, n, k, k) = 1.0f;
        if (q) *q *= inv;
        if (k == n - 1) break;
        for (int i = k + 1; i < n; ++i) {
            float f = At(A, n, i, k);
            for (int c = 0; c < n; ++c) At(A, n, i, c) -= f * At(A, n, k, c);
            if (!b.empty()) b[static_cast<size_t>(i)] -= f * b[static_cast<size_t>(k)];
        }
    }
    return true;
}

}  // namespace

bool GaussianElimination::Solve(std::span<float> b, std::span<float> A, int n) {
    if (!Forward(A, b, n, nullptr)) return false;
    for (int i = n - 2; i >= 0; --i) {
        for (int j = i + 1; j < n; ++j) b[static_cast<size_t>(i)] -= At(A, n, i, j) * b[static_cast<size_t>(j)];
    }
    return true;
}

bool GaussianElimination::InvertMatrix(std::span<float> A, int n) {
    // A curve's set-up inverts its system each time a skill builds a flight: the pivots' block is reused.
    Engine::RecycledFrames::Vector<int> pivot(static_cast<size_t>(n > 0 ? n : 0));
    for (int k = 0; k < n; ++k) {
        int p = ChoosePivot(A, n, k);
        if (p < 0) return false;
        pivot[static_cast<size_t>(k)] = p;
        if (p != k) SwapRows(A, n, p, k);
        float d = 1.0f / At(A, n, k, k);
        for (int c = 0; c < n; ++c) At(A, n, k, c) *= d;
        At(A, n, k, k) = d;
        for (int i = 0; i < n; ++i) {
            if (i == k) continue;
            float f = At(A, n, i, k);
            At(A, n, i, k) = 0.0f;
            for (int c = 0; c < n; ++c) At(A, n, i, c) -= f * At(A, n, k, c);
        }
    }
    for (int k = n - 1; k >= 0; --k) {
        int p = pivot[static_cast<size_t>(k)];
        if (p == k) continue;
        for (int r = 0; r < n; ++r) std::swap(At(A, n, r, p), At(A, n, r, k));
    }
    return true;
}

float GaussianElimination::Determinant(std::span<const float> A, int n) {
    Engine::RecycledFrames::Vector<float> copy(A.begin(), A.begin() + static_cast<std::ptrdiff_t>(n > 0 ? n * n : 0));
    float q = 1.0f;
    if (!Forward(copy, {}, n, &q)) return 0.0f;
    return 1.0f / q;
}

}  // namespace Ovani
