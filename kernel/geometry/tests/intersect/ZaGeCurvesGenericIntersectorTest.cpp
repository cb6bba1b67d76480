// The numeric curve-curve path: known meeting points collected before the
// search, the windows of infinite lines, the width of meeting points, the
// joining of overlap pieces cut at inner knots, and the overlap check after
// closed-form cases. Widths come from the geometry: a crossing at speed s
// is about eqPt / s wide on each side, a tangential touch of y = x^2 with
// y = 0 about sqrt(eqPt) in x.

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/rx/ZaError.h"
#include "geometry/intersect/ZaGeCurvesGenericIntersector.h"
#include "geometry/intersect/ZaGeCurvesGenericIntersectorInitializer.h"
#include "geometry/intersect/ZaGeCurvesIntersector.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"

namespace zatest_curvesgenericintersector {

ZaGeNurbCurve3d spline(int degree, std::initializer_list<double> knots, std::initializer_list<ZaGePoint3d> p) {
  ZaGePoint3dArray pts;
  for (const auto& q : p) pts.append(q);
  ZaGeDoubleArray k;
  for (double v : knots) k.append(v);
  return ZaGeNurbCurve3d(degree, ZaGeKnotVector(k.length(), k.asArrayPtr()), pts);
}

// y = x^2 over x in [-1, 1], t = (x + 1) / 2.
ZaGeNurbCurve3d parabola() { return spline(2, {0, 0, 0, 1, 1, 1}, {{-1, 1, 0}, {0, -1, 0}, {1, 1, 0}}); }

// The x axis from 0 to 3 with inner knots at 1 and 2 (parameter = x).
ZaGeNurbCurve3d axisPolyline() {
  return spline(1, {0, 0, 1, 2, 3, 3}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
}

struct Prepared {
  ZaGeCurvesGenericIntersector g;
  ZaGeCurvesGenericIntersectorInitializer init{g, ZaGeTol(1e-10), false};
};

void prepare(Prepared& p, const ZaGeCurve3d& a, const ZaGeRange& ra, const ZaGeCurve3d& b, const ZaGeRange& rb,
             bool extended) {
  const ZaGeCurve3d* curves[2] = {&a, &b};
  const ZaGeRange* ranges[2] = {&ra, &rb};
  p.init.initCurves(curves, ranges, false, extended);
}

void setPair(ZaGeCurvesIntersector& cci, const ZaGeCurve3d& a, const ZaGeRange& ra, const ZaGeCurve3d& b,
             const ZaGeRange& rb) {
  cci.setCurve(0, &a, ra);
  cci.setCurve(1, &b, rb);
}

}  // namespace zatest_curvesgenericintersector
namespace zatest_curvesgenericintersector {

TEST(ZaGeCurvesGenericInitializer, KnownPointsFromEnds) {
  const ZaGeNurbCurve3d axis = axisPolyline();
  struct Row {
    const char* name;
    ZaGeLineSeg3d other;
    std::vector<std::pair<double, double>> pairs;
  };
  const Row rows[] = {
      {"shared end, counted once", ZaGeLineSeg3d(ZaGePoint3d(3, 0, 0), ZaGePoint3d(3, 2, 0)), {{3.0, 0.0}}},
      {"end on the other's inside", ZaGeLineSeg3d(ZaGePoint3d(1.5, -1, 0), ZaGePoint3d(1.5, 0, 0)), {{1.5, 1.0}}},
      {"both ends of the segment inside", ZaGeLineSeg3d(ZaGePoint3d(1, 0, 0), ZaGePoint3d(2, 0, 0)),
       {{1.0, 0.0}, {2.0, 1.0}}},
      {"apart", ZaGeLineSeg3d(ZaGePoint3d(0, 1, 0), ZaGePoint3d(3, 1, 0)), {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Prepared p;
    prepare(p, axis, ZaGeRange(0, 3), row.other, ZaGeRange(0, 1), false);
    const ZaGeCurvesIntersectionArray& got = p.init.intersections();
    ASSERT_EQ(got.length(), row.pairs.size());
    ASSERT_EQ(p.g.inheritedPoints().length(), row.pairs.size());
    for (unsigned i = 0; i < got.length(); ++i) {
      EXPECT_NEAR(got[i].param1, row.pairs[i].first, 1e-9);
      EXPECT_NEAR(got[i].param2, row.pairs[i].second, 1e-9);
    }
  }
}

TEST(ZaGeCurvesGenericInitializer, InfiniteLineWindows) {
  // The parabola's box is [-1, 1] x [-1, 1]: centre (0, 0), diagonal 2
  // sqrt(2); the line y = 0.25 with direction (2, 0, 0) is cut to
  // [-h, h], h = 0.75 * 2 sqrt(2) / 2.
  const ZaGeNurbCurve3d up = parabola();
  const ZaGeLine3d line(ZaGePoint3d(0, 0.25, 0), ZaGeVector3d(2, 0, 0));
  const double h = 0.75 * std::sqrt(2.0);
  {
    Prepared p;
    prepare(p, line, ZaGeRange(-1e100, 1e100), up, ZaGeRange(0, 1), true);
    EXPECT_NEAR(p.g.range(0).lower, -h, 1e-9);
    EXPECT_NEAR(p.g.range(0).upper, h, 1e-9);
  }
  {
    SCOPED_TRACE("range ending before the window: nothing collected");
    Prepared p;
    prepare(p, line, ZaGeRange(100, 200), up, ZaGeRange(0, 1), true);
    EXPECT_EQ(p.init.intersections().length(), 0u);
    EXPECT_EQ(p.g.range(0).lower, 100.0);
  }
  {
    SCOPED_TRACE("two unbounded lines stay unbounded");
    const ZaGeLine3d other(ZaGePoint3d(0, 0, 0), ZaGeVector3d(0, 1, 0));
    Prepared p;
    prepare(p, line, ZaGeRange(-1e100, 1e100), other, ZaGeRange(-1e100, 1e100), true);
    EXPECT_EQ(p.g.range(0).upper, 1e100);
    EXPECT_EQ(p.g.range(1).upper, 1e100);
  }
}

TEST(ZaGeCurvesGenericIntersector, PointWidths) {
  const ZaGeTol tol(1e-10);
  const ZaArray<ZaGeCurvesGenericIntersector::AddedCurve> none;
  // Segments of speed 2 crossing at right angles at parameter 0.5 each.
  const ZaGeLineSeg3d sx(ZaGePoint3d(-1, 0, 0), ZaGePoint3d(1, 0, 0));
  const ZaGeLineSeg3d sy(ZaGePoint3d(0, -1, 0), ZaGePoint3d(0, 1, 0));
  const ZaGeRange unit(0, 1);
  struct Row {
    const char* name;
    bool enlarge;
    double eq;  // the tolerance the widths are made of
  };
  for (const Row& row : {Row{"plain", false, 1e-10}, Row{"enlarged by the parameter tolerance", true, 1.1e-9}}) {
    SCOPED_TRACE(row.name);
    const auto w = ZaGeCurvesGenericIntersector::estimateIntersectionPointWidth(&sx, &sy, unit, unit, 0.5, 0.5, none,
                                                                                0, 0, row.enlarge, tol, 1e-9);
    for (const ZaGeRange& r : {w.range0, w.range1}) {
      EXPECT_GT(0.5 - r.lower, row.eq / 2);
      EXPECT_LE(0.5 - r.lower, row.eq);
      EXPECT_GT(r.upper - 0.5, row.eq / 2);
      EXPECT_LE(r.upper - 0.5, row.eq);
    }
  }
  // A tangential touch is far wider: y = x^2 stays within 1e-10 of y = 0
  // for |x| < 1e-5, that is |t - 0.5| < 5e-6 on the parabola.
  const ZaGeNurbCurve3d up = parabola();
  const ZaGeLineSeg3d axis(ZaGePoint3d(-2, 0, 0), ZaGePoint3d(2, 0, 0));
  const auto touch = ZaGeCurvesGenericIntersector::estimateIntersectionPointWidth(&up, &axis, unit, unit, 0.5, 0.5,
                                                                                  none, 0, 0, false, tol, 1e-9);
  EXPECT_GT(touch.range0.upper - 0.5, 2e-6);
  EXPECT_LT(touch.range0.upper - 0.5, 1e-5);
  // At the end of a range that side stays put.
  const auto atEnd = ZaGeCurvesGenericIntersector::estimateIntersectionPointWidth(&sx, &sy, ZaGeRange(0.5, 1), unit,
                                                                                  0.5, 0.5, none, 0, 0, false, tol,
                                                                                  1e-9);
  EXPECT_EQ(atEnd.range0.lower, 0.5);
}

TEST(ZaGeCurvesGenericIntersector, OverlapPiecesJoinAcrossInnerKnots) {
  // The degree-1 spline along the x axis has knots at x = 1 and x = 2 on the
  // segment from x = -1 to x = 4 (parameter (x + 1) / 5): the search cuts
  // the overlap there, the extended mode joins the three pieces into one
  // and drops the points at the inner knots.
  const ZaGeNurbCurve3d axis = axisPolyline();
  const ZaGeLineSeg3d seg(ZaGePoint3d(-1, 0, 0), ZaGePoint3d(4, 0, 0));
  {
    Prepared p;
    prepare(p, axis, ZaGeRange(0, 3), seg, ZaGeRange(0, 1), true);
    p.g.run();
    EXPECT_EQ(p.g.numCurves(), 3u);
  }
  for (bool self : {false, true}) {
    SCOPED_TRACE(self ? "self-intersection mode" : "plain");
    ZaGeCurvesIntersector cci;
    setPair(cci, axis, ZaGeRange(0, 3), seg, ZaGeRange(0, 1));
    cci.setExtendedAlgorithm(true);
    cci.setDetectSelfIntersections(self);
    // Points at special points stay in self-intersection mode unless asked.
    cci.setSkipEndPointsFromResult(self);
    ASSERT_TRUE(cci.run());
    const ZaGeCurvesIntersectionArray& res = cci.getIntersections();
    int overlaps = 0;
    for (unsigned i = 0; i < res.length(); ++i) {
      if (res[i].isOverlap) {
        ++overlaps;
        EXPECT_NEAR(res[i].range1.lower, 0.0, 1e-9);
        EXPECT_NEAR(res[i].range1.upper, 3.0, 1e-9);
        EXPECT_NEAR(res[i].range2.lower, 0.2, 1e-9);
        EXPECT_NEAR(res[i].range2.upper, 0.8, 1e-9);
        EXPECT_FALSE(res[i].isOpposite);
      } else {
        EXPECT_FALSE(self);
        EXPECT_TRUE(std::fabs(res[i].param1) < 1e-9 || std::fabs(res[i].param1 - 3) < 1e-9) << res[i].param1;
      }
    }
    EXPECT_EQ(overlaps, 1);
  }
}

TEST(ZaGeCurvesIntersector, WidthsOfClosedFormPoints) {
  const ZaGeLineSeg3d sx(ZaGePoint3d(-1, 0, 0), ZaGePoint3d(1, 0, 0));
  const ZaGeLineSeg3d sy(ZaGePoint3d(0, -1, 0), ZaGePoint3d(0, 1, 0));
  ZaGeCurvesIntersector cci;
    setPair(cci, sx, ZaGeRange(0, 1), sy, ZaGeRange(0, 1));
  cci.setEnableIntersectionWidthsEstimation(true, false);
  ASSERT_TRUE(cci.run());
  ASSERT_EQ(cci.getIntersections().length(), 1u);
  const ZaGeCurvesIntersection& r = cci.getIntersections()[0];
  EXPECT_LT(r.range1.lower, 0.5);
  EXPECT_GT(r.range1.upper, 0.5);
  EXPECT_LT(r.range1.upper - r.range1.lower, 1e-9);
  // A range of zero length cannot be measured: the run fails.
  ZaGeCurvesIntersector flat;
    setPair(flat, sx, ZaGeRange(0.5, 0.5), sy, ZaGeRange(0, 1));
  flat.setEnableIntersectionWidthsEstimation(true, false);
  EXPECT_FALSE(flat.run());
}

TEST(ZaGeCurvesIntersector, GenericOverlapCheckAfterClosedForm) {
  // Two segments from the origin at an angle of 1.6e-10 whose far ends are
  // 8e-11 apart: the closed form sees one crossing, the check between the
  // known end points sees that they coincide within the tolerance.
  const ZaGeLineSeg3d a(ZaGePoint3d(0, 0, 0), ZaGePoint3d(0.5, 0, 0));
  const ZaGeLineSeg3d b(ZaGePoint3d(0, 0, 0), ZaGePoint3d(0.5, 8e-11, 0));
  for (bool check : {false, true}) {
    SCOPED_TRACE(check ? "with the check" : "without");
    ZaGeCurvesIntersector cci;
    setPair(cci, a, ZaGeRange(0, 1), b, ZaGeRange(0, 1));
    cci.setDetectGenericOverlap(check);
    ASSERT_TRUE(cci.run());
    int overlaps = 0;
    for (unsigned i = 0; i < cci.getIntersections().length(); ++i) overlaps += cci.getIntersections()[i].isOverlap;
    EXPECT_EQ(overlaps, check ? 1 : 0);
  }
}

TEST(ZaGeCurvesGenericIntersector, BadInputEnds) {
  const ZaGeNurbCurve3d up = parabola();
  const double nan = std::nan("");
  struct Row {
    const char* name;
    ZaGeRange range;
    ZaGeTol tol;
  };
  const Row rows[] = {{"NaN range", ZaGeRange(nan, 1), ZaGeTol(1e-10)},
                      {"open range", ZaGeRange(0, 1e100), ZaGeTol(1e-10)},
                      {"tolerance not set", ZaGeRange(0, 1), ZaGeTol(-1, -1)}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaGeCurvesGenericIntersector g;
    g.setCurve(0, &up, ZaGeRange(0, 1), false);
    g.setCurve(1, &up, row.range, false);
    g.setTolerance(row.tol, 1e-9);
    EXPECT_THROW(g.run(), ZaError);
  }
  // The extended mode with self-intersections walks and projects around
  // special points: huge curves and non-finite ranges still end.
  const ZaGeNurbCurve3d huge = spline(2, {0, 0, 0, 0.5, 1, 1, 1}, {{-1e12, 0, 0}, {0, 1e12, 0}, {1e12, 0, 0},
                                                                  {0, -1e12, 0}});
  for (const ZaGeRange& r : {ZaGeRange(0, 1), ZaGeRange(nan, 1), ZaGeRange(0, HUGE_VAL)}) {
    ZaGeCurvesIntersector cci;
    setPair(cci, huge, r, up, ZaGeRange(0, 1));
    cci.setExtendedAlgorithm(true);
    cci.setDetectSelfIntersections(true);
    cci.run();
    for (unsigned i = 0; i < cci.getIntersections().length(); ++i) {
      EXPECT_FALSE(std::isnan(cci.getIntersections()[i].param1));
    }
  }
  const ZaArray<ZaGeCurvesGenericIntersector::AddedCurve> none;
  const auto w = ZaGeCurvesGenericIntersector::estimateIntersectionPointWidth(
      &up, &up, ZaGeRange(0, 1), ZaGeRange(0, 1), nan, 1e300, none, 0, 0, true, ZaGeTol(1e-10), 1e-9);
  EXPECT_FALSE(w.range0.lower == 0.5);
}

}  // namespace zatest_curvesgenericintersector
