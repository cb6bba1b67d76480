// Tests of the 2D elliptic arc: defaults, sign folding of the radii, the
// conversion from a circle, circularity, line crossings, closest points,
// tangent-direction parameters and the inside test.
#include <gtest/gtest.h>

#include <cmath>

#include "GeTestSupport.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/arcs/ZaGeEllipArc2d.h"
#include "geometry/curves/ZaGeLine2d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"

namespace zatest_ZaGeEllipArc2dTest {

constexpr double kPi = 3.141592653589793;
constexpr double k2Pi = 6.283185307179586;

ZaGePoint2d pt(double x, double y) { return ZaGePoint2d(x, y); }
const ZaGeVector2d kX(1, 0), kY(0, 1);

// Catches a wrong default and radii signs not folded into the axes.
TEST(ZaGeEllipArc2d, DefaultsAndSigns) {
  ZaGeEllipArc2d e;
  EXPECT_TRUE(e.isCircular());
  EXPECT_EQ(e.endAng(), k2Pi);
  e.set(pt(1, 1), ZaGeVector2d(2, 0), ZaGeVector2d(0, 3), 4, -1);
  expectNear(e.majorAxis(), kX);
  expectNear(e.minorAxis(), ZaGeVector2d(0, -1));
  EXPECT_EQ(e.majorRadius(), 4.0);
  EXPECT_EQ(e.minorRadius(), 1.0);
  EXPECT_TRUE(e.isClockWise());
  e.set(pt(0, 0), kX, kY, 2, 1, 3, 1);
  EXPECT_EQ(e.startAng(), 3.0);
  EXPECT_NEAR(e.endAng(), 1 + k2Pi, 1e-15);
  e.setMajorRadius(-3);
  EXPECT_EQ(e.majorRadius(), 3.0);
  expectNear(e.majorAxis(), -kX);
  e.setMinorRadius(-2);
  expectNear(e.minorAxis(), -kY);
}

// Catches a circle conversion that changes the points, the sense of
// rotation or the angles.
TEST(ZaGeEllipArc2d, FromCircle) {
  const ZaGeCircArc2d circle(pt(2, 1), 3, 0, kPi / 2, ZaGeVector2d(0, 1), true);
  const ZaGeEllipArc2d e(circle);
  expectNear(e.majorAxis(), kX);
  expectNear(e.minorAxis(), ZaGeVector2d(0, -1));
  EXPECT_NEAR(e.startAng(), -kPi / 2, 1e-15);
  EXPECT_NEAR(e.endAng(), 0.0, 1e-15);
  expectNear(e.startPoint(), circle.startPoint(), 1e-14);
  expectNear(e.endPoint(), circle.endPoint(), 1e-14);
  expectNear(e.evalPoint(-kPi / 4), circle.evalPoint(kPi / 4), 1e-14);
}

// Catches circularity that ignores the angle between the axes.
TEST(ZaGeEllipArc2d, IsCircular) {
  EXPECT_FALSE(ZaGeEllipArc2d(pt(0, 0), kX, kY, 2, 1).isCircular());
  EXPECT_FALSE(ZaGeEllipArc2d(pt(0, 0), kX, ZaGeVector2d(0.5, std::sqrt(0.75)), 1, 1).isCircular());
}

// Catches crossings off the arc or the segment.
TEST(ZaGeEllipArc2d, IntersectLine) {
  int count = -1;
  ZaGePoint2d p1, p2;
  const ZaGeEllipArc2d full(pt(0, 0), kX, kY, 2, 1);
  EXPECT_TRUE(full.intersectWith(ZaGeLine2d::kXAxis, count, p1, p2));
  EXPECT_EQ(count, 2);
  expectNear(p1, pt(-2, 0), 1e-15);
  expectNear(p2, pt(2, 0), 1e-15);
  const ZaGeEllipArc2d right(pt(0, 0), kX, kY, 2, 1, -kPi / 2, kPi / 2);
  EXPECT_TRUE(right.intersectWith(ZaGeLine2d::kXAxis, count, p1, p2));
  EXPECT_EQ(count, 1);
  expectNear(p1, pt(2, 0), 1e-15);
  // y = 0.5: x = +-2 sqrt(0.75); the segment reaches only the right one.
  EXPECT_TRUE(full.intersectWith(ZaGeLineSeg2d(pt(0, 0.5), pt(3, 0.5)), count, p1, p2));
  EXPECT_EQ(count, 1);
  expectNear(p1, pt(1.7320508075688772, 0.5), 1e-15);
  EXPECT_TRUE(full.intersectWith(ZaGeLine2d(pt(0, 1), kX), count, p1, p2));  // touching at the top
  EXPECT_EQ(count, 1);
  expectNear(p1, pt(0, 1), 1e-15);
}

// Catches closest points outside the arc and parameters not clamped.
TEST(ZaGeEllipArc2d, ClosestPoint) {
  const ZaGeEllipArc2d full(pt(0, 0), kX, kY, 2, 1);
  double t = -1;
  ZaGeInterval own;
  full.getInterval(own);
  expectNear(full.closestPointTo(pt(5, 0), t), pt(2, 0), 1e-12);
  const ZaGeEllipArc2d upperLeft(pt(0, 0), kX, kY, 2, 1, kPi / 2, kPi);
  expectNear(upperLeft.closestPointTo(pt(5, 0), t), pt(0, 1), 1e-12);
  EXPECT_NEAR(t, kPi / 2, 1e-12);
  // Inner point (1, 0.5): scipy's minimisation of |P(t) - q| gives t = 0.98199633...
  expectNear(full.closestPointTo(pt(1, 0.5), t), pt(1.110726975833595, 0.8316077177905994), 1e-8);
  EXPECT_NEAR(t, 0.981996333818026, 1e-8);
}

// Catches tangent parameters of the wrong points or outside the span.
TEST(ZaGeEllipArc2d, InverseTangent) {
  const ZaGeEllipArc2d full(pt(0, 0), kX, kY, 2, 1);
  ZaGeDoubleArray params;
  params.append(-7.0);
  full.inverseTangent(ZaGeVector2d(1, 0), params);
  ASSERT_EQ(params.length(), 3u);
  EXPECT_EQ(params[0], -7.0);
  EXPECT_NEAR(params[1], 3 * kPi / 2, 1e-15);
  EXPECT_NEAR(params[2], kPi / 2, 1e-15);
  const ZaGeEllipArc2d upper(pt(0, 0), kX, kY, 2, 1, 0, kPi);
  params.clear();
  upper.inverseTangent(ZaGeVector2d(1, 0), params);
  ASSERT_EQ(params.length(), 1u);
  EXPECT_NEAR(params[0], kPi / 2, 1e-15);
}

// Catches an inside test against the circle of the major radius.
TEST(ZaGeEllipArc2d, IsInside) {
  const ZaGeEllipArc2d e(pt(0, 0), kX, kY, 2, 1);
  EXPECT_TRUE(e.isInside(pt(1.9, 0)));
  EXPECT_TRUE(e.isInside(pt(0, 0.99)));
  EXPECT_FALSE(e.isInside(pt(0, 1.01)));
  EXPECT_FALSE(e.isInside(pt(1.5, 0.7)));  // (1.5/2)^2 + 0.7^2 = 1.0525
  EXPECT_TRUE(e.isInside(pt(1.5, 0.6)));   // 0.9225
}

}  // namespace zatest_ZaGeEllipArc2dTest
