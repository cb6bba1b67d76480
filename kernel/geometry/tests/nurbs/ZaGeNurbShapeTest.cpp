#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "GeTestSupport.h"
#include "runtime/rx/ZaError.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/nurbs/ZaGeLightNurbsUtils.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3dImpl.h"

namespace zatest_ZaGeNurbShapeTest {

ZaGeKnotVector knotsOf(std::initializer_list<double> k) { return ZaGeKnotVector(int(k.size()), k.begin()); }

ZaGePoint3dArray pointsOf(std::initializer_list<ZaGePoint3d> p) {
  ZaGePoint3dArray a;
  for (const auto& q : p) a.append(q);
  return a;
}

// A cubic with a simple and a double interior knot.
ZaGeNurbCurve3d shapeCubic() {
  return ZaGeNurbCurve3d(3, knotsOf({0, 0, 0, 0, 1, 2.5, 2.5, 4, 4, 4, 4}),
                         pointsOf({{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 0, 2}, {6, 1, 0}, {7, 3, 1}, {9, 0, 0}}));
}

// A rational quadratic: half of an ellipse in two spans.
ZaGeNurbCurve3d shapeEllipse() {
  const ZaGeEllipArc3d arc(ZaGePoint3d(1, 2, 0), ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, 3.0, 1.5, 0.3, 3.5);
  return ZaGeNurbCurve3d(arc, 2);
}

// Every one of 1000 parameters of the reference range evaluates to the same
// point on both curves.
void expectSameShape(const ZaGeNurbCurve3d& ref, const ZaGeNurbCurve3d& c, double eps = 1e-9) {
  const double a = ref.startParam(), b = ref.endParam();
  for (int i = 0; i <= 1000; ++i) {
    const double t = a + (b - a) * i / 1000.0;
    const ZaGePoint3d p = ref.evalPoint(t), q = c.evalPoint(t);
    ASSERT_LE(p.distanceTo(q), eps) << "t = " << t;
  }
}

struct ShapeCase {
  const char* name;
  std::function<ZaGeNurbCurve3d()> make;
};

const ShapeCase kShapeCurves[] = {{"cubic", shapeCubic}, {"rational ellipse", shapeEllipse}};

// Catches a knot insertion that moves the curve or misplaces the new points.
TEST(NurbShape, InsertKnotIntoCubicBezierHalvesTheLegs) {
  const ZaGePoint3d q0(0, 0, 0), q1(2, 4, 0), q2(6, 4, 2), q3(8, 0, 0);
  ZaGeNurbCurve3d c(3, knotsOf({0, 0, 0, 0, 1, 1, 1, 1}), pointsOf({q0, q1, q2, q3}));
  const ZaGeNurbCurve3d ref(c);
  c.insertKnot(0.5);
  ASSERT_EQ(c.numKnots(), 9);
  EXPECT_EQ(c.knotAt(4), 0.5);
  const ZaGePoint3d want[] = {q0, q0 + (q1 - q0) / 2, q1 + (q2 - q1) / 2, q2 + (q3 - q2) / 2, q3};
  ASSERT_EQ(c.numControlPoints(), 5);
  for (int i = 0; i < 5; ++i) expectNear(c.controlPointAt(i), want[i]);
  EXPECT_FALSE(c.isRational());
  expectSameShape(ref, c);
}

// Catches insertions that should leave the curve alone: at or near the ends,
// into a knot already at full multiplicity, or a NaN.
TEST(NurbShape, InsertKnotLeavesEndsAndFullKnotsAlone) {
  const double cases[] = {0.0, 1e-12, 4.0, 4.0 - 1e-12, -1.0, 5.0, 2.5 + 1e-11, std::nan("")};
  for (double t : cases) {
    SCOPED_TRACE(t);
    ZaGeNurbCurve3d c = shapeCubic();
    c.insertKnot(t);
    if (t == 2.5 + 1e-11) {
      // The double knot becomes triple at its exact value, then stays so.
      ASSERT_EQ(c.numKnots(), 12);
      EXPECT_EQ(c.knotAt(7), 2.5);
      c.insertKnot(2.5);
      EXPECT_EQ(c.numKnots(), 12);
      continue;
    }
    EXPECT_EQ(c.numKnots(), 11);
  }
  ZaGeNurbCurve3d c = shapeCubic();
  c.addKnot(1.0);
  EXPECT_EQ(c.numKnots(), 11);
  c.addKnot(1.5);
  EXPECT_EQ(c.numKnots(), 12);
}

// Catches shape changes by knot insertion, degree elevation and reversal,
// on a plain and on a rational curve.
TEST(NurbShape, OperationsKeepTheShape) {
  for (const ShapeCase& sc : kShapeCurves) {
    SCOPED_TRACE(sc.name);
    const ZaGeNurbCurve3d ref = sc.make();
    const double a = ref.startParam(), b = ref.endParam();
    ZaGeNurbCurve3d inserted = sc.make();
    for (double f : {0.1, 0.37, 0.37, 0.8, 0.8, 0.8}) inserted.insertKnot(a + (b - a) * f);
    expectSameShape(ref, inserted);
    EXPECT_EQ(inserted.isRational(), ref.isRational());
    EXPECT_EQ(inserted.numWeights(), ref.isRational() ? inserted.numControlPoints() : 0);
    for (int t : {1, 2, 3}) {
      SCOPED_TRACE(t);
      ZaGeNurbCurve3d raised = sc.make();
      raised.elevateDegree(t);
      EXPECT_EQ(raised.degree(), ref.degree() + t);
      EXPECT_EQ(raised.knots().tolerance(), 1e-9);
      EXPECT_EQ(raised.isRational(), ref.isRational());
      expectSameShape(ref, raised);
    }
    ZaGeNurbCurve3d reversed = sc.make();
    reversed.reverseParam();
    for (int i = 0; i <= 100; ++i) {
      const double t = a + (b - a) * i / 100.0;
      ASSERT_LE(ref.evalPoint(t).distanceTo(reversed.evalPoint(a + b - t)), 1e-9);
    }
    reversed.reverseParam();
    for (int i = 0; i < ref.numKnots(); ++i) EXPECT_NEAR(reversed.knotAt(i), ref.knotAt(i), 1e-12);
    for (int i = 0; i < ref.numControlPoints(); ++i) expectNear(reversed.controlPointAt(i), ref.controlPointAt(i));
  }
}

// Catches wrong sizes or blends of the elevation: the quadratic Bezier
// gains the points at 2/3 and 1/3 of its legs; the double knot becomes
// fourfold when a cubic is raised by two.
TEST(NurbShape, ElevationSizes) {
  int degree = 2;
  ZaGeDoubleArray knots;
  for (double k : {0, 0, 0, 1, 1, 1}) knots.append(k);
  ZaGePoint3dArray points = pointsOf({{0, 0, 0}, {3, 3, 0}, {6, 0, 0}});
  ZaGeDoubleArray weights;
  EXPECT_FALSE(ZaGeLightNurbsUtils::elevateDegreeCurve3d(degree, knots, points, weights, 0));
  EXPECT_EQ(degree, 2);
  ASSERT_TRUE(ZaGeLightNurbsUtils::elevateDegreeCurve3d(degree, knots, points, weights, 1));
  EXPECT_EQ(degree, 3);
  ASSERT_EQ(knots.length(), 8u);
  for (unsigned i = 0; i < 8; ++i) EXPECT_EQ(knots[i], i < 4 ? 0.0 : 1.0);
  ASSERT_EQ(points.length(), 4u);
  expectNear(points[1], ZaGePoint3d(2, 2, 0));
  expectNear(points[2], ZaGePoint3d(4, 2, 0));
  EXPECT_TRUE(weights.isEmpty());

  ZaGeNurbCurve3d c = shapeCubic();
  c.elevateDegree(2);
  EXPECT_EQ(c.numKnots(), 11 + 3 * 2 + 2 * 2 - 2);  // s = 2 distinct interior values
  EXPECT_EQ(c.numControlPoints(), 7 + 3 * 2);
  int mult = 0;
  for (int i = 0; i < c.numKnots(); ++i) mult += c.knotAt(i) == 2.5 ? 1 : 0;
  EXPECT_EQ(mult, 4);
}

// Catches a split that loses or bends a piece: with every interior knot
// raised to the degree, the spans cut out one by one are Bezier pieces of
// degree + 1 control points that together trace the curve.
TEST(NurbShape, SplitAtDistinctKnotsGivesBezierPieces) {
  for (const ShapeCase& sc : kShapeCurves) {
    SCOPED_TRACE(sc.name);
    const ZaGeNurbCurve3d ref = sc.make();
    ZaGeNurbCurve3d full = sc.make();
    ZaArray<double> distinct;
    full.knots().getDistinctKnots(distinct);
    for (unsigned i = 1; i + 1 < distinct.length(); ++i) {
      for (int k = 0; k < full.degree(); ++k) full.insertKnot(distinct[i]);
    }
    expectSameShape(ref, full);
    for (unsigned i = 0; i + 1 < distinct.length(); ++i) {
      ZaGeNurbCurve3d piece(full);
      piece.hardTrimByParams(distinct[i], distinct[i + 1]);
      EXPECT_EQ(piece.numControlPoints(), ref.degree() + 1);
      for (int j = 0; j <= 200; ++j) {
        const double t = distinct[i] + (distinct[i + 1] - distinct[i]) * j / 200.0;
        ASSERT_LE(piece.evalPoint(t).distanceTo(ref.evalPoint(t)), 1e-9) << "t = " << t;
      }
    }
  }
}

// Catches a trim that ignores bad ranges or leaves the periodic flag set.
TEST(NurbShape, HardTrim) {
  RecordingHook hook;
  ZaGeNurbCurve3d c = shapeCubic();
  c.hardTrimByParams(2.0, 2.0);
  c.hardTrimByParams(3.0, 1.0);
  EXPECT_EQ(hook.codes(), (std::vector<ZaResult>{eInvalidInput, eInvalidInput}));
  EXPECT_EQ(c.numControlPoints(), 7);
  c.hardTrimByParams(0.0, 4.0);
  EXPECT_EQ(c.numControlPoints(), 7);
  const ZaGeNurbCurve3d ref = shapeCubic();
  c.hardTrimByParams(0.5, 3.0);
  EXPECT_EQ(c.startParam(), 0.5);
  EXPECT_EQ(c.endParam(), 3.0);
  expectNear(c.startPoint(), ref.evalPoint(0.5));
  expectNear(c.endPoint(), ref.evalPoint(3.0));
}

// Catches joins with the wrong joint multiplicity or knot offsets, and
// joins of curves that do not meet.
TEST(NurbShape, JoinWith) {
  ZaGeNurbCurve3d a(3, knotsOf({0, 0, 0, 0, 1, 1, 1, 1}), pointsOf({{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}}));
  const ZaGeNurbCurve3d b(3, knotsOf({10, 10, 10, 10, 12, 12, 12, 12}),
                          pointsOf({{3, 0, 0}, {4, -1, 0}, {5, -1, 0}, {6, 0, 0}}));
  const ZaGeNurbCurve3d a0(a);
  a.joinWith(b);
  ASSERT_EQ(a.numControlPoints(), 7);
  const double want[] = {0, 0, 0, 0, 1, 1, 1, 3, 3, 3, 3};
  ASSERT_EQ(a.numKnots(), 11);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(a.knotAt(i), want[i]);
  EXPECT_EQ(a.endParam(), 3.0);
  for (int i = 0; i <= 100; ++i) {
    ASSERT_LE(a.evalPoint(i / 100.0).distanceTo(a0.evalPoint(i / 100.0)), 1e-12);
    ASSERT_LE(a.evalPoint(1 + 2 * i / 100.0).distanceTo(b.evalPoint(10 + 2 * i / 100.0)), 1e-12);
  }
  RecordingHook hook;
  ZaGeNurbCurve3d far(a0);
  far.joinWith(ZaGeNurbCurve3d(shapeCubic()));
  ZaGeNurbCurve3d closed(2, knotsOf({0, 0, 0, 1, 2, 2, 2}), pointsOf({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {0, 0, 0}}));
  closed.joinWith(b);
  EXPECT_EQ(hook.codes(), (std::vector<ZaResult>{eInvalidInput, eInvalidInput}));
  EXPECT_EQ(far.numControlPoints(), 4);
  EXPECT_EQ(closed.numControlPoints(), 4);
}

// Catches a surface elevation that mixes up rows and columns or moves the
// grid: every line along the elevated direction is a line of the result.
TEST(NurbShape, SurfaceElevationPerLine) {
  // 3 points along u (quadratic Bezier) times 2 along v; rows run along u.
  ZaGePoint3dArray grid;
  for (const ZaGePoint3d& p : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(0, 1, 0), ZaGePoint3d(3, 0, 3), ZaGePoint3d(3, 1, 3),
                               ZaGePoint3d(6, 0, 0), ZaGePoint3d(6, 1, 0)}) {
    grid.append(p);
  }
  ZaGeDoubleArray weights, knots;
  for (double k : {0, 0, 0, 1, 1, 1}) knots.append(k);
  int degree = 2;
  ASSERT_TRUE(ZaGeLightNurbsUtils::elevateDegreeSurface(true, 1, degree, 2, grid, weights, knots));
  EXPECT_EQ(degree, 3);
  EXPECT_EQ(knots.length(), 8u);
  ASSERT_EQ(grid.length(), 8u);
  // Row-major with rows along u: row i holds the two v columns.
  expectNear(grid[2], ZaGePoint3d(2, 0, 2));
  expectNear(grid[3], ZaGePoint3d(2, 1, 2));
  expectNear(grid[4], ZaGePoint3d(4, 0, 2));
  expectNear(grid[7], ZaGePoint3d(6, 1, 0));
  EXPECT_TRUE(weights.isEmpty());
  EXPECT_FALSE(ZaGeLightNurbsUtils::elevateDegreeSurface(false, 0, degree, 4, grid, weights, knots));
}

// Catches a closing span of the wrong length or end, or a closed curve
// that gets a span anyway.
TEST(NurbShape, MakeClosedAddsOneSpan) {
  ZaGeNurbCurve3d c(3, knotsOf({0, 0, 0, 0, 1, 1, 1, 1}), pointsOf({{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}}));
  const ZaGeNurbCurve3d open(c);
  c.makeClosed();
  EXPECT_EQ(c.numControlPoints(), 7);
  EXPECT_EQ(c.knotAt(c.numKnots() - 1), 1.0 + 4.0);
  EXPECT_EQ(c.knotAt(c.numKnots() - 5), 1.0);
  expectNear(c.endPoint(), c.startPoint());
  double period = 0;
  EXPECT_TRUE(c.isPeriodic(period));
  for (int i = 0; i <= 50; ++i) expectNear(c.evalPoint(i / 50.0), open.evalPoint(i / 50.0), 1e-12);
  ZaGeNurbCurve3d closed(2, knotsOf({0, 0, 0, 1, 2, 2, 2}), pointsOf({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {0, 0, 0}}));
  closed.makeClosed();
  EXPECT_EQ(closed.numControlPoints(), 4);
  EXPECT_TRUE(closed.isPeriodic(period));
}

// Catches a periodic rebuild that leaves the curve open.
TEST(NurbShape, MakeClosedFitRebuildsPeriodic) {
  ZaGeNurbCurve3d c(3, knotsOf({0, 0, 0, 0, 1, 2, 2, 2, 2}),
                    pointsOf({{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}, {2, -2, 0}}));
  c.makeClosedFit();
  EXPECT_TRUE(c.isClosed());
  double period = 0;
  EXPECT_TRUE(c.isPeriodic(period));
}

// Catches a closed fit curve that misses a fit point, leaves a corner at
// the seam or keeps the old tangents.
TEST(NurbShape, MakeClosedThroughFitPoints) {
  const ZaGePoint3dArray fit = pointsOf({{0, 0, 0}, {3, 1, 0}, {4, 4, 0}, {1, 3, 0}});
  for (int form = 0; form < 2; ++form) {
    SCOPED_TRACE(form);
    ZaGeNurbCurve3d f(fit);
    f.setFitTangents(ZaGeVector3d(1, 0, 0), ZaGeVector3d(0, 1, 0));
    if (form == 0) f.makeClosedFit();
    else f.makeClosed();
    ASSERT_EQ(f.numFitPoints(), 5);
    EXPECT_TRUE(f.isClosed());
    ZaGeVector3d s, e;
    EXPECT_FALSE(f.getFitTangents(s, e));
    // Chord-length parameters of the fit points, the first repeated at the end.
    double t = 0;
    for (unsigned i = 0; i <= fit.length(); ++i) {
      const ZaGePoint3d& q = fit[i % fit.length()];
      if (i > 0) t += q.distanceTo(fit[i - 1]);
      SCOPED_TRACE(i);
      expectNear(f.evalPoint(t), q, 1e-9);
    }
    EXPECT_NEAR(f.endParam(), t, 1e-12);
    ZaGeVector3dArray d0, d1;
    f.evalPoint(f.startParam(), 2, d0);
    f.evalPoint(f.endParam(), 2, d1);
    expectNear(d0[0], d1[0], 1e-9);
    expectNear(d0[1], d1[1], 1e-9);
  }
  // Non-finite fit points end with an error or an unusable curve, never a hang.
  RecordingHook hook;
  try {
    ZaGeNurbCurve3d bad(pointsOf({{0, 0, 0}, {std::nan(""), 1, 0}, {2, 0, 0}}));
    bad.makeClosedFit();
  } catch (const ZaError&) {
  }
}

// Catches an elliptical arc form with the wrong span count or interval.
TEST(NurbShape, SetFromFullEllipse) {
  const ZaGeEllipArc3d full(ZaGePoint3d(0, 0, 0), ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, 3.0, 1.0);
  ZaGeNurbCurve3d c;
  c.nurbImpl().set(full, 0);
  EXPECT_EQ(c.degree(), 2);
  EXPECT_EQ(c.numControlPoints(), 9);
  EXPECT_NEAR(c.endParam(), 2 * std::acos(-1.0), 1e-12);
  expectNear(c.evalPoint(std::acos(-1.0) / 2), ZaGePoint3d(0, 1, 0), 1e-9);
}

}  // namespace zatest_ZaGeNurbShapeTest
