/*
 * Checks evaluation, queries and edits of 2d polylines, and the free functions that compute areas
 * and cut pieces from vertex lists with bulges. The polyline tests rest on chord-length knots:
 * each parameter is the distance walked along the sides, so expected points and parameters can be
 * worked out by hand. Errors in evaluation are observed through a RecordingHook, which gathers the
 * reported codes. The list functions take vertices and bulges side by side, where a missing bulge
 * means a straight side.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GeTestSupport.h"
#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeBoundBlock2d.h"
#include "geometry/curves/ZaGeLine2dImpl.h"
#include "geometry/polylines/ZaGePolyline2d.h"
#include "geometry/polylines/ZaGePolyline2dImpl.h"
#include "geometry/polylines/ZaGePolyline3dImpl.h"

namespace zatest_ZaGePolyline2dTest {

ZaGePoint2dArray pts2(std::initializer_list<ZaGePoint2d> p) {
  ZaGePoint2dArray a;
  for (const auto& q : p) a.append(q);
  return a;
}

const double kPi = std::acos(-1.0);

// Catches wrong chord-length knots, segment choice, extrapolation and
// derivatives.
TEST(Polyline2d, EvaluationBySegment) {
  const ZaGePolyline2d p(pts2({{0, 0}, {3, 0}, {3, 4}}));
  EXPECT_EQ(p.knotAt(1), 3.0);
  EXPECT_EQ(p.knotAt(2), 7.0);
  // Parameter 5 is 2 past knot 3, hence (3, 2). Parameters 8 and -1 extend the last and first
  // sides by 1. An interior knot such as 3 belongs to the segment that starts there.
  const struct {
    double t;
    ZaGePoint2d at;
    int segment;
  } rows[] = {{5, {3, 2}, 1}, {8, {3, 5}, 1}, {-1, {-1, 0}, 0}, {3, {3, 0}, 1}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.t);
    // No row expects -7, so a call that leaves the segment unset is noticed.
    int seg = -7;
    expectNear(p.evalPointSeg(r.t, seg), r.at);
    EXPECT_EQ(seg, r.segment);
  }
  ZaGeVector2d d[2];
  p.polylineImpl().evaluate(5, 1, d);
  // Slot 0 holds the point and slot 1 the first derivative. It has unit length because the knots
  // are chord lengths: (0, 4) / 4.
  expectNear(d[1], ZaGeVector2d(0, 1));
  RecordingHook hook;
  // The repeated vertex gives knots 0, 0 and 1. The first span has no length and cannot be divided
  // by, so evaluation has to move on to segment 1.
  const ZaGePolyline2d dup(pts2({{0, 0}, {0, 0}, {1, 0}}));
  int seg = 0;
  expectNear(dup.evalPointSeg(0.5, seg), ZaGePoint2d(0.5, 0));
  EXPECT_EQ(seg, 1);
  // A single vertex has no segment, hence -1, and accepts parameter 0 but not 1. The one code
  // recorded at the end also shows that the calls before raised nothing.
  const ZaGePolyline2d one(pts2({{2, 2}}));
  expectNear(one.evalPointSeg(0, seg), ZaGePoint2d(2, 2));
  EXPECT_EQ(seg, -1);
  one.evalPointSeg(1, seg);
  EXPECT_EQ(hook.codes(), std::vector<ZaResult>{eInvalidInput});
}

// Catches parameters of points that ignore the interval, a wrong reversal,
// linearity and boxes.
TEST(Polyline2d, QueriesAndEdits) {
  ZaGePolyline2d p(pts2({{0, 0}, {3, 0}, {3, 4}}));
  // The nearest point is (3, 1) on the second side, so the parameter is 3 + 1 = 4.
  EXPECT_NEAR(p.paramOf(ZaGePoint2d(4, 1)), 4.0, 1e-12);
  const ZaGeInterval head(0, 2);
  // Within 0 to 2 the curve stops at (2, 0), which is then the nearest point.
  EXPECT_NEAR(p.polylineImpl().paramOf(p, ZaGePoint2d(4, 1), &head, ZaGeContext::gTol), 2.0, 1e-12);
  ZaGePolyline2d r(p);
  r.reverseParam();
  // The side lengths swap places, so the knots become 0, 4 and 7.
  EXPECT_EQ(r.knotAt(1), 4.0);
  expectNear(r.fitPointAt(0), ZaGePoint2d(3, 4));
  ZaGeLine2dImpl line;
  // The first and last vertices coincide, so the line's direction cannot come from their
  // difference.
  EXPECT_TRUE(ZaGePolyline2d(pts2({{0, 0}, {1, 1}, {2, 2}, {0, 0}})).polylineImpl().isLinear(line, ZaGeContext::gTol));
  ZaGePoint2d lo, hi;
  p.orthoBoundBlock().getMinMaxPoints(lo, hi);
  // The box is widened by 1e-8 on each side.
  expectNear(lo, ZaGePoint2d(-1e-8, -1e-8));
  expectNear(hi, ZaGePoint2d(3 + 1e-8, 4 + 1e-8));
  ZaGePolyline3dImpl target;
  p.polylineImpl().convertTo3d(target);
  EXPECT_EQ(target.numControlPoints(), 3);
  EXPECT_EQ(target.endPoint().y, 4.0);
}

// Catches wrong arc terms of bulged areas and wrong pieces of a list.
TEST(Polyline2d, BulgedAreasAndPieces) {
  const ZaGePoint2dArray ccw = pts2({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  const ZaGePoint2dArray cw = pts2({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  ZaGeDoubleArray none, out, plus, minus;
  plus.append(1.0);
  minus.append(-1.0);
  EXPECT_NEAR(zagePolylineArea(ccw, none), 1.0, 1e-12);
  EXPECT_NEAR(zagePolylineArea(cw, none), -1.0, 1e-12);
  // The only bulge given applies to the first side. Bulge 1 makes a half circle of radius 0.5 with
  // area pi / 8, which lies outside the counter-clockwise square and is added; the negative bulge
  // cuts the same area out.
  EXPECT_NEAR(zagePolylineArea(ccw, plus), 1 + kPi / 8, 1e-12);
  EXPECT_NEAR(zagePolylineArea(ccw, minus), 1 - kPi / 8, 1e-12);
  ZaGePoint2dArray piece;
  // Both cuts fall in the middle of a side, so the two whole vertices between them make four
  // points. Without input bulges none are returned.
  ASSERT_TRUE(extractSegments(ccw, none, 0.5, 2.5, piece, out));
  ASSERT_EQ(piece.length(), 4u);
  expectNear(piece[0], ZaGePoint2d(0.5, 0));
  expectNear(piece[3], ZaGePoint2d(0.5, 1));
  EXPECT_TRUE(out.isEmpty());
  // The list is open here, without the side back to the first vertex. Its three sides end at 3, so
  // nothing is left to extract.
  EXPECT_FALSE(extractSegments(ccw, none, 3.0, 4.0, piece, out));
  // Half of a half circle: a quarter arc, bulge tan(pi / 8).
  ASSERT_TRUE(extractSegments(ccw, plus, 0.0, kPi / 4, piece, out));
  // The output has one bulge per vertex, and the arrays are refilled, not extended.
  ASSERT_EQ(out.length(), 2u);
  EXPECT_NEAR(out[0], std::tan(kPi / 8), 1e-12);
  expectNear(piece[1], ZaGePoint2d(0.5, -0.5), 1e-12);
  const ZaGePolyline2d square(ccw);
  double a = 0;
  // The piece is closed by its chord from (0.5, 1) to (0.5, 0), which leaves half of the unit
  // square.
  ASSERT_TRUE(square.area(0.5, 2.5, a));
  EXPECT_NEAR(a, 0.5, 1e-12);
}

}  // namespace zatest_ZaGePolyline2dTest
