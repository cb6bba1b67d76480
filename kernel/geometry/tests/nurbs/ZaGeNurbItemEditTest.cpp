// Single-item edits of NURBS curves, through the 2D curve (which does them
// on its 3D curve): weights, one knot or control point, and control points
// added or removed with a knot; and what they do to fit data.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeNotImplemented.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/basics/ZaGeScale3d.h"
#include "geometry/nurbs/ZaGeNurbCurve2d.h"
#include "geometry/nurbs/ZaGeNurbCurve2dImpl.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"

namespace zatest_nurbitemedit {

// Degree 3 is fixed, so the caller must pass n + 4 knots: 8 for four points, 10 for six. The
// points zigzag between y = 0 and y = 1, as in (0,0), (1,1), (2,0), (3,1), which lets a test tell
// neighbours apart by position.
ZaGeNurbCurve2d cubic(std::vector<double> k, int n) {
  ZaGePoint2dArray pts;
  for (int i = 0; i < n; ++i) pts.append(ZaGePoint2d(i, (i % 2) ? 1.0 : 0.0));
  return ZaGeNurbCurve2d(3, ZaGeKnotVector(int(k.size()), k.data()), pts);
}

// Collects the knots so that a test can compare count, order and values in one exact vector
// comparison.
std::vector<double> knotsOf(const ZaGeNurbCurve2d& c) {
  std::vector<double> out;
  for (int i = 0; i < c.numKnots(); ++i) out.push_back(c.knotAt(i));
  return out;
}

}  // namespace zatest_nurbitemedit
namespace zatest_nurbitemedit {

TEST(ZaGeNurbItemEdit, WeightsAndSingleItems) {
  ZaGeNurbCurve2d c = cubic({0, 0, 0, 0, 1, 1, 1, 1}, 4);
  // The first weight set on a plain curve makes the whole curve rational; the points not named get
  // weight 1, as the check on index 3 shows.
  c.setWeightAt(0, 2.0);
  ASSERT_TRUE(c.isRational());
  ASSERT_EQ(c.numWeights(), 4);
  EXPECT_EQ(c.weightAt(0), 2.0);
  EXPECT_EQ(c.weightAt(3), 1.0);
  EXPECT_THROW(c.setWeightAt(4, 1.0), ZaError);
  // On a curve that is already rational this keeps the existing weights, so weight 1 stays 1.0.
  // The plain curve d below does take 3.0.
  c.makeRational(3.0);
  EXPECT_EQ(c.weightAt(1), 1.0);

  ZaGeNurbCurve2d d = cubic({0, 0, 0, 0, 1, 1, 1, 1}, 4);
  d.makeRational(3.0);
  EXPECT_EQ(d.weightAt(2), 3.0);

  // Going from the last knot down keeps the vector non-decreasing after each call: 0 0 0 0 1 1 1
  // 2, then 0 0 0 0 1 1 2 2, and so on. Starting at index 4 would put a 2 before the remaining 1s.
  d.setKnotAt(7, 2.0).setKnotAt(6, 2.0).setKnotAt(5, 2.0).setKnotAt(4, 2.0);
  ZaGeInterval range;
  d.getInterval(range);
  EXPECT_EQ(range.upperBound(), 2.0);
  EXPECT_THROW(d.setKnotAt(8, 0.0), ZaError);
  // The end knot occurs four times, so the cubic ends exactly in its last control point and
  // endPoint must follow the edit.
  d.setControlPointAt(3, ZaGePoint2d(5, 5));
  EXPECT_TRUE(d.endPoint().isEqualTo(ZaGePoint2d(5, 5)));
  EXPECT_THROW(d.setControlPointAt(4, ZaGePoint2d()), ZaError);
}

TEST(ZaGeNurbItemEdit, AddAndDeleteControlPoints) {
  struct Row {
    double t;
    bool added;
    int index;  // where the new point lands
  };
  // The indices agree with the knot averages of the four old points, 0, 1/3, 2/3 and 1: 0.5 lies
  // between the second and third, giving index 2, and 0.2 between the first and second, giving
  // index 1. Both ends of the range are refused.
  const Row rows[] = {{0.5, true, 2}, {0.2, true, 1}, {0.0, false, -1}, {1.0, false, -1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.t);
    ZaGeNurbCurve2d c = cubic({0, 0, 0, 0, 1, 1, 1, 1}, 4);
    EXPECT_EQ(c.addControlPointAt(row.t, ZaGePoint2d(9, 9)), row.added);
    if (!row.added) {
      EXPECT_EQ(c.numControlPoints(), 4);
      continue;
    }
    ASSERT_EQ(c.numControlPoints(), 5);
    EXPECT_TRUE(c.controlPointAt(row.index).isEqualTo(ZaGePoint2d(9, 9)));
    // Exactly one knot joins with the point, keeping knots = points + degree + 1, here 9 = 5 + 3 +
    // 1.
    EXPECT_EQ(knotsOf(c), (std::vector<double>{0, 0, 0, 0, row.t, 1, 1, 1, 1}));
  }
  ZaGeNurbCurve2d six = cubic({0, 0, 0, 0, 1, 2, 3, 3, 3, 3}, 6);
  // Six points become five and ten knots become nine. The interior knot 1 goes, while the four
  // zeros stay, so the curve still starts in its first control point, now the old second one (1,
  // 1).
  ASSERT_TRUE(six.deleteControlPointAt(0));
  EXPECT_EQ(knotsOf(six), (std::vector<double>{0, 0, 0, 0, 2, 3, 3, 3, 3}));
  EXPECT_TRUE(six.controlPointAt(0).isEqualTo(ZaGePoint2d(1, 1)));
  // Only indices 0 to 4 remain after the deletion. A bad index here returns false, whereas
  // setControlPointAt throws.
  EXPECT_FALSE(six.deleteControlPointAt(5));
  ZaGeNurbCurve2d four = cubic({0, 0, 0, 0, 1, 1, 1, 1}, 4);
  EXPECT_FALSE(four.deleteControlPointAt(0));  // a cubic needs four points
  EXPECT_EQ(four.numControlPoints(), 4);
}

TEST(ZaGeNurbItemEdit, FitDataAfterEdits) {
  ZaGePoint2dArray fit;
  for (const ZaGePoint2d& p : {ZaGePoint2d(0, 0), ZaGePoint2d(1, 2), ZaGePoint2d(3, 1), ZaGePoint2d(4, 3)}) {
    fit.append(p);
  }
  // A moved control point leaves fit data derived from the new points.
  ZaGeNurbCurve2d moved(fit);
  // Control point 0 is also the start of the curve, so the first derived fit point has to move
  // from (0, 0) to (-1, 0) with it.
  moved.setControlPointAt(0, ZaGePoint2d(-1, 0));
  ZaGePoint2d first;
  ASSERT_TRUE(moved.getFitPointAt(0, first));
  EXPECT_TRUE(first.isEqualTo(ZaGePoint2d(-1, 0)));
  // A new weight drops them for good.
  ZaGeNurbCurve2d weighted(fit);
  weighted.setWeightAt(1, 2.0);
  EXPECT_FALSE(weighted.getFitPointAt(0, first));
  // The 3D curve answers the same way.
  ZaGeNurbCurve3d c3(3, ZaGeKnotVector(8, std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}.data()), [] {
    ZaGePoint3dArray p;
    for (int i = 0; i < 4; ++i) p.append(ZaGePoint3d(i, 0, i));
    return p;
  }());
  EXPECT_TRUE(c3.addControlPointAt(0.5, ZaGePoint3d(1, 1, 1)));
  EXPECT_EQ(c3.numControlPoints(), 5);
}

TEST(ZaGeNurbItemEdit, TransformsKeepOrDropFitData) {
  ZaGePoint3dArray fit;
  for (const ZaGePoint3d& p : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 2, 0), ZaGePoint3d(3, 1, 0)}) fit.append(p);
  const ZaGeVector3d t0(1, 0, 0), t1(0, 2, 0);
  ZaGeNurbCurve3d turned(fit, t0, t1, true, true);
  // The fit point (1, 2, 0) turns to (-2, 1, 0) and doubles to (-4, 2, 0). The end tangents are
  // only turned: (0, 2, 0) becomes (-2, 0, 0), not (-4, 0, 0).
  turned.transformBy(ZaGeMatrix3d::scaling(2.0) * ZaGeMatrix3d::rotation(M_PI / 2, ZaGeVector3d::kZAxis));
  ASSERT_EQ(turned.numFitPoints(), 3);
  ZaGePoint3d p;
  ASSERT_TRUE(turned.getFitPointAt(1, p));
  EXPECT_TRUE(p.isEqualTo(ZaGePoint3d(-4, 2, 0)));
  ZaGeVector3d s, e;
  ASSERT_TRUE(turned.getFitTangents(s, e));
  EXPECT_TRUE(s.isEqualTo(ZaGeVector3d(0, 1, 0)));  // turned, old length
  EXPECT_TRUE(e.isEqualTo(ZaGeVector3d(-2, 0, 0)));

  // A non-uniform scale derives new fit data from the scaled control points.
  ZaGeNurbCurve3d stretched(fit, t0, t1, true, true);
  // The middle is recomputed from the curve's own range before and after the scale. An affine map
  // of the control points maps the curve points the same way, so y there must triple.
  const ZaGePoint3d mid = stretched.evalPoint(0.5 * (stretched.startParam() + stretched.endParam()));
  stretched.transformBy(ZaGeMatrix3d::scaling(ZaGeScale3d(1, 3, 1)));
  const ZaGePoint3d moved = stretched.evalPoint(0.5 * (stretched.startParam() + stretched.endParam()));
  EXPECT_NEAR(moved.y, 3 * mid.y, 1e-9);
  ASSERT_TRUE(stretched.getFitPointAt(0, p));
  EXPECT_TRUE(p.isEqualTo(ZaGePoint3d(0, 0, 0)));
}

TEST(ZaGeNurbItemEdit, CurveMadeAs2dStaysInItsPlane) {
  // The 3D curve of a 2D curve moves in its plane and counts as planar,
  // whatever z its points hold; its 3D form moves in space.
  ZaGeNurbCurve3d flat = cubic({0, 0, 0, 0, 1, 1, 1, 1}, 4).nurbImpl().curve3d();
  flat.setControlPointAt(0, ZaGePoint3d(0, 0, 5));
  flat.transformBy(ZaGeMatrix3d::translation(ZaGeVector3d(1, 2, 3)));
  // The shift adds 1 and 2 to x and y, but z stays 5 instead of becoming 8.
  EXPECT_TRUE(flat.controlPointAt(0).isEqualTo(ZaGePoint3d(1, 2, 5)));
  ZaGePlane plane;
  EXPECT_TRUE(flat.isPlanar(plane));

  ZaGeEntity3d* lifted = cubic({0, 0, 0, 0, 1, 1, 1, 1}, 4).convertTo3d();
  // convertTo3d hands back a base pointer that the test owns and deletes through lifted; space is
  // only a typed view of the same object.
  auto* space = static_cast<ZaGeNurbCurve3d*>(lifted);
  space->transformBy(ZaGeMatrix3d::translation(ZaGeVector3d(1, 2, 3)));
  EXPECT_TRUE(space->controlPointAt(0).isEqualTo(ZaGePoint3d(1, 2, 3)));
  // The other three points lie at z = 3 after the shift and are not collinear, so a point at z = 9
  // takes the curve out of every plane.
  space->setControlPointAt(1, ZaGePoint3d(1, 1, 9));
  EXPECT_FALSE(space->isPlanar(plane));
  delete lifted;
}

TEST(ZaGeNurbItemEdit, EvaluateBeyondThreeDerivatives) {
  // B(t) of the cubic through (0,0), (1,1), (2,0), (3,1): B''' = 6 (P3 - 3 P2 + 3 P1 - P0).
  const ZaGeNurbCurve2d c = cubic({0, 0, 0, 0, 1, 1, 1, 1}, 4);
  // Six entries hold the position and derivatives 1 to 5. Filling them with 7 first proves that
  // the orders above the degree are written as zero and not just skipped.
  ZaGeVector2d d[6];
  for (ZaGeVector2d& v : d) v.set(7, 7);
  c.nurbImpl().evaluate(0.5, 5, d);
  // At t = 0.5 the Bezier weights are 1/8, 3/8, 3/8, 1/8: x = (3 + 6 + 3) / 8 = 1.5 and y = (3 +
  // 1) / 8 = 0.5.
  EXPECT_TRUE(d[0].isEqualTo(ZaGeVector2d(1.5, 0.5)));
  EXPECT_TRUE(d[3].isEqualTo(ZaGeVector2d(0, 24)));
  EXPECT_TRUE(d[4].isEqualTo(ZaGeVector2d(0, 0)));
  EXPECT_TRUE(d[5].isEqualTo(ZaGeVector2d(0, 0)));
}

TEST(ZaGeNurbItemEdit, FitDataOfHighDegreeAndKinkedCurves) {
  // A quartic Bezier: fit data of its cubic Hermite form, the curve kept.
  ZaGePoint3dArray q;
  for (const ZaGePoint3d& p : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 2, 0), ZaGePoint3d(2, -1, 1), ZaGePoint3d(3, 2, 0),
                               ZaGePoint3d(4, 0, 0)}) {
    q.append(p);
  }
  ZaGeNurbCurve3d quartic(4, ZaGeKnotVector(10, std::vector<double>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1}.data()), q);
  ASSERT_TRUE(quartic.nurbImpl().buildFitData(ZaGe::kChord));
  EXPECT_EQ(quartic.degree(), 4);
  // The fourth difference of the y values 0, 2, -1, 2, 0 is -22, so the curve is a true quartic,
  // and one cubic piece between the ends cannot reproduce it. At least one interior fit point is
  // needed.
  ASSERT_GE(quartic.numFitPoints(), 3);
  for (int i = 0; i < quartic.numFitPoints(); ++i) {
    ZaGePoint3d p;
    ASSERT_TRUE(quartic.getFitPointAt(i, p));
    // A fit point is read without its parameter, so paramOf finds the nearest place on the curve
    // and the distance there measures the error.
    EXPECT_LT(p.distanceTo(quartic.evalPoint(quartic.paramOf(p))), 1e-6) << i;
  }
  ZaGeVector3d s, e;
  ASSERT_TRUE(quartic.getFitTangents(s, e));
  EXPECT_TRUE(s.isEqualTo(ZaGeVector3d(4, 8, 0), ZaGeTol(1e-6)));  // 4 (P1 - P0)
  EXPECT_TRUE(e.isEqualTo(ZaGeVector3d(4, -8, 0), ZaGeTol(1e-6)));
  EXPECT_FALSE(quartic.hasFitKinks());

  // A cubic with a triple knot at 1: two pieces of fit data, the corner a fit point.
  ZaGePoint3dArray k;
  for (const ZaGePoint3d& p : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 1, 0), ZaGePoint3d(2, 1, 0), ZaGePoint3d(3, 0, 0),
                               ZaGePoint3d(3, 1, 0), ZaGePoint3d(4, 2, 0), ZaGePoint3d(5, 2, 0)}) {
    k.append(p);
  }
  // At degree 3 a triple knot leaves only the position continuous. The curve passes through
  // control point 3, arriving along (1, -1, 0) and leaving along (0, 1, 0).
  ZaGeNurbCurve3d kinked(3, ZaGeKnotVector(11, std::vector<double>{0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}.data()), k);
  ASSERT_TRUE(kinked.nurbImpl().buildFitData(ZaGe::kChord));
  EXPECT_TRUE(kinked.hasFitKinks());
  // Each side of the corner is a single cubic span, so the start, the corner and the end are
  // enough.
  ASSERT_EQ(kinked.numFitPoints(), 3);
  ZaGePoint3d corner;
  ASSERT_TRUE(kinked.getFitPointAt(1, corner));
  EXPECT_TRUE(corner.isEqualTo(ZaGePoint3d(3, 0, 0)));
}

// Pins the exception type for both the 2D curve and the 3D curve behind it; implementing either
// query means changing this test.
TEST(ZaGeNurbItemEdit, DiscontinuityParametersAreNotAvailable) {
  const ZaGeNurbCurve2d c = cubic({0, 0, 0, 0, 1, 1, 1, 1}, 4);
  ZaGeDoubleArray params;
  EXPECT_THROW(c.getParamsOfC1Discontinuity(params), ZaError_GeNotImplemted);
  EXPECT_THROW(c.nurbImpl().curve3d().getParamsOfG1Discontinuity(params), ZaError_GeNotImplemted);
}

TEST(ZaGeNurbItemEdit, ModifyPositionAndTangent) {
  // A cubic of 7 points on knots 0 0 0 0 1 2 3 4 4 4 4, plain and with
  // uneven weights, and a polyline of the same points; t = 1.5 lies in one
  // span, whose degree + 1 points alone may move.
  const double k[] = {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4};
  ZaGePoint3dArray pts;
  for (int i = 0; i < 7; ++i) pts.append(ZaGePoint3d(i, (i % 2) ? 1.0 : 0.0, 0.1 * i));
  const ZaGeNurbCurve3d plain(3, ZaGeKnotVector(11, k), pts);
  const double k1[] = {0, 0, 1, 2, 3, 4, 5, 6, 6};
  const ZaGeNurbCurve3d linear(1, ZaGeKnotVector(9, k1), pts);
  ZaGeNurbCurve3d rational = plain;
  rational.makeRational(1.0);
  // On the span from 1 to 2 only points 1 to 4 act. Both uneven weights lie among them, so the
  // derivative condition really depends on the weights.
  rational.setWeightAt(3, 2.5).setWeightAt(4, 0.5);
  const ZaGePoint3d target(2.0, 3.0, -1.0);
  const ZaGeVector3d slope(1.0, -2.0, 0.5);
  struct Row {
    const char* name;
    const ZaGeNurbCurve3d* curve;
    const ZaGeVector3d* d;
  };
  for (const Row& row : {Row{"point", &plain, nullptr}, Row{"point and derivative", &plain, &slope},
                         Row{"rational, point and derivative", &rational, &slope},
                         Row{"degree 1, point and derivative", &linear, &slope}}) {
    SCOPED_TRACE(row.name);
    // Edits a copy, because the source curve is the baseline for counting moved points and is
    // shared between rows.
    ZaGeNurbCurve3d c = *row.curve;
    ASSERT_TRUE(c.modifyPositionAndTangent(1.5, target, row.d));
    EXPECT_LT(c.evalPoint(1.5).distanceTo(target), 1e-12);
    if (row.d) {
      ZaGeVector3dArray der;
      c.evalPoint(1.5, 1, der);
      EXPECT_LT((der[0] - *row.d).length(), 1e-11);
    }
    int moved = 0;
    for (int i = 0; i < 7; ++i) moved += c.controlPointAt(i) != row.curve->controlPointAt(i);
    // A cubic span is governed by 4 points; a larger count would mean the edit reached beyond the
    // span of t = 1.5.
    EXPECT_LE(moved, 4);
    EXPECT_EQ(c.numKnots(), row.curve->numKnots());
  }
  // Refused, curve unchanged: non-finite input.
  ZaGeNurbCurve3d c = plain;
  const ZaGeVector3d nanSlope(std::nan(""), 0, 0);
  EXPECT_FALSE(c.modifyPositionAndTangent(1.5, ZaGePoint3d(std::nan(""), 0, 0), nullptr));
  EXPECT_FALSE(c.modifyPositionAndTangent(1.5, target, &nanSlope));
  EXPECT_FALSE(c.modifyPositionAndTangent(std::nan(""), target, nullptr));
  // The three refused calls ran on the same curve, so this one comparison covers them all.
  EXPECT_TRUE(c.isEqualTo(plain));
}

}  // namespace zatest_nurbitemedit
