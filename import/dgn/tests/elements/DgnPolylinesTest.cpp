// The polylines of line strings and shapes: each vertex comes back where
// the element has it, the normal points up (a 3D string) or against the
// vertex order (a shape), points off one plane make a 3D polyline, one or
// two points a line. Arcs and ellipses as the simplest entity of their
// shape.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "DgnImportTestSupport.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "elements/DgnCurveImporters.h"
#include "elements/DgnPolylines.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/polylines/ZaDb3dPolyline.h"

namespace zatest_dgnimport {

// Checks the polylines, lines, circles, ellipses and splines that the DGN import makes out of
// element geometry. Some tests hand made-up points or curves straight to a builder function and
// look at the entity it returns. The others read a real-world drawing, collect the expected
// geometry from its active model, import the database and compare what model space then holds. DGN
// coordinates are multiplied by the model's factor to master units before such a comparison. Tests
// that need drawings skip themselves when no suitable one is found.
class DgnPolylines : public ImportFixture {};

using Points = std::vector<ZaGePoint3d>;

void expectThrough(const ZaDbPolyline& polyline, const Points& points) {
  // The count comes first because the loop indexes the polyline by the positions in points. A
  // failed ASSERT leaves just this helper, so the calling test still runs on.
  ASSERT_EQ(polyline.numVerts(), points.size());
  for (unsigned i = 0; i < points.size(); ++i) {
    ZaGePoint3d p;
    polyline.getPointAt(i, p);
    EXPECT_LE(p.distanceTo(points[i]), 1e-9) << i;
    // Bulges are compared exactly, as these outlines have straight segments alone and nothing
    // should compute a value near zero.
    EXPECT_EQ(polyline.getBulgeAt(i), 0.0);
  }
}

TEST_F(DgnPolylines, ThreeDimensionalStringsLieInTheirPlaneWithTheNormalUp) {
  struct Case {
    const char* what;
    Points points;
    ZaGeVector3d normal;
  };
  // The order of the points must not decide the sign of the normal. The clockwise row has edges
  // (0,1,0) and (1,0,0), whose cross product is -Z, yet +Z is wanted. The tilted row gives (1,0,1)
  // x (0,1,0) = (-1,0,1), which points up already. The last two rows span no plane and fall back
  // to Z.
  const std::vector<Case> cases = {
      {"flat, running clockwise", {{0, 0, 5}, {0, 1, 5}, {1, 1, 5}, {1, 0, 5}}, ZaGeVector3d::kZAxis},
      {"tilted", {{0, 0, 0}, {1, 0, 1}, {1, 1, 1}}, ZaGeVector3d(-1, 0, 1).normal()},
      {"standing in XZ", {{0, 3, 0}, {1, 3, 0}, {1, 3, 1}}, ZaGeVector3d(0, 1, 0)},
      {"standing in XZ the other way", {{1, 3, 1}, {1, 3, 0}, {0, 3, 0}}, ZaGeVector3d(0, 1, 0)},
      {"on one line in XY", {{0, 0, 2}, {1, 1, 2}, {3, 3, 2}}, ZaGeVector3d::kZAxis},
      {"all in one point", {{2, 2, 2}, {2, 2, 2}, {2, 2, 2}}, ZaGeVector3d::kZAxis},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZaSmartPtr<ZaDbEntity> made = KV_DGN_IMPORT::lineString3dEntity(c.points);
    auto polyline = ZaDbPolyline::cast(made.get());
    ASSERT_TRUE(polyline);
    EXPECT_FALSE(polyline->isClosed());
    // A standing plane keeps its normal flat, either way round.
    const ZaGeVector3d normal = polyline->normal();
    // The exact comparison with zero is sound because it reads the literals of the table.
    // isParallelTo also takes the opposite direction, which the XZ rows need: their vertex orders
    // give -Y and +Y, while both rows list +Y.
    if (c.normal.z == 0.0) {
      EXPECT_TRUE(normal.isParallelTo(c.normal, ZaGeTol(1e-9)));
    } else {
      EXPECT_TRUE(normal.isEqualTo(c.normal, ZaGeTol(1e-9))) << normal.x << " " << normal.y << " " << normal.z;
    }
    // The points are compared in world coordinates, so a wrong elevation or plane fails here even
    // when the normal is right.
    expectThrough(*polyline, c.points);
  }
}

TEST_F(DgnPolylines, OffOnePlaneAThreeDimensionalPolylineAndFewPointsALine) {
  // Three of the points lie at z = 0 and the fourth at z = 1, so no plane holds them all. The
  // temporary pointer ends with this statement, so the result of the cast has to keep the entity
  // alive.
  auto skew = ZaDb3dPolyline::cast(
      KV_DGN_IMPORT::lineString3dEntity({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}}).get());
  ASSERT_TRUE(skew);
  std::size_t vertices = 0;
  for (auto it = skew->vertexIterator(); !it->done(); it->step()) ++vertices;
  EXPECT_EQ(vertices, 4u);
  // With a single point, front() and back() are the same element, so a line of zero length is
  // expected rather than no entity.
  for (const Points& few : {Points{{1, 2, 3}}, Points{{1, 2, 3}, {4, 5, 6}}}) {
    auto line = ZaDbLine::cast(KV_DGN_IMPORT::lineString3dEntity(few).get());
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->startPoint().isEqualTo(few.front()));
    EXPECT_TRUE(line->endPoint().isEqualTo(few.back()));
  }
  // An empty list is the one case here that gives no entity at all.
  EXPECT_TRUE(KV_DGN_IMPORT::lineString3dEntity({}).isNull());
}

TEST_F(DgnPolylines, ShapeOutlinesCloseInTheirPlane) {
  // The normal of a shape's outline runs against its vertex order.
  const Points ccw = {{0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}};
  ZaSmartPtr<ZaDbPolyline> outline;
  // The outline starts as a null pointer, so the function has to create the polyline itself. The
  // same variable is passed again below and must then hold the new outline.
  ASSERT_TRUE(KV_DGN_IMPORT::createVertexPolyline(ccw, outline, 0.0, ZaGeVector3d()));
  EXPECT_TRUE(outline->isClosed());
  // The edges (2,0,0) and (0,2,0) give +Z by the right-hand rule, so the expected normal is -Z.
  EXPECT_TRUE(outline->normal().isEqualTo(-ZaGeVector3d::kZAxis));
  expectThrough(*outline, ccw);
  // All four points satisfy z = x, so they share one plane that is neither level nor upright.
  const Points tilted = {{0, 0, 0}, {1, 0, 1}, {1, 1, 1}, {0, 1, 0}};
  ASSERT_TRUE(KV_DGN_IMPORT::createVertexPolyline(tilted, outline, 0.0, ZaGeVector3d()));
  expectThrough(*outline, tilted);
  // Points on one line span no plane.
  EXPECT_FALSE(KV_DGN_IMPORT::createVertexPolyline({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, outline, 0.0, ZaGeVector3d()));
}

}  // namespace zatest_dgnimport

namespace zatest_dgnimport {

TEST_F(DgnPolylines, ArcsBecomeTheSimplestEntityOfTheirShape) {
  struct Case {
    const char* what;
    double major, minor, start, end;
    const char* entity;  // null: left out
  };
  // Equal radii give a circle for a full turn and an arc for less, unequal ones an ellipse, and a
  // minor radius of zero a line. The two tiny rows belong together: a circle of radius 1e-8 is
  // kept, while an ellipse with the larger radii 5e-7 and 2e-7 is dropped.
  const Case cases[] = {
      {"full circle", 5, 5, 0, 2 * M_PI, "AcDbCircle"},
      {"tiny circle", 1e-8, 1e-8, 0, 2 * M_PI, "AcDbCircle"},
      {"half circle", 5, 5, 0, M_PI, "AcDbArc"},
      {"ellipse arc", 5, 2, 0, M_PI, "AcDbEllipse"},
      {"flattened ellipse", 5, 0, 0, M_PI / 2, "AcDbLine"},
      {"tiny ellipse", 5e-7, 2e-7, 0, 2 * M_PI, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ZaGeEllipArc3d arc(ZaGePoint3d(1, 1, 0), ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, c.major, c.minor, c.start,
                             c.end);
    ZaSmartPtr<ZaDbEntity> made = KV_DGN_IMPORT::dgncurves::conicOf(arc);
    if (!c.entity) {
      EXPECT_TRUE(made.isNull());
      continue;
    }
    ASSERT_FALSE(made.isNull());
    const std::string want = c.entity;
    // Comparing the name of the runtime class is stricter than a cast, which would also accept a
    // derived class. Widening character by character is enough because the names in the table are
    // plain ASCII.
    EXPECT_EQ(std::wstring(made->isA()->name().c_str()), std::wstring(want.begin(), want.end()));
  }
}

}  // namespace zatest_dgnimport

#include "database/entity/ZaDbBlockTableRecord.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "dgn/models/ZaDgModel.h"

namespace zatest_dgnimport {

TEST_F(DgnPolylines, ComplexShapesOfCircularArcsBecomeClosedPolylinesWithBulges) {
  std::string source;
  for (const std::string& f : v8Files())
    if (f.ends_with("/MSPythonSamples/data/Reference.dgn")) source = f;
  if (source.empty()) GTEST_SKIP() << "no real-world drawings";
  ZaSmartPtr<ZaDgDatabase> dgn = readDgn(source);
  ASSERT_FALSE(dgn.isNull());
  auto model = ZaDgModel::cast(dgn->getActiveModelId().openObject(ZaDg::kForRead).get());
  ASSERT_FALSE(model.isNull());
  std::vector<ZaDgBulgePolyline> chains;
  for (const ZaDgElementId& id : model->graphicElementIds()) {
    auto chain = ZaDgComplexShape::cast(id.openObject(ZaDg::kForRead).get());
    ZaDgBulgePolyline bulges;
    // Shapes whose outline cannot be given as a bulge polyline are left out of the expected list.
    if (!chain.isNull() && chain->getBulgePolyline(bulges)) chains.push_back(bulges);
  }
  ASSERT_FALSE(chains.empty());
  ZaSmartPtr<ZaDbDatabase> db = importDgn(dgn.get());
  const double s = model->getMeasuresConversion(ZaDgModel::kWuUnitOfResolution, ZaDgModel::kWuMasterUnit);
  auto space = ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForRead).get());
  // Chains and polylines are paired by order, so model space has to list these polylines in the
  // order of the elements. Polylines after the last chain are ignored.
  std::size_t i = 0;
  for (auto it = space->newIterator(); !it->done(); it->step()) {
    auto polyline = ZaDbPolyline::cast(it->entity().get());
    if (!polyline || i >= chains.size()) continue;
    SCOPED_TRACE(i);
    const ZaDgBulgePolyline& chain = chains[i++];
    // The closing point is the first one again.
    const std::size_t n = chain.points.size() - (chain.points.front().isEqualTo(chain.points.back()) ? 1 : 0);
    ASSERT_EQ(polyline->numVerts(), n);
    EXPECT_TRUE(polyline->isClosed());
    for (unsigned k = 0; k < n; ++k) {
      ZaGePoint3d p;
      polyline->getPointAt(k, p);
      // The tolerance grows with the distance from the origin: at 1000 master units it is about
      // 1e-3.
      EXPECT_LE(p.distanceTo(ZaGePoint3d::kOrigin + chain.points[k].asVector() * s), 1e-6 * (1 + p.asVector().length()));
      // A chain not closed by its first point again holds no bulge for
      // the closing segment, which is straight.
      EXPECT_NEAR(polyline->getBulgeAt(k), k < chain.bulges.size() ? chain.bulges[k] : 0.0, 1e-9);
    }
  }
  // The loop passes quietly when there are too few polylines, so this is what catches a missing
  // one.
  EXPECT_EQ(i, chains.size());
}

// Catches a chain whose arc loses its bulge or its sign, a shared joint
// kept twice, a chain in the XY plane turned to -Z, and curves the chain
// cannot hold taken in.
TEST_F(DgnPolylines, ACurveSetBecomesOnePolylineInItsPlane) {
  using Curves = std::vector<std::shared_ptr<ZaGeCurve3d>>;
  const double pi = 3.141592653589793;
  // (0,0)-(2,0), then a quarter circle about (2,1) counterclockwise from
  // (2,0) to (3,1), at z = 4.
  auto line = std::make_shared<ZaGeLineSeg3d>(ZaGePoint3d(0, 0, 4), ZaGePoint3d(2, 0, 4));
  auto arc = std::make_shared<ZaGeCircArc3d>(ZaGePoint3d(2, 1, 4), ZaGeVector3d::kZAxis, ZaGeVector3d(0, -1, 0), 1.0,
                                             0.0, pi / 2);
  // The same start vector turned about -Z runs clockwise from (2,0) to (1,1), which is the end
  // point of the second row.
  auto flipped = std::make_shared<ZaGeCircArc3d>(ZaGePoint3d(2, 1, 4), -ZaGeVector3d::kZAxis,
                                                 ZaGeVector3d(0, -1, 0), 1.0, 0.0, pi / 2);
  struct Row {
    Curves curves;
    double bulge;
    double endX;
  };
  // A bulge is the tangent of a quarter of the included angle: a quarter turn gives tan(pi/8),
  // about 0.414, negative when clockwise about the polyline's normal.
  const Row rows[] = {{{line, arc}, std::tan(pi / 8), 3.0}, {{line, flipped}, -std::tan(pi / 8), 1.0}};
  for (const Row& r : rows) {
    ZaSmartPtr<ZaDbPolyline> polyline = ZaDbPolyline::createObject();
    ASSERT_TRUE(KV_DGN_IMPORT::createPolylineFromSetOfGeCurves(r.curves, polyline.get()));
    EXPECT_TRUE(polyline->normal().isEqualTo(ZaGeVector3d::kZAxis));
    // The sign matters: the same plane described with a normal of -Z would have elevation -4.
    EXPECT_NEAR(polyline->elevation(), 4.0, 1e-12);
    // Two curves have four ends, and the joint at (2,0) is shared, which leaves three vertices.
    ASSERT_EQ(polyline->numVerts(), 3u);
    EXPECT_NEAR(polyline->getBulgeAt(0), 0.0, 1e-12);
    EXPECT_NEAR(polyline->getBulgeAt(1), r.bulge, 1e-9);
    ZaGePoint3d end;
    polyline->getPointAt(2, end);
    EXPECT_TRUE(end.isEqualTo(ZaGePoint3d(r.endX, 1, 4), ZaGeTol(1e-9))) << end.x << " " << end.y << " " << end.z;
    EXPECT_FALSE(polyline->isClosed());
  }
  auto circle = std::make_shared<ZaGeCircArc3d>(ZaGePoint3d(0, 0, 0), ZaGeVector3d::kZAxis, 1.0);
  // A full circle has no finite bulge, since tan(2 * pi / 4) is unbounded, and this one also lies
  // at z = 0, apart from the line at z = 4.
  const Curves refused[] = {{}, {line, nullptr}, {line, circle}};
  for (const Curves& c : refused) {
    ZaSmartPtr<ZaDbPolyline> polyline = ZaDbPolyline::createObject();
    EXPECT_FALSE(KV_DGN_IMPORT::createPolylineFromSetOfGeCurves(c, polyline.get()));
  }
}

}  // namespace zatest_dgnimport

#include "dgn/elements/bspline/ZaDgBSplineElements.h"
#include "entities/curves/ZaDbSpline.h"

namespace zatest_dgnimport {

// Catches a B-spline curve left to the collector (drawn, not a spline), a
// spline of other control points than the curve's, and a closed curve
// whose spline does not end where it starts.
TEST_F(DgnPolylines, BSplineCurvesBecomeSplinesOfTheirNurbsCurve) {
  std::size_t checked = 0;
  for (const std::string& source : v8Files()) {
    ZaSmartPtr<ZaDgDatabase> dgn = readDgn(source);
    if (dgn.isNull()) continue;
    auto model = ZaDgModel::cast(dgn->getActiveModelId().openObject(ZaDg::kForRead).get());
    if (model.isNull()) continue;
    std::vector<ZaGeNurbCurve3d> curves;
    for (const ZaDgElementId& id : model->graphicElementIds()) {
      auto curve = ZaDgBSplineCurve3d::cast(id.openObject(ZaDg::kForRead).get());
      ZaGeNurbCurve3d nurb;
      // Curves flagged to display their polygon are left out, as are those that yield no NURBS
      // curve.
      if (!curve.isNull() && !curve->getPolygonDisplayFlag() && curve->generateGeCurve(nurb) == eOk)
        curves.push_back(nurb);
    }
    if (curves.empty()) continue;
    SCOPED_TRACE(source);
    ZaSmartPtr<ZaDbDatabase> db = importDgn(dgn.get());
    const double s = model->getMeasuresConversion(ZaDgModel::kWuUnitOfResolution, ZaDgModel::kWuMasterUnit);
    auto space = ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForRead).get());
    // Every curve has its spline (other elements may make splines too).
    auto same = [&](const ZaDbSpline& spline, const ZaGeNurbCurve3d& want) {
      // Equal counts are required first, so that the loop below can use one index for both curves.
      if (spline.numControlPoints() != want.numControlPoints() || spline.degree() != want.degree()) return false;
      for (int k = 0; k < want.numControlPoints(); ++k) {
        ZaGePoint3d p;
        spline.getControlPointAt(k, p);
        const ZaGePoint3d q = ZaGePoint3d::kOrigin + want.controlPointAt(k).asVector() * s;
        if (p.distanceTo(q) > 1e-6 * (1 + q.asVector().length())) return false;
      }
      return true;
    };
    for (const ZaGeNurbCurve3d& want : curves) {
      bool found = false;
      // The search starts afresh for each wanted curve, so the order of the splines in model space
      // does not matter.
      for (auto it = space->newIterator(); !found && !it->done(); it->step()) {
        auto spline = ZaDbSpline::cast(it->entity().get());
        found = spline && same(*spline, want);
      }
      EXPECT_TRUE(found);
      checked += found;
    }
  }
  // Skipping returns from the test, so the closed curve below is checked only after a spline from
  // a drawing has matched.
  if (!checked) GTEST_SKIP() << "no real-world drawings with B-spline curves";
  EXPECT_GE(checked, 3u);
  // A closed curve in normal form ends where it starts.
  const std::vector<ZaGePoint3d> square{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
  auto closed = ZaDgBSplineCurve3d::createObject();
  ASSERT_EQ(closed->setNurbsData(3, false, true, square, ZaGeKnotVector(), {}), eOk);
  ZaGeNurbCurve3d nurb;
  ASSERT_EQ(closed->generateGeCurve(nurb), eOk);
  ZaSmartPtr<ZaDbEntity> made = KV_DGN_IMPORT::dgncurves::splineOf(nurb);
  auto spline = ZaDbSpline::cast(made.get());
  ASSERT_FALSE(spline.isNull());
  ZaGePoint3d a, b;
  spline->getStartPoint(a);
  spline->getEndPoint(b);
  EXPECT_TRUE(a.isEqualTo(b));
  // A uniform quadratic periodic curve starts midway between its first two control points, here at
  // x = (0 + 4) / 2 = 2. This also tells the curve from one clamped to the corner (0,0,0).
  EXPECT_TRUE(a.isEqualTo(ZaGePoint3d(2, 0, 0)));
}

}  // namespace zatest_dgnimport
