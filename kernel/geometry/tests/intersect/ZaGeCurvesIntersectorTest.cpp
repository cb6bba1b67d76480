// The curve-curve intersector: records, the closed-form cases, pieces of
// polylines and composites, and the generic search for spline pairs.
// Expected points come from exact algebra: the parabola y = x^2 meets the
// unit circle where x^2 = (sqrt(5) - 1) / 2, the parabola y = 1 - x^2 where
// x = +-1/sqrt(2); its Bezier parameter is t = (x + 1) / 2.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/polylines/ZaGeCompositeCurve3d.h"
#include "geometry/intersect/ZaGeCurveCurveInt3d.h"
#include "runtime/rx/ZaError.h"
#include "geometry/intersect/ZaGeCurvesIntersector.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/polylines/ZaGePolyline3d.h"
#include "runtime/base/ZaSharedPtr.h"

namespace zatest_curvesintersector {

// Checks curve-curve intersection against results worked out by hand, from straight pairs and
// circles up to splines, polylines and composites. Most cases go through intersect(), which takes
// the full interval of both curves, runs the intersector and hands back its records; param1 and
// range1 belong to the first curve passed, param2 and range2 to the second. bezierCurve supplies
// the splines: n points give degree n - 1 over [0, 1], so two points make a straight spline that
// is still a NURBS curve. Other cases cover the record type, the ZaGeCurveCurveInt3d result object
// and input such as NaN ranges.
ZaGeNurbCurve3d bezierCurve(std::initializer_list<ZaGePoint3d> p) {
  ZaGePoint3dArray pts;
  for (const auto& q : p) pts.append(q);
  const int n = int(p.size());
  ZaGeDoubleArray k;
  for (int i = 0; i < n; ++i) k.append(0.0);
  for (int i = 0; i < n; ++i) k.append(1.0);
  return ZaGeNurbCurve3d(n - 1, ZaGeKnotVector(k.length(), k.asArrayPtr()), pts);
}

// y = x^2 over x in [-1, 1].
ZaGeNurbCurve3d parabolaUp() { return bezierCurve({{-1, 1, 0}, {0, -1, 0}, {1, 1, 0}}); }

// Returns the records even when run() fails, so a caller that cares about failure must pass ok.
// With analyticOnly the generic search is switched off and only closed-form cases can succeed.
ZaGeCurvesIntersectionArray intersect(const ZaGeCurve3d& a, const ZaGeCurve3d& b, bool* ok = nullptr,
                                      bool analyticOnly = false) {
  ZaGeCurvesIntersector cci;
  ZaGeInterval i0, i1;
  a.getInterval(i0);
  b.getInterval(i1);
  const auto range = [](const ZaGeInterval& i) {
    // An open side has no bound to read, so it becomes a huge finite number. The two sides are
    // tested separately, which lets a curve be open on just one.
    return ZaGeRange(i.isBoundedBelow() ? i.lowerBound() : -1e100, i.isBoundedAbove() ? i.upperBound() : 1e100);
  };
  cci.setCurve(0, &a, range(i0));
  cci.setCurve(1, &b, range(i1));
  cci.setEnableGenericAlgorithm(!analyticOnly);
  const bool r = cci.run();
  if (ok) *ok = r;
  return cci.getIntersections();
}

}  // namespace zatest_curvesintersector
namespace zatest_curvesintersector {

TEST(ZaGeCurvesIntersection, RecordsAndSwap) {
  ZaGeCurvesIntersection r;
  // A fresh record is recognisably unset: its parameter is infinite and its range is inverted,
  // lower above upper.
  EXPECT_TRUE(std::isinf(r.param1));
  EXPECT_GT(r.range1.lower, r.range1.upper);
  // An overlap takes the middle of its ranges as parameters: (0 + 2) / 2 = 1 and (4 + 8) / 2 = 6.
  // Swapping exchanges both parameters and ranges but keeps isOpposite, since running in opposite
  // senses does not depend on which curve comes first.
  r.createOverlapping(ZaGeRange(0, 2), ZaGeRange(4, 8), true);
  EXPECT_DOUBLE_EQ(r.param1, 1.0);
  EXPECT_DOUBLE_EQ(r.param2, 6.0);
  r.swap();
  EXPECT_DOUBLE_EQ(r.param1, 6.0);
  EXPECT_DOUBLE_EQ(r.range2.upper, 2.0);
  EXPECT_TRUE(r.isOpposite);
  r.swap();
  EXPECT_DOUBLE_EQ(r.range1.upper, 2.0);
}

TEST(ZaGeCurvesIntersector, StraightPairs) {
  struct Row {
    const char* name;
    ZaGePoint3d a0, a1, b0, b1;
    int points, overlaps;
    ZaGeRange r1, r2;  // of the point (single values) or of the overlap
    bool opposite;
  };
  // In the shared stretch x runs from 2 to 4, which is [0.5, 1] on the first segment and [0, 0.5]
  // on the second. When the second runs from 6 to 2, x = 4 falls at 0.5 and x = 2 at 1, so its
  // range is still written in ascending order and only the opposite flag tells the sense.
  const Row rows[] = {
      {"cross", {0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, 1, 0, {0.5, 0.5}, {0.5, 0.5}, false},
      {"crossing outside", {0, 0, 0}, {1, 1, 0}, {0, 4, 0}, {4, 0, 0}, 0, 0, {}, {}, false},
      {"skew", {0, 0, 0}, {1, 0, 0}, {0, 1, 1}, {0, 2, 1}, 0, 0, {}, {}, false},
      {"shared stretch", {0, 0, 0}, {4, 0, 0}, {2, 0, 0}, {6, 0, 0}, 0, 1, {0.5, 1}, {0, 0.5}, false},
      {"reversed stretch", {0, 0, 0}, {4, 0, 0}, {6, 0, 0}, {2, 0, 0}, 0, 1, {0.5, 1}, {0.5, 1}, true},
      {"ends touch", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}, 1, 0, {1, 1}, {0, 0}, false},
      {"collinear apart", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, 0, 0, {}, {}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ZaGeLineSeg3d a(row.a0, row.a1), b(row.b0, row.b1);
    bool ok = false;
    const ZaGeCurvesIntersectionArray res = intersect(a, b, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(int(res.length()), row.points + row.overlaps);
    // Rows without a meeting carry default ranges, and res[0] would not exist for them.
    if (res.isEmpty()) continue;
    EXPECT_EQ(res[0].isOverlap, row.overlaps == 1);
    // Point records are checked through their ranges too: with no width estimation requested, both
    // ends must equal the parameter.
    EXPECT_NEAR(res[0].range1.lower, row.r1.lower, 1e-12);
    EXPECT_NEAR(res[0].range1.upper, row.r1.upper, 1e-12);
    EXPECT_NEAR(res[0].range2.lower, row.r2.lower, 1e-12);
    EXPECT_NEAR(res[0].range2.upper, row.r2.upper, 1e-12);
    EXPECT_EQ(res[0].isOpposite, row.opposite);
  }
}

TEST(ZaGeCurvesIntersector, CirclesAndLines) {
  const ZaGeCircArc3d unit(ZaGePoint3d(0, 0, 0), ZaGeVector3d(0, 0, 1), 1.0);
  const ZaGeCircArc3d shifted(ZaGePoint3d(1, 0, 0), ZaGeVector3d(0, 0, 1), 1.0);
  ZaGeCurvesIntersectionArray res = intersect(unit, shifted);
  ASSERT_EQ(res.length(), 2u);
  for (unsigned i = 0; i < 2; ++i) {
    // The circles meet at x = 0.5, y = +-sqrt(3)/2. Evaluating both curves at their own parameter
    // shows that the two are not mixed up, and the absolute value of y leaves the order of the
    // points free.
    const ZaGePoint3d p = unit.evalPoint(res[i].param1);
    EXPECT_NEAR(p.x, 0.5, 1e-12);
    EXPECT_NEAR(std::fabs(p.y), std::sqrt(3.0) / 2, 1e-12);
    EXPECT_NEAR(shifted.evalPoint(res[i].param2).distanceTo(p), 0.0, 1e-12);
  }
  res = intersect(unit, ZaGeCircArc3d(ZaGePoint3d(0, 0, 0), ZaGeVector3d(0, 0, 1), 1.0));
  // One overlap among the records is enough; how many records describe the full circle is not
  // fixed.
  bool overlap = false;
  for (unsigned i = 0; i < res.length(); ++i) overlap |= res[i].isOverlap;
  EXPECT_TRUE(overlap);
  // Tilted circle through (1, 0, 0) and (-1, 0, 0): the common line of the planes.
  res = intersect(unit, ZaGeCircArc3d(ZaGePoint3d(0, 0, 0), ZaGeVector3d(0, 1, 1), 1.0));
  EXPECT_EQ(res.length(), 2u);
  // Parallel planes one unit apart have no common line, so equal circles in them never meet.
  EXPECT_EQ(intersect(unit, ZaGeCircArc3d(ZaGePoint3d(0, 0, 1), ZaGeVector3d(0, 0, 1), 1.0)).length(), 0u);

  const ZaGeLine3d tangent(ZaGePoint3d(0, 1, 0), ZaGeVector3d(1, 0, 0));
  res = intersect(tangent, unit);
  ASSERT_EQ(res.length(), 1u);
  // The looser limit suits a touch: being 1e-6 off in angle moves the point only about 5e-13 away
  // from the line, so the angle itself is poorly determined.
  EXPECT_NEAR(res[0].param2, M_PI / 2, 1e-6);
  // This line pierces the circle's plane at (0.6, 0.8, 0), which is on the circle because 0.36 +
  // 0.64 = 1.
  const ZaGeLine3d through(ZaGePoint3d(0.6, 0.8, -5), ZaGeVector3d(0, 0, 1));
  res = intersect(unit, through);
  ASSERT_EQ(res.length(), 1u);
  EXPECT_NEAR(res[0].param1, std::atan2(0.8, 0.6), 1e-12);
}

TEST(ZaGeCurvesIntersector, GenericSplinePairs) {
  struct Row {
    const char* name;
    ZaGeNurbCurve3d other;
    std::vector<double> t;  // parameters on the parabola y = x^2, ascending
  };
  // x1 is the circle crossing sqrt((sqrt(5) - 1) / 2) and h is 1/sqrt(2). For example, h gives t =
  // (1 - h) / 2 = 0.1464 and (1 + h) / 2 = 0.8536.
  const double x1 = 0.7861513777574233, h = 0.7071067811865475;
  const Row rows[] = {
      {"parabola y = 1 - x^2", bezierCurve({{-1, 0, 0}, {0, 2, 0}, {1, 0, 0}}), {(1 - h) / 2, (1 + h) / 2}},
      {"line y = 0.25", bezierCurve({{-2, 0.25, 0}, {2, 0.25, 0}}), {0.25, 0.75}},
      {"tangent line y = 0", bezierCurve({{-2, 0, 0}, {2, 0, 0}}), {0.5}},
      {"miss", bezierCurve({{-2, -1, 0}, {2, -1, 0}}), {}},
  };
  const ZaGeNurbCurve3d up = parabolaUp();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    bool ok = false;
    const ZaGeCurvesIntersectionArray res = intersect(up, row.other, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(res.length(), row.t.size());
    // Records are compared by index, so they must also arrive in ascending order of the first
    // curve's parameter.
    for (unsigned i = 0; i < res.length(); ++i) {
      EXPECT_FALSE(res[i].isOverlap);
      // At the tangent line an error of 1e-6 in t shifts x by 2e-6 but y by only 4e-12, hence the
      // wider limit here and the tight one on the distance between the points.
      EXPECT_NEAR(res[i].param1, row.t[i], 1e-6);
      EXPECT_NEAR(up.evalPoint(res[i].param1).distanceTo(row.other.evalPoint(res[i].param2)), 0.0, 1e-9);
    }
  }
  // A conic against a spline goes to the generic search too.
  const ZaGeCircArc3d unit(ZaGePoint3d(0, 0, 0), ZaGeVector3d(0, 0, 1), 1.0);
  const ZaGeCurvesIntersectionArray res = intersect(up, unit);
  ASSERT_EQ(res.length(), 2u);
  EXPECT_NEAR(res[0].param1, (1 - x1) / 2, 1e-9);
  EXPECT_NEAR(res[1].param1, (1 + x1) / 2, 1e-9);
  // An unbounded line against a spline.
  const ZaGeLine3d line(ZaGePoint3d(0, 0.25, 0), ZaGeVector3d(1, 0, 0));
  EXPECT_EQ(intersect(line, up).length(), 2u);
}

TEST(ZaGeCurvesIntersector, GenericOverlapAndDisabledSearch) {
  // A straight spline and a segment sharing [2, 4] on the x axis.
  const ZaGeNurbCurve3d straight = bezierCurve({{0, 0, 0}, {4, 0, 0}});
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "reversed" : "same sense");
    const ZaGeLineSeg3d seg = reversed ? ZaGeLineSeg3d(ZaGePoint3d(6, 0, 0), ZaGePoint3d(2, 0, 0))
                                       : ZaGeLineSeg3d(ZaGePoint3d(2, 0, 0), ZaGePoint3d(6, 0, 0));
    const ZaGeCurvesIntersectionArray res = intersect(straight, seg);
    int overlaps = 0;
    for (unsigned i = 0; i < res.length(); ++i) {
      // Point records may accompany the overlap; they are passed over, and only the number of
      // overlaps is fixed.
      if (!res[i].isOverlap) continue;
      ++overlaps;
      EXPECT_NEAR(res[i].range1.lower, 0.5, 1e-9);
      EXPECT_NEAR(res[i].range1.upper, 1.0, 1e-9);
      EXPECT_NEAR(res[i].range2.lower, reversed ? 0.5 : 0.0, 1e-9);
      EXPECT_NEAR(res[i].range2.upper, reversed ? 1.0 : 0.5, 1e-9);
      EXPECT_EQ(res[i].isOpposite, reversed);
    }
    EXPECT_EQ(overlaps, 1);
  }
  // Starts as true so that the false below must come from the run. The parabola does touch this
  // line at the origin, so the empty result means the pair was not handled, not that the curves
  // miss each other.
  bool ok = true;
  EXPECT_EQ(intersect(parabolaUp(), straight, &ok, true).length(), 0u);
  EXPECT_FALSE(ok);
}

TEST(ZaGeCurvesIntersector, CompositePieces) {
  // (0,0)-(1,0)-(1,1): global parameters are arc lengths.
  ZaArray<ZaSharedPtr<ZaGeCurve3d>> list;
  list.append(ZaSharedPtr<ZaGeCurve3d>(new ZaGeLineSeg3d(ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0))));
  list.append(ZaSharedPtr<ZaGeCurve3d>(new ZaGeLineSeg3d(ZaGePoint3d(1, 0, 0), ZaGePoint3d(1, 1, 0))));
  const ZaGeCompositeCurve3d comp(list);
  ZaGeCurvesIntersectionArray res =
      intersect(ZaGeLineSeg3d(ZaGePoint3d(0.5, 0.5, 0), ZaGePoint3d(2, 0.5, 0)), comp);
  ASSERT_EQ(res.length(), 1u);
  // The hit is halfway up the second piece: 1 for the whole first piece plus 0.5.
  EXPECT_NEAR(res[0].param2, 1.5, 1e-12);
  // Through the shared vertex: the second piece's point there is the same one.
  res = intersect(comp, ZaGeLineSeg3d(ZaGePoint3d(0.5, -0.5, 0), ZaGePoint3d(1.5, 0.5, 0)));
  // The segment passes (1, 0) at its middle, where both pieces of the composite have an end.
  // Without merging, the vertex would be counted twice.
  ASSERT_EQ(res.length(), 1u);
  EXPECT_NEAR(res[0].param1, 1.0, 1e-12);
  EXPECT_NEAR(res[0].param2, 0.5, 1e-12);
}

TEST(ZaGeCurveCurveInt3d, ResultWithPlaneNormal) {
  const ZaGeCurveCurveInt3d empty;
  EXPECT_EQ(empty.numIntPoints(), 0);
  EXPECT_TRUE(empty.planeNormal().isEqualTo(ZaGeVector3d(0, 0, 0)));
  // Asking for a point that does not exist gives the origin instead of throwing.
  EXPECT_TRUE(empty.intPoint(0).isEqualTo(ZaGePoint3d::kOrigin));

  // Lines in space: (t, t, t) and (1 - s, s, s) meet at s = t = 0.5.
  const ZaGeLineSeg3d a(ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 1, 1));
  const ZaGeLineSeg3d b(ZaGePoint3d(1, 0, 0), ZaGePoint3d(0, 1, 1));
  ZaGeCurveCurveInt3d x(a, b, ZaGeVector3d(0, 0, 1));
  const ZaGeCurveCurveInt3d y(a, b, ZaGeVector3d(1, 0, 0));
  ASSERT_EQ(x.numIntPoints(), 1);
  ASSERT_EQ(y.numIntPoints(), 1);
  EXPECT_TRUE(x.intPoint(0).isEqualTo(ZaGePoint3d(0.5, 0.5, 0.5)));
  // Both objects hold the same curves and the same point, so the plane normal alone makes them
  // unequal.
  EXPECT_FALSE(x.isEqualTo(y));
  x.changeCurveOrder();
  double p1 = 0, p2 = 0;
  x.getIntParams(0, p1, p2);
  EXPECT_NEAR(p1, 0.5, 1e-12);
  // Both parameters are 0.5, so the exchange shows only in the curve pointer. The object hands
  // back the address it was given, so the segments must outlive it.
  EXPECT_EQ(x.curve1(), &b);
  EXPECT_TRUE(x.planeNormal().isEqualTo(ZaGeVector3d(0, 0, 1)));
  // This query throws even though index 0 is a valid point.
  EXPECT_THROW(x.isTransversal(0), ZaError);
}

// Values no curve pair should hold end the search with an answer.
TEST(ZaGeCurvesIntersector, GenericSearchEndsOnBadInput) {
  const ZaGeNurbCurve3d up = parabolaUp();
  // All control points coincide, so the whole curve is the origin, a point that also lies on the
  // parabola.
  const ZaGeNurbCurve3d point = bezierCurve({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  const ZaGeNurbCurve3d huge = bezierCurve({{-1e12, 0, 0}, {0, 1e12, 0}, {1e12, 0, 0}});
  const double nan = std::nan("");
  struct Row {
    const char* name;
    const ZaGeCurve3d* other;
    ZaGeRange range;
  };
  const Row rows[] = {{"degenerate", &point, ZaGeRange(0, 1)},
                      {"huge", &huge, ZaGeRange(0, 1)},
                      {"NaN range", &up, ZaGeRange(nan, nan)},
                      {"infinite range", &up, ZaGeRange(-HUGE_VAL, HUGE_VAL)}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaGeCurvesIntersector cci;
    cci.setCurve(0, &up, ZaGeRange(0, 1));
    cci.setCurve(1, row.other, row.range, true);
    // The result of run() is not checked: returning at all is part of the test. The finite check
    // then also catches a record left unset, whose param1 would be infinite.
    cci.run();
    for (unsigned i = 0; i < cci.getIntersections().length(); ++i) {
      EXPECT_TRUE(std::isfinite(cci.getIntersections()[i].param1));
    }
  }
}

TEST(ZaGeCurvesIntersector, PolylinePieces) {
  ZaGePoint3dArray v;
  for (const ZaGePoint3d& p : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 1, 0), ZaGePoint3d(2, 0, 0)}) v.append(p);
  // Explicit knots 0, 1, 2 replace arc lengths, so the middle vertex is at 1 although the first
  // leg is sqrt(2) long. The temporary vector lives until the end of this statement, long enough
  // for the knot vector to be built.
  const ZaGePolyline3d poly(ZaGeKnotVector(3, std::vector<double>{0, 1, 2}.data()), v);
  struct Row {
    const char* name;
    double y;
    std::vector<double> params;  // on the polyline
  };
  // At y = 0.5 the line cuts both legs halfway, at 0.5 and 1 + 0.5. At y = 1 it only touches the
  // vertex the legs share, which must count once.
  const Row rows[] = {{"two crossings", 0.5, {0.5, 1.5}}, {"through the middle vertex", 1.0, {1.0}}, {"miss", 2.0, {}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ZaGeLine3d line(ZaGePoint3d(0, row.y, 0), ZaGeVector3d(1, 0, 0));
    const ZaGeCurvesIntersectionArray res = intersect(line, poly);
    ASSERT_EQ(res.length(), row.params.size());
    for (unsigned i = 0; i < res.length(); ++i) EXPECT_NEAR(res[i].param2, row.params[i], 1e-12);
  }
}

}  // namespace zatest_curvesintersector
