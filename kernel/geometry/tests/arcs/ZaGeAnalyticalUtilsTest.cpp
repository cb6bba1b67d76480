#include "geometry/arcs/ZaGeAnalyticalUtils.h"

#include <gtest/gtest.h>

#include <cmath>

#include "GeTestSupport.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace zatest_ZaGeAnalyticalUtilsTest {

constexpr double kPi = 3.141592653589793;
const double kS2 = std::sqrt(0.5), kS3 = std::sqrt(1.0 / 3);

// Catches missed interior extremes and extremes taken outside the arc, for
// an ellipse tilted out of every coordinate plane. Expected boxes come from
// a dense scipy search.
TEST(ZaGeAnalyticalUtils, TiltedEllipseExtents) {
  const ZaGePoint3d c(1, 2, 3);
  const ZaGeVector3d u(kS2, kS2, 0), v(-kS3, kS3, kS3);
  const struct {
    double s, e;
    ZaGePoint3d lo, hi;
  } cases[] = {
      {0.5, 4.0, {-1.2912878474779195, -0.2912878474779199, 2.3445898134158805},
       {2.446439046036959, 4.276828437345513, 3.866025403784439}},
      {0, 2 * kPi, {-1.29128784747792, -0.29128784747791997, 2.133974596215561},
       {3.29128784747792, 4.2912878474779195, 3.866025403784439}},
      {5.5, 7.0, {2.0303011047575237, 2.892299763731567, 2.388984154661697},
       {3.29128784747792, 4.29128784747792, 3.5689670844364043}},
  };
  for (const auto& k : cases) {
    const ZaGeExtents3d box = ZaGeAnalyticalUtils::getEllipseGeomExtents(c, u, v, 3.0, 1.5, k.s, k.e);
    expectNear(box.minPoint(), k.lo, 1e-9);
    expectNear(box.maxPoint(), k.hi, 1e-9);
  }
  // With a transform the box is the one of the transformed arc.
  const ZaGeMatrix3d shift = ZaGeMatrix3d::translation({10, 0, 0});
  const ZaGeExtents3d moved = ZaGeAnalyticalUtils::getEllipseGeomExtents(c, u, v, 3.0, 1.5, 0.5, 4.0, &shift);
  expectNear(moved.minPoint(), cases[0].lo + ZaGeVector3d(10, 0, 0), 1e-9);
}

// Catches repeated extremes, a wrong order and writes into a short view.
TEST(ZaGeAnalyticalUtils, CircleExtremaAngles) {
  double room[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  ZaGeArrayView<double> shortView(room, 7);
  ZaGeAnalyticalUtils::getCircleGeomExtentsExtrema(ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, 0, 2 * kPi, shortView);
  EXPECT_EQ(shortView.count, 7u);
  EXPECT_EQ(room[0], -1);
  ZaGeArrayView<double> view(room, 8);
  ZaGeAnalyticalUtils::getCircleGeomExtentsExtrema(ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, 0, 2 * kPi, view);
  const double expected[] = {0, 2 * kPi, kPi, kPi / 2, 3 * kPi / 2};
  ASSERT_EQ(view.count, 5u);
  for (unsigned i = 0; i < 5; ++i) EXPECT_NEAR(room[i], expected[i], 1e-15);
  ZaGeArrayView<double> nanView(room, 8);
  ZaGeAnalyticalUtils::getCircleGeomExtentsExtrema(ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, 0, NAN, nanView);
  EXPECT_EQ(nanView.count, 8u);
}

// Catches a wrong number of parts and corner points off the end tangents.
TEST(ZaGeAnalyticalUtils, ArcControlPoints) {
  ZaGePoint3d pts[9];
  ZaGeArrayView<ZaGePoint3d> view(pts, 9);
  const double deg100 = 100 * kPi / 180;
  ASSERT_TRUE(ZaGeAnalyticalUtils::getArbitraryEllipArcControlPoints({0, deg100}, ZaGePoint3d::kOrigin,
                                                                     ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, view));
  EXPECT_EQ(view.count, 5u);
  view.count = 9;
  ASSERT_TRUE(ZaGeAnalyticalUtils::getArbitraryEllipArcControlPoints({0, kPi / 2}, ZaGePoint3d::kOrigin,
                                                                     ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, view));
  EXPECT_EQ(view.count, 3u);
  expectNear(pts[1], ZaGePoint3d(1, 1, 0));
  EXPECT_FALSE(ZaGeAnalyticalUtils::getEllipArcControlPoints({0, deg100}, ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis,
                                                             ZaGeVector3d::kYAxis, view));
}

// Catches control polygons built without the arc's angular offset or for
// kinds that have none.
TEST(ZaGeAnalyticalUtils, CurveControlPoints) {
  ZaGeCircArc3d arc(ZaGePoint3d(1, 0, 0), ZaGeVector3d::kZAxis, ZaGeVector3d::kXAxis, 2, 0.2, 1.5);
  arc.reverseParam();  // gives the arc a non-zero angular offset
  ZaGeInterval range;
  arc.getInterval(range);
  ZaGePoint3d pts[9];
  ZaGeArrayView<ZaGePoint3d> view(pts, 9);
  ASSERT_TRUE(ZaGeAnalyticalUtils::getControlPoints(arc, {range.lowerBound(), range.upperBound()}, view));
  EXPECT_EQ(view.count, 3u);
  expectNear(pts[0], arc.evalPoint(range.lowerBound()), 1e-12);
  expectNear(pts[2], arc.evalPoint(range.upperBound()), 1e-12);
  const ZaGeLineSeg3d seg(ZaGePoint3d::kOrigin, ZaGePoint3d(2, 0, 0));
  view.count = 9;
  ASSERT_TRUE(ZaGeAnalyticalUtils::getControlPoints(seg, {0.25, 0.5}, view));
  EXPECT_EQ(view.count, 2u);
  expectNear(pts[1], ZaGePoint3d(1, 0, 0));
}

}  // namespace zatest_ZaGeAnalyticalUtilsTest
