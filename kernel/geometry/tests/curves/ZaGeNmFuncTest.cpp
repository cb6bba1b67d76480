#include <gtest/gtest.h>

#include <cmath>

#include "GeTestCurve.h"
#include "geometry/curves/ZaGeNmFunc.h"

namespace zatest_ZaGeNmFuncTest {

using namespace ZaGeNmFunc;

GeGaussData dataFor(double a, double c, double tol, bool refineAll) {
  GeGaussData d;
  d.tol = tol;
  d.startParam = a;
  d.paramLength = c - a;
  d.refineAll = refineAll;
  return d;
}

// Catches wrong node tables, a missing correction or a wrong evaluation count
// on a curve of constant speed 1 (the unit circle over [0, 1]).
TEST(ZaGeNmFunc, ConstantSpeedTable) {
  TestCurve circle(TestShape::kCircle, ZaGeInterval(0, 10));
  const auto* impl = circle.testImpl();
  GeGaussData fine = dataFor(0, 1, 1e-10, true);
  double coarse = 0.0;
  EXPECT_TRUE(gauss(impl, 0, 0.5, 1, coarse, fine));
  EXPECT_NEAR(fine.sum + fine.correctionSum, 0.999999999999998, 1e-15);
  EXPECT_EQ(fine.evaluations, 24u);
  EXPECT_EQ(fine.depth, 0);
  EXPECT_EQ(fine.divisions, 1u);
  GeGaussData loose = dataFor(0, 1, 0.01, true);
  coarse = 0.0;
  EXPECT_TRUE(gauss(impl, 0, 0.5, 1, coarse, loose));
  EXPECT_NEAR(loose.sum + loose.correctionSum, 1.003906249999998, 1e-15);
  EXPECT_EQ(loose.evaluations, 8u);
}

// Catches a budget that is not honoured without refineAll.
TEST(ZaGeNmFunc, BudgetStopsRefinement) {
  TestCurve loop(TestShape::kLoop, ZaGeInterval(0, 1));
  GeGaussData d = dataFor(0, 1, 1e-12, false);
  d.maxEvaluations = 8;
  double coarse = 0.0;
  EXPECT_FALSE(gauss(loop.testImpl(), 0, 0.5, 1, coarse, d));
  EXPECT_EQ(d.evaluations, 8u);
}

// Catches an integration that converges to the wrong length on a curve with
// varying speed: (t - t^2, t - 2t^2 + t^3) over [0, 1], scipy.integrate.quad
// gives 0.611855480188376.
TEST(ZaGeNmFunc, VaryingSpeedMatchesQuad) {
  TestCurve loop(TestShape::kLoop, ZaGeInterval(0, 1));
  bool done = false;
  const double len = gaussLength(loop.testImpl(), 0, 1, 1e-10, true, done);
  EXPECT_TRUE(done);
  EXPECT_NEAR(len, 0.611855480188376, 1e-9);
}

// Catches a refinement that goes on after the right half failed, and a
// refine-all integration that runs without any bound.
TEST(ZaGeNmFunc, RightHalfFailureAndRefineAllCap) {
  TestCurve loop(TestShape::kLoop, ZaGeInterval(0, 1));
  GeGaussData d = dataFor(0, 1, 1e-15, false);
  d.maxEvaluations = 24;
  double coarse = 0.0;
  EXPECT_FALSE(gauss(loop.testImpl(), 0, 0.5, 1, coarse, d));
  // Top call, right half, right quarter: the quarter ran out of budget and
  // no left half was refined after it.
  EXPECT_EQ(d.evaluations, 24u);
  GeGaussData all = dataFor(0, 1, 0.0, true);
  all.maxEvaluations = 800;
  coarse = 0.0;
  EXPECT_FALSE(gauss(loop.testImpl(), 0, 0.5, 1, coarse, all));
  EXPECT_LE(all.evaluations, 800u + 8u * kGaussMaxDepth);
  // The budget ends the refinement early; the estimate stays close.
  EXPECT_NEAR(all.sum + all.correctionSum, 0.611855480188376, 1e-4);
}

}  // namespace zatest_ZaGeNmFuncTest
