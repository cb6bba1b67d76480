#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "gi/clipengine/ExClipHoleCut.h"

namespace zatest_ExClipHoleCutTest {

// n points about the origin, every other one pulled in to `inner` times r.
std::vector<ZaGePoint2d> star(std::size_t n, double r, double inner) {
  std::vector<ZaGePoint2d> pts;
  const double pi = std::acos(-1.0);
  for (std::size_t i = 0; i < n; ++i) {
    const double a = 2 * pi * double(i) / double(n), k = i % 2 ? inner : 1.0;
    pts.emplace_back(k * r * std::cos(a), k * r * std::sin(a));
  }
  return pts;
}

double triangleArea(const std::vector<ZaGePoint2d>& t) {
  return ((t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[1].y - t[0].y) * (t[2].x - t[0].x)) / 2;
}

// Catches a large contour whose ears overlap, turn clockwise, leave part
// of it uncovered or take time that grows with the square of its points:
// a star of 10^5 points (area n/2 r^2 k sin(2 pi / n)) and a comb whose 150
// teeth are 1 wide and 10 long on a 300 x 2 back (area 600 + 1500).
TEST(ExClipHoleCut, LargeContoursAreCutIntoEars) {
  const std::size_t n = 100000;
  const double pi = std::acos(-1.0);
  std::vector<ZaGePoint2d> comb{{300, 0}, {300, 2}};
  for (int t = 149; t >= 0; --t) comb.insert(comb.end(), {{2.0 * t + 1, 2}, {2.0 * t + 1, 12}, {2.0 * t, 12}, {2.0 * t, 2}});
  comb.back() = {0, 0};  // the last tooth's foot is the back's corner
  std::reverse(comb.begin(), comb.end());  // clockwise in: the ears still turn counter-clockwise
  const struct {
    const char* name;
    std::vector<ZaGePoint2d> contour;
    double area;
  } rows[] = {
      {"star", star(n, 100, 0.98), double(n) / 2 * 100 * 100 * 0.98 * std::sin(2 * pi / double(n))},
      {"comb", comb, 2100.0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto tris = ExClip::triangulate(row.contour);
    EXPECT_EQ(tris.size(), row.contour.size() - 2);
    double sum = 0;
    for (const auto& t : tris) {
      EXPECT_GT(triangleArea(t), 0.0);
      sum += triangleArea(t);
    }
    EXPECT_NEAR(sum, row.area, 1e-9 * row.area);
  }
}

// Catches a hole of 10^5 points that polygons are cut by in pieces that
// overlap or miss area, or in time that grows with the square of its
// points: a square inside the star is taken out whole; of the box
// 50..150 x -20..20 what lies outside the star is left, its area less
// what the inner or the outer circle keeps of it, the integral of
// sqrt(R^2 - y^2) - 50 over |y| <= 20.
TEST(ExClipHoleCut, PolygonsAreCutByALargeNonConvexHole) {
  ExClip::HoleCutter hole;
  hole.addHole(star(100000, 100, 0.98));
  const auto area = [&](std::vector<ZaGePoint3d> poly) {
    double sum = 0;
    for (const auto& piece : hole.cut(poly)) {
      std::vector<ZaGePoint2d> flat;
      for (const ZaGePoint3d& p : piece) flat.emplace_back(p.x, p.y);
      for (std::size_t i = 1; i + 1 < flat.size(); ++i) sum += triangleArea({flat[0], flat[i], flat[i + 1]});
    }
    return sum;
  };
  EXPECT_NEAR(area({{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}}), 0.0, 1e-6);
  const auto kept = [](double r) {
    const auto f = [r](double y) { return 0.5 * (y * std::sqrt(r * r - y * y) + r * r * std::asin(y / r)) - 50 * y; };
    return f(20) - f(-20);
  };
  const double left = area({{50, -20, 0}, {150, -20, 0}, {150, 20, 0}, {50, 20, 0}});
  EXPECT_LT(left, 4000 - kept(98));
  EXPECT_GT(left, 4000 - kept(100));
}

// Catches holes that are not taken out in full where they overlap or touch
// (a piece counted twice or left behind), a polygon that no hole meets
// coming out changed, and contours of fewer than three points that take
// area away or double it. Areas: 10 x 10 square less the union of a 4 x 4
// square and an overlapping L-shaped hole.
TEST(ExClipHoleCut, OverlappingHolesAreTakenOutOnce) {
  ExClip::HoleCutter holes;
  holes.addHoles({{{1, 1}, {5, 1}, {5, 5}, {1, 5}},
                  {{3, 3}, {8, 3}, {8, 4}, {4, 4}, {4, 8}, {3, 8}},
                  {{6, 6}},
                  {{6, 6}, {7, 7}},
                  {}});
  const auto area = [&](const std::vector<ZaGePoint3d>& poly) {
    double sum = 0;
    for (const auto& piece : holes.cut(poly))
      for (std::size_t i = 0; i < piece.size(); ++i) {
        const ZaGePoint3d &p = piece[i], &q = piece[(i + 1) % piece.size()];
        sum += (p.x * q.y - q.x * p.y) / 2;
      }
    return std::fabs(sum);
  };
  // The L adds 5 x 1 + 1 x 5 - 1 cells, of which the cell 3..4 x 3..4 and
  // the run 4..5 x 3..4 and 3..4 x 4..5 lie in the square already.
  EXPECT_NEAR(area({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}), 100.0 - 16.0 - (9.0 - 3.0), 1e-9);
  const std::vector<ZaGePoint3d> apart{{20, 20, 1}, {21, 20, 1}, {21, 21, 1}};
  EXPECT_EQ(holes.cut(apart), (std::vector<std::vector<ZaGePoint3d>>{apart}));
  EXPECT_TRUE(holes.cut({{0, 0, 0}, {1, 1, 0}}).empty());
}
}  // namespace zatest_ExClipHoleCutTest
