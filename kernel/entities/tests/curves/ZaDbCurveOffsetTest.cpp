// Offsets of polylines (with arcs), 2D and 3D polylines, splines and
// ellipses. Expected areas are those of the offset shapes in closed form:
// a 10 x 10 square gives 8 x 8 inside and 12 x 12 outside (corners
// extended); the slot of two half circles of radius 2 joined by lines 10
// long gives 20 + pi inside and 60 + 9 pi outside.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EntCurveTestSupport.h"
#include "entities/polylines/ZaDb3dPolyline.h"
#include "entities/curves/ZaDbSpline.h"
#include "geometry/basics/ZaGeKnotVector.h"

namespace zatest_ZaDbCurveOffsetTest {

// Adds the spline and 3D polyline classes to those CurveFixture brings. Members are destroyed in
// reverse order, so polyline3d goes before the vertex class it is built on.
struct OffsetFixture : CurveFixture {
  ScopedRxClass<ZaDbSpline> spline;
  ScopedRxClass<ZaDb3dPolylineVertex> vertex3d;
  ScopedRxClass<ZaDb3dPolyline> polyline3d;
};

// A bulge belongs to the segment that starts at its vertex. It is the tangent of a quarter of the
// arc's angle: 0 is straight, 1 a counter-clockwise half circle (tan 45 degrees), -1 a clockwise
// one.
struct Vertex {
  double x, y, bulge;
};

// Counter-clockwise, so left of travel is inside and a positive distance shrinks it.
const std::vector<Vertex> kSquare = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
// The bulge at (10, 0) runs to (10, 4) around (10, 2), and the one at (0, 4) closes the loop
// around (0, 2). One unit inwards leaves a 10 x 2 middle and two half circles of radius 1, 20 +
// pi; one unit outwards gives 10 x 6 and radius 3, 60 + 9 pi.
const std::vector<Vertex> kSlot = {{0, 0, 0}, {10, 0, 1}, {10, 4, 0}, {0, 4, 1}};
// The same slot run clockwise: left of travel is outside.
const std::vector<Vertex> kSlotCw = {{0, 0, -1}, {0, 4, 0}, {10, 4, -1}, {10, 0, 0}};

// Has the same signature as twoD, so a table row can hold either as a function pointer.
ZaSmartPtr<ZaDbCurve> lightweight(const std::vector<Vertex>& vertices, const ZaGeVector3d& normal) {
  auto p = makeEnt<ZaDbPolyline>();
  // The current vertex count as index puts each vertex at the end, which keeps the order of travel
  // and so the side of the offset.
  for (const Vertex& v : vertices) p->addVertexAt(p->numVerts(), ZaGePoint2d(v.x, v.y), v.bulge);
  p->setNormal(normal);
  p->setClosed(true);
  return p;
}

ZaSmartPtr<ZaDbCurve> twoD(const std::vector<Vertex>& vertices, const ZaGeVector3d& normal) {
  auto p = makeEnt<ZaDb2dPolyline>();
  for (const Vertex& v : vertices) {
    // Attaching takes over the reference that new created; without it the count would be one too
    // high and the vertex would leak.
    ZaSmartPtr<ZaDb2dVertex> x(new ZaDb2dVertex(ZaGePoint3d(v.x, v.y, 0), v.bulge), kZaRxObjAttach);
    p->appendVertex(x.get());
  }
  p->setNormal(normal);
  p->makeClosed();
  return p;
}

// Smallest distance from p to a curve, by its points at 20000 parameters.
double distanceToCurve(const ZaDbCurve& curve, const ZaGePoint3d& p) {
  // best starts far above any distance here, so the first sample replaces it. Sampling can only
  // overstate the true distance, by an amount that shrinks with the step; the tolerance in
  // expectAtDistance leaves room for it.
  double lo = 0, hi = 0, best = 1e300;
  curve.getStartParam(lo);
  curve.getEndParam(hi);
  for (int i = 0; i <= 20000; ++i) {
    ZaGePoint3d q;
    curve.getPointAtParam(lo + (hi - lo) * i / 20000, q);
    best = std::min(best, p.distanceTo(q));
  }
  return best;
}

// Every one of 40 points of `offset` lies `distance` from `base`.
void expectAtDistance(const ZaDbCurve& base, const ZaDbCurve& offset, double distance) {
  // The range is the offset curve's own, as its parameters need not match those of the base. Both
  // ends are among the points checked.
  double lo = 0, hi = 0;
  offset.getStartParam(lo);
  offset.getEndParam(hi);
  for (int i = 0; i <= 40; ++i) {
    ZaGePoint3d p;
    ASSERT_EQ(offset.getPointAtParam(lo + (hi - lo) * i / 40, p), eOk);
    EXPECT_NEAR(distanceToCurve(base, p), distance, 2e-3) << "point " << i;
  }
}

}  // namespace zatest_ZaDbCurveOffsetTest
namespace zatest_ZaDbCurveOffsetTest {

TEST(ZaDbCurveOffset, PolylinesKeepTheirClassAndOffsetLeftOfTravel) {
  OffsetFixture f;
  const double pi = kTestPi;
  // The sign of the distance counts in the polyline's own plane: the slot with its normal turned
  // to -Z still shrinks to 20 + pi for +1. Only the clockwise vertex order swaps the two results.
  struct Row {
    const char* name;
    ZaSmartPtr<ZaDbCurve> (*make)(const std::vector<Vertex>&, const ZaGeVector3d&);
    const std::vector<Vertex>* vertices;
    ZaGeVector3d normal;
    double distance;
    double area;
  } rows[] = {
      {"square inwards", lightweight, &kSquare, ZaGeVector3d::kZAxis, 1, 64},
      {"square outwards", lightweight, &kSquare, ZaGeVector3d::kZAxis, -1, 144},
      {"slot inwards", lightweight, &kSlot, ZaGeVector3d::kZAxis, 1, 20 + pi},
      {"slot outwards", lightweight, &kSlot, ZaGeVector3d::kZAxis, -1, 60 + 9 * pi},
      {"slot seen from below", lightweight, &kSlot, -ZaGeVector3d::kZAxis, 1, 20 + pi},
      {"clockwise slot outwards", lightweight, &kSlotCw, ZaGeVector3d::kZAxis, 1, 60 + 9 * pi},
      {"clockwise slot inwards", lightweight, &kSlotCw, ZaGeVector3d::kZAxis, -1, 20 + pi},
      {"2D slot inwards", twoD, &kSlot, ZaGeVector3d::kZAxis, 1, 20 + pi},
      {"2D slot outwards", twoD, &kSlot, ZaGeVector3d(0, 0, -1), -1, 60 + 9 * pi},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbCurve> base = row.make(*row.vertices, row.normal);
    ZaArray<ZaRxObjectPtr> out;
    ASSERT_EQ(base->getOffsetCurves(row.distance, out), eOk);
    ASSERT_EQ(out.length(), 1u);
    ZaDbCurve* piece = ZaDbCurve::cast(out[0].get());
    ASSERT_NE(piece, nullptr);
    // isA() compares the exact class, so a 2D polyline that came back as a lightweight one would
    // fail here though the cast above succeeds.
    EXPECT_EQ(piece->isA(), base->isA());
    EXPECT_TRUE(piece->isClosed());
    double area = 0;
    ASSERT_EQ(piece->getArea(area), eOk);
    // Only the size of the area is compared, so the direction in which the piece runs does not
    // matter. The tight tolerance needs true arcs; a piece made of short chords would miss it.
    EXPECT_NEAR(std::fabs(area), row.area, 1e-6);
  }
}

TEST(ZaDbCurveOffset, ThreeDPolylineInItsPlane) {
  OffsetFixture f;
  auto p = makeEnt<ZaDb3dPolyline>();
  for (const Vertex& v : kSquare) {
    // The height of 5 shows whether the offset stays in the polyline's plane instead of dropping
    // to z = 0.
    ZaSmartPtr<ZaDb3dPolylineVertex> x(new ZaDb3dPolylineVertex(ZaGePoint3d(v.x, v.y, 5)), kZaRxObjAttach);
    p->appendVertex(x.get());
  }
  p->makeClosed();
  ZaArray<ZaRxObjectPtr> out;
  ASSERT_EQ(p->getOffsetCurvesGivenPlaneNormal(ZaGeVector3d::kZAxis, 1, out), eOk);
  ASSERT_EQ(out.length(), 1u);
  ZaDb3dPolyline* piece = ZaDb3dPolyline::cast(out[0].get());
  ASSERT_NE(piece, nullptr);
  EXPECT_TRUE(piece->isClosed());
  // The corners of the 8 x 8 square, wherever the loop starts.
  double lo = 0, hi = 0;
  piece->getStartParam(lo);
  piece->getEndParam(hi);
  // Each segment spans one unit of parameter, so four units mean four segments, and lo + i below
  // lands on a corner.
  EXPECT_NEAR(hi - lo, 4, 1e-9);
  for (int i = 0; i < 4; ++i) {
    ZaGePoint3d q;
    ASSERT_EQ(piece->getPointAtParam(lo + i, q), eOk);
    // The corners are (1, 1), (9, 1), (9, 9) and (1, 9), so each coordinate is 4 away from the
    // middle at 5.
    EXPECT_NEAR(std::fabs(q.x - 5), 4, 1e-9);
    EXPECT_NEAR(std::fabs(q.y - 5), 4, 1e-9);
    EXPECT_NEAR(q.z, 5, 1e-9);
  }
  // Out of its plane there is no offset.
  EXPECT_EQ(p->getOffsetCurvesGivenPlaneNormal(ZaGeVector3d::kXAxis, 1, out), eInvalidInput);
}

TEST(ZaDbCurveOffset, SplinesAndEllipsesGiveSplinesAtTheDistance) {
  OffsetFixture f;
  auto spline = makeEnt<ZaDbSpline>();
  ZaGePoint3dArray cps;
  for (const ZaGePoint3d& q : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(3, 5, 0), ZaGePoint3d(7, -3, 0), ZaGePoint3d(10, 2, 0)})
    cps.append(q);
  // Four equal knots at each end make the cubic start at its first control point and end at its
  // last. The count is 4 control points + degree 3 + 1 = 8.
  const double knotValues[] = {0, 0, 0, 0, 1, 1, 1, 1};
  spline->setNurbsData(3, false, false, false, cps, ZaGeKnotVector(8, knotValues), ZaGeDoubleArray(), 0);

  ZaSmartPtr<ZaDbEllipse> ellipse = makeEnt<ZaDbEllipse>();
  // Half axes 3 and 1.5. The tightest radius of curvature is 1.5 * 1.5 / 3 = 0.75, so moving
  // inwards by 0.25 leaves no cusp.
  ellipse->set(ZaGePoint3d(1, 2, 3), ZaGeVector3d::kZAxis, ZaGeVector3d(3, 0, 0), 0.5);

  struct Row {
    const char* name;
    ZaDbCurve* base;
    double distance;
  } rows[] = {{"spline left", spline.get(), 0.5}, {"spline right", spline.get(), -0.5}, {"ellipse out", ellipse.get(), 0.25},
              {"ellipse in", ellipse.get(), -0.25}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaArray<ZaRxObjectPtr> out;
    ASSERT_EQ(row.base->getOffsetCurves(row.distance, out), eOk);
    ASSERT_EQ(out.length(), 1u);
    ZaDbSpline* piece = ZaDbSpline::cast(out[0].get());
    ASSERT_NE(piece, nullptr);
    // The measured distance has no sign, so this holds on either side of the base; the check after
    // the loop settles the side for the ellipse.
    expectAtDistance(*row.base, *piece, std::fabs(row.distance));
  }
  // A positive distance moves the ellipse outwards.
  ZaArray<ZaRxObjectPtr> out;
  // The ellipse starts at the end of its major axis, x = 1 + 3 = 4, and 0.25 outwards gives 4.25.
  ASSERT_EQ(ellipse->getOffsetCurves(0.25, out), eOk);
  ZaGePoint3d start;
  ASSERT_EQ(ZaDbCurve::cast(out[0].get())->getStartPoint(start), eOk);
  EXPECT_PT_NEAR(start, ZaGePoint3d(4.25, 2, 3), 1e-6);
}

}  // namespace zatest_ZaDbCurveOffsetTest
