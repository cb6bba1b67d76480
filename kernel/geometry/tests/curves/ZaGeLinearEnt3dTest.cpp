#include <gtest/gtest.h>

#include <memory>

#include "GeTestSupport.h"
#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/curves/ZaGeCurve3dImpl.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGeBoundedPlane.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/curves/ZaGePointOnCurve3d.h"
#include "geometry/curves/ZaGeRay3d.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaGeLinearEnt3dTest {

const ZaGePoint3d kUntouched(-99, -99, -99);

// Catches an off-by-tolerance carrier test: exactly equalPoint away is on,
// slightly more is off; a direction shorter than equalVector has no points.
TEST(ZaGeLinearEnt3d, CarrierLineTolerance) {
  const ZaGeLine3d line(ZaGePoint3d(0, 0, 0), ZaGeVector3d(1, 0, 0));
  EXPECT_TRUE(line.isOn(ZaGePoint3d(5, 1e-10, 0)));
  EXPECT_FALSE(line.isOn(ZaGePoint3d(5, 1.1e-10, 0)));

  const ZaGeLine3d tiny(ZaGePoint3d(1, 1, 1), ZaGeVector3d(1e-11, 0, 0));
  EXPECT_FALSE(tiny.isOn(ZaGePoint3d(1, 1, 1)));
  EXPECT_EQ(tiny.paramOf(ZaGePoint3d(7, 1, 1)), 0.0);
  ZaGe::EntityId kind = ZaGe::kEntity3d;
  EXPECT_TRUE(tiny.isDegenerate(kind));
  EXPECT_EQ(kind, ZaGe::kPosition3d);
  EXPECT_EQ(tiny.direction().x, 1e-11);  // a zero-length direction stays as stored
}

// Catches a normalised parameterisation or wrong derivatives: the direction
// is used at its own length.
TEST(ZaGeLinearEnt3d, ParamOfAndEvaluate) {
  const ZaGeLine3d line(ZaGePoint3d(1, 2, 3), ZaGeVector3d(2, 0, 0));
  EXPECT_EQ(line.paramOf(ZaGePoint3d(5, 7, 9)), 2.0);
  ZaGeVector3dArray derivs;
  expectNear(line.evalPoint(2, 2, derivs), ZaGePoint3d(5, 2, 3));
  ASSERT_EQ(derivs.length(), 2u);
  expectNear(derivs[0], ZaGeVector3d(2, 0, 0));
  expectNear(derivs[1], ZaGeVector3d(0, 0, 0));
  expectNear(line.direction(), ZaGeVector3d(1, 0, 0));
}

// Catches clamping in the plain parameter query and missing clamping to the
// own interval when no interval is given.
TEST(ZaGeLinearEnt3d, ParamOfClamping) {
  const ZaGeLineSeg3d seg(ZaGePoint3d(0, 0, 0), ZaGePoint3d(10, 0, 0));
  EXPECT_DOUBLE_EQ(seg.paramOf(ZaGePoint3d(15, 3, 0)), 1.5);
  EXPECT_DOUBLE_EQ(seg.paramOf(ZaGePoint3d(15, 3, 0), nullptr), 1.0);
  const ZaGeInterval range(0.2, 0.4);
  EXPECT_DOUBLE_EQ(seg.paramOf(ZaGePoint3d(-5, 0, 0), &range), 0.2);
  double t = 0;
  expectNear(seg.closestPointTo(ZaGePoint3d(15, 3, 0), t), ZaGePoint3d(10, 0, 0));
  EXPECT_EQ(t, 1.0);
}

// Catches wrong bound checks and wrong touching rules in line-line
// intersection: each row is (first, second, found, point).
TEST(ZaGeLinearEnt3d, IntersectTable) {
  using P = ZaGePoint3d;
  const ZaGeLine3d xAxis(P(0, 0, 0), ZaGeVector3d(1, 0, 0));
  const ZaGeLine3d parallel(P(0, 1, 0), ZaGeVector3d(1, 0, 0));
  const ZaGeLine3d skewNear(P(3, 5, 0.5e-10), ZaGeVector3d(0, 1, 0));
  const ZaGeLineSeg3d shortSeg(P(3, 1, 0), P(3, 2, 0));  // its carrier crosses x at (3,0,0)
  const ZaGeLineSeg3d s01(P(0, 0, 0), P(1, 0, 0));
  const ZaGeLineSeg3d s12(P(1, 0, 0), P(2, 0, 0));
  const ZaGeLineSeg3d s21(P(2, 0, 0), P(1, 0, 0));
  const ZaGeLineSeg3d sHalf(P(0.5, 0, 0), P(1, 0, 0));
  const ZaGeRay3d ray(P(5, 0, 0), ZaGeVector3d(1, 0, 0));
  const ZaGeLineSeg3d crossing(P(3, -1, 0), P(3, 1, 0));
  const ZaGeRay3d upward(P(4, 1, 0), ZaGeVector3d(0, 2, 0));  // its carrier meets x at (4,0,0)
  struct Case {
    const ZaGeLinearEnt3d& a;
    const ZaGeLinearEnt3d& b;
    bool found;
    ZaGePoint3d point;
  } cases[] = {
      {xAxis, parallel, false, kUntouched},
      {xAxis, skewNear, true, P(3, 0, 0.25e-10)},
      {xAxis, shortSeg, false, P(3, 0, 0)},  // crossing beyond the segment's end
      {s01, s12, true, P(1, 0, 0)},          // end meets start, same direction
      {s01, s21, true, P(1, 0, 0)},          // end meets end, opposite directions
      {s01, sHalf, false, kUntouched},       // overlapping though the ends coincide
      {xAxis, ray, false, kUntouched},       // colinear with a ray: never one point
      {crossing, xAxis, true, P(3, 0, 0)},
      {crossing, upward, false, kUntouched},  // parallel
      {upward, xAxis, false, P(4, 0, 0)},     // behind the ray's start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    ZaGePoint3d p = kUntouched;
    EXPECT_EQ(c.a.intersectWith(c.b, p), c.found);
    expectNear(p, c.point, 1e-15);
  }
}

// Catches a getLine that keeps the unnormalised parameter, colinearity that
// looks at bounds, and a reversal that moves the line's point.
TEST(ZaGeLinearEnt3d, LineRelations) {
  const ZaGeLineSeg3d seg(ZaGePoint3d(0, 0, 0), ZaGePoint3d(10, 0, 0));
  ZaGeLine3d line;
  seg.getLine(line);
  expectNear(line.direction(), ZaGeVector3d(1, 0, 0));
  expectNear(line.evalPoint(5), seg.evalPoint(0.5));

  const ZaGeLineSeg3d far(ZaGePoint3d(100, 0, 0), ZaGePoint3d(90, 0, 0));
  EXPECT_TRUE(seg.isColinearTo(far));
  EXPECT_TRUE(seg.isParallelTo(far));
  EXPECT_FALSE(seg.isColinearTo(ZaGeLineSeg3d(ZaGePoint3d(0, 1, 0), ZaGePoint3d(1, 1, 0))));
  EXPECT_TRUE(seg.isPerpendicularTo(ZaGeLine3d::kYAxis));

  ZaGeLine3d l(ZaGePoint3d(1, 2, 3), ZaGeVector3d(0, 2, 0));
  l.reverseParam();
  expectNear(l.pointOnLine(), ZaGePoint3d(1, 2, 3));
  expectNear(l.evalPoint(1.5), ZaGePoint3d(1, -1, 3));
}

// Catches sampling that subdivides a straight piece or merges repeated ends.
TEST(ZaGeLinearEnt3d, SamplingAppendsTwoPoints) {
  const ZaGeLineSeg3d seg(ZaGePoint3d(0, 0, 0), ZaGePoint3d(10, 0, 0));
  ZaGePoint3dArray points;
  ZaGeDoubleArray params;
  seg.appendSamplePoints(0, 1, 0.01, points, &params);
  seg.appendSamplePoints(0, 1, 0.01, points, &params);
  ASSERT_EQ(points.length(), 4u);
  expectNear(points[2], ZaGePoint3d(0, 0, 0));
  expectNear(points[3], ZaGePoint3d(10, 0, 0));
  EXPECT_EQ(params[3], 1.0);
}

// Catches extents that ignore the own interval or transform by the matrix
// instead of its inverse.
TEST(ZaGeLinearEnt3d, GeomExtents) {
  const ZaGeLineSeg3d seg(ZaGePoint3d(0, 0, 0), ZaGePoint3d(10, 5, 0));
  const ZaGeExtents3d e = seg.getGeomExtents(ZaGeInterval(), nullptr);
  expectNear(e.minPoint(), ZaGePoint3d(0, 0, 0));
  expectNear(e.maxPoint(), ZaGePoint3d(10, 5, 0));
  const ZaGeMatrix3d shift = ZaGeMatrix3d::translation(ZaGeVector3d(1, 0, 0));
  const ZaGeExtents3d moved = seg.getGeomExtents(ZaGeInterval(), &shift);
  expectNear(moved.minPoint(), ZaGePoint3d(-1, 0, 0));
  expectNear(moved.maxPoint(), ZaGePoint3d(9, 5, 0));
  const ZaGeLine3d line(ZaGePoint3d(1, 2, 3), ZaGeVector3d(0, 1, 0));
  const ZaGeExtents3d point = line.getGeomExtents(ZaGeInterval(), nullptr);
  expectNear(point.minPoint(), ZaGePoint3d(1, 2, 3));
  expectNear(point.maxPoint(), ZaGePoint3d(1, 2, 3));
}

// Catches a length step not divided by the direction's length, and a zero
// direction accepted silently.
TEST(ZaGeLinearEnt3d, ParamAtLength) {
  const ZaGeLine3d line(ZaGePoint3d(0, 0, 0), ZaGeVector3d(2, 0, 0));
  EXPECT_EQ(line.paramAtLength(0, 5, true), 2.5);
  EXPECT_EQ(line.paramAtLength(0, 5, false), -2.5);
  const ZaGeLine3d zero(ZaGePoint3d(0, 0, 0), ZaGeVector3d(0, 0, 0));
  try {
    zero.paramAtLength(0, 5, true);
    FAIL();
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eInvalidInput);
  }
}

// Catches wrong kinds, orientation or bounds of the overlap result.
TEST(ZaGeLinearEnt3d, OverlapTable) {
  using P = ZaGePoint3d;
  const ZaGeLineSeg3d a(P(0, 0, 0), P(10, 0, 0));
  struct Case {
    const ZaGeLinearEnt3d& first;
    std::unique_ptr<ZaGeLinearEnt3d> second;
    ZaGe::EntityId kind;  // kEntity3d: no overlap
    P point;              // start point, or the ray's end point
    ZaGeVector3d dir;
  };
  const ZaGeLine3d xAxis(P(0, 0, 0), ZaGeVector3d(1, 0, 0));
  Case cases[] = {
      {a, std::make_unique<ZaGeLineSeg3d>(P(5, 0, 0), P(15, 0, 0)), ZaGe::kLineSeg3d, P(5, 0, 0), {1, 0, 0}},
      {a, std::make_unique<ZaGeLineSeg3d>(P(15, 0, 0), P(5, 0, 0)), ZaGe::kLineSeg3d, P(5, 0, 0), {1, 0, 0}},
      {a, std::make_unique<ZaGeLineSeg3d>(P(20, 0, 0), P(30, 0, 0)), ZaGe::kEntity3d, P(), {}},
      {xAxis, std::make_unique<ZaGeLine3d>(P(0, 1, 0), ZaGeVector3d(1, 0, 0)), ZaGe::kEntity3d, P(), {}},
      {xAxis, std::make_unique<ZaGeRay3d>(P(3, 0, 0), ZaGeVector3d(-1, 0, 0)), ZaGe::kRay3d, P(3, 0, 0), {-1, 0, 0}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    ZaGeLineSeg3d sentinel;
    ZaGeLinearEnt3d* result = &sentinel;  // must be reset to null on failure
    const bool found = c.first.overlap(*c.second, result);
    std::unique_ptr<ZaGeLinearEnt3d> owned(found ? result : nullptr);
    EXPECT_EQ(found, c.kind != ZaGe::kEntity3d);
    if (!found) {
      EXPECT_EQ(result, nullptr);
      continue;
    }
    ASSERT_EQ(result->type(), c.kind);
    expectNear(result->pointOnLine(), c.point);
    expectNear(result->direction(), c.dir);
    if (c.kind == ZaGe::kLineSeg3d) {
      expectNear(static_cast<ZaGeLineSeg3d*>(result)->endPoint(), P(10, 0, 0));
    }
  }
}

// Catches wrong closest-point parameters between straight curves, including
// the clamped case where the foot lies beyond a segment's end.
TEST(ZaGeLinearEnt3d, ClosestPointsBetweenLines) {
  using P = ZaGePoint3d;
  ZaGePointOnCurve3d onThis, onOther;
  const ZaGeLine3d xAxis(P(0, 0, 0), ZaGeVector3d(1, 0, 0));
  const ZaGeLine3d vertical(P(2, 1, 0), ZaGeVector3d(0, 1, 0));
  xAxis.getClosestPointTo(vertical, onThis, onOther);
  EXPECT_DOUBLE_EQ(onThis.parameter(), 2.0);
  EXPECT_DOUBLE_EQ(onOther.parameter(), -1.0);

  const ZaGeLineSeg3d s1(P(0, 0, 0), P(1, 0, 0));
  const ZaGeLineSeg3d s2(P(2, 1, 0), P(2, 2, 0));
  s1.getClosestPointTo(s2, onThis, onOther);
  EXPECT_DOUBLE_EQ(onThis.parameter(), 1.0);
  EXPECT_DOUBLE_EQ(onOther.parameter(), 0.0);
}

// Catches parallel curves sent to a search that cannot answer them: the end
// points decide, and two parallel lines take this line's origin.
TEST(ZaGeLinearEnt3d, ClosestPointsOfParallels) {
  using P = ZaGePoint3d;
  ZaGePointOnCurve3d onThis, onOther;
  const ZaGeLineSeg3d a(P(0, 0, 0), P(10, 0, 0));
  const ZaGeLineSeg3d b(P(12, 1, 0), P(20, 1, 0));
  a.getClosestPointTo(b, onThis, onOther);
  EXPECT_DOUBLE_EQ(onThis.parameter(), 1.0);
  EXPECT_DOUBLE_EQ(onOther.parameter(), 0.0);

  const ZaGeLine3d l1(P(0, 0, 0), ZaGeVector3d(1, 0, 0));
  const ZaGeLine3d l2(P(3, 2, 0), ZaGeVector3d(2, 0, 0));
  ZaGePoint3d p1, p2;
  double t1 = 7, t2 = 7;
  EXPECT_FALSE(ZaGeCurve3dImpl::boundaryClosestPoints(l1, l2, p1, p2, t1, t2, ZaGeContext::gTol));
  EXPECT_EQ(t1, 7.0);
  l1.getClosestPointTo(l2, onThis, onOther);
  EXPECT_DOUBLE_EQ(onThis.parameter(), 0.0);
  EXPECT_DOUBLE_EQ(onOther.parameter(), -1.5);

  const ZaGeRay3d ray(P(0, 0, 0), ZaGeVector3d(1, 0, 0));
  EXPECT_DOUBLE_EQ(ray.distanceTo(P(-3, 4, 0)), 5.0);
  EXPECT_DOUBLE_EQ(l1.distanceTo(P(-3, 4, 0)), 4.0);
}

// Catches an offset to the wrong side and a lost copy when the plane normal
// is parallel to the line.
TEST(ZaGeLinearEnt3d, TrimmedOffset) {
  const ZaGeLineSeg3d seg(ZaGePoint3d(0, 0, 0), ZaGePoint3d(10, 0, 0));
  ZaGeCurve3dPtrArray out;
  EXPECT_EQ(seg.getTrimmedOffset(2, ZaGeVector3d(0, 0, 1), out, ZaGe::kFillet), eOk);
  ASSERT_EQ(out.length(), 1u);
  ASSERT_EQ(out[0]->type(), ZaGe::kLineSeg3d);
  expectNear(out[0]->evalPoint(0), ZaGePoint3d(0, 2, 0));
  expectNear(out[0]->evalPoint(1), ZaGePoint3d(10, 2, 0));
  EXPECT_EQ(seg.getTrimmedOffset(2, ZaGeVector3d(1, 0, 0), out, ZaGe::kFillet), eInvalidInput);
  ASSERT_EQ(out.length(), 1u);
  expectNear(out[0]->evalPoint(0), ZaGePoint3d(0, 0, 0));
}

// Catches splits at or beyond the ends, wrong piece kinds and pieces that
// keep the parent's parameterisation.
TEST(ZaGeLinearEnt3d, SplitCurves) {
  using P = ZaGePoint3d;
  const ZaGeLineSeg3d seg(P(0, 0, 0), P(10, 0, 0));
  ZaGeCurve3d* a = nullptr;
  ZaGeCurve3d* b = nullptr;
  seg.getSplitCurves(0.5, a, b);
  std::unique_ptr<ZaGeCurve3d> pa(a), pb(b);
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->type(), ZaGe::kLineSeg3d);
  expectNear(a->evalPoint(1), P(5, 0, 0));
  expectNear(b->evalPoint(0), P(5, 0, 0));
  expectNear(b->evalPoint(1), P(10, 0, 0));
  for (double t : {0.0, 1.0, 1e-11, 2.0}) {
    ZaGeCurve3d* c = a;
    ZaGeCurve3d* d = b;
    seg.getSplitCurves(t, c, d);
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(d, nullptr);
  }

  ZaGeCurve3d* left = nullptr;
  ZaGeCurve3d* right = nullptr;
  ZaGeLine3d::kXAxis.getSplitCurves(3, left, right);
  std::unique_ptr<ZaGeCurve3d> pl(left), pr(right);
  ASSERT_TRUE(left && right);
  ZaGePoint3d end, start;
  EXPECT_FALSE(left->hasStartPoint(start));
  EXPECT_TRUE(left->hasEndPoint(end));
  expectNear(end, P(3, 0, 0));
  EXPECT_TRUE(right->hasStartPoint(start));
  expectNear(start, P(3, 0, 0));
  expectNear(static_cast<ZaGeRay3d*>(left)->direction(), ZaGeVector3d(1, 0, 0));
  expectNear(static_cast<ZaGeRay3d*>(right)->direction(), ZaGeVector3d(1, 0, 0));

  const ZaGeRay3d ray(P(0, 0, 0), ZaGeVector3d(1, 0, 0));
  ZaGeCurve3d* r1 = nullptr;
  ZaGeCurve3d* r2 = nullptr;
  ray.getSplitCurves(4, r1, r2);
  std::unique_ptr<ZaGeCurve3d> p1(r1), p2(r2);
  ASSERT_TRUE(r1 && r2);
  EXPECT_EQ(r1->type(), ZaGe::kLineSeg3d);
  expectNear(r1->evalPoint(1), P(4, 0, 0));
  EXPECT_EQ(r2->type(), ZaGe::kRay3d);
  for (double t : {0.0, -1.0}) {
    ZaGeCurve3d* c = r1;
    ZaGeCurve3d* d = r2;
    ray.getSplitCurves(t, c, d);
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(d, nullptr);
  }
}

// Catches unbounded blocks built silently and blocks that miss the chord.
TEST(ZaGeLinearEnt3d, BoundBlocks) {
  const ZaGeRay3d ray(ZaGePoint3d(0, 0, 0), ZaGeVector3d(1, 0, 0));
  for (bool ortho : {false, true}) {
    try {
      ortho ? ray.orthoBoundBlock() : ray.boundBlock();
      FAIL();
    } catch (const ZaError& e) {
      EXPECT_EQ(e.code(), eInfinite);
    }
  }
  const ZaGeLineSeg3d seg(ZaGePoint3d(1, 2, 3), ZaGePoint3d(4, 6, 3));
  const ZaGeBoundBlock3d box = seg.orthoBoundBlock();
  EXPECT_TRUE(box.contains(ZaGePoint3d(4, 6, 3)));
  EXPECT_TRUE(box.contains(ZaGePoint3d(1, 2, 3)));
  const ZaGeBoundBlock3d block = seg.boundBlock();
  EXPECT_TRUE(block.contains(ZaGePoint3d(2.5, 4, 3)));
  EXPECT_FALSE(block.contains(ZaGePoint3d(2.5, 4, 3.001)));
  // A zero-length span: a tiny block around its point, never NaN corners.
  const ZaGeBoundBlock3d dot = ZaGeLineSeg3d(ZaGePoint3d(1, 1, 1), ZaGePoint3d(1, 1, 1)).boundBlock();
  EXPECT_TRUE(dot.contains(ZaGePoint3d(1, 1, 1), ZaGeContext::gZeroTol));
  EXPECT_FALSE(dot.contains(ZaGePoint3d(1, 1, 1 + 1e-7), ZaGeContext::gZeroTol));
}

// Catches a plane crossing reported for a segment that stops short of the
// plane, for a line lying in it, or outside a bounded plane.
TEST(ZaGeLinearEnt3d, IntersectPlaneTable) {
  using P = ZaGePoint3d;
  const ZaGePlane tilted(P(0, 0, 1), ZaGeVector3d(0, 1, 1));
  const ZaGeBoundedPlane square(P(0, 0, 0), ZaGeVector3d(1, 0, 0), ZaGeVector3d(0, 1, 0));
  struct Case {
    std::unique_ptr<ZaGeLinearEnt3d> line;
    const ZaGePlanarEnt& plane;
    bool found;
    P point;
  };
  Case cases[] = {
      {std::make_unique<ZaGeLineSeg3d>(P(2, 0, -1), P(2, 0, 3)), tilted, true, P(2, 0, 1)},
      {std::make_unique<ZaGeLineSeg3d>(P(2, 0, 2), P(2, 0, 3)), tilted, false, P(2, 0, 1)},
      {std::make_unique<ZaGeLine3d>(P(0, 0, 1), ZaGeVector3d(1, 0, 0)), tilted, false, kUntouched},
      {std::make_unique<ZaGeRay3d>(P(0.5, 0.5, 2), ZaGeVector3d(0, 0, -1)), square, true, P(0.5, 0.5, 0)},
      {std::make_unique<ZaGeLine3d>(P(1.5, 0.5, 2), ZaGeVector3d(0, 0, 1)), square, false, P(1.5, 0.5, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    P p = kUntouched;
    EXPECT_EQ(c.line->intersectWith(c.plane, p), c.found);
    expectNear(p, c.point, 1e-12);
  }
}

// Catches plane relations that look at the wrong vector, and a line counted
// on a plane whose bounds it leaves.
TEST(ZaGeLinearEnt3d, PlaneRelations) {
  using P = ZaGePoint3d;
  const ZaGeLine3d xLine(P(1, 1, 0), ZaGeVector3d(3, 0, 0));
  const ZaGePlane& xy = ZaGePlane::kXYPlane;
  EXPECT_TRUE(xLine.isParallelTo(xy));
  EXPECT_FALSE(xLine.isPerpendicularTo(xy));
  EXPECT_TRUE(ZaGeLine3d::kZAxis.isPerpendicularTo(xy));
  EXPECT_TRUE(xLine.isOn(xy));
  EXPECT_FALSE(ZaGeLine3d(P(1, 1, 1), ZaGeVector3d(1, 0, 0)).isOn(xy));

  ZaGePlane boundedInU(P(0, 0, 0), ZaGeVector3d(1, 0, 0), ZaGeVector3d(0, 1, 0));
  boundedInU.setEnvelope(ZaGeInterval(true, 0.0), ZaGeInterval());
  EXPECT_FALSE(xLine.isOn(boundedInU));  // leaves the u bound
  EXPECT_TRUE(ZaGeLine3d(P(1, 1, 0), ZaGeVector3d(0, 1, 0)).isOn(boundedInU));
  EXPECT_TRUE(ZaGeRay3d(P(1, 1, 0), ZaGeVector3d(1, 0, 0)).isOn(boundedInU));
  EXPECT_FALSE(ZaGeRay3d(P(1, 1, 0), ZaGeVector3d(-1, 0, 0)).isOn(boundedInU));
  EXPECT_TRUE(ZaGeLineSeg3d(P(1, 1, 0), P(5, 2, 0)).isOn(boundedInU));

  ZaGePlane perp;
  xLine.getPerpPlane(P(4, 0, 0), perp);
  expectNear(perp.pointOnPlane(), P(4, 0, 0));
  expectNear(perp.normal(), ZaGeVector3d(1, 0, 0));
  ZaGePlane holder;
  EXPECT_TRUE(xLine.isPlanar(holder));
  EXPECT_TRUE(holder.isOn(P(7, 1, 0)));
  ZaGeLine3d carrier;
  EXPECT_TRUE(ZaGeLineSeg3d(P(0, 0, 0), P(2, 0, 0)).isLinear(carrier));
  expectNear(carrier.evalPoint(1), P(2, 0, 0));  // the segment's own parameterisation
}

}  // namespace zatest_ZaGeLinearEnt3dTest
