#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "GeTestSupport.h"
#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeCurve3dImpl.h"
#include "geometry/tessellate/ZaGeTessCurve.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaGeTessCurveTest {

constexpr double kPi = 3.141592653589793;
using DoubleArray = ZaArray<double, ZaMemoryAllocator<double>>;

// A curve given by a function of its parameter.
struct FnCurve {
  std::function<ZaGePoint3d(double)> fn;
  ZaGePoint3d evalPoint(double t) const { return fn(t); }
};

const FnCurve kUnitCircle{[](double t) { return ZaGePoint3d(std::cos(t), std::sin(t), 0); }};

void sample(const FnCurve& c, double from, double to, double eps, ZaGePoint3dArray& pts,
            DoubleArray* params) {
  tesselateCurve3dGeneric(&c, from, to, eps, pts, params);
}

// Catches wrong flatness probes or recursion order: the quarter circle must
// give the point counts and parameters k*pi/16, k*pi/64 and k*pi/4.
TEST(ZaGeTessCurve, QuarterCircleCounts) {
  struct Case {
    double eps;
    unsigned count;
  } cases[] = {{0.01, 9}, {0.001, 33}, {0.1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    ZaGePoint3dArray pts;
    DoubleArray params;
    sample(kUnitCircle, 0, kPi / 2, c.eps, pts, &params);
    ASSERT_EQ(pts.length(), c.count);
    ASSERT_EQ(params.length(), c.count);
    for (unsigned k = 0; k < c.count; ++k) {
      const double t = k * (kPi / 2) / (c.count - 1);
      EXPECT_NEAR(params[k], t, 1e-15);
      expectNear(pts[k], ZaGePoint3d(std::cos(t), std::sin(t), 0), 1e-15);
    }
  }
}

// Catches a full circle accepted as flat because its chord midpoint is its
// start point, and a missing end point.
TEST(ZaGeTessCurve, FullCircle) {
  ZaGePoint3dArray pts;
  sample(kUnitCircle, 0, 2 * kPi, 0.01, pts, nullptr);
  ASSERT_EQ(pts.length(), 33u);
  expectNear(pts[0], pts[32], 1e-15);
}

// Catches interior points on straight pieces and a missed probe test: a line
// gives its two ends; a kink at the midpoint gives three points; an S-curve
// that crosses its chord at the midpoint is still refined.
TEST(ZaGeTessCurve, StraightKinkedAndS) {
  ZaGePoint3dArray pts;
  DoubleArray params;
  const FnCurve line{[](double t) { return ZaGePoint3d(2 * t, t, -t); }};
  sample(line, 1, 3, 1e-6, pts, &params);
  ASSERT_EQ(pts.length(), 2u);
  EXPECT_EQ(params[0], 1.0);
  EXPECT_EQ(params[1], 3.0);

  pts.clear();
  const FnCurve kink{[](double t) { return ZaGePoint3d(t, t < 1 ? t : 2 - t, 0); }};
  sample(kink, 0, 2, 1e-6, pts, nullptr);
  ASSERT_EQ(pts.length(), 3u);
  expectNear(pts[1], ZaGePoint3d(1, 1, 0));

  pts.clear();
  const FnCurve s{[](double t) { return ZaGePoint3d(t, std::sin(2 * kPi * t), 0); }};
  sample(s, 0, 1, 0.01, pts, nullptr);
  EXPECT_GT(pts.length(), 3u);
}

// Catches output that replaces earlier contents, a zero tolerance taken
// literally (endless refinement below rounding), and a negative tolerance
// never passing: 0 acts as 1e-15 and -0.01 as 0.01.
TEST(ZaGeTessCurve, AppendsAndTolerances) {
  ZaGePoint3dArray pts;
  pts.append(ZaGePoint3d(7, 7, 7));
  sample(kUnitCircle, 0, kPi / 2, -0.01, pts, nullptr);
  ASSERT_EQ(pts.length(), 10u);
  expectNear(pts[0], ZaGePoint3d(7, 7, 7));

  pts.clear();
  const FnCurve line{[](double t) { return ZaGePoint3d(t, 0, 0); }};
  sample(line, 0, 1, 0.0, pts, nullptr);
  EXPECT_EQ(pts.length(), 2u);

  pts.clear();
  sample(kUnitCircle, 1, 1, 0.01, pts, nullptr);  // an empty span: its point twice
  ASSERT_EQ(pts.length(), 2u);
  expectNear(pts[0], pts[1], 0.0);
}

// Catches an unbounded recursion: an unreachable tolerance stops at depth 20
// with 2^21 + 1 points evenly spaced in parameter.
TEST(ZaGeTessCurve, DepthLimit) {
  ZaGePoint3dArray pts;
  DoubleArray params;
  sample(kUnitCircle, 0, 1, 0.0, pts, &params);
  ASSERT_EQ(pts.length(), 2097153u);
  EXPECT_EQ(params[1], std::ldexp(1.0, -21));
  EXPECT_EQ(params[2097152], 1.0);
}

// Catches a NaN curve or parameter refined down to the depth limit (2 million
// points) instead of stopping: the hook reports eInvalidInput and the arrays
// keep only what they held before.
TEST(ZaGeTessCurve, NonFiniteStopsWithError) {
  RecordingHook hook;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const FnCurve pole{[=](double t) { return ZaGePoint3d(t, t > 0.7 ? nan : t * t, 0); }};
  ZaGePoint3dArray pts;
  DoubleArray params;
  pts.append(ZaGePoint3d::kOrigin);
  sample(pole, 0, 1, 1e-3, pts, &params);
  sample(kUnitCircle, 0, std::numeric_limits<double>::infinity(), 1e-3, pts, &params);
  sample(kUnitCircle, 0, 1, nan, pts, &params);
  EXPECT_EQ(pts.length(), 1u);
  EXPECT_EQ(params.length(), 0u);
  EXPECT_EQ(RecordingHook::codes(), std::vector<ZaResult>(3, eInvalidInput));
}

// Catches a swallowed error: with the default hook the error is thrown.
TEST(ZaGeTessCurve, NonFiniteThrowsByDefault) {
  const FnCurve bad{[](double) { return ZaGePoint3d(std::nan(""), 0, 0); }};
  ZaGePoint3dArray pts;
  EXPECT_THROW(sample(bad, 0, 1, 1e-3, pts, nullptr), ZaError);
  EXPECT_EQ(pts.length(), 0u);
}

// A curve implementation that only knows its points, as the helix does.
class CircleImpl : public ZaGeCurve3dImpl {
 public:
  using ZaGeCurve3dImpl::evalPoint;
  ZaGePoint3d evalPoint(double t) const override { return ZaGePoint3d(std::cos(t), std::sin(t), 0); }
};

// Catches a base curve whose sampler is not the bisection (or that keeps old
// output in getSamplePoints).
TEST(ZaGeTessCurve, BaseCurveSamplesByBisection) {
  const CircleImpl circle;
  ZaGePoint3dArray pts;
  ZaGeDoubleArray params;
  pts.append(ZaGePoint3d(7, 7, 7));
  circle.appendSamplePoints(0, kPi / 2, 0.01, pts, &params);
  EXPECT_EQ(pts.length(), 10u);
  circle.getSamplePoints(0, kPi / 2, 0.1, pts, &params);
  ASSERT_EQ(pts.length(), 3u);
  EXPECT_NEAR(params[1], kPi / 4, 1e-15);
}

}  // namespace zatest_ZaGeTessCurveTest
