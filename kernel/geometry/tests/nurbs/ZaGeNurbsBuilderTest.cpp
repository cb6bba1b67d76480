/*
 * Checks a curve builder against values worked out by hand: spans, knots, weights and control
 * points of elliptical arcs, then circles, polylines, segments and single Bezier spans. The
 * builder calls either fill arrays that the test reads directly, or hand back a new curve through
 * a raw pointer, which the test puts in a unique_ptr. The arc cases that read arrays share one
 * helper with a fixed centre and major axis. The last two cases turn to the curve class itself,
 * comparing a converted arc with its source and measuring lengths beyond one turn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "GeTestSupport.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/nurbs/ZaGeNurbsBuilder.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaGeNurbsBuilderTest {

const double kPi = std::acos(-1.0);

// Receives the outputs of one arc build; the table test makes a fresh one per row so that no
// earlier result can affect the length checks.
struct ArcForm {
  int degree = 0;
  bool closed = false;
  ZaGeDoubleArray knots, weights;
  ZaGePoint3dArray points;
};

// The axis vectors carry the semi-axis lengths, 2 along x and by default 1 along y, so a zero
// minor vector flattens the ellipse.
bool arc(double start, double end, ArcForm& f, int minSpans = 1, const ZaGeVector3d& minor = {0, 1, 0}) {
  return ZaGeNurbsBuilder::createEllipticalArc3d(ZaGePoint3d(0, 0, 0), ZaGeVector3d(2, 0, 0), minor, start, end,
                                                 f.degree, f.knots, f.points, f.weights, f.closed,
                                                 ZaGeContext::gTol, minSpans);
}

// Catches a span count, knot layout or closed flag that differs from the
// Part's table of sweeps.
TEST(ZaGeNurbsBuilder, ArcSpanTable) {
  struct Row {
    double start, end;
    int minSpans;
    unsigned points;
    bool closed;
  };
  // The point count is 2 * spans + 1, and sweeps up to a full turn take one span per started
  // quarter. So kPi / 2 gives 3 points, while 1e-6 more needs a second span and gives 5. A sweep
  // of 3 * kPi stays at the four spans of a full turn, minSpans 3 forces 7 points on a short arc,
  // and a zero sweep still yields one span.
  const Row rows[] = {
      {0, kPi / 2, 1, 3, false},      {0, kPi / 2 + 1e-6, 1, 5, false}, {0, 2 * kPi, 1, 9, true},
      {0, 3 * kPi, 1, 9, true},       {0, kPi / 3, 3, 7, false},        {1, 1, 1, 3, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(tableRow(rows, r));
    ArcForm f;
    ASSERT_TRUE(arc(r.start, r.end, f, r.minSpans));
    EXPECT_EQ(f.degree, 2);
    EXPECT_EQ(f.points.length(), r.points);
    // The knot count is points + degree + 1, hence + 3 for degree 2.
    EXPECT_EQ(f.knots.length(), r.points + 3);
    EXPECT_EQ(f.closed, r.closed);
    EXPECT_EQ(f.knots[0], r.start);
    EXPECT_EQ(f.knots[f.knots.length() - 1], r.end);
  }
  ArcForm pi3;
  arc(0, kPi / 3, pi3, 3);
  // Three spans of kPi / 9 with double inner knots start 0, 0, 0, kPi / 9, kPi / 9, so indices 3
  // and 4 agree. The middle weight is the cosine of half a span, kPi / 18.
  EXPECT_NEAR(pi3.knots[3], kPi / 9, 1e-15);
  EXPECT_NEAR(pi3.knots[4], kPi / 9, 1e-15);
  EXPECT_NEAR(pi3.weights[1], std::cos(kPi / 18), 1e-15);
  ArcForm reversed;
  // A marker entry: after the refused sweep, whose end lies before its start, the length must
  // still be 1.
  reversed.knots.append(42);
  EXPECT_FALSE(arc(1, 0, reversed));
  EXPECT_EQ(reversed.knots.length(), 1u);
}

// Catches middle control points off the tangent intersections: the rational
// arc must lie exactly on the ellipse, and a flat ellipse still builds.
TEST(ZaGeNurbsBuilder, ArcLiesOnEllipse) {
  ZaGeNurbCurve3d* curve = nullptr;
  ASSERT_TRUE(ZaGeNurbsBuilder::createEllipticalArc3d(ZaGePoint3d(1, 1, 0), ZaGeVector3d(2, 0, 0),
                                                      ZaGeVector3d(0, 1, 0), 0.3, 4.0, curve, ZaGeContext::gTol));
  std::unique_ptr<ZaGeNurbCurve3d> owner(curve);
  for (double t = 0.3; t <= 4.0; t += 0.17) {
    const ZaGePoint3d p = curve->evalPoint(t);
    // Tests the implicit ellipse equation instead of a point at angle t, because inside a span the
    // parameter of a rational quadratic arc drifts slightly from the true angle.
    EXPECT_NEAR((p.x - 1) * (p.x - 1) / 4 + (p.y - 1) * (p.y - 1), 1.0, 1e-14);
  }
  expectNear(curve->startPoint(), ZaGePoint3d(1 + 2 * std::cos(0.3), 1 + std::sin(0.3), 0), 1e-15);
  ArcForm flat;
  ASSERT_TRUE(arc(0, kPi, flat, 1, ZaGeVector3d(0, 0, 0)));
  // With no minor axis the tangents of a span no longer define a crossing point. The expected
  // value is the midpoint of the first span's ends, (2, 0, 0) at 0 and (0, 0, 0) at kPi / 2.
  expectNear(flat.points[1], ZaGePoint3d(1, 0, 0), 1e-15);
}

// Catches a full ellipse or circle with the wrong control net or orientation.
TEST(ZaGeNurbsBuilder, EllipseAndCircle) {
  ZaGeNurbCurve3d* circle = nullptr;
  ASSERT_TRUE(ZaGeNurbsBuilder::createCircle3d(ZaGePoint3d(0, 0, 5), ZaGeVector3d(0, 0, 1), 2.0, circle,
                                               ZaGeContext::gTol));
  std::unique_ptr<ZaGeNurbCurve3d> owner(circle);
  EXPECT_EQ(circle->numControlPoints(), 9);
  EXPECT_EQ(circle->knotAt(11), 2 * kPi);
  const ZaGeVector3d u = ZaGeVector3d(0, 0, 1).perpVector().normal();
  // The order of this product fixes the direction of travel. If u were (1, 0, 0), v would be (0,
  // -1, 0) and the quarter point (0, -2, 5); swapping the factors would put it on the opposite
  // side.
  const ZaGeVector3d v = u.crossProduct(ZaGeVector3d(0, 0, 1));
  expectNear(circle->evalPoint(kPi / 2), ZaGePoint3d(0, 0, 5) + v * 2, 1e-14);
  for (double t = 0.1; t < 2 * kPi; t += 0.4) {
    EXPECT_NEAR((circle->evalPoint(t) - ZaGePoint3d(0, 0, 5)).length(), 2.0, 1e-14);
  }
}

// Catches polyline and segment knots that are not chord lengths.
TEST(ZaGeNurbsBuilder, SegmentsAndPolylines) {
  ZaGePoint3dArray v;
  v.append(ZaGePoint3d(0, 0, 0));
  v.append(ZaGePoint3d(3, 0, 0));
  v.append(ZaGePoint3d(3, 4, 0));
  ZaGeNurbCurve3d* poly = nullptr;
  ASSERT_TRUE(ZaGeNurbsBuilder::createPolyline3d(v, poly, false, ZaGeContext::gTol));
  std::unique_ptr<ZaGeNurbCurve3d> owner(poly);
  // The legs measure 3 and 4, so the running lengths are 0, 3 and 7, with the end knots doubled
  // for degree 1. Parameter 5 then lies 2 units up the second leg, at (3, 2, 0).
  const double want[] = {0, 0, 3, 7, 7};
  ASSERT_EQ(poly->numKnots(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(poly->knotAt(i), want[i]);
  expectNear(poly->evalPoint(5.0), ZaGePoint3d(3, 2, 0));
  ZaGePoint3dArray one;
  one.append(ZaGePoint3d(1, 1, 1));
  // Starts as null so that the check after the refused single vertex can tell that no curve was
  // handed out.
  ZaGeNurbCurve3d* untouched = nullptr;
  EXPECT_FALSE(ZaGeNurbsBuilder::createPolyline3d(one, untouched, false, ZaGeContext::gTol));
  EXPECT_EQ(untouched, nullptr);
  ZaGeNurbCurve3d* seg = nullptr;
  ZaGeNurbsBuilder::createLineSegment3d(ZaGePoint3d(0, 0, 0), ZaGePoint3d(2, 0, 0), seg, 5, 7);
  std::unique_ptr<ZaGeNurbCurve3d> segOwner(seg);
  EXPECT_EQ(seg->degree(), 1);
  expectNear(seg->evalPoint(6.0), ZaGePoint3d(1, 0, 0));
}

// Catches the sign of the inner Bezier points for an unbounded interval.
TEST(ZaGeNurbsBuilder, CubicBezierSpan) {
  ZaGeKnotVector knots;
  ZaGePoint3dArray points;
  ZaGeNurbsBuilder::createCubicBezierCurve(ZaGePoint3d(0, 0, 0), ZaGePoint3d(3, 0, 0), ZaGeVector3d(0, 3, 0),
                                           ZaGeVector3d(0, 3, 0), ZaGeInterval(0, 3), knots, points);
  // The inner points are start + d0 * L / 3 and end - d1 * L / 3. With L = 3 and both derivatives
  // (0, 3, 0), that gives (0, 3, 0) and (3, -3, 0).
  expectNear(points[1], ZaGePoint3d(0, 3, 0));
  expectNear(points[2], ZaGePoint3d(3, -3, 0));
  ASSERT_EQ(knots.length(), 8);
  EXPECT_EQ(knots[3], 0.0);
  EXPECT_EQ(knots[4], 3.0);
  ZaGeKnotVector k2;
  ZaGeNurbsBuilder::createCubicBezierCurve(ZaGePoint3d(0, 0, 0), ZaGePoint3d(3, 0, 0), ZaGeVector3d(0, 3, 0),
                                           ZaGeVector3d(0, 3, 0), ZaGeInterval(), k2, points);
  // The expected point is start - d0 / 3, as if L were -1. The array still held the first result,
  // so this also shows that the call replaces the old points.
  expectNear(points[1], ZaGePoint3d(0, -1, 0));
}

// Catches a NURBS arc whose ends or radius differ from the source arc.
TEST(ZaGeNurbsBuilder, CurveFromArc) {
  const ZaGeEllipArc3d arc(ZaGePoint3d(1, 2, 3), ZaGeVector3d(1, 0, 0), ZaGeVector3d(0, 1, 0), 3.0, 1.5, 0.5, 5.0);
  const ZaGeNurbCurve3d n(arc, 2);
  EXPECT_EQ(n.degree(), 2);
  EXPECT_EQ(n.numControlPoints(), 7);  // a sweep of 4.5 needs three quadratic spans
  expectNear(n.startPoint(), arc.evalPoint(0.5), 1e-14);
  expectNear(n.endPoint(), arc.evalPoint(5.0), 1e-14);
  EXPECT_EQ(n.startParam(), 0.5);
  EXPECT_EQ(n.endParam(), 5.0);
  for (double t = 0.5; t <= 5.0; t += 0.3) {
    const ZaGePoint3d p = n.evalPoint(t);
    // The divisors are the squared semi-axes, 3 * 3 and 1.5 * 1.5.
    EXPECT_NEAR((p.x - 1) * (p.x - 1) / 9 + (p.y - 2) * (p.y - 2) / 2.25, 1.0, 1e-14);
    EXPECT_NEAR(p.z, 3.0, 1e-15);
  }
}

// Catches lengths of a closed curve that do not wrap whole periods.
TEST(ZaGeNurbsBuilder, ClosedCurveLengthOverPeriods) {
  ZaGeNurbCurve3d* circle = nullptr;
  ZaGeNurbsBuilder::createCircle3d(ZaGePoint3d(0, 0, 0), ZaGeVector3d(0, 0, 1), 1.0, circle, ZaGeContext::gTol);
  std::unique_ptr<ZaGeNurbCurve3d> owner(circle);
  EXPECT_NEAR(circle->length(0, 2 * kPi), 2 * kPi, 1e-8);
  // The range starts before the curve's first parameter, so the quarter turn below 0 has to be
  // taken from the end of the previous lap.
  EXPECT_NEAR(circle->length(-kPi / 2, kPi), 1.5 * kPi, 1e-8);
  EXPECT_NEAR(circle->length(0, 4 * kPi), 4 * kPi, 1e-8);
}

}  // namespace zatest_ZaGeNurbsBuilderTest
