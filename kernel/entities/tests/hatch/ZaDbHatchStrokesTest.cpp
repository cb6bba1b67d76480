// Pattern strokes cut from rings by the sweep: lines through the
// boundary's vertex positions are kept by a hatch in a drawing and left
// out on the outer edges otherwise; strokes that overlap along one line
// count as their union here. Expected strokes are read off the drawings by
// hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "entities/hatch/ZaDbHatchRings.h"

namespace zatest_ZaDbHatchStrokesTest {
ZaDbHatchRings::Ring strokeRing(std::initializer_list<ZaGePoint2d> pts) {
  ZaDbHatchRings::Ring r;
  r.points.assign(pts);
  return r;
}

/// The stretches the strokes cover on each line, as "y:from-to" for
/// horizontal lines and "x:from-to" for vertical ones, lines ascending.
std::string strokeTextOf(const std::vector<ZaDbHatchRings::Ring>& rings, double angle, ZaGeVector2d offset,
                         bool inDrawing) {
  ZaHatchPatternLine line;
  line.m_dLineAngle = angle;
  line.m_patternOffset.x = offset.x;
  line.m_patternOffset.y = offset.y;
  ZaArray<ZaHatchPatternLine> lines;
  lines.append(line);
  ZaArray<ZaGePoint2d> starts, ends;
  EXPECT_TRUE(ZaDbHatchRings::strokes(rings, lines, 100000, starts, ends, 0.0, inDrawing));
  std::map<double, std::vector<std::pair<double, double>>> byLine;
  const bool horizontal = angle == 0.0;
  for (unsigned i = 0; i < starts.length(); ++i) {
    const double at = std::round((horizontal ? starts[i].y : starts[i].x) * 1e9) / 1e9 + 0.0;
    double a = horizontal ? starts[i].x : starts[i].y, b = horizontal ? ends[i].x : ends[i].y;
    if (a > b) std::swap(a, b);
    byLine[at].emplace_back(std::round(a * 1e9) / 1e9 + 0.0, std::round(b * 1e9) / 1e9 + 0.0);
  }
  std::string s;
  for (auto& [at, stretches] : byLine) {
    std::sort(stretches.begin(), stretches.end());
    std::vector<std::pair<double, double>> merged;
    for (const auto& st : stretches)
      if (!merged.empty() && st.first <= merged.back().second)
        merged.back().second = std::max(merged.back().second, st.second);
      else
        merged.push_back(st);
    for (const auto& [a, b] : merged) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%g:%g-%g ", at, a, b);
      s += buf;
    }
  }
  return s;
}
}  // namespace zatest_ZaDbHatchStrokesTest
namespace zatest_ZaDbHatchStrokesTest {

// Catches: lines through the boundary's vertices lost (or kept outside a
// drawing), whichever way the ring runs, and a line along a notch floor
// or an island edge cut where it should run through.
TEST(ZaDbHatchStrokes, LinesThroughBoundaryVertices) {
  const double halfPi = 1.5707963267948966;
  const std::vector<ZaDbHatchRings::Ring> square = {strokeRing({{0, 0}, {4, 0}, {4, 4}, {0, 4}})};
  const struct Row {
    const char* name;
    std::vector<ZaDbHatchRings::Ring> rings;
    double angle;
    ZaGeVector2d offset;
    bool inDrawing;
    const char* strokes;
  } rows[] = {
      {"square, horizontal lines 2 apart", square, 0.0, {0, 2}, true, "0:0-4 2:0-4 4:0-4 "},
      {"outside a drawing", square, 0.0, {0, 2}, false, "2:0-4 "},
      {"square given clockwise", {strokeRing({{0, 0}, {0, 4}, {4, 4}, {4, 0}})}, 0.0, {0, 2}, true,
       "0:0-4 2:0-4 4:0-4 "},
      {"square, vertical lines", square, halfPi, {-2, 0}, true, "0:0-4 2:0-4 4:0-4 "},
      {"notch whose floor lies on a line",
       {strokeRing({{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 5}, {3, 5}, {3, 10}, {0, 10}})}, 0.0, {0, 5}, true,
       "0:0-10 5:0-10 10:0-3 10:7-10 "},
      // The sweep runs from the top: the island's top edge takes the
      // island's side, its bottom edge both sides.
      {"island edges on lines",
       {strokeRing({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), strokeRing({{3, 4}, {7, 4}, {7, 6}, {3, 6}})}, 0.0, {0, 1},
       true, "0:0-10 1:0-10 2:0-10 3:0-10 4:0-10 5:0-3 5:7-10 6:0-3 6:7-10 7:0-10 8:0-10 9:0-10 10:0-10 "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(strokeTextOf(row.rings, row.angle, row.offset, row.inDrawing), row.strokes);
  }
}

}  // namespace zatest_ZaDbHatchStrokesTest
