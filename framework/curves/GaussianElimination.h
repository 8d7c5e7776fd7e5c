#pragma once
// Dense linear algebra for the small tangent systems of the splines: matrices are flat
// column-major arrays (row r, column c at r + n*c), worked on in place.
#include <span>

namespace Ovani {

struct GaussianElimination {
    // Solves A*x = b; on success b holds x and A its unit upper-triangular factor.
    // Returns false (arrays partly reduced) when a pivot column is all zero.
    static bool Solve(std::span<float> b, std::span<float> A, int n);
    // Inverts A in place (Gauss-Jordan with partial pivoting); false when singular.
    static bool InvertMatrix(std::span<float> A, int n);
    // Signed product of the pivots of a copy of A; 0 when singular, 1 for n = 0.
    static float Determinant(std::span<const float> A, int n);
};

}  // namespace Ovani
