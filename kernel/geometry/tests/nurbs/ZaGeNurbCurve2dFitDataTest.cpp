// The 2D NURBS curve's whole fit data, closing, join and degeneracy as the
// embedded 3D curve gives them, with z dropped.

#include <gtest/gtest.h>

#include "GeTestSupport.h"
#include "runtime/rx/ZaError.h"
#include "geometry/arcs/ZaGeEllipArc2d.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/nurbs/ZaGeNurbCurve2d.h"
#include "geometry/basics/ZaGeNotImplemented.h"
#include "geometry/nurbs/ZaGeNurbCurve2dImpl.h"
#include "geometry/polylines/ZaGePolyline2d.h"

namespace zatest_nurbcurve2dfitdata {

ZaGePoint2dArray pts2(std::initializer_list<ZaGePoint2d> p) {
  ZaGePoint2dArray a;
  for (const auto& q : p) a.append(q);
  return a;
}

}  // namespace zatest_nurbcurve2dfitdata
namespace zatest_nurbcurve2dfitdata {

TEST(NurbCurve2dFitData, BothFormsOfTheFitDataAndTheirTangentFlags) {
  ZaGeNurbCurve2d c;
  ZaGePoint2dArray got;
  ZaGeTol tol(0, 0);
  bool tangents = false;
  ZaGeVector2d s, e;
  // Starts at a value other than the kChord used later, so the test can tell an untouched output
  // from a written one.
  ZaGe::ZaGeKnotParameterization kp = ZaGe::kUniform;
  EXPECT_FALSE(c.getFitData(got, tol, tangents, s, e, kp));
  EXPECT_EQ(kp, ZaGe::kUniform);

  c.setFitData(pts2({{0, 0}, {1, 2}, {3, 3}, {4, 0}}), ZaGeVector2d(), ZaGeVector2d(), ZaGe::kChord);
  EXPECT_TRUE(c.getFitData(got, tol, tangents, s, e));
  EXPECT_TRUE(tangents);  // this form always says so
  ASSERT_EQ(got.length(), 4u);
  expectNear(got[1], ZaGePoint2d(1, 2));
  EXPECT_TRUE(c.getFitData(got, tol, tangents, s, e, kp));
  // Both tangents were passed as zero vectors, and this longer form reports them as not given,
  // unlike the shorter one above.
  EXPECT_FALSE(tangents);
  EXPECT_EQ(kp, ZaGe::kChord);
  expectNear(c.endPoint(), ZaGePoint2d(4, 0), 1e-12);
}

TEST(NurbCurve2dFitData, TrimKeepsFitDataOfTheCutCurve) {
  ZaGeNurbCurve2d c(pts2({{0, 0}, {1, 2}, {3, 3}, {4, 0}, {6, 1}}));
  const double a = c.startParam(), b = c.endParam();
  // Cuts to the middle half of the range, so both old end points fall away and the fit data can't
  // simply stay as it was.
  c.hardTrimByParams(a + 0.25 * (b - a), a + 0.75 * (b - a));
  // The number of fit points after a trim is left open; what counts is that the first one sits at
  // the new start.
  ASSERT_GE(c.numFitPoints(), 2);
  ZaGePoint2d first;
  ASSERT_TRUE(c.getFitPointAt(0, first));
  expectNear(first, c.startPoint(), 1e-12);
}

TEST(NurbCurve2dFitData, JoinDegeneracyAndTheMissingNonPeriodicForm) {
  // Two points of degree 1 need 2 + 1 + 1 = 4 knots; each curve in this test shares this vector.
  const double kv[] = {0, 0, 1, 1};
  const ZaGeKnotVector k(4, kv);
  ZaGeNurbCurve2d a(1, k, pts2({{0, 0}, {1, 0}}));
  const ZaGeNurbCurve2d b(1, k, pts2({{1, 0}, {1, 2}}));
  // b starts at (1, 0), where a ends, so the joined curve must run from a's start to b's end.
  a.joinWith(b);
  expectNear(a.startPoint(), ZaGePoint2d(0, 0), 1e-12);
  expectNear(a.endPoint(), ZaGePoint2d(1, 2), 1e-12);

  // Preset to another kind, so kPosition2d below can only come from the call. Two coincident
  // control points make the curve a single point.
  ZaGe::EntityId kind = ZaGe::kEntity2d;
  EXPECT_TRUE(ZaGeNurbCurve2d(1, k, pts2({{2, 2}, {2, 2}})).nurbImpl().isDegenerate(kind, ZaGeContext::gTol));
  EXPECT_EQ(kind, ZaGe::kPosition2d);
  EXPECT_FALSE(b.nurbImpl().isDegenerate(kind, ZaGeContext::gTol));
  ZaGeEntity2d* point = nullptr;
  EXPECT_TRUE(ZaGeNurbCurve2d(1, k, pts2({{2, 2}, {2, 2}})).isDegenerate(point));
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->type(), ZaGe::kPosition2d);
  // The caller owns the entity handed back for a degenerate curve and must delete it.
  delete point;
  // Cleared so that the check after the next call doesn't see the deleted address.
  point = nullptr;
  EXPECT_FALSE(b.isDegenerate(point));
  EXPECT_EQ(point, nullptr);

  EXPECT_THROW(a.makeNonPeriodic(), ZaError_GeNotImplemted);
}

TEST(NurbCurve2dFitData, ConstructorsFromOtherCurvesKeepTheirShape) {
  const ZaGeEllipArc2d arc(ZaGePoint2d(1, 2), ZaGeVector2d(1, 0), ZaGeVector2d(0, 1), 3.0, 1.5, 0.3, 3.5);
  const ZaGeNurbCurve2d fromArc(arc);
  // Every point lies on the ellipse; the ends are the arc's.
  for (int i = 0; i <= 1000; ++i) {
    // Runs over the spline's own range, which need not match the arc's angles 0.3 to 3.5; that's
    // why the loop tests the ellipse equation instead of comparing points at equal parameters.
    const double t = fromArc.startParam() + (fromArc.endParam() - fromArc.startParam()) * i / 1000.0;
    const ZaGePoint2d p = fromArc.evalPoint(t);
    // Removes the centre (1, 2) and the radii 3 and 1.5, which maps the ellipse to the unit
    // circle.
    const double u = (p.x - 1) / 3.0, v = (p.y - 2) / 1.5;
    ASSERT_NEAR(u * u + v * v, 1.0, 1e-9) << "t = " << t;
  }
  expectNear(fromArc.startPoint(), arc.evalPoint(0.3), 1e-9);
  expectNear(fromArc.endPoint(), arc.evalPoint(3.5), 1e-9);
  const ZaGeLineSeg2d seg(ZaGePoint2d(1, 1), ZaGePoint2d(3, 2));
  const ZaGeNurbCurve2d fromSeg(seg);
  EXPECT_EQ(fromSeg.degree(), 1);
  expectNear(fromSeg.evalPoint(0.5), ZaGePoint2d(2, 1.5), 1e-12);

  ZaGePolyline2d poly(pts2({{0, 0}, {1, 2}, {3, 3}, {4, 0}}));
  // The first argument differs, 1 against 5, yet the curves must be equal. The polyline's four
  // vertices come back as fit points.
  const ZaGeNurbCurve2d p1(1, poly), p5(5, poly);
  EXPECT_EQ(p1.numFitPoints(), 4);
  EXPECT_TRUE(p1.isEqualTo(p5));

  // The two flags mark the start tangent as given and the end one as not given.
  const ZaGeNurbCurve2d flagged(pts2({{0, 0}, {1, 2}, {3, 3}}), ZaGeVector2d(1, 0), ZaGeVector2d(0, 0), true, false);
  ZaGeVector2d s, e;
  EXPECT_TRUE(flagged.getFitTangents(s, e));
  expectNear(s, ZaGeVector2d(1, 0));
  ZaGeVector2dArray d;
  flagged.evalPoint(flagged.startParam(), 1, d);
  // d[0] is the first derivative, as the position is the return value. Normalizing it tests
  // direction only, since a dot product of 1 between unit vectors means they point the same way.
  EXPECT_NEAR(d[0].normal().dotProduct(ZaGeVector2d(1, 0)), 1.0, 1e-9);
}

}  // namespace zatest_nurbcurve2dfitdata
