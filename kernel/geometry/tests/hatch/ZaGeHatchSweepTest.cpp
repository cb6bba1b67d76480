// Stroke families, the hsSweep-line segment hatch and the dashed hatch over
// small boundaries whose strokes can be counted by hand; the expected
// positions and lengths are worked out from the boundaries, not the code.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "runtime/rx/ZaError.h"
#include "geometry/hatch/ZaGeDashedHatch.h"
#include "geometry/hatch/ZaGeHatchDashTaker.h"
#include "geometry/hatch/ZaGeHatchStrokes.h"
#include "geometry/hatch/ZaGeSegmentHatch.h"
#include "geometry/hatch/ZaGeShellData.h"

namespace zatest_ZaGeHatchSweepTest {
constexpr double hsKInf = std::numeric_limits<double>::infinity();

struct hsBoundary {
  ZaArray<ZaGeLineSeg2d> segs;
  ZaArray<int> loops;
  ZaArray<int> flags;
  /// An axis-aligned rectangle as loop `flags.length()` with type bits `bits`.
  hsBoundary& rect(double x0, double y0, double x1, double y1, int bits) {
    const int loop = int(flags.length());
    flags.append(bits);
    const ZaGePoint2d p[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int i = 0; i < 4; ++i) {
      segs.append(ZaGeLineSeg2d(p[i], p[(i + 1) % 4]));
      loops.append(loop);
    }
    return *this;
  }
};

std::vector<double> hsStrokeXs(const ZaArray<ZaGeLineSeg2d>& s) {
  std::vector<double> xs;
  for (const ZaGeLineSeg2d& l : s) xs.push_back(l.startPoint().x);
  return xs;
}

double hsTotalLength(const ZaArray<ZaGeLineSeg2d>& s) {
  double t = 0;
  for (const ZaGeLineSeg2d& l : s) t += l.startPoint().distanceTo(l.endPoint());
  return t;
}

ZaArray<ZaGeLineSeg2d> hsSweep(const hsBoundary& b, double base, double step, int style, bool onEvent = false) {
  ZaArray<ZaGeLineSeg2d> out;
  const ZaGeEqualStepHatchStrokes fam(base, step);
  ZaGeDrawSegmentHatch(b.segs, b.loops, b.flags, &fam, style, false, out, ZaGeTol(1e-10), nullptr, nullptr, onEvent);
  return out;
}

/// The shell of the solid sweep and its total triangle area.
ZaGeShellData hsSolid(const hsBoundary& b, int style, double& area) {
  ZaGeShellData shell;
  ZaArray<ZaGeLineSeg2d> out;
  const ZaGeEqualStepHatchStrokes fam(0, 0);
  ZaGeDrawSegmentHatch(b.segs, b.loops, b.flags, &fam, style, true, out, ZaGeTol(1e-10), nullptr, &shell, false);
  EXPECT_TRUE(out.isEmpty());
  area = 0;
  for (std::size_t f = 0; f + 3 < shell.faces.size(); f += 4) {
    EXPECT_EQ(shell.faces[f], 3);
    const ZaGePoint3d& a = shell.points[std::size_t(shell.faces[f + 1])];
    const ZaGePoint3d& b2 = shell.points[std::size_t(shell.faces[f + 2])];
    const ZaGePoint3d& c = shell.points[std::size_t(shell.faces[f + 3])];
    area += std::fabs((b2.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b2.y - a.y)) / 2;
  }
  return shell;
}

struct hsRecorder : ZaGeHatchDashTaker {
  std::vector<std::pair<ZaGePoint2d, ZaGePoint2d>> dashes;
  std::size_t refuseAfter = std::size_t(-1);
  bool dashPeriod = false;
  double smaller = -1;
  bool dash(const ZaGePoint2d& a, const ZaGePoint2d& b) override {
    if (dashes.size() >= refuseAfter) return false;
    dashes.emplace_back(a, b);
    return true;
  }
  void setDashPeriod(bool on) override { dashPeriod = on; }
  void setSmallerDashPeriod(double d) override { smaller = d; }
};

ZaHatchPatternLine hsPatternLine(double angle, double ox, double oy, std::vector<double> dashes = {}) {
  ZaHatchPatternLine l;
  l.m_dLineAngle = angle;
  l.m_patternOffset.x = ox;
  l.m_patternOffset.y = oy;
  for (double d : dashes) l.m_dashes.append(d);
  return l;
}
}  // namespace zatest_ZaGeHatchSweepTest

namespace zatest_ZaGeHatchSweepTest {

// Catches a nearest stroke rounded the wrong way or a list walk that
// restarts or runs past its end.
TEST(ZaGeHatchStrokes, NearestAndNext) {
  const ZaGeEqualStepHatchStrokes eq(0.5, 2);
  const struct { double x, nearest; } rows[] = {{0, 0.5}, {0.5, 0.5}, {0.6, 2.5}, {-3, -1.5}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.x);
    EXPECT_DOUBLE_EQ(eq.getNearestStroke(r.x), r.nearest);
  }
  EXPECT_DOUBLE_EQ(eq.getNextStroke(2.5), 4.5);

  ZaArray<double> pos;
  for (double p : {1.0, 2.0, 4.0}) pos.append(p);
  const ZaGeNonEqualStepHatchStrokes list(0, pos);
  EXPECT_EQ(list.getNextStroke(0), 1.0);  // no nearest asked yet: the first
  EXPECT_EQ(list.getNearestStroke(1.5), 2.0);
  EXPECT_EQ(list.getNextStroke(0), 4.0);
  EXPECT_EQ(list.getNextStroke(0), hsKInf);
  EXPECT_EQ(list.getNextStroke(0), hsKInf);
  EXPECT_EQ(list.getNearestStroke(1), 1.0);
  EXPECT_EQ(list.getNearestStroke(5), hsKInf);
  const ZaGeNonEqualStepHatchStrokes empty(0, ZaArray<double>());
  EXPECT_EQ(empty.getNearestStroke(0), hsKInf);
  EXPECT_EQ(empty.getNextStroke(0), hsKInf);
}

// Catches strokes lost or doubled at the hsSweep's first event and strokes
// not clipped to the square.
TEST(ZaGeSegmentHatch, SquareStrokes) {
  hsBoundary sq;
  sq.rect(0, 0, 1, 1, 0x1);
  const ZaArray<ZaGeLineSeg2d> a = hsSweep(sq, 0.1, 0.25, 0);
  ASSERT_EQ(a.length(), 4u);
  const double xs[] = {0.1, 0.35, 0.6, 0.85};
  for (unsigned i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(a[i].startPoint().x, xs[i], 1e-12);
    EXPECT_NEAR(a[i].startPoint().y, 0, 1e-12);
    EXPECT_NEAR(a[i].endPoint().y, 1, 1e-12);
  }
  // The first stroke on the first event switches "on event" on: both sides
  // are stroked.
  const std::vector<double> b = hsStrokeXs(hsSweep(sq, 0, 0.25, 0));
  ASSERT_EQ(b.size(), 5u);
  for (unsigned i = 0; i < 5; ++i) EXPECT_NEAR(b[i], 0.25 * i, 1e-12);
}

// Catches island styles that fill the wrong loops: rows are the inner
// square's type bits, the style, and whether the strokes go through it.
TEST(ZaGeSegmentHatch, IslandStyles) {
  const struct { int bits, style; bool through; } rows[] = {
      {0, 0, false},    {0, 1, true},    {0, 2, true},     {0x10, 0, false}, {0x10, 1, false},
      {0x10, 2, true},  {0x8, 0, false}, {0x8, 1, true},   {0x9, 1, false},  {0x18, 1, false},
      {0x8, 2, true},   {0x18, 2, true}, {0x9, 2, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "bits " << r.bits << " style " << r.style);
    hsBoundary b;
    b.rect(0, 0, 4, 4, 0x1).rect(1, 1, 3, 3, r.bits);
    // Strokes at x = 0.5, 1.5, 2.5, 3.5: two of them cross the island.
    EXPECT_NEAR(hsTotalLength(hsSweep(b, 0.5, 1, r.style)), r.through ? 16.0 : 12.0, 1e-9);
  }
  hsBoundary b;
  b.rect(0, 0, 4, 4, 0x1);
  EXPECT_TRUE(hsSweep(b, 0.5, 1, 3).isEmpty());
}

// Catches an open boundary (three crossings) stroked from the middle
// crossing instead of joining the lowest and highest.
TEST(ZaGeSegmentHatch, OddCrossingsSkipMiddle) {
  hsBoundary b;
  b.rect(0, 0, 2, 2, 0x1);
  b.segs.append(ZaGeLineSeg2d(ZaGePoint2d(0, 1), ZaGePoint2d(2, 1)));
  b.loops.append(1);
  b.flags.append(0x1);
  const ZaArray<ZaGeLineSeg2d> s = hsSweep(b, 0.5, 1, 0);
  ASSERT_EQ(s.length(), 2u);
  for (const ZaGeLineSeg2d& l : s) EXPECT_NEAR(l.endPoint().y - l.startPoint().y, 2.0, 1e-12);
}

// Catches a transposed hsSweep that still strokes along x, and crossing
// boundary edges that keep their order across the crossing.
TEST(ZaGeSegmentHatch, TransposedAndCrossingEdges) {
  hsBoundary sq;
  sq.rect(0, 0, 1, 2, 0x1);
  ZaArray<ZaGeLineSeg2d> out;
  const ZaGeEqualStepHatchStrokes fam(0.5, 1);
  ZaGeDrawSegmentHatchXY(sq.segs, sq.loops, sq.flags, &fam, 0, false, out, ZaGeTol(1e-10), nullptr, nullptr);
  ASSERT_EQ(out.length(), 2u);
  EXPECT_NEAR(out[0].startPoint().y, 0.5, 1e-12);
  EXPECT_NEAR(out[0].endPoint().x - out[0].startPoint().x, 1.0, 1e-12);

  // A bow tie (0,0)-(2,2)-(2,0)-(0,2): its edges cross at (1,1); at x the
  // stroke is 2|1 - x| long on each side.
  hsBoundary bow;
  const ZaGePoint2d p[4] = {{0, 0}, {2, 2}, {2, 0}, {0, 2}};
  bow.flags.append(0x1);
  for (int i = 0; i < 4; ++i) {
    bow.segs.append(ZaGeLineSeg2d(p[i], p[(i + 1) % 4]));
    bow.loops.append(0);
  }
  const ZaArray<ZaGeLineSeg2d> s = hsSweep(bow, 0.25, 0.5, 0);
  ASSERT_EQ(s.length(), 4u);
  const double len[] = {1.5, 0.5, 0.5, 1.5};
  for (unsigned i = 0; i < 4; ++i) EXPECT_NEAR(s[i].endPoint().y - s[i].startPoint().y, len[i], 1e-12) << i;
}

// Catches a boundary segment with a NaN end reaching the sweep's ordering:
// it is left out and the rest of the square still strokes.
TEST(ZaGeSegmentHatch, NonFiniteSegmentsLeftOut) {
  hsBoundary sq;
  sq.rect(0, 0, 1, 1, 0x1);
  sq.segs.append(ZaGeLineSeg2d(ZaGePoint2d(std::nan(""), 0), ZaGePoint2d(0.5, 0.5)));
  sq.loops.append(0);
  EXPECT_EQ(hsSweep(sq, 0.1, 0.25, 0).length(), 4u);
}

// Catches a boundary of long edges piled over many strips (a staircase of
// 8000 edges, each shifted a little along the sweep) swept for as long as
// it takes: it is refused as too dense.
TEST(ZaGeSegmentHatch, PiledEdgesAreTooDense) {
  hsBoundary stair;
  stair.flags.append(0x1);
  for (int i = 0; i < 8000; ++i) {
    stair.segs.append(ZaGeLineSeg2d(ZaGePoint2d(i * 1e-3, i), ZaGePoint2d(1000 + i * 1e-3, i)));
    stair.loops.append(0);
  }
  try {
    hsSweep(stair, 0.5, 1, 0);
    ADD_FAILURE() << "swept";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eHatchTooDense);
  }
}

// Catches stroke data that names converted instead of input segments.
TEST(ZaGeSegmentHatch, StrokeDataNamesInputSegments) {
  hsBoundary sq;
  sq.rect(0, 0, 1, 1, 0x1);
  ZaArray<ZaGeLineSeg2d> out;
  ZaArray<ZaGeStrokeData> data;
  const ZaGeEqualStepHatchStrokes fam(0.5, 1);
  ZaGeDrawSegmentHatch(sq.segs, sq.loops, sq.flags, &fam, 0, false, out, ZaGeTol(1e-10), &data, nullptr, false);
  ASSERT_EQ(data.length(), 1u);
  EXPECT_EQ(data[0].lower, 0);  // bottom side
  EXPECT_EQ(data[0].upper, 2);  // top side
}

// Catches a solid fill that covers the wrong area (holes filled, text
// boxes or open loops bounding it) or triangles whose boundary edges are
// hidden: a rectangle is two triangles with the diagonal hidden.
TEST(ZaGeSegmentHatch, SolidFillShell) {
  hsBoundary rect;
  rect.rect(0, 0, 2, 1, 0x1);
  double area = 0;
  const ZaGeShellData r = hsSolid(rect, 0, area);
  ASSERT_EQ(r.faces.size(), 8u);
  EXPECT_DOUBLE_EQ(area, 2.0);
  const double xy[4][2] = {{0, 0}, {0, 1}, {2, 0}, {2, 1}};
  ASSERT_EQ(r.points.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(r.points[i].isEqualTo(ZaGePoint3d(xy[i][0], xy[i][1], 0))) << i;
  const std::vector<std::uint8_t> vis = {0, 0, 1, 0, 1, 0};  // bottom and top seen, diagonal hidden
  EXPECT_EQ(r.edgeVisibility, vis);

  // Rows: inner square's type bits, style, filled area of the 4x4 square
  // around a 2x2 inner square.
  const struct { int bits, style; double area; } rows[] = {
      {0, 0, 12}, {0, 1, 16}, {0x8, 0, 12}, {0x20, 0, 16}, {0x100, 0, 16}, {0x10, 2, 16},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "bits " << row.bits << " style " << row.style);
    hsBoundary b;
    b.rect(0, 0, 4, 4, 0x1).rect(1, 1, 3, 3, row.bits);
    hsSolid(b, row.style, area);
    EXPECT_NEAR(area, row.area, 1e-12);
  }
}

// Catches rounding to the wrong number of digits.
TEST(ZaGeSegmentHatch, RoundTo15Digits) {
  EXPECT_EQ(roundDoubleTo15digit(0.1 + 0.2), 0.3);
  EXPECT_DOUBLE_EQ(roundDoubleTo15digit(123456789.123456789), 123456789.123457);
  EXPECT_EQ(roundDoubleTo15digit(0), 0.0);
}

// Catches dashes laid from the wrong origin, clipped dashes of zero length
// handed over, and the dash-period and smallest-dash settings.
TEST(ZaGeDashedHatch, DashesAlongStrokes) {
  hsBoundary sq;
  sq.rect(0, 0, 1, 1, 0x1);
  ZaArray<ZaHatchPatternLine> pat;
  // Angle pi/2: the lines are vertical already; one line at x = 0.5.
  pat.append(hsPatternLine(M_PI / 2, -1, 0, {0.5, -0.25}));
  pat[0].m_basePoint.x = 0.5;
  hsRecorder r;
  EXPECT_EQ(zageDrawDashedHatch(pat, sq.segs, sq.loops, sq.flags, ZaGeTol(1e-10), 0, 1000, r, false, false), 0);
  EXPECT_TRUE(r.dashPeriod);
  EXPECT_EQ(r.smaller, 0.5);
  // From the origin: dashes [0, 0.5] and [0.75, 1] (the second clipped).
  ASSERT_EQ(r.dashes.size(), 2u);
  EXPECT_NEAR(r.dashes[0].first.y, 0, 1e-12);
  EXPECT_NEAR(r.dashes[0].second.y, 0.5, 1e-12);
  EXPECT_NEAR(r.dashes[1].first.y, 0.75, 1e-12);
  EXPECT_NEAR(r.dashes[1].second.y, 1, 1e-12);
  EXPECT_NEAR(r.dashes[0].first.x, 0.5, 1e-12);
}

// Catches a continuous line not handed over whole, a line whose offset
// runs along it stopping the others, and the angle of horizontal lines.
TEST(ZaGeDashedHatch, ContinuousAndDegenerateLines) {
  hsBoundary sq;
  sq.rect(0, 0, 2, 2, 0x1);
  ZaArray<ZaHatchPatternLine> pat;
  pat.append(hsPatternLine(0, 1, 0));      // offset along the line: skipped
  pat.append(hsPatternLine(0, 0, 0.5));    // horizontal lines at y = 0.5, 1, 1.5
  hsRecorder r;
  EXPECT_EQ(zageDrawDashedHatch(pat, sq.segs, sq.loops, sq.flags, ZaGeTol(1e-10), 0, 1000, r, false, false), 0);
  ASSERT_EQ(r.dashes.size(), 3u);
  for (const auto& d : r.dashes) {
    EXPECT_NEAR(d.first.distanceTo(d.second), 2.0, 1e-12);
    EXPECT_NEAR(d.first.y, d.second.y, 1e-12);
  }
  EXPECT_FALSE(r.dashPeriod);
  EXPECT_EQ(r.smaller, 0.0);
}

// Catches a density estimate that lets a dense pattern hsSweep, and a taker
// refusal that does not end the call.
TEST(ZaGeDashedHatch, TooDenseAndRefused) {
  hsBoundary sq;
  sq.rect(0, 0, 1, 1, 0x1);
  ZaArray<ZaHatchPatternLine> dense;
  dense.append(hsPatternLine(0, 0, 0.001));
  hsRecorder r;
  EXPECT_EQ(zageDrawDashedHatch(dense, sq.segs, sq.loops, sq.flags, ZaGeTol(1e-10), 0, 100, r, true, false), 293);
  EXPECT_TRUE(r.dashes.empty());
  hsRecorder refusing;
  refusing.refuseAfter = 5;
  EXPECT_EQ(zageDrawDashedHatch(dense, sq.segs, sq.loops, sq.flags, ZaGeTol(1e-10), 0, 100, refusing, false, false),
            314);
  EXPECT_EQ(refusing.dashes.size(), 5u);
}

// Catches a 45-degree pattern whose strokes are not clipped to the square:
// lines x - y = c every 1/sqrt(2) across; total length by hand.
TEST(ZaGeDashedHatch, DiagonalLinesCoverTheSquare) {
  hsBoundary sq;
  sq.rect(0, 0, 1, 1, 0x1);
  ZaArray<ZaHatchPatternLine> pat;
  pat.append(hsPatternLine(M_PI / 4, -0.25, 0.25));  // lines y = x + 0.5k
  hsRecorder r;
  zageDrawDashedHatch(pat, sq.segs, sq.loops, sq.flags, ZaGeTol(1e-10), 0, 1000, r, false, false);
  double total = 0;
  for (const auto& d : r.dashes) total += d.first.distanceTo(d.second);
  // c = -0.5, 0, 0.5: lengths sqrt(2) * (0.5, 1, 0.5).
  ASSERT_EQ(r.dashes.size(), 3u);
  EXPECT_NEAR(total, 2 * std::sqrt(2.0), 1e-9);
}

// Catches tolerances and taker deviations off the worked values.
TEST(ZaGeDashedHatch, TolerancesAndTakerDeviation) {
  const ZaGeTol a = calculateEffectiveTolerance(ZaGeExtents2d({0, 0}, {0.2, 0.3}), 1e-12);
  EXPECT_DOUBLE_EQ(a.equalPoint(), 1e-12);
  EXPECT_DOUBLE_EQ(a.equalVector(), 1e-12 / 3);
  const ZaGeTol b = calculateEffectiveTolerance(ZaGeExtents2d({2e6, 0}, {2e6 + 10, 10}), 1e-12);
  EXPECT_DOUBLE_EQ(b.equalPoint(), 2e-9);
  const struct { double w, h, dev, expect; } rows[] = {{100, 50, 0.2, 0.2}, {1000, 500, 5, 0.5}, {100, 50, 5, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.w << "x" << r.h << " dev " << r.dev);
    EXPECT_DOUBLE_EQ(calculateDashTakerDeviation(ZaGeExtents2d({0, 0}, {r.w, r.h}), r.dev), r.expect);
  }
}

}  // namespace zatest_ZaGeHatchSweepTest
