// The 2D curve-curve intersection result: lazy computation, index rules,
// reordering, copying, equality and the operations it lacks; and the 2D
// NURBS curve's meeting points with any curve, which go through it.
// Expected points: the parabola y = x^2 meets the unit circle where
// x^2 = (sqrt(5) - 1) / 2, at Bezier parameters t = (1 -+ x) / 2.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "runtime/rx/ZaError.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/polylines/ZaGeCompositeCurve2d.h"
#include "geometry/arcs/ZaGeEllipArc2d.h"
#include "geometry/intersect/ZaGeCurveCurveInt2d.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/curves/ZaGeLine2d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/basics/ZaGeNotImplemented.h"
#include "geometry/nurbs/ZaGeNurbCurve2d.h"
#include "geometry/curves/ZaGePointOnCurve2d.h"
#include "runtime/base/ZaSharedPtr.h"

namespace zatest_curvecurveint2d {

ZaGeNurbCurve2d bezier2d(std::initializer_list<ZaGePoint2d> p) {
  ZaGePoint2dArray pts;
  for (const auto& q : p) pts.append(q);
  const int n = int(p.size());
  ZaGeDoubleArray k;
  for (int i = 0; i < 2 * n; ++i) k.append(i < n ? 0.0 : 1.0);
  return ZaGeNurbCurve2d(n - 1, ZaGeKnotVector(k.length(), k.asArrayPtr()), pts);
}

constexpr double kX = 0.7861513777574233;  // sqrt((sqrt(5) - 1) / 2)

}  // namespace zatest_curvecurveint2d
namespace zatest_curvecurveint2d {

TEST(ZaGeCurveCurveInt2d, EmptyAndOutOfRangeQueries) {
  const ZaGeCurveCurveInt2d empty;
  EXPECT_EQ(empty.numIntPoints(), 0);
  EXPECT_EQ(empty.overlapCount(), 0);
  EXPECT_EQ(empty.curve1(), nullptr);
  EXPECT_TRUE(empty.intPoint(0).isEqualTo(ZaGePoint2d::kOrigin));
  EXPECT_EQ(empty.tolerance().equalPoint(), ZaGeContext::gTol.equalPoint());
  EXPECT_EQ(empty.type(), ZaGe::kCurveCurveInt2d);

  const ZaGeLineSeg2d a(ZaGePoint2d(0, 0), ZaGePoint2d(2, 2)), b(ZaGePoint2d(0, 2), ZaGePoint2d(4, -2));
  const ZaGeCurveCurveInt2d cci(a, b);
  ASSERT_EQ(cci.numIntPoints(), 1);
  double p1 = 0, p2 = 0;
  cci.getIntParams(0, p1, p2);
  EXPECT_NEAR(p1, 0.5, 1e-12);
  EXPECT_NEAR(p2, 0.25, 1e-12);
  EXPECT_TRUE(cci.intPoint(0).isEqualTo(ZaGePoint2d(1, 1)));
  ZaGePointOnCurve2d on2;
  cci.getPointOnCurve2(0, on2);
  EXPECT_EQ(on2.curve(), &b);
  EXPECT_NEAR(on2.parameter(), 0.25, 1e-12);
  for (int bad : {-1, 1}) {
    SCOPED_TRACE(bad);
    double q1 = 7, q2 = 8;
    cci.getIntParams(bad, q1, q2);
    EXPECT_EQ(q1, 7);
    EXPECT_EQ(q2, 8);
    EXPECT_TRUE(cci.intPoint(bad).isEqualTo(ZaGePoint2d::kOrigin));
    EXPECT_FALSE(cci.overlapDirection(bad));
  }
  EXPECT_EQ(cci.intPointTol(-5), ZaGeContext::gTol.equalPoint());
}

TEST(ZaGeCurveCurveInt2d, OverlapsOfLinesAndSegments) {
  // An infinite line along a segment: the overlap is the segment's whole
  // range on it, and the line's side is its stretch there.
  const ZaGeLine2d line(ZaGePoint2d(0, 0), ZaGeVector2d(1, 0));
  const ZaGeLineSeg2d seg(ZaGePoint2d(3, 0), ZaGePoint2d(1, 0));
  const ZaGeCurveCurveInt2d cci(line, seg);
  EXPECT_EQ(cci.numIntPoints(), 0);
  ASSERT_EQ(cci.overlapCount(), 1);
  ZaGeInterval r1, r2;
  cci.getOverlapRanges(0, r1, r2);
  EXPECT_NEAR(r1.lowerBound(), 1.0, 1e-12);
  EXPECT_NEAR(r1.upperBound(), 3.0, 1e-12);
  EXPECT_NEAR(r2.lowerBound(), 0.0, 1e-12);
  EXPECT_NEAR(r2.upperBound(), 1.0, 1e-12);
  EXPECT_EQ(r1.tolerance(), ZaGeContext::gTol.equalPoint());
  EXPECT_TRUE(cci.overlapDirection(0));
  // Two coincident infinite lines overlap everywhere.
  const ZaGeLine2d again(ZaGePoint2d(5, 0), ZaGeVector2d(2, 0));
  const ZaGeCurveCurveInt2d whole(line, again);
  ASSERT_EQ(whole.overlapCount(), 1);
  whole.getOverlapRanges(0, r1, r2);
  EXPECT_FALSE(r1.isBoundedBelow());
  EXPECT_FALSE(r1.isBoundedAbove());
  EXPECT_FALSE(whole.overlapDirection(0));
}

TEST(ZaGeCurveCurveInt2d, OrderSwapCopyAndReset) {
  const ZaGeNurbCurve2d up = bezier2d({{-1, 1}, {0, -1}, {1, 1}});
  const ZaGeCircArc2d unit(ZaGePoint2d(0, 0), 1.0);
  ZaGeCurveCurveInt2d cci(unit, up);
  cci.orderWrt2();  // nothing computed yet: no effect
  ASSERT_EQ(cci.numIntPoints(), 2);
  cci.orderWrt2();
  double p1 = 0, p2 = 0, q1 = 0, q2 = 0;
  cci.getIntParams(0, p1, p2);
  cci.getIntParams(1, q1, q2);
  EXPECT_NEAR(p2, (1 - kX) / 2, 1e-9);
  EXPECT_NEAR(q2, (1 + kX) / 2, 1e-9);
  EXPECT_NEAR(cci.intPoint(0).y, (std::sqrt(5.0) - 1) / 2, 1e-9);

  const ZaGeCurveCurveInt2d copy(cci);
  cci.changeCurveOrder();
  EXPECT_EQ(cci.curve1(), &up);
  double s1 = 0, s2 = 0;
  cci.getIntParams(0, s1, s2);
  EXPECT_EQ(s1, p2);
  EXPECT_EQ(s2, p1);
  double c1 = 0, c2 = 0;
  copy.getIntParams(0, c1, c2);
  EXPECT_EQ(c1, p1);

  const ZaGeLineSeg2d miss(ZaGePoint2d(5, 5), ZaGePoint2d(6, 6));
  cci.set(up, miss);
  EXPECT_EQ(cci.numIntPoints(), 0);
}

TEST(ZaGeCurveCurveInt2d, EqualityAndMissingOperations) {
  const ZaGeLineSeg2d a(ZaGePoint2d(0, 0), ZaGePoint2d(1, 0)), b(ZaGePoint2d(0, 1), ZaGePoint2d(1, 1));
  const ZaGeCurveCurveInt2d x(a, b, ZaGeInterval(0, 1), ZaGeInterval(0, 1));
  const ZaGeCurveCurveInt2d y(a, b, ZaGeInterval(0, 1 + 2e-10), ZaGeInterval(0, 1));
  EXPECT_FALSE(x.isEqualTo(y, ZaGeTol(1.0)));
  EXPECT_TRUE(x.isEqualTo(ZaGeCurveCurveInt2d(a, b, ZaGeInterval(0, 1), ZaGeInterval(0, 1))));

  ZaGeCurveCurveInt2d other;
  other = x;
  EXPECT_TRUE(other.isEqualTo(x));
  for (const char* name : {"isTangential", "transformBy"}) {
    SCOPED_TRACE(name);
    try {
      if (std::string(name) == "isTangential") {
        x.isTangential(0);
      } else {
        other.transformBy(ZaGeMatrix2d());
      }
      ADD_FAILURE() << "no error";
    } catch (const ZaError_GeNotImplemted& e) {
      const std::wstring text = e.description().c_str();
      EXPECT_NE(text.find(L"kCurveCurveInt2d"), std::wstring::npos);
    }
  }
}

TEST(ZaGeNurbCurve2d, IntersectWithAnyCurve) {
  const ZaGeNurbCurve2d up = bezier2d({{-1, 1}, {0, -1}, {1, 1}});
  ZaGePoint2dArray points;
  ZaGeDoubleArray params;
  EXPECT_TRUE(up.intersectWith(ZaGeCircArc2d(ZaGePoint2d(0, 0), 1.0), points, ZaGeContext::gTol, &params));
  ASSERT_EQ(points.length(), 2u);
  ASSERT_EQ(params.length(), 2u);
  EXPECT_NEAR(params[0], (1 - kX) / 2, 1e-9);
  EXPECT_NEAR(points[0].x, -kX, 1e-9);
  EXPECT_NEAR(params[1], (1 + kX) / 2, 1e-9);

  // The composite (0,-1)-(0,2)-(3,2) crosses the parabola once, at the
  // parabola's apex (0, 0); its piece along y = 2 misses it.
  ZaGeCurve2dPtrArray list;
  list.append(ZaSharedPtr<ZaGeCurve2d>(new ZaGeLineSeg2d(ZaGePoint2d(0, -1), ZaGePoint2d(0, 2))));
  list.append(ZaSharedPtr<ZaGeCurve2d>(new ZaGeLineSeg2d(ZaGePoint2d(0, 2), ZaGePoint2d(3, 2))));
  const ZaGeCompositeCurve2d comp(list);
  EXPECT_TRUE(up.intersectWith(comp, points, ZaGeContext::gTol, &params));
  ASSERT_EQ(points.length(), 1u);
  EXPECT_NEAR(params[0], 0.5, 1e-9);
  EXPECT_FALSE(up.intersectWith(ZaGeLineSeg2d(ZaGePoint2d(5, 0), ZaGePoint2d(6, 0)), points));
  EXPECT_TRUE(points.isEmpty());
}

TEST(ZaGeCurveCurveInt2d, SplineOverlapsAPieceOfItself) {
  // The parabola against its piece over [0.25, 0.75] (same parameters),
  // and against the piece reversed: one overlap each, no end points.
  const ZaGeNurbCurve2d up = bezier2d({{-1, 1}, {0, -1}, {1, 1}});
  ZaGeNurbCurve2d piece = up;
  piece.hardTrimByParams(0.25, 0.75);
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "reversed" : "same sense");
    ZaGeNurbCurve2d other = piece;
    if (reversed) other.reverseParam();
    const ZaGeCurveCurveInt2d cci(up, other);
    EXPECT_EQ(cci.numIntPoints(), 0);
    ASSERT_EQ(cci.overlapCount(), 1);
    ZaGeInterval r1, r2;
    cci.getOverlapRanges(0, r1, r2);
    EXPECT_NEAR(r1.lowerBound(), 0.25, 1e-7);
    EXPECT_NEAR(r1.upperBound(), 0.75, 1e-7);
    EXPECT_EQ(cci.overlapDirection(0), reversed);
  }
}

TEST(ZaGeCurveCurveInt2d, SplineLeavingASegmentTangentially) {
  // x(t) = 2t - t^2/2 on the straight first span; the second span leaves
  // the x axis tangentially at t = 1, x = 1.5. The segment starts at x = 0.5,
  // where t = 2 - sqrt(3): one overlap, inside the segment's range, and no
  // point at its ends.
  ZaGePoint2dArray p;
  for (const ZaGePoint2d& q : {ZaGePoint2d(0, 0), ZaGePoint2d(1, 0), ZaGePoint2d(2, 0), ZaGePoint2d(3, 1)}) p.append(q);
  const double k[] = {0, 0, 0, 1, 2, 2, 2};
  const ZaGeNurbCurve2d spline(2, ZaGeKnotVector(7, k), p);
  const ZaGeLineSeg2d seg(ZaGePoint2d(0.5, 0), ZaGePoint2d(5, 0));
  const ZaGeCurveCurveInt2d cci(spline, seg);
  EXPECT_EQ(cci.numIntPoints(), 0);
  ASSERT_EQ(cci.overlapCount(), 1);
  ZaGeInterval r1, r2;
  cci.getOverlapRanges(0, r1, r2);
  EXPECT_NEAR(r1.lowerBound(), 2 - std::sqrt(3.0), 1e-9);
  EXPECT_NEAR(r1.upperBound(), 1.0, 1e-4);
  EXPECT_EQ(r2.lowerBound(), 0.0);
  EXPECT_NEAR(r2.upperBound(), 1.0 / 4.5, 1e-4);
}

TEST(ZaGeCurveCurveInt2d, EllipseAgainstCircles) {
  // x^2/4 + y^2 = 1 against x^2 + y^2 = r^2: touching at (0, +-1) for r = 1
  // and at (+-2, 0) for r = 2, four crossings at (+-sqrt(5/3), +-sqrt(7/12))
  // for r = 1.5, nothing for r = 3.
  const ZaGeEllipArc2d ellipse(ZaGePoint2d(0, 0), ZaGeVector2d(1, 0), ZaGeVector2d(0, 1), 2.0, 1.0);
  struct Row {
    double r;
    int count;
    double ax, ay;  // |x| and |y| of every point
  };
  const Row rows[] = {{1.0, 2, 0.0, 1.0}, {1.5, 4, 1.2909944487358056, 0.7637626158259734}, {2.0, 2, 2.0, 0.0},
                      {3.0, 0, 0, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.r);
    const ZaGeCircArc2d circle(ZaGePoint2d(0, 0), row.r);
    const ZaGeCurveCurveInt2d cci(ellipse, circle);
    ASSERT_EQ(cci.numIntPoints(), row.count);
    for (int i = 0; i < row.count; ++i) {
      EXPECT_NEAR(std::fabs(cci.intPoint(i).x), row.ax, 1e-6);  // touches converge to 1e-8 or so
      EXPECT_NEAR(std::fabs(cci.intPoint(i).y), row.ay, 1e-6);
    }
  }
}

}  // namespace zatest_curvecurveint2d
