// Tests of the 2D arc core shared by circles and ellipses: evaluation,
// parameters, on-tests, ranges, reversal, splitting, sampling, degeneracy,
// bounding, extents, equality, measures and conversion to 3D. Expected
// values of non-trivial cases were computed with numpy and scipy.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "GeTestSupport.h"
#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeBoundBlock2d.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/arcs/ZaGeCircArc2dImpl.h"
#include "geometry/arcs/ZaGeCircArc3dImpl.h"
#include "geometry/arcs/ZaGeEllipArc2d.h"
#include "geometry/arcs/ZaGeEllipArc2dImpl.h"
#include "geometry/arcs/ZaGeEllipArc3dImpl.h"
#include "geometry/curves/ZaGeLine2d.h"
#include "geometry/basics/ZaGeMatrix2d.h"

namespace zatest_ZaGeEllipImpl2dTest {

constexpr double kPi = 3.141592653589793;
constexpr double k2Pi = 6.283185307179586;

ZaGeCircArc2dImpl& circ(const ZaGeCircArc2d& a) {
  return *static_cast<ZaGeCircArc2dImpl*>(ZaGeEntity2dImpl::getImpl(&a));
}

ZaGeEllipArc2dImpl& ellip(const ZaGeEllipArc2d& a) {
  return *static_cast<ZaGeEllipArc2dImpl*>(ZaGeEntity2dImpl::getImpl(&a));
}

ZaGePoint2d pt(double x, double y) { return ZaGePoint2d(x, y); }

// Catches derivatives in the wrong order or sign, and higher orders that
// carry the centre.
TEST(ZaGeEllipImpl2d, EvaluateRepeatsWithPeriodFour) {
  const ZaGeEllipArc2d e(pt(1, 2), ZaGeVector2d(1, 0), ZaGeVector2d(0, 1), 3, 2);
  ZaGeVector2d v[6];
  ellip(e).evaluate(0.7, 5, v);
  expectNear(v[0], ZaGeVector2d(3.294526561853466, 3.288435374475382));
  expectNear(v[1], ZaGeVector2d(-1.932653061713073, 1.5296843745689772));
  expectNear(v[2], ZaGeVector2d(1 - 3.294526561853466, 2 - 3.288435374475382));
  expectNear(v[3], ZaGeVector2d(1.932653061713073, -1.5296843745689772));
  expectNear(v[4], v[0] - ZaGeVector2d(1, 2));
  expectNear(v[5], v[1]);
}

// Catches angles reduced into the wrong turn and a range form that does not
// clamp.
TEST(ZaGeEllipImpl2d, ParamOfAndOnTests) {
  const ZaGeCircArc2d quarter(pt(0, 0), 1, 0, kPi / 2);
  const ZaGeTol& tol = ZaGeContext::gTol;
  EXPECT_EQ(circ(quarter).paramOf(pt(0, 0), tol), 0.0);
  EXPECT_NEAR(circ(quarter).paramOf(pt(-1, 1), tol), 3 * kPi / 4, 1e-15);
  EXPECT_NEAR(circ(quarter).paramOf(pt(1, -1), tol), -kPi / 4, 1e-15);
  EXPECT_NEAR(quarter.paramOf(pt(-1, 0), nullptr), kPi / 2, 1e-15);
  const ZaGeInterval window(-1.0, 0.5);
  EXPECT_NEAR(quarter.paramOf(pt(0, -1), &window), -1.0, 1e-15);
  double t = 0;
  EXPECT_TRUE(circ(quarter).isOn(pt(1, -0.5e-10), t, tol));  // outside the range, at the start point
  EXPECT_FALSE(circ(quarter).isOn(pt(-1, 0), tol));
  EXPECT_TRUE(quarter.isOn(pt(std::sqrt(0.5), std::sqrt(0.5))));
  EXPECT_TRUE(quarter.isOn(kPi / 4 + k2Pi));
  EXPECT_FALSE(quarter.isOn(kPi));
}

// Catches a reversal that moves points or does not restore itself, and an
// end below the start that is not raised by whole turns.
TEST(ZaGeEllipImpl2d, ReverseAndSetInterval) {
  ZaGeEllipArc2d e(pt(1, 1), ZaGeVector2d(1, 1), ZaGeVector2d(-1, 1), 3, 1, 0.3, 2.0);
  const ZaGeEllipArc2d before(e);
  e.reverseParam();
  for (double t : {0.3, 1.1, 2.0}) expectNear(e.evalPoint(t), before.evalPoint(2.3 - t), 1e-14);
  e.reverseParam();
  expectNear(e.majorAxis(), before.majorAxis());
  EXPECT_NEAR(std::remainder(ellip(e).m_angleOffset, k2Pi), 0.0, 1e-15);

  EXPECT_TRUE(e.setInterval(ZaGeInterval(3.0, 1.0)));
  EXPECT_EQ(ellip(e).m_startParam, 3.0);
  EXPECT_NEAR(ellip(e).m_endParam, 1 + k2Pi, 1e-15);
  EXPECT_FALSE(e.setInterval(ZaGeInterval(true, 1.0)));
  EXPECT_EQ(ellip(e).m_startParam, 3.0);
}

// Catches splits at an end, and parameters a turn away not brought back.
TEST(ZaGeEllipImpl2d, SplitCurves) {
  const ZaGeCircArc2d arc(pt(0, 0), 2, 1, 3);
  ZaGeCurve2d *a = nullptr, *b = nullptr;
  arc.getSplitCurves(1 + 0.5e-10, a, b);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b, nullptr);
  arc.getSplitCurves(2 + k2Pi, a, b);
  std::unique_ptr<ZaGeCurve2d> first(a), second(b);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->type(), ZaGe::kCircArc2d);
  ZaGeInterval r1, r2;
  first->getInterval(r1);
  second->getInterval(r2);
  EXPECT_NEAR(r1.upperBound(), 2.0, 1e-14);
  EXPECT_NEAR(r2.lowerBound(), 2.0, 1e-14);
  EXPECT_EQ(r2.upperBound(), 3.0);
  expectNear(first->evalPoint(2.0), arc.evalPoint(2.0));
}

// Catches wrong step angles and counts of the sampling table, unbounded
// output for absurd sweeps and non-finite input that is not refused.
TEST(ZaGeEllipImpl2d, SampleCounts) {
  const ZaGeCircArc2d unit;
  const struct {
    double from, to, deviation;
    unsigned points;
  } cases[] = {{0, k2Pi, 0.01, 24}, {0, k2Pi, 0.0, 34}, {0, k2Pi, 3.0, 10}, {0, k2Pi, 1e-7, 1001},
               {0, 1e300, 0.01, 1501}, {0, -kPi, 0.01, 13}};
  for (const auto& c : cases) {
    ZaGePoint2dArray pts;
    ZaGeDoubleArray params;
    pts.append(pt(9, 9));
    circ(unit).appendSamplePoints(c.from, c.to, c.deviation, pts, &params);
    EXPECT_EQ(pts.length(), c.points + 1) << c.deviation;
    EXPECT_EQ(params.length(), c.points);
    EXPECT_EQ(pts[0], pt(9, 9));
    if (c.to < 1e10) expectNear(pts[pts.length() - 1], unit.evalPoint(c.to), 1e-12);
  }
  ZaGeCircArc2d dot(pt(2, 3), 0);
  ZaGePoint2dArray pts;
  circ(dot).appendSamplePoints(0, 1, 0.1, pts, nullptr);
  ASSERT_EQ(pts.length(), 33u);
  EXPECT_EQ(pts[32], pt(2, 3));

  RecordingHook hook;
  pts.clear();
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  circ(unit).appendSamplePoints(0, inf, 0.1, pts, nullptr);
  circ(unit).appendSamplePoints(nan, 1, 0.1, pts, nullptr);
  circ(unit).appendSamplePoints(0, 1, nan, pts, nullptr);
  EXPECT_EQ(pts.length(), 0u);
  EXPECT_EQ(RecordingHook::codes(), std::vector<ZaResult>(3, eInvalidInput));
}

// Catches the kinds of degenerate arcs.
TEST(ZaGeEllipImpl2d, Degeneracy) {
  ZaGe::EntityId kind = ZaGe::kEntity2d;
  EXPECT_TRUE(ZaGeCircArc2d(pt(0, 0), 1, 2, 2).isDegenerate(kind));
  EXPECT_EQ(kind, ZaGe::kPosition2d);
  EXPECT_TRUE(ZaGeEllipArc2d(pt(0, 0), ZaGeVector2d(1, 0), ZaGeVector2d(0, 1), 2, 0).isDegenerate(kind));
  EXPECT_EQ(kind, ZaGe::kLineSeg2d);
  kind = ZaGe::kEntity2d;
  EXPECT_FALSE(ZaGeCircArc2d().isDegenerate(kind));
  EXPECT_EQ(kind, ZaGe::kEntity2d);
}

// Catches wrong oriented blocks: the half circle's rectangle, a sheared
// ellipse boxed on its principal axes, and unbounded ranges.
TEST(ZaGeEllipImpl2d, BoundBlocks) {
  const ZaGeCircArc2d half(pt(0, 0), 1, 0, kPi);
  ZaGePoint2d base;
  ZaGeVector2d side1, side2;
  half.boundBlock().get(base, side1, side2);
  expectNear(base, pt(1 + 1e-8, -1e-8), 1e-15);
  expectNear(side1, ZaGeVector2d(-2 - 2e-8, 0), 1e-15);
  expectNear(side2, ZaGeVector2d(0, 1 + 2e-8), 1e-15);

  ZaGeEllipArc2d sheared(pt(0, 0), ZaGeVector2d(1, 0), ZaGeVector2d(0, 1), 2, 1);
  ZaGeMatrix2d shear;
  shear[0][1] = 0.5;
  sheared.transformBy(shear);
  sheared.boundBlock().get(base, side1, side2);
  EXPECT_NEAR(side1.length(), 2 * 2.079707626949502 + 2e-8, 1e-12);
  EXPECT_NEAR(side2.length(), 2 * 0.9616736381996076 + 2e-8, 1e-12);
  EXPECT_NEAR(side1.dotProduct(side2), 0.0, 1e-12);
  for (double t = 0; t < k2Pi; t += 0.1) EXPECT_TRUE(sheared.boundBlock().contains(sheared.evalPoint(t)));

  ZaGeEllipArc2d shearedPart(pt(0, 0), ZaGeVector2d(1, 0), ZaGeVector2d(0, 1), 2, 1, 0.5, 2.5);
  shearedPart.transformBy(shear);
  const ZaGeBoundBlock2d partBlock = shearedPart.boundBlock();
  for (double t = 0.5; t <= 2.5; t += 0.05) EXPECT_TRUE(partBlock.contains(shearedPart.evalPoint(t)));
  EXPECT_FALSE(partBlock.contains(shearedPart.evalPoint(4.5)));

  const ZaGeEllipArc2d partial(pt(1, 0), ZaGeVector2d(1, 0), ZaGeVector2d(0, 1), 3, 1, 0.5, 2.5);
  const ZaGeBoundBlock2d block = partial.boundBlock();
  for (double t = 0.5; t <= 2.5; t += 0.05) EXPECT_TRUE(block.contains(partial.evalPoint(t)));
  EXPECT_FALSE(block.contains(partial.evalPoint(4.0)));

  try {
    circ(half).boundBlock(half, ZaGeInterval(true, 0.0));
    ADD_FAILURE() << "no error";
  } catch (ZaGe::ErrorCondition c) {
    EXPECT_EQ(int(c), 465);
  }
}

// Catches extents over the wrong angles and a block not swollen.
TEST(ZaGeEllipImpl2d, Extents) {
  const ZaGeCircArc2d quarter(pt(0, 0), 1, 0, kPi / 2);
  ZaGeExtents2d box;
  quarter.getGeomExtents(box);
  expectNear(box.minPoint(), pt(0, 0), 1e-15);
  expectNear(box.maxPoint(), pt(1, 1), 1e-15);
  ZaGePoint2d lo, hi;
  quarter.orthoBoundBlock().getMinMaxPoints(lo, hi);
  expectNear(lo, pt(-1e-8, -1e-8), 1e-15);
  expectNear(hi, pt(1 + 1e-8, 1 + 1e-8), 1e-15);
}

// Catches equality that ignores the offset, a wrong segment area and
// ellipse lengths off the elliptic integral.
TEST(ZaGeEllipImpl2d, EqualityAreaAndLength) {
  ZaGeCircArc2d a(pt(0, 0), 1, 0, 1), b(a);
  EXPECT_TRUE(a.isEqualTo(b));
  circ(b).m_angleOffset = k2Pi;
  circ(b).m_startParam -= k2Pi;
  circ(b).m_endParam -= k2Pi;
  EXPECT_FALSE(a.isEqualTo(b));

  double area = 0;
  ASSERT_TRUE(a.area(0, kPi, area));
  EXPECT_NEAR(area, kPi / 2, 1e-15);
  EXPECT_FALSE(a.area(0, 7, area));

  const ZaGeEllipArc2d e(pt(0, 0), ZaGeVector2d(1, 0), ZaGeVector2d(0, 1), 2, 1);
  EXPECT_NEAR(e.length(0, k2Pi), 9.688448220547675, 1e-9);
  EXPECT_NEAR(e.length(2.0, 0.3), 2.9482956023242104, 1e-9);
}

// Catches conversions to the wrong 3D kind or with fields lost.
TEST(ZaGeEllipImpl2d, ConvertTo3d) {
  ZaGeCircArc2d arc(pt(1, 2), 3, 0.5, 2.0, ZaGeVector2d(0, 1), true);
  std::unique_ptr<ZaGeEntity3d> made(arc.convertTo3d());
  ASSERT_EQ(made->type(), ZaGe::kCircArc3d);
  const auto& c3 = *static_cast<const ZaGeCircArc3dImpl*>(ZaGeEntity3dImpl::getImpl(made.get()));
  for (double t : {0.5, 1.2, 2.0}) {
    const ZaGePoint3d p = c3.evalPoint(t);
    expectNear(ZaGePoint2d(p.x, p.y), arc.evalPoint(t), 1e-14);
    EXPECT_EQ(p.z, 0.0);
  }
  ZaGeEllipArc3dImpl asEllipse;
  circ(arc).convertTo3d(asEllipse);
  EXPECT_EQ(asEllipse.getMjrRadius(), 3.0);
  const ZaGeEllipArc2d e;
  ZaGeCircArc3dImpl wrong;
  EXPECT_THROW(ellip(e).convertTo3d(wrong), ZaError);
}

// Catches hangs or unbounded work on absurd ranges, and divisions by a zero
// radius that are not reported.
TEST(ZaGeEllipImpl2d, AbsurdInputAndZeroRadius) {
  const ZaGeCircArc2d unit;
  const ZaGeExtents2d box = circ(unit).getGeomExtents(ZaGeInterval(0.0, 1e300), nullptr);
  expectNear(box.minPoint(), pt(-1, -1), 1e-12);
  expectNear(box.maxPoint(), pt(1, 1), 1e-12);
  EXPECT_FALSE(unit.isOn(std::numeric_limits<double>::quiet_NaN()));
  ZaGeCurve2d *a = nullptr, *b = nullptr;
  unit.getSplitCurves(std::numeric_limits<double>::infinity(), a, b);
  EXPECT_EQ(a, nullptr);

  RecordingHook hook;
  const ZaGeCircArc2d dot(pt(1, 1), 0);
  EXPECT_EQ(circ(dot).paramOf(pt(2, 1), ZaGeContext::gTol), 0.0);
  const ZaGeEllipArc2d flat(pt(0, 0), ZaGeVector2d(1, 0), ZaGeVector2d(0, 1), 2, 0);
  int count = 0;
  ZaGePoint2d p1, p2;
  EXPECT_FALSE(flat.intersectWith(ZaGeLine2d::kYAxis, count, p1, p2));
  expectNear(flat.closestPointTo(pt(1, 1)), pt(2, 0));
  EXPECT_EQ(RecordingHook::codes(), std::vector<ZaResult>(3, eDegenerateGeometry));
}

}  // namespace zatest_ZaGeEllipImpl2dTest
