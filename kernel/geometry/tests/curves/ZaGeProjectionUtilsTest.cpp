#include "geometry/curves/ZaGeProjectionUtils.h"
#include "runtime/testsupport/ZaTestTable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zatest_ZaGeProjectionUtilsTest {

// Catches wrong symmetry reductions, a Newton solve that stops on the wrong
// normal and missed candidates of restricted ranges (points inside the
// evolute, arcs that exclude the unrestricted answer). Expected distances
// come from a dense search refined by scipy.
TEST(ZaGeProjectionUtils, EllipseClosestPointMatchesDenseSearch) {
  const struct {
    double a, b, px, py, start, end, dist;
  } cases[] = {
      {3, 1.5, 4, 2, 0, 6.283185307179586, 1.870943889335272},
      {3, 1.5, 0.5, 0.2, 0, 6.283185307179586, 1.2731881348036318},
      {3, 1.5, -0.5, -0.2, 0, 6.283185307179586, 1.2731881348036318},
      {3, 1.5, 1, 0, 0, 6.283185307179586, 1.3844373104863459},
      {1.5, 3, 0.2, 0.5, 0, 6.283185307179586, 1.2731881348036318},
      {3, 1.5, 0.5, 0.2, 2, 3, 2.100432058680149},
      {3, 1.5, -2, -2, 0.5, 1.5, 4.137341134546468},
      {2, 2, 1, 1, -1, 1, 0.585786437626905},
      {3, 1.5, 0.5, 0.1, -0.5, 0.5, 2.220798265275932},
      {5, 1, 2, 0.3, 1.0, 2.5, 0.6141032248517702},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    const double t = ZaGeProjectionUtils::findEllipseClosestPoint({c.a, c.b}, {c.px, c.py}, c.start, c.end);
    EXPECT_GE(t, c.start - 1e-12);
    EXPECT_LE(t, c.end + 1e-12);
    EXPECT_NEAR(std::hypot(c.a * std::cos(t) - c.px, c.b * std::sin(t) - c.py), c.dist, 1e-9)
        << c.a << " " << c.b << " " << c.px << " " << c.py;
  }
}

}  // namespace zatest_ZaGeProjectionUtilsTest
