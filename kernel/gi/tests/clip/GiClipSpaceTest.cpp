#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "clip/GiClipSpace.h"

namespace zatest_GiClipSpaceTest {
using ZaGiClipSpace::Stage;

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
TEST(GiClipSpace, LargeContoursAreCutIntoEars) {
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
    const auto tris = ZaGiClipSpace::triangulate(row.contour);
    EXPECT_EQ(tris.size(), row.contour.size() - 2);
    double sum = 0;
    for (const auto& t : tris) {
      EXPECT_GT(triangleArea(t), 0.0);
      sum += triangleArea(t);
    }
    EXPECT_NEAR(sum, row.area, 1e-9 * row.area);
  }
}

// Catches a viewport boundary of 10^5 points that polygons are cut by in
// pieces that overlap or miss area, or in time that grows with the square
// of its points: a square inside the star keeps its area; the box
// 50..150 x -20..20 keeps between what the inner and the outer circle
// keep of it, the integral of sqrt(R^2 - y^2) - 50 over |y| <= 20.
TEST(GiClipSpace, PolygonsAreCutByALargeNonConvexBoundary) {
  Stage stage;
  stage.contours.emplace_back(star(100000, 100, 0.98));
  const std::vector<Stage> stages{stage};
  const auto area = [&](std::vector<ZaGePoint3d> poly) {
    double sum = 0;
    for (const auto& piece : ZaGiClipSpace::clipPolygon(stages, poly.data(), std::int32_t(poly.size()))) {
      std::vector<ZaGePoint2d> flat;
      for (const ZaGePoint3d& p : piece) flat.emplace_back(p.x, p.y);
      for (std::size_t i = 1; i + 1 < flat.size(); ++i) sum += triangleArea({flat[0], flat[i], flat[i + 1]});
    }
    return sum;
  };
  EXPECT_NEAR(area({{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}}), 400.0, 1e-6);
  const auto kept = [](double r) {
    const auto f = [r](double y) { return 0.5 * (y * std::sqrt(r * r - y * y) + r * r * std::asin(y / r)) - 50 * y; };
    return f(20) - f(-20);
  };
  const double across = area({{50, -20, 0}, {150, -20, 0}, {150, 20, 0}, {50, 20, 0}});
  EXPECT_GT(across, kept(98));
  EXPECT_LT(across, kept(100));
}
}  // namespace zatest_GiClipSpaceTest
