/*
 * Checks segment chains, whose sides are lines or arcs given by a bulge and whose parameter is the
 * length along the chain. The tests build chains with chainOf(), read the total length from
 * rangeOf(), and compare evaluated points with positions worked out from side lengths and arc
 * angles. Closed chains wrap their parameter, while open ones report a value beyond their end.
 * Edits are made on copies, so that the unchanged chain serves as the reference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "GeTestSupport.h"
#include "geometry/curves/ZaGeLine2d.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/polylines/ZaGeSegmentChain2d.h"
#include "geometry/polylines/ZaGeSegmentChain2dImpl.h"

namespace zatest_ZaGeSegmentChain2dTest {

const double kPi = std::acos(-1.0);

ZaGeSegmentChain2d chainOf(std::initializer_list<ZaGePoint2d> pts, std::initializer_list<double> bulges,
                           bool closed) {
  ZaGePoint2dArray a;
  for (const auto& p : pts) a.append(p);
  ZaGeSegmentChain2d c(a);
  for (double b : bulges) c.bulges().append(b);
  c.setClosed(closed);
  return c;
}

// The range starts at 0 in these tests, so the upper bound is the total length.
ZaGeInterval rangeOf(const ZaGeSegmentChain2d& c) {
  ZaGeInterval r;
  c.getInterval(r);
  return r;
}

// Catches arc lengths, arc directions and wrap-around of closed chains.
TEST(SegmentChain2d, ArcLengthParameter) {
  const ZaGeSegmentChain2d square = chainOf({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {0, 0, 0, 0}, true);
  EXPECT_EQ(rangeOf(square).upperBound(), 8.0);
  EXPECT_EQ(square.chainImpl().length(1e-9), 8.0);
  // Two sides use up 4 of the 5, and the third runs from (2, 2) towards (0, 2), so 1 more gives
  // (1, 2).
  expectNear(square.evalPoint(5.0), ZaGePoint2d(1, 2));
  expectNear(square.evalPoint(8.0 + 1.0), ZaGePoint2d(1, 0));
  const ZaGeSegmentChain2d ccw = chainOf({{0, 0}, {2, 0}}, {1}, false);
  EXPECT_NEAR(rangeOf(ccw).upperBound(), kPi, 1e-12);
  // Bulge 1 is a half circle run counter-clockwise, which passes below a chord that points along
  // +X; bulge -1 passes above it.
  expectNear(ccw.evalPoint(kPi / 2), ZaGePoint2d(1, -1), 1e-12);
  const ZaGeSegmentChain2d cw = chainOf({{0, 0}, {2, 0}}, {-1}, false);
  expectNear(cw.evalPoint(kPi / 2), ZaGePoint2d(1, 1), 1e-12);
  RecordingHook hook;
  // An overshoot of 1e-11 counts as rounding and gives the end point silently, while 1e-6 is
  // reported. A NaN is reported on the closed chain too, where wrapping cannot bring it into
  // range.
  expectNear(ccw.evalPoint(kPi + 1e-11), ZaGePoint2d(2, 0), 1e-9);
  EXPECT_TRUE(hook.codes().empty());
  ccw.evalPoint(kPi + 1e-6);
  square.evalPoint(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(hook.codes(), (std::vector<ZaResult>{eInvalidInput, eInvalidInput}));
  // 1e12 is a multiple of 8, so the parameter wraps to 3.
  expectNear(square.evalPoint(1e12 + 3), square.evalPoint(std::fmod(1e12 + 3, 8.0)), 1e-6);
}

// Catches parameters of points on the wrong segment, bulges kept through a
// mirror, reversal that changes the shape, and wrong areas.
TEST(SegmentChain2d, QueriesEditsAndAreas) {
  // The arc is pi long and the straight side 2, so their joint (2, 0) is at parameter pi.
  ZaGeSegmentChain2d c = chainOf({{0, 0}, {2, 0}, {2, 2}}, {1}, false);
  EXPECT_NEAR(c.paramOf(ZaGePoint2d(1, -1)), kPi / 2, 1e-9);
  EXPECT_NEAR(c.paramOf(ZaGePoint2d(2, 0)), kPi, 1e-9);
  EXPECT_NEAR(c.paramOf(ZaGePoint2d(2, 1)), kPi + 1, 1e-9);
  ZaGeSegmentChain2d r(c);
  r.reverseParam();
  const double total = rangeOf(c).upperBound();
  for (int i = 0; i <= 20; ++i) {
    const double t = total * i / 20;
    // Reversal keeps the shape if a walk from the far end meets the same points. This fails when
    // the vertices are reversed but the arc directions are not.
    expectNear(r.evalPoint(total - t), c.evalPoint(t), 1e-9);
  }
  ZaGeSegmentChain2d m(c);
  m.transformBy(ZaGeMatrix2d::mirroring(ZaGeLine2d::kXAxis));
  // Mirroring turns a counter-clockwise arc into a clockwise one, so the bulge must change sign.
  EXPECT_EQ(m.bulges()[0], -1.0);
  expectNear(m.evalPoint(kPi / 2), ZaGePoint2d(1, 1), 1e-12);
  EXPECT_TRUE(c.hasBulges());
  // A bulge as small as 1e-11 is treated as straight.
  EXPECT_FALSE(chainOf({{0, 0}, {1, 0}}, {1e-11}, false).hasBulges());
  double a = 0;
  const ZaGeSegmentChain2d half = chainOf({{0, 0}, {2, 0}}, {-1}, false);
  ASSERT_TRUE(half.area(0, rangeOf(half).upperBound(), a));
  // The arc and its chord enclose half a disc of radius 1. The area comes out positive although
  // the arc runs clockwise.
  EXPECT_NEAR(a, kPi / 2, 1e-12);
  ZaGePoint2dArray pts;
  half.chainImpl().appendSamplePointsOptimal(8, pts);
  EXPECT_EQ(pts.length(), 4u);
  ZaGePoint2dArray samples;
  half.getSamplePoints(0, kPi, 1e-3, samples, nullptr);
  for (const ZaGePoint2d& p : samples) EXPECT_NEAR(p.distanceTo(ZaGePoint2d(1, 0)), 1.0, 1e-12);
  // A deviation of 1e-3 on radius 1 allows steps of about 0.089 rad, or some 36 for the half turn,
  // so this bound is a loose one.
  EXPECT_GT(samples.length(), 10u);
}

}  // namespace zatest_ZaGeSegmentChain2dTest
