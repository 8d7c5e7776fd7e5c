/*
 * Exercises solving, inversion and determinants on small matrices stored by column. Solve and
 * InvertMatrix overwrite their arguments, so a test that needs the input afterwards copies it
 * first, while Determinant leaves its input alone. The matrices are chosen to force a row swap, a
 * tie between pivots or a column without a pivot, and the results are checked by hand-worked
 * values or by multiplying back.
 */
#include "framework/curves/GaussianElimination.h"

#include <gtest/gtest.h>

#include <vector>

using Ovani::GaussianElimination;

namespace {
// Column-major from rows written naturally.
std::vector<float> FromRows(std::initializer_list<std::initializer_list<float>> rows) {
    int n = static_cast<int>(rows.size());
    std::vector<float> m(static_cast<size_t>(n * n));
    int r = 0;
    for (auto& row : rows) {
        int c = 0;
        // Element (r, c) lands at r + n * c, so in a 3 by 3 matrix row 1, column 2 goes to index
        // 7. Each row must have exactly as many values as there are rows.
        for (float v : row) m[static_cast<size_t>(r + n * c++)] = v;
        ++r;
    }
    return m;
}
}  // namespace

TEST(GaussianElimination, SolvesSystemWithPivoting) {
    // 2x + y - z = 8; -3x - y + 2z = -11; -2x + y + 2z = -3  ->  (2, 3, -1)
    auto A = FromRows({{2, 1, -1}, {-3, -1, 2}, {-2, 1, 2}});
    std::vector<float> b{8, -11, -3};
    // The solution replaces the right-hand side in b, and A is reduced in place.
    ASSERT_TRUE(GaussianElimination::Solve(b, A, 3));
    EXPECT_NEAR(b[0], 2.0f, 1e-5f);
    EXPECT_NEAR(b[1], 3.0f, 1e-5f);
    EXPECT_NEAR(b[2], -1.0f, 1e-5f);
    // A holds the unit upper-triangular factor.
    EXPECT_EQ(A[0], 1.0f);
    // Index 1 is row 1 of column 0, an entry below the diagonal. Indices 0, 4 and 8 are the
    // diagonal itself.
    EXPECT_EQ(A[1], 0.0f);
    EXPECT_EQ(A[4], 1.0f);
    EXPECT_EQ(A[8], 1.0f);
}

TEST(GaussianElimination, SolveOneByOne) {
    std::vector<float> A{4.0f}, b{3.0f};
    ASSERT_TRUE(GaussianElimination::Solve(b, A, 1));
    EXPECT_EQ(b[0], 3.0f / 4.0f);
}

TEST(GaussianElimination, InvertsAndMultipliesBackToIdentity) {
    auto A = FromRows({{4, 1, 0, 0}, {1, 4, 1, 0}, {0, 1, 4, 1}, {0, 2, 1, 3}});
    auto original = A;
    ASSERT_TRUE(GaussianElimination::InvertMatrix(A, 4));
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            double s = 0;
            // Entry (r, c) of original * inverse is summed in double, so the check adds little
            // rounding of its own.
            for (int k = 0; k < 4; ++k) s += double(original[r + 4 * k]) * A[k + 4 * c];
            EXPECT_NEAR(s, r == c ? 1.0 : 0.0, 1e-5) << r << "," << c;
        }
    }
}

TEST(GaussianElimination, InversionWithRowSwapsUndoesThemAsColumnSwaps) {
    // Needs a swap at the first column: [[0,1],[2,0]]^-1 = [[0,0.5],[1,0]]
    auto A = FromRows({{0, 1}, {2, 0}});
    ASSERT_TRUE(GaussianElimination::InvertMatrix(A, 2));
    EXPECT_EQ(A, FromRows({{0, 0.5f}, {1, 0}}));
}

TEST(GaussianElimination, IdentityAndDeterminants) {
    auto I = FromRows({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    EXPECT_EQ(GaussianElimination::Determinant(I, 3), 1.0f);
    auto inv = I;
    ASSERT_TRUE(GaussianElimination::InvertMatrix(inv, 3));
    EXPECT_EQ(inv, I);

    auto M = FromRows({{1, 2, 3}, {2, 4, 6}, {1, 1, 1}});  // second row twice the first
    // Elimination scales by one half here, which is exact in binary, so the dependent row cancels
    // to a true zero and exact comparison holds.
    EXPECT_EQ(GaussianElimination::Determinant(M, 3), 0.0f);
    auto N = FromRows({{2, 0, 1}, {1, 3, 2}, {1, 1, 2}});  // det = 2*(6-2) - 0 + 1*(1-3) = 6
    EXPECT_NEAR(GaussianElimination::Determinant(N, 3), 6.0f, 1e-5f);
    // The first two rows of N exchanged: one swap flips the sign of the determinant from 6 to -6.
    auto swapped = FromRows({{1, 3, 2}, {2, 0, 1}, {1, 1, 2}});
    EXPECT_NEAR(GaussianElimination::Determinant(swapped, 3), -6.0f, 1e-5f);
    // An empty matrix has no pivots to multiply, so the product stays at its starting value of 1.
    EXPECT_EQ(GaussianElimination::Determinant({}, 0), 1.0f);
    // Determinant works on a copy.
    EXPECT_EQ(N, FromRows({{2, 0, 1}, {1, 3, 2}, {1, 1, 2}}));
}

TEST(GaussianElimination, SingularFirstColumn) {
    auto A = FromRows({{0, 1, 2}, {0, 3, 4}, {0, 5, 6}});
    // Column 0 holds only zeros, so no row can supply a pivot. Determinant reports this as 0, the
    // other two calls as false.
    EXPECT_EQ(GaussianElimination::Determinant(A, 3), 0.0f);
    EXPECT_FALSE(GaussianElimination::InvertMatrix(A, 3));
    auto B = FromRows({{0, 1}, {0, 3}});
    std::vector<float> b{1, 2};
    EXPECT_FALSE(GaussianElimination::Solve(b, B, 2));
}

TEST(GaussianElimination, TiedPivotKeepsEarlierRow) {
    // Column 0 has |2| in rows 0 and 1: no swap, so the determinant keeps its sign.
    auto A = FromRows({{2, 1}, {-2, 3}});  // det = 8
    EXPECT_NEAR(GaussianElimination::Determinant(A, 2), 8.0f, 1e-6f);
    // Index 2 is row 0, column 1. Had the tie moved row 1 up, its scaled form would be (1, -1.5)
    // and that entry would be -1.5.
    std::vector<float> b{3, 1};  // x = (1, 1)
    ASSERT_TRUE(GaussianElimination::Solve(b, A, 2));
    EXPECT_NEAR(b[0], 1.0f, 1e-6f);
    EXPECT_NEAR(b[1], 1.0f, 1e-6f);
    // Row 0 stayed row 0: its scaled form is (1, 0.5).
    EXPECT_EQ(A[2], 0.5f);
}
