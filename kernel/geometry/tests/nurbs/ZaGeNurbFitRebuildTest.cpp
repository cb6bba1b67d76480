// Fit data derived from the NURBS form: after a trim, on demand after the
// fit data were dropped with the rebuild mark, and the closing of a fit
// curve by a common tangent when the periodic interpolation cannot run.

#include <gtest/gtest.h>

#include "GeTestSupport.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3dImpl.h"

namespace zatest_nurbfitrebuild {

ZaGePoint3dArray fitPointsOf(std::initializer_list<ZaGePoint3d> p) {
  ZaGePoint3dArray a;
  for (const auto& q : p) a.append(q);
  return a;
}

ZaGeNurbCurve3d wave() { return ZaGeNurbCurve3d(fitPointsOf({{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 0, 2}, {6, 1, 0}})); }

// Every fit point lies on the curve; the first and last are its ends and
// the tangents are its end derivatives.
void expectFitDescribesCurve(const ZaGeNurbCurve3d& c) {
  const int n = c.numFitPoints();
  ASSERT_GE(n, 2);
  for (int i = 0; i < n; ++i) {
    ZaGePoint3d p;
    ASSERT_TRUE(c.getFitPointAt(i, p));
    EXPECT_LT(c.evalPoint(c.paramOf(p)).distanceTo(p), 1e-9) << "fit point " << i;
  }
  ZaGePoint3d first, last;
  c.getFitPointAt(0, first);
  c.getFitPointAt(n - 1, last);
  expectNear(first, c.startPoint(), 1e-12);
  expectNear(last, c.endPoint(), 1e-12);
  ZaGeVector3d st, et;
  ASSERT_TRUE(c.getFitTangents(st, et));
  ZaGeVector3dArray d;
  c.evalPoint(c.startParam(), 1, d);
  expectNear(st, d[0], 1e-9);
  c.evalPoint(c.endParam(), 1, d);
  expectNear(et, d[0], 1e-9);
}

}  // namespace zatest_nurbfitrebuild
namespace zatest_nurbfitrebuild {

TEST(NurbFitRebuild, TrimDerivesFitDataOfTheCutCurve) {
  ZaGeNurbCurve3d c = wave();
  const double a = c.startParam() + 0.2 * (c.endParam() - c.startParam());
  const double b = c.startParam() + 0.7 * (c.endParam() - c.startParam());
  const ZaGePoint3d pa = c.evalPoint(a), pb = c.evalPoint(b);
  c.hardTrimByParams(a, b);
  expectNear(c.startPoint(), pa, 1e-9);
  expectNear(c.endPoint(), pb, 1e-9);
  expectFitDescribesCurve(c);
}

TEST(NurbFitRebuild, DroppedFitDataComeBackFromTheControlPoints) {
  // A quadratic: the NURBS form stays as it was after the fit data are built.
  const double kv[] = {0, 0, 0, 1, 3, 3, 3};
  const ZaGeKnotVector knots(7, kv);
  ZaGeNurbCurve3d c(2, knots, fitPointsOf({{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}}));
  ZaGeNurbCurve3dImpl& impl = c.nurbImpl();
  ASSERT_TRUE(impl.buildFitData(ZaGe::kChord));
  EXPECT_EQ(c.degree(), 2);
  EXPECT_EQ(c.numControlPoints(), 4);
  EXPECT_EQ(c.numFitPoints(), 3);  // ends and the one interior knot
  ZaGePoint3d mid;
  c.getFitPointAt(1, mid);
  expectNear(mid, c.evalPoint(1.0), 1e-12);

  EXPECT_TRUE(impl.purgeFitDataInternal(true));
  EXPECT_EQ(impl.heldFitPoints(), 0);
  EXPECT_EQ(c.numFitPoints(), 3);
  expectFitDescribesCurve(c);

  impl.purgeFitData();
  EXPECT_EQ(c.numFitPoints(), 0);
}

TEST(NurbFitRebuild, CommonTangentClosesTheFitCurve) {
  ZaGeNurbCurve3d c = wave();
  c.nurbImpl().closeFitWithCommonTangent(5);
  expectNear(c.startPoint(), ZaGePoint3d(0, 0, 0), 1e-9);
  expectNear(c.endPoint(), ZaGePoint3d(0, 0, 0), 1e-9);
  ZaGeVector3dArray d0, d1;
  c.evalPoint(c.startParam(), 1, d0);
  c.evalPoint(c.endParam(), 1, d1);
  // Along the direction from the last fit point (6, 1, 0) to the second.
  EXPECT_NEAR(d0[0].normal().dotProduct(ZaGeVector3d(-5, 1, 0).normal()), 1.0, 1e-9);
  EXPECT_NEAR(d1[0].normal().dotProduct(d0[0].normal()), 1.0, 1e-9);
  // The fit points come back on demand from the closed NURBS form.
  EXPECT_EQ(c.nurbImpl().heldFitPoints(), 0);
  EXPECT_GE(c.numFitPoints(), 2);
  ZaGePoint3d first;
  c.getFitPointAt(0, first);
  expectNear(first, ZaGePoint3d(0, 0, 0), 1e-9);
}

// Fit data without a knot parameterization give no NURBS form; closing
// keeps them rather than leaving an empty curve.
TEST(NurbFitRebuild, ClosingKeepsFitDataThatGiveNoCurve) {
  ZaGeNurbCurve3d c = wave();
  ASSERT_TRUE(c.setFitKnotParameterization(ZaGe::kNotDefinedKnotParam));
  c.makeClosed();
  EXPECT_GE(c.nurbImpl().heldFitPoints(), 5);
}

// Deleting every fit point of a curve with its own fit knots leaves knots
// but no control points: there is nothing to derive fit data from.
TEST(NurbFitRebuild, NoFitDataFromACurveWithoutControlPoints) {
  ZaGeNurbCurve3d c = wave();
  ASSERT_TRUE(c.setFitKnotParameterization(ZaGe::kCustomParameterization));
  c.evalPoint(c.startParam());
  for (int n = c.numFitPoints(); n > 0; --n) ASSERT_TRUE(c.deleteFitPointAt(0));
  EXPECT_EQ(c.numFitPoints(), 0);
  EXPECT_FALSE(c.nurbImpl().buildFitData(ZaGe::kChord));
}

}  // namespace zatest_nurbfitrebuild
