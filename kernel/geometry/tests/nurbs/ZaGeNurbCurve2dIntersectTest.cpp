// Meeting points of a 2D NURBS curve and a line: crossings, touches, pieces
// on the line, the seam of a closed curve, misses and values no curve can
// hold; and explode, which the NURBS curve does not have.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "GeTestSupport.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/curves/ZaGeLine2d.h"
#include "geometry/basics/ZaGeNotImplemented.h"
#include "geometry/nurbs/ZaGeNurbCurve2d.h"

namespace zatest_nurbcurve2dintersect {

ZaGeNurbCurve2d nurb(int degree, std::initializer_list<double> k, std::initializer_list<ZaGePoint2d> p,
                     std::initializer_list<double> w = {}) {
  ZaGePoint2dArray pts;
  for (const auto& q : p) pts.append(q);
  ZaGeDoubleArray weights;
  for (double x : w) weights.append(x);
  return ZaGeNurbCurve2d(degree, ZaGeKnotVector(int(k.size()), k.begin()), pts, weights);
}

// The unit circle: nine points, quarter spans, starting and ending at (1, 0).
ZaGeNurbCurve2d unitCircle() {
  const double h = std::sqrt(0.5);
  return nurb(2, {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1},
              {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}},
              {1, h, 1, h, 1, h, 1, h, 1});
}

struct Row {
  const char* name;
  ZaGeNurbCurve2d curve;
  ZaGeLine2d line;
  std::vector<ZaGePoint2d> points;
  std::vector<double> params;  // empty: not checked
  double eps = 1e-9;           // a touch is placed within about sqrt(tol * radius)
};

}  // namespace zatest_nurbcurve2dintersect
namespace zatest_nurbcurve2dintersect {

TEST(NurbCurve2dIntersect, LineMeetsCurveWhereTheReferenceSays) {
  const double r3 = std::sqrt(3.0) / 2;
  // y(t) = (t - 0.2)(t - 0.5)(t - 0.9) as a cubic Bezier over x(t) = t.
  const ZaGeNurbCurve2d cubic =
      nurb(3, {0, 0, 0, 0, 1, 1, 1, 1}, {{0, -0.09}, {1.0 / 3, 23.0 / 150}, {2.0 / 3, -41.0 / 300}, {1, 0.04}});
  const ZaGeNurbCurve2d zigzag = nurb(1, {0, 0, 1, 2, 3, 3}, {{0, 1}, {1, -1}, {2, 1}, {3, -1}});
  const ZaGeNurbCurve2d bent = nurb(1, {0, 0, 1, 2, 2}, {{0, 0}, {1, 0}, {2, 1}});
  const ZaGeLine2d xAxis(ZaGePoint2d(0, 0), ZaGeVector2d(1, 0));
  const Row rows[] = {
      {"cubic crossings", cubic, xAxis, {{0.2, 0}, {0.5, 0}, {0.9, 0}}, {0.2, 0.5, 0.9}},
      {"zigzag spans", zigzag, xAxis, {{0.5, 0}, {1.5, 0}, {2.5, 0}}, {0.5, 1.5, 2.5}},
      {"circle chord", unitCircle(), ZaGeLine2d(ZaGePoint2d(0, 0.5), ZaGeVector2d(1, 0)), {{r3, 0.5}, {-r3, 0.5}}, {}},
      {"circle touch", unitCircle(), ZaGeLine2d(ZaGePoint2d(0, 1), ZaGeVector2d(1, 0)), {{0, 1}}, {}, 1e-6},
      {"circle seam", unitCircle(), ZaGeLine2d(ZaGePoint2d(1, 0), ZaGeVector2d(0, 1)), {{1, 0}}, {}, 1e-6},
      {"piece on the line", bent, xAxis, {{0, 0}, {1, 0}}, {0, 1}},
      {"miss", unitCircle(), ZaGeLine2d(ZaGePoint2d(0, 2), ZaGeVector2d(1, 0)), {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaGePoint2dArray pts;
    ZaGeDoubleArray params;
    EXPECT_EQ(row.curve.intersectWith(row.line, pts, ZaGeContext::gTol, &params), !row.points.empty());
    ASSERT_EQ(pts.length(), row.points.size());
    EXPECT_EQ(params.length(), pts.length());
    for (unsigned i = 0; i < pts.length(); ++i) {
      expectNear(pts[i], row.points[i], row.eps);
      expectNear(row.curve.evalPoint(params[i]), pts[i], 1e-12);
      if (!row.params.empty()) {
        EXPECT_NEAR(params[i], row.params[i], 1e-9);
      }
    }
  }
}

TEST(NurbCurve2dIntersect, ValuesNoCurveCanHoldEndWithoutPoints) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  ZaGePoint2dArray pts;
  pts.append(ZaGePoint2d(7, 7));
  EXPECT_FALSE(unitCircle().intersectWith(ZaGeLine2d(ZaGePoint2d(nan, 0), ZaGeVector2d(1, 0)), pts));
  EXPECT_TRUE(pts.isEmpty());
  EXPECT_FALSE(ZaGeNurbCurve2d().intersectWith(ZaGeLine2d(ZaGePoint2d(0, 0), ZaGeVector2d(1, 0)), pts));
  // A tiny wiggle around a huge offset still ends, and finds its crossings.
  const ZaGeNurbCurve2d far = nurb(1, {0, 0, 1, 2, 2}, {{1e15, 1}, {1e15 + 1, -1}, {1e15 + 2, 1}});
  EXPECT_TRUE(far.intersectWith(ZaGeLine2d(ZaGePoint2d(0, 0), ZaGeVector2d(1, 0)), pts));
  EXPECT_EQ(pts.length(), 2u);
}

TEST(NurbCurve2dIntersect, ExplodeIsTheCurveBaseOperation) {
  ZaGeCurve2dPtrArray pieces;
  ZaGeIntArray fresh;
  EXPECT_THROW(unitCircle().explode(pieces, fresh), ZaError_GeNotImplemted);
}

// Unclamped knots: the spans of the domain alone are searched, each meeting
// once; checked against a dense sign scan of the distance.
TEST(NurbCurve2dIntersect, UnclampedCurveMeetsTheLineWhereItsDistanceChangesSign) {
  const ZaGeNurbCurve2d c = nurb(3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                                 {{0, 0}, {2, -1}, {4, 1}, {6, -1}, {8, 1}, {10, -1}, {12, 0}});
  const ZaGeLine2d xAxis(ZaGePoint2d(0, 0), ZaGeVector2d(1, 0));
  std::vector<double> signChanges;
  const double a = c.startParam(), b = c.endParam();
  double prev = c.evalPoint(a).y;
  for (int i = 1; i <= 100000; ++i) {
    const double t = a + (b - a) * i / 100000.0, y = c.evalPoint(t).y;
    if ((prev < 0) != (y < 0)) signChanges.push_back(t);
    prev = y;
  }
  ZaGePoint2dArray pts;
  ZaGeDoubleArray params;
  ASSERT_TRUE(c.intersectWith(xAxis, pts, ZaGeContext::gTol, &params));
  ASSERT_EQ(params.length(), signChanges.size());
  for (unsigned i = 0; i < params.length(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(params[i], signChanges[i], (b - a) / 100000.0);
    EXPECT_NEAR(pts[i].y, 0.0, 1e-10);
  }
}

}  // namespace zatest_nurbcurve2dintersect
