// Conversion of curves to NURBS: the exact forms of segments, polylines,
// NURBS curves, arcs and composites, and the interpolation of the rest in
// the curve's own parameter.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "runtime/rx/ZaError.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/polylines/ZaGeCompositeCurve3d.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/nurbs/ZaGeNurbCurve2d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/polylines/ZaGePolyline3d.h"
#include "runtime/base/ZaSharedPtr.h"

namespace zatest_nurbsconvert {

// Copies the knots into a vector so that one exact comparison covers both their number and their
// values.
std::vector<double> knotsOf(const ZaGeNurbCurve3d& c) {
  std::vector<double> out;
  for (int i = 0; i < c.numKnots(); ++i) out.push_back(c.knotAt(i));
  return out;
}

// Largest distance between the two curves at equal parameters over [a, b].
double gapAtEqualParams(const ZaGeCurve3d& x, const ZaGeCurve3d& y, double a, double b) {
  // This is stricter than comparing shapes: two curves on the same path still show a gap if they
  // run along it at different speeds.
  double worst = 0.0;
  for (int i = 0; i <= 1000; ++i) {
    const double t = a + (b - a) * i / 1000;
    worst = std::max(worst, x.evalPoint(t).distanceTo(y.evalPoint(t)));
  }
  return worst;
}

}  // namespace zatest_nurbsconvert
namespace zatest_nurbsconvert {

TEST(ZaGeNurbsConvert, ExactForms) {
  const ZaGeTol tol(1e-10);
  // The segment runs over [0, 1], so parameter 0.25 is a quarter of its length 4, at (1, 0, 0).
  const ZaGeLineSeg3d seg(ZaGePoint3d(0, 0, 0), ZaGePoint3d(4, 0, 0));
  std::unique_ptr<ZaGeNurbCurve3d> n(ZaGeNurbCurve3d::convertFrom(&seg, ZaGeInterval(0.25, 0.75), tol, false));
  ASSERT_TRUE(n);
  EXPECT_EQ(n->degree(), 1);
  // The result keeps the segment's own parameters for the requested part instead of starting again
  // at 0.
  EXPECT_EQ(knotsOf(*n), (std::vector<double>{0.25, 0.25, 0.75, 0.75}));
  EXPECT_TRUE(n->startPoint().isEqualTo(ZaGePoint3d(1, 0, 0)));

  ZaGePoint3dArray v;
  for (const ZaGePoint3d& p : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0), ZaGePoint3d(1, 1, 0), ZaGePoint3d(2, 1, 0)}) {
    v.append(p);
  }
  const ZaGePolyline3d poly(ZaGeKnotVector(4, std::vector<double>{0, 1, 2, 3}.data()), v);
  // The caller owns the returned curve, and reset frees the one from the previous conversion.
  n.reset(ZaGeNurbCurve3d::convertFrom(&poly, ZaGeInterval(0.5, 2.5), tol, false));
  ASSERT_TRUE(n);
  // The cut ends become new double end knots, while the vertices at 1 and 2 lie inside the
  // interval and stay. That leaves four control points, the outer two halfway along the first and
  // last legs.
  EXPECT_EQ(knotsOf(*n), (std::vector<double>{0.5, 0.5, 1, 2, 2.5, 2.5}));
  ASSERT_EQ(n->numControlPoints(), 4);
  EXPECT_TRUE(n->controlPointAt(0).isEqualTo(ZaGePoint3d(0.5, 0, 0)));
  EXPECT_TRUE(n->controlPointAt(3).isEqualTo(ZaGePoint3d(1.5, 1, 0)));

  // A NURBS curve keeps its knots; only its interval narrows.
  ZaGePoint3dArray q;
  for (const ZaGePoint3d& p : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 2, 0), ZaGePoint3d(2, 0, 0)}) q.append(p);
  const ZaGeNurbCurve3d quad(2, ZaGeKnotVector(6, std::vector<double>{0, 0, 0, 1, 1, 1}.data()), q);
  n.reset(ZaGeNurbCurve3d::convertFrom(&quad, ZaGeInterval(0.2, 0.6), tol, false));
  ASSERT_TRUE(n);
  EXPECT_EQ(n->numKnots(), 6);
  ZaGeInterval range;
  n->getInterval(range);
  EXPECT_EQ(range.lowerBound(), 0.2);

  // Half a unit circle: the rational arc runs over the angles.
  const ZaGeCircArc3d arc(ZaGePoint3d(0, 0, 0), ZaGeVector3d(0, 0, 1), ZaGeVector3d(1, 0, 0), 1.0, 0.0, M_PI);
  n.reset(ZaGeNurbCurve3d::convertFrom(&arc, tol, false));
  ASSERT_TRUE(n);
  EXPECT_TRUE(n->isRational());
  n->getInterval(range);
  EXPECT_NEAR(range.lowerBound(), 0.0, 1e-12);
  EXPECT_NEAR(range.upperBound(), M_PI, 1e-12);
  EXPECT_TRUE(n->endPoint().isEqualTo(ZaGePoint3d(-1, 0, 0)));
  for (double a : {0.3, 1.0, 2.5}) {
    // Checks the distance from the centre and not the exact angle, since the rational form matches
    // the angle at knots and span middles but not everywhere between.
    const ZaGePoint3d p = n->evalPoint(a);
    EXPECT_NEAR(p.distanceTo(ZaGePoint3d::kOrigin), 1.0, 1e-12);
  }
}

TEST(ZaGeNurbsConvert, InterpolatedInOwnParameter) {
  const ZaGeTol tol(1e-9);
  const ZaGeCircArc3d arc(ZaGePoint3d(1, 2, 0), ZaGeVector3d(0, 0, 1), ZaGeVector3d(1, 0, 0), 3.0, 0.5, 4.0);
  // The last argument decides the form here: true asks for the arc's own parameter, which the
  // rational form can't follow closely enough, so a non-rational interpolated curve is expected.
  std::unique_ptr<ZaGeNurbCurve3d> n(ZaGeNurbCurve3d::convertFrom(&arc, tol, true));
  ASSERT_TRUE(n);
  EXPECT_FALSE(n->isRational());
  EXPECT_LT(gapAtEqualParams(arc, *n, 0.5, 4.0), 1e-9);

  // An unbounded line becomes a cubic over [-1e10, 1e10].
  const ZaGeLine3d line(ZaGePoint3d(0, 0, 0), ZaGeVector3d(1, 1, 0));
  n.reset(ZaGeNurbCurve3d::convertFrom(&line, tol, false));
  ASSERT_TRUE(n);
  EXPECT_EQ(n->startParam(), -1e10);
  // The tolerance is wide because the ends lie near 1e10, where neighbouring doubles are about
  // 2e-6 apart, so a point near the origin loses digits to cancellation.
  EXPECT_TRUE(n->evalPoint(2.0).isEqualTo(ZaGePoint3d(2, 2, 0), ZaGeTol(1e-3)));
}

TEST(ZaGeNurbsConvert, CompositesAnd2d) {
  const ZaGeTol tol(1e-9);
  ZaArray<ZaSharedPtr<ZaGeCurve3d>> list;
  // The list holds shared pointers, so the pieces need no separate delete.
  list.append(ZaSharedPtr<ZaGeCurve3d>(new ZaGeLineSeg3d(ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0))));
  list.append(ZaSharedPtr<ZaGeCurve3d>(
      new ZaGeCircArc3d(ZaGePoint3d(1, 1, 0), ZaGeVector3d(0, 0, 1), ZaGeVector3d(0, -1, 0), 1.0, 0.0, M_PI / 2)));
  // The pieces meet at (1, 0, 0): the arc starts straight below its centre (1, 1, 0) and turns a
  // quarter to (2, 1, 0), the end point expected below.
  const ZaGeCompositeCurve3d comp(list);
  for (bool same : {false, true}) {
    SCOPED_TRACE(same);
    std::unique_ptr<ZaGeNurbCurve3d> n(ZaGeNurbCurve3d::convertFrom(&comp, tol, same));
    ASSERT_TRUE(n);
    EXPECT_TRUE(n->startPoint().isEqualTo(ZaGePoint3d(0, 0, 0)));
    EXPECT_TRUE(n->endPoint().isEqualTo(ZaGePoint3d(2, 1, 0)));
    // Equal parameters are compared just for the true case; with false the test relies on the end
    // points alone.
    if (same) {
      ZaGeInterval own;
      comp.getInterval(own);
      EXPECT_LT(gapAtEqualParams(comp, *n, own.lowerBound(), own.upperBound()), 1e-8);
    }
  }
  // An interval that reaches beyond the composite must raise an error and not be clamped to its
  // range.
  EXPECT_THROW(ZaGeNurbCurve3d::convertFrom(&comp, ZaGeInterval(-1, 10), tol, false), ZaError);

  const ZaGeLineSeg2d seg(ZaGePoint2d(0, 0), ZaGePoint2d(2, 2));
  std::unique_ptr<ZaGeNurbCurve2d> n2(ZaGeNurbCurve2d::convertFrom(&seg, ZaGeInterval(0.5, 1.0), tol, false));
  ASSERT_TRUE(n2);
  // Parameter 0.5 is the middle of the segment from (0, 0) to (2, 2).
  EXPECT_TRUE(n2->startPoint().isEqualTo(ZaGePoint2d(1, 1)));
  // A 2D NURBS curve is cut to the interval.
  std::unique_ptr<ZaGeNurbCurve2d> cut(ZaGeNurbCurve2d::convertFrom(n2.get(), ZaGeInterval(0.6, 0.8), tol, false));
  // Source and result each sit in their own unique_ptr, so the conversion has to return a new
  // object even for a NURBS input; handing back the source would delete it twice.
  ASSERT_TRUE(cut);
  EXPECT_NEAR(cut->startParam(), 0.6, 1e-12);
  // The source kept the segment's parameters, so 0.6 still maps to 0.6 * (2, 2).
  EXPECT_TRUE(cut->startPoint().isEqualTo(ZaGePoint2d(1.2, 1.2)));
}

}  // namespace zatest_nurbsconvert
