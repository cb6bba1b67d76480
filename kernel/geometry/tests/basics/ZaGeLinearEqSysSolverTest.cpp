/*
 * Exercises direct elimination on a band and on a full matrix, a step that solves one equation at
 * a time, and iterative relaxation. The direct solvers take right-hand sides and unknowns as 3D
 * points, so one matrix solves x, y and z together, while relaxation works on vectors of numbers.
 * The band solver and the single step refuse a system by returning false; relaxation reports
 * divergence through the error hook.
 */
#include <gtest/gtest.h>

#include "GeTestSupport.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeLinearEqSysSolver.h"

namespace zatest_ZaGeLinearEqSysSolverTest {

using namespace ZaGeLinearEqSysSolver;

PointArray pointsOf(std::initializer_list<ZaGePoint3d> pts) {
  PointArray a;
  for (const auto& p : pts) a.append(p);
  return a;
}

// Values go straight into the element storage in its own order, with no bounds check, so the list
// must not be longer than the storage for n.
ZaGeTriDiagonalMatrix bandOf(int n, std::initializer_list<double> values) {
  ZaGeTriDiagonalMatrix m(n);
  int i = 0;
  for (double v : values) m.elements[i++] = v;
  return m;
}

// Catches a compact solver with a wrong pivot threshold, or one that writes x
// before it knows the system is solvable.
TEST(ZaGeLinearEqSysSolver, CompactThomasTable) {
  ZaGeTriDiagonalMatrix m = bandOf(2, {2, 1, 1, 3});
  PointArray r = pointsOf({{3, 0, 0}, {4, 0, 0}});
  PointArray x = pointsOf({{0, 0, 0}, {0, 0, 0}});
  EXPECT_TRUE(solveThomas(m, r, x));
  expectNear(x[0], ZaGePoint3d(1, 0, 0));
  expectNear(x[1], ZaGePoint3d(1, 0, 0));
  // The first pivot, 1e-51, must be refused while 2e-50 below is accepted, which brackets the
  // threshold. The sevens in keep show whether x was written before the refusal.
  ZaGeTriDiagonalMatrix tiny = bandOf(2, {1e-51, 1, 1, 3});
  PointArray keep = pointsOf({{7, 7, 7}, {7, 7, 7}});
  EXPECT_FALSE(solveThomas(tiny, r, keep));
  expectNear(keep[0], ZaGePoint3d(7, 7, 7));
  ZaGeTriDiagonalMatrix small = bandOf(2, {2e-50, 0, 0, 1});
  EXPECT_TRUE(solveThomas(small, r, keep));
  ZaGeTriDiagonalMatrix empty;
  PointArray none;
  EXPECT_TRUE(solveThomas(empty, none, none));
  ZaGeTriDiagonalMatrix one = bandOf(1, {4});
  PointArray r1 = pointsOf({{8, 4, 2}}), x1 = pointsOf({{0, 0, 0}});
  EXPECT_TRUE(solveThomas(one, r1, x1));
  expectNear(x1[0], ZaGePoint3d(2, 1, 0.5));
}

// Catches folding of a solved equation into the wrong right-hand sides.
TEST(ZaGeLinearEqSysSolver, CornerSimplifySteps) {
  // Indices are (column, row), so this is 2a = 2 and a + 4b = 5. The first step gives a = 1 and
  // folds it into the second right-hand side, 5 - 1*1 = 4, leaving 4b = 4.
  ZaGeMatrix m(2);
  m.at(0, 0) = 2;
  m.at(0, 1) = 1;
  m.at(1, 1) = 4;
  PointArray rhs = pointsOf({{2, 0, 0}, {5, 0, 0}}), sol = pointsOf({{0, 0, 0}, {0, 0, 0}});
  ZaGePoint3d* pr = rhs.asArrayPtr();
  ZaGePoint3d* ps = sol.asArrayPtr();
  ASSERT_TRUE(cornerSimplify(m, pr, ps));
  expectNear(sol[0], ZaGePoint3d(1, 0, 0));
  EXPECT_EQ(m.dim(), 1);
  EXPECT_EQ(m.at(0, 0), 4.0);
  expectNear(*pr, ZaGePoint3d(4, 0, 0));
  ASSERT_TRUE(cornerSimplify(m, pr, ps));
  expectNear(sol[1], ZaGePoint3d(1, 0, 0));
  EXPECT_EQ(m.dim(), 0);
  EXPECT_FALSE(cornerSimplify(m, pr, ps));
  ZaGeMatrix stuck(2);
  // The corner coefficient at (0, 0) is zero, so nothing can be divided out and the dimension must
  // stay 2.
  stuck.at(0, 1) = 1;
  EXPECT_FALSE(cornerSimplify(stuck, pr, ps));
  EXPECT_EQ(stuck.dim(), 2);
}

// Catches a dense solver that disagrees with numpy.linalg.solve on a full band.
TEST(ZaGeLinearEqSysSolver, DenseThomasMatchesNumpy) {
  ZaGeMatrix m(3);
  const double rows[3][3] = {{2, 1, 0}, {1, 4, 1}, {0, 2, 3}};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) m.at(c, r) = rows[r][c];
  }
  PointArray rhs = pointsOf({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}), x = pointsOf({{}, {}, {}});
  solveThomas(m, rhs, x);
  expectNear(x[0], ZaGePoint3d(0.2941176470588235, 0.7647058823529411, 1.2352941176470589), 1e-14);
  expectNear(x[1], ZaGePoint3d(0.411764705882353, 0.47058823529411775, 0.5294117647058824), 1e-14);
  expectNear(x[2], ZaGePoint3d(2.0588235294117645, 2.352941176470588, 2.6470588235294117), 1e-14);
  // The solver must work on a copy of the right-hand side, since callers still see the original
  // values.
  expectNear(rhs[0], ZaGePoint3d(1, 2, 3));
}

// Catches a relaxation that does not stop on convergence or that fails to
// report a divergent system.
TEST(ZaGeLinearEqSysSolver, SequentialRelaxation) {
  ZaGeMatrix id(2);
  id.MakeI();
  ZaGeVector b, x;
  b.append(3);
  b.append(4);
  // With the identity the iteration lands exactly on b, so even a tolerance of 0 can be met.
  solveSequentalRelaxation(id, b, 1.0, 0.0, x);
  EXPECT_EQ(x[0], 3.0);
  EXPECT_EQ(x[1], 4.0);
  ZaGeMatrix a(2);
  a.at(0, 0) = 4;
  a.at(1, 0) = 1;
  a.at(0, 1) = 1;
  a.at(1, 1) = 3;
  solveSequentalRelaxation(a, b, 1.0, 1e-14, x);
  EXPECT_NEAR(x[0], 5.0 / 11, 1e-12);
  EXPECT_NEAR(x[1], 13.0 / 11, 1e-12);
  // The off-diagonal 3 outweighs the diagonal 1, so errors grow with each sweep although the
  // system has an exact solution. The hook must record this once.
  ZaGeMatrix diverge(2);
  diverge.at(0, 0) = 1;
  diverge.at(1, 0) = 3;
  diverge.at(0, 1) = 3;
  diverge.at(1, 1) = 1;
  RecordingHook hook;
  solveSequentalRelaxation(diverge, b, 1.0, 1e-10, x);
  ASSERT_EQ(RecordingHook::codes().size(), 1u);
  EXPECT_EQ(RecordingHook::codes()[0], eGeneralModelingFailure);
}

}  // namespace zatest_ZaGeLinearEqSysSolverTest
