// Direction cones, pre-curves, sub-curves and the separation test of two
// sub-curves: the numbers are those of the geometry (angles of unit
// vectors, control-point boxes, segment lengths).

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/basics/ZaGeAllocator.h"
#include "geometry/arcs/ZaGeAnalyticalUtils.h"
#include "geometry/intersect/ZaGeBoundingCone.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/polylines/ZaGePolyline3d.h"
#include "geometry/intersect/ZaGeSubCurve.h"

namespace zatest_subcurve {

// Cubic, knots 0,0,0,0,1,2,3,3,3,3, control points (i, i*i % 5, 0).
ZaGeNurbCurve3d threeSpans() {
  ZaGePoint3dArray pts;
  for (int i = 0; i < 6; ++i) pts.append(ZaGePoint3d(i, (i * i) % 5, 0));
  const double k[] = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
  return ZaGeNurbCurve3d(3, ZaGeKnotVector(10, k), pts);
}

}  // namespace zatest_subcurve
namespace zatest_subcurve {

// Walks one cone from full to zero width to 45 degrees, then through the inputs that have no
// usable direction. A default cone is full, so it contains even a vector such as (0, 0, -1) that
// nothing was added for.
TEST(ZaGeBoundingCone, WideningAndTests) {
  const double tol = 1e-12;
  EXPECT_TRUE(ZaGeBoundingCone().contains(ZaGeVector3d(0, 0, -1), tol));
  ZaGeBoundingCone c;
  c.assign(ZaGeVector3d(0, 2, 0), tol);
  // Same direction as the assigned vector but half its length. The cosine has to stay exactly 1,
  // so the length of an input must not influence the width.
  c.add(ZaGeVector3d(0, 1, 0), tol);
  EXPECT_DOUBLE_EQ(c.halfAngleCos(), 1.0);
  // The cone had axis y and no width. Adding x turns the axis to the bisector (0.7071, 0.7071, 0)
  // and opens the half angle to 45 degrees, which just reaches both directions.
  c.add(ZaGeVector3d(3, 0, 0), tol);
  EXPECT_NEAR(c.direction().x, std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(c.direction().y, std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(c.halfAngle(), M_PI / 4, 1e-15);
  EXPECT_TRUE(c.isConvex());
  // This vector leans about 4 degrees out of the plane, well inside the 45 degrees. The next one
  // is about 129 degrees from the axis and has to be refused.
  EXPECT_TRUE(c.contains(ZaGeVector3d(1, 1, 0.1), tol));
  EXPECT_FALSE(c.contains(ZaGeVector3d(-1, 0.1, 0), tol));
  struct Row {
    const char* name;
    ZaGeVector3d v;
  };
  // Neither vector allows a bisector: one is exactly opposite to the axis, the other has no
  // direction. Both widen the cone to full, the conservative answer. Each row works on a copy, so
  // c keeps its 45 degrees.
  for (const Row& row : {Row{"opposite of the axis", ZaGeVector3d(-1, -1, 0)}, Row{"zero", ZaGeVector3d()}}) {
    SCOPED_TRACE(row.name);
    ZaGeBoundingCone d = c;
    d.add(row.v, tol);
    EXPECT_TRUE(d.isFull());
  }
  ZaGeBoundingCone reset;
  // A length of 1e-13 is below the tolerance 1e-12, so the cone gets no direction. That state is
  // neither full nor convex, and adding a proper direction afterwards makes the cone full instead
  // of starting a new narrow one.
  reset.assign(ZaGeVector3d(1e-13, 0, 0), tol);
  EXPECT_FALSE(reset.isFull() || reset.isConvex());
  reset.add(ZaGeVector3d(1, 0, 0), tol);
  EXPECT_TRUE(reset.isFull());
  ZaGeBoundingCone x, y;
  x.assign(ZaGeVector3d(1, 0, 0), tol);
  y.assign(ZaGeVector3d(0, 1, 0), tol);
  // Two cones without width along x and y give a cone without width along z. Crossing x with
  // itself gives the zero vector, which has no direction, so that result is full.
  const ZaGeBoundingCone z = x.cross(y, tol);
  EXPECT_NEAR(z.direction().z, 1.0, 1e-15);
  EXPECT_NEAR(z.halfAngleSin(), 0.0, 1e-15);
  EXPECT_TRUE(x.cross(x, tol).isFull());
  EXPECT_TRUE(ZaGeBoundingCone().getReversed().isFull());
  const ZaGePoint3d same[3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
  ZaGeBoundingCone kept = x;
  // Coincident points have no direction between them. With these arguments the call leaves the
  // cone as it was, with axis x and zero width.
  kept.boundOf(ZaGeArrayView<const ZaGePoint3d>(same, 3), tol, true);
  EXPECT_EQ(kept.direction().x, 1.0);
  EXPECT_EQ(kept.halfAngleCos(), 1.0);
}

TEST(ZaGePreCurve, OnePiecePerKnotSpan) {
  const ZaGeNurbCurve3d c = threeSpans();
  ZaArray<ZaGePreCurve> out;
  // The range is cut at the interior knots 1 and 2, giving [0.5, 1], [1, 2] and [2, 2.5].
  ZaGePreCurve::breakOnInterval(c, ZaGeRange(0.5, 2.5), out, 1e-9);
  ASSERT_EQ(out.length(), 3u);
  const double lo[] = {0.5, 1, 2}, hi[] = {1, 2, 2.5};
  // y of the control points: 0 1 4 4 1 0.
  const double ymax[] = {4, 4, 4}, ymin[] = {0, 1, 0};
  for (unsigned i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(out[i].range.lower, lo[i]);
    EXPECT_EQ(out[i].range.upper, hi[i]);
    // The box is taken from the four control points of the whole knot span, not from the clipped
    // range: piece 0 starts at 0.5, yet its box runs from x = 0 to x = 3.
    EXPECT_EQ(out[i].box.minPoint().x, double(i));
    EXPECT_EQ(out[i].box.maxPoint().x, double(i + 3));
    EXPECT_EQ(out[i].box.maxPoint().y, ymax[i]);
    EXPECT_EQ(out[i].box.minPoint().y, ymin[i]);
  }
  const ZaGeLineSeg3d seg(ZaGePoint3d(0, 0, 0), ZaGePoint3d(2, 0, 0));
  // The array still holds the three spline pieces, and the new piece is appended as the fourth.
  // Half of a segment of length 2 ends at x = 1.
  ZaGePreCurve::breakOnInterval(seg, ZaGeRange(0, 0.5), out, 1e-9);
  ASSERT_EQ(out.length(), 4u);
  EXPECT_NEAR(out[3].box.maxPoint().x, 1.0, 1e-12);
}

TEST(ZaGeSubCurve, SplitsBoundsAndSameGeometry) {
  // Declared before the sub-curves so that it is destroyed after them.
  ZaGeStackAllocator alloc;
  const ZaGeLineSeg3d seg(ZaGePoint3d(0, 0, 0), ZaGePoint3d(3, 4, 0));
  const ZaGeSubCurve s = ZaGeSubCurve::create(seg, ZaGeRange(0, 1), alloc);
  EXPECT_FALSE(s.hasLight());
  EXPECT_DOUBLE_EQ(s.lengthApprox(seg), 5.0);
  EXPECT_FALSE(s.isAlive(1.0));
  struct Row {
    double t;
    unsigned bits;
  };
  // The result is a bit set: 1 for a piece before t, 2 for a piece after it. 1e-10 lies within
  // 1e-9 of the start, so just the second piece remains; 2.0 is past the end, so just the first
  // does.
  for (const Row& row : {Row{1e-10, 2u}, Row{0.5, 3u}, Row{2.0, 1u}}) {
    SCOPED_TRACE(row.t);
    ZaGeSubCurve a, b;
    EXPECT_EQ(s.splitAt(row.t, a, b, alloc, 1e-9), row.bits);
  }
  ZaGeSubCurve before, after;
  // The removed range [-1, 2] covers the whole of [0, 1], so nothing is left on either side.
  EXPECT_EQ(s.splitBy(ZaGeRange(-1, 2), before, after, alloc, 1e-9), 0u);

  // A NURBS piece keeps control points cut to its range; its halves trace
  // the curve.
  const ZaGeNurbCurve3d c = threeSpans();
  const ZaGeSubCurve n = ZaGeSubCurve::create(c, ZaGeRange(0.5, 2.5), alloc);
  ASSERT_TRUE(n.hasLight());
  EXPECT_TRUE(n.endPoint(c, 0).isEqualTo(c.evalPoint(0.5), ZaGeTol(1e-12)));
  ZaGeSubCurve lo, hi;
  ASSERT_EQ(n.splitAt(1.7, lo, hi, alloc, 1e-9), 3u);
  ZaGePoint3d p;
  ZaGeVector3d d;
  // Samples lie on both sides of knot 1 and on the split parameter itself. Parameter 1.8 below is
  // outside the lower half by more than the tolerance, so evaluation has to report failure.
  for (double t : {0.6, 1.2, 1.7}) {
    ASSERT_TRUE(lo.evaluate(c, t, p, d, 1e-9));
    EXPECT_TRUE(p.isEqualTo(c.evalPoint(t), ZaGeTol(1e-12))) << t;
  }
  EXPECT_FALSE(lo.evaluate(c, 1.8, p, d, 1e-9));

  const ZaGeLineSeg3d back(ZaGePoint3d(3, 4, 0), ZaGePoint3d(0, 0, 0));
  const ZaGeLineSeg3d fan(ZaGePoint3d(0, 0, 0), ZaGePoint3d(4, 3, 0));
  const ZaGeSubCurve sb = ZaGeSubCurve::create(back, ZaGeRange(0, 1), alloc);
  const ZaGeSubCurve sf = ZaGeSubCurve::create(fan, ZaGeRange(0, 1), alloc);
  const ZaGeTol tol(1e-10);
  // -1 means the same geometry run backwards, 1 the same direction, 0 different geometry. The fan
  // segment shares the start point and the length 5 with s, so those two alone must not count as a
  // match.
  EXPECT_EQ(ZaGeSubCurve::areSameGeom(s, seg, sb, back, tol, 1e-9, 11, true), -1);
  EXPECT_EQ(ZaGeSubCurve::areSameGeom(s, seg, s, seg, tol, 1e-9, 11, true), 1);
  EXPECT_EQ(ZaGeSubCurve::areSameGeom(s, seg, sf, fan, tol, 1e-9, 11, true), 0);
}

TEST(ZaGeSubdivisionUtils, SeparableCurves) {
  ZaGeStackAllocator alloc;
  const ZaGeLineSeg3d base(ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0));
  struct Row {
    const char* name;
    ZaGeLineSeg3d other;
    bool separable;
    // Rows that give no tolerance use this one.
    double tol = 1e-10;
  };
  // Touching within the tolerance is not separable: a gap of 0.5 at tolerance 0.5 has to give
  // false. The skew pair crosses in the xy projection at (0.5, 0) and is apart in z alone, so a
  // test confined to that plane would miss the separation.
  const Row rows[] = {
      {"parallel, one apart", ZaGeLineSeg3d(ZaGePoint3d(0, 1, 0), ZaGePoint3d(1, 1, 0)), true},
      {"crossing", ZaGeLineSeg3d(ZaGePoint3d(0.5, -1, 0), ZaGePoint3d(0.5, 1, 0)), false},
      {"gap of exactly the tolerance", ZaGeLineSeg3d(ZaGePoint3d(0, 0.5, 0), ZaGePoint3d(1, 0.5, 0)), false,
       0.5},
      {"skew, above", ZaGeLineSeg3d(ZaGePoint3d(0.5, -1, 1), ZaGePoint3d(0.5, 1, 1)), true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ZaGeSubCurve a = ZaGeSubCurve::create(base, ZaGeRange(0, 1), alloc);
    const ZaGeSubCurve b = ZaGeSubCurve::create(row.other, ZaGeRange(0, 1), alloc);
    EXPECT_EQ(ZaGeSubdivisionUtils::areSeparableCurves(a, b, base, row.other, ZaGeTol(row.tol), alloc),
              row.separable);
  }
}

TEST(ZaGeSubCurve, BoundingPointsOfPolylinesAndSplines) {
  ZaGeStackAllocator alloc;
  // Vertices at lengths 0, 1, 2, 3 along an L: the piece [0.5, 2.5] is
  // bounded by its ends and the two vertices between them.
  ZaGePoint3dArray pts;
  for (const ZaGePoint3d& p : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0), ZaGePoint3d(1, 1, 0), ZaGePoint3d(2, 1, 0)}) {
    pts.append(p);
  }
  const ZaGePolyline3d poly(pts);
  const ZaGeSubCurve s = ZaGeSubCurve::create(poly, ZaGeRange(0.5, 2.5), alloc);
  ZaGeArrayView<const ZaGePoint3d> got;
  ASSERT_TRUE(s.boundingPoints(poly, got, alloc));
  // Parameter 2.5 is half a unit past the vertex (1, 1, 0) at length 2, hence (1.5, 1, 0).
  const ZaGePoint3d want[] = {{0.5, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1.5, 1, 0}};
  ASSERT_EQ(got.count, 4u);
  for (unsigned i = 0; i < 4; ++i) EXPECT_TRUE(got[i].isEqualTo(want[i], ZaGeTol(1e-12))) << i;
  // A spline through the analytic utilities: the control points of the
  // piece, whose ends are the curve's points at the range ends.
  const ZaGeNurbCurve3d c = threeSpans();
  ZaGeArrayView<ZaGePoint3d> cp;
  ASSERT_TRUE(ZaGeAnalyticalUtils::getControlPoints(c, ZaGeRange(0.5, 2.5), cp, alloc));
  // The piece keeps the interior knots 1 and 2 between two fourfold ends: 4 + 2 + 4 = 10 knots,
  // which for a cubic means 10 - 3 - 1 = 6 control points.
  ASSERT_EQ(cp.count, 6u);
  EXPECT_TRUE(cp[0].isEqualTo(c.evalPoint(0.5), ZaGeTol(1e-12)));
  EXPECT_TRUE(cp[5].isEqualTo(c.evalPoint(2.5), ZaGeTol(1e-12)));
}

}  // namespace zatest_subcurve
