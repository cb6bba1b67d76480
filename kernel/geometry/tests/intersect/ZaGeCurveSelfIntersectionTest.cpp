// Self-intersections of 3D curves. The cubic Bezier (0,0) (2,1.5) (-1,1.5)
// (1,0) crosses itself at (0.5, 0.45) for t = 0.5 -+ sqrt(0.15) (solved
// once with scipy); a parabola and a closed loop without a crossing have
// none.

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/intersect/ZaGeCurveSelfIntersectionDetector.h"
#include "geometry/intersect/ZaGeCurvesGenericIntersector.h"
#include "geometry/intersect/ZaGeCurvesGenericIntersectorInitializer.h"
#include "geometry/intersect/ZaGeCurvesIntersector.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/polylines/ZaGeCompositeCurve3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/polylines/ZaGePolyline3d.h"
#include "geometry/nurbs/ZaGeNurbCurve2d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"

namespace zatest_curveselfintersection {

// Runs the self-intersection detector on curves whose crossings are known from algebra and
// compares parameters and points with them. Two helpers build clamped splines; bezier turns n
// points into degree n - 1 with n zero knots followed by n ones, so the curve runs over [0, 1].
// The detector cases set curve and range, call run() and read the records only afterwards. A
// record lists the parameters that share one point. One further case sends the same cubic with a
// segment through the curve-curve intersector, where both parameters must survive as separate
// records.
ZaGeNurbCurve3d bezier(std::initializer_list<ZaGePoint3d> p) {
  ZaGePoint3dArray pts;
  for (const auto& q : p) pts.append(q);
  const int n = int(p.size());
  ZaGeDoubleArray k;
  for (int i = 0; i < 2 * n; ++i) k.append(i < n ? 0.0 : 1.0);
  return ZaGeNurbCurve3d(n - 1, ZaGeKnotVector(k.length(), k.asArrayPtr()), pts);
}

// Eight control points of degree 3 need 8 + 3 + 1 = 12 knots. The four equal knots at either end
// make the curve start and stop exactly on its first and last control points, which are both the
// origin, so it closes between t = 5 and t = 0.
ZaGeNurbCurve3d closedLoop() {
  ZaGePoint3dArray pts;
  for (const ZaGePoint3d& q : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(4, -1, 0), ZaGePoint3d(6, 2, 0), ZaGePoint3d(5, 5, 0),
                               ZaGePoint3d(2, 6, 0), ZaGePoint3d(-1, 4, 0), ZaGePoint3d(-2, 1, 0), ZaGePoint3d(0, 0, 0)}) {
    pts.append(q);
  }
  const double k[] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 5, 5, 5};
  return ZaGeNurbCurve3d(3, ZaGeKnotVector(12, k), pts);
}

}  // namespace zatest_curveselfintersection
namespace zatest_curveselfintersection {

TEST(ZaGeCurveSelfIntersection, CrossingsOfSplines) {
  const ZaGeNurbCurve3d crossing = bezier({{0, 0, 0}, {2, 1.5, 0}, {-1, 1.5, 0}, {1, 0, 0}});
  const ZaGeNurbCurve3d parabola = bezier({{-1, 1, 0}, {0, -1, 0}, {1, 1, 0}});
  const ZaGeNurbCurve3d loop = closedLoop();
  struct Row {
    const char* name;
    const ZaGeNurbCurve3d* curve;
    ZaGeRange range;
    bool stopAtFirst;
    unsigned records;
  };
  // The crossing needs both t = 0.1127 and t = 0.8873 inside the range. [0, 0.8] holds only the
  // first, so there is nothing to pair it with and no record is expected. The reversed range
  // covers the same stretch as (0, 1) and must give the same pair.
  const Row rows[] = {{"crossing cubic", &crossing, ZaGeRange(0, 1), false, 1},
                      {"crossing cubic, reversed range, first only", &crossing, ZaGeRange(1, 0), true, 1},
                      {"range short of the crossing", &crossing, ZaGeRange(0, 0.8), false, 0},
                      {"parabola", &parabola, ZaGeRange(0, 1), false, 0},
                      {"closed loop: its junction is no crossing", &loop, ZaGeRange(0, 5), false, 0}};
  const double s = std::sqrt(0.15);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaGeCurveSelfIntersectionDetector3d d;
    d.setCurve(row.curve, row.range);
    d.setTolerance(ZaGeTol(1e-10));
    d.setStopAtFirstFoundIntersection(row.stopAtFirst);
    ASSERT_TRUE(d.run());
    const auto& found = d.getSelfIntersections();
    // Stops the case on a wrong count, because found[0] is read below.
    ASSERT_EQ(found.length(), row.records);
    if (row.records == 0) continue;
    ASSERT_EQ(found[0].params.length(), 2u);
    // The order of the two parameters within a record is not relied on, so they are sorted before
    // comparing.
    const double lo = std::min(found[0].params[0], found[0].params[1]);
    const double hi = std::max(found[0].params[0], found[0].params[1]);
    EXPECT_NEAR(lo, 0.5 - s, 1e-9);
    EXPECT_NEAR(hi, 0.5 + s, 1e-9);
    EXPECT_LT(found[0].point.distanceTo(ZaGePoint3d(0.5, 0.45, 0)), 1e-9);
  }
  // No curve, or a range that never ends: refused or nothing to find.
  ZaGeCurveSelfIntersectionDetector3d none;
  EXPECT_FALSE(none.run());
  ZaGeCurveSelfIntersectionDetector3d nan;
  // With a NaN bound the return value of run() is left open; only the absence of records is
  // required.
  nan.setCurve(&crossing, ZaGeRange(std::nan(""), 1));
  nan.run();
  EXPECT_TRUE(nan.getSelfIntersections().isEmpty());
}


TEST(ZaGeCurveSelfIntersection, CrossingOnTheOtherCurveIsKnownTwice) {
  // The vertical segment through the crossing (0.5, 0.45): with the extended
  // mode and self-intersections the crossing is a known point at both of
  // the cubic's parameters, two separate records, and both reach the result.
  const ZaGeNurbCurve3d crossing = bezier({{0, 0, 0}, {2, 1.5, 0}, {-1, 1.5, 0}, {1, 0, 0}});
  const ZaGeLineSeg3d seg(ZaGePoint3d(0.5, -1, 0), ZaGePoint3d(0.5, 2, 0));
  // The segment climbs 3 units from y = -1, so y = 0.45 lies at (0.45 + 1) / 3 = 0.4833 on it.
  const double s = std::sqrt(0.15), onSeg = 1.45 / 3;
  ZaGeCurvesGenericIntersector g;
  ZaGeCurvesGenericIntersectorInitializer init(g, ZaGeTol(1e-10), true);
  const ZaGeRange r0(0, 1), r1(0, 1);
  const ZaGeCurve3d* curves[2] = {&crossing, &seg};
  const ZaGeRange* ranges[2] = {&r0, &r1};
  init.initCurves(curves, ranges, false, true);
  ASSERT_EQ(init.points().length(), 2u);
  ASSERT_EQ(init.intersections().length(), 2u);
  for (unsigned i = 0; i < 2; ++i) {
    // Both 0.1127 and 0.8873 are s away from 0.5, so this holds whichever record comes first.
    EXPECT_NEAR(std::fabs(init.intersections()[i].param1 - 0.5), s, 1e-9);
    EXPECT_NEAR(init.intersections()[i].param2, onSeg, 1e-9);
  }
  ZaGeCurvesIntersector cci;
  cci.setCurve(0, &crossing, r0);
  cci.setCurve(1, &seg, r1);
  cci.setExtendedAlgorithm(true);
  cci.setDetectSelfIntersections(true);
  ASSERT_TRUE(cci.run());
  int atCrossing = 0;
  for (unsigned i = 0; i < cci.getIntersections().length(); ++i) {
    const ZaGeCurvesIntersection& r = cci.getIntersections()[i];
    // The cubic also meets the segment at t = 0.5, in (0.5, 1.125). That crossing is 0 away from
    // the middle parameter, not s, so it stays out of the count, as overlaps do.
    if (!r.isOverlap && std::fabs(std::fabs(r.param1 - 0.5) - s) < 1e-9) ++atCrossing;
  }
  EXPECT_EQ(atCrossing, 2);
}

TEST(ZaGeCurveSelfIntersection, TwoDimensionalCurve) {
  ZaGePoint2dArray pts;
  for (const ZaGePoint2d& q : {ZaGePoint2d(0, 0), ZaGePoint2d(2, 1.5), ZaGePoint2d(-1, 1.5), ZaGePoint2d(1, 0)}) {
    pts.append(q);
  }
  const double k[] = {0, 0, 0, 0, 1, 1, 1, 1};
  const ZaGeNurbCurve2d crossing(3, ZaGeKnotVector(8, k), pts);
  ZaGeCurveSelfIntersectionDetector2d d;
  // No tolerance is set here, so the detector's default has to bring the point within 1e-9.
  d.setCurve(&crossing, ZaGeRange(0, 1));
  ASSERT_TRUE(d.run());
  ASSERT_EQ(d.getSelfIntersections().length(), 1u);
  EXPECT_LT(d.getSelfIntersections()[0].point.distanceTo(ZaGePoint2d(0.5, 0.45)), 1e-9);
  ZaGeCurveSelfIntersectionDetector2d none;
  EXPECT_FALSE(none.run());
}

TEST(ZaGeCurveSelfIntersection, PolylineAndCompositeThroughTheirBoundingPoints) {
  // The chain (0,0) (2,0) (2,1) (1,-1) crosses itself at (1.5, 0): at
  // length 1.5 on its first leg and 3 + sqrt(5)/2 on its last. The
  // polyline is searched over its vertices; the composite has no bounding
  // points of its own and is searched through its NURBS form.
  const ZaGePoint3d v[] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, -1, 0}};
  ZaGePoint3dArray pts;
  for (const ZaGePoint3d& p : v) pts.append(p);
  const ZaGePolyline3d poly(pts);
  ZaArray<ZaSharedPtr<ZaGeCurve3d>> legs;
  for (int i = 0; i < 3; ++i) legs.append(ZaSharedPtr<ZaGeCurve3d>(new ZaGeLineSeg3d(v[i], v[i + 1])));
  const ZaGeCompositeCurve3d chain(legs);
  // The legs are 2, 1 and sqrt(5) long, so the chain ends at about 5.236. The crossing is the
  // midpoint of the last leg, at about 4.118.
  const double end = 3.0 + std::sqrt(5.0);
  ASSERT_TRUE(chain.type() == ZaGe::kCompositeCrv3d);
  // The casts give the braced list a single element type; two different pointer types would not
  // compile here.
  for (const ZaGeCurve3d* c : {static_cast<const ZaGeCurve3d*>(&poly), static_cast<const ZaGeCurve3d*>(&chain)}) {
    SCOPED_TRACE(c->type());
    ZaGeCurveSelfIntersectionDetector3d d;
    d.setCurve(c, ZaGeRange(0, end));
    d.setTolerance(ZaGeTol(1e-10));
    ASSERT_TRUE(d.run());
    const auto& found = d.getSelfIntersections();
    // Neighbouring legs also meet at their shared vertices, at lengths 2 and 3; those joints must
    // not appear as records.
    ASSERT_EQ(found.length(), 1u);
    ASSERT_EQ(found[0].params.length(), 2u);
    EXPECT_NEAR(std::min(found[0].params[0], found[0].params[1]), 1.5, 1e-9);
    EXPECT_NEAR(std::max(found[0].params[0], found[0].params[1]), 3.0 + std::sqrt(5.0) / 2, 1e-9);
    EXPECT_LT(found[0].point.distanceTo(ZaGePoint3d(1.5, 0, 0)), 1e-9);
  }
}

}  // namespace zatest_curveselfintersection
