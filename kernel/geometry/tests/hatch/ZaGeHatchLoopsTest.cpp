// Boundary loops prepared as segments, and the whole pattern evaluation
// with its limits, over loops small enough to count by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/hatch/ZaGeDashedHatch.h"
#include "geometry/hatch/ZaGeHatchDashCollector.h"
#include "geometry/hatch/ZaGeHatchDashTaker.h"
#include "geometry/hatch/ZaGeShellData.h"
#include "geometry/hatch/ZaGeHatchLoops.h"
#include "geometry/polylines/ZaGeSegmentChain2d.h"

namespace zatest_ZaGeHatchLoopsTest {
struct hlPrepared {
  ZaArray<ZaGeLineSeg2d> segs;
  ZaArray<int> loops;
  ZaArray<int> flags;
};

hlPrepared hlPrepare(const GiLoopListCustom& l, ZaGeVector2d offset, double dev, short ppt, bool join = true) {
  hlPrepared p;
  fillSegmentLoopLtArrays(p.segs, p.loops, p.flags, l, offset, dev, 0, ppt, true, join, false, false);
  return p;
}

ZaArray<ZaGeCurve2d*> hlCurves(std::initializer_list<ZaGeCurve2d*> c) {
  ZaArray<ZaGeCurve2d*> a;
  for (ZaGeCurve2d* x : c) a.append(x);
  return a;
}

/// Line segments through the points, in order (not closed).
std::vector<ZaGeLineSeg2d> hlPath(std::initializer_list<ZaGePoint2d> pts) {
  std::vector<ZaGeLineSeg2d> out;
  const std::vector<ZaGePoint2d> v(pts);
  for (std::size_t i = 0; i + 1 < v.size(); ++i) out.emplace_back(v[i], v[i + 1]);
  return out;
}

ZaArray<ZaGeCurve2d*> hlPointers(std::vector<ZaGeLineSeg2d>& segs) {
  ZaArray<ZaGeCurve2d*> a;
  for (ZaGeLineSeg2d& s : segs) a.append(&s);
  return a;
}

struct hlRecorder : ZaGeHatchDashTaker {
  std::vector<std::pair<ZaGePoint2d, ZaGePoint2d>> dashes;
  ZaGeVector2d shift;
  bool dash(const ZaGePoint2d& a, const ZaGePoint2d& b) override {
    dashes.emplace_back(a + shift, b + shift);
    return true;
  }
  void setShift(const ZaGeVector2d& s) override { shift = s; }
};

ZaArray<ZaHatchPatternLine> hlHorizontalLines(double spacing) {
  ZaHatchPatternLine l;
  l.m_patternOffset.y = spacing;
  ZaArray<ZaHatchPatternLine> p;
  p.append(l);
  return p;
}

struct hlEvaluated {
  int result;
  bool tooDense;
  hlPrepared out;
};

hlEvaluated hlEvaluate(const GiLoopListCustom& l, const ZaArray<ZaHatchPatternLine>& pat, unsigned loops, unsigned density,
                   unsigned contour, hlRecorder& r, bool tooDense = false) {
  hlEvaluated e{0, tooDense, {}};
  ZaGeExtents2d ext;
  ZaGeTol tol(1e-10);
  e.result = evaluateDashedHatch(l, pat, 0, 0.0, 0.01, loops, 0, density, contour, 0, false, false, false, false,
                                 false, e.tooDense, &r, e.out.segs, e.out.loops, e.out.flags, ext, tol);
  return e;
}
}  // namespace zatest_ZaGeHatchLoopsTest

namespace zatest_ZaGeHatchLoopsTest {

// Catches the offset applied to curve loops or left off polyline loops.
TEST(ZaGeHatchLoops, OffsetMovesPolylineLoopsOnly) {
  ZaGePoint2dArray v;
  for (ZaGePoint2d p : {ZaGePoint2d(0, 0), ZaGePoint2d(1, 0), ZaGePoint2d(1, 1), ZaGePoint2d(0, 1)}) v.append(p);
  ZaGeSegmentChain2d chain(v);
  chain.setClosed(true);
  ZaGeCircArc2d circle(ZaGePoint2d(5, 5), 1);
  GiLoopListCustom l(0, 2);
  l.appendLoop(hlCurves({&chain}), 0x3);
  l.appendLoop(hlCurves({&circle}), 0x0);
  const hlPrepared p = hlPrepare(l, ZaGeVector2d(10, 20), 0.01, 0);
  ASSERT_EQ(p.flags.length(), 2u);
  EXPECT_EQ(p.flags[0], 0x3);
  double minPoly = 1e9, minCircle = 1e9;
  for (unsigned i = 0; i < p.segs.length(); ++i) {
    const double d = p.segs[i].startPoint().x;
    (p.loops[i] == 0 ? minPoly : minCircle) = std::min(p.loops[i] == 0 ? minPoly : minCircle, d);
  }
  EXPECT_NEAR(minPoly, 10, 1e-12);
  EXPECT_NEAR(minCircle, 4, 0.011);  // within the deviation
}

// Catches a circle sampled by the deviation when points per turn are asked
// for, and the closing point not put on the circle's end.
TEST(ZaGeHatchLoops, CirclePointsPerTurn) {
  ZaGeCircArc2d circle(ZaGePoint2d(0, 0), 2);
  GiLoopListCustom l(0, 1);
  l.appendLoop(hlCurves({&circle}), 0x1);
  const hlPrepared p = hlPrepare(l, ZaGeVector2d(), 0.0, 72);
  EXPECT_EQ(p.segs.length(), 71u);  // 72 points, the last on the first
  EXPECT_TRUE(p.segs.last().endPoint().isEqualTo(p.segs.first().startPoint()));
  for (const ZaGeLineSeg2d& s : p.segs) EXPECT_NEAR(s.startPoint().asVector().length(), 2.0, 1e-12);
}

// Catches open loops closed or kept against the point-count rule, loop
// numbers not advancing past a dropped loop, and the circle-plus-zero-line
// loop producing segments.
TEST(ZaGeHatchLoops, ClosingAndDroppedLoops) {
  std::vector<ZaGeLineSeg2d> six = hlPath({{0, 0}, {4, 0}, {4, 4}, {0.1, 4}});  // 6 points, open
  std::vector<ZaGeLineSeg2d> five = hlPath({{10, 0}, {12, 0}, {12, 2}});        // 4 points, open
  ZaGeCircArc2d circle(ZaGePoint2d(20, 0), 1);
  ZaGeLineSeg2d zero(ZaGePoint2d(21, 0), ZaGePoint2d(21, 0));
  GiLoopListCustom l(0, 4);
  l.appendLoop(hlPointers(five), 0);
  l.appendLoop(hlCurves({&circle, &zero}), 0);
  l.appendLoop(hlPointers(six), 0);
  l.appendLoop(hlCurves({&circle}), 0);
  const hlPrepared p = hlPrepare(l, ZaGeVector2d(), 0.01, 0);
  EXPECT_EQ(p.flags.length(), 4u);
  ASSERT_FALSE(p.segs.isEmpty());
  // Loop 0 (too short to close) and loop 1 (circle + zero line) give none.
  EXPECT_EQ(p.loops.first(), 2);
  unsigned ofSix = 0;
  for (unsigned i = 0; i < p.segs.length(); ++i) ofSix += p.loops[i] == 2 ? 1 : 0;
  EXPECT_EQ(ofSix, 3u);  // the last point moved onto the first closes it
  EXPECT_TRUE(p.segs[ofSix - 1].endPoint().isEqualTo(ZaGePoint2d(0, 0)));
  EXPECT_EQ(p.loops.last(), 3);
}

// Catches evaluation limits: loops past half the contour limit, and a
// square pattern so dense that it is filled solid instead.
TEST(ZaGeDashedHatchEval, Limits) {
  std::vector<ZaGeLineSeg2d> sq = hlPath({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
  GiLoopListCustom l(0, 1);
  l.appendLoop(hlPointers(sq), 0x1);
  hlRecorder r;
  const struct { unsigned loops; int result; } rows[] = {{6, 190}, {5, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.loops);
    EXPECT_EQ(hlEvaluate(l, hlHorizontalLines(0.25), row.loops, 1000, 10, r).result, row.result);
  }
  r.dashes.clear();
  const hlEvaluated dense = hlEvaluate(l, hlHorizontalLines(1e-6), 1, 1000, 0, r);
  EXPECT_EQ(dense.result, 293);
  EXPECT_TRUE(dense.tooDense);
  EXPECT_TRUE(r.dashes.empty());
  EXPECT_EQ(dense.out.segs.length(), 4u);  // the boundary kept for the solid fill
  // Marked too dense already: no density check, no dashes.
  EXPECT_EQ(hlEvaluate(l, hlHorizontalLines(0.25), 1, 1000, 0, r, true).result, 293);
  EXPECT_TRUE(r.dashes.empty());
}

// Catches eleven loops too dense for their lines answered with a solid
// fill instead of refused.
TEST(ZaGeDashedHatchEval, ManyLoopsTooDenseAreRefused) {
  std::vector<std::vector<ZaGeLineSeg2d>> squares;
  GiLoopListCustom l(0, 11);
  for (int i = 0; i < 11; ++i) squares.push_back(hlPath({{0, 3.0 * i}, {1, 3.0 * i}, {1, 3.0 * i + 1}, {0, 3.0 * i + 1}, {0, 3.0 * i}}));
  for (auto& s : squares) l.appendLoop(hlPointers(s), 0x1);
  hlRecorder r;
  const hlEvaluated e = hlEvaluate(l, hlHorizontalLines(0.001), 11, 100, 0, r);
  EXPECT_EQ(e.result, 190);
  EXPECT_FALSE(e.tooDense);
}

// Catches dashes not moved back by the shift the evaluation took off: the
// square far from the origin gets its three inner lines where they are.
TEST(ZaGeDashedHatchEval, DashesComeBackInPlace) {
  std::vector<ZaGeLineSeg2d> sq = hlPath({{1000, 2000}, {1002, 2000}, {1002, 2002}, {1000, 2002}, {1000, 2000}});
  GiLoopListCustom l(0, 1);
  l.appendLoop(hlPointers(sq), 0x1);
  hlRecorder r;
  EXPECT_EQ(hlEvaluate(l, hlHorizontalLines(0.5), 1, 1000, 0, r).result, 0);
  ASSERT_EQ(r.dashes.size(), 3u);
  std::vector<double> ys;
  for (const auto& d : r.dashes) {
    EXPECT_NEAR(std::min(d.first.x, d.second.x), 1000, 1e-9);
    EXPECT_NEAR(std::max(d.first.x, d.second.x), 1002, 1e-9);
    ys.push_back(d.first.y);
  }
  std::sort(ys.begin(), ys.end());
  EXPECT_NEAR(ys[0], 2000.5, 1e-9);
  EXPECT_NEAR(ys[2], 2001.5, 1e-9);
}

// Catches a too dense pattern that leaves its collector without the solid
// fill of the boundary, or fills it in shifted coordinates.
TEST(ZaGeDashedHatchEval, TooDenseFillsTheCollectorSolid) {
  std::vector<ZaGeLineSeg2d> sq = hlPath({{100, 0}, {101, 0}, {101, 1}, {100, 1}, {100, 0}});
  GiLoopListCustom l(0, 1);
  l.appendLoop(hlPointers(sq), 0x1);
  DashTakerHatchImpl collector(1000);
  bool tooDense = false;
  ZaArray<ZaGeLineSeg2d> segs;
  ZaArray<int> loops, flags;
  ZaGeExtents2d ext;
  ZaGeTol tol(1e-10);
  EXPECT_EQ(evaluateDashedHatch(l, hlHorizontalLines(1e-6), 0, 0.0, 0.01, 1, 0, 100, 0, 0, false, false, false, false,
                                false, tooDense, &collector, segs, loops, flags, ext, tol),
            293);
  EXPECT_TRUE(tooDense);
  ASSERT_NE(collector.shell().get(), nullptr);
  EXPECT_EQ(collector.shell()->faces.size(), 8u);
  for (const ZaGePoint3d& p : collector.shell()->points) EXPECT_NEAR(p.x, 100.5, 0.5 + 1e-12);
  EXPECT_TRUE(collector.getStartPoints().isEmpty());
}

}  // namespace zatest_ZaGeHatchLoopsTest
