// Tests of arc lengths by Gauss quadrature and of the parameter at a given
// length. Expected values of the loop come from scipy (quad and brentq).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GeTestCurve.h"
#include "GeTestCurve2d.h"
#include "GeTestSupport.h"
#include "geometry/curves/ZaGeCurveLengthUtils.h"
#include "geometry/curves/ZaGeNmFunc.h"

namespace zatest_ZaGeCurveLengthTest {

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

// A curve of speed 1 + t on [0, 2] (arc length from a to b is
// b - a + (b^2 - a^2) / 2), or a NaN-measuring one; counts its integrals.
class SpeedEvaluator : public IntegralEvaluator {
 public:
  explicit SpeedEvaluator(bool nan = false) : m_nan(nan) {}
  void getInterval(ZaGeInterval& range) const override { range = ZaGeInterval(0.0, 2.0); }
  double evaluateFunction(double t) const override { return m_nan ? std::nan("") : 1.0 + t; }
  double evaluateIntegral(double a, double b, double) const override {
    ++calls;
    return m_nan ? std::nan("") : b - a + (b * b - a * a) / 2;
  }
  mutable int calls = 0;

 private:
  bool m_nan;
};

// Catches a search that walks the wrong way, stops short, clips at the end
// of the interval or ignores the tolerance floor. Expected parameters solve
// t + t^2 / 2 = length + s + s^2 / 2 by hand.
TEST(ZaGeCurveLength, ParamAtLengthSearch) {
  struct Row {
    double start, length;
    bool forward;
    double want;
  } const rows[] = {
      {0.0, 1.5, true, std::sqrt(4.0) - 1.0},  // t = -1 + sqrt(1 + 2 L)
      {1.0, 1.5, false, 0.0},
      {0.5, -1.0, false, -1.0 + std::sqrt(1.0 + 2.0 * (0.625 + 1.0))},
      {0.0, 4.0, true, 2.0},                    // the whole curve
      {0.0, 7.5, true, 3.0},                    // beyond the end
      {0.0, 0.0, true, 0.0},
      {0.7, 1e-17, true, 0.7},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.start << " " << r.length << " " << r.forward);
    const SpeedEvaluator e;
    EXPECT_NEAR(ZaGeCurveLengthUtils::paramAtLength(e, r.start, r.length, r.forward, 1e-20), r.want, 1e-12);
  }
  const SpeedEvaluator whole;
  EXPECT_EQ(ZaGeCurveLengthUtils::paramAtLength(whole, 0.0, 4.0, true, 1e-9), 2.0);
  EXPECT_EQ(whole.calls, 1);
}

// Catches 2D curves without lengths, and a search that hangs or reports
// nothing on non-finite input.
TEST(ZaGeCurveLength, ParamAtLength2dAndBadInput) {
  const TestCurve2d circle(TestShape2d::kCircle, ZaGeInterval(0, 2 * kPi));
  EXPECT_NEAR(circle.length(0.0, 1.0), 1.0, 1e-12);
  EXPECT_NEAR(circle.paramAtLength(0.3, 2.0, true), 2.3, 1e-9);
  const TestCurve2d line(TestShape2d::kLine, ZaGeInterval(0, 1));
  EXPECT_NEAR(line.paramAtLength(0.0, std::sqrt(5.0) * 3, true), 3.0, 1e-9);
  const TestCurve2d dot(TestShape2d::kPoint, ZaGeInterval(0, 1));
  EXPECT_TRUE(std::isfinite(dot.paramAtLength(0.5, 1.0, true)));

  RecordingHook hook;
  const SpeedEvaluator e;
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(ZaGeCurveLengthUtils::paramAtLength(e, 0.25, std::nan(""), true, 1e-9), 0.25);
  EXPECT_EQ(ZaGeCurveLengthUtils::paramAtLength(e, 0.25, inf, true, 1e-9), 0.25);
  EXPECT_EQ(hook.codes(), (std::vector<ZaResult>{eInvalidInput, eInvalidInput}));
  const SpeedEvaluator nan(true);
  ZaGeCurveLengthUtils::paramAtLength(nan, 0.0, 1.0, true, 1e-9);
  EXPECT_LT(nan.calls, 100);
}

}  // namespace zatest_ZaGeCurveLengthTest
