// Tests of the 2D line, segment and ray: evaluation, parameters, closest
// points, on-tests, intersections, overlaps, offsets, bounds and assignment.
// Expected coordinates of non-trivial cases were computed with numpy.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "GeTestCurve.h"
#include "GeTestSupport.h"
#include "geometry/curves/ZaGeBoundBlock2d.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/curves/ZaGeLine2d.h"
#include "geometry/curves/ZaGeLine2dImpl.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/basics/ZaGeNotImplemented.h"
#include "geometry/curves/ZaGePointOnCurve2d.h"
#include "geometry/curves/ZaGeRay2d.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaGeLinearEnt2dTest {

template <class F>
void expectCode(F f, ZaResult code) {
  try {
    f();
    ADD_FAILURE() << "no error";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), code);
  }
}

ZaGePoint2d pt(double x, double y) { return ZaGePoint2d(x, y); }

// Catches wrong defaults of the three kinds and of the constant axes.
TEST(ZaGeLinearEnt2d, DefaultsAndAxes) {
  ZaGeLineSeg2d seg;
  ZaGeRay2d ray;
  ZaGeLine2d line;
  EXPECT_EQ(seg.startPoint(), pt(0, 0));
  EXPECT_EQ(seg.endPoint(), pt(1, 0));
  ZaGeInterval range;
  ray.getInterval(range);
  EXPECT_TRUE(range.isBoundedBelow());
  EXPECT_FALSE(range.isBoundedAbove());
  EXPECT_EQ(ray.evalPoint(2.0), pt(2, 0));
  line.getInterval(range);
  EXPECT_FALSE(range.isBoundedBelow() || range.isBoundedAbove());
  EXPECT_EQ(line.direction(), ZaGeVector2d(1, 0));
  EXPECT_EQ(ZaGeLine2d::kXAxis.evalPoint(3.5), pt(3.5, 0));
  EXPECT_EQ(ZaGeLine2d::kYAxis.evalPoint(-2.0), pt(0, -2));
  EXPECT_EQ(ZaGeLine2d::kXAxis.type(), ZaGe::kLine2d);
}

// Catches wrong end points, lengths, fractions, bisector and reversal of a
// segment.
TEST(ZaGeLinearEnt2d, SegmentMeasures) {
  ZaGeLineSeg2d seg(pt(1, 1), pt(3, 1));
  EXPECT_EQ(seg.startPoint(), pt(1, 1));
  EXPECT_EQ(seg.endPoint(), pt(3, 1));
  EXPECT_DOUBLE_EQ(seg.length(), 2.0);
  EXPECT_DOUBLE_EQ(seg.length(0.5, 0.25), -0.5);
  EXPECT_EQ(seg.baryComb(0.25), pt(1.5, 1));
  ZaGeLine2d bisector;
  seg.getBisector(bisector);
  EXPECT_EQ(bisector.pointOnLine(), pt(2, 1));
  expectNear(bisector.direction(), ZaGeVector2d(0, 1));
  seg.reverseParam();
  EXPECT_EQ(seg.startPoint(), pt(3, 1));
  EXPECT_EQ(seg.endPoint(), pt(1, 1));
  ZaGeInterval range;
  seg.getInterval(range);
  EXPECT_EQ(range.lowerBound(), 0.0);
  EXPECT_EQ(range.upperBound(), 1.0);
  seg.set(pt(0, 0), ZaGeVector2d(2, 0));
  EXPECT_TRUE(seg.setInterval(ZaGeInterval(0.5, 2.0)));
  EXPECT_EQ(seg.startPoint(), pt(1, 0));
  EXPECT_EQ(seg.endPoint(), pt(4, 0));
}

// Catches a segment on-test that ignores the bounds or the tolerance, and a
// parameter tolerance not scaled by the direction's length.
TEST(ZaGeLinearEnt2d, SegmentOnTests) {
  const ZaGeLineSeg2d seg(pt(0, 0), pt(10, 0));
  const struct {
    ZaGePoint2d p;
    bool on;
  } points[] = {{pt(5, 0), true}, {pt(10, 0), true}, {pt(11, 0), false}, {pt(5, 1e-11), true},
                {pt(5, 1e-9), false}, {pt(-1e-11, 0), true}};
  for (const auto& c : points) EXPECT_EQ(seg.isOn(c.p), c.on) << c.p.x << "," << c.p.y;
  EXPECT_TRUE(seg.isOn(-1e-12));
  EXPECT_FALSE(seg.isOn(-1e-10));
  EXPECT_TRUE(seg.isOn(1.0 + 1e-12));
}

// Catches bounds or direction flags lost when a ray is reversed or given a
// new interval.
TEST(ZaGeLinearEnt2d, RayReversalAndInterval) {
  ZaGeRay2d ray(pt(2, 0), ZaGeVector2d(1, 0));
  EXPECT_FALSE(ray.isOn(pt(1, 0)));
  EXPECT_TRUE(ray.isOn(pt(5, 0)));
  ray.reverseParam();
  ZaGePoint2d p(9, 9);
  EXPECT_FALSE(ray.hasStartPoint(p));
  EXPECT_EQ(p, pt(9, 9));
  ASSERT_TRUE(ray.hasEndPoint(p));
  EXPECT_EQ(p, pt(2, 0));
  EXPECT_FALSE(ray.isOn(pt(1, 0)));
  EXPECT_TRUE(ray.isOn(pt(3, 0)));
  ZaGeRay2d other(pt(0, 0), ZaGeVector2d(1, 0));
  EXPECT_TRUE(other.setInterval(ZaGeInterval(true, 2.0)));
  ASSERT_TRUE(other.hasStartPoint(p));
  EXPECT_EQ(p, pt(2, 0));
  EXPECT_FALSE(other.setInterval(ZaGeInterval(0.0, 1.0)));
  EXPECT_FALSE(other.setInterval(ZaGeInterval()));
  EXPECT_TRUE(other.isOn(1.99999999999));
  EXPECT_FALSE(other.isOn(1.9));
}

// Catches equality that ignores the raw vector or the segment's bounds.
TEST(ZaGeLinearEnt2d, Equality) {
  ZaGeLineSeg2d a(pt(0, 0), ZaGeVector2d(1, 0)), b(pt(0, 0), ZaGeVector2d(1, 0));
  EXPECT_TRUE(a.isEqualTo(b));
  b.setInterval(ZaGeInterval(0.0, 1.0 + 1e-15));
  EXPECT_FALSE(a.isEqualTo(b));
  EXPECT_FALSE(ZaGeLine2d(pt(0, 0), ZaGeVector2d(1, 0)).isEqualTo(ZaGeLine2d(pt(0, 0), ZaGeVector2d(2, 0))));
  EXPECT_FALSE(ZaGeLine2d().isEqualTo(ZaGeRay2d()));
}

// Catches closest points that are not clamped to a segment's or a given
// range, and distances measured to the unclamped foot.
TEST(ZaGeLinearEnt2d, ClosestPoints) {
  const ZaGeLineSeg2d seg(pt(0, 0), pt(4, 2));
  const struct {
    ZaGePoint2d q;
    double param;
    ZaGePoint2d foot;
    double distance;
  } cases[] = {{pt(1, 3), 0.5, pt(2, 1), 2.23606797749979},
               {pt(5, 5), 1.0, pt(4, 2), 3.1622776601683795},
               {pt(-2, 1), 0.0, pt(0, 0), 2.23606797749979}};
  for (const auto& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    double param = -1;
    expectNear(seg.closestPointTo(c.q, param), c.foot);
    EXPECT_DOUBLE_EQ(param, c.param);
    EXPECT_NEAR(seg.distanceTo(c.q), c.distance, 1e-14);
  }
  const ZaGeLine2d line(pt(0, 0), pt(4, 2));
  EXPECT_DOUBLE_EQ(line.paramOf(pt(5, 5)), 1.5);
  const ZaGeInterval upTo(false, 1.2);
  EXPECT_DOUBLE_EQ(line.paramOf(pt(5, 5), &upTo), 1.2);
  EXPECT_DOUBLE_EQ(line.paramOf(pt(-7, 3), &upTo), -1.1);
  ZaGePointOnCurve2d onLine;
  line.getClosestPointTo(pt(1, 3), onLine);
  EXPECT_EQ(onLine.curve(), &line);
  EXPECT_DOUBLE_EQ(onLine.parameter(), 0.5);
  EXPECT_EQ(ZaGeLine2d(pt(1, 1), ZaGeVector2d(0, 0)).paramOf(pt(5, 5)), 0.0);
}

// Catches a normal point accepted outside a bounded entity.
TEST(ZaGeLinearEnt2d, NormalPoint) {
  const ZaGeLineSeg2d seg(pt(0, 0), pt(4, 0));
  ZaGePointOnCurve2d result;
  EXPECT_TRUE(seg.getNormalPoint(pt(1, 5), result));
  EXPECT_DOUBLE_EQ(result.parameter(), 0.25);
  result.setParameter(7.0);
  EXPECT_FALSE(seg.getNormalPoint(pt(6, 5), result));
  EXPECT_EQ(result.parameter(), 7.0);
}

// Catches wrong crossing points, parallel and coincident carriers reported as
// crossing, and bounded kinds that accept a crossing beyond their ends.
TEST(ZaGeLinearEnt2d, IntersectWith) {
  const ZaGePoint2d untouched(-99, -99);
  const struct {
    const char* name;
    std::unique_ptr<ZaGeLinearEnt2d> a, b;
    bool result;
    ZaGePoint2d point;
  } cases[] = {
      {"axes", std::make_unique<ZaGeLine2d>(pt(0, 0), ZaGeVector2d(1, 0)),
       std::make_unique<ZaGeLine2d>(pt(0, 5), ZaGeVector2d(0, 1)), true, pt(0, 0)},
      {"oblique lines", std::make_unique<ZaGeLine2d>(pt(1, 2), ZaGeVector2d(3, 1)),
       std::make_unique<ZaGeLine2d>(pt(-1, 4), ZaGeVector2d(1, -2)), true, pt(0.1428571428571428, 1.7142857142857142)},
      {"crossing segments", std::make_unique<ZaGeLineSeg2d>(pt(0, 0), pt(4, 3)),
       std::make_unique<ZaGeLineSeg2d>(pt(0, 3), pt(4, -1)), true, pt(1.7142857142857142, 1.2857142857142856)},
      {"crossing beyond an end", std::make_unique<ZaGeLineSeg2d>(pt(0, 0), pt(1, 0)),
       std::make_unique<ZaGeLineSeg2d>(pt(3, -1), pt(3, 1)), false, pt(3, 0)},
      {"touching end to end", std::make_unique<ZaGeLineSeg2d>(pt(0, 0), pt(1, 0)),
       std::make_unique<ZaGeLineSeg2d>(pt(1, 0), pt(2, 0)), true, pt(1, 0)},
      {"overlapping segments", std::make_unique<ZaGeLineSeg2d>(pt(0, 0), pt(2, 0)),
       std::make_unique<ZaGeLineSeg2d>(pt(1, 0), pt(3, 0)), false, untouched},
      {"segment and ray on one line", std::make_unique<ZaGeLineSeg2d>(pt(0, 0), pt(1, 0)),
       std::make_unique<ZaGeRay2d>(pt(1, 0), ZaGeVector2d(1, 0)), false, untouched},
      {"parallel lines", std::make_unique<ZaGeLine2d>(pt(0, 0), ZaGeVector2d(1, 0)),
       std::make_unique<ZaGeLine2d>(pt(0, 1), ZaGeVector2d(-1, 0)), false, untouched},
      {"coincident lines", std::make_unique<ZaGeLine2d>(pt(0, 0), ZaGeVector2d(1, 0)),
       std::make_unique<ZaGeLine2d>(pt(5, 0), ZaGeVector2d(2, 0)), false, untouched},
      {"ray away from the crossing", std::make_unique<ZaGeRay2d>(pt(1, 0), ZaGeVector2d(1, 0)),
       std::make_unique<ZaGeLine2d>(pt(0, -1), ZaGeVector2d(0, 1)), false, pt(0, 0)},
  };
  for (const auto& c : cases) {
    ZaGePoint2d point = untouched;
    EXPECT_EQ(c.a->intersectWith(*c.b, point), c.result) << c.name;
    expectNear(point, c.point, 1e-14);
  }
}

// Catches a zero direction that slips through the parallel and
// perpendicular tests, and opposite directions not counted as parallel.
TEST(ZaGeLinearEnt2d, Relations) {
  const ZaGeLine2d x(pt(0, 0), ZaGeVector2d(1, 0)), back(pt(0, 1), ZaGeVector2d(-3, 0));
  const ZaGeLine2d y(pt(4, 4), ZaGeVector2d(0, 2)), zero(pt(0, 0), ZaGeVector2d(0, 0));
  EXPECT_TRUE(x.isParallelTo(back));
  EXPECT_FALSE(x.isParallelTo(y));
  EXPECT_TRUE(x.isPerpendicularTo(y));
  EXPECT_FALSE(x.isPerpendicularTo(zero));
  expectCode([&] { x.isParallelTo(zero); }, eInvalidInput);
  EXPECT_FALSE(x.isColinearTo(back));
  EXPECT_TRUE(x.isColinearTo(ZaGeRay2d(pt(7, 0), ZaGeVector2d(-1, 0))));
  ZaGeLine2d perp;
  ZaGeLine2d(pt(0, 0), ZaGeVector2d(2, 0)).getPerpLine(pt(1, 1), perp);
  EXPECT_EQ(perp.pointOnLine(), pt(1, 1));
  ZaGeLine2d carrier;
  ZaGeLineSeg2d(pt(1, 1), pt(3, 5)).getLine(carrier);
  ZaGeLine2d expected(pt(1, 1), ZaGeVector2d(2, 4));
  EXPECT_TRUE(carrier.isEqualTo(expected));
  ZaGeLine2d lin;
  EXPECT_TRUE(ZaGeRay2d(pt(2, 2), ZaGeVector2d(0, 3)).isLinear(lin));
  EXPECT_TRUE(lin.isEqualTo(ZaGeLine2d(pt(2, 2), ZaGeVector2d(0, 3))));
  ZaGeLine2dImpl* perpImpl = static_cast<ZaGeLine2dImpl*>(ZaGeEntity2dImpl::getImpl(&perp));
  EXPECT_EQ(perpImpl->vector(), ZaGeVector2d(0, -2));
}

// Catches overlaps that come out with wrong ends or kinds, or that ignore
// the order of the operands.
TEST(ZaGeLinearEnt2d, Overlap) {
  ZaGeLinearEnt2d* result = nullptr;
  const ZaGeLineSeg2d a(pt(0, 0), pt(10, 0)), b(pt(5, 0), pt(15, 0));
  ASSERT_TRUE(a.overlap(b, result));
  std::unique_ptr<ZaGeLinearEnt2d> held(result);
  ASSERT_EQ(result->type(), ZaGe::kLineSeg2d);
  EXPECT_EQ(static_cast<ZaGeLineSeg2d*>(result)->startPoint(), pt(5, 0));
  EXPECT_EQ(static_cast<ZaGeLineSeg2d*>(result)->endPoint(), pt(10, 0));
  EXPECT_FALSE(b.overlap(a, result));
  EXPECT_EQ(result, nullptr);

  const ZaGeLine2d line(pt(0, 0), ZaGeVector2d(1, 0));
  for (double sense : {-1.0, 1.0}) {
    ASSERT_TRUE(line.overlap(ZaGeRay2d(pt(2, 0), ZaGeVector2d(sense, 0)), result));
    held.reset(result);
    ASSERT_EQ(result->type(), ZaGe::kRay2d);
    ZaGePoint2d start;
    EXPECT_TRUE(result->hasStartPoint(start));
    EXPECT_EQ(start, pt(2, 0));
    EXPECT_EQ(result->direction(), ZaGeVector2d(sense, 0));
  }
  ASSERT_TRUE(line.overlap(ZaGeLine2d(pt(3, 0), ZaGeVector2d(-2, 0)), result));
  held.reset(result);
  EXPECT_EQ(result->type(), ZaGe::kLine2d);
  EXPECT_FALSE(line.overlap(ZaGeLine2d(pt(3, 1), ZaGeVector2d(1, 0)), result));
  EXPECT_FALSE(a.overlap(ZaGeLineSeg2d(pt(11, 0), pt(20, 0)), result));
}

// Catches an offset to the wrong side, a trimmed or retyped copy, and a zero
// direction that shifts by NaN.
TEST(ZaGeLinearEnt2d, TrimmedOffset) {
  const ZaGeLineSeg2d seg(pt(0, 0), pt(10, 0));
  ZaGeCurve2dPtrArray out;
  for (double d : {2.0, -2.0}) {
    ASSERT_EQ(seg.getTrimmedOffset(d, out), eOk);
    ASSERT_EQ(out.length(), 1u);
    EXPECT_EQ(out[0]->type(), ZaGe::kLineSeg2d);
    ZaGePoint2d s, e;
    ZaGeInterval range;
    out[0]->getInterval(range, s, e);
    EXPECT_EQ(s, pt(0, d));
    EXPECT_EQ(e, pt(10, d));
  }
  const ZaGeRay2d zero(pt(1, 1), ZaGeVector2d(0, 0));
  EXPECT_EQ(zero.getTrimmedOffset(1.0, out), eInvalidInput);
  ASSERT_EQ(out.length(), 1u);
  EXPECT_EQ(out[0]->evalPoint(0.0), pt(1, 1));
}

// Catches sampling that subdivides a straight span or drops the parameters.
TEST(ZaGeLinearEnt2d, Sampling) {
  const ZaGeLineSeg2d seg(pt(0, 0), pt(10, 0));
  ZaGePoint2dArray points;
  ZaGeDoubleArray params;
  points.append(pt(-1, -1));
  seg.getSamplePoints(0.0, 1.0, 1e-9, points, params);
  ASSERT_EQ(points.length(), 2u);
  EXPECT_EQ(points[0], pt(0, 0));
  EXPECT_EQ(points[1], pt(10, 0));
  ASSERT_EQ(params.length(), 2u);
  EXPECT_EQ(params[1], 1.0);
  seg.getSamplePoints(5, points);
  ASSERT_EQ(points.length(), 5u);
  EXPECT_EQ(points[1], pt(2.5, 0));
}

// Catches wrong evaluation derivatives and measures along the parameter.
TEST(ZaGeLinearEnt2d, EvaluationAndLengths) {
  const ZaGeLine2d line(pt(1, 2), ZaGeVector2d(3, 4));
  ZaGeVector2dArray d;
  EXPECT_EQ(line.evalPoint(2.0, 3, d), pt(7, 10));
  ASSERT_EQ(d.length(), 3u);
  EXPECT_EQ(d[0], ZaGeVector2d(3, 4));
  EXPECT_EQ(d[2], ZaGeVector2d(0, 0));
  EXPECT_DOUBLE_EQ(line.paramAtLength(1.0, 10.0), 3.0);
  EXPECT_DOUBLE_EQ(line.paramAtLength(1.0, 10.0, false), -1.0);
  expectCode([] { ZaGeLine2d(pt(0, 0), ZaGeVector2d(0, 0)).paramAtLength(0.0, 1.0); }, eInvalidInput);
  ZaGe::EntityId kind = ZaGe::kLine2d;
  EXPECT_FALSE(line.isDegenerate(kind));
  EXPECT_TRUE(ZaGeLineSeg2d(pt(1, 1), pt(1, 1)).isDegenerate(kind));
  EXPECT_EQ(kind, ZaGe::kPosition2d);
  double period = 0;
  EXPECT_FALSE(line.isPeriodic(period));
  EXPECT_FALSE(line.isClosed());
}

// Catches bound blocks of unbounded spans, a box not widened by 1e-8 on
// every side, and a zero-length span dividing by its length.
TEST(ZaGeLinearEnt2d, BoundBlocks) {
  expectCode([] { ZaGeLine2d().boundBlock(); }, eInfinite);
  expectCode([] { ZaGeRay2d().orthoBoundBlock(); }, eInfinite);
  const ZaGeLineSeg2d seg(pt(0, 0), pt(3, 4));
  ZaGePoint2d base;
  ZaGeVector2d side1, side2;
  const ZaGeBoundBlock2d block = seg.boundBlock();
  EXPECT_FALSE(block.isBox());
  block.get(base, side1, side2);
  expectNear(base, pt(-1e-8 * 0.6 + 1e-8 * 0.8, -1e-8 * 0.8 - 1e-8 * 0.6), 1e-20);
  expectNear(side1, ZaGeVector2d(3 + 2e-8 * 0.6, 4 + 2e-8 * 0.8), 1e-15);
  expectNear(side2, ZaGeVector2d(-2e-8 * 0.8, 2e-8 * 0.6), 1e-20);
  EXPECT_TRUE(block.contains(pt(3, 4), ZaGeContext::gZeroTol));
  ZaGePoint2d lo, hi;
  seg.orthoBoundBlock().getMinMaxPoints(lo, hi);
  expectNear(lo, pt(-1e-8, -1e-8), 1e-20);
  expectNear(hi, pt(3 + 1e-8, 4 + 1e-8), 1e-15);

  const ZaGeLineSeg2d dot(pt(2, 2), pt(2, 2));
  expectCode([&] { dot.boundBlock(); }, eInvalidInput);
  RecordingHook hook;
  dot.boundBlock().getMinMaxPoints(lo, hi);
  EXPECT_EQ(hook.codes().size(), 1u);
  expectNear(lo, pt(2 - 1e-8, 2 - 1e-8), 1e-15);
  expectNear(hi, pt(2 + 1e-8, 2 + 1e-8), 1e-15);
}

// Catches extents over a range beyond the entity, and extents not taken in
// the matrix's coordinate system.
TEST(ZaGeLinearEnt2d, GeomExtents) {
  const ZaGeRay2d ray(pt(1, 1), ZaGeVector2d(1, 2));
  const ZaGeExtents2d ext = ray.getGeomExtents(ZaGeInterval(-5.0, 2.0));
  EXPECT_EQ(ext.minPoint(), pt(1, 1));
  EXPECT_EQ(ext.maxPoint(), pt(3, 5));
  expectCode([&] { ray.getGeomExtents(ZaGeInterval(-5.0, -1.0)); }, eInvalidInput);
  expectCode([&] { ray.getGeomExtents(ZaGeInterval()); }, eInvalidInput);
  const ZaGeMatrix2d shift = ZaGeMatrix2d::translation(ZaGeVector2d(10, 0));
  const ZaGeExtents2d moved = ray.getGeomExtents(ZaGeInterval(0.0, 2.0), &shift);
  EXPECT_EQ(moved.minPoint(), pt(-9, 1));
  EXPECT_EQ(moved.maxPoint(), pt(-7, 5));
}

// Catches assignment through the linear base that copies fields between
// different kinds instead of replacing the implementation object.
TEST(ZaGeLinearEnt2d, Assignment) {
  ZaGeLineSeg2d seg(pt(0, 0), pt(1, 1));
  ZaGeLineSeg2d other(pt(5, 5), pt(6, 5));
  ZaGeLinearEnt2d& asBase = seg;
  asBase = other;
  EXPECT_EQ(seg.startPoint(), pt(5, 5));
  ZaGeRay2d ray(pt(2, 3), ZaGeVector2d(0, 1));
  asBase = ray;
  EXPECT_EQ(seg.type(), ZaGe::kRay2d);
  EXPECT_EQ(seg.evalPoint(1.0), pt(2, 4));
  ZaGeLine2d a(pt(1, 1), ZaGeVector2d(1, 0)), b(pt(2, 2), ZaGeVector2d(0, 1));
  const ZaGeEntity2dImpl* before = ZaGeEntity2dImpl::getImpl(&a);
  a = b;
  EXPECT_EQ(ZaGeEntity2dImpl::getImpl(&a), before);
  EXPECT_TRUE(a.isEqualTo(b));
  ZaGeLineSeg2d copy(seg);
  EXPECT_EQ(copy.type(), ZaGe::kRay2d);
}

// Catches a conversion into a 3D curve of the wrong kind that is not refused.
TEST(ZaGeLinearEnt2d, ConvertTo3dWrongKind) {
  TestCurve target(TestShape::kLine, ZaGeInterval(0.0, 1.0));
  expectCode([&] { ZaGeLineSeg2d().convertTo3d(target); }, eNotThatKindOfClass);
  expectCode([&] { ZaGeRay2d().convertTo3d(target); }, eNotThatKindOfClass);
}

// Catches motions that move the direction by the translation or lose the
// segment's interval.
TEST(ZaGeLinearEnt2d, Motions) {
  ZaGeLineSeg2d seg(pt(1, 0), pt(3, 0));
  seg.translateBy(ZaGeVector2d(0, 2)).rotateBy(std::acos(-1.0) / 2, pt(0, 0));
  expectNear(seg.startPoint(), pt(-2, 1));
  expectNear(seg.endPoint(), pt(-2, 3));
  seg.scaleBy(2.0, pt(0, 0));
  expectNear(seg.endPoint(), pt(-4, 6));
}

}  // namespace zatest_ZaGeLinearEnt2dTest
