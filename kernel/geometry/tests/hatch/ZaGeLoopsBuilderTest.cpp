// Loops around a point in loose curves. Areas of the expected loops are
// plain geometry (squares, circles) or were computed once with shapely's
// polygonize over the same segments (kept as numbers below).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/curves/ZaGeLine2d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/arcs/ZaGeEllipArc2d.h"
#include "geometry/hatch/ZaGeLoopsBuilder.h"
#include "hatch/ZaGeLoopsBuilderImpl.h"

namespace zatest_loopsbuilder {

using ZaGeLoopsBuilderNamespace::LoopsBuilder;

/// Owns the input curves of one case.
struct LbInput {
  std::vector<std::unique_ptr<ZaGeCurve2d>> owned;
  LoopsBuilder::CurveArray curves;
  void add(ZaGeCurve2d* c) {
    owned.emplace_back(c);
    curves.append(c);
  }
  void seg(double ax, double ay, double bx, double by) { add(new ZaGeLineSeg2d(ZaGePoint2d(ax, ay), ZaGePoint2d(bx, by))); }
  void circle(double cx, double cy, double r) { add(new ZaGeCircArc2d(ZaGePoint2d(cx, cy), r)); }
  /// The square [x0, x1]^2 counter-clockwise, `inset` short of each corner.
  void square(double x0, double x1, double inset = 0.0) {
    seg(x0 + inset, x0, x1 - inset, x0);
    seg(x1, x0 + inset, x1, x1 - inset);
    seg(x1 - inset, x1, x0 + inset, x1);
    seg(x0, x1 - inset, x0, x0 + inset);
  }
};

/// The released result; frees the curves that are not input curves.
struct LbResult {
  ZaResult code = eOk;
  ZaArray<LoopsBuilder::CurveArray> loops;
  ZaArray<ZaArray<int>> indices;
  const LbInput* input = nullptr;
  ~LbResult() {
    std::vector<const ZaGeCurve2d*> freed;
    for (int l = 0; l < int(loops.length()); ++l)
      for (int k = 0; k < int(loops[l].length()); ++k) {
        const ZaGeCurve2d* c = loops[l][k];
        const int i = indices[l][k];
        if (i >= 0 && input->curves[i] == c) continue;
        if (std::find(freed.begin(), freed.end(), c) != freed.end()) continue;
        freed.push_back(c);
        delete c;
      }
  }
};

std::unique_ptr<LbResult> lbBuild(const LbInput& in, ZaGePoint2d p, double gap = 0.0, bool inner = false) {
  auto r = std::make_unique<LbResult>();
  r->input = &in;
  LoopsBuilder b;
  b.setInputCurves(in.curves).setInputPoint(p).setGapTolerance(gap).setGetInnerRegions(inner);
  r->code = b.run();
  if (r->code == eOk) b.releaseResult(r->loops, r->indices);
  return r;
}

/// Signed area of a loop from its curves sampled in their own direction;
/// also checks that each curve starts where the previous one ends.
double lbLoopArea(const LoopsBuilder::CurveArray& loop) {
  double a = 0.0;
  ZaGePoint2d prevEnd;
  for (int k = 0; k < int(loop.length()); ++k) {
    ZaGeInterval i;
    loop[k]->getInterval(i);
    ZaGePoint2dArray pts;
    loop[k]->getSamplePoints(i.lowerBound(), i.upperBound(), 1e-6, pts, nullptr);
    if (k > 0) {
      EXPECT_LT(pts[0].distanceTo(prevEnd), 1e-8) << "curve " << k << " does not start at its predecessor";
    }
    for (int n = 0; n + 1 < int(pts.length()); ++n) a += pts[n].x * pts[n + 1].y - pts[n + 1].x * pts[n].y;
    prevEnd = pts.last();
  }
  return a / 2.0;
}

}  // namespace zatest_loopsbuilder
namespace zatest_loopsbuilder {

// Catches: input curves copied needlessly, indices lost, a clockwise side
// not reversed, or the point outside taken as enclosed.
TEST(LoopsBuilder, SquareKeepsInputCurvesAndReversesAClockwiseSide) {
  LbInput in;
  in.square(0, 10);
  in.seg(0, 0, 0, 10);  // replaces the fourth side, given clockwise
  in.curves.removeAt(3);
  auto r = lbBuild(in, ZaGePoint2d(3, 4));
  ASSERT_EQ(r->code, eOk);
  ASSERT_EQ(r->loops.length(), 1u);
  ASSERT_EQ(r->loops[0].length(), 4u);
  int reversedCopies = 0;
  for (int k = 0; k < 4; ++k) {
    const int i = r->indices[0][k];
    ASSERT_GE(i, 0);
    if (r->loops[0][k] == in.curves[i]) continue;
    ++reversedCopies;
    EXPECT_EQ(i, 3);
  }
  EXPECT_EQ(reversedCopies, 1);
  EXPECT_NEAR(lbLoopArea(r->loops[0]), 100.0, 1e-9);
  EXPECT_EQ(lbBuild(in, ZaGePoint2d(13, 4))->code, eNoOuterContour);
}

// Catches: gaps never closed, or closed without being asked. The first
// build fails on the open corners; the second lengthens the sides.
TEST(LoopsBuilder, GapsCloseOnlyWithAGapTolerance) {
  LbInput in;
  in.square(0, 10, 0.5);
  EXPECT_EQ(lbBuild(in, ZaGePoint2d(5, 5))->code, eNoOuterContour);
  EXPECT_EQ(lbBuild(in, ZaGePoint2d(5, 5), 1e-11)->code, eNoOuterContour);
  auto r = lbBuild(in, ZaGePoint2d(5, 5), 1.0);
  ASSERT_EQ(r->code, eOk);
  ASSERT_EQ(r->loops.length(), 1u);
  EXPECT_NEAR(lbLoopArea(r->loops[0]), 100.0, 1e-9);
  for (int k = 0; k < int(r->loops[0].length()); ++k) EXPECT_NE(r->loops[0][k], in.curves[r->indices[0][k]]);
}

// Catches: crossing curves not cut, or the wrong face picked. Four lines
// of a '#' crossing each other: the middle cell is the loop around its
// centre, the corner cells are open.
TEST(LoopsBuilder, CrossingLinesGiveTheCellAroundThePoint) {
  LbInput in;
  in.seg(-5, 3, 15, 3);
  in.seg(-5, 7, 15, 7);
  in.seg(2, -5, 2, 15);
  in.seg(8, -5, 8, 15);
  auto r = lbBuild(in, ZaGePoint2d(5, 5));
  ASSERT_EQ(r->code, eOk);
  ASSERT_EQ(r->loops.length(), 1u);
  EXPECT_EQ(r->loops[0].length(), 4u);
  EXPECT_NEAR(lbLoopArea(r->loops[0]), 24.0, 1e-9);
  EXPECT_EQ(lbBuild(in, ZaGePoint2d(0, 0))->code, eNoOuterContour);
}

// Catches: islands left out, walked the wrong way, or nested contours
// kept without being asked. Square 20 with circles r=6 and r=3 inside.
TEST(LoopsBuilder, IslandsAndInnerRegions) {
  LbInput in;
  in.square(0, 20);
  in.circle(10, 10, 6);
  in.circle(10, 10, 3);
  const double pi = 3.14159265358979323846;
  auto r = lbBuild(in, ZaGePoint2d(1, 1));
  ASSERT_EQ(r->code, eOk);
  ASSERT_EQ(r->loops.length(), 2u);
  EXPECT_NEAR(lbLoopArea(r->loops[0]), 400.0, 1e-9);
  EXPECT_NEAR(lbLoopArea(r->loops[1]), -36.0 * pi, 2e-3);
  auto inner = lbBuild(in, ZaGePoint2d(1, 1), 0.0, true);
  ASSERT_EQ(inner->code, eOk);
  ASSERT_EQ(inner->loops.length(), 3u);
  EXPECT_NEAR(std::fabs(lbLoopArea(inner->loops[2])), 9.0 * pi, 2e-3);
  // Between the circles the ring is the loop: outer circle, inner island.
  auto ring = lbBuild(in, ZaGePoint2d(10, 14.5));
  ASSERT_EQ(ring->code, eOk);
  ASSERT_EQ(ring->loops.length(), 2u);
  EXPECT_NEAR(lbLoopArea(ring->loops[0]), 36.0 * pi, 2e-3);
  EXPECT_NEAR(lbLoopArea(ring->loops[1]), -9.0 * pi, 2e-3);
}

// Catches: overlapping and tangent curves confusing the walk. A square
// whose bottom is given twice as overlapping pieces, and a circle touching
// the top side from inside: shapely polygonize gives the square's area
// less the disc, 100 - 4 pi.
TEST(LoopsBuilder, OverlapsAndTangentCircle) {
  LbInput in;
  in.square(0, 10);
  in.seg(-2, 0, 6, 0);
  in.seg(4, 0, 12, 0);
  in.circle(5, 8, 2);
  auto r = lbBuild(in, ZaGePoint2d(1, 1));
  ASSERT_EQ(r->code, eOk);
  double total = 0.0;
  for (int l = 0; l < int(r->loops.length()); ++l) total += lbLoopArea(r->loops[l]);
  EXPECT_NEAR(total, 100.0 - 4.0 * 3.14159265358979323846, 1e-4);
}

// Catches: bad input accepted or crashing: a null curve or an unbounded
// line is refused, zero-length curves are skipped with the indices still
// naming input positions, and NaN or empty input ends with an error.
TEST(LoopsBuilder, DegenerateInput) {
  {
    LbInput in;
    in.square(0, 1);
    in.curves.append(nullptr);
    EXPECT_EQ(lbBuild(in, ZaGePoint2d(0.5, 0.5))->code, eInvalidInput);
  }
  {
    LbInput in;
    in.square(0, 1);
    in.add(new ZaGeLine2d(ZaGePoint2d(0, 0), ZaGeVector2d(1, 0)));
    EXPECT_EQ(lbBuild(in, ZaGePoint2d(0.5, 0.5))->code, eInvalidInput);
  }
  {
    LbInput in;
    in.seg(3, 3, 3, 3);
    in.square(0, 1);
    auto r = lbBuild(in, ZaGePoint2d(0.5, 0.5));
    ASSERT_EQ(r->code, eOk);
    for (int k = 0; k < 4; ++k) EXPECT_GE(r->indices[0][k], 1);
  }
  {
    LbInput in;
    EXPECT_EQ(lbBuild(in, ZaGePoint2d())->code, eInvalidInput);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    in.seg(0, 0, nan, 1);
    in.seg(nan, 1, 0, 0);
    in.seg(0, 0, 1, 0);
    EXPECT_NE(lbBuild(in, ZaGePoint2d(0.2, 0.2))->code, eOk);
  }
}

// Catches: a second run leaking or double-freeing the first run's result
// (shown under the address sanitizer).
TEST(LoopsBuilder, SecondRunReplacesTheFirst) {
  LbInput in;
  in.square(0, 10, 0.5);
  LoopsBuilder b;
  b.setInputCurves(in.curves).setInputPoint(ZaGePoint2d(5, 5)).setGapTolerance(1.0);
  ASSERT_EQ(b.run(), eOk);
  ASSERT_EQ(b.run(), eOk);
}

// Catches: merged vertices leaving the loop's curves apart (healing off or
// not re-fitting), and spike removal breaking the loop. Corners miss each
// other by 4e-4 under a point tolerance of 1e-3; a spike runs out of the
// right side and back.
TEST(LoopsBuilder, HealedCurvesMeetExactlyAndSpikesGo) {
  LbInput in;
  in.seg(0, 0, 10, 0);
  in.seg(10, 0.0004, 10, 10);
  in.seg(10, 10, 0, 10.0004);
  in.seg(0, 10, 0, 0.0004);
  in.seg(10, 5, 14, 5);
  in.seg(14, 5, 12, 5);
  for (bool heal : {false, true}) {
    SCOPED_TRACE(heal ? "healed" : "as cut");
    LbResult r;
    r.input = &in;
    LoopsBuilder b;
    b.setInputCurves(in.curves).setInputPoint(ZaGePoint2d(5, 5)).setTolerance(ZaGeTol(1e-3, 1e-10));
    b.setUseCurveMovements(true).setRemoveDegenerateAngles(true).setHealGraph(heal);
    ASSERT_EQ(b.run(), eOk);
    b.releaseResult(r.loops, r.indices);
    ASSERT_EQ(r.loops.length(), 1u);
    double worst = 0.0;
    const LoopsBuilder::CurveArray& loop = r.loops[0];
    for (int k = 0; k < int(loop.length()); ++k) {
      ZaGePoint2d end, next;
      loop[k]->hasEndPoint(end);
      loop[(k + 1) % int(loop.length())]->hasStartPoint(next);
      worst = std::max(worst, end.distanceTo(next));
    }
    if (heal) {
      EXPECT_LT(worst, 1e-12);
    } else {
      EXPECT_GT(worst, 1e-4);
    }
    double area = 0.0;
    for (int k = 0; k < int(loop.length()); ++k) {
      ZaGePoint2d a, c;
      loop[k]->hasStartPoint(a);
      loop[k]->hasEndPoint(c);
      area += a.x * c.y - c.x * a.y;
    }
    EXPECT_NEAR(area / 2.0, 100.0, 0.01);
  }
}

// Catches: a gap that lengthening cannot close left open, or bridged past
// the gap tolerance. The top side runs 0.05 above the half disc's arc and
// stops 0.148 short of it, so neither lengthened curve reaches the other.
// Segments from each end of the top side to the arc's tangent points
// bridge it when they lie within the gap tolerance of the two curves; the
// one from (-6, 5.05), whose direction is within ten degrees of the side's,
// touches the arc at (0.041522, 4.999828) and bounds the cell around the
// point (area 10.515566, sampled once in python).
TEST(LoopsBuilder, SegmentBridgedToAnArcWithinTheGapTolerance) {
  LbInput in;
  in.add(new ZaGeCircArc2d(ZaGePoint2d(0, 0), 5.0, 0.0, 3.141592653589793));
  in.seg(-6, 5.05, -1, 5.05);
  in.seg(5, 0, -6, 0);
  in.seg(-6, 0, -6, 5.05);
  for (bool movements : {false, true}) {
    for (double gap : {0.1, 0.2}) {
      SCOPED_TRACE(testing::Message() << "gap " << gap << (movements ? " moving" : ""));
      LbResult r;
      r.input = &in;
      LoopsBuilder b;
      b.setInputCurves(in.curves).setInputPoint(ZaGePoint2d(-5.5, 4)).setGapTolerance(gap);
      b.setUseCurveMovements(movements);
      const bool bridged = movements && gap > 0.15;
      ASSERT_EQ(b.run(), bridged ? eOk : eNoOuterContour);
      if (!bridged) continue;
      b.releaseResult(r.loops, r.indices);
      ASSERT_EQ(r.loops.length(), 1u);
      EXPECT_NEAR(lbLoopArea(r.loops[0]), 10.515566, 1e-3);
      int bridges = 0;
      for (int k = 0; k < int(r.loops[0].length()); ++k) {
        if (r.indices[0][k] != -1) continue;
        ++bridges;
        ZaGePoint2d a, c;
        r.loops[0][k]->hasStartPoint(a);
        r.loops[0][k]->hasEndPoint(c);
        EXPECT_NEAR(a.distanceTo(ZaGePoint2d(0.041522, 4.999828)), 0.0, 1e-6);
        EXPECT_NEAR(c.distanceTo(ZaGePoint2d(-6, 5.05)), 0.0, 1e-9);
      }
      EXPECT_EQ(bridges, 1);
    }
  }
}

// Catches: arcs whose circles nearly touch never bridged, or bridged by a
// curve off both circles. The lower half of the circle of radius 5 about
// (0, 0) and a quarter of the one about (10.06, 0) miss each other by 0.06
// at (5, 0); lengthened along their circles they pass each other. The
// bridge runs from (-5, 0) around the lower half to (5.06, 0) (radius
// 5.03 about (0.03, 0)), the lower half itself is left hanging.
TEST(LoopsBuilder, ArcsBridgedAroundTheFirstArcsCircle) {
  LbInput in;
  in.add(new ZaGeCircArc2d(ZaGePoint2d(0, 0), 5.0, 3.141592653589793, 6.283185307179586));
  in.add(new ZaGeCircArc2d(ZaGePoint2d(10.06, 0), 5.0, 1.5707963267948966, 3.141592653589793));
  in.seg(10.06, 5, -8, 5);
  in.seg(-8, 5, -5, 0);
  for (double gap : {0.05, 0.1}) {
    SCOPED_TRACE(gap);
    LbResult r;
    r.input = &in;
    LoopsBuilder b;
    b.setInputCurves(in.curves).setInputPoint(ZaGePoint2d(0, 2)).setGapTolerance(gap).setUseCurveMovements(true);
    b.setTolerance(ZaGeTol(1e-6, 1e-10));
    const ZaResult code = b.run();
    if (gap < 0.06) {
      EXPECT_NE(code, eOk);
      continue;
    }
    ASSERT_EQ(code, eOk);
    b.releaseResult(r.loops, r.indices);
    ASSERT_EQ(r.loops.length(), 1u);
    ASSERT_EQ(r.loops[0].length(), 4u);
    EXPECT_NEAR(lbLoopArea(r.loops[0]), 102.907607, 1e-3);
    const ZaGeCurve2d* bridge = r.loops[0][2];
    ASSERT_EQ(r.indices[0][2], -1);
    ASSERT_EQ(bridge->type(), ZaGe::kCircArc2d);
    const auto* arc = static_cast<const ZaGeCircArc2d*>(bridge);
    EXPECT_NEAR(arc->radius(), 5.03, 1e-9);
    EXPECT_NEAR(arc->center().distanceTo(ZaGePoint2d(0.03, 0)), 0.0, 1e-9);
  }
}

// Catches: segments that pass side by side never bridged, or bridged to
// the wrong end. The bottom is cut at x = 10 to 10.8 and its right part
// lies 0.1 higher, so lengthened ends pass each other. From (10.8, 0.1)
// looking back along its segment, (0, 0) lies 0.53 degrees off and (10, 0)
// 7.1 degrees off: the bridge runs to the nearer direction, (0, 0), and
// bounds the cell (area 98.54 by the shoelace formula).
TEST(LoopsBuilder, SideBySideSegmentsBridgedWithinTenDegrees) {
  LbInput in;
  in.seg(0, 0, 10, 0);
  in.seg(10.8, 0.1, 20, 0.1);
  in.seg(20, 0.1, 20, 5);
  in.seg(20, 5, 0, 5);
  in.seg(0, 5, 0, 0);
  for (double gap : {0.05, 0.5}) {
    SCOPED_TRACE(gap);
    LbResult r;
    r.input = &in;
    LoopsBuilder b;
    b.setInputCurves(in.curves).setInputPoint(ZaGePoint2d(5, 3)).setGapTolerance(gap).setUseCurveMovements(true);
    const ZaResult code = b.run();
    if (gap < 0.1) {
      EXPECT_NE(code, eOk);
      continue;
    }
    ASSERT_EQ(code, eOk);
    b.releaseResult(r.loops, r.indices);
    ASSERT_EQ(r.loops.length(), 1u);
    ASSERT_EQ(r.loops[0].length(), 5u);
    EXPECT_NEAR(lbLoopArea(r.loops[0]), 98.54, 1e-9);
    ASSERT_EQ(r.indices[0][2], -1);
    ZaGePoint2d a, c;
    r.loops[0][2]->hasStartPoint(a);
    r.loops[0][2]->hasEndPoint(c);
    EXPECT_NEAR(a.distanceTo(ZaGePoint2d(0, 0)), 0.0, 1e-12);
    EXPECT_NEAR(c.distanceTo(ZaGePoint2d(10.8, 0.1)), 0.0, 1e-12);
  }
}

/// The working records of one curve under gap tolerance 1: whether each is
/// a tangent segment (index -1) or a record of the curve (index 0), and
/// the curve's parameter span when it is one.
struct LbRecordsSeen {
  std::vector<int> indices;
  double span = 0.0;
};

LbRecordsSeen lbRecordsOf(const ZaGeCurve2d* c, bool movements) {
  LoopsBuilder::CurveArray curves;
  curves.append(c);
  ZaGeLoopsBuilderNamespace::OwnedCurves owned;
  LbRecordsSeen seen;
  for (const auto& r : ZaGeLoopsBuilderNamespace::getCurvesWithInfo(curves, 1.0, movements, owned)) {
    seen.indices.push_back(r.sourceIndex);
    if (r.sourceIndex != 0) continue;
    ZaGeInterval i;
    r.curve->getInterval(i);
    seen.span = i.upperBound() - i.lowerBound();
  }
  for (const ZaGeCurve2d* o : owned) delete o;
  return seen;
}

// Catches: the older order (without curve movements) lengthening an
// elliptical arc or putting its tangent segments after it; the current
// order giving the arc segments instead of lengthening it. A quarter of the
// ellipse with radii 4 and 2 runs from (4, 0) to (0, 2); lengthened by an
// arc length of 1 at each end its span grows by 0.70948 (the parameters
// -0.457495 and 1.822785, integrated numerically in python).
TEST(LoopsBuilder, OlderOrderPutsAnEllipsesTangentSegmentsAroundIt) {
  const ZaGeEllipArc2d quarter(ZaGePoint2d(0, 0), ZaGeVector2d(1, 0), ZaGeVector2d(0, 1), 4.0, 2.0, 0.0,
                               std::acos(-1.0) / 2.0);
  const LbRecordsSeen older = lbRecordsOf(&quarter, false);
  EXPECT_EQ(older.indices, (std::vector<int>{-1, 0, -1}));
  EXPECT_NEAR(older.span, std::acos(-1.0) / 2.0, 1e-12);
  const LbRecordsSeen current = lbRecordsOf(&quarter, true);
  EXPECT_EQ(current.indices, (std::vector<int>{0}));
  EXPECT_NEAR(current.span, std::acos(-1.0) / 2.0 + 0.70948, 1e-4);
}

}  // namespace zatest_loopsbuilder
