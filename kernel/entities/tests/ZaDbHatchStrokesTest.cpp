// Pattern strokes cut from rings: lines that run along a boundary edge
// count the same on every side of the region (bottom and top, left and
// right, an island's edges), and a line running partly along an edge is
// one stroke. Expected strokes are read off the drawings by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "ZaDbHatchRings.h"

namespace zatest_ZaDbHatchStrokesTest {
ZaDbHatchRings::Ring strokeRing(std::initializer_list<ZaGePoint2d> pts) {
  ZaDbHatchRings::Ring r;
  r.points.assign(pts);
  return r;
}

/// The strokes as "y:from-to" for horizontal lines, "x:from-to" for
/// vertical ones, in output order.
std::string strokeTextOf(const std::vector<ZaDbHatchRings::Ring>& rings, double angle, ZaGeVector2d offset) {
  ZaHatchPatternLine line;
  line.m_dLineAngle = angle;
  line.m_patternOffset.x = offset.x;
  line.m_patternOffset.y = offset.y;
  ZaArray<ZaHatchPatternLine> lines;
  lines.append(line);
  ZaArray<ZaGePoint2d> starts, ends;
  EXPECT_TRUE(ZaDbHatchRings::strokes(rings, lines, 100000, starts, ends));
  std::string s;
  const bool horizontal = angle == 0.0;
  for (unsigned i = 0; i < starts.length(); ++i) {
    const double at = horizontal ? starts[i].y : starts[i].x;
    double a = horizontal ? starts[i].x : starts[i].y, b = horizontal ? ends[i].x : ends[i].y;
    if (a > b) std::swap(a, b);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g:%g-%g ", std::round(at * 1e9) / 1e9 + 0.0, a + 0.0, b + 0.0);
    s += buf;
  }
  return s;
}
}  // namespace zatest_ZaDbHatchStrokesTest
using namespace zatest_ZaDbHatchStrokesTest;

// Catches: a line along the top edge dropped while the bottom one is kept
// (or the other way round), and partial runs along an edge split or lost.
TEST(ZaDbHatchStrokes, LinesAlongBoundaryEdgesCountOnEverySide) {
  const double halfPi = 1.5707963267948966;
  const struct Row {
    const char* name;
    std::vector<ZaDbHatchRings::Ring> rings;
    double angle;
    ZaGeVector2d offset;
    const char* strokes;
  } rows[] = {
      {"square, horizontal lines 2 apart", {strokeRing({{0, 0}, {4, 0}, {4, 4}, {0, 4}})}, 0.0, {0, 2},
       "0:0-4 2:0-4 4:0-4 "},
      {"square given clockwise", {strokeRing({{0, 0}, {0, 4}, {4, 4}, {4, 0}})}, 0.0, {0, 2}, "0:0-4 2:0-4 4:0-4 "},
      {"square, vertical lines", {strokeRing({{0, 0}, {4, 0}, {4, 4}, {0, 4}})}, halfPi, {-2, 0}, "4:0-4 2:0-4 0:0-4 "},
      {"notch whose floor lies on a line",
       {strokeRing({{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 5}, {3, 5}, {3, 10}, {0, 10}})}, 0.0, {0, 5},
       "0:0-10 5:0-10 10:0-3 10:7-10 "},
      {"island edges on lines",
       {strokeRing({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), strokeRing({{3, 4}, {7, 4}, {7, 6}, {3, 6}})}, 0.0, {0, 1},
       "0:0-10 1:0-10 2:0-10 3:0-10 4:0-10 5:0-3 5:7-10 6:0-10 7:0-10 8:0-10 9:0-10 10:0-10 "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(strokeTextOf(row.rings, row.angle, row.offset), row.strokes);
  }
}
