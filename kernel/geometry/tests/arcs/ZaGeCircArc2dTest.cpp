// Tests of the 2D circular arc: defaults, setters, the constructions from
// centre, three points and bulges, length, intersections, tangents, trimmed
// offsets, the complement and the inside test.
#include <gtest/gtest.h>

#include <cmath>

#include "GeTestSupport.h"
#include "runtime/rx/ZaError.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/arcs/ZaGeCircArc2dImpl.h"
#include "geometry/curves/ZaGeLine2d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"

namespace zatest_ZaGeCircArc2dTest {

constexpr double kPi = 3.141592653589793;
constexpr double k2Pi = 6.283185307179586;

ZaGePoint2d pt(double x, double y) { return ZaGePoint2d(x, y); }

const ZaGeCircArc2dImpl& impl(const ZaGeCircArc2d& a) {
  return *static_cast<const ZaGeCircArc2dImpl*>(ZaGeEntity2dImpl::getImpl(&a));
}

// Catches a wrong default circle and setters that lose the sense of
// rotation or the side of the centre.
TEST(ZaGeCircArc2d, DefaultsAndSetters) {
  ZaGeCircArc2d arc;
  EXPECT_EQ(arc.startAng(), 0.0);
  EXPECT_EQ(arc.endAng(), k2Pi);
  EXPECT_FALSE(arc.isClockWise());
  EXPECT_EQ(arc.radius(), 1.0);

  arc.setRadius(-2);
  EXPECT_EQ(arc.radius(), 2.0);
  expectNear(arc.startPoint(), pt(-2, 0));
  arc.setAngles(5, 1);
  EXPECT_EQ(arc.startAng(), 5.0);
  EXPECT_NEAR(arc.endAng(), 1 + k2Pi, 1e-15);

  ZaGeCircArc2d cw(pt(0, 0), 1, 0, 1, ZaGeVector2d(0, 1), true);
  EXPECT_TRUE(cw.isClockWise());
  EXPECT_NEAR(cw.startAngFromXAxis(), 3 * kPi / 2, 1e-15);
  EXPECT_NEAR(cw.endAngFromXAxis(), 3 * kPi / 2 + 1, 1e-15);
  cw.setRefVec(ZaGeVector2d(0, 2));
  EXPECT_FALSE(cw.isClockWise());
  expectNear(cw.refVec(), ZaGeVector2d(0, 1));
}

// Catches the three-point construction with the wrong orientation or end
// angle, and the collinear fallbacks.
TEST(ZaGeCircArc2d, ThreePoints) {
  const ZaGeCircArc2d ccw(pt(1, 0), pt(0, 1), pt(-1, 0));
  expectNear(ccw.center(), pt(0, 0));
  EXPECT_NEAR(ccw.radius(), 1.0, 1e-15);
  EXPECT_FALSE(ccw.isClockWise());
  EXPECT_NEAR(ccw.endAng(), kPi, 1e-15);
  const ZaGeCircArc2d cw(pt(-1, 0), pt(0, 1), pt(1, 0));
  EXPECT_TRUE(cw.isClockWise());
  expectNear(cw.startPoint(), pt(-1, 0));
  expectNear(cw.evalPoint(kPi / 2), pt(0, 1));
  expectNear(cw.endPoint(), pt(1, 0));
  const ZaGeCircArc2d major(pt(1, 0), pt(0, -1), pt(0, 1));  // clockwise over three quarters
  EXPECT_NEAR(major.endAng(), 3 * kPi / 2, 1e-14);
  expectNear(major.endPoint(), pt(0, 1), 1e-14);

  ZaGeCircArc2d arc(pt(5, 5), 2);
  ZaGe::ErrorCondition condition = ZaGe::kConditionOk;
  arc.set(pt(0, 0), pt(1, 0), pt(2, 0), condition);
  EXPECT_EQ(int(condition), 8);
  expectNear(arc.center(), pt(5, 5));
  arc.set(pt(0, 0), pt(1, 0), pt(2, 0));
  expectNear(arc.center(), pt(1, 0));
  EXPECT_NEAR(arc.radius(), 1.0, 1e-15);
  expectNear(arc.startPoint(), pt(0, 0));
  EXPECT_FALSE(arc.isClockWise());
  arc.set(pt(3, 3), pt(3, 3), pt(3, 3));
  expectNear(arc.center(), pt(0, 0));
  EXPECT_EQ(arc.radius(), 1.0);
}

// Catches bulge arcs on the wrong side, of the wrong sweep, and bad input
// that is not reported.
TEST(ZaGeCircArc2d, Bulge) {
  const ZaGeCircArc2d ccw(pt(1, 0), pt(-1, 0), 1.0);
  expectNear(ccw.center(), pt(0, 0), 1e-15);
  EXPECT_NEAR(ccw.endAng(), kPi, 1e-15);
  expectNear(ccw.evalPoint(kPi / 2), pt(0, 1), 1e-15);
  const ZaGeCircArc2d cw(pt(1, 0), pt(-1, 0), -1.0);
  EXPECT_TRUE(cw.isClockWise());
  expectNear(cw.evalPoint(kPi / 2), pt(0, -1), 1e-15);
  const ZaGeCircArc2d height(pt(1, 0), pt(-1, 0), 1.0, true);
  EXPECT_TRUE(height.isEqualTo(ccw));
  // b = tan(theta/4) = 0.5: theta = 4 atan(0.5), radius |chord| / (2 sin(theta/2)).
  const ZaGeCircArc2d small(pt(0, 0), pt(4, 0), 0.5);
  EXPECT_NEAR(small.endAng(), 1.8545904360032244, 1e-15);
  EXPECT_NEAR(small.radius(), 2.5, 1e-15);
  expectNear(small.endPoint(), pt(4, 0), 1e-14);

  EXPECT_THROW(ZaGeCircArc2d(pt(1, 0), pt(-1, 0), 0.0), ZaError);
  RecordingHook hook;
  ZaGeCircArc2d arc(pt(7, 7), 3);
  arc.set(pt(1, 1), pt(1, 1), 1.0);
  arc.set(pt(1, 0), pt(-1, 0), std::nan(""));
  EXPECT_EQ(RecordingHook::codes(), std::vector<ZaResult>(2, eInvalidInput));
  expectNear(arc.center(), pt(7, 7));
}

// Catches unsigned lengths and arc length parameters of the wrong scale.
TEST(ZaGeCircArc2d, Length) {
  const ZaGeCircArc2d unit;
  EXPECT_EQ(unit.length(1, 0), -1.0);
  const ZaGeCircArc2d arc(pt(0, 0), 2, 0, kPi);
  EXPECT_NEAR(arc.length(), k2Pi, 1e-15);
  EXPECT_NEAR(arc.paramAtLength(0.5, 1.0, true), 1.0, 1e-15);
  EXPECT_NEAR(arc.paramAtLength(0.5, 1.0, false), 0.0, 1e-15);
  RecordingHook hook;
  const ZaGeCircArc2d dot(pt(0, 0), 0);
  EXPECT_EQ(dot.paramAtLength(0.5, 1.0, true), 0.5);
  EXPECT_EQ(RecordingHook::codes(), std::vector<ZaResult>{eDegenerateGeometry});
}

// Catches crossings off the arc or the segment, a tangent line counted
// twice, and equal circles reported as crossing.
TEST(ZaGeCircArc2d, Intersections) {
  const ZaGeCircArc2d quarter(pt(0, 0), 1, 0, kPi / 2);
  int count = -1;
  ZaGePoint2d p1, p2;
  EXPECT_TRUE(quarter.intersectWith(ZaGeLine2d(pt(0, 0), ZaGeVector2d(1, 1)), count, p1, p2));
  EXPECT_EQ(count, 1);
  expectNear(p1, pt(std::sqrt(0.5), std::sqrt(0.5)), 1e-15);
  EXPECT_TRUE(quarter.intersectWith(ZaGeLine2d(pt(5, 1), ZaGeVector2d(-1, 0)), count, p1, p2));
  EXPECT_EQ(count, 1);
  expectNear(p1, pt(0, 1), 1e-15);
  EXPECT_FALSE(quarter.intersectWith(ZaGeLineSeg2d(pt(0, 0), pt(0.5, 0.5)), count, p1, p2));
  EXPECT_EQ(count, 0);

  const ZaGeCircArc2d full;
  EXPECT_TRUE(full.intersectWith(ZaGeCircArc2d(pt(1, 1), 1), count, p1, p2));
  EXPECT_EQ(count, 2);
  EXPECT_TRUE((p1.isEqualTo(pt(1, 0)) && p2.isEqualTo(pt(0, 1))) || (p1.isEqualTo(pt(0, 1)) && p2.isEqualTo(pt(1, 0))));
  EXPECT_TRUE(quarter.intersectWith(ZaGeCircArc2d(pt(2, 0), 1), count, p1, p2));
  EXPECT_EQ(count, 1);
  expectNear(p1, pt(1, 0), 1e-15);
  EXPECT_FALSE(full.intersectWith(ZaGeCircArc2d(), count, p1, p2));
  EXPECT_EQ(count, 0);
}

// Catches tangent lines off the circle and wrong condition codes.
TEST(ZaGeCircArc2d, Tangent) {
  const ZaGeCircArc2d arc(pt(1, 1), 2);
  ZaGeLine2d line;
  ZaGe::ErrorCondition condition = ZaGe::kConditionOk;
  ASSERT_TRUE(arc.tangent(pt(3, 1), line, ZaGeContext::gTol, condition));
  EXPECT_EQ(int(condition), 10);
  expectNear(line.pointOnLine(), pt(3, 1));
  expectNear(line.direction(), ZaGeVector2d(0, 1));
  EXPECT_FALSE(arc.tangent(pt(1, 2), line, ZaGeContext::gTol, condition));
  EXPECT_EQ(int(condition), 11);
  EXPECT_FALSE(arc.tangent(pt(9, 9), line, ZaGeContext::gTol, condition));
  EXPECT_EQ(int(condition), 9);
  expectNear(line.pointOnLine(), pt(3, 1));
}

// Catches offsets to the wrong side and collapsing offsets that are made.
TEST(ZaGeCircArc2d, TrimmedOffset) {
  ZaGeCurve2dPtrArray out;
  EXPECT_EQ(ZaGeCircArc2d().getTrimmedOffset(0.25, out), eOk);
  ASSERT_EQ(out.length(), 1u);
  EXPECT_NEAR(static_cast<const ZaGeCircArc2d&>(*out[0]).radius(), 0.75, 1e-15);
  EXPECT_EQ(ZaGeCircArc2d().getTrimmedOffset(1.0, out), eInvalidInput);
  EXPECT_EQ(out.length(), 0u);
  const ZaGeCircArc2d cw(pt(0, 0), 1, 0, 1, ZaGeVector2d(1, 0), true);
  EXPECT_EQ(cw.getTrimmedOffset(0.25, out), eOk);
  EXPECT_NEAR(static_cast<const ZaGeCircArc2d&>(*out[0]).radius(), 1.25, 1e-15);
  EXPECT_TRUE(static_cast<const ZaGeCircArc2d&>(*out[0]).isClockWise());
}

// Catches a complement that keeps the sense of rotation or misses the
// remaining part of the circle; and the inside test's tolerance.
TEST(ZaGeCircArc2d, ComplementAndInside) {
  ZaGeCircArc2d arc(pt(0, 0), 1, 0, kPi / 2);
  arc.setToComplement();
  EXPECT_TRUE(arc.isClockWise());
  EXPECT_NEAR(impl(arc).m_startParam, k2Pi, 1e-15);
  EXPECT_NEAR(impl(arc).m_endParam, 7 * kPi / 2, 1e-15);
  expectNear(arc.startPoint(), pt(1, 0), 1e-15);
  expectNear(arc.endPoint(), pt(0, 1), 1e-15);
  EXPECT_TRUE(arc.isOn(pt(-1, 0)));
  EXPECT_FALSE(arc.isOn(pt(std::sqrt(0.5), std::sqrt(0.5))));

  const ZaGeCircArc2d circle(pt(1, 0), 2);
  EXPECT_TRUE(circle.isInside(pt(3 + 0.5e-10, 0)));
  EXPECT_FALSE(circle.isInside(pt(3 + 2e-10, 0)));
  EXPECT_TRUE(circle.isInside(pt(-0.5, 1)));
}

}  // namespace zatest_ZaGeCircArc2dTest
