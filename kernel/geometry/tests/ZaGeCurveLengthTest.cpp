// Tests of arc lengths by Gauss quadrature and of the parameter at a given
// length. Expected values of the loop come from scipy (quad and brentq).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GeTestCurve.h"
#include "ZaGeNmFunc.h"

namespace {

const double kPi = std::acos(-1.0);

// A speed that changes at every scale, so the quadrature never settles.
struct RoughCurve {
  struct Array {
    ZaGeVector3d v;
    const ZaGeVector3d& operator[](int) const { return v; }
  };
  void evalPoint(double t, int, Array& d) const {
    const double frac = t * 1e6 - std::floor(t * 1e6);
    d.v = ZaGeVector3d(1.0 + frac * frac * 1e3, 0, 0);
  }
};

}  // namespace

// Catches a wrong Gauss rule, a lost correction or a wrong sign of the
// integral on exact lengths and on a curve with varying speed.
TEST(ZaGeCurveLength, Lengths) {
  const TestCurve arc(TestShape::kCircle, ZaGeInterval(0, kPi / 2));
  EXPECT_NEAR(arc.length(), kPi / 2, 1e-12);
  const TestCurve seg(TestShape::kLine, ZaGeInterval(0, 2));
  EXPECT_NEAR(seg.length(), 2 * std::sqrt(5.0), 1e-12);
  EXPECT_NEAR(seg.length(2.0, 0.0), -2 * std::sqrt(5.0), 1e-12);
  const TestCurve loop(TestShape::kLoop, ZaGeInterval(0, 1));
  EXPECT_NEAR(loop.length(), 0.611855480188376, 1e-9);
}

// Catches the parameter at a length walked the wrong way or not converged.
TEST(ZaGeCurveLength, ParamAtLength) {
  const TestCurve circle(TestShape::kCircle, ZaGeInterval(0, 2 * kPi));
  EXPECT_NEAR(circle.paramAtLength(0.3, 1.0, true), 1.3, 1e-9);
  EXPECT_NEAR(circle.paramAtLength(0.3, 1.0, false), -0.7, 1e-9);
  const TestCurve loop(TestShape::kLoop, ZaGeInterval(0, 1));
  EXPECT_NEAR(loop.paramAtLength(0.0, 0.611855480188376 / 2, true), 0.47202852927793115, 1e-8);
}

// Catches a quadrature that, told to refine everything, ignores its budget
// on a speed that never settles (2^31 calls), or loops on a bad interval.
TEST(ZaGeCurveLength, BudgetBoundsRefinement) {
  const RoughCurve rough;
  ZaGeNmFunc::GeGaussData data;
  data.tol = 1e-12;
  data.paramLength = 1.0;
  data.maxEvaluations = 4000;
  data.refineAll = true;
  double coarse = 0.0;
  EXPECT_FALSE((ZaGeNmFunc::gaussTemplate<RoughCurve, RoughCurve::Array>(&rough, 0.0, 0.5, 1.0, coarse, data)));
  EXPECT_LE(data.evaluations, 4000u + 8u * 32u);
  EXPECT_EQ(data.depth, 0u);
  EXPECT_EQ(data.divisions, 1u);
  const TestCurve seg(TestShape::kLine, ZaGeInterval(0, 2));
  EXPECT_TRUE(std::isnan(seg.length(0.0, std::numeric_limits<double>::quiet_NaN())));
}
