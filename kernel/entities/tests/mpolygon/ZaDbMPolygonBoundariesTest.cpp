// An MPolygon's loops made in one call from boundary entities of a drawing:
// what each kind of entity becomes, which are refused, and that a refusal
// leaves the MPolygon without loops.
#include <gtest/gtest.h>

#include <cmath>

#include "../DxfEntityTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/viewport/ZaDbViewport.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbCircle.h"
#include "entities/curves/ZaDbEllipse.h"
#include "entities/curves/ZaDbFace.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/curves/ZaDbSpline.h"
#include "entities/mpolygon/ZaDbMPolygon.h"
#include "entities/mpolygon/ZaDbMPolygonBoundaries.h"
#include "entities/polylines/ZaDb2dPolyline.h"
#include "entities/text/ZaDbText.h"
#include "geometry/polylines/ZaGePolyline2dImpl.h"
#include "geometry/polylines/ZaGeSegmentChain2d.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbMPolygonBoundariesTest {

// Puts real entities into a drawing, hands their ids to createLoopsFromBoundaries in one array,
// and checks either the loops stored in the MPolygon or the indices refused. The add helpers place
// an entity in model space and return its id; loop() and area() then read the stored chains back.
// An index in the rejected list is a position in that id array, and the list is shared by
// successive calls, so a test empties it between them. The runtime and class members are declared
// ahead of the database and the MPolygon, so they are built first and destroyed last.
struct MPolygonBoundaries : ::testing::Test {
  DwgLoaderRuntime<DxfEntityRuntime> rt;
  ScopedRxClass<ZaDbHatch> hatch;
  ScopedRxClass<ZaDbMPolygon> mpolygon;
  ScopedRxClass<ZaDbViewport> viewport;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaDbMPolygon m;
  ZaArray<std::int32_t> rejected;
  MPolygonBoundaries() { db->initialize(); }

  ZaDbObjectId add(ZaDbEntity* entity) {
    // The record stays open for write just for this call: the smart pointer lets go of it on
    // return, so the next add can open it again.
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    return space->appendZaDbEntity(entity);
  }
  /// The loop `i` as stored (no closing repeat) and its signed area.
  ZaGeSegmentChain2d& loop(unsigned i) const { return *m.mpolygonImpl()->hatchImpl()->m_loops[i].chain(); }
  // Positive for a counter-clockwise loop and negative for a clockwise one. Bulges count, so a
  // circle of radius 2 held as two vertices still gives 4 pi.
  double area(unsigned i) const { return zagePolylineArea(loop(i).vertices(), loop(i).bulges()); }
};

ZaDbObjectId addPolyline(MPolygonBoundaries& t, std::initializer_list<ZaGePoint2d> points, bool closed,
                         double bulge1 = 0.0) {
  ZaSmartPtr<ZaDbPolyline> pl = ZaDbPolyline::createObject();
  unsigned i = 0;
  // The vertex at index 1 alone gets the bulge, which bends the edge from it to vertex 2. In the
  // square of the first test that is the right side, from (10,0) to (10,10).
  for (const ZaGePoint2d& p : points) pl->addVertexAt(i, p, i == 1 ? bulge1 : 0.0), ++i;
  pl->setClosed(closed);
  return t.add(pl.get());
}

ZaDbObjectId addCircle(MPolygonBoundaries& t, const ZaGePoint3d& c, double r) {
  ZaSmartPtr<ZaDbCircle> circle = ZaDbCircle::createObject();
  circle->setCenter(c);
  circle->setRadius(r);
  return t.add(circle.get());
}

/// The unit circle at (cx, 0) as a rational quadratic spline of nine
/// control points, run clockwise (mirrored in y) when asked.
ZaDbObjectId addCircleSpline(MPolygonBoundaries& t, double cx, bool clockwise) {
  // The corners of the square around the circle, at odd indices, pull the curve with weight
  // sqrt(0.5); the even ones lie on the circle. The first point comes back as the ninth, which
  // closes the curve.
  const double xy[9][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
  ZaGePoint3dArray control;
  ZaGeDoubleArray weights;
  for (int i = 0; i < 9; ++i) {
    control.append(ZaGePoint3d(cx + xy[i][0], clockwise ? -xy[i][1] : xy[i][1], 0));
    weights.append(i % 2 ? std::sqrt(0.5) : 1.0);
  }
  // A quadratic curve with 9 control points needs 9 + 2 + 1 = 12 knots. Each doubled inner knot
  // makes the curve pass through an even control point, so the four spans are four exact quarter
  // circles.
  const double k[12] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4};
  ZaSmartPtr<ZaDbSpline> s = ZaDbSpline::createObject();
  s->setNurbsData(2, true, true, false, control, ZaGeKnotVector(12, k), weights, 0.0);
  return t.add(s.get());
}

TEST_F(MPolygonBoundaries, ClosedBoundariesBecomeLoopsInOrder) {
  ZaArray<ZaDbObjectId> ids;
  // Bulge 0.5 on an edge of length 10 is an arc of radius 10 * 1.25 / 2 = 6.25 and angle 4 *
  // atan(0.5) = 1.8546. The segment it adds is 6.25^2 / 2 * (1.8546 - 0.96) = 17.47, on top of the
  // square's 100.
  ids.append(addPolyline(*this, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, 0.5));
  ids.append(addCircle(*this, ZaGePoint3d(30, 5, 0), 2));
  ZaSmartPtr<ZaDbEllipse> round = ZaDbEllipse::createObject();
  // Ratio 1.0 over the full turn makes this ellipse a circle, which is accepted; the same call
  // with ratio 0.5 is refused in the next test. The major axis of 3 puts the first vertex at
  // (53,0).
  round->set(ZaGePoint3d(50, 0, 0), ZaGeVector3d::kZAxis, ZaGeVector3d(3, 0, 0), 1.0, 0.0, 2 * M_PI);
  ids.append(add(round.get()));
  ZaSmartPtr<ZaDbViewport> vp = ZaDbViewport::createObject();
  vp->setCenterPoint(ZaGePoint3d(80, 50, 0));
  vp->setWidth(10);
  vp->setHeight(6);
  ids.append(add(vp.get()));
  ZaSmartPtr<ZaDbFace> face = ZaDbFace::createObject();
  const ZaGePoint3d corners[4] = {{100, 0, 0}, {104, 0, 0}, {104, 3, 0}, {100, 3, 0}};
  for (std::uint16_t i = 0; i < 4; ++i) face->setVertexAt(i, corners[i]);
  ids.append(add(face.get()));
  ids.append(addCircleSpline(*this, 120, false));
  ids.append(addCircleSpline(*this, 130, true));
  ASSERT_EQ(m.createLoopsFromBoundaries(ids, rejected), eOk);
  EXPECT_TRUE(rejected.isEmpty());
  ASSERT_EQ(m.numMPolygonLoops(), 7);
  // Areas computed apart (python, the bulged square by shoelace over 1e5
  // arc points): the square with its edge bulged outwards, the circle and
  // the round ellipse, the viewport and face outlines (their turning sense
  // is the edge maker's), the spline circles, the clockwise one negative.
  const double areas[7] = {117.472469453188, 4 * M_PI, 9 * M_PI, 60.0, 12.0, M_PI, -M_PI};
  for (unsigned i = 0; i < 7; ++i) EXPECT_NEAR(i == 3 || i == 4 ? std::fabs(area(i)) : area(i), areas[i], 1e-6) << i;
  EXPECT_EQ(loop(0).vertices().length(), 4u);
  EXPECT_EQ(loop(0).bulges()[1], 0.5);
  ASSERT_EQ(loop(1).vertices().length(), 2u);  // start point and the opposite point, two half circles
  EXPECT_TRUE(loop(1).vertices()[0].isEqualTo(ZaGePoint2d(32, 5)));
  EXPECT_TRUE(loop(1).vertices()[1].isEqualTo(ZaGePoint2d(28, 5)));
  // A bulge is the tangent of a quarter of the arc's angle: tan(180 / 4 degrees) = 1 for a half
  // circle, positive when it runs counter-clockwise.
  EXPECT_EQ(loop(1).bulges()[0], 1.0);
  EXPECT_EQ(loop(1).bulges()[1], 1.0);
  EXPECT_TRUE(loop(2).vertices()[0].isEqualTo(ZaGePoint2d(53, 0)));
  EXPECT_EQ(loop(3).vertices().length(), 4u);
  // The splines come back as chains of arcs: their vertices must lie on the unit circle, and the
  // sign of each bulge must follow the direction in which the spline was run.
  for (unsigned s = 5; s < 7; ++s) {
    ZaGeSegmentChain2d& c = loop(s);
    EXPECT_GT(c.vertices().length(), 4u);
    EXPECT_FALSE(c.vertices().last().isEqualTo(c.vertices().first()));  // no closing repeat
    for (const ZaGePoint2d& p : c.vertices()) EXPECT_NEAR(p.distanceTo(ZaGePoint2d(s == 5 ? 120 : 130, 0)), 1.0, 1e-9);
    for (double b : c.bulges()) EXPECT_TRUE(s == 5 ? b > 0 : b < 0) << b;
  }
}

// The circle at index 0 would pass by itself and is here to show that refused neighbours keep it
// out too. Indices 1 to 6 are an open polyline, a line, an arc, a text, a flattened ellipse and a
// null id.
TEST_F(MPolygonBoundaries, OpenOrUnsuitableBoundariesRefuseAll) {
  ZaArray<ZaDbObjectId> ids;
  ids.append(addCircle(*this, ZaGePoint3d(50, 50, 0), 1));
  ids.append(addPolyline(*this, {{0, 0}, {10, 0}, {10, 10}}, false));
  ZaSmartPtr<ZaDbLine> line(new ZaDbLine(ZaGePoint3d(0, 0, 0), ZaGePoint3d(5, 5, 0)), kZaRxObjAttach);
  ids.append(add(line.get()));
  ZaSmartPtr<ZaDbArc> arc(new ZaDbArc(ZaGePoint3d(0, 0, 0), ZaGeVector3d::kZAxis, 2, 0, 1), kZaRxObjAttach);
  ids.append(add(arc.get()));
  ZaSmartPtr<ZaDbText> text = ZaDbText::createObject();
  text->setTextString(ZaString(L"x"));
  ids.append(add(text.get()));
  ZaSmartPtr<ZaDbEllipse> flat = ZaDbEllipse::createObject();
  flat->set(ZaGePoint3d(20, 0, 0), ZaGeVector3d::kZAxis, ZaGeVector3d(3, 0, 0), 0.5, 0.0, 2 * M_PI);
  ids.append(add(flat.get()));
  ids.append(ZaDbObjectId());
  const std::vector<std::int32_t> refused{1, 2, 3, 4, 5, 6};
  // The same six indices are refused with and without the crossing check; just the status differs.
  for (const bool check : {false, true}) {
    rejected.append(-7);  // kept: the list is appended to
    EXPECT_EQ(m.createLoopsFromBoundaries(ids, rejected, check), check ? eAmbiguousInput : eInvalidInput);
    ASSERT_EQ(rejected.length(), 7u);
    EXPECT_EQ(std::vector<std::int32_t>(rejected.begin() + 1, rejected.end()), refused);
    EXPECT_EQ(m.numMPolygonLoops(), 0);
    // Without this the second pass would find 14 entries instead of 1 + 6 = 7.
    rejected.setLogicalLength(0);
  }
  EXPECT_EQ(m.createLoopsFromBoundaries(ZaArray<ZaDbObjectId>(), rejected), eInvalidInput);
}

// The centres are 3 apart and the radii add up to 4, so the circles cross at x = 1.5. The later of
// the two is the one reported, and leaving out the last argument means the check is made.
TEST_F(MPolygonBoundaries, CrossingBoundariesRefusedOnlyWhenChecked) {
  ZaArray<ZaDbObjectId> ids;
  ids.append(addCircle(*this, ZaGePoint3d(0, 0, 0), 2));
  ids.append(addCircle(*this, ZaGePoint3d(3, 0, 0), 2));
  ASSERT_EQ(m.createLoopsFromBoundaries(ids, rejected), eAmbiguousInput);
  EXPECT_EQ(std::vector<std::int32_t>(rejected.begin(), rejected.end()), std::vector<std::int32_t>{1});
  EXPECT_EQ(m.numMPolygonLoops(), 0);
  rejected.setLogicalLength(0);
  ASSERT_EQ(m.createLoopsFromBoundaries(ids, rejected, false), eOk);
  EXPECT_EQ(m.numMPolygonLoops(), 2);
  EXPECT_EQ(m.createLoopsFromBoundaries(ids, rejected), eAmbiguousInput);  // it has loops now
}

TEST_F(MPolygonBoundaries, TwoDPolylineDropsRepeatedVerticesAndFrameVertices) {
  ZaSmartPtr<ZaDb2dPolyline> pl(new ZaDb2dPolyline, kZaRxObjAttach);
  // A repeated corner and a spline frame vertex far off the outline.
  const ZaGePoint3d corners[6] = {{0, 0, 0}, {4, 0, 0}, {4, 0, 0}, {2, -9, 0}, {4, 4, 0}, {0, 4, 0}};
  for (const ZaGePoint3d& p : corners) {
    ZaSmartPtr<ZaDb2dVertex> v(new ZaDb2dVertex(p, 1e-11), kZaRxObjAttach);
    // Marks just (2,-9), the one corner below the x axis. Six vertices less this one and the
    // repeated (4,0) leave the four of the square.
    if (p.y < 0) v->setVertexType(ZaDb::k2dSplineCtlVertex);
    pl->appendVertex(v.get());
  }
  pl->makeClosed();
  const ZaDbObjectId id = add(pl.get());
  pl = ZaSmartPtr<ZaDb2dPolyline>();
  ZaArray<ZaDbObjectId> ids;
  ids.append(id);
  ASSERT_EQ(m.createLoopsFromBoundaries(ids, rejected), eOk);
  EXPECT_EQ(loop(0).vertices().length(), 4u);
  for (double b : loop(0).bulges()) EXPECT_EQ(b, 0.0);  // too small to bend
  EXPECT_NEAR(area(0), 16.0, 1e-12);
}

TEST_F(MPolygonBoundaries, PolylinesWithoutVerticesAreDegenerate) {
  ZaSmartPtr<ZaDbPolyline> empty = ZaDbPolyline::createObject();
  ZaArray<ZaGePoint2d> v;
  ZaArray<double> b;
  // Callers must be ready for two kinds of failure: a polyline without vertices throws, while an
  // entity of another kind, or null given to the 2D variant, answers false.
  EXPECT_THROW(DbPolylineToGePolyline(empty.get(), v, b), ZaError);
  ZaSmartPtr<ZaDbCircle> circle = ZaDbCircle::createObject();
  EXPECT_FALSE(DbPolylineToGePolyline(circle.get(), v, b));
  EXPECT_FALSE(Db2dPolylineToGePolyline(nullptr, v, b));
}
}  // namespace zatest_ZaDbMPolygonBoundariesTest
