// Area of planar 3D curves through the curve base: the region bounded by
// the curve over a range and the chord back to its start, in the curve's
// plane. The loop's values were computed once with scipy (BSpline, Green's
// theorem with 10-point Gauss-Legendre per knot span, plus the chord).

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"

namespace zatest_curvearea {

// The plane through (1, 2, 3) spanned by (1, 1, 0)/sqrt 2 and (-1, 1, 2)/sqrt 6.
ZaGePoint3d inPlane(double x, double y) {
  const double a = 1 / std::sqrt(2.0), b = 1 / std::sqrt(6.0);
  return ZaGePoint3d(1 + x * a - y * b, 2 + x * a + y * b, 3 + 2 * y * b);
}

// A closed clamped cubic loop over [0, 5] in that plane.
ZaGeNurbCurve3d loop() {
  const double q[8][2] = {{0, 0}, {4, -1}, {6, 2}, {5, 5}, {2, 6}, {-1, 4}, {-2, 1}, {0, 0}};
  ZaGePoint3dArray pts;
  for (const auto& p : q) pts.append(inPlane(p[0], p[1]));
  const double k[] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 5, 5, 5};
  return ZaGeNurbCurve3d(3, ZaGeKnotVector(12, k), pts);
}

// The circle of radius 2 about the plane's origin, rational quadratic.
ZaGeNurbCurve3d circle() {
  const double s = std::sqrt(0.5);
  const double q[9][2] = {{2, 0}, {2, 2}, {0, 2}, {-2, 2}, {-2, 0}, {-2, -2}, {0, -2}, {2, -2}, {2, 0}};
  const double w[9] = {1, s, 1, s, 1, s, 1, s, 1};
  ZaGePoint3dArray pts;
  ZaGeDoubleArray weights;
  for (int i = 0; i < 9; ++i) {
    pts.append(inPlane(q[i][0], q[i][1]));
    weights.append(w[i]);
  }
  const double k[] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4};
  return ZaGeNurbCurve3d(2, ZaGeKnotVector(12, k), pts, weights);
}

}  // namespace zatest_curvearea
namespace zatest_curvearea {

TEST(ZaGeCurve3dArea, PlanarSplines) {
  const ZaGeNurbCurve3d closed = loop(), round = circle();
  struct Row {
    const char* name;
    const ZaGeNurbCurve3d* curve;
    double from, to, expected;
  };
  const Row rows[] = {
      {"closed loop, whole", &closed, 0, 5, 31.659027777777773},
      {"closed loop, from = to means whole", &closed, 2, 2, 31.659027777777773},
      {"loop's first half and its chord", &closed, 0, 2.5, 18.519965277777775},
      {"inner stretch, reversed bounds", &closed, 4, 1.25, 11.344023980034722},
      {"rational circle of radius 2", &round, 0, 4, 4 * M_PI},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    double value = -1;
    ASSERT_TRUE(row.curve->area(row.from, row.to, value));
    EXPECT_NEAR(value, row.expected, 1e-7 * row.expected);
  }
  // A curve that leaves every plane has no area; the value stays.
  ZaGePoint3dArray bent;
  for (const ZaGePoint3d& p : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0), ZaGePoint3d(1, 1, 0), ZaGePoint3d(1, 1, 1)}) {
    bent.append(p);
  }
  const double k[] = {0, 0, 0, 0, 1, 1, 1, 1};
  const ZaGeNurbCurve3d twisted(3, ZaGeKnotVector(8, k), bent);
  double value = -1;
  EXPECT_FALSE(twisted.area(0, 1, value));
  EXPECT_EQ(value, -1);
  EXPECT_FALSE(closed.area(0, std::nan(""), value));
}

}  // namespace zatest_curvearea
