#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "clip/GiClipLoops.h"

namespace zatest_GiClipLoopsTest {
using ZaGiClipLoops::Loop;

std::string loopText(const Loop& loop) {
  std::string s;
  for (const ZaGePoint2d& p : loop) s += "(" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ")";
  return s;
}

// Catches bridges that cross other loops or are not the nearest clear
// pair, and loops joined without walking the bridge both ways.
TEST(GiClipLoops, CombineJoinsByTheNearestClearBridge) {
  struct Row {
    const char* name;
    std::vector<Loop> loops;
    const char* expected;
  } rows[] = {
      {"square with a hole",
       {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{4, 4}, {4, 6}, {6, 6}, {6, 4}}},
       "(0,0)(4,4)(4,6)(6,6)(6,4)(4,4)(0,0)(10,0)(10,10)(0,10)"},
      // (3,0)-(0,0) would cross the first square's edge (1,0)-(1,1) at its start.
      {"squares side by side",
       {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{3, 0}, {4, 0}, {4, 1}, {3, 1}}},
       "(0,0)(1,0)(3,0)(4,0)(4,1)(3,1)(3,0)(1,0)(1,1)(0,1)"},
  };
  for (Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(ZaGiClipLoops::combine(row.loops, 1e-10));
    ASSERT_EQ(row.loops.size(), 1u);
    EXPECT_EQ(loopText(row.loops[0]), row.expected);
  }
}

// Catches a bridge search that gives up on loops of some thousand points
// (a circle of 3000 points with a square hole), and one that takes a time
// growing with the cube of the points or that loses loops when its work
// runs out (20000 squares in a row: left partly joined, every point kept).
// The circle's nearest pair, measured outside the code over all 12000
// pairs: hole corner 2 (9, 1.2) and circle point 63, 0.92037 apart (next
// nearest 0.92046).
TEST(GiClipLoops, CombineJoinsLargeLoopsAndStopsWhenItsWorkIsSpent) {
  const double pi = std::acos(-1.0);
  std::vector<Loop> loops(2);
  for (int i = 0; i < 3000; ++i)
    loops[0].emplace_back(10 * std::cos(2 * pi * i / 3000), 10 * std::sin(2 * pi * i / 3000));
  loops[1] = {{8, 0.2}, {8, 1.2}, {9, 1.2}, {9, 0.2}};
  const Loop circle = loops[0];
  ASSERT_TRUE(ZaGiClipLoops::combine(loops, 1e-10));
  ASSERT_EQ(loops.size(), 1u);
  ASSERT_EQ(loops[0].size(), 3006u);
  EXPECT_EQ(Loop(loops[0].begin(), loops[0].begin() + 64), Loop(circle.begin(), circle.begin() + 64));
  EXPECT_EQ(Loop(loops[0].begin() + 64, loops[0].begin() + 70),
            (Loop{{9, 1.2}, {9, 0.2}, {8, 0.2}, {8, 1.2}, {9, 1.2}, circle[63]}));
  EXPECT_EQ(Loop(loops[0].begin() + 70, loops[0].end()), Loop(circle.begin() + 64, circle.end()));

  // A square below a wall whose corners lie 1000 away; behind the wall a
  // ring of 300 points: all 1200 bridges to the ring cross the wall (more
  // than one round of candidates), the first clear one, found outside the
  // code by trying every pair nearest first, runs from (1, 1) to (1000, 2).
  std::vector<Loop> walled{{{-1000, 2}, {1000, 2}, {1000, 2.1}, {-1000, 2.1}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {}};
  for (int i = 0; i < 300; ++i)
    walled[2].emplace_back(0.5 + 3 * std::cos(2 * pi * i / 300), 8 + 3 * std::sin(2 * pi * i / 300));
  ASSERT_TRUE(ZaGiClipLoops::combine(walled, 1e-10));
  ASSERT_EQ(walled.size(), 1u);
  ASSERT_EQ(walled[0].size(), 312u);
  const Loop hung{{1000, 2}, {1, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 1}, {1000, 2}};
  EXPECT_NE(std::search(walled[0].begin(), walled[0].end(), hung.begin(), hung.end()), walled[0].end());

  std::vector<Loop> row;
  for (int k = 0; k < 20000; ++k) row.push_back({{2.0 * k, 0}, {2.0 * k + 1, 0}, {2.0 * k + 1, 1}, {2.0 * k, 1}});
  EXPECT_FALSE(ZaGiClipLoops::combine(row, 1e-10));
  ASSERT_GT(row.size(), 1u);
  ASSERT_LT(row.size(), 20000u);
  std::size_t points = 0;
  for (const Loop& l : row) points += l.size();
  EXPECT_EQ(points, 80000u + 2 * (20000u - row.size()));  // a copy of each bridge end per join
}

// Catches bridges and spikes left in a boundary, and holes not told from
// outer loops.
TEST(GiClipLoops, UncombineSplitsAtDoubledEdges) {
  const Loop holed{{0, 0}, {4, 4}, {4, 6}, {6, 6}, {6, 4}, {4, 4}, {0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const std::vector<Loop> loops = ZaGiClipLoops::uncombine(holed, 1e-10);
  ASSERT_EQ(loops.size(), 2u);
  EXPECT_EQ(loopText(loops[0]), "(0,0)(10,0)(10,10)(0,10)");
  EXPECT_EQ(loopText(loops[1]), "(4,4)(4,6)(6,6)(6,4)");
  EXPECT_FALSE(ZaGiClipLoops::isHole(loops, 0));
  EXPECT_TRUE(ZaGiClipLoops::isHole(loops, 1));
  const std::vector<Loop> spiked = ZaGiClipLoops::uncombine({{0, 0}, {2, 0}, {3, 5}, {2, 0}, {2, 2}}, 1e-10);
  ASSERT_EQ(spiked.size(), 1u);
  EXPECT_EQ(loopText(spiked[0]), "(0,0)(2,0)(2,2)");
  const Loop plain{{0, 0}, {1, 0}, {1, 1}};
  EXPECT_EQ(ZaGiClipLoops::uncombine(plain, 1e-10), std::vector<Loop>{plain});
}

// Catches loops that are not all taken apart when one contour bridges to
// many of them in turn (20000 squares hung from one point, each by an edge
// walked there and back; the split must not grow with the square of the
// points), nor when the contour starts inside a hung loop.
TEST(GiClipLoops, UncombineTakesApartManyBridgedLoops) {
  const std::size_t m = 20000;
  Loop comb{{0, 0}};
  for (std::size_t k = 0; k < m; ++k) {
    const double x = 2.0 * double(k) + 1.0;
    comb.insert(comb.end(), {{x, 1}, {x + 1, 1}, {x + 1, 2}, {x, 2}, {x, 1}, {0, 0}});
  }
  comb.insert(comb.end(), {{2.0 * m + 2, 0}, {2.0 * m + 2, 3}, {0, 3}});
  const std::vector<Loop> loops = ZaGiClipLoops::uncombine(comb, 1e-10);
  ASSERT_EQ(loops.size(), m + 1);
  EXPECT_EQ(loops[0].size(), 4u);
  double squares = 0;
  for (std::size_t k = 1; k < loops.size(); ++k) squares += ZaGiClipLoops::area(loops[k]);
  EXPECT_DOUBLE_EQ(squares, double(m));
  // Started at the hole's second corner, closing through the bridge.
  const Loop rotated{{4, 6}, {6, 6}, {6, 4}, {4, 4}, {0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {4, 4}};
  const std::vector<Loop> two = ZaGiClipLoops::uncombine(rotated, 1e-10);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_DOUBLE_EQ(ZaGiClipLoops::area(two[0]) + ZaGiClipLoops::area(two[1]), 104.0);
}


// Catches loops told apart by a search that misses the loops around them
// (nested squares, 2500 squares in one outer loop, one square beside it)
// or that tries every loop for each.
TEST(GiClipLoops, HolesAreToldByTheLoopsAroundThem) {
  const auto square = [](double x, double y, double s) { return Loop{{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}}; };
  std::vector<Loop> loops{square(0, 0, 100), square(200, 0, 10), square(202, 2, 6), square(204, 4, 2)};
  std::vector<bool> expected{false, false, true, false};
  for (int i = 0; i < 50; ++i)
    for (int j = 0; j < 50; ++j) loops.push_back(square(2.0 * i + 0.5, 2.0 * j + 0.5, 1)), expected.push_back(true);
  EXPECT_EQ(ZaGiClipLoops::holes(loops), expected);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(ZaGiClipLoops::isHole(loops, i), expected[i]) << i;
}

}  // namespace zatest_GiClipLoopsTest
