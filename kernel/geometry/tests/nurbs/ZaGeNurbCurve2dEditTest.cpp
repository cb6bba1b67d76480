/*
 * Checks edits of a 2D NURBS curve against values known in advance or sampled before the edit.
 * Small builders turn brace lists into the point and knot arrays the constructor takes. The first
 * tests work on curves defined by control points, measuring signed area and comparing split pieces
 * with their parent. The later ones start from fit points, where an edit must show both in the
 * stored fit data and in the evaluated curve. Refused calls are checked too, by their return value
 * and in places by what they leave unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "GeTestSupport.h"
#include "geometry/nurbs/ZaGeNurbCurve2d.h"

namespace zatest_ZaGeNurbCurve2dEditTest {

ZaGePoint2dArray editPts(std::initializer_list<ZaGePoint2d> p) {
  ZaGePoint2dArray a;
  for (const auto& q : p) a.append(q);
  return a;
}

ZaGeKnotVector editKnots(std::initializer_list<double> k) { return ZaGeKnotVector(int(k.size()), k.begin()); }

// The middle weight is cos 45° = sqrt(0.5), which makes this quadratic an exact circular arc from
// (1, 0) to (0, 1).
ZaGeNurbCurve2d editQuarter() {
  ZaGeDoubleArray w;
  for (double x : {1.0, std::sqrt(0.5), 1.0}) w.append(x);
  return ZaGeNurbCurve2d(2, editKnots({0, 0, 0, 1, 1, 1}), editPts({{1, 0}, {1, 1}, {0, 1}}), w);
}

// The quarter arc closed by its chord is the circular segment pi/4 - 1/2;
// reversed it is negative.
TEST(NurbCurve2dEdit, AreaOfSamples) {
  ZaGeNurbCurve2d c = editQuarter();
  double a = 0;
  ASSERT_TRUE(c.area(0, 1, a, ZaGeTol(1e-7, 1e-7)));
  // Sector pi/4 minus triangle 1/2 is about 0.2854, positive because the arc runs
  // counterclockwise.
  EXPECT_NEAR(a, std::acos(-1.0) / 4 - 0.5, 1e-6);
  c.reverseParam();
  ASSERT_TRUE(c.area(0, 1, a, ZaGeTol(1e-7, 1e-7)));
  EXPECT_NEAR(a, -(std::acos(-1.0) / 4 - 0.5), 1e-6);
  // The 7 is a marker: an empty curve has to report failure and leave the output alone.
  double untouched = 7;
  EXPECT_FALSE(ZaGeNurbCurve2d().area(0, 1, untouched));
  EXPECT_EQ(untouched, 7);
}

// Two pieces that together are the curve; at the ends one piece only.
TEST(NurbCurve2dEdit, SplitCurvesKeepTheShape) {
  const ZaGeNurbCurve2d c(3, editKnots({0, 0, 0, 0, 0.4, 1, 1, 1, 1}),
                          editPts({{0, 0}, {1, 2}, {2, -1}, {4, 3}, {5, 0}}));
  ZaGeCurve2d *a = nullptr, *b = nullptr;
  c.getSplitCurves(0.7, a, b);
  std::unique_ptr<ZaGeCurve2d> first(a), second(b);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->type(), ZaGe::kNurbCurve2d);
  for (int i = 0; i <= 1000; ++i) {
    const double t = i / 1000.0;
    SCOPED_TRACE(t);
    // The pieces keep the parent's parameters, [0, 0.7] and [0.7, 1], so the same t is used on
    // both sides without rescaling.
    expectNear((t <= 0.7 ? *first : *second).evalPoint(t), c.evalPoint(t), 1e-9);
  }
  // The earlier pieces already belong to first and second, so both pointers can be reused. The
  // call has to write null into a, which still holds the old address.
  c.getSplitCurves(0.0, a, b);
  std::unique_ptr<ZaGeCurve2d> whole(b);
  EXPECT_EQ(a, nullptr);
  ASSERT_TRUE(whole);
  expectNear(whole->evalPoint(0.5), c.evalPoint(0.5), 1e-12);
}

TEST(NurbCurve2dEdit, FitTangentsToleranceAndPurge) {
  ZaGeNurbCurve2d c(editPts({{0, 0}, {1, 2}, {3, 3}, {4, 0}}));
  ZaGeVector2d s, e;
  EXPECT_FALSE(c.getFitTangents(s, e));
  // One nonzero tangent is enough for getFitTangents to return true afterwards.
  EXPECT_TRUE(c.setFitTangents(ZaGeVector2d(1, 0), ZaGeVector2d(0, 0)));
  EXPECT_TRUE(c.getFitTangents(s, e));
  expectNear(s, ZaGeVector2d(1, 0));
  c.setFitTolerance(ZaGeTol(1e-3, 1e-3));
  ZaGeTol tol(0, 0);
  EXPECT_TRUE(c.getFitTolerance(tol));
  EXPECT_EQ(tol.equalPoint(), 1e-3);
  // Taken before the purge, to show that dropping the fit data leaves the shape as it was.
  const ZaGePoint2d mid = c.evalPoint(0.5 * (c.startParam() + c.endParam()));
  c.purgeFitData();
  EXPECT_EQ(c.numFitPoints(), 0);
  EXPECT_FALSE(c.getFitTolerance(tol));
  expectNear(c.evalPoint(0.5 * (c.startParam() + c.endParam())), mid, 1e-12);
}

// Catches fit edits that keep the old NURBS form or accept bad indexes.
TEST(NurbCurve2dEdit, FitPointEdits) {
  ZaGeNurbCurve2d c(editPts({{0, 0}, {1, 2}, {3, 3}, {4, 0}}));
  // Captures c by reference, so each call tests the curve as the latest edit left it.
  const auto passesThrough = [&](const ZaGePoint2d& p) {
    return c.evalPoint(c.paramOf(p)).distanceTo(p) < 1e-9;
  };
  EXPECT_TRUE(c.setFitPointAt(1, ZaGePoint2d(1, 3)));
  EXPECT_TRUE(passesThrough(ZaGePoint2d(1, 3)));
  // Index 4 equals the number of fit points, so this appends and moves the curve's end.
  EXPECT_TRUE(c.addFitPointAt(4, ZaGePoint2d(6, 1)));
  EXPECT_EQ(c.numFitPoints(), 5);
  expectNear(c.endPoint(), ZaGePoint2d(6, 1), 1e-12);
  EXPECT_TRUE(c.addFitPointAt(0, ZaGePoint2d(0, 0)));  // equal to its neighbour: nothing added
  EXPECT_EQ(c.numFitPoints(), 5);
  EXPECT_TRUE(c.deleteFitPointAt(0));
  expectNear(c.startPoint(), ZaGePoint2d(1, 3), 1e-12);
  const struct {
    int index;
    bool set, add, del;
  } rows[] = {{-1, false, false, false}, {4, false, true, false}, {5, false, false, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.index);
    ZaGeNurbCurve2d d(editPts({{0, 0}, {1, 2}, {3, 3}, {4, 0}}));
    // The order matters: the delete and set are expected to fail for each row, so the add still
    // meets four points. Index 4 is then refused by the first two but accepted by the add, as one
    // past the last point.
    EXPECT_EQ(d.deleteFitPointAt(row.index), row.del);
    EXPECT_EQ(d.setFitPointAt(row.index, ZaGePoint2d(9, 9)), row.set);
    EXPECT_EQ(d.addFitPointAt(row.index, ZaGePoint2d(9, 9)), row.add);
  }
  EXPECT_FALSE(ZaGeNurbCurve2d().addFitPointAt(0, ZaGePoint2d(1, 1)));
}

}  // namespace zatest_ZaGeNurbCurve2dEditTest
