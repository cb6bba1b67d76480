#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "GeTestSupport.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGeNotImplemented.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/curves/ZaGePointOnCurve3d.h"
#include "geometry/curves/ZaGeRay3d.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaGeLineKindsTest {

using P = ZaGePoint3d;
using V = ZaGeVector3d;

// Catches wrong end points, interval, length or blend point of a segment,
// and a parameter tolerance not scaled by the segment's length.
TEST(ZaGeLineSeg3d, BasicsAndParamTolerance) {
  const ZaGeLineSeg3d seg(P(0, 0, 0), P(10, 0, 0));
  expectNear(seg.startPoint(), P(0, 0, 0));
  expectNear(seg.endPoint(), P(10, 0, 0));
  ZaGeInterval i;
  seg.getInterval(i);
  EXPECT_TRUE(i.isBounded());
  EXPECT_EQ(i.lowerBound(), 0.0);
  EXPECT_EQ(i.upperBound(), 1.0);
  EXPECT_EQ(seg.length(), 10.0);
  EXPECT_EQ(seg.length(0.5, 0.2), -3.0);
  expectNear(seg.baryComb(0.25), P(2.5, 0, 0));
  expectNear(seg.direction(), V(1, 0, 0));
  EXPECT_TRUE(seg.isOn(1 + 0.5e-11));
  EXPECT_FALSE(seg.isOn(1 + 2e-11));
}

// Catches a reversal that changes the interval or misplaces the origin, and
// an interval change that isEqualTo overlooks.
TEST(ZaGeLineSeg3d, ReverseAndSetInterval) {
  ZaGeLineSeg3d seg(P(0, 0, 0), P(10, 0, 0));
  seg.reverseParam();
  expectNear(seg.startPoint(), P(10, 0, 0));
  expectNear(seg.endPoint(), P(0, 0, 0));
  expectNear(seg.pointOnLine(), P(10, 0, 0));
  ZaGeInterval i;
  seg.getInterval(i);
  EXPECT_EQ(i.lowerBound(), 0.0);
  EXPECT_EQ(i.upperBound(), 1.0);

  ZaGeLineSeg3d s2(P(0, 0, 0), P(10, 0, 0));
  const ZaGeLineSeg3d before(s2);
  EXPECT_TRUE(s2.isEqualTo(before));
  EXPECT_TRUE(s2.setInterval(ZaGeInterval(2, 3)));
  expectNear(s2.startPoint(), P(20, 0, 0));
  expectNear(s2.endPoint(), P(30, 0, 0));
  EXPECT_EQ(s2.length(), 10.0);
  EXPECT_FALSE(s2.isEqualTo(before));
}

// Catches a point test that accepts the carrier line beyond the ends or
// rejects an end point within tolerance.
TEST(ZaGeLineSeg3d, PointTest) {
  const ZaGeLineSeg3d seg(P(0, 0, 0), P(10, 0, 0));
  struct Case {
    P p;
    bool on;
  } cases[] = {{{5, 0, 0}, true}, {{10, 0, 0}, true}, {{15, 0, 0}, false},
               {{10 + 0.5e-10, 0, 0}, true}, {{-1e-9, 0, 0}, false}};
  for (const Case& c : cases) EXPECT_EQ(seg.isOn(c.p), c.on) << c.p.x;
}

// Catches distance to the segment confused with distance to its carrier.
TEST(ZaGeLineSeg3d, Distances) {
  const ZaGeLineSeg3d seg(P(0, 0, 0), P(10, 0, 0));
  EXPECT_NEAR(seg.getDistanceToVector(P(5, 3, 0)), 3.0, 1e-12);
  EXPECT_NEAR(seg.getDistanceToVector(P(20, 4, 0)), 4.0, 1e-12);
  EXPECT_EQ(seg.getDistanceToVector(P(20, 0, 0)), 0.0);
  EXPECT_EQ(seg.getDistanceToVector(P(0, 0, 0)), 0.0);
  EXPECT_DOUBLE_EQ(seg.distanceTo(P(20, 4, 0)), std::sqrt(116.0));
  EXPECT_DOUBLE_EQ(seg.distanceTo(P(5, 3, 0)), 3.0);
  // A zero vector: the distance to its only point, never NaN.
  const ZaGeLineSeg3d dot(P(1, 1, 1), P(1, 1, 1));
  EXPECT_DOUBLE_EQ(dot.distanceTo(P(1, 4, 5)), 5.0);
}

// Catches joins of non-touching, non-parallel or contained segments.
TEST(ZaGeLineSeg3d, JoinWithTable) {
  struct Case {
    P s, e;
    P resultEnd;
  } cases[] = {
      {{1, 0, 0}, {3, 0, 0}, {3, 0, 0}},
      {{2, 0, 0}, {3, 0, 0}, {1, 0, 0}},    // does not start at this end
      {{1, 0, 0}, {0.5, 0, 0}, {1, 0, 0}},  // ends on this segment
      {{1, 0, 1}, {2, 0, 1}, {1, 0, 0}},    // parallel but apart
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    ZaGeLineSeg3d seg(P(0, 0, 0), P(1, 0, 0));
    seg.joinWith(ZaGeLineSeg3d(c.s, c.e));
    expectNear(seg.startPoint(), P(0, 0, 0));
    expectNear(seg.endPoint(), c.resultEnd);
    ZaGeInterval i;
    seg.getInterval(i);
    EXPECT_EQ(i.upperBound(), 1.0);
  }
}

// Catches a ray whose reversal loses its end point or orientation, or
// changes its point set (a reversed ray holds the same points).
TEST(ZaGeRay3d, OrientationAndReverse) {
  ZaGeRay3d ray(P(0, 0, 0), V(1, 0, 0));
  EXPECT_TRUE(ray.isOn(P(5, 0, 0)));
  EXPECT_FALSE(ray.isOn(P(-1, 0, 0)));
  ZaGeInterval i;
  ray.getInterval(i);
  EXPECT_TRUE(i.isBoundedBelow());
  EXPECT_FALSE(i.isBoundedAbove());
  EXPECT_EQ(i.lowerBound(), 0.0);

  ray.reverseParam();
  EXPECT_FALSE(ray.isOn(P(-1, 0, 0)));
  EXPECT_TRUE(ray.isOn(P(5, 0, 0)));
  EXPECT_TRUE(ray.isOn(-5.0));
  EXPECT_FALSE(ray.isOn(1.0));
  P p(7, 7, 7);
  EXPECT_FALSE(ray.hasStartPoint(p));
  EXPECT_TRUE(ray.hasEndPoint(p));
  expectNear(p, P(0, 0, 0));
  ray.getInterval(i);
  EXPECT_FALSE(i.isBoundedBelow());
  EXPECT_TRUE(i.isBoundedAbove());
  EXPECT_EQ(i.upperBound(), 0.0);
}

// Catches a ray interval setter that accepts two-sided or open intervals, or
// ignores the moved bound in its point test.
TEST(ZaGeRay3d, SetInterval) {
  ZaGeRay3d ray(P(0, 0, 0), V(1, 0, 0));
  EXPECT_FALSE(ray.setInterval(ZaGeInterval(0, 5)));
  EXPECT_FALSE(ray.setInterval(ZaGeInterval()));
  P p;
  EXPECT_TRUE(ray.hasStartPoint(p));
  expectNear(p, P(0, 0, 0));
  EXPECT_TRUE(ray.setInterval(ZaGeInterval(true, 2.0)));
  EXPECT_TRUE(ray.hasStartPoint(p));
  expectNear(p, P(2, 0, 0));
  EXPECT_FALSE(ray.isOn(P(1, 0, 0)));
  EXPECT_TRUE(ray.isOn(P(3, 0, 0)));
}

// Catches a line with an interval or end points, and static axes with wrong
// data or a setInterval that silently succeeds.
TEST(ZaGeLine3d, UnboundedAndAxes) {
  ZaGeLine3d line(P(1, 1, 1), V(0, 0, 2));
  EXPECT_TRUE(line.isOn(1e30));
  P p(7, 7, 7);
  EXPECT_FALSE(line.hasStartPoint(p));
  EXPECT_FALSE(line.hasEndPoint(p));
  expectNear(p, P(7, 7, 7));
  ZaGeInterval i;
  line.getInterval(i);
  EXPECT_FALSE(i.isBoundedBelow() || i.isBoundedAbove());
  EXPECT_EQ(i.lowerBound(), 0.0);
  EXPECT_EQ(i.upperBound(), 0.0);
  EXPECT_THROW(line.setInterval(ZaGeInterval(0, 1)), ZaError_GeNotImplemted);

  expectNear(ZaGeLine3d::kYAxis.pointOnLine(), P(0, 0, 0));
  expectNear(ZaGeLine3d::kYAxis.direction(), V(0, 1, 0));
  expectNear(ZaGeLine3d::kZAxis.direction(), V(0, 0, 1));
}

// Catches projIntersectWith answering instead of reporting, and a wrong
// method or kind name in the report.
TEST(ZaGeLine3d, ProjIntersectNotImplemented) {
  const ZaGeRay3d ray(P(0, 0, 0), V(1, 0, 0));
  P a, b;
  try {
    ray.projIntersectWith(ZaGeLine3d::kYAxis, V(0, 0, 1), a, b);
    FAIL();
  } catch (const ZaError_GeNotImplemted& e) {
    EXPECT_EQ(e.code(), eNotImplementedYet);
    EXPECT_NE(std::wstring(e.description().c_str()).find(L"projIntersectWith for Ge type kRay3d"),
              std::wstring::npos);
  }
  RecordingHook hook;
  EXPECT_FALSE(ray.projIntersectWith(ZaGeLine3d::kYAxis, V(0, 0, 1), a, b));
}

// Catches copies and assignments that share or lose the implementation data.
TEST(ZaGeLineSeg3d, CopyAndAssign) {
  ZaGeLineSeg3d a(P(0, 0, 0), P(1, 2, 3));
  a.setInterval(ZaGeInterval(0.5, 2));
  ZaGeLineSeg3d b(a);
  ZaGeLineSeg3d c;
  c = a;
  std::unique_ptr<ZaGeLineSeg3d> d(a.copy());
  a.set(P(9, 9, 9), P(8, 8, 8));
  for (const ZaGeLineSeg3d* s : {&b, &c, d.get()}) {
    expectNear(s->startPoint(), P(0.5, 1, 1.5));
    expectNear(s->endPoint(), P(2, 4, 6));
  }
}

// Catches projections that lose the segment's interval, and a segment along
// the projection direction not collapsing to a point entity.
TEST(ZaGeLineSeg3d, ProjectOntoPlane) {
  ZaGeLineSeg3d seg(P(0, 0, 0), P(10, 0, 5));
  seg.setInterval(ZaGeInterval(0.25, 1));
  std::unique_ptr<ZaGeEntity3d> image(seg.project(ZaGePlane::kXYPlane, V(0, 0, 1)));
  ASSERT_TRUE(image);
  ASSERT_EQ(image->type(), ZaGe::kLineSeg3d);
  const auto& s = static_cast<const ZaGeLineSeg3d&>(*image);
  expectNear(s.startPoint(), P(2.5, 0, 0));
  expectNear(s.endPoint(), P(10, 0, 0));

  const ZaGeLineSeg3d vertical(P(0, 0, 0), P(0, 0, 5));
  std::unique_ptr<ZaGeEntity3d> dot(vertical.project(ZaGePlane::kXYPlane, V(0, 0, 1)));
  ASSERT_TRUE(dot);
  EXPECT_EQ(dot->type(), ZaGe::kPosition3d);
}

// Catches a reflection in a line built as a plane mirror: it must be the
// half turn about the line, keeping points of the line fixed.
TEST(ZaGeLine3d, MirroringMatrix) {
  const ZaGeLine3d axis(P(1, 0, 0), V(0, 0, 2));
  const ZaGeMatrix3d m = ZaGeMatrix3d::mirroring(axis);
  expectNear(m * P(3, 0, 5), P(-1, 0, 5));
  expectNear(m * P(1, 2, 0), P(1, -2, 0));
  expectNear(m * P(1, 0, 7), P(1, 0, 7));
}

// Catches a projected ray that loses its bound or orientation, a projected
// line of the wrong kind, and a bisector plane off the segment's middle.
TEST(ZaGeRay3d, ProjectKeepsBoundAndOrientation) {
  ZaGeRay3d ray(P(0, 0, 3), V(1, 0, 1));
  ray.setInterval(ZaGeInterval(false, 2.0));  // the points with t <= 2
  std::unique_ptr<ZaGeEntity3d> image(ray.project(ZaGePlane::kXYPlane, V(0, 0, 1)));
  ASSERT_TRUE(image);
  ASSERT_EQ(image->type(), ZaGe::kRay3d);
  const auto& r = static_cast<const ZaGeCurve3d&>(*image);
  P end;
  EXPECT_FALSE(r.hasStartPoint(end));
  ASSERT_TRUE(r.hasEndPoint(end));
  expectNear(end, P(2, 0, 0));
  EXPECT_TRUE(r.isOn(P(-5, 0, 0)));
  EXPECT_FALSE(r.isOn(P(3, 0, 0)));

  std::unique_ptr<ZaGeEntity3d> line(ZaGeLine3d(P(1, 2, 3), V(0, 1, 1)).project(ZaGePlane::kXYPlane, V(0, 0, 1)));
  ASSERT_TRUE(line);
  EXPECT_EQ(line->type(), ZaGe::kLine3d);
  EXPECT_TRUE(line->isOn(P(1, 7, 0)));

  ZaGeLineSeg3d seg(P(0, 0, 0), P(10, 0, 0));
  seg.setInterval(ZaGeInterval(0, 0.5));
  ZaGePlane bisector;
  seg.getBisector(bisector);
  expectNear(bisector.pointOnPlane(), P(2.5, 0, 0));
  expectNear(bisector.normal(), V(1, 0, 0));
}

// Catches a normal point reported outside a segment's bounds.
TEST(ZaGeLineSeg3d, NormalPoint) {
  const ZaGeLineSeg3d seg(P(0, 0, 0), P(10, 0, 0));
  ZaGePointOnCurve3d onCurve;
  onCurve.setCurve(seg);
  EXPECT_TRUE(seg.getNormalPoint(P(3, 4, 0), onCurve));
  EXPECT_DOUBLE_EQ(onCurve.parameter(), 0.3);
  onCurve.setParameter(0.7);
  EXPECT_FALSE(seg.getNormalPoint(P(13, 4, 0), onCurve));
  EXPECT_EQ(onCurve.parameter(), 0.7);
}

}  // namespace zatest_ZaGeLineKindsTest
