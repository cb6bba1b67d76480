// The 2D composite curve: arc-length parametrisation over its sub-curves,
// the mapping to and from sub-curve parameters, evaluation, motions and
// the queries that visit the sub-curves.

#include <gtest/gtest.h>

#include <cmath>

#include "GeTestSupport.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/polylines/ZaGeCompositeCurve2d.h"
#include "geometry/polylines/ZaGeCompositeCurve2dImpl.h"
#include "geometry/polylines/ZaGeCompositeCurve3d.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/curves/ZaGeLine2d.h"
#include "geometry/curves/ZaGeLine2dImpl.h"
#include "geometry/curves/ZaGeLine3dImpl.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/nurbs/ZaGeNurbCurve2d.h"

namespace zatest_compositecurve2d {

// Builds short chains of segments, arcs and NURBS pieces with known lengths, so that a global
// parameter, the arc length from the start of the chain, can be worked out by hand and compared.
// The helpers make the chains, and expectMapping checks how one global parameter splits into a
// piece index and a parameter on that piece. The chain helpers create new segments on every call,
// so a test that moves its chain leaves other tests alone. Errors show up in two ways: as a thrown
// ZaError, or as codes gathered by a RecordingHook that has to be in scope before the call that
// reports.
ZaSharedPtr<ZaGeCurve2d> seg(double x0, double y0, double x1, double y1) {
  return ZaSharedPtr<ZaGeCurve2d>(new ZaGeLineSeg2d(ZaGePoint2d(x0, y0), ZaGePoint2d(x1, y1)));
}

// (0,0)-(1,0), (1,0)-(1,2): lengths 1 and 2.
ZaGeCurve2dPtrArray ell() {
  ZaGeCurve2dPtrArray list;
  list.append(seg(0, 0, 1, 0));
  list.append(seg(1, 0, 1, 2));
  return list;
}

// The unit square, closed, length 4.
ZaGeCurve2dPtrArray square() {
  ZaGeCurve2dPtrArray list;
  list.append(seg(0, 0, 1, 0));
  list.append(seg(1, 0, 1, 1));
  list.append(seg(1, 1, 0, 1));
  list.append(seg(0, 1, 0, 0));
  return list;
}

ZaGeInterval intervalOf(const ZaGeCurve2d& c) {
  ZaGeInterval r;
  c.getInterval(r);
  return r;
}

// The local value is in the piece's own parameter, not in length: on a segment 0.5 is the middle,
// however long the segment is.
struct MapRow {
  double global;
  int index;
  double local;
};

void expectMapping(const ZaGeCompositeCurve2d& c, const MapRow& row) {
  SCOPED_TRACE(row.global);
  // Starts at -2, which no row expects, so a mapping that leaves the index unset fails the second
  // check.
  int index = -2;
  EXPECT_NEAR(c.globalToLocalParam(row.global, index), row.local, 1e-12);
  EXPECT_EQ(index, row.index);
}

}  // namespace zatest_compositecurve2d
namespace zatest_compositecurve2d {

// A joint belongs to the piece that ends there: 1 maps to piece 0 at local 1, not to piece 1 at
// local 0. Outside the chain the end pieces are extended. Global 4 lies 3 past the start of piece
// 1, whose length is 2, which gives local 3 / 2 = 1.5 and the point (1, 3).
TEST(ZaGeCompositeCurve2d, OpenChainMapsJointsToTheEndingPieceAndExtendsItsEnds) {
  const ZaGeCompositeCurve2d c(ell());
  const ZaGeInterval r = intervalOf(c);
  EXPECT_EQ(r.lowerBound(), 0.0);
  EXPECT_NEAR(r.upperBound(), 3.0, 1e-12);
  EXPECT_TRUE(r.isBounded());
  // Local parameters of a segment run 0..1 over its length.
  for (const MapRow& row : {MapRow{0.5, 0, 0.5}, MapRow{1, 0, 1}, MapRow{2, 1, 0.5}, MapRow{3, 1, 1},
                            MapRow{4, 1, 1.5}, MapRow{-1, 0, -1}, MapRow{0, 0, 0}}) {
    expectMapping(c, row);
  }
  // The way back adds the lengths before the piece: 1 + 0.5 * 2 = 2.
  EXPECT_NEAR(c.localToGlobalParam(0.5, 1), 2.0, 1e-12);
  expectNear(c.evalPoint(4.0), ZaGePoint2d(1, 3));
  expectNear(c.evalPoint(-1.0), ZaGePoint2d(-1, 0));
  // The length is signed, so swapping the two parameters gives -2.
  EXPECT_DOUBLE_EQ(c.length(1, 3), 2.0);
  EXPECT_DOUBLE_EQ(c.length(3, 1), -2.0);
}

// One turn is 4 long, so 5.5 and -2.5 both come down to 1.5, the middle of piece 1. 5 comes down
// to 1, a joint, and goes to piece 0, which ends there. 4 itself is not wrapped to 0 but stays at
// the end of piece 3. The row 4e15 + 1.5 is still exact in a double, and it is so many turns away
// that taking them off one at a time would not finish in reasonable time.
TEST(ZaGeCompositeCurve2d, ClosedChainWrapsParametersByWholeTurns) {
  const ZaGeCompositeCurve2d c(square());
  for (const MapRow& row : {MapRow{5.5, 1, 0.5}, MapRow{-2.5, 1, 0.5}, MapRow{5, 0, 1}, MapRow{4, 3, 1},
                            MapRow{4e15 + 1.5, 1, 0.5}}) {
    expectMapping(c, row);
  }
  // Parameters no turn can reach end without a hang.
  int index = -2;
  // Just returning is the requirement here, so no result is checked. At 1e300 adding or
  // subtracting 4 leaves a double unchanged, and NaN fails ordered comparisons, so a loop that
  // steps by turns could run forever or stop at once.
  c.globalToLocalParam(1e300, index);
  c.globalToLocalParam(-1e300, index);
  c.globalToLocalParam(std::nan(""), index);
}

TEST(ZaGeCompositeCurve2d, ZeroLengthSegmentsLeaveTheListOtherKindsStay) {
  ZaGeCurve2dPtrArray list;
  list.append(seg(0, 0, 1, 0));
  list.append(seg(1, 0, 1, 0));
  list.append(seg(1, 0, 1, 2));
  ZaGeCompositeCurve2d c(list);
  // The zero-length middle segment is taken out of the curve's own list, which leaves two pieces.
  EXPECT_EQ(c.getCurveList().length(), 2u);
  EXPECT_EQ(list.length(), 3u);  // the caller's list is not changed

  // A degree 1 NURBS curve with both control points at (1, 0) has zero length too, but it is not a
  // line segment and therefore stays as a piece.
  ZaGeKnotVector knots;
  for (double k : {0.0, 0.0, 1.0, 1.0}) knots.append(k);
  ZaGePoint2dArray pts;
  pts.append(ZaGePoint2d(1, 0));
  pts.append(ZaGePoint2d(1, 0));
  list.setAt(1, ZaSharedPtr<ZaGeCurve2d>(new ZaGeNurbCurve2d(1, knots, pts)));
  c.setCurveList(list);
  ASSERT_EQ(c.getCurveList().length(), 3u);
  // The pieces are 1, 0 and 2 long and end at 1, 1 and 3. Global 1.5 is 0.5 into piece 2, so local
  // is 0.5 / 2 = 0.25. At 1.0 pieces 0 and 1 both end, and the first of them answers.
  expectMapping(c, {1.5, 2, 0.25});
  expectMapping(c, {1.0, 0, 1.0});
}

// An unbounded line has no arc length to add to the chain. The constructor reports this once
// through the hook and still returns, so the hook has to be declared before the curve.
TEST(ZaGeCompositeCurve2d, UnboundedSubCurveIsInvalidInput) {
  RecordingHook hook;
  ZaGeCurve2dPtrArray list;
  list.append(seg(0, 0, 1, 0));
  list.append(ZaSharedPtr<ZaGeCurve2d>(new ZaGeLine2d(ZaGePoint2d(1, 0), ZaGeVector2d(0, 1))));
  ZaGeCompositeCurve2d c(list);
  ASSERT_EQ(RecordingHook::codes().size(), 1u);
  EXPECT_EQ(RecordingHook::codes()[0], eInvalidInput);
}

// The segment is 3 long, so the parameter lies pi / 2 into an arc of radius 2. That is an angle of
// pi / 4 from its start at -pi / 2, which gives the point at -pi / 4. By arc length the first
// derivative has length 1 and the second 1 / 2, pointing at the centre; derivatives by the arc's
// angle would both have length 2.
TEST(ZaGeCompositeCurve2d, EvaluatesTangentAndCurvatureByArcLength) {
  ZaGeCurve2dPtrArray list;
  list.append(seg(-1, -2, 2, -2));
  list.append(ZaSharedPtr<ZaGeCurve2d>(new ZaGeCircArc2d(ZaGePoint2d(2, 0), 2.0, -M_PI / 2, M_PI / 2)));
  const ZaGeCompositeCurve2d c(list);
  ZaGeVector2dArray d;
  const ZaGePoint2d p = c.evalPoint(3.0 + M_PI / 2, 2, d);  // a quarter along the half circle
  expectNear(p, ZaGePoint2d(2 + std::sqrt(2.0), -std::sqrt(2.0)));
  ASSERT_EQ(d.length(), 2u);
  EXPECT_NEAR(d[0].length(), 1.0, 1e-12);
  EXPECT_NEAR(d[1].length(), 0.5, 1e-9);
  EXPECT_NEAR(d[1].normal().dotProduct((ZaGePoint2d(2, 0) - p).normal()), 1.0, 1e-9);
  // Two derivatives are accepted for this curve, three are refused with an exception.
  EXPECT_THROW(c.evalPoint(1.0, 3, d), ZaError);

  // The default constructor yields one segment of length 1 from the origin along x, not an empty
  // chain.
  const ZaGeCompositeCurve2d unit;
  EXPECT_EQ(unit.getCurveList().length(), 1u);
  EXPECT_NEAR(intervalOf(unit).upperBound(), 1.0, 1e-15);
  expectNear(unit.evalPoint(0.25, 1, d), ZaGePoint2d(0.25, 0));
  expectNear(d[0], ZaGeVector2d(1, 0));
}

TEST(ZaGeCompositeCurve2d, EmptyListHasNoPiecesAndReportsEvaluation) {
  RecordingHook hook;
  // The braces matter: with parentheses this line would declare a function instead of a curve.
  ZaGeCompositeCurve2d c{ZaGeCurve2dPtrArray()};
  EXPECT_TRUE(c.getCurveList().isEmpty());
  EXPECT_EQ(intervalOf(c).upperBound(), 0.0);
  ZaGePoint2d p;
  // An empty chain still answers with an end point, the origin, so a true result does not prove
  // that there are pieces. Sampling returns no points, while paramOf throws even though the hook
  // is in place.
  EXPECT_TRUE(c.hasEndPoint(p));
  expectNear(p, ZaGePoint2d::kOrigin);
  ZaGePoint2dArray pts;
  c.getSamplePoints(0.0, 1.0, 0.1, pts, nullptr);
  EXPECT_TRUE(pts.isEmpty());
  EXPECT_FALSE(RecordingHook::codes().empty());
  EXPECT_THROW(c.paramOf(ZaGePoint2d(1, 1)), ZaError);
}

TEST(ZaGeCompositeCurve2d, ReversalKeepsTheShapeAndMirrorsTheInterval) {
  ZaGeCompositeCurve2d c(ell());
  c.reverseParam();
  expectNear(c.evalPoint(0.0), ZaGePoint2d(1, 2));
  expectNear(c.evalPoint(2.0), ZaGePoint2d(1, 0));
  expectNear(c.evalPoint(3.0), ZaGePoint2d(0, 0));
  EXPECT_NEAR(intervalOf(c).upperBound(), 3.0, 1e-12);

  // Reversal maps an interval [lo, hi] of a chain of length L to [L - hi, L - lo]; here L is 3,
  // and [0.5, 3] becomes [0, 2.5].
  ZaGeCompositeCurve2d trimmed(ell());
  trimmed.setInterval(ZaGeInterval(0.5, 3.0));
  trimmed.reverseParam();
  EXPECT_NEAR(intervalOf(trimmed).lowerBound(), 0.0, 1e-12);
  EXPECT_NEAR(intervalOf(trimmed).upperBound(), 2.5, 1e-12);
}

TEST(ZaGeCompositeCurve2d, TakesOnlyUniformMotions) {
  ZaGeCompositeCurve2d c(ell());
  // A shear would change lengths differently by direction, so it is ignored without an exception:
  // the end stays at (1, 2), where the shear would have put it at (2, 2).
  ZaGeMatrix2d shear;
  shear[0][1] = 0.5;
  c.transformBy(shear);
  expectNear(c.evalPoint(3.0), ZaGePoint2d(1, 2));
  // A uniform scale is accepted and the lengths grow with it to 2 and 4. Global 4 is then 2 into
  // piece 1, local 2 / 4 = 0.5.
  c.scaleBy(2.0);
  EXPECT_NEAR(intervalOf(c).upperBound(), 6.0, 1e-12);
  expectMapping(c, {4.0, 1, 0.5});
  expectNear(c.evalPoint(6.0), ZaGePoint2d(2, 4));

  // An interval with a single bound is refused, and the old interval stays in force.
  EXPECT_FALSE(c.setInterval(ZaGeInterval(true, 1.0)));
  EXPECT_NEAR(intervalOf(c).upperBound(), 6.0, 1e-12);
}

// A chain built from a list uses the caller's curve objects, so moving the chain moves list[0] as
// well. Copy construction and assignment clone the curves, so moving the copy leaves its source in
// place.
TEST(ZaGeCompositeCurve2d, CopiesAreDeepListsAreShared) {
  ZaGeCurve2dPtrArray list = ell();
  ZaGeCompositeCurve2d shared(list);
  ZaGeCompositeCurve2d deep(shared);
  deep.translateBy(ZaGeVector2d(5, 0));
  expectNear(shared.evalPoint(0.0), ZaGePoint2d(0, 0));
  shared.translateBy(ZaGeVector2d(0, 5));
  ZaGePoint2d start;
  list[0]->hasStartPoint(start);
  expectNear(start, ZaGePoint2d(0, 5));

  ZaGeCompositeCurve2d target;
  target = deep;
  EXPECT_NE(target.getCurveList()[0].get(), deep.getCurveList()[0].get());
  EXPECT_TRUE(target.isEqualTo(deep));
  // The same two curve objects in the other order: equality depends on the order of the pieces.
  ZaGeCurve2dPtrArray swapped;
  swapped.append(deep.getCurveList()[1]);
  swapped.append(deep.getCurveList()[0]);
  EXPECT_FALSE(ZaGeCompositeCurve2d(swapped).isEqualTo(deep));
}

// From (2, -1) both pieces are nearest at their joint (1, 0), which is reported as 1. With the
// range [1.5, 3] the first piece drops out, and the nearest point to the origin becomes the start
// of the range, (1, 0.5).
TEST(ZaGeCompositeCurve2d, PointQueriesPickTheEarlierPieceOnTies) {
  const ZaGeCompositeCurve2d c(ell());
  EXPECT_NEAR(c.paramOf(ZaGePoint2d(2, 1)), 2.0, 1e-9);
  EXPECT_NEAR(c.paramOf(ZaGePoint2d(2, -1)), 1.0, 1e-9);
  double t = -1;
  expectNear(c.closestPointTo(ZaGePoint2d(0.5, -1), t), ZaGePoint2d(0.5, 0), 1e-9);
  EXPECT_NEAR(t, 0.5, 1e-9);
  expectNear(c.closestPointTo(ZaGePoint2d(2, -1), t), ZaGePoint2d(1, 0), 1e-9);
  EXPECT_NEAR(t, 1.0, 1e-9);
  const ZaGeInterval tail(1.5, 3.0);
  expectNear(c.closestPointTo(ZaGePoint2d(0, 0), t, &tail), ZaGePoint2d(1, 0.5), 1e-9);
  EXPECT_NEAR(t, 1.5, 1e-9);

  EXPECT_TRUE(c.isOn(ZaGePoint2d(1, 1), t));
  EXPECT_NEAR(t, 2.0, 1e-9);
  // A miss also writes the parameter: it goes back to 0 and does not keep the 2.0 of the call
  // before.
  EXPECT_FALSE(c.isOn(ZaGePoint2d(2, 2), t));
  EXPECT_EQ(t, 0.0);
}

TEST(ZaGeCompositeCurve2d, LinearOnlyWhenEveryPieceIsOnOneLine) {
  ZaGeCurve2dPtrArray straight;
  straight.append(seg(0, 0, 1, 0));
  straight.append(seg(1, 0, 3, 0));
  ZaGeLine2d line;
  EXPECT_TRUE(ZaGeCompositeCurve2d(straight).isLinear(line));
  // The absolute value is taken because the line may run either way along x.
  EXPECT_NEAR(std::fabs(line.direction().x), 1.0, 1e-12);
  EXPECT_FALSE(ZaGeCompositeCurve2d(ell()).isLinear(line));
}

TEST(ZaGeCompositeCurve2d, ExtentsAndSamplesFollowTheRange) {
  const ZaGeCompositeCurve2d c(ell());
  // The range covers the second half of piece 0 and the first half of piece 1, so the box ends at
  // (1, 1) and not at (1, 2).
  const ZaGeExtents2d box = c.getGeomExtents(ZaGeInterval(0.5, 2.0));
  expectNear(box.minPoint(), ZaGePoint2d(0.5, 0), 1e-9);
  expectNear(box.maxPoint(), ZaGePoint2d(1, 1), 1e-9);

  ZaGePoint2dArray pts;
  ZaGeDoubleArray params;
  c.getSamplePoints(0.0, 3.0, 0.01, pts, params);
  // Straight pieces need no inner samples even at a tolerance of 0.01, and the joint appears once,
  // which leaves three points.
  ASSERT_EQ(pts.length(), 3u);
  ASSERT_EQ(params.length(), 3u);
  const ZaGePoint2d want[] = {{0, 0}, {1, 0}, {1, 2}};
  const double wantParam[] = {0, 1, 3};
  for (unsigned i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    expectNear(pts[i], want[i]);
    EXPECT_NEAR(params[i], wantParam[i], 1e-12);
  }
}

TEST(ZaGeCompositeCurve2d, SplitCopiesTheChainAndCutsTheIntervals) {
  const ZaGeCompositeCurve2d c(ell());
  ZaGeCurve2d* a = nullptr;
  ZaGeCurve2d* b = nullptr;
  c.getSplitCurves(1.5, a, b);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->type(), ZaGe::kCompositeCrv2d);
  EXPECT_NEAR(intervalOf(*a).upperBound(), 1.5, 1e-12);
  // The second part keeps its place on the original scale and starts at 1.5, not at 0.
  EXPECT_NEAR(intervalOf(*b).lowerBound(), 1.5, 1e-12);
  EXPECT_NEAR(intervalOf(*b).upperBound(), 3.0, 1e-12);
  ZaGePoint2d end;
  a->hasEndPoint(end);
  expectNear(end, ZaGePoint2d(1, 0.5));
  // The caller owns both parts. The pointers keep their old values after the delete, so the checks
  // below prove that a split outside the interval sets them to null.
  delete a;
  delete b;
  c.getSplitCurves(3.5, a, b);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b, nullptr);
}

TEST(ZaGeCompositeCurve2d, ConvertsToA3dCompositeOfThePiecesForms) {
  const ZaGeCompositeCurve2d c(ell());
  ZaGeEntity3d* form = c.convertTo3d();
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->type(), ZaGe::kCompositeCrv3d);
  const auto* c3 = static_cast<ZaGeCompositeCurve3d*>(form);
  ASSERT_EQ(c3->getCurveList().length(), 2u);
  EXPECT_EQ(c3->getCurveList()[1]->type(), ZaGe::kLineSeg3d);
  ZaGeInterval r;
  c3->getInterval(r);
  EXPECT_NEAR(r.upperBound(), 3.0, 1e-12);
  expectNear(c3->evalPoint(2.0), ZaGePoint3d(1, 1, 0));
  delete form;

  // A target of another kind is refused. The try block is used so that the error code can be
  // checked too, and FAIL covers the case where nothing is thrown.
  ZaGeLine3dImpl line;
  try {
    static_cast<const ZaGeCompositeCurve2dImpl*>(ZaGeEntity2dImpl::getImpl(&c))->convertTo3d(line);
    FAIL();
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eNotThatKindOfClass);
  }
}

// Sub-curves whose own parameter is not arc length (an arc's is its angle)
// still give samples whose global parameters evaluate back onto them.
TEST(ZaGeCompositeCurve2d, SampleParametersOfArcsAreArcLengths) {
  ZaGeCurve2dPtrArray list;
  list.append(seg(-1, -2, 2, -2));
  list.append(ZaSharedPtr<ZaGeCurve2d>(new ZaGeCircArc2d(ZaGePoint2d(2, 0), 2.0, -M_PI / 2, M_PI / 2)));
  list.append(seg(2, 2, -1, 2));
  const ZaGeCompositeCurve2d c(list);
  EXPECT_NEAR(intervalOf(c).upperBound(), 6.0 + 2 * M_PI, 1e-9);
  ZaGePoint2dArray pts;
  ZaGeDoubleArray params;
  // The range starts 0.5 into the first segment and stops 1 before the end of the last one, so it
  // takes in the whole arc.
  c.getSamplePoints(0.5, 5.0 + 2 * M_PI, 1e-3, pts, params);
  ASSERT_GT(pts.length(), 10u);
  ASSERT_EQ(params.length(), pts.length());
  EXPECT_NEAR(params[0], 0.5, 1e-12);
  EXPECT_NEAR(params[params.length() - 1], 5.0 + 2 * M_PI, 1e-9);
  // Evaluating at the returned parameter has to give the sampled point again. The middle of the
  // arc has angle 0 but global parameter 3 + pi, so an angle passed on without conversion would
  // land elsewhere or break the rising order.
  for (unsigned i = 0; i < pts.length(); ++i) {
    SCOPED_TRACE(i);
    if (i > 0) {
      EXPECT_GT(params[i], params[i - 1]);
    }
    expectNear(c.evalPoint(params[i]), pts[i], 1e-9);
  }
}

TEST(ZaGeCompositeCurve2d, AreaThroughTheCurveBase) {
  // The unit square (area 1; the stretch from 0 to 2 closed by its chord is
  // a half: 0.5) and the half disc of radius 1 (pi / 2, its arc sampled in
  // at most a few hundred chords here).
  const ZaGeCompositeCurve2d sq(square());
  double value = -1;
  // Equal bounds 0 and 0 mean the whole closed chain here, not an empty stretch, hence 1 and not
  // 0.
  ASSERT_TRUE(sq.area(0, 0, value));
  EXPECT_NEAR(value, 1.0, 1e-12);
  ASSERT_TRUE(sq.area(0, 2, value));
  EXPECT_NEAR(value, 0.5, 1e-12);
  ZaGeCurve2dPtrArray half;
  half.append(seg(-1, 0, 1, 0));
  half.append(ZaSharedPtr<ZaGeCurve2d>(new ZaGeCircArc2d(ZaGePoint2d(0, 0), 1.0, 0.0, M_PI)));
  const ZaGeCompositeCurve2d disc(half);
  ASSERT_TRUE(disc.area(0, 0, value, ZaGeTol(1e-9)));
  EXPECT_NEAR(value, M_PI / 2, 1e-4);
  // A bound that is not a number gives false, not an exception.
  EXPECT_FALSE(disc.area(0, std::nan(""), value));
}

}  // namespace zatest_compositecurve2d
