// Newton solvers for curve pairs. Lines x = t, y = 0 and x = 1, y = s - 2
// cross at (1, 2); the unit circle meets x = 0.5 at the angle pi / 3; the
// parabola y = x^2 (t = (x + 1) / 2) touches y = 0 at t = 0.5.

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/intersect/ZaGeFunctionCurvesNS.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"

namespace zatest_functioncurvesns {

ZaGeNurbCurve3d nsBezier(std::initializer_list<ZaGePoint3d> p) {
  ZaGePoint3dArray pts;
  for (const auto& q : p) pts.append(q);
  const int n = int(p.size());
  ZaGeDoubleArray k;
  for (int i = 0; i < 2 * n; ++i) k.append(i < n ? 0.0 : 1.0);
  return ZaGeNurbCurve3d(n - 1, ZaGeKnotVector(k.length(), k.asArrayPtr()), pts);
}

}  // namespace zatest_functioncurvesns
namespace zatest_functioncurvesns {

TEST(ZaGeFunctionCurvesNS, MeetingPoints) {
  const ZaGeLine3d xAxis(ZaGePoint3d(0, 0, 0), ZaGeVector3d(1, 0, 0));
  const ZaGeLine3d vertical(ZaGePoint3d(1, -2, 0), ZaGeVector3d(0, 1, 0));
  const ZaGeCircArc3d circle(ZaGePoint3d(0, 0, 0), ZaGeVector3d(0, 0, 1), 1.0);
  const ZaGeLine3d half(ZaGePoint3d(0.5, -2, 0), ZaGeVector3d(0, 1, 0));
  struct Row {
    const char* name;
    const ZaGeCurve3d *a, *b;
    ZaGeRange ra, rb;
    bool periodic;
    double x0, x1;
    bool ok;
    double t0, t1;
  };
  const double pi = M_PI;
  const Row rows[] = {
      {"crossing lines", &xAxis, &vertical, {-10, 10}, {-10, 10}, false, 3.0, -1.0, true, 1.0, 2.0},
      {"meeting only outside the ranges", &xAxis, &vertical, {2, 3}, {-10, 10}, false, 2.5, 0.0, false, 2.0, 2.0},
      {"periodic start beyond the range", &circle, &half, {0, 2 * pi}, {-10, 10}, true, 2 * pi + 1.1, 2.8,
       true, pi / 3, 2 + std::sqrt(3.0) / 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaGeFunction_IntersectCurvesNS f;
    f.setCurve(0, row.a, row.ra, row.periodic);
    f.setCurve(1, row.b, row.rb, false);
    double t0 = 0, t1 = 0;
    EXPECT_EQ(f.runNewtonRaphson(row.x0, row.x1, t0, t1, 1e-10, 10, 2), row.ok);
    EXPECT_NEAR(t0, row.t0, 1e-9);
    EXPECT_NEAR(t1, row.t1, 1e-9);
  }
}

TEST(ZaGeFunctionCurvesNS, TouchingPoints) {
  const ZaGeNurbCurve3d up = nsBezier({{-1, 1, 0}, {0, -1, 0}, {1, 1, 0}});
  const ZaGeLine3d xAxis(ZaGePoint3d(0, 0, 0), ZaGeVector3d(1, 0, 0));
  ZaGeFunction_TangentCurvesNS f;
  f.setCurve(0, &up, ZaGeRange(0, 1), false);
  f.setCurve(1, &xAxis, ZaGeRange(-5, 5), false);
  f.setScale(2.0);
  double t0 = 0, t1 = 0;
  EXPECT_TRUE(f.runNewtonRaphson(0.45, 0.1, t0, t1, 1e-8, 10, 2));
  EXPECT_NEAR(t0, 0.5, 1e-8);
  EXPECT_NEAR(t1, 0.0, 1e-8);
  // A curve whose derivative vanishes at the start cannot be asked for its
  // tangent there: the run fails at once and keeps the start.
  const ZaGeNurbCurve3d cusp = nsBezier({{0, 0, 0}, {0, 0, 0}, {1, 1, 0}});
  ZaGeFunction_TangentCurvesNS g;
  g.setCurve(0, &cusp, ZaGeRange(0, 1), false);
  g.setCurve(1, &xAxis, ZaGeRange(-5, 5), false);
  EXPECT_FALSE(g.runNewtonRaphson(0.0, 0.0, t0, t1, 1e-8, 10, 2));
  EXPECT_EQ(t0, 0.0);
  // Non-finite starts end too.
  ZaGeFunction_IntersectCurvesNS h;
  h.setCurve(0, &up, ZaGeRange(0, 1), false);
  h.setCurve(1, &xAxis, ZaGeRange(-5, 5), false);
  EXPECT_FALSE(h.runNewtonRaphson(std::nan(""), 0.0, t0, t1, 1e-8, 10, 2));
}

}  // namespace zatest_functioncurvesns
