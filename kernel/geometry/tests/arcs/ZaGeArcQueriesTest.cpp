#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "GeTestSupport.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/arcs/ZaGeCircArc3dImpl.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/curves/ZaGePointOnCurve3d.h"

namespace zatest_ZaGeArcQueriesTest {

constexpr double kPi = 3.141592653589793;

ZaGeEllipArc3d ellipse21(double s = 0, double e = 2 * kPi) {
  return ZaGeEllipArc3d(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, 2, 1, s, e);
}

// Catches a tangent made at a point off the circle and wrong conditions.
TEST(ZaGeArcQueries, CircleTangent) {
  const ZaGeCircArc3d c(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis, 2);
  ZaGeLine3d line;
  ZaGe::ErrorCondition cond = ZaGe::kConditionOk;
  EXPECT_FALSE(c.tangent(ZaGePoint3d(2 + 2e-10, 0, 0), line, ZaGeContext::gTol, cond));
  EXPECT_EQ(int(cond), 9);
  EXPECT_FALSE(c.tangent(ZaGePoint3d(1, 0, 0), line, ZaGeContext::gTol, cond));
  EXPECT_EQ(int(cond), 11);
  ASSERT_TRUE(c.tangent(ZaGePoint3d(0, 2, 0), line, ZaGeContext::gTol, cond));
  EXPECT_EQ(int(cond), 10);
  EXPECT_TRUE(line.direction().isParallelTo(ZaGeVector3d::kXAxis));
}

// Catches candidates kept off the line or off the arc's range.
TEST(ZaGeArcQueries, LineIntersections) {
  const ZaGeCircArc3d circle(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis, 1);
  int n = -1;
  ZaGePoint3d p1, p2;
  EXPECT_TRUE(circle.intersectWith(ZaGeLine3d(ZaGePoint3d(0, 1, 5), ZaGeVector3d::kZAxis), n, p1, p2));
  EXPECT_EQ(n, 1);
  expectNear(p1, ZaGePoint3d(0, 1, 0));
  EXPECT_FALSE(circle.intersectWith(ZaGeLine3d(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis), n, p1, p2));
  EXPECT_EQ(n, 0);

  const ZaGeLine3d major(ZaGePoint3d(-7, 0, 0), ZaGeVector3d::kXAxis);
  EXPECT_TRUE(ellipse21().intersectWith(major, n, p1, p2));
  ASSERT_EQ(n, 2);
  EXPECT_NEAR(std::fabs(p1.x), 2, 1e-12);
  EXPECT_NEAR(p1.x, -p2.x, 1e-12);
  EXPECT_TRUE(ellipse21(0, kPi).intersectWith(major, n, p1, p2));
  EXPECT_EQ(n, 2);
  EXPECT_FALSE(ellipse21(kPi / 4, 3 * kPi / 4).intersectWith(major, n, p1, p2));
  EXPECT_TRUE(ellipse21().intersectWith(ZaGeLine3d(ZaGePoint3d(0, 1, 0), ZaGeVector3d::kXAxis), n, p1, p2));
  EXPECT_EQ(n, 1);
  expectNear(p1, ZaGePoint3d(0, 1, 0), 1e-9);
  // A segment that stops short of the ellipse meets nothing.
  EXPECT_FALSE(ellipse21().intersectWith(ZaGeLineSeg3d(ZaGePoint3d(-1, 0, 0), ZaGePoint3d(1, 0, 0)), n, p1, p2));
}

// Catches plane crossings of the wrong ellipse and parallel planes that
// report points.
TEST(ZaGeArcQueries, PlaneIntersections) {
  int n = -1;
  ZaGePoint3d p1, p2;
  EXPECT_TRUE(ellipse21().intersectWith(ZaGePlane(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis), n, p1, p2));
  ASSERT_EQ(n, 2);
  EXPECT_NEAR(std::fabs(p1.y), 1, 1e-12);
  EXPECT_NEAR(p1.x, 0, 1e-12);
  EXPECT_FALSE(ellipse21().intersectWith(ZaGePlane(ZaGePoint3d(0, 0, 1), ZaGeVector3d::kZAxis), n, p1, p2));
  EXPECT_EQ(n, 0);
}

// Catches a nearest point off the arc or on the far side of the plane.
TEST(ZaGeArcQueries, ClosestPointToPlane) {
  const ZaGePlane slanted(1, 0, -1, -100);  // z = x - 100
  ZaGePoint3d onPlane;
  const ZaGeCircArc3d full(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis, 5);
  expectNear(full.closestPointToPlane(slanted, onPlane), ZaGePoint3d(5, 0, 0));
  const ZaGeCircArc3d quarter(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis, ZaGeVector3d::kXAxis, 5, kPi / 2, kPi);
  expectNear(quarter.closestPointToPlane(slanted, onPlane), ZaGePoint3d(0, 5, 0));

  expectNear(ellipse21().closestPointToPlane(ZaGePlane(ZaGePoint3d(5, 0, 0), ZaGeVector3d::kXAxis), onPlane),
             ZaGePoint3d(2, 0, 0));
  expectNear(onPlane, ZaGePoint3d(5, 0, 0));
  expectNear(ellipse21().closestPointToPlane(ZaGePlane(ZaGePoint3d(0, 0, 1), ZaGeVector3d::kZAxis), onPlane),
             ZaGePoint3d::kOrigin);
  expectNear(onPlane, ZaGePoint3d(0, 0, 1));
  expectNear(ellipse21(0, kPi).closestPointToPlane(ZaGePlane(ZaGePoint3d(0, -3, 0), ZaGeVector3d::kYAxis), onPlane),
             ZaGePoint3d(-2, 0, 0), 1e-12);
  RecordingHook hook;
  ellipse21().closestPointToPlane(ZaGePlane(ZaGePoint3d::kOrigin, ZaGeVector3d(1, 0, 1)), onPlane);
  EXPECT_EQ(hook.codes(), std::vector<ZaResult>{eInvalidInput});
}

// Catches projections whose parameters no longer map to the images of the
// original points, and the wrong result kind.
TEST(ZaGeArcQueries, ProjectionKeepsParameters) {
  const ZaGeEllipArc3d tilted({1, 2, 3}, {1, 1, 0}, {-1, 1, 1}, 3, 1.5, 0.5, 4.0);
  const ZaGePlane xy = ZaGePlane::kXYPlane;
  const ZaGeVector3d dir(0.2, -0.1, 1);
  std::unique_ptr<ZaGeEntity3d> image(tilted.project(xy, dir));
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->type(), ZaGe::kEllipArc3d);
  const auto& e = static_cast<const ZaGeEllipArc3d&>(*image);
  EXPECT_NEAR(e.majorAxis().dotProduct(e.minorAxis()), 0, 1e-12);
  for (double t : {0.5, 1.7, 4.0}) expectNear(e.evalPoint(t), tilted.evalPoint(t).project(xy, dir), 1e-9);

  const ZaGeCircArc3d arc({0, 0, 2}, ZaGeVector3d::kZAxis, ZaGeVector3d::kXAxis, 3, 0.3, 2.0);
  std::unique_ptr<ZaGeEntity3d> flat(arc.project(xy, ZaGeVector3d::kZAxis));
  ASSERT_EQ(flat->type(), ZaGe::kCircArc3d);
  const auto& c = static_cast<const ZaGeCircArc3d&>(*flat);
  EXPECT_NEAR(c.radius(), 3, 1e-12);
  EXPECT_NEAR(c.startAng(), 0.3, 1e-12);
  EXPECT_NEAR(c.endAng(), 2.0, 1e-12);

  const ZaGeCircArc3d full(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis, 2);
  std::unique_ptr<ZaGeEntity3d> edge(full.project(ZaGePlane(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis),
                                                  ZaGeVector3d::kXAxis));
  ASSERT_EQ(edge->type(), ZaGe::kLineSeg3d);
  const auto& seg = static_cast<const ZaGeLineSeg3d&>(*edge);
  EXPECT_NEAR(seg.startPoint().distanceTo(seg.endPoint()), 4, 1e-12);
}

// Catches a wrong tangent point for a line that misses the ellipse, the
// wrong crossing for one that cuts it, and circle pairs answered on the
// wrong side of their centres.
TEST(ZaGeArcQueries, ClosestPointsToLinesAndArcs) {
  const ZaGeEllipArc3d e = ellipse21();
  ZaGePointOnCurve3d onArc, onLine;
  const ZaGeLine3d miss(ZaGePoint3d(-7, 3, 0), ZaGeVector3d::kXAxis);
  e.getClosestPointTo(miss, onArc, onLine);
  expectNear(onArc.point(), ZaGePoint3d(0, 1, 0), 1e-12);
  expectNear(onLine.point(), ZaGePoint3d(0, 3, 0), 1e-12);
  const ZaGeLine3d cut(ZaGePoint3d(-7, 0.5, 0), ZaGeVector3d::kXAxis);
  e.getClosestPointTo(cut, onArc, onLine);
  expectNear(onArc.point(), ZaGePoint3d(-std::sqrt(3.0), 0.5, 0), 1e-12);
  EXPECT_NEAR(onLine.parameter(), 7 - std::sqrt(3.0), 1e-12);

  const ZaGeCircArc3d c1(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis, 1), c2({5, 0, 0}, ZaGeVector3d::kZAxis, 1);
  ZaGePointOnCurve3d p1, p2;
  c1.getClosestPointTo(c2, p1, p2);
  expectNear(p1.point(), ZaGePoint3d(1, 0, 0), 1e-12);
  expectNear(p2.point(), ZaGePoint3d(4, 0, 0), 1e-12);
  EXPECT_EQ(p1.curve()->type(), ZaGe::kCircArc3d);
  const ZaGeCircArc3d big(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis, 5), small({1, 0, 0}, ZaGeVector3d::kZAxis, 1);
  big.getClosestPointTo(small, p1, p2);
  expectNear(p1.point(), ZaGePoint3d(5, 0, 0), 1e-12);
  expectNear(p2.point(), ZaGePoint3d(2, 0, 0), 1e-12);
}

// Catches pairs taken from the wrong side of the projection, kept off the
// arc, or outputs left stale when nothing is found.
TEST(ZaGeArcQueries, ProjectedIntersections) {
  const ZaGeLine3d above(ZaGePoint3d(-7, 0, 5), ZaGeVector3d::kXAxis);
  int n = -1;
  ZaGePoint3d a1, a2, l1, l2;
  EXPECT_TRUE(ellipse21().projIntersectWith(above, ZaGeVector3d::kZAxis, n, a1, a2, l1, l2));
  ASSERT_EQ(n, 2);
  EXPECT_NEAR(std::fabs(a1.x), 2, 1e-9);
  EXPECT_NEAR(a1.z, 0, 1e-12);
  expectNear(l1, a1 + ZaGeVector3d(0, 0, 5), 1e-9);
  const ZaGeCircArc3d quarter(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis, ZaGeVector3d::kXAxis, 1, 0, kPi / 2);
  EXPECT_TRUE(quarter.projIntersectWith(above, ZaGeVector3d(0, 0, -1), n, a1, a2, l1, l2));
  ASSERT_EQ(n, 1);
  expectNear(a1, ZaGePoint3d(1, 0, 0), 1e-9);
  expectNear(l1, ZaGePoint3d(1, 0, 5), 1e-9);
  expectNear(a2, ZaGePoint3d::kOrigin);
  const ZaGeLine3d away(ZaGePoint3d(-7, 3, 5), ZaGeVector3d::kXAxis);
  EXPECT_FALSE(quarter.projIntersectWith(away, ZaGeVector3d::kZAxis, n, a1, a2, l1, l2));
  EXPECT_EQ(n, 0);
  expectNear(a1, ZaGePoint3d::kOrigin);
}

// Catches circle crossings on the wrong side, crossings kept outside an
// arc, and skew circles that are not met through the other's plane.
TEST(ZaGeArcQueries, CircleCircleIntersections) {
  const ZaGeCircArc3d a(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis, 1);
  int n = -1;
  ZaGePoint3d p1, p2;
  EXPECT_TRUE(a.intersectWith(ZaGeCircArc3d({1, 0, 0}, ZaGeVector3d::kZAxis, 1), n, p1, p2));
  ASSERT_EQ(n, 2);
  EXPECT_NEAR(p1.x, 0.5, 1e-12);
  EXPECT_NEAR(std::fabs(p1.y), std::sqrt(0.75), 1e-12);
  const ZaGeCircArc3d upper({1, 0, 0}, ZaGeVector3d::kZAxis, ZaGeVector3d::kXAxis, 1, 0, kPi);
  EXPECT_TRUE(a.intersectWith(upper, n, p1, p2));
  EXPECT_EQ(n, 1);
  EXPECT_GT(p1.y, 0);
  EXPECT_FALSE(a.intersectWith(ZaGeCircArc3d({5, 0, 0}, ZaGeVector3d::kZAxis, 1), n, p1, p2));
  // A circle in the XZ plane through (1, 0, 0) and (-1, 0, 0).
  EXPECT_TRUE(a.intersectWith(ZaGeCircArc3d(ZaGePoint3d::kOrigin, ZaGeVector3d::kYAxis, 1), n, p1, p2));
  EXPECT_EQ(n, 2);
  EXPECT_NEAR(std::fabs(p1.x), 1, 1e-12);
}

}  // namespace zatest_ZaGeArcQueriesTest
