/*
 * Checks the static bounding helpers against answers worked out by hand: boxes and ranges of point
 * sets, separation along given axes, cull bytes, polygon area and interval repairs. Every test
 * builds its own small data, so they share no state and run in any order. Empty inputs, boundary
 * contact and exact-tolerance cases sit beside the ordinary ones, because callers depend on those
 * answers too.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "GeTestSupport.h"
#include "ZaGeBoundingUtils.h"

using BU = ZaGeBoundingUtils;

// Catches empty sets that are not left inverted and frames applied wrongly.
TEST(ZaGeBoundingUtils, PointBoxes) {
  // An empty set yields an inverted box, minimum above maximum, which no real point can produce.
  const ZaGeExtents3d empty = BU::boundingBoxOfPoints(ZaGeArrayView<const ZaGePoint3d>());
  EXPECT_EQ(empty.minPoint().x, DBL_MAX);
  EXPECT_EQ(empty.maxPoint().z, -DBL_MAX);
  const ZaGePoint3d pts[3] = {{1, 2, 3}, {-1, 5, 0}, {4, 0, 1}};
  const ZaGeExtents3d e = BU::boundingBoxOfPoints({pts, 3});
  expectNear(e.minPoint(), {-1, 0, 0});
  expectNear(e.maxPoint(), {4, 5, 3});
  // Frame with origin (1,1,1) and axes y, z, x: local = (dy, dz, dx).
  ZaGeMatrix3d frame;
  // Subtract the origin, then reorder: (4, 0, 1) gives differences (3, -1, 0) and local (-1, 0,
  // 3), the source of the largest local z.
  frame.setCoordSystem({1, 1, 1}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
  const ZaGeExtents3d l = BU::boundingBoxOfPoints({pts, 3}, &frame);
  expectNear(l.minPoint(), {-1, -1, -2});
  expectNear(l.maxPoint(), {4, 2, 3});
  // The run covers pts[1] and pts[2]; skipping pts[0] shows in the largest z, which drops from 3
  // to 1.
  const ZaGeExtents3d run = BU::boundingBoxOfPoints({pts, 3}, 1, 2);
  expectNear(run.minPoint(), {-1, 0, 0});
  expectNear(run.maxPoint(), {4, 5, 1});
}

// Catches wrong empty answers of the projections and distance.
TEST(ZaGeBoundingUtils, RangesAndDistances) {
  const ZaGeRange r = BU::getRangeAlong(ZaGeArrayView<const ZaGePoint3d>(), {1, 0, 0});
  EXPECT_EQ(r.lower, 1e100);
  EXPECT_EQ(r.upper, -1e100);
  const ZaGePoint3d grid[4] = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {3, 4, 0}};
  const ZaGeMatrixView<const ZaGePoint3d> m(grid, 2, 2);
  // The four integers are first row, first column, row count and column count. Zero rows give the
  // empty answer 1e100, while row 1 holds y values 2 and 4, hence 2.
  EXPECT_EQ(BU::getMinAlong(m, 0, 0, 0, 2, {1, 0, 0}), 1e100);
  EXPECT_EQ(BU::getMinAlong(m, 1, 0, 1, 2, {0, 1, 0}), 2.0);
  EXPECT_EQ(BU::maxDistanceTo(m, 0, 0, 0, 2, {0, 0, 0}), 0.0);
  EXPECT_EQ(BU::maxDistanceTo(m, 0, 0, 2, 2, {0, 0, 0}), 5.0);
  EXPECT_EQ(BU::distanceBetweenIntervals({0, 1}, {3, 4}), 2.0);
  EXPECT_EQ(BU::distanceBetweenIntervals({0, 3}, {1, 4}), 0.0);
}

// Catches a separation test that accepts a gap of exactly tol.
TEST(ZaGeBoundingUtils, Separable) {
  const ZaGePoint3d a[2] = {{0, 0, 0}, {1, 0, 0}};
  const ZaGePoint3d b[2] = {{1.5, 0, 0}, {2, 1, 0}};
  const ZaGeVector3d x[1] = {{1, 0, 0}};
  // With no axes to try, the answer is false even for disjoint sets. Along x the gap is 1.5 - 1 =
  // 0.5, which passes tolerance 0.1 in either argument order but not 0.5 itself.
  EXPECT_FALSE(BU::arePointSetsSeparable({a, 2}, {b, 2}, {}, 0.1));
  EXPECT_TRUE(BU::arePointSetsSeparable({a, 2}, {b, 2}, {x, 1}, 0.1));
  EXPECT_TRUE(BU::arePointSetsSeparable({b, 2}, {a, 2}, {x, 1}, 0.1));
  EXPECT_FALSE(BU::arePointSetsSeparable({a, 2}, {b, 2}, {x, 1}, 0.5));
}

// Catches wrong bits, boundary handling and window rules of cull bytes.
TEST(ZaGeBoundingUtils, CullBytes) {
  const ZaGeExtents3d box({0, 0, 0}, {1, 1, 1});
  const ZaGePoint3d pts[4] = {{1, 0.5, 0}, {-1, 2, 0.5}, {2, -1, 3}, {-1, 3, -1}};
  unsigned char c[4];
  BU::computeBoxCullInfoForPoints(pts, 4, box, c);
  // Points on a face count as inside. The bits are 1 and 2 for below and above in x, 4 and 8 in y,
  // 16 and 32 in z.
  EXPECT_EQ(c[0], 0);
  EXPECT_EQ(c[1], 1 | 8);
  EXPECT_EQ(c[2], 2 | 4 | 32);
  EXPECT_EQ(c[3], 1 | 8 | 16);
  unsigned char w[4] = {c[0], c[1], c[2], c[3]};
  BU::andCullInfoFixedWindow(w, 4, 1);
  EXPECT_EQ(w[1], c[1]);
  // Neighbours are combined in pairs: 9 & 38 and 38 & 25 share no bit, so both become 0.
  BU::andCullInfoFixedWindow(w, 4, 2);
  EXPECT_EQ(w[0], 0);
  EXPECT_EQ(w[1], 0);
  EXPECT_EQ(w[2], 0);
  unsigned char v[3] = {9, 9, 9};
  // A window longer than the array clears every byte, although 9 & 9 would keep 9.
  BU::andCullInfoFixedWindow(v, 3, 4);
  EXPECT_EQ(v[0] | v[1] | v[2], 0);
  unsigned char s[2] = {9, 12};
  const unsigned char o[2] = {8, 4};
  BU::andCullInfoSeparate(s, o, 2);
  EXPECT_EQ(s[0], 8);
  EXPECT_EQ(s[1], 4);
}

// Catches a wrong sign or a doubled closing term of the polygon area.
TEST(ZaGeBoundingUtils, PolygonArea) {
  const ZaGePoint2d ccw[5] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
  const ZaGePoint2d cw[5] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}};
  EXPECT_EQ(BU::calcPolygonSignedArea({ccw, 4}, false), 1.0);
  EXPECT_EQ(BU::calcPolygonSignedArea({cw, 4}, false), -1.0);
  EXPECT_EQ(BU::calcPolygonSignedArea({ccw, 5}, true), 1.0);
  EXPECT_EQ(BU::calcPolygonSignedArea({cw, 5}, true), -1.0);
  EXPECT_EQ(BU::calcPolygonSignedArea({ccw, 1}, false), 0.0);
}

// Catches wrong widening near the domain ends and wrong clamping.
TEST(ZaGeBoundingUtils, IntervalOperations) {
  const ZaGeInterval dom(0, 10);
  auto check = [](const ZaGeInterval& i, double lo, double hi) {
    EXPECT_TRUE(i.isBounded());
    EXPECT_DOUBLE_EQ(i.lowerBound(), lo);
    EXPECT_DOUBLE_EQ(i.upperBound(), hi);
  };
  check(BU::thickenIntervalIfSingular(ZaGeInterval(5, 5), dom, 1), 4.5, 5.5);
  // At a domain end the whole width goes inward, giving [0, 1] instead of the centred [-0.5, 0.5].
  check(BU::thickenIntervalIfSingular(ZaGeInterval(0, 0), dom, 1), 0, 1);
  check(BU::thickenIntervalIfSingular(ZaGeInterval(10, 10), dom, 1), 9, 10);
  check(BU::thickenIntervalIfSingular(ZaGeInterval(2, 5), dom, 1), 2, 5);
  const ZaGeInterval open(true, 3.0);
  const ZaGeInterval limits(1, 4);
  // An interval with only one bound takes the limits whole, so its 3 is dropped; one bounded at
  // both ends is cut normally.
  check(BU::clampInterval(open, limits), 1, 4);
  check(BU::clampInterval(ZaGeInterval(-3, 3), limits), 1, 3);
  ZaGeInterval f(false, 2.0);
  // The end that is already finite stays. The missing one comes from the second interval if that
  // is bounded, otherwise from the fallback pair.
  BU::makeFinite(f, ZaGeInterval(), -7, 7);
  check(f, -7, 2);
  ZaGeInterval g;
  BU::makeFinite(g, ZaGeInterval(-1, 1), -7, 7);
  check(g, -1, 1);
  const ZaGeUvBox t = BU::thickenUvboxIfSingular(ZaGeUvBox(ZaGeInterval(5, 5), ZaGeInterval(0, 0)),
                                                 ZaGeUvBox(dom, dom), {1, 2});
  check(t.u, 4.5, 5.5);
  check(t.v, 0, 2);
}
