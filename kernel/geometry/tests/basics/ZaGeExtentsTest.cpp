/*
 * Checks how axis-aligned boxes in 3D and 2D, and boxes of two parameter intervals, grow, merge,
 * move, overlap and convert into one another. A default-constructed extents box is invalid and
 * acts as the empty start: the first point or valid box added replaces it. Many cases sit just
 * inside or outside the default tolerance of 1e-10, with gaps of 1e-11 and 1e-9. Results that
 * involve rounding go through expectNear, while box results that should come out directly use
 * isEqualTo.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GeTestSupport.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGeUvBox.h"

namespace zatest_ZaGeExtentsTest {

constexpr double kPi = 3.141592653589793;

// Uses the same range on all three axes, so box(1, 1) is a single point, which still counts as a
// valid box.
ZaGeExtents3d box(double lo, double hi) { return ZaGeExtents3d(ZaGePoint3d(lo, lo, lo), ZaGePoint3d(hi, hi, hi)); }

// Catches an invalid box growing from its sentinel corners instead of
// starting at the first point.
TEST(ZaGeExtents3d, GrowFromInvalid) {
  ZaGeExtents3d e;
  EXPECT_FALSE(e.isValidExtents());
  EXPECT_TRUE(e.isEqualTo(ZaGeExtents3d::kInvalid));
  e.addPoint(ZaGePoint3d(1, 2, 3));
  EXPECT_TRUE(e.isValidExtents());
  EXPECT_TRUE(e.isEqualTo(ZaGeExtents3d(ZaGePoint3d(1, 2, 3), ZaGePoint3d(1, 2, 3))));
  // A NaN coordinate is skipped on its own axis only: x stays 1 to 1, while y 0 lowers the minimum
  // from 2 and z 5 raises the maximum from 3.
  e.addPoint(ZaGePoint3d(std::numeric_limits<double>::quiet_NaN(), 0, 5));
  expectNear(e.minPoint(), ZaGePoint3d(1, 0, 3));
  expectNear(e.maxPoint(), ZaGePoint3d(1, 2, 5));

  ZaGePoint3dArray pts;
  ZaGeExtents3d f;
  // An empty array must leave the box invalid rather than produce a box at some default point.
  f.addPoints(pts);
  EXPECT_FALSE(f.isValidExtents());
  pts.append(ZaGePoint3d(4, -1, 0));
  pts.append(ZaGePoint3d(-2, 3, 1));
  f.addPoints(pts);
  expectNear(f.minPoint(), ZaGePoint3d(-2, -1, 0));
  expectNear(f.maxPoint(), ZaGePoint3d(4, 3, 1));
  f.addPoints(pts);
  expectNear(f.maxPoint(), ZaGePoint3d(4, 3, 1));

  ZaGeExtents2d g;
  ZaGePoint2dArray pts2;
  pts2.append(ZaGePoint2d(3, 4));
  pts2.append(ZaGePoint2d(1, 5));
  g.addPoints(pts2);
  EXPECT_TRUE(g.isEqualTo(ZaGeExtents2d(ZaGePoint2d(1, 4), ZaGePoint2d(3, 5))));
}

// Catches an invalid box spoiling a merge.
TEST(ZaGeExtents, AddExt) {
  ZaGeExtents3d e = box(0, 1);
  e.addExt(ZaGeExtents3d());
  // The minimum -5 lies above the maximum -6, so validity has to come from the corner order, not
  // from a comparison with kInvalid.
  e.addExt(ZaGeExtents3d(ZaGePoint3d(-5, -5, -5), ZaGePoint3d(-6, -6, -6)));  // invalid, not the sentinel
  EXPECT_TRUE(e.isEqualTo(box(0, 1)));
  e.addExt(box(-1, 0.5));
  EXPECT_TRUE(e.isEqualTo(box(-1, 1)));
  ZaGeExtents3d empty;
  empty.addExt(box(2, 3));
  EXPECT_TRUE(empty.isEqualTo(box(2, 3)));

  ZaGeExtents2d e2;
  e2.addExt(ZaGeExtents2d(ZaGePoint2d(0, 0), ZaGePoint2d(1, 1)));
  e2.addExt(ZaGeExtents2d(ZaGePoint2d(-5, -5), ZaGePoint2d(-6, -6)));
  EXPECT_TRUE(e2.isEqualTo(ZaGeExtents2d(ZaGePoint2d(0, 0), ZaGePoint2d(1, 1))));
}

// Catches the transformed box not enclosing the rotated cube, and invalid or
// point boxes transformed wrongly.
TEST(ZaGeExtents, TransformBy) {
  const double h = std::sqrt(0.5);
  ZaGeExtents3d cube = box(0, 1);
  // The corners (1,0), (0,1) and (1,1) turn to (h,h), (-h,h) and (0,2h). Turning only the minimum
  // and maximum corners would give a box of zero width in x.
  cube.transformBy(ZaGeMatrix3d::rotation(kPi / 4, ZaGeVector3d::kZAxis));
  expectNear(cube.minPoint(), ZaGePoint3d(-h, 0, 0));
  expectNear(cube.maxPoint(), ZaGePoint3d(h, 2 * h, 1));

  ZaGeExtents3d invalid;
  invalid.transformBy(ZaGeMatrix3d::translation(ZaGeVector3d(1, 1, 1)));
  EXPECT_FALSE(invalid.isValidExtents());
  ZaGeExtents3d point = box(1, 1);
  point.transformBy(ZaGeMatrix3d::translation(ZaGeVector3d(1, 2, 3)));
  EXPECT_TRUE(point.isEqualTo(ZaGeExtents3d(ZaGePoint3d(2, 3, 4), ZaGePoint3d(2, 3, 4))));

  ZaGeExtents2d sq(ZaGePoint2d(0, 0), ZaGePoint2d(1, 1));
  sq.transformBy(ZaGeMatrix2d::rotation(kPi / 4));
  expectNear(sq.minPoint(), ZaGePoint2d(-h, 0));
  expectNear(sq.maxPoint(), ZaGePoint2d(h, 2 * h));
}

// Catches wrong overlap classes and the tolerance of the relation test.
TEST(ZaGeExtents3d, IntersectWith) {
  EXPECT_EQ(box(0, 1).intersectWith(box(0.5, 2)), ZaGeExtents3d::kOverlapPartial);
  // The gap of 1e-11 is below the tolerance, so the boxes count as touching; only the disjoint
  // answer is ruled out here.
  EXPECT_NE(box(0, 1).intersectWith(box(1 + 1e-11, 2)), ZaGeExtents3d::kOverlapDisjoint);
  EXPECT_EQ(box(0, 1).intersectWith(box(1.1, 2)), ZaGeExtents3d::kOverlapDisjoint);
  EXPECT_EQ(box(0, 3).intersectWith(box(1, 2)), ZaGeExtents3d::kOverlapContainsOther);
  EXPECT_EQ(box(1, 2).intersectWith(box(0, 3)), ZaGeExtents3d::kOverlapInsideOther);
  ZaGeExtents3d r;
  // With a result pointer the common part is returned too. Boxes that meet only at 1 overlap
  // partially and yield the point box(1, 1).
  EXPECT_EQ(box(0, 1).intersectWith(box(1, 2), &r), ZaGeExtents3d::kOverlapPartial);
  EXPECT_TRUE(r.isEqualTo(box(1, 1)));
  // Separated boxes are expected as kOverlapEmpty when a result is requested, but as
  // kOverlapDisjoint in the call without one.
  EXPECT_EQ(box(0, 1).intersectWith(box(1.5, 2), &r), ZaGeExtents3d::kOverlapEmpty);
  // Box b lies within a in y but reaches x = 4, past a's 3, so neither contains the other.
  const ZaGeExtents2d a(ZaGePoint2d(0, 0), ZaGePoint2d(3, 3)), b(ZaGePoint2d(1, 1), ZaGePoint2d(4, 2));
  EXPECT_EQ(a.intersectWith(b), ZaGeExtents2d::kOverlapPartial);
  ZaGeExtents2d r2;
  EXPECT_EQ(a.intersectWith(b, &r2), ZaGeExtents2d::kOverlapPartial);
  EXPECT_TRUE(r2.isEqualTo(ZaGeExtents2d(ZaGePoint2d(1, 1), ZaGePoint2d(3, 2))));
}

// Catches wrong distances and range tests to points and boxes.
TEST(ZaGeExtents3d, DistancesAndDisjoint) {
  const ZaGeExtents3d e = box(0, 1);
  // The point is 3 beyond the box in x, 4 in y and inside it in z, hence the distance 5.
  EXPECT_EQ(e.distanceTo(ZaGePoint3d(4, 5, 0.5)), 5.0);
  EXPECT_EQ(e.distanceTo(ZaGePoint3d(0.5, 0.5, 0.5)), 0.0);
  EXPECT_TRUE(e.isWithinRange(ZaGePoint3d(4, 5, 0.5), 5.0));
  EXPECT_FALSE(e.isWithinRange(ZaGePoint3d(4, 5, 0.5), 4.99));
  EXPECT_EQ(e.distanceTo(ZaGeExtents3d(ZaGePoint3d(4, 5, 0), ZaGePoint3d(6, 6, 1))), 5.0);
  EXPECT_TRUE(e.isDisjoint(box(1.5, 2)));
  EXPECT_FALSE(e.isDisjoint(box(1 + 1e-11, 2)));
  // The corner gap is 1e-11 times the square root of 3, still under 1e-10; the next case, with
  // 1e-9, exceeds it.
  EXPECT_FALSE(e.isDisjointEuclidean(box(1 + 1e-11, 2)));
  EXPECT_TRUE(e.isDisjointEuclidean(box(1 + 1e-9, 2)));
  EXPECT_TRUE(e.contains(ZaGePoint3d(1 + 1e-11, 0, 0)));
  EXPECT_FALSE(e.contains(ZaGePoint3d(1 + 1e-9, 0, 0)));
  EXPECT_TRUE(e.contains(box(0.2, 1 + 1e-11)));
  EXPECT_FALSE(e.contains(box(-0.1, 0.5)));
}

// Catches a valid and an invalid box comparing equal, and wrong expansion.
TEST(ZaGeExtents, EqualityAndExpand) {
  EXPECT_TRUE(ZaGeExtents3d().isEqualTo(ZaGeExtents3d()));
  EXPECT_TRUE(ZaGeExtents2d().isEqualTo(ZaGeExtents2d::kInvalid));
  EXPECT_FALSE(box(0, 1).isEqualTo(ZaGeExtents3d()));
  ZaGeExtents3d e = box(0, 1);
  // Each component moves one side by its sign: +2 lifts the x maximum to 3, -3 lowers the y
  // minimum to -3, and 0 leaves z alone.
  e.expandBy(ZaGeVector3d(2, -3, 0));
  expectNear(e.minPoint(), ZaGePoint3d(0, -3, 0));
  expectNear(e.maxPoint(), ZaGePoint3d(3, 1, 1));
  ZaGeExtents3d invalid;
  invalid.expandBy(ZaGeVector3d(1, 1, 1));
  EXPECT_FALSE(invalid.isValidExtents());
  ZaGeExtents3d c;
  // The corners are sorted per axis, so neither argument needs to be the minimum: x 3 and 1 become
  // 1 to 3, z 5 and 4 become 4 to 5.
  c.comparingSet(ZaGePoint3d(3, 0, 5), ZaGePoint3d(1, 2, 4));
  expectNear(c.minPoint(), ZaGePoint3d(1, 0, 4));
  expectNear(c.center(), ZaGePoint3d(2, 1, 4.5));
  expectNear(c.diagonal(), ZaGeVector3d(2, 2, 1));
}

// Catches the plane code's axes read the wrong way round.
TEST(ZaGeExtents3d, Convert2dAndBack) {
  const ZaGeExtents3d e(ZaGePoint3d(1, 2, 3), ZaGePoint3d(4, 5, 6));
  ZaGeExtents2d flat;
  e.convert2d(flat);
  EXPECT_TRUE(flat.isEqualTo(ZaGeExtents2d(ZaGePoint2d(1, 2), ZaGePoint2d(4, 5))));
  e.convert2d(flat, ZaGeExtents3d::kYZPlane);
  EXPECT_TRUE(flat.isEqualTo(ZaGeExtents2d(ZaGePoint2d(2, 3), ZaGePoint2d(5, 6))));
  ZaGeExtents3d back;
  // The 2D x range 2 to 5 goes to x and the 2D y range 3 to 6 to z; the axis missing from the
  // plane becomes 0.
  back.setFrom2d(flat, ZaGeExtents3d::kXZPlane);
  EXPECT_TRUE(back.isEqualTo(ZaGeExtents3d(ZaGePoint3d(2, 0, 3), ZaGePoint3d(5, 0, 6))));
}

// Catches unbounded parameter sides converted without the 1e100 stand-ins,
// and containment without the tolerance widening.
TEST(ZaGeUvBox, ContainsAndConvert) {
  // The u range is 0 to 1 with tolerance 0.01, so 1.005 is still inside. The v range starts at 2
  // and has no upper end.
  ZaGeUvBox uv(ZaGeInterval(0, 1, 0.01), ZaGeInterval(true, 2.0));
  EXPECT_TRUE(uv.contains(1.005, 1e6));
  EXPECT_FALSE(uv.contains(ZaGePoint2d(0.5, 1.9)));
  EXPECT_FALSE(uv.isBounded());
  const ZaGeExtents2d e = uv;
  EXPECT_TRUE(e.isEqualTo(ZaGeExtents2d(ZaGePoint2d(0, 2), ZaGePoint2d(1, 1e100))));
  const ZaGeExtents2d all = ZaGeUvBox();
  EXPECT_TRUE(all.isEqualTo(ZaGeExtents2d(ZaGePoint2d(-1e100, -1e100), ZaGePoint2d(1e100, 1e100))));
}

// Catches a partial result written when one direction fails, and tolerance
// handling of the box comparisons.
TEST(ZaGeUvBox, IntersectAndEquality) {
  ZaGeUvBox a, b, r;
  a.set(ZaGePoint2d(0, 0), ZaGePoint2d(2, 2));
  b.set(ZaGePoint2d(1, 1), ZaGePoint2d(3, 3));
  ASSERT_TRUE(a.finiteIntersectWith(b, r));
  EXPECT_TRUE(r == ZaGeUvBox(ZaGeInterval(1, 2), ZaGeInterval(1, 2)));
  EXPECT_EQ(r.u.tolerance(), 1e-12);
  ZaGeUvBox far, untouched;
  // The u ranges share 1 to 2, but v 0 to 2 and 5 to 6 do not meet, and one failing direction
  // fails the whole call.
  far.set(ZaGePoint2d(1, 5), ZaGePoint2d(2, 6));
  EXPECT_FALSE(a.finiteIntersectWith(far, untouched));
  EXPECT_FALSE(untouched.isBounded());
  const ZaGeUvBox loose(ZaGeInterval(0, 1, 0.1), ZaGeInterval(0, 1, 0.1));
  // The ends differ by 0.05, within the 0.1 tolerance that loose carries; operator== on the same
  // values does not grant that slack.
  EXPECT_TRUE(loose.isEqualTo(ZaGeUvBox(ZaGeInterval(0.05, 1), ZaGeInterval(0, 0.95))));
  EXPECT_FALSE(loose == ZaGeUvBox(ZaGeInterval(0.05, 1), ZaGeInterval(0, 0.95)));
}

}  // namespace zatest_ZaGeExtentsTest
