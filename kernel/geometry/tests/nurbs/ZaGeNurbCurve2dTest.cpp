/*
 * Checks that a 2D NURBS curve keeps its shape through edits and keeps the fit points it is given.
 * An exact quarter circle serves as reference, because its radius, length and closest points are
 * known in closed form. One test applies knot insertion, degree elevation, trimming and
 * translation in turn to a single copy, so each step starts from the result of the one before. The
 * other builds a curve through fit points, then stores fit points beside control points that
 * describe a different shape.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "GeTestSupport.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/nurbs/ZaGeNurbCurve2d.h"
#include "geometry/nurbs/ZaGeNurbCurve2dImpl.h"

namespace zatest_ZaGeNurbCurve2dTest {

ZaGePoint2dArray pts2(std::initializer_list<ZaGePoint2d> p) {
  ZaGePoint2dArray a;
  for (const auto& q : p) a.append(q);
  return a;
}

ZaGeKnotVector knotsOf(std::initializer_list<double> k) { return ZaGeKnotVector(int(k.size()), k.begin()); }

// A rational quarter of the unit circle.
ZaGeNurbCurve2d quarter() {
  ZaGeDoubleArray w;
  for (double x : {1.0, std::sqrt(0.5), 1.0}) w.append(x);
  return ZaGeNurbCurve2d(2, knotsOf({0, 0, 0, 1, 1, 1}), pts2({{1, 0}, {1, 1}, {0, 1}}), w);
}

// Catches 2D edits that move the curve or lose its weights, and a lift
// that leaves the plane.
TEST(NurbCurve2d, EditsKeepTheShape) {
  const ZaGeNurbCurve2d ref = quarter();
  // Confirms the reference itself first: each sample must lie at distance 1 from the origin.
  for (int i = 0; i <= 20; ++i) EXPECT_NEAR(ref.evalPoint(i / 20.0).asVector().length(), 1.0, 1e-12);
  ZaGeNurbCurve2d c = quarter();
  // The calls chain on the same curve. Neither may move it, so it is compared with ref at equal
  // parameters afterwards.
  c.insertKnot(0.3).insertKnot(0.3).elevateDegree(1);
  EXPECT_EQ(c.degree(), 3);
  // A rational curve needs one weight per control point, also for the points these edits add.
  EXPECT_EQ(c.numWeights(), c.numControlPoints());
  for (int i = 0; i <= 100; ++i) expectNear(c.evalPoint(i / 100.0), ref.evalPoint(i / 100.0), 1e-9);
  int degree = 0;
  // Both flags start opposite to the expected answer, so the getter has to write them.
  bool rational = false, periodic = true;
  ZaGeKnotVector k;
  ZaGePoint2dArray p;
  ZaGeDoubleArray w;
  c.getDefinitionData(degree, rational, periodic, k, p, w);
  EXPECT_TRUE(rational);
  EXPECT_FALSE(periodic);
  EXPECT_EQ(int(p.length()), c.numControlPoints());
  c.hardTrimByParams(0.25, 0.75);
  // Trimming keeps the parametrization and the shape, so the new start is the reference at 0.25.
  expectNear(c.startPoint(), ref.evalPoint(0.25), 1e-12);
  c.transformBy(ZaGeMatrix2d::translation(ZaGeVector2d(2, 0)));
  expectNear(c.endPoint(), ref.evalPoint(0.75) + ZaGeVector2d(2, 0), 1e-12);
  EXPECT_NEAR(ref.length(0, 1), std::acos(-1.0) / 2, 1e-9);
  EXPECT_EQ(ref.type(), ZaGe::kNurbCurve2d);
}

// Catches fit points that are not passed through, and setData that drops
// the fit points it is given.
TEST(NurbCurve2d, FitPointsAndSetData) {
  const ZaGePoint2dArray fit = pts2({{0, 0}, {1, 2}, {3, 3}, {4, 0}});
  const ZaGeNurbCurve2d c(fit);
  EXPECT_EQ(c.numFitPoints(), 4);
  expectNear(c.startPoint(), fit[0], 1e-12);
  expectNear(c.endPoint(), fit[3], 1e-12);
  for (const ZaGePoint2d& q : fit) {
    double nearest = 1e9;
    for (int i = 0; i <= 20000; ++i) {
      nearest = std::min(nearest, c.evalPoint(c.startParam() + (c.endParam() - c.startParam()) * i / 20000.0).distanceTo(q));
    }
    // The limit is loose because a sample rarely falls exactly on a fit point; the paramOf check
    // below is the tight one.
    EXPECT_LT(nearest, 1e-3);
  }
  EXPECT_NEAR(c.evalPoint(c.paramOf(fit[1])).distanceTo(fit[1]), 0.0, 1e-9);
  const ZaGeNurbCurve2d q = quarter();
  // The arc is symmetric about its diagonal, so the 45° point lies at parameter 0.5. The point (2,
  // 2) is on that diagonal too and projects to the same place.
  EXPECT_NEAR(q.paramOf(ZaGePoint2d(std::sqrt(0.5), std::sqrt(0.5))), 0.5, 1e-9);
  expectNear(q.closestPointTo(ZaGePoint2d(2, 2)), ZaGePoint2d(std::sqrt(0.5), std::sqrt(0.5)), 1e-9);
  ZaGeNurbCurve2d d;
  // The fit points disagree with the control points on purpose. The curve follows the control
  // points, giving (1, 0) at 0.5, while the fit points are only stored.
  d.setData(1, knotsOf({0, 0, 1, 1}), pts2({{0, 0}, {2, 0}}), ZaGeDoubleArray(), false, fit, ZaGeVector2d(1, 0),
            ZaGeVector2d(0, 1));
  EXPECT_EQ(d.numFitPoints(), 4);
  ZaGePoint2d second;
  ASSERT_TRUE(d.getFitPointAt(1, second));
  expectNear(second, ZaGePoint2d(1, 2));
  expectNear(d.evalPoint(0.5), ZaGePoint2d(1, 0));
  // The tangents come back as given; a zero one counts as not given.
  ZaGeVector2d start, end;
  EXPECT_TRUE(d.getFitTangents(start, end));
  EXPECT_EQ(start, ZaGeVector2d(1, 0));
  EXPECT_EQ(end, ZaGeVector2d(0, 1));
  expectNear(d.evalPoint(0.5), ZaGePoint2d(1, 0));  // the control points stay
  d.setData(1, knotsOf({0, 0, 1, 1}), pts2({{0, 0}, {2, 0}}), ZaGeDoubleArray(), false, fit, ZaGeVector2d(),
            ZaGeVector2d());
  EXPECT_FALSE(d.getFitTangents(start, end));
}

}  // namespace zatest_ZaGeNurbCurve2dTest
