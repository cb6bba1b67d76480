// Gauss-Legendre nodes and weights below are the standard tabulated values
// (Abramowitz and Stegun, table 25.4).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geometry/basics/ZaGeAllocator.h"
#include "geometry/nurbs/ZaGeGaussIntegration.h"
#include "geometry/nurbs/ZaGeLightNurbCurve.h"
#include "geometry/nurbs/ZaGeLightNurbsUtils.h"

namespace zatest_ZaGeGaussIntegrationTest {

const double kPi = std::acos(-1.0);

// Holds no degree: it follows from the counts as knots - points - 1, for the circle below 12 - 9 -
// 1 = 2.
struct ArrayCurve {
  ZaGeKnotVector knots;
  ZaGePoint3dArray points;
  ZaGeDoubleArray weights;
};

// The full unit circle as four rational quadratic Bezier pieces.
ArrayCurve unitCircle() {
  ArrayCurve c;
  // Each interior knot is double, equal to the degree, so the curve passes through the control
  // point shared by two neighbouring quarters.
  const double k[] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4};
  c.knots = ZaGeKnotVector(12, k);
  const double s = std::sqrt(0.5);
  const ZaGePoint3d p[] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-1, 1, 0}, {-1, 0, 0},
                           {-1, -1, 0}, {0, -1, 0}, {1, -1, 0}, {1, 0, 0}};
  for (int i = 0; i < 9; ++i) {
    c.points.append(p[i]);
    // Odd points are the corners of the surrounding square and carry weight cos 45 = 0.7071; even
    // points lie on the circle and carry weight 1.
    c.weights.append(i % 2 ? s : 1.0);
  }
  return c;
}

// Catches wrong Newton starts, weights or storage order of the rules.
TEST(GaussIntegration, TablesMatchTabulatedRules) {
  // Holds just the nodes that are zero or positive, in ascending order, since the rule is
  // symmetric. For n = 3 the weights add up as 0.8889 + 2 * 0.5556 = 2.
  struct Row {
    int n;
    std::vector<double> nodes, weights;
  } const rows[] = {
      {2, {0.5773502691896257}, {1.0}},
      {3, {0.0, 0.7745966692414834}, {0.8888888888888888, 0.5555555555555556}},
      {4, {0.3399810435848563, 0.8611363115940526}, {0.6521451548625461, 0.3478548451374538}},
      {5, {0.0, 0.5384693101056831, 0.9061798459386640},
       {0.5688888888888889, 0.4786286704993665, 0.2369268850561891}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.n);
    double nodes[8], weights[8];
    ZaGeGaussIntegration::calculateTable(r.n, nodes, weights, 1e-15);
    for (std::size_t i = 0; i < r.nodes.size(); ++i) {
      EXPECT_NEAR(nodes[i], r.nodes[i], 1e-15);
      EXPECT_NEAR(weights[i], r.weights[i], 1e-15);
    }
  }
  // The 1024-point rule still sums to the interval length.
  std::vector<double> n(512), w(512);
  ZaGeGaussIntegration::calculateTable(1024, n.data(), w.data(), 1e-15);
  double sum = 0;
  // The 512 entries are the positive half of an even rule without a node at 0, so each weight
  // counts twice.
  for (double x : w) sum += 2 * x;
  EXPECT_NEAR(sum, 2.0, 1e-12);
}

// Catches lengths that stop short, cross knots with one rule, or never end.
TEST(GaussIntegration, CurveLengths) {
  const ArrayCurve c = unitCircle();
  EXPECT_NEAR(ZaGeLightNurbsUtils::calculateCurveLength(0, 4, c.knots, c.points, c.weights, 1e-12), 2 * kPi, 1e-10);
  // One knot span is one quarter of the circle.
  EXPECT_NEAR(ZaGeLightNurbsUtils::calculateCurveLength(1, 2, c.knots, c.points, c.weights, 1e-12), kPi / 2, 1e-10);
  ZaGeLightNurbCurve light;
  light.initBorrowFrom(geConstView(c.knots.getArray()), geConstView(c.points), geConstView(c.weights));
  EXPECT_NEAR(ZaGeLightNurbsUtils::calcLengthBezier(2, light, ZaGeAllocator::g_defaultAlloc(), 1e-10, 1e-9), 2 * kPi,
              1e-8);
  const double k1[] = {0, 0, 1, 2, 2};
  ZaGePoint3dArray line;
  for (const ZaGePoint3d& p : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(3, 4, 0), ZaGePoint3d(3, 4, 12)}) line.append(p);
  // Five knots and three points make a degree 1 curve with a corner at knot 1. Its legs measure 5
  // and 12, and the speed jumps at the corner, so the spans have to be integrated separately to
  // reach 17 this closely.
  EXPECT_NEAR(ZaGeLightNurbsUtils::calculateCurveLength(0, 2, ZaGeKnotVector(5, k1), line, ZaGeDoubleArray(), 1e-9),
              17.0, 1e-12);
  ArrayCurve bad = unitCircle();
  bad.points[3].x = std::numeric_limits<double>::quiet_NaN();
  ZaGeLightNurbCurve broken;
  broken.initBorrowFrom(geConstView(bad.knots.getArray()), geConstView(bad.points), geConstView(bad.weights));
  // No value is expected here: with a NaN point the test is that the call returns at all.
  ZaGeLightNurbsUtils::calcLengthBezier(2, broken, ZaGeAllocator::g_defaultAlloc(), 1e-10, 1e-9);
}

}  // namespace zatest_ZaGeGaussIntegrationTest
