// The 2D polyline: poly types from flags, vertex insertion and default
// widths, DXF groups in both forms, and drawing and queries through the
// lightweight form with spline control vertices skipped.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbXrecord.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/basics/ZaGeScale3d.h"

namespace zatest_ZaDb2dPolylineTest {

// Places the vertex at z 0; its height comes from the polyline's elevation. A bulge of 0 makes the
// segment that starts here straight.
ZaSmartPtr<ZaDb2dVertex> vertex(double x, double y, ZaDb::Vertex2dType type = ZaDb::k2dVertex, double bulge = 0) {
  ZaSmartPtr<ZaDb2dVertex> v(new ZaDb2dVertex(ZaGePoint3d(x, y, 0), bulge), kZaRxObjAttach);
  v->setVertexType(type);
  return v;
}

TEST(ZaDb2dPolyline, PolyTypeFromFlags) {
  // The fixture comes first in each test because locals are destroyed in reverse order, so the
  // entities declared below are released before it.
  CurveFixture f;
  struct Row {
    std::int16_t flags, curveType;
    // The curve-fit bit 2 wins over the spline bit 4, so flags 6 with curve type 5 is still a fit
    // curve. With the spline bit alone, 5 means quadratic, and the unknown 9 falls back to cubic
    // like 6.
    ZaDb::Poly2dType type;
  } rows[] = {{0, 0, ZaDb::k2dSimplePoly}, {2, 0, ZaDb::k2dFitCurvePoly}, {6, 5, ZaDb::k2dFitCurvePoly},
              {4, 5, ZaDb::k2dQuadSplinePoly}, {4, 6, ZaDb::k2dCubicSplinePoly}, {4, 9, ZaDb::k2dCubicSplinePoly}};
  for (const Row& row : rows) {
    // Packs both columns into one number for the failure message: flags 4 with curve type 5 reads
    // as 405.
    SCOPED_TRACE(row.flags * 100 + row.curveType);
    ZaDb2dPolylineImpl r;
    r.m_flags = row.flags;
    r.m_curveType = row.curveType;
    EXPECT_EQ(r.polyType(), row.type);
  }
  ZaDb2dPolylineImpl r;
  // Going back to simple clears the flag bits but leaves the curve type at 5. The type is
  // therefore decided by the flags first, and a leftover curve type has no effect without them.
  r.setPolyType(ZaDb::k2dQuadSplinePoly);
  r.setPolyType(ZaDb::k2dSimplePoly);
  EXPECT_EQ(r.m_curveType, 5);
  EXPECT_EQ(r.m_flags, 0);
  ZaSmartPtr<ZaDb2dVertex> v = makeEnt<ZaDb2dVertex>();
  // Casting 4 gives a value that the setter refuses by raising an error instead of returning a
  // code.
  EXPECT_ZA_ERROR(v->setVertexType(ZaDb::Vertex2dType(4)), eInvalidInput);
}

// Appended vertices keep negative widths; inserted ones and those a DXF
// read leaves without 40 and 41 take the defaults.
TEST(ZaDb2dPolyline, DefaultWidths) {
  CurveFixture f;
  ZaSmartPtr<ZaDb2dPolyline> p = makeEnt<ZaDb2dPolyline>();
  p->setDefaultStartWidth(2);
  p->setDefaultEndWidth(3);
  // A width of -1 stands for "not given". It has to stay distinct from 0, which is a real width.
  ZaSmartPtr<ZaDb2dVertex> a(new ZaDb2dVertex(ZaGePoint3d(0, 0, 0), 0, -1, -1), kZaRxObjAttach);
  ZaSmartPtr<ZaDb2dVertex> b(new ZaDb2dVertex(ZaGePoint3d(1, 0, 0), 0, -1, -1), kZaRxObjAttach);
  p->appendVertex(a.get());
  EXPECT_EQ(a->startWidth(), -1.0);
  // Here the new vertex goes in after an existing one, and its -1 widths are replaced at once by
  // the polyline's 2 and 3.
  p->insertVertexAt(a.get(), b.get());
  EXPECT_EQ(b->startWidth(), 2.0);
  EXPECT_EQ(b->endWidth(), 3.0);
  // Fills in what appending left open: the end width of the first vertex goes from -1 to the
  // default 3.
  p->postProcessVertices();
  EXPECT_EQ(a->endWidth(), 3.0);
  EXPECT_ZA_ERROR(p->insertVertexAt(nullptr, nullptr), eInvalidInput);

  TestDxfFiler in;
  in.add(100).setString(L"AcDbVertex");
  in.add(100).setString(L"AcDb2dVertex");
  in.add(10).setPoint3d(ZaGePoint3d(1, 2, 0));
  // Only group 41 is given, with the value 0. The missing group 40 must leave the start width at
  // -1, while the explicit 0 must survive as 0 and not be taken for a missing width.
  in.add(41).setDouble(0);
  ZaSmartPtr<ZaDb2dVertex> read = makeEnt<ZaDb2dVertex>();
  ASSERT_EQ(read->dxfInFields(&in), eOk);
  EXPECT_EQ(read->startWidth(), -1.0);
  EXPECT_EQ(read->endWidth(), 0.0);
}

// A donut as DXF files carry it: the polyline's default widths 0.5 and two
// half-circle vertices read without widths (-1). Drawn before the widths
// are filled in, it is still a ring of width 0.5 around radius 0.25, not a
// thin circle.
TEST(ZaDb2dPolyline, VerticesWithoutWidthsDrawWithTheDefaults) {
  CurveFixture f;
  ZaSmartPtr<ZaDb2dPolyline> p = makeEnt<ZaDb2dPolyline>();
  p->setDefaultStartWidth(0.5);
  p->setDefaultEndWidth(0.5);
  for (double x : {-0.25, 0.25}) {
    // A bulge is the tangent of a quarter of the arc's angle, so 1 gives 180 degrees. The two
    // vertices lie 0.5 apart, which makes each half circle 0.25 in radius.
    ZaSmartPtr<ZaDb2dVertex> v(new ZaDb2dVertex(ZaGePoint3d(x, 0, 0), 1.0), kZaRxObjAttach);
    p->appendVertex(v.get());
    // The widths are reset after appending, so the vertices are in the unset state whatever
    // appending did to them.
    v->setStartWidth(-1);
    v->setEndWidth(-1);
  }
  // The second vertex's bulge takes effect only through the closing segment; without it half of
  // the ring would be missing.
  p->makeClosed();
  ZaSmartPtr<ZaDbPolyline> light(new ZaDbPolyline, kZaRxObjAttach);
  ASSERT_EQ(p->fillLightweight(*light), eOk);
  // Both vertices resolve to 0.5 at start and end, so the lightweight form can hold one constant
  // width instead of a pair per vertex.
  EXPECT_EQ(light->getConstantWidth(), 0.5);
  GiDrawRecorder rec;
  rec.drawTop(p.get());
  ASSERT_EQ(rec.geometryLines().size(), 1u);
  // rfind with position 0 can match only at the start of the string, so this is a prefix test:
  // what the recorder writes after the constant width is left open.
  EXPECT_EQ(rec.geometryLines()[0].rfind(
                "pline from=0 n=0 (-0.25,0 b=1 w=0.5/0.5) (0.25,0 b=1 w=0.5/0.5) closed=1 gen=0 cw=0.5", 0),
            0u)
      << rec.geometryLines()[0];
}

TEST(ZaDb2dPolyline, DxfGroups) {
  CurveFixture f;
  ZaSmartPtr<ZaDb2dPolyline> p = makeEnt<ZaDb2dPolyline>();
  TestDxfFiler bag;
  // A bag filer gets the groups even when they hold default values. The plain filer below must
  // leave out 70, 40, 71, 210 and 75 for the same untouched polyline.
  bag.type = ZaDb::kBagFiler;
  ASSERT_EQ(p->dxfOutFields(&bag), eOk);
  for (int code : {66, 10, 70, 40, 41, 71, 72, 73, 74, 210, 75}) EXPECT_NE(groupOf(bag, code), nullptr) << code;
  TestDxfFiler file;
  ASSERT_EQ(p->dxfOutFields(&file), eOk);
  for (int code : {70, 40, 71, 210, 75}) EXPECT_EQ(groupOf(file, code), nullptr) << code;

  TestDxfFiler in;
  in.add(100).setString(L"AcDb2dPolyline");
  in.add(66).setInt16(1);
  // Of the point in group 10 the z value is what matters here: it becomes the elevation, 7.
  in.add(10).setPoint3d(ZaGePoint3d(5, 6, 7));
  // Groups 70 and 75 work together: 4 sets the spline bit and 5 selects the quadratic curve, as in
  // the flag table of PolyTypeFromFlags.
  in.add(70).setInt16(4);
  in.add(75).setInt16(5);
  ZaSmartPtr<ZaDb2dPolyline> back = makeEnt<ZaDb2dPolyline>();
  ASSERT_EQ(back->dxfInFields(&in), eOk);
  EXPECT_EQ(back->elevation(), 7.0);
  EXPECT_EQ(back->polyType(), ZaDb::k2dQuadSplinePoly);

  struct Row {
    bool with30;
    double elevation;
  } rows[] = {{false, 4}, {true, 9}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.with30);
    TestDxfFiler r12;
    // In the R12 form group 38 gives the elevation, but a group 30 that follows overrides it: 38
    // alone gives 4, and 38 with 30 gives 9.
    r12.add(38).setDouble(4);
    if (row.with30) r12.add(30).setDouble(9);
    ZaSmartPtr<ZaDb2dPolyline> q = makeEnt<ZaDb2dPolyline>();
    ASSERT_EQ(q->dxfInFields_R12(&r12), eOk);
    EXPECT_EQ(q->elevation(), row.elevation);
  }
}

// A spline-fit polyline draws its fit vertices; its frame is not drawn.
TEST(ZaDb2dPolyline, DrawsFitVerticesOnly) {
  CurveFixture f;
  ZaSmartPtr<ZaDb2dPolyline> p = makeEnt<ZaDb2dPolyline>();
  p->setPolyType(ZaDb::k2dCubicSplinePoly);
  p->setElevation(1);
  const struct {
    double x, y;
    ZaDb::Vertex2dType type;
  } verts[] = {{0, 0, ZaDb::k2dSplineCtlVertex},
               {0, 0, ZaDb::k2dSplineFitVertex},
               {5, 9, ZaDb::k2dSplineCtlVertex},
               {2, 1, ZaDb::k2dSplineFitVertex},
               {4, 0, ZaDb::k2dSplineFitVertex},
               {4, 0, ZaDb::k2dSplineCtlVertex}};
  // The temporary smart pointer lives until the end of the statement, and the polyline keeps the
  // vertex after that. The order of appending is the order of the chain.
  for (const auto& v : verts) p->appendVertex(vertex(v.x, v.y, v.type).get());
  GiDrawRecorder rec;
  rec.drawTop(p.get());
  std::vector<std::string> lines = rec.geometryLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("pline from=0 n=0 (0,0 b=0 w=0/0) (2,1 b=0 w=0/0) (4,0 b=0 w=0/0) closed=0 gen=0 cw=0 elev=1",
                           0),
            0u)
      << lines[0];
  double end = 0;
  ASSERT_EQ(p->getEndParam(end), eOk);
  // Parameters count the drawn vertices: three fit vertices make two open segments, so the end is
  // 2, not the 5 that all six vertices would give.
  EXPECT_EQ(end, 2.0);

  // A bulged simple polyline measures as the lightweight polyline does.
  ZaSmartPtr<ZaDb2dPolyline> half = makeEnt<ZaDb2dPolyline>();
  // A bulge of 1 over a chord of 2 is a half circle of radius 1, so the distance at parameter 1 is
  // pi.
  half->appendVertex(vertex(0, 0, ZaDb::k2dVertex, 1).get());
  half->appendVertex(vertex(2, 0).get());
  double d = 0;
  ASSERT_EQ(half->getDistAtParam(1, d), eOk);
  EXPECT_NEAR(d, kTestPi, 1e-12);
}

// A copy (through the in-memory copy filer) carries the fields; the
// vertices of a polyline outside a database stay with their owner.
TEST(ZaDb2dPolyline, CopyKeepsFields) {
  CurveFixture f;
  ZaSmartPtr<ZaDb2dPolyline> p = makeEnt<ZaDb2dPolyline>();
  p->setPolyType(ZaDb::k2dQuadSplinePoly);
  p->setDefaultStartWidth(1.5);
  p->setElevation(2);
  // The vector is not of unit length, so the copy is compared with what the source reports as its
  // normal and not with these numbers.
  p->setNormal(ZaGeVector3d(0, 1, 1));
  ZaSmartPtr<ZaDb2dPolyline> copy = ZaDb2dPolyline::cast(p->clone().get());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->polyType(), ZaDb::k2dQuadSplinePoly);
  EXPECT_EQ(copy->defaultStartWidth(), 1.5);
  EXPECT_EQ(copy->elevation(), 2.0);
  EXPECT_PT_NEAR(copy->normal(), p->normal(), 1e-15);
}

TEST(ZaDb2dPolyline, TransformAndExplode) {
  CurveFixture f;
  ZaSmartPtr<ZaDb2dPolyline> p = makeEnt<ZaDb2dPolyline>();
  p->setColorIndex(5);
  p->setElevation(1);
  ZaSmartPtr<ZaDb2dVertex> a(new ZaDb2dVertex(ZaGePoint3d(0, 0, 0), 1, 1, 1), kZaRxObjAttach);
  ZaSmartPtr<ZaDb2dVertex> b(new ZaDb2dVertex(ZaGePoint3d(2, 0, 0)), kZaRxObjAttach);
  p->appendVertex(a.get());
  p->appendVertex(b.get());
  // Stretching y alone would turn the bulged segment into an ellipse, which a bulge can't express.
  EXPECT_EQ(p->transformBy(ZaGeMatrix3d::scaling(ZaGeScale3d(1, 2, 1))), eCannotScaleNonUniformly);
  // The uniform factor also reaches values that aren't points: elevation 1 becomes 2 and start
  // width 1 becomes 2, along with the end point moving from x 2 to x 4.
  ASSERT_EQ(p->transformBy(ZaGeMatrix3d::scaling(2)), eOk);
  EXPECT_EQ(p->elevation(), 2.0);
  EXPECT_EQ(a->startWidth(), 2.0);
  EXPECT_EQ(b->position(), ZaGePoint3d(4, 0, 0));
  // Mirroring across the plane x = 0 reverses the turning direction. That is carried by the bulge
  // changing sign, from 1 to -1, while the normal stays on +Z.
  ASSERT_EQ(p->transformBy(ZaGeMatrix3d::mirroring(ZaGePlane(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis))), eOk);
  EXPECT_EQ(a->bulge(), -1.0);
  EXPECT_EQ(p->normal(), ZaGeVector3d::kZAxis);
  ZaArray<ZaRxObjectPtr> pieces;
  ASSERT_EQ(p->explode(pieces), eOk);
  // Two vertices of an open polyline have one segment between them, so the last vertex yields no
  // piece.
  ASSERT_EQ(pieces.length(), 1u);
  ZaSmartPtr<ZaDbArc> arc = ZaDbArc::cast(pieces[0].get());
  ASSERT_TRUE(arc);
  EXPECT_NEAR(arc->radius(), 2.0, 1e-12);
  EXPECT_EQ(arc->colorIndex(), 5);
  // After scaling and mirroring the arc runs from (0, 0) to (-4, 0), so its centre is x -2 with
  // radius 2, and z is the scaled elevation 2.
  EXPECT_PT_NEAR(arc->center(), ZaGePoint3d(-2, 0, 2), 1e-12);
  ZaSmartPtr<ZaDb2dPolyline> empty = makeEnt<ZaDb2dPolyline>();
  EXPECT_EQ(empty->explode(pieces), eDegenerateGeometry);
}

ZaSmartPtr<ZaDb2dPolyline> poly2d(std::initializer_list<ZaGePoint2d> pts, bool closed = false) {
  ZaSmartPtr<ZaDb2dPolyline> p = makeEnt<ZaDb2dPolyline>();
  for (const ZaGePoint2d& v : pts) p->appendVertex(vertex(v.x, v.y).get());
  if (closed) p->makeClosed();
  return p;
}

// Lists the chain in order, with frame and generated vertices alike. The pointers refer to the
// polyline's own vertices, so setters called through them change it. For a polyline in a database
// they also keep the vertices open, so clear the list before a call that must open them for
// writing.
std::vector<ZaSmartPtr<ZaDb2dVertex>> verticesOf(const ZaDb2dPolyline* p) {
  std::vector<ZaSmartPtr<ZaDb2dVertex>> out;
  for (ZaSmartPtr<ZaDbObjectIterator> it = p->vertexIterator(); !it->done(); it->step())
    out.push_back(ZaDb2dVertex::cast(it->entity().get()));
  return out;
}

// The closed unit square curve-fits into its circumscribed circle.
TEST(ZaDb2dPolyline, CurveFit) {
  CurveFixture f;
  ZaSmartPtr<ZaDb2dPolyline> sq = poly2d({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true);
  ASSERT_EQ(sq->curveFit(), eOk);
  EXPECT_EQ(sq->polyType(), ZaDb::k2dFitCurvePoly);
  auto v = verticesOf(sq.get());
  // Each of the four sides gains one generated vertex, which sits directly after the vertex that
  // starts the side.
  ASSERT_EQ(v.size(), 8u);
  EXPECT_EQ(v[1]->vertexType(), ZaDb::k2dCurveFitVertex);
  // The circle has its centre at (0.5, 0.5) and radius 0.7071, so its lowest point is at y 0.5 -
  // 0.7071 = -0.2071.
  EXPECT_PT_NEAR(v[1]->position(), ZaGePoint3d(0.5, -0.20710678118654757, 0), 1e-9);
  // Eight equal arcs of 45 degrees each have a bulge of tan(11.25 degrees) = 0.1989.
  for (const auto& x : v) EXPECT_NEAR(x->bulge(), 0.198912367379658, 1e-9);
  double area = 0;
  ASSERT_EQ(sq->getArea(area), eOk);
  EXPECT_NEAR(area, kTestPi / 2, 1e-9);

  ZaSmartPtr<ZaDb2dPolyline> line = poly2d({{0, 0}, {1, 0}, {2, 0}});
  ASSERT_EQ(line->curveFit(), eOk);
  EXPECT_EQ(line->polyType(), ZaDb::k2dFitCurvePoly);
  // Collinear points need no extra vertices, yet the polyline still counts as curve-fitted.
  EXPECT_EQ(verticesOf(line.get()).size(), 3u);

  // Straightening gives each control vertex its generated vertex's end width.
  ZaSmartPtr<ZaDb2dPolyline> wide = poly2d({{0, 0}, {1, 1}, {2, 0}, {3, 1}});
  verticesOf(wide.get())[0]->setEndWidth(2);
  ASSERT_EQ(wide->curveFit(), eOk);
  // Four vertices plus one generated for each of the three open segments make 7.
  EXPECT_EQ(verticesOf(wide.get()).size(), 7u);
  wide->straighten();
  auto kept = verticesOf(wide.get());
  ASSERT_EQ(kept.size(), 4u);
  EXPECT_EQ(kept[0]->endWidth(), 2.0);
  EXPECT_EQ(kept[0]->bulge(), 0.0);
  EXPECT_EQ(wide->polyType(), ZaDb::k2dSimplePoly);
}

TEST(ZaDb2dPolyline, SplineFitCounts) {
  CurveFixture f;
  struct Row {
    const char* name;
    std::vector<ZaGePoint2d> pts;
    bool closed;
    ZaDb::Poly2dType type;
    std::int16_t segments;
    // An open fit has spans times segments plus 1 vertices: four points of degree 2 give 2 spans,
    // so 2 * 3 + 1 = 7. A cubic needs four points, so three count as four with one span: 1 * 4 + 1
    // = 5. The closed curve has 4 spans and no extra end sample: 4 * 2 = 8.
    std::size_t fitVertices;
  } rows[] = {
      {"open quadratic", {{0, 0}, {1, 2}, {3, 2}, {4, 0}}, false, ZaDb::k2dQuadSplinePoly, 3, 7},
      {"cubic of three", {{0, 0}, {1, 2}, {3, 0}}, false, ZaDb::k2dCubicSplinePoly, 4, 5},
      {"closed quadratic", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, true, ZaDb::k2dQuadSplinePoly, 2, 8},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDb2dPolyline> p = makeEnt<ZaDb2dPolyline>();
    for (const ZaGePoint2d& v : row.pts) p->appendVertex(vertex(v.x, v.y).get());
    if (row.closed) p->makeClosed();
    ASSERT_EQ(p->splineFit(row.type, row.segments), eOk);
    EXPECT_EQ(p->polyType(), row.type);
    auto v = verticesOf(p.get());
    std::size_t fit = 0, ctl = 0;
    // The conditional yields the counter itself, so each vertex adds to exactly one of the two.
    for (const auto& x : v) (x->vertexType() == ZaDb::k2dSplineFitVertex ? fit : ctl) += 1;
    EXPECT_EQ(fit, row.fitVertices);
    EXPECT_EQ(ctl, row.pts.size());
    // The chain is the first control vertex, then the fit vertices, then the other control
    // vertices. The fit vertices thus fill indexes 1 to fit, and an open curve starts and ends on
    // the frame's end points.
    EXPECT_EQ(v[1]->vertexType(), ZaDb::k2dSplineFitVertex);
    if (!row.closed) {
      EXPECT_PT_NEAR(v[1]->position(), ZaGePoint3d(row.pts.front().x, row.pts.front().y, 0), 1e-12);
      EXPECT_PT_NEAR(v[fit]->position(), ZaGePoint3d(row.pts.back().x, row.pts.back().y, 0), 1e-12);
    }
  }
  ZaSmartPtr<ZaDb2dPolyline> two = poly2d({{0, 0}, {1, 0}});
  // Two points can't carry a spline; the refusal must leave the polyline simple.
  EXPECT_EQ(two->splineFit(ZaDb::k2dCubicSplinePoly, 8), eNotApplicable);
  EXPECT_EQ(two->polyType(), ZaDb::k2dSimplePoly);
  EXPECT_EQ(two->splineFit(ZaDb::k2dFitCurvePoly, 8), eInvalidInput);
  ZaSmartPtr<ZaDb2dPolyline> both = poly2d({{0, 0}, {1, 2}, {3, 2}, {4, 0}});
  // A negative count isn't refused as 0 is: the fit succeeds, but the polyline ends up as a fit
  // curve although a cubic was requested.
  ASSERT_EQ(both->splineFit(ZaDb::k2dCubicSplinePoly, -4), eOk);
  EXPECT_EQ(both->polyType(), ZaDb::k2dFitCurvePoly);
  EXPECT_ZA_ERROR(both->convertToPolyType(ZaDb::Poly2dType(7)), eInvalidInput);
}

// In a database the fit takes SPLINETYPE and SPLINESEGS and inserts its
// vertices one after the other although each is closed once added; a count
// of 0 is refused.
TEST(ZaDb2dPolyline, SplineFitFromHeaderInADatabase) {
  CurveFixture f;
  // detach() gives up the smart pointer's hold, so the raw pointer can be passed on to the
  // database.
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), poly2d({{0, 0}, {1, 2}, {3, 2}, {4, 0}}).detach());
  auto p = f.write<ZaDb2dPolyline>(id);
  ZaDbDatabaseImpl* header = ZaDbDatabaseImpl::getImpl(f.db.get());
  // Of the values tried here, 6 selects a cubic, while 4 is refused before the polyline changes.
  header->setSPLINETYPE(4);
  EXPECT_EQ(p->splineFit(), eInvalidInput);
  header->setSPLINETYPE(6);
  header->setSPLINESEGS(3);
  EXPECT_EQ(p->splineFit(ZaDb::k2dQuadSplinePoly, 0), eInvalidInput);
  ASSERT_EQ(p->splineFit(), eOk);
  EXPECT_EQ(p->polyType(), ZaDb::k2dCubicSplinePoly);
  auto v = verticesOf(p.get());
  // Four control points make a single cubic span: 1 * 3 + 1 = 4 fit vertices. They take indexes 1
  // to 4, so v[4] is the curve's end at the last control point.
  ASSERT_EQ(v.size(), 4u + 4u);
  EXPECT_PT_NEAR(v[4]->position(), ZaGePoint3d(4, 0, 0), 1e-12);
  header->setSPLINESEGS(2);
  ASSERT_EQ(p->convertToPolyType(ZaDb::k2dQuadSplinePoly), eOk);
  // The refit starts from the four control vertices, not from the earlier samples: two quadratic
  // spans of 2 segments give 2 * 2 + 1 = 5 fit vertices.
  EXPECT_EQ(verticesOf(p.get()).size(), 4u + 5u);
  // Without a database there is no header to read the type and count from.
  EXPECT_EQ(makeEnt<ZaDb2dPolyline>()->splineFit(), eNoDatabase);
}

TEST(ZaDb2dPolyline, ReverseAndSplit) {
  CurveFixture f;
  ZaSmartPtr<ZaDb2dPolyline> p = poly2d({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  auto v = verticesOf(p.get());
  v[0]->setBulge(0.5);
  v[0]->setStartWidth(1);
  EXPECT_EQ(p->findVertexIndex(v[2].get()), 2);
  ZaArray<ZaRxObjectPtr> out;
  ASSERT_EQ(p->getSplitCurves(arrayOf<double>({0.5, 2}), out), eOk);
  ASSERT_EQ(out.length(), 3u);
  // The cuts at 0.5 and 2 leave the ranges 0 to 0.5, 0.5 to 2 and 2 to 3. The middle piece also
  // holds the original vertex at parameter 1, hence 3.
  const std::vector<std::size_t> counts{2, 3, 2};
  for (unsigned k = 0; k < 3; ++k)
    EXPECT_EQ(verticesOf(ZaDb2dPolyline::cast(out[k].get()).get()).size(), counts[k]) << k;
  ASSERT_EQ(p->reverseCurve(), eOk);
  auto r = verticesOf(p.get());
  EXPECT_EQ(r[0]->position(), ZaGePoint3d(0, 10, 0));
  // Bulge and widths belong to the segment that starts at a vertex. The old segment from 0 to 1
  // now runs from index 2 to 3, so its values move to r[2], with the bulge negated and the start
  // width turned into the end width.
  EXPECT_EQ(r[2]->bulge(), -0.5);
  EXPECT_EQ(r[2]->endWidth(), 1.0);
  EXPECT_EQ(r[0]->bulge(), 0.0);
}

TEST(ZaDb2dPolyline, ConversionWithLightweight) {
  CurveFixture f;
  ZaSmartPtr<ZaDb2dPolyline> p = poly2d({{0, 0}, {1, 0}, {1, 1}}, true);
  for (auto& v : verticesOf(p.get())) {
    v->setStartWidth(0.5);
    v->setEndWidth(0.5);
  }
  verticesOf(p.get())[1]->setBulge(0.25);
  ZaSmartPtr<ZaDbPolyline> lw = makeEnt<ZaDbPolyline>();
  ASSERT_EQ(lw->convertFrom(p.get(), false), eOk);
  EXPECT_EQ(lw->numVerts(), 3u);
  // All widths are equal, so they come across as one constant width; the single bulge is enough to
  // make isOnlyLines() false.
  EXPECT_EQ(lw->getConstantWidth(), 0.5);
  EXPECT_FALSE(lw->isOnlyLines());
  EXPECT_TRUE(lw->isClosed());
  EXPECT_EQ(lw->getBulgeAt(1), 0.25);
  ZaSmartPtr<ZaDbLine> line = makeEnt<ZaDbLine>();
  EXPECT_EQ(lw->convertFrom(line.get(), false), eIllegalEntityType);
  ZaSmartPtr<ZaDb2dPolyline> spline = poly2d({{0, 0}, {1, 2}, {3, 0}});
  ASSERT_EQ(spline->splineFit(ZaDb::k2dQuadSplinePoly, 4), eOk);
  // A spline-fitted polyline is refused, unlike a simple one with bulges.
  EXPECT_EQ(lw->convertFrom(spline.get(), false), eNotApplicable);

  ZaSmartPtr<ZaDb2dPolyline> back = makeEnt<ZaDb2dPolyline>();
  EXPECT_EQ(lw->convertTo(*back, true), eIllegalReplacement);
  ASSERT_EQ(lw->convertTo(*back, false), eOk);
  auto v = verticesOf(back.get());
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[1]->bulge(), 0.25);
  EXPECT_EQ(v[2]->startWidth(), 0.5);
  EXPECT_TRUE(back->isClosed());
  // On the way back the constant width is written both to the vertices and to the polyline's
  // defaults.
  EXPECT_EQ(back->defaultStartWidth(), 0.5);
  // A target that has vertices of its own loses them.
  ASSERT_EQ(lw->convertTo(*back, false), eOk);
  // The count stays 3 and doesn't grow to 6.
  EXPECT_EQ(verticesOf(back.get()).size(), 3u);
}

// Catches a chain left without its end marker after an edit in a drawing.
TEST(ZaDb2dPolyline, ClosingAModifiedPolylineAddsItsSequenceEnd) {
  CurveFixture f;
  // A raw pointer, because the object is handed to the database below; it is read again through
  // its identifier.
  auto* p = new ZaDb2dPolyline;
  ZaSmartPtr<ZaDb2dVertex> v(new ZaDb2dVertex(ZaGePoint3d(1, 2, 0)), kZaRxObjAttach);
  p->appendVertex(v.get());
  // Outside a database the chain has no end marker; it must be there once the polyline has been
  // appended and closed.
  EXPECT_TRUE(p->openSequenceEnd(ZaDb::kForRead).isNull());
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), p);
  ZaSmartPtr<ZaDb2dPolyline> r = ZaDb2dPolyline::cast(id.openObject(ZaDb::kForRead).get());
  ASSERT_FALSE(r.isNull());
  EXPECT_FALSE(r->openSequenceEnd(ZaDb::kForRead).isNull());
}

TEST(ZaDb2dPolyline, VertexCountCheck) {
  CurveFixture f;
  for (bool fix : {false, true}) {
    SCOPED_TRACE(fix);
    ZaSmartPtr<ZaDb2dPolyline> p = poly2d({{3, 4}});
    ZaAuditInfo audit;
    audit.setFixErrors(fix);
    // One vertex is too few, which counts as one error in both passes. Only when fixing is a
    // second vertex added, at the same point (3, 4), so the last vertex has that position either
    // way.
    p->checkVertsNumber(&audit);
    EXPECT_EQ(audit.numErrors(), 1);
    EXPECT_EQ(audit.numFixes(), fix ? 1 : 0);
    auto v = verticesOf(p.get());
    ASSERT_EQ(v.size(), fix ? 2u : 1u);
    EXPECT_EQ(v.back()->position(), ZaGePoint3d(3, 4, 0));
  }
  ZaSmartPtr<ZaDb2dPolyline> none = makeEnt<ZaDb2dPolyline>();
  // With no audit object the repair still runs. An empty polyline has no point to repeat, so both
  // vertices go to the origin.
  none->checkVertsNumber(nullptr);
  auto v = verticesOf(none.get());
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0]->position(), ZaGePoint3d::kOrigin);
}

TEST(ZaDb2dPolyline, SplitByPoints) {
  CurveFixture f;
  ZaSmartPtr<ZaDb2dPolyline> p = poly2d({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  ZaArray<ZaRxObjectPtr> out;
  // The points lie at parameters 0.5 and 2, so these are the same cuts as in ReverseAndSplit. Each
  // cut point ends one piece and starts the next.
  ASSERT_EQ(p->getSplitCurves(arrayOf<ZaGePoint3d>({ZaGePoint3d(5, 0, 0), ZaGePoint3d(10, 10, 0)}), out), eOk);
  ASSERT_EQ(out.length(), 3u);
  const std::vector<std::vector<ZaGePoint3d>> expected{
      {{0, 0, 0}, {5, 0, 0}}, {{5, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {{10, 10, 0}, {0, 10, 0}}};
  for (unsigned k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    auto v = verticesOf(ZaDb2dPolyline::cast(out[k].get()).get());
    ASSERT_EQ(v.size(), expected[k].size());
    for (std::size_t i = 0; i < v.size(); ++i) EXPECT_EQ(v[i]->position(), expected[k][i]);
  }
  out.setLogicalLength(0);
  // (5, 5) is inside the outline but not on the curve.
  EXPECT_EQ(p->getSplitCurves(arrayOf<ZaGePoint3d>({ZaGePoint3d(5, 5, 0)}), out), eInvalidInput);
}

}  // namespace zatest_ZaDb2dPolylineTest

namespace zatest_ZaDb2dPolylineTest {
// Vertex identifiers through an R2000 file: into each vertex's round-trip
// xrecord on saving, back after a DXF load (the xrecord and its dictionary
// go); nothing kept for a file that holds identifiers itself.
TEST(ZaDb2dPolyline, VertexIdentifiersSurviveAnOlderFile) {
  CurveFixture f;
  // These are declared after the fixture and so destroyed before it. That is why the database has
  // to be released by hand at the end of the test.
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbXrecord> xrecord;
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), poly2d({{0, 0}, {1, 0}, {2, 0}}).detach());
  {
    auto p = f.write<ZaDb2dPolyline>(id);
    auto v = verticesOf(p.get());
    // The iterator hands the vertices out open for reading, so writing needs the upgrade.
    v[1]->upgradeOpen();
    v[1]->setVertexIdentifier(42);
    // Closes the vertices so that the conversion can open them for writing itself.
    v.clear();
    p->convertForSave(ZaDb::kDHL_1024);
    EXPECT_TRUE(verticesOf(p.get())[1]->extensionDictionary().isNull());
    p->convertForSave(ZaDb::kDHL_1015, ZaDb::kDxf);
    v = verticesOf(p.get());
    // A vertex whose identifier is 0 gets no xrecord, so only the one with 42 gains a dictionary.
    EXPECT_TRUE(v[0]->extensionDictionary().isNull());
    EXPECT_FALSE(v[1]->extensionDictionary().isNull());
    v[1]->upgradeOpen();
    // Wipes the live value, so a 42 seen later can only have come from the xrecord.
    v[1]->setVertexIdentifier(0);
    v.clear();
    auto* impl = static_cast<ZaDb2dPolylineImpl*>(static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(p.get())));
    // A DWG load of the same version must not restore the identifier; the DXF load that follows
    // does.
    impl->composeForLoad(p.get(), ZaDb::kDwg, ZaDb::kDHL_1015);
    EXPECT_EQ(verticesOf(p.get())[1]->vertexIdentifier(), 0);
    impl->composeForLoad(p.get(), ZaDb::kDxf, ZaDb::kDHL_1015);
    v = verticesOf(p.get());
    EXPECT_EQ(v[1]->vertexIdentifier(), 42);
    EXPECT_TRUE(v[1]->extensionDictionary().isNull());
  }
  f.db = nullptr;  // before the classes of its entities
}
}  // namespace zatest_ZaDb2dPolylineTest
