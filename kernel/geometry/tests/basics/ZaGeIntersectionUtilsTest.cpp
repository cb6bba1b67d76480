#include <gtest/gtest.h>

#include "GeTestSupport.h"
#include "geometry/basics/ZaGeIntersectionUtils.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaGeIntersectionUtilsTest {

using IU = ZaGeIntersectionUtils;

const ZaGePoint2d kUntouched2d(-99, -99);
const ZaGePoint3d kUntouched3d(-99, -99, -99);

// Catches wrong crossing formulas and a written result point for parallel or
// coincident 2D lines.
TEST(ZaGeIntersectionUtils, Lines2dTable) {
  struct Case {
    ZaGePoint2d p1;
    ZaGeVector2d d1;
    ZaGePoint2d p2;
    ZaGeVector2d d2;
    bool found, coincident;
    ZaGePoint2d point;
  } cases[] = {
      {{1, 1}, {0.6, 0.8}, {4, 0}, {0, 1}, true, false, {4, 5}},       // crossing
      {{0, 0}, {1, 0}, {0, 1}, {1, 0}, false, false, kUntouched2d},     // parallel 1 apart
      {{0, 0}, {1, 0}, {5, 0}, {-1, 0}, true, true, kUntouched2d},      // coincident
      {{0, 0}, {1, 0}, {5, 0.5e-10}, {1, 0}, true, true, kUntouched2d}, // within equalPoint
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    ZaGePoint2d result = kUntouched2d;
    bool coincident = !c.coincident;
    EXPECT_EQ(IU::intersectLines(c.p1, c.d1, c.p2, c.d2, coincident, result), c.found);
    EXPECT_EQ(coincident, c.coincident);
    expectNear(result, c.point);
  }
}

// Catches a wrong closest-point formula, a missing midpoint for nearly
// touching skew lines and a written result for skew or parallel lines.
TEST(ZaGeIntersectionUtils, Lines3dTable) {
  struct Case {
    ZaGePoint3d p1;
    ZaGeVector3d d1;
    ZaGePoint3d p2;
    ZaGeVector3d d2;
    bool found, coincident;
    ZaGePoint3d point;
  } cases[] = {
      // Lines through (4, 0.5, -2) along (2,-1,2)/3 and (0, 0.6, 0.8).
      {{2.3333333333333335, 1.3333333333333333, -3.6666666666666665},
       {2.0 / 3, -1.0 / 3, 2.0 / 3},
       {4.0, 1.52, -0.6399999999999999},
       {0, 0.6, 0.8},
       true,
       false,
       {4, 0.5, -2}},
      // Skew, 0.5e-10 apart: the midpoint of the closest points.
      {{0, 0, 0}, {1, 0, 0}, {1, 2, 0.5e-10}, {0, 1, 0}, true, false, {1, 0, 0.25e-10}},
      {{0, 0, 0}, {1, 0, 0}, {1, 2, 3}, {0, 1, 0}, false, false, kUntouched3d},  // skew
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, false, false, kUntouched3d},  // parallel
      {{0, 0, 0}, {1, 0, 0}, {7, 0, 0}, {-1, 0, 0}, true, true, kUntouched3d},   // coincident
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    ZaGePoint3d result = kUntouched3d;
    bool coincident = !c.coincident;
    EXPECT_EQ(IU::intersectLines(c.p1, c.d1, c.p2, c.d2, coincident, result), c.found);
    EXPECT_EQ(coincident, c.coincident);
    expectNear(result, c.point, 1e-14);
  }
}

// Catches a wrong crossing parameter, a point written for a parallel line,
// and a wrong in-plane flag; the axis form takes its normal by cross product.
TEST(ZaGeIntersectionUtils, LinePlane) {
  const ZaGePoint3d pp(1, 1, 1);
  const ZaGeVector3d n(1.0 / 3, 2.0 / 3, 2.0 / 3);
  const double s = 1 / std::sqrt(2.0);
  struct Case {
    ZaGePoint3d lp;
    ZaGeVector3d ld;
    bool found, inPlane;
    ZaGePoint3d point;
  } cases[] = {
      {{0, 0, 0}, {1, 0, 0}, true, false, {5, 0, 0}},
      {{5, 0, 0}, {0, s, -s}, true, true, kUntouched3d},   // in the plane
      {{0, 0, 0}, {0, s, -s}, false, false, kUntouched3d}, // parallel, off the plane
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    ZaGePoint3d result = kUntouched3d;
    bool inPlane = !c.inPlane;
    EXPECT_EQ(IU::intersectLinePlane(pp, n, c.lp, c.ld, inPlane, result), c.found);
    EXPECT_EQ(inPlane, c.inPlane);
    expectNear(result, c.point);
  }
  ZaGePoint3d result;
  bool inPlane = true;
  EXPECT_TRUE(IU::intersectLinePlane({0, 0, 2}, ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis,
                                     {1, 1, 0}, ZaGeVector3d::kZAxis, inPlane, result));
  EXPECT_FALSE(inPlane);
  expectNear(result, ZaGePoint3d(1, 1, 2));
}

// Catches wrong point order, a missing tangent point, a tangent flag lost for
// a near miss, and a zero-direction line reported as a crossing.
TEST(ZaGeIntersectionUtils, LineCircle2dTable) {
  const ZaGePoint2d centre(1, 1);
  struct Case {
    ZaGePoint2d p;
    ZaGeVector2d d;
    bool found, tangent;
    int count;
    ZaGePoint2d first, second, tangentPoint;
  } cases[] = {
      {{-5, 1}, {1, 0}, true, false, 2, {-1, 1}, {3, 1}, kUntouched2d},
      {{0, 3}, {1, 0}, true, true, 2, {1, 3}, {1, 3}, {1, 3}},                       // tangent
      {{0, 3 + 0.5e-10}, {1, 0}, true, true, 0, kUntouched2d, kUntouched2d, {1, 3}}, // near miss
      {{0, 4}, {1, 0}, false, false, 0, kUntouched2d, kUntouched2d, kUntouched2d},   // miss
      {{3, 1}, {0, 0}, false, false, 1, {3, 1}, kUntouched2d, kUntouched2d},         // point on it
      {{0, 0}, {0, 0}, false, false, 0, kUntouched2d, kUntouched2d, kUntouched2d},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    ZaGePoint2d points[2] = {kUntouched2d, kUntouched2d};
    ZaGePoint2d tangentPoint = kUntouched2d;
    bool tangent = false;
    int count = -1;
    EXPECT_EQ(IU::intersectLineCircle2d(c.p, c.d, centre, 2.0, &tangentPoint, tangent, points, count),
              c.found);
    EXPECT_EQ(tangent, c.tangent);
    EXPECT_EQ(count, c.count);
    expectNear(points[0], c.first, 1e-9);
    expectNear(points[1], c.second, 1e-9);
    expectNear(tangentPoint, c.tangentPoint, 1e-12);
  }
}

// Catches a tangent flag set without a tangent-point output.
TEST(ZaGeIntersectionUtils, LineCircle2dTangentNeedsOutput) {
  ZaGePoint2d points[2];
  bool tangent = true;
  int count = 0;
  EXPECT_FALSE(IU::intersectLineCircle2d({0, 3 + 0.5e-10}, {1, 0}, {1, 1}, 2.0, nullptr, tangent,
                                         points, count));
  EXPECT_FALSE(tangent);
  EXPECT_EQ(count, 0);
}

// Catches a common line off either plane, feet not reached within their own
// planes (the point is the midpoint of (1, 3, 0) and (0, 3, 0)), and the
// coincident flag mixed up for parallel planes.
TEST(ZaGeIntersectionUtils, PlanesTable) {
  bool coincident = true;
  ZaGePoint3d point = kUntouched3d;
  ZaGeVector3d dir;
  ASSERT_TRUE(IU::intersectPlanes({1, 0, 0}, {0, 0, 1}, {0, 2, 1}, {0, 1, 1}, coincident, point, dir));
  EXPECT_FALSE(coincident);
  expectNear(point, ZaGePoint3d(0.5, 3, 0));
  expectNear(dir, ZaGeVector3d(-1, 0, 0));
  point = kUntouched3d;
  EXPECT_FALSE(IU::intersectPlanes({0, 0, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, -2}, coincident, point, dir));
  EXPECT_FALSE(coincident);
  EXPECT_TRUE(IU::intersectPlanes({0, 0, 0}, {0, 0, 1}, {4, 5, 0}, {0, 0, 3}, coincident, point, dir));
  EXPECT_TRUE(coincident);
  expectNear(point, kUntouched3d);
}

}  // namespace zatest_ZaGeIntersectionUtilsTest
