/*
 * Checks small fixed-size linear algebra: pseudo-inverses, least-squares solvers, definiteness,
 * eigenvalues and the main axes of point sets. Right-hand sides are mostly built from a known
 * solution, so the solver has to give that solution back. Singular input is tested next to regular
 * input, because these routines answer it with zeros or a smallest solution and do not signal an
 * error. Directions are compared by absolute dot product where their sign is arbitrary.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GeTestSupport.h"
#include "geometry/basics/ZaGeLinAlgUtils.h"

namespace zatest_ZaGeLinAlgUtilsTest {

using LA = ZaGeLinAlgUtils;

// Catches wrong rank decisions and rows of the two-column pseudo-inverse.
TEST(ZaGeLinAlgUtils, PseudoInverses) {
  // Filled with 9 so that a row left unwritten would fail the comparisons.
  ZaGeVector3d r0(9, 9, 9), r1(9, 9, 9);
  // Equal columns have rank 1. The smallest solution shares the result evenly between them, hence
  // 0.5 in both rows.
  EXPECT_EQ(LA::PseudoInverse3x2({1, 0, 0}, {1, 0, 0}, r0, r1, 0, 0), 1);
  expectNear(r0, {0.5, 0, 0});
  expectNear(r1, {0.5, 0, 0});
  EXPECT_EQ(LA::PseudoInverse3x2({1, 0, 0}, {0, 1, 0}, r0, r1, 0, 0), 2);
  expectNear(r0, {1, 0, 0});
  expectNear(r1, {0, 1, 0});
  EXPECT_EQ(LA::PseudoInverse3x2({0, 0, 0}, {0, 0, 0}, r0, r1, -1, 0), 0);
  expectNear(r0, {0, 0, 0});
  expectNear(r1, {0, 0, 0});
  // General rank 2: the rows invert the columns.
  const ZaGeVector3d u(1, 2, 3), v(-1, 0.5, 2);
  // The columns are not perpendicular, so the rows are checked by their defining property: each
  // gives 1 with its own column and 0 with the other.
  EXPECT_EQ(LA::PseudoInverse3x2(u, v, r0, r1, 0, 0), 2);
  EXPECT_NEAR(r0.dotProduct(u), 1, 1e-12);
  EXPECT_NEAR(r0.dotProduct(v), 0, 1e-12);
  EXPECT_NEAR(r1.dotProduct(u), 0, 1e-12);
  EXPECT_NEAR(r1.dotProduct(v), 1, 1e-12);

  ZaGeVector2d s0, s1;
  EXPECT_EQ(LA::PseudoInverse2x2({2, 0}, {0, 4}, s0, s1, 0, 0), 2);
  expectNear(s0, {0.5, 0});
  expectNear(s1, {0, 0.25});
  ZaGeVector3d row;
  // For a single column the inverse is the column divided by its squared length: 2 / 4 = 0.5.
  EXPECT_EQ(LA::PseudoInverse3x1({0, 2, 0}, row, 0), 1);
  expectNear(row, {0, 0.5, 0});
  ZaGeVector2d row2;
  EXPECT_EQ(LA::PseudoInverse2x1({0, 0}, row2, 0), 0);
}

// Catches wrong thresholds and formulas of the small solvers.
TEST(ZaGeLinAlgUtils, SmallSolvers) {
  double x1[1];
  // So small a coefficient counts as zero, and the answer is then 0 instead of 1e20.
  const double a11a[1][1] = {{1e-20}}, b1[1] = {1};
  LA::PseudoSolveNxM_FullRank<1, 1>::run(a11a, b1, x1);
  EXPECT_EQ(x1[0], 0.0);
  const double a11b[1][1] = {{2}};
  LA::PseudoSolveNxM_FullRank<1, 1>::run(a11b, b1, x1);
  EXPECT_EQ(x1[0], 0.5);
  // The template arguments are unknowns first, then equations, while the array has equations as
  // rows. The third equation, 0 * x = 5, cannot be met and has no influence: x = (1 + 3) / (1 + 1)
  // = 2.
  const double a13[3][1] = {{1}, {1}, {0}}, b3[3] = {1, 3, 5};
  LA::PseudoSolveNxM_FullRank<1, 3>::run(a13, b3, x1);
  EXPECT_EQ(x1[0], 2.0);
  const double a13z[3][1] = {{0}, {0}, {0}};
  LA::PseudoSolveNxM_FullRank<1, 3>::run(a13z, b3, x1);
  EXPECT_EQ(x1[0], 0.0);

  double x2[2];
  // The second row is twice the first, so every point of x + 2y = 1 solves the system. The one
  // nearest the origin is (1, 2) / 5 = (0.2, 0.4).
  const double a22[2][2] = {{1, 2}, {2, 4}}, b2[2] = {1, 2};
  LA::PseudoSolveNxM_FullRank<2, 2>::run(a22, b2, x2);
  EXPECT_NEAR(x2[0], 0.2, 1e-15);
  EXPECT_NEAR(x2[1], 0.4, 1e-15);
  // Over-determined consistent system: x = (1, -2).
  const double a23[3][2] = {{1, 0}, {0, 1}, {1, 1}}, b23[3] = {1, -2, -1};
  LA::PseudoSolveNxM_FullRank<2, 3>::run(a23, b23, x2);
  EXPECT_NEAR(x2[0], 1, 1e-12);
  EXPECT_NEAR(x2[1], -2, 1e-12);
  // Six equations that all hold for the same x = (1, -2); the last one, for example, gives 1 + 2 =
  // 3.
  const double a26[6][2] = {{1, 0}, {0, 1}, {1, 1}, {2, 0}, {0, 2}, {1, -1}};
  const double b26[6] = {1, -2, -1, 2, -4, 3};
  LA::PseudoSolveNxM_FullRank<2, 6>::run(a26, b26, x2);
  EXPECT_NEAR(x2[0], 1, 1e-12);
  EXPECT_NEAR(x2[1], -2, 1e-12);
}

// Catches a wrong cofactor sign or a missing singular test in 3x3 and 4x4.
TEST(ZaGeLinAlgUtils, CofactorSolvers) {
  // Solutions by python3 (fractions): x = (1, 2, 3) and (1, -1, 2, 0.5).
  const double a3[3][3] = {{2, 1, -1}, {-3, -1, 2}, {-2, 1, 2}}, b3[3] = {1, 1, 6};
  double x3[3];
  LA::PseudoSolveNxM_FullRank<3, 3>::run(a3, b3, x3);
  EXPECT_NEAR(x3[0], 1, 1e-12);
  EXPECT_NEAR(x3[1], 2, 1e-12);
  EXPECT_NEAR(x3[2], 3, 1e-12);
  // Row 2 is twice row 1, so the determinant is 0. Unlike the 2x2 case above, the expected result
  // is zero and not a smallest solution.
  const double s3[3][3] = {{1, 2, 3}, {2, 4, 6}, {0, 1, 1}};
  LA::PseudoSolveNxM_FullRank<3, 3>::run(s3, b3, x3);
  EXPECT_EQ(x3[0] + x3[1] + x3[2], 0.0);

  const double a4[4][4] = {{4, 1, 0, 2}, {1, 3, -1, 0}, {0, 2, 5, 1}, {1, 0, 1, 3}};
  const double b4[4] = {4, -4, 8.5, 4.5};
  double x4[4];
  LA::PseudoSolveNxM_FullRank<4, 4>::run(a4, b4, x4);
  EXPECT_NEAR(x4[0], 1, 1e-12);
  EXPECT_NEAR(x4[1], -1, 1e-12);
  EXPECT_NEAR(x4[2], 2, 1e-12);
  EXPECT_NEAR(x4[3], 0.5, 1e-12);
  const double s4[4][4] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {0, 1, 0, 1}, {1, 0, 1, 0}};
  LA::PseudoSolveNxM_FullRank<4, 4>::run(s4, b4, x4);
  EXPECT_EQ(x4[0] + x4[1] + x4[2] + x4[3], 0.0);
}

// Catches pivoting or back-substitution faults of the 6x6 QR solver.
TEST(ZaGeLinAlgUtils, SixBySix) {
  double id[6][6] = {};
  for (int i = 0; i < 6; ++i) id[i][i] = 1;
  const double b[6] = {1, -2, 3, -4, 5, -6};
  double x[6];
  LA::PseudoSolveNxM_FullRank<6, 6>::run(id, b, x);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(x[i], b[i], 1e-14);
  // Column 2 zero: its unknown is 0, the rest solve exactly.
  double a[6][6];
  for (int r = 0; r < 6; ++r) {
    // The conditional covers the whole sum, so column 2 is zero even on the diagonal. Elsewhere
    // the diagonal gets 2 added: a[0][0] is 3 while a[1][0] is 0.5.
    for (int c = 0; c < 6; ++c) a[r][c] = (c == 2) ? 0.0 : 1.0 / (1 + r + 2 * c) + (r == c ? 2.0 : 0.0);
  }
  // Entry 2 has to be 0: its column adds nothing to the right-hand side, so no other value could
  // be recovered from it.
  const double want[6] = {1, 2, 0, -1, 0.5, 3};
  double rhs[6] = {};
  for (int r = 0; r < 6; ++r) {
    for (int c = 0; c < 6; ++c) rhs[r] += a[r][c] * want[c];
  }
  LA::PseudoSolveNxM_FullRank<6, 6>::run(a, rhs, x);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(x[i], want[i], 1e-10) << i;
}

// Catches a non-strict definiteness test.
TEST(ZaGeLinAlgUtils, PositiveDefinite) {
  // The first matrix has the eigenvalues 1 and 0 and is only semidefinite, so it must fail; the
  // second has 3 and 1.
  const double a[2][2] = {{1, 0}, {0, 0}}, b[2][2] = {{2, 1}, {1, 2}}, c[1][1] = {{0}};
  EXPECT_FALSE(LA::checkMatrixDefinitess<2>::isPositiveDefinite(a));
  EXPECT_TRUE(LA::checkMatrixDefinitess<2>::isPositiveDefinite(b));
  EXPECT_FALSE(LA::checkMatrixDefinitess<1>::isPositiveDefinite(c));
}

// Catches wrong eigenvalue order, complex handling and eigenvector choice.
TEST(ZaGeLinAlgUtils, Eigen) {
  double e2[2];
  // A quarter turn has the eigenvalues i and -i. Complex pairs are reported as zeros.
  const double rot[2][2] = {{0, -1}, {1, 0}}, d2[2][2] = {{3, 0}, {0, 1}};
  LA::findEigenValues<2>(rot, e2);
  EXPECT_EQ(e2[0], 0.0);
  EXPECT_EQ(e2[1], 0.0);
  LA::findEigenValues<2>(d2, e2);
  EXPECT_EQ(e2[0], 3.0);
  EXPECT_EQ(e2[1], 1.0);
  const ZaGeVector2d v0 = LA::findEigenVector<2, ZaGeVector2d>(d2, e2, 0);
  // An eigenvector may point either way, hence the absolute value.
  EXPECT_NEAR(std::fabs(v0.x), 1, 1e-12);

  double e3[3];
  const double five[3][3] = {{5, 0, 0}, {0, 5, 0}, {0, 0, 5}};
  LA::findEigenValues<3>(five, e3);
  EXPECT_EQ(e3[0], 5.0);
  EXPECT_EQ(e3[2], 5.0);
  // The diagonal is out of order on purpose: the values must come back as 3, 2, 1, so the matching
  // axes are y, z and x.
  const double d3[3][3] = {{1, 0, 0}, {0, 3, 0}, {0, 0, 2}};
  LA::findEigenValues<3>(d3, e3);
  EXPECT_NEAR(e3[0], 3, 1e-12);
  EXPECT_NEAR(e3[1], 2, 1e-12);
  EXPECT_NEAR(e3[2], 1, 1e-12);
  const ZaGeVector3d axes[3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
  for (int i = 0; i < 3; ++i) {
    const ZaGeVector3d v = LA::findEigenVector<3, ZaGeVector3d>(d3, e3, i);
    EXPECT_NEAR(std::fabs(v.dotProduct(axes[i])), 1, 1e-9) << i;
  }
  // [[2,1,0],[1,2,0],[0,0,5]]: eigenvalues 5, 3, 1 (python3 by hand).
  const double s3[3][3] = {{2, 1, 0}, {1, 2, 0}, {0, 0, 5}};
  LA::findEigenValues<3>(s3, e3);
  EXPECT_NEAR(e3[0], 5, 1e-12);
  EXPECT_NEAR(e3[1], 3, 1e-12);
  EXPECT_NEAR(e3[2], 1, 1e-12);
  // Index 1 refers to the sorted values, so this is the vector for 3, which lies along (1, 1, 0).
  const ZaGeVector3d v1 = LA::findEigenVector<3, ZaGeVector3d>(s3, e3, 1);
  EXPECT_NEAR(std::fabs(v1.dotProduct(ZaGeVector3d(1, 1, 0).normal())), 1, 1e-9);
}

// Catches averaged scatter sums and axes written for an empty set.
TEST(ZaGeLinAlgUtils, PointSets) {
  const ZaGePoint2d p2[2] = {{0, 0}, {2, 0}};
  double C[2][2];
  ZaGePoint2d origin(0, 0);
  // The extra parentheses keep the commas of the template arguments from splitting the macro
  // argument.
  ASSERT_TRUE((LA::findCovariationMatrixWithOrigin<2, ZaGePoint2d, ZaGeVector2d>({p2, 2}, C, origin)));
  expectNear(origin, {1, 0});
  // The entries are sums, not averages: the points lie 1 to either side of the mean (1, 0), so the
  // sum is 1 + 1 = 2, where an average would be 1.
  EXPECT_EQ(C[0][0], 2.0);
  EXPECT_EQ(C[0][1], 0.0);
  EXPECT_EQ(C[1][1], 0.0);

  // The value 7 shows that an empty set returns false without touching the axes.
  ZaGeVector3d axes[3] = {{7, 7, 7}, {7, 7, 7}, {7, 7, 7}};
  EXPECT_FALSE(LA::findMainComponents3d({nullptr, 0}, axes));
  expectNear(axes[0], {7, 7, 7});
  // One point has no spread in any direction, so the coordinate axes are returned in their usual
  // order.
  const ZaGePoint3d one[1] = {{1, 2, 3}};
  ASSERT_TRUE(LA::findMainComponents3d({one, 1}, axes));
  expectNear(axes[0], {1, 0, 0});
  expectNear(axes[1], {0, 1, 0});
  expectNear(axes[2], {0, 0, 1});
  // Points on a line fix only the first axis. The other two can be turned freely about it, so only
  // right angles and unit length are checked.
  const ZaGePoint3d line[3] = {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}};
  ASSERT_TRUE(LA::findMainComponents3d({line, 3}, axes));
  EXPECT_NEAR(std::fabs(axes[0].x), 1, 1e-12);
  EXPECT_NEAR(axes[1].dotProduct(axes[0]), 0, 1e-12);
  EXPECT_NEAR(axes[2].dotProduct(axes[1]), 0, 1e-12);
  EXPECT_NEAR(axes[2].length(), 1, 1e-12);
  // A tilted planar set: the last axis is the plane normal.
  const ZaGePoint3d plane[4] = {{0, 0, 0}, {2, 0, 2}, {0, 3, 0}, {2, 3, 2}};
  ASSERT_TRUE(LA::findMainComponents3d({plane, 4}, axes));
  EXPECT_NEAR(std::fabs(axes[2].dotProduct(ZaGeVector3d(1, 0, -1).normal())), 1, 1e-9);
}

}  // namespace zatest_ZaGeLinAlgUtilsTest
