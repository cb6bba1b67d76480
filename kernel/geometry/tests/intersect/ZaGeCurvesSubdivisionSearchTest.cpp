// The subdivision search of the generic curve-curve path, through the 3D
// front end on spline pairs. Expected parameters were computed once with
// scipy (BSpline evaluation, fsolve / brentq refinement of chord crossings)
// and are kept here as tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/rx/ZaError.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/intersect/ZaGeCurveSelfIntersectionDetector.h"
#include "geometry/intersect/ZaGeCurvesGenericIntersector.h"
#include "geometry/intersect/ZaGeCurvesIntersector.h"
#include "geometry/intersect/ZaGeCurvesIntersector2d.h"
#include "geometry/intersect/ZaGeGeometryIntersectorSettings.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"

namespace zatest_curvessubdivisionsearch {

ZaGeNurbCurve3d makeSpline(int degree, const std::vector<double>& knots, const std::vector<ZaGePoint3d>& points) {
  ZaGePoint3dArray pts;
  for (const auto& q : points) pts.append(q);
  ZaGeDoubleArray k;
  for (double v : knots) k.append(v);
  return ZaGeNurbCurve3d(degree, ZaGeKnotVector(k.length(), k.asArrayPtr()), pts);
}

// A uniform cubic spline over [0, 11] wiggling between y = -2 and y = 2.
ZaGeNurbCurve3d wiggle() {
  std::vector<double> knots = {0, 0, 0};
  for (int i = 0; i < 12; ++i) knots.push_back(i);
  for (int i = 0; i < 3; ++i) knots.push_back(11);
  std::vector<ZaGePoint3d> pts;
  for (int i = 0; i < 14; ++i) pts.emplace_back(i, i == 0 || i == 13 ? 0.0 : (i % 2 ? 2.0 : -2.0), 0.0);
  return makeSpline(3, knots, pts);
}

// A quadratic spline rising gently across the wiggles.
ZaGeNurbCurve3d riser() {
  return makeSpline(2, {0, 0, 0, 0.3, 1, 1, 1}, {{-0.5, -0.6, 0}, {4, -0.2, 0}, {9, 0.4, 0}, {13.5, 0.5, 0}});
}

// y = x^3 - x for x = -1.5 + 3t, t in [0, 1].
ZaGeNurbCurve3d cubic() {
  return makeSpline(3, {0, 0, 0, 0, 1, 1, 1, 1},
                    {{-1.5, -1.875, 0}, {-0.5, 3.875, 0}, {0.5, -3.875, 0}, {1.5, 1.875, 0}});
}

// The line y = -0.25 x - 0.25, tangent to the cubic at x = 0.5 and crossing
// it at x = -1, parametrised as a quadratic (not linear in x).
ZaGeNurbCurve3d tangentLine() {
  return makeSpline(2, {0, 0, 0, 1, 1, 1}, {{-2, 0.25, 0}, {0, -0.25, 0}, {1.5, -0.625, 0}});
}

struct Found {
  std::vector<std::pair<double, double>> points;
  std::vector<ZaGeCurvesIntersection> overlaps;
};

Found intersect(const ZaGeCurve3d& a, const ZaGeRange& ra, const ZaGeCurve3d& b, const ZaGeRange& rb,
                bool extended = false) {
  ZaGeCurvesIntersector cci;
  cci.setCurve(0, &a, ra);
  cci.setCurve(1, &b, rb);
  cci.setTolerance(ZaGeTol(1e-10));
  cci.setExtendedAlgorithm(extended);
  EXPECT_TRUE(cci.run());
  Found f;
  for (unsigned i = 0; i < cci.getIntersections().length(); ++i) {
    const ZaGeCurvesIntersection& r = cci.getIntersections()[i];
    if (r.isOverlap) {
      f.overlaps.push_back(r);
    } else {
      f.points.emplace_back(r.param1, r.param2);
    }
  }
  std::sort(f.points.begin(), f.points.end());
  return f;
}

void expectPoints(const Found& f, const std::vector<std::pair<double, double>>& want, double tol) {
  ASSERT_EQ(f.points.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(f.points[i].first, want[i].first, tol);
    EXPECT_NEAR(f.points[i].second, want[i].second, tol);
  }
}

}  // namespace zatest_curvessubdivisionsearch
namespace zatest_curvessubdivisionsearch {

TEST(ZaGeCurvesSubdivisionSearch, ManyCrossingsOfTwoSplines) {
  const std::vector<std::pair<double, double>> want = {
      {1.056743777742794, 0.0923747764908608}, {1.197487969122861, 0.09947545510200237},
      {2.611740599533952, 0.1686678439744553}, {3.430847336576984, 0.2163879714083831},
      {4.509435395811908, 0.3009433579639972}, {5.548315659316136, 0.4026799002352228},
      {6.40964685432318, 0.484051434315275},   {7.643047264510271, 0.5963781894724609},
      {8.330947086171475, 0.6570739342283134}};
  const ZaGeNurbCurve3d a = wiggle(), b = riser();
  for (bool extended : {false, true}) {
    SCOPED_TRACE(extended ? "extended" : "plain");
    expectPoints(intersect(a, ZaGeRange(0, 11), b, ZaGeRange(0, 1), extended), want, 1e-9);
  }
  // Swapped, the parameters swap.
  std::vector<std::pair<double, double>> swapped;
  for (const auto& p : want) swapped.emplace_back(p.second, p.first);
  std::sort(swapped.begin(), swapped.end());
  expectPoints(intersect(b, ZaGeRange(0, 1), a, ZaGeRange(0, 11)), swapped, 1e-9);
}

TEST(ZaGeCurvesSubdivisionSearch, CircleAgainstSpline) {
  // The circle about (5.2, 0.3) of radius 1.2 (angle from +x) against the
  // wiggle: pieces of the circle are bounded by its arc control points.
  const ZaGeCircArc3d circle(ZaGePoint3d(5.2, 0.3, 0), ZaGeVector3d::kZAxis, ZaGeVector3d::kXAxis, 1.2, 0,
                             2 * M_PI);
  const ZaGeNurbCurve3d a = wiggle();
  const Found f = intersect(a, ZaGeRange(0, 11), circle, ZaGeRange(0, 2 * M_PI));
  expectPoints(f, {{3.259004627370161, 3.81104310331403}, {4.933471011491996, 5.369997491563551}}, 1e-9);
}

TEST(ZaGeCurvesSubdivisionSearch, TangentContactAndCrossing) {
  // Touch at x = 0.5, crossing at x = -1. A touch within 1e-10 is only
  // determined to about sqrt(1e-10 / curvature) in the parameter.
  const ZaGeNurbCurve3d c = cubic(), l = tangentLine();
  const Found f = intersect(c, ZaGeRange(0, 1), l, ZaGeRange(0, 1));
  ASSERT_EQ(f.points.size(), 2u);
  EXPECT_NEAR(f.points[0].first, 0.16666666666666666, 1e-9);
  EXPECT_NEAR(f.points[0].second, 0.25834261322605856, 1e-9);
  EXPECT_NEAR(f.points[1].first, 0.6666666666666666, 1e-4);
  EXPECT_NEAR(f.points[1].second, 0.6833752096446002, 1e-4);
  EXPECT_TRUE(f.overlaps.empty());
  // The same line moved down by 1e-3 misses the touch.
  ZaGeNurbCurve3d below = tangentLine();
  below.transformBy(ZaGeMatrix3d::translation(ZaGeVector3d(0, -1e-3, 0)));
  const Found g = intersect(c, ZaGeRange(0, 1), below, ZaGeRange(0, 1));
  ASSERT_EQ(g.points.size(), 1u);
  EXPECT_NEAR(g.points[0].first, 1.0 / 6.0, 1e-3);
}

TEST(ZaGeCurvesSubdivisionSearch, NearParallelPieces) {
  // A piece of the wiggle as a curve of its own, lying on it within the
  // tolerance, is one overlap; moved off by 100 tolerances it meets nothing,
  // though the two run side by side for most of the wiggle's length.
  const ZaGeNurbCurve3d a = wiggle();
  ZaGeNurbCurve3d piece = wiggle();
  piece.hardTrimByParams(2.5, 6.25);
  struct Row {
    const char* name;
    double shift;
    size_t overlaps;
  };
  for (const Row& row : {Row{"on it", 3e-11, 1}, Row{"off it", 1e-8, 0}}) {
    SCOPED_TRACE(row.name);
    ZaGeNurbCurve3d b = piece;
    b.transformBy(ZaGeMatrix3d::translation(ZaGeVector3d(0, 0, row.shift)));
    const Found f = intersect(a, ZaGeRange(0, 11), b, ZaGeRange(2.5, 6.25));
    ASSERT_EQ(f.overlaps.size(), row.overlaps);
    if (!row.overlaps) {
      EXPECT_TRUE(f.points.empty());
    }
    if (row.overlaps) {
      // The ends of the overlap stay as points unless asked to be skipped.
      expectPoints(f, {{2.5, 2.5}, {6.25, 6.25}}, 1e-9);
      EXPECT_NEAR(f.overlaps[0].range1.lower, 2.5, 1e-9);
      EXPECT_NEAR(f.overlaps[0].range1.upper, 6.25, 1e-9);
    }
  }
}

TEST(ZaGeCurvesSubdivisionSearch, CurvesMeetingOnlyAtEnds) {
  const ZaGeNurbCurve3d a = wiggle();  // from (0, 0) to (13, 0)
  struct Row {
    const char* name;
    ZaGeNurbCurve3d other;
    std::pair<double, double> at;
  };
  const Row rows[] = {
      {"end to start", makeSpline(2, {0, 0, 0, 1, 1, 1}, {{13, 0, 0}, {14, 3, 0}, {16, 1, 0}}), {11.0, 0.0}},
      {"start to start", makeSpline(2, {0, 0, 0, 2, 2, 2}, {{-3, -1, 0}, {-1, -3, 0}, {0, 0, 0}}), {0.0, 2.0}},
      {"start on its inside", makeSpline(2, {0, 0, 0, 1, 1, 1}, {{-1, 1, 0}, {1, 0, 0}, {-1, -1, 0}}),
       {0.0, 0.5}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaGeInterval iv;
    row.other.getInterval(iv);
    const Found f = intersect(a, ZaGeRange(0, 11), row.other, ZaGeRange(iv.lowerBound(), iv.upperBound()));
    expectPoints(f, {row.at}, 1e-9);
  }
}

TEST(ZaGeCurvesSubdivisionSearch, EndsOnBadInput) {
  // Every run ends: huge coordinates, a curve shrunk to a point, a spline
  // crossing itself along the other, a tolerance far below the coordinates'
  // resolution. Results carry numbers only.
  const ZaGeNurbCurve3d a = wiggle();
  ZaGeNurbCurve3d huge = wiggle();
  huge.transformBy(ZaGeMatrix3d::scaling(1e150));
  const ZaGeNurbCurve3d point = makeSpline(2, {0, 0, 0, 1, 1, 1}, {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}});
  const ZaGeNurbCurve3d same = wiggle();
  struct Row {
    const char* name;
    const ZaGeNurbCurve3d* other;
    ZaGeTol tol;
  };
  const Row rows[] = {{"huge", &huge, ZaGeTol(1e-10)},
                      {"point", &point, ZaGeTol(1e-10)},
                      {"identical", &same, ZaGeTol(1e-10)},
                      {"tolerance below resolution", &same, ZaGeTol(1e-300)}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaGeInterval iv;
    row.other->getInterval(iv);
    for (bool self : {false, true}) {
      ZaGeCurvesIntersector cci;
      cci.setCurve(0, &a, ZaGeRange(0, 11));
      cci.setCurve(1, row.other, ZaGeRange(iv.lowerBound(), iv.upperBound()));
      cci.setTolerance(row.tol);
      cci.setExtendedAlgorithm(self);
      cci.setDetectSelfIntersections(self);
      cci.run();
      for (unsigned i = 0; i < cci.getIntersections().length(); ++i) {
        EXPECT_TRUE(std::isfinite(cci.getIntersections()[i].param1));
        EXPECT_TRUE(std::isfinite(cci.getIntersections()[i].param2));
      }
    }
    // The self-intersection search of the same curve ends too.
    ZaGeCurveSelfIntersectionDetector3d d;
    d.setCurve(row.other, ZaGeRange(iv.lowerBound(), iv.upperBound()));
    d.setTolerance(row.tol);
    d.run();
    for (unsigned i = 0; i < d.getSelfIntersections().length(); ++i) {
      EXPECT_TRUE(std::isfinite(d.getSelfIntersections()[i].params[0]));
    }
  }
}

TEST(ZaGeCurvesSubdivisionSearch, CutsAtInheritedPoints) {
  // Without inherited points each curve is searched whole; three inherited
  // points at one parameter of a curve fail the run outside the
  // self-intersection mode.
  const ZaGeNurbCurve3d a = wiggle(), b = riser();
  {
    ZaGeCurvesGenericIntersector g;
    g.setCurve(0, &a, ZaGeRange(0, 11), false);
    g.setCurve(1, &b, ZaGeRange(0, 1), false);
    g.setTolerance(ZaGeTol(1e-10), 1e-9);
    g.run();
    ASSERT_EQ(g.breakRanges(0).length(), 1u);
    EXPECT_EQ(g.breakRanges(0)[0].lower, 0.0);
    EXPECT_EQ(g.breakRanges(0)[0].upper, 11.0);
    EXPECT_EQ(g.numPoints(), 9u);
  }
  for (bool self : {false, true}) {
    ZaGeCurvesGenericIntersector g;
    g.setCurve(0, &a, ZaGeRange(0, 11), false);
    g.setCurve(1, &a, ZaGeRange(0, 11), false);
    g.setTolerance(ZaGeTol(1e-10), 1e-9);
    g.enableDetectSelfIntersections(self);
    for (double t : {1.0, 2.0, 3.0}) g.addInheritedPoint(5.0, t, ZaGePoint3d(), nullptr);
    if (self) {
      EXPECT_NO_THROW(g.run());
    } else {
      EXPECT_THROW(g.run(), ZaError);
    }
  }
}

TEST(ZaGeCurvesSubdivisionSearch, SettingsRecord) {
  ZaGeGeometryIntersectorSettings all;
  EXPECT_TRUE(all.genericAlgorithm && all.analyticCases);
  EXPECT_EQ(all.zeroCurveLength, -1.0);
  all.setTolerance(ZaGeTol(1e-7))
      .setZeroCurveLength(2.0)
      .setRecognizeInput(true)
      .setSkipEndPointsFromResult(true)
      .setSkipCalculationCurves2d(true)
      .setUniqueCurves(true)
      .setGenericAlgorithm(false)
      .setAnalyticCases(false)
      .setAnalyticCasesValidation(true)
      .setDetectSelfIntersections(true)
      .setUnboundedMode(true)
      .setExtendedAlgorithm(true)
      .setIntersectionWidthsEstimation(true, true)
      .setDetectGenericOverlap(true)
      .setIntersectWithBoundaryWithTolerance(true);
  ZaGeCurvesIntersector cci;
  cci.setSettings(all);
  const ZaGeGeometryIntersectorSettings got = cci.getSettings();
  EXPECT_EQ(got.tolerance.equalPoint(), 1e-7);
  EXPECT_TRUE(got.recognizeInput && got.skipEndPointsFromResult && got.analyticCasesValidation &&
              got.detectSelfIntersections && got.unboundedMode && got.extendedAlgorithm && got.estimateWidth &&
              got.widenRanges && got.detectGenericOverlap);
  EXPECT_FALSE(got.genericAlgorithm || got.analyticCases);
  // Members of other engines are not the curve intersector's.
  EXPECT_FALSE(got.skipCalculationCurves2d || got.uniqueCurves || got.intersectWithBoundaryWithTolerance);
  EXPECT_EQ(got.zeroCurveLength, -1.0);
  ZaGeCurvesIntersector2d cci2;
  cci2.setSettings(all);
  const ZaGeGeometryIntersectorSettings got2 = cci2.getSettings();
  EXPECT_EQ(got2.tolerance.equalPoint(), 1e-7);
  EXPECT_TRUE(got2.skipEndPointsFromResult && got2.detectSelfIntersections && got2.unboundedMode &&
              got2.extendedAlgorithm && got2.estimateWidth && got2.widenRanges);
  EXPECT_FALSE(got2.recognizeInput || got2.detectGenericOverlap || got2.analyticCasesValidation);
  EXPECT_TRUE(got2.genericAlgorithm && got2.analyticCases);
  // clear keeps the tolerance default and sets both algorithm switches.
  all.clear(false);
  EXPECT_FALSE(all.genericAlgorithm || all.analyticCases || all.recognizeInput);
  EXPECT_EQ(all.zeroCurveLength, -1.0);

  // The record drives a run: skipping end points drops the ends of an
  // overlap.
  const ZaGeNurbCurve3d a = wiggle();
  ZaGeNurbCurve3d piece = wiggle();
  piece.hardTrimByParams(2.5, 6.25);
  ZaGeCurvesIntersector run;
  run.setCurve(0, &a, ZaGeRange(0, 11));
  run.setCurve(1, &piece, ZaGeRange(2.5, 6.25));
  run.setSettings(ZaGeGeometryIntersectorSettings().setSkipEndPointsFromResult(true));
  ASSERT_TRUE(run.run());
  ASSERT_EQ(run.getIntersections().length(), 1u);
  EXPECT_TRUE(run.getIntersections()[0].isOverlap);
}

}  // namespace zatest_curvessubdivisionsearch
