/*
 * Checks 3d polylines: chord-length parameters, evaluation, intervals, reversal, nearest
 * parameters, areas, splitting, sampling and bounds. Two fixtures carry most of the tests, and
 * their side lengths are chosen so that knots and expected points are whole or simple numbers. The
 * knots keep their values when the interval or the scale changes, so several tests compare
 * parameters with true lengths. Invalid evaluation and construction are observed as codes in a
 * RecordingHook, whose order matters, while a reversed sampling range throws.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GeTestSupport.h"
#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/curves/ZaGeLine3dImpl.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/polylines/ZaGePolyline3d.h"
#include "geometry/polylines/ZaGePolyline3dImpl.h"

namespace zatest_ZaGePolyline3dTest {

ZaGePoint3dArray vertices(std::initializer_list<ZaGePoint3d> p) {
  ZaGePoint3dArray a;
  for (const auto& q : p) a.append(q);
  return a;
}

// The sides are 5 and 12 long, so the knots are 0, 5 and 17.
ZaGePolyline3d bent() { return ZaGePolyline3d(vertices({{0, 0, 0}, {3, 4, 0}, {3, 4, 12}})); }
// Both sides are 10 long, so the knots are 0, 10 and 20.
ZaGePolyline3d corner() { return ZaGePolyline3d(vertices({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}})); }

// The cast is unchecked, so callers must pass a polyline. The knots are also expected to start at
// 0, even for a piece cut from the middle of a longer curve.
void expectVertices(const ZaGeCurve3d* c, std::vector<ZaGePoint3d> want) {
  ASSERT_NE(c, nullptr);
  const auto& pl = static_cast<const ZaGePolyline3d&>(*c);
  ASSERT_EQ(pl.numControlPoints(), int(want.size()));
  for (int i = 0; i < int(want.size()); ++i) expectNear(pl.controlPointAt(i), want[std::size_t(i)]);
  EXPECT_EQ(pl.knotAt(0), 0.0);
}

// Catches a wrong chord-length parametrisation, segment choice at interior
// knots, missing extrapolation or a wrong derivative.
TEST(Polyline3d, ChordLengthsAndSegments) {
  const ZaGePolyline3d p = bent();
  ASSERT_EQ(p.numKnots(), 3);
  EXPECT_EQ(p.knotAt(1), 5.0);
  EXPECT_EQ(p.knotAt(2), 17.0);
  EXPECT_EQ(p.length(0, 17), 17.0);
  // Walking a length of 12 from parameter 5 ends at 5 + 12 = 17.
  EXPECT_EQ(p.paramAtLength(5, 12), 17.0);
  EXPECT_EQ(p.order(), 1);
  EXPECT_FALSE(p.isKindOf(ZaGe::kSplineEnt3d));
  // The interior knot 5 belongs to the segment after it, while the last knot 17 stays in the last
  // segment. Parameter 19 extends that segment by 2 to z = 14.
  const struct {
    double t;
    ZaGePoint3d at;
    int segment;
  } rows[] = {{5, {3, 4, 0}, 1}, {17, {3, 4, 12}, 1}, {19, {3, 4, 14}, 1}, {2.5, {1.5, 2, 0}, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.t);
    int seg = -5;
    expectNear(p.evalPointSeg(r.t, seg), r.at);
    EXPECT_EQ(seg, r.segment);
  }
  ZaGeVector3dArray d;
  p.evalPoint(2.5, 1, d);
  // In this overload the array holds the derivative at index 0. It is the side divided by its knot
  // span, (3, 4, 0) / 5.
  expectNear(d[0], ZaGeVector3d(0.6, 0.8, 0));
}

// Catches evaluation that does not skip degenerate spans or accepts
// parameters outside a single vertex, and a knot count mismatch accepted.
TEST(Polyline3d, DegenerateSpansAndBadInput) {
  RecordingHook hook;
  // The knots are given explicitly, with an empty first span that matches the repeated vertex.
  ZaGeKnotVector k(3, std::vector<double>{0, 0, 1}.data());
  const ZaGePolyline3d p(k, vertices({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}));
  int seg = 0;
  expectNear(p.evalPointSeg(0.5, seg), ZaGePoint3d(0.5, 0, 0));
  EXPECT_EQ(seg, 1);
  EXPECT_TRUE(hook.codes().empty());
  // Before the first knot the neighbouring span has no length to extend, so the parameter is
  // reported instead of extrapolated.
  p.evalPointSeg(-1, seg);
  EXPECT_EQ(hook.codes(), std::vector<ZaResult>{eInvalidInput});
  // Clearing the codes here lets the list below cover only the single, mismatched and empty
  // polylines, in that order.
  hook.codes().clear();
  const ZaGePolyline3d one(vertices({{1, 2, 3}}));
  expectNear(one.evalPointSeg(0, seg), ZaGePoint3d(1, 2, 3));
  EXPECT_EQ(seg, -1);
  one.evalPointSeg(1, seg);
  // Two knots for three vertices are refused with eInvalidInput, and the polyline is left without
  // knots.
  const ZaGePolyline3d bad(ZaGeKnotVector(2, std::vector<double>{0, 1}.data()), vertices({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
  EXPECT_EQ(bad.numKnots(), 0);
  const ZaGePolyline3d empty;
  empty.evalPointSeg(0, seg);
  EXPECT_EQ(hook.codes(), (std::vector<ZaResult>{eInvalidInput, eInvalidInput, eDegenerateGeometry}));
  // A polyline without vertices counts as closed but has no start point, so closedness alone does
  // not promise an end point to read.
  EXPECT_TRUE(empty.isClosed());
  ZaGePoint3d s;
  EXPECT_FALSE(empty.hasStartPoint(s));
}

// Catches an interval that moves the knots, end points ignoring the
// interval, lengths that stay plain sums after an edit, and a wrong reversal.
TEST(Polyline3d, IntervalEditsAndReversal) {
  ZaGePolyline3d p = bent();
  // A reversed interval is refused.
  EXPECT_FALSE(p.setInterval(ZaGeInterval(7, 2)));
  ASSERT_TRUE(p.setInterval(ZaGeInterval(2, 7)));
  // Parameter 2 lies 2 / 5 along the first side, which gives (1.2, 1.6, 0). The end, 7, is 2 past
  // knot 5, so z is 2.
  expectNear(p.startPoint(), ZaGePoint3d(1.2, 1.6, 0));
  expectNear(p.endPoint(), ZaGePoint3d(3, 4, 2));
  EXPECT_TRUE(p.isOn(5.0));
  // Parameter 10 is within the knots but outside the interval. The last knot, 17, is accepted all
  // the same.
  EXPECT_FALSE(p.isOn(10.0));
  EXPECT_TRUE(p.isOn(17.0));

  ZaGePolyline3d q = bent();
  q.transformBy(ZaGeMatrix3d::scaling(2.0));
  // Scaling doubles the sides but leaves the knots at 0, 5 and 17. The flag must drop, or length()
  // would go on returning knot differences, 17 instead of 34.
  EXPECT_FALSE(q.polylineImpl().knotsAreLengths());
  EXPECT_EQ(q.knotAt(2), 17.0);
  EXPECT_NEAR(q.length(0, 17), 34.0, 1e-9);

  ZaGePolyline3d r = bent();
  r.reverseParam();
  expectVertices(&r, {{3, 4, 12}, {3, 4, 0}, {0, 0, 0}});
  // The side of length 12 now comes first, so the inner knot moves from 5 to 17 - 5 = 12.
  EXPECT_EQ(r.knotAt(1), 12.0);
  EXPECT_EQ(r.knotAt(2), 17.0);
}

// Catches parameters of points that extrapolate, ignore the interval or
// miss the sign of the offset; wrong areas of partial ranges.
TEST(Polyline3d, ParamOfAndArea) {
  ZaGePolyline3d p = corner();
  // The distance is 3 to the first side and 6 to the second, so the foot (4, 0, 0) wins.
  EXPECT_NEAR(p.paramOf(ZaGePoint3d(4, 3, 0)), 4.0, 1e-12);
  EXPECT_NEAR(p.paramOf(ZaGePoint3d(12, 5, 0)), 15.0, 1e-12);
  // Extending the first side would give -5; the nearest parameter stays on the curve and stops at
  // 0.
  EXPECT_NEAR(p.paramOf(ZaGePoint3d(-5, 0, 0)), 0.0, 1e-12);
  double a = 0;
  ASSERT_TRUE(p.area(0, 20, a));
  EXPECT_NEAR(a, 50.0, 1e-12);
  // The range cuts the corner at (5, 0) and (10, 5). With the closing chord this is a triangle of
  // 5 * 5 / 2 = 12.5.
  ASSERT_TRUE(p.area(5, 15, a));
  EXPECT_NEAR(a, 12.5, 1e-12);
  p.setInterval(ZaGeInterval(2, 18));
  // The vertex at 0 is outside the interval, so its lower bound 2 is the closest allowed
  // parameter.
  EXPECT_NEAR(p.paramOf(ZaGePoint3d(0, 0, 0)), 2.0, 1e-12);
}

// Catches pieces that lose or duplicate the split vertex.
TEST(Polyline3d, SplitAndSample) {
  const ZaGePolyline3d p = corner();
  // An empty list means that no curve is returned for that side. A split at 15 adds (10, 5, 0) to
  // both pieces, and a split at knot 10 shares the existing vertex. Splitting at the start, 0, or
  // past the end, 20, yields the whole curve on one side.
  struct Row {
    double at;
    std::vector<ZaGePoint3d> first, second;
  } const rows[] = {
      {15, {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}}, {{10, 5, 0}, {10, 10, 0}}},
      {10, {{0, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, {10, 10, 0}}},
      {0, {}, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}},
      {25, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.at);
    ZaGeCurve3d *a = nullptr, *b = nullptr;
    p.getSplitCurves(r.at, a, b);
    // The caller owns the pieces, so they are handed to owners before they are checked.
    std::unique_ptr<ZaGeCurve3d> ha(a), hb(b);
    if (r.first.empty()) {
      EXPECT_EQ(a, nullptr);
    } else {
      expectVertices(a, r.first);
    }
    if (r.second.empty()) {
      EXPECT_EQ(b, nullptr);
    } else {
      expectVertices(b, r.second);
    }
  }
  ZaGePoint3dArray pts;
  ZaGeDoubleArray params;
  p.appendSamplePoints(5, 15, 0.1, pts, &params);
  // The samples are the two range ends and the vertex at parameter 10 between them.
  ASSERT_EQ(pts.length(), 3u);
  expectNear(pts[2], ZaGePoint3d(10, 5, 0));
  EXPECT_EQ(params[1], 10.0);
  EXPECT_THROW(p.appendSamplePoints(15, 5, 0.1, pts, &params), ZaError);
}

// Catches wrong planarity normals, linearity lines and boxes.
TEST(Polyline3d, PlanarLinearAndBoxes) {
  ZaGePlane plane;
  EXPECT_TRUE(ZaGePolyline3d(vertices({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, 10, 1}})).isPlanar(plane));
  expectNear(plane.normal(), ZaGeVector3d(0, 0, 1));
  // Coincident vertices fix no normal, yet the answer is true with the Z axis as normal.
  EXPECT_TRUE(ZaGePolyline3d(vertices({{1, 1, 1}, {1, 1, 1}})).isPlanar(plane));
  expectNear(plane.normal(), ZaGeVector3d(0, 0, 1));
  ZaGeLine3dImpl line;
  // The path returns to its start, so the end points give no direction for the line.
  EXPECT_TRUE(ZaGePolyline3d(vertices({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 0}})).polylineImpl().isLinear(line, ZaGeContext::gTol));
  const ZaGeBoundBlock3d box = corner().orthoBoundBlock();
  ZaGePoint3d lo, hi;
  box.getMinMaxPoints(lo, hi);
  // The widening by 1e-8 applies to Z too, although the curve is flat there.
  expectNear(lo, ZaGePoint3d(-1e-8, -1e-8, -1e-8));
  expectNear(hi, ZaGePoint3d(10 + 1e-8, 10 + 1e-8, 1e-8));
  const ZaGeMatrix3d shift = ZaGeMatrix3d::translation(ZaGeVector3d(1, 2, 3));
  const ZaGeExtents3d ext = corner().getGeomExtents(ZaGeInterval(), &shift);
  // The extents are measured in the shifted frame, so (1, 2, 3) is subtracted: x runs from 0 - 1
  // to 10 - 1.
  expectNear(ext.minPoint(), ZaGePoint3d(-1, -2, -3));
  expectNear(ext.maxPoint(), ZaGePoint3d(9, 8, -3));
}

}  // namespace zatest_ZaGePolyline3dTest
