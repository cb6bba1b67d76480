// Tests of planes and bounded planes against lines, rays, segments and each
// other.
#include <gtest/gtest.h>

#include <memory>

#include "GeTestSupport.h"
#include "geometry/surfaces/ZaGeBoundedPlane.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/curves/ZaGeRay3d.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaGePlanarEntLinearTest {

// The unit square x, y in [0, 1] at z = 0.
ZaGeBoundedPlane unitSquare() {
  return ZaGeBoundedPlane(ZaGePoint3d(0, 0, 0), ZaGeVector3d(1, 0, 0), ZaGeVector3d(0, 1, 0));
}

// Catches the line relations asking the wrong vector test (parallel and
// perpendicular swapped, or the unnormalised direction used).
TEST(ZaGePlanarEntLinear, LineRelations) {
  const ZaGePlane plane(ZaGePoint3d(0, 0, 3), ZaGeVector3d(0, 0, 1));
  const ZaGeLine3d inPlaneDir(ZaGePoint3d(5, 5, 9), ZaGeVector3d(3, 4, 0));
  const ZaGeLineSeg3d alongNormal(ZaGePoint3d(1, 1, 1), ZaGePoint3d(1, 1, 7));
  const ZaGeRay3d oblique(ZaGePoint3d(0, 0, 0), ZaGeVector3d(1, 0, 1));
  EXPECT_TRUE(plane.isParallelTo(inPlaneDir));
  EXPECT_FALSE(plane.isPerpendicularTo(inPlaneDir));
  EXPECT_TRUE(plane.isPerpendicularTo(alongNormal));
  EXPECT_FALSE(plane.isParallelTo(alongNormal));
  EXPECT_FALSE(plane.isParallelTo(oblique));
  EXPECT_FALSE(plane.isPerpendicularTo(oblique));
}

// Catches crossings reported outside a segment, behind a ray, outside the
// parallelogram, or for a line lying in the plane.
TEST(ZaGePlanarEntLinear, IntersectWithLinearEntities) {
  const ZaGePlane plane;  // z = 0
  const ZaGeBoundedPlane square = unitSquare();
  struct Row {
    std::unique_ptr<ZaGeLinearEnt3d> line;
    bool onPlane, onSquare;
    ZaGePoint3d expected;
  };
  Row rows[] = {
      {std::make_unique<ZaGeLine3d>(ZaGePoint3d(0.5, 0.5, 2), ZaGeVector3d(0, 0, -1)), true, true, {0.5, 0.5, 0}},
      {std::make_unique<ZaGeLineSeg3d>(ZaGePoint3d(3, 0.5, 2), ZaGePoint3d(1, 0.5, -2)), true, false, {2, 0.5, 0}},
      {std::make_unique<ZaGeLineSeg3d>(ZaGePoint3d(0.5, 0.5, 2), ZaGePoint3d(0.5, 0.5, 1)), false, false, {}},
      {std::make_unique<ZaGeRay3d>(ZaGePoint3d(0.5, 0.5, 2), ZaGeVector3d(0, 0, 1)), false, false, {}},
      {std::make_unique<ZaGeRay3d>(ZaGePoint3d(0.25, 0.5, -1), ZaGeVector3d(0, 0, 1)), true, true, {0.25, 0.5, 0}},
      {std::make_unique<ZaGeLine3d>(ZaGePoint3d(0.5, 0.5, 0), ZaGeVector3d(1, 0, 0)), false, false, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(tableRow(rows, r));
    ZaGePoint3d p;
    EXPECT_EQ(plane.intersectWith(*r.line, p), r.onPlane);
    if (r.onPlane) expectNear(p, r.expected);
    EXPECT_EQ(square.intersectWith(*r.line, p), r.onSquare);
  }
}

// Catches the closest point to a missing segment taken at the wrong end, or
// an unbounded side evaluated at its meaningless stored bound.
TEST(ZaGePlanarEntLinear, ClosestPointToLinearEnt) {
  const ZaGePlane plane;
  ZaGePoint3d onLine;
  // Parallel above the plane: ties take the upper end.
  const ZaGeLineSeg3d level(ZaGePoint3d(1, 2, 4), ZaGePoint3d(3, 2, 4));
  expectNear(plane.closestPointToLinearEnt(level, onLine), ZaGePoint3d(3, 2, 0));
  expectNear(onLine, ZaGePoint3d(3, 2, 4));
  // Sloping away: the lower end is nearer.
  const ZaGeLineSeg3d sloped(ZaGePoint3d(1, 0, 1), ZaGePoint3d(2, 0, 5));
  expectNear(plane.closestPointToLinearEnt(sloped, onLine), ZaGePoint3d(1, 0, 0));
  expectNear(onLine, ZaGePoint3d(1, 0, 1));
  // A ray leaving the plane: its start.
  const ZaGeRay3d away(ZaGePoint3d(7, 1, -2), ZaGeVector3d(1, 0, -1));
  expectNear(plane.closestPointToLinearEnt(away, onLine), ZaGePoint3d(7, 1, 0));
  expectNear(onLine, ZaGePoint3d(7, 1, -2));
  // A crossing is both answers; a bounded plane does not bound the fallback.
  const ZaGeLine3d crossing(ZaGePoint3d(4, 4, 1), ZaGeVector3d(0, 0, 1));
  expectNear(plane.closestPointToLinearEnt(crossing, onLine), ZaGePoint3d(4, 4, 0));
  expectNear(onLine, ZaGePoint3d(4, 4, 0));
  expectNear(unitSquare().closestPointToLinearEnt(crossing, onLine), ZaGePoint3d(4, 4, 0));
}

// Catches a wrong common line of two planes (point off one plane, wrong
// direction) and a line written for parallel or coincident planes.
TEST(ZaGePlanarEntLinear, PlanePlaneLine) {
  const ZaGePlane xy;
  const ZaGePlane x1(ZaGePoint3d(1, 5, 5), ZaGeVector3d(2, 0, 0));
  ZaGeLine3d line(ZaGePoint3d(9, 9, 9), ZaGeVector3d(1, 1, 1));
  ASSERT_TRUE(xy.intersectWith(x1, line));
  expectNear(line.direction(), ZaGeVector3d(0, 1, 0));
  EXPECT_NEAR(line.pointOnLine().x, 1, 1e-12);
  EXPECT_NEAR(line.pointOnLine().z, 0, 1e-12);
  // An oblique pair: the line must lie on both planes.
  const ZaGePlane tilted(ZaGePoint3d(0, 0, 2), ZaGeVector3d(1, 1, 1));
  ASSERT_TRUE(xy.intersectWith(tilted, line));
  for (double t : {-3.0, 0.0, 5.0}) {
    const ZaGePoint3d p = line.evalPoint(t);
    EXPECT_NEAR(xy.signedDistanceTo(p), 0, 1e-12);
    EXPECT_NEAR(tilted.signedDistanceTo(p), 0, 1e-12);
  }
  const ZaGeLine3d before = line;
  EXPECT_FALSE(xy.intersectWith(ZaGePlane(ZaGePoint3d(0, 0, 1), ZaGeVector3d(0, 0, -1)), line));
  EXPECT_FALSE(xy.intersectWith(ZaGePlane(ZaGePoint3d(3, 3, 0), ZaGeVector3d(0, 0, 1)), line));
  EXPECT_TRUE(line.isEqualTo(before));
}

// Catches the segment of a plane and a bounded plane, or two bounded planes,
// not cut to the parallelograms, and a segment made where they miss.
TEST(ZaGePlanarEntLinear, SegmentsWithBoundedPlanes) {
  const ZaGePlane xy;
  // Upright square x in [0, 2], z in [-1, 1] at y = 0.5.
  const ZaGeBoundedPlane upright(ZaGePoint3d(0, 0.5, -1), ZaGeVector3d(2, 0, 0), ZaGeVector3d(0, 0, 2));
  ZaGeLineSeg3d seg;
  ASSERT_TRUE(xy.intersectWith(upright, seg));
  EXPECT_NEAR(seg.startPoint().distanceTo(seg.endPoint()), 2, 1e-12);
  EXPECT_NEAR(std::min(seg.startPoint().x, seg.endPoint().x), 0, 1e-12);
  EXPECT_NEAR(std::max(seg.startPoint().x, seg.endPoint().x), 2, 1e-12);
  EXPECT_NEAR(seg.startPoint().y, 0.5, 1e-12);
  ZaGeLineSeg3d other;
  ASSERT_TRUE(upright.intersectWith(xy, other));
  EXPECT_NEAR(other.startPoint().distanceTo(other.endPoint()), 2, 1e-12);
  // With the unit square the common piece is x in [0, 1].
  ASSERT_TRUE(unitSquare().intersectWith(upright, seg));
  EXPECT_NEAR(std::min(seg.startPoint().x, seg.endPoint().x), 0, 1e-12);
  EXPECT_NEAR(std::max(seg.startPoint().x, seg.endPoint().x), 1, 1e-12);
  // Moved beyond the unit square: no segment, the argument unchanged.
  const ZaGeBoundedPlane far(ZaGePoint3d(0, 3, -1), ZaGeVector3d(2, 0, 0), ZaGeVector3d(0, 0, 2));
  const ZaGeLineSeg3d before = seg;
  EXPECT_FALSE(unitSquare().intersectWith(far, seg));
  // Wholly above the XY plane.
  const ZaGeBoundedPlane high(ZaGePoint3d(0, 0.5, 1), ZaGeVector3d(2, 0, 0), ZaGeVector3d(0, 0, 2));
  EXPECT_FALSE(xy.intersectWith(high, seg));
  // A default bounded plane has no bounds: no finite segment to give.
  ZaGeBoundedPlane unbounded;
  unbounded.set(ZaGePoint3d(0, 0.5, -1), ZaGeVector3d(2, 0, 0), ZaGeVector3d(0, 0, 2));
  EXPECT_FALSE(xy.intersectWith(unbounded, seg));
  EXPECT_TRUE(seg.isEqualTo(before));
}

// Catches isolines through the wrong point or along the wrong axis, a
// segment whose parameter is not the surface's free parameter, and a line
// where a bounded envelope asks for a segment.
TEST(ZaGePlanarEntLinear, IsoparamCurves) {
  const ZaGePoint3d o(1, 2, 3);
  const ZaGeVector3d u(2, 0, 0), v(0, 3, 0);
  const ZaGePlane plane(o, u, v);
  std::unique_ptr<ZaGeCurve3d> line(plane.makeIsoparamCurve(true, 0.5));
  ASSERT_TRUE(line);
  EXPECT_EQ(line->type(), ZaGe::kLine3d);
  expectNear(line->evalPoint(1.0), ZaGePoint3d(2, 5, 3));
  const ZaGeBoundedPlane square(o, u, v);
  std::unique_ptr<ZaGeCurve3d> seg(square.makeIsoparamCurve(true, 0.5));
  ASSERT_TRUE(seg);
  EXPECT_EQ(seg->type(), ZaGe::kLineSeg3d);
  ZaGePoint3d start, end;
  ZaGeInterval range;
  seg->getInterval(range, start, end);
  expectNear(start, ZaGePoint3d(2, 2, 3));
  expectNear(end, ZaGePoint3d(2, 5, 3));
  std::unique_ptr<ZaGeCurve3d> along(plane.makeIsoparamCurve(false, 0.25, ZaGeInterval(-1, 2)));
  ASSERT_TRUE(along);
  along->getInterval(range, start, end);
  expectNear(start, ZaGePoint3d(-1, 2.75, 3));
  expectNear(end, ZaGePoint3d(5, 2.75, 3));
  expectNear(along->evalPoint(0.5), ZaGePoint3d(2, 2.75, 3));
}

}  // namespace zatest_ZaGePlanarEntLinearTest
