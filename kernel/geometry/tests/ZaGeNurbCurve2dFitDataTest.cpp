// The 2D NURBS curve's whole fit data, closing, join and degeneracy as the
// embedded 3D curve gives them, with z dropped.

#include <gtest/gtest.h>

#include "GeTestSupport.h"
#include "ZaError.h"
#include "ZaGeKnotVector.h"
#include "ZaGeNurbCurve2d.h"
#include "ZaGeNurbCurve2dImpl.h"

namespace zatest_nurbcurve2dfitdata {

ZaGePoint2dArray pts2(std::initializer_list<ZaGePoint2d> p) {
  ZaGePoint2dArray a;
  for (const auto& q : p) a.append(q);
  return a;
}

}  // namespace zatest_nurbcurve2dfitdata
using namespace zatest_nurbcurve2dfitdata;

TEST(NurbCurve2dFitData, BothFormsOfTheFitDataAndTheirTangentFlags) {
  ZaGeNurbCurve2d c;
  ZaGePoint2dArray got;
  ZaGeTol tol(0, 0);
  bool tangents = false;
  ZaGeVector2d s, e;
  ZaGe::ZaGeKnotParameterization kp = ZaGe::kUniform;
  EXPECT_FALSE(c.getFitData(got, tol, tangents, s, e, kp));
  EXPECT_EQ(kp, ZaGe::kUniform);

  c.setFitData(pts2({{0, 0}, {1, 2}, {3, 3}, {4, 0}}), ZaGeVector2d(), ZaGeVector2d(), ZaGe::kChord);
  EXPECT_TRUE(c.getFitData(got, tol, tangents, s, e));
  EXPECT_TRUE(tangents);  // this form always says so
  ASSERT_EQ(got.length(), 4u);
  expectNear(got[1], ZaGePoint2d(1, 2));
  EXPECT_TRUE(c.getFitData(got, tol, tangents, s, e, kp));
  EXPECT_FALSE(tangents);
  EXPECT_EQ(kp, ZaGe::kChord);
  expectNear(c.endPoint(), ZaGePoint2d(4, 0), 1e-12);
}

TEST(NurbCurve2dFitData, TrimKeepsFitDataOfTheCutCurve) {
  ZaGeNurbCurve2d c(pts2({{0, 0}, {1, 2}, {3, 3}, {4, 0}, {6, 1}}));
  const double a = c.startParam(), b = c.endParam();
  c.hardTrimByParams(a + 0.25 * (b - a), a + 0.75 * (b - a));
  ASSERT_GE(c.numFitPoints(), 2);
  ZaGePoint2d first;
  ASSERT_TRUE(c.getFitPointAt(0, first));
  expectNear(first, c.startPoint(), 1e-12);
}

TEST(NurbCurve2dFitData, JoinDegeneracyAndTheMissingNonPeriodicForm) {
  const double kv[] = {0, 0, 1, 1};
  const ZaGeKnotVector k(4, kv);
  ZaGeNurbCurve2d a(1, k, pts2({{0, 0}, {1, 0}}));
  const ZaGeNurbCurve2d b(1, k, pts2({{1, 0}, {1, 2}}));
  a.joinWith(b);
  expectNear(a.startPoint(), ZaGePoint2d(0, 0), 1e-12);
  expectNear(a.endPoint(), ZaGePoint2d(1, 2), 1e-12);

  ZaGe::EntityId kind = ZaGe::kEntity2d;
  EXPECT_TRUE(ZaGeNurbCurve2d(1, k, pts2({{2, 2}, {2, 2}})).nurbImpl().isDegenerate(kind, ZaGeContext::gTol));
  EXPECT_EQ(kind, ZaGe::kPosition2d);
  EXPECT_FALSE(b.nurbImpl().isDegenerate(kind, ZaGeContext::gTol));

  EXPECT_THROW(a.makeNonPeriodic(), ZaError_GeNotImplemted);
}
