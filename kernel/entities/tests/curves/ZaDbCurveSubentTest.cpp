// Subentities of faces, traces, arcs and polylines: markers and paths of
// edges and vertices, and the entity of an edge.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "EntCurveTestSupport.h"
#include "entities/polylines/ZaDb3dPolyline.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbSubentId.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbCurveSubentTest {

// Each vertex is x, y and bulge.
ZaSmartPtr<ZaDbPolyline> lightweight(std::initializer_list<std::array<double, 3>> vertices, bool closed) {
  auto p = makeEnt<ZaDbPolyline>();
  for (const auto& v : vertices) p->addVertexAt(p->numVerts(), ZaGePoint2d(v[0], v[1]), v[2]);
  p->setClosed(closed);
  // A colour that the edge tests can recognise on the entities made from the polyline.
  p->setColorIndex(5);
  return p;
}

/// Vertices at x = 0, 1, 2, 3 along y = 0, the second a frame control
/// vertex, so three path vertices.
ZaSmartPtr<ZaDb2dPolyline> twoDWithFrameVertex() {
  auto p = makeEnt<ZaDb2dPolyline>();
  for (int i = 0; i < 4; ++i) {
    ZaSmartPtr<ZaDb2dVertex> v(new ZaDb2dVertex(ZaGePoint3d(i, 0, 0)), kZaRxObjAttach);
    // Leaves the vertices at x = 0, 2 and 3 on the path, so markers end at 3 although four
    // vertices are stored.
    if (i == 1) v->setVertexType(ZaDb::k2dSplineCtlVertex);
    p->appendVertex(v.get());
  }
  return p;
}

// The inherited db would outlive the members declared here, because C++ destroys a derived class's
// members before those of its base. The destructor body runs before either, so clearing db there
// puts the order right.
struct Poly3dFixture : CurveFixture {
  ScopedRxClass<ZaDb3dPolylineVertex> vertex3d;
  ScopedRxClass<ZaDb3dPolyline> polyline3d;
  /// The database goes before the classes of its entities.
  ~Poly3dFixture() { db = nullptr; }
};

void append3d(ZaDb3dPolyline* p, const ZaGePoint3d& q, ZaDb::Vertex3dType type) {
  ZaSmartPtr<ZaDb3dPolylineVertex> v(new ZaDb3dPolylineVertex(q), kZaRxObjAttach);
  v->setVertexType(type);
  p->appendVertex(v.get());
}

/// The end points of the line of edge `marker`, or "none".
std::string edgeOf(const ZaDbEntity* e, ZaGsMarker marker) {
  // The cast gives null both when there is no edge and when the edge is not a line, so an arc
  // reads as "none" too. %g rounds to six digits, which lets the tests compare plain text.
  auto line = ZaDbLine::cast(e->subentPtr(ZaDbFullSubentPath(e->objectId(), ZaDb::kEdgeSubentType, marker)).get());
  if (!line) return "none";
  const ZaGePoint3d a = line->startPoint(), b = line->endPoint();
  char text[96];
  std::snprintf(text, sizeof text, "(%g,%g,%g)-(%g,%g,%g)", a.x, a.y, a.z, b.x, b.y, b.z);
  return text;
}

// The expected result holds for both directions, marker to path and path to marker.
struct MarkerRow {
  const char* name;
  ZaDb::SubentType type;
  ZaGsMarker marker;
  ZaResult expected;
};

// Asks the entity for the path of a marker and for the marker of that path; the two answers must
// agree with each other and with the row.
void checkMarkers(const ZaDbEntity* e, const std::vector<MarkerRow>& rows) {
  for (const MarkerRow& row : rows) {
    SCOPED_TRACE(row.name);
    ZaDbFullSubentPathArray paths;
    EXPECT_EQ(e->getSubentPathsAtGsMarker(row.type, row.marker, ZaGePoint3d(), ZaGeMatrix3d(), paths), row.expected);
    ZaArray<ZaGsMarker> markers;
    const ZaDbFullSubentPath asked(e->objectId(), row.type, row.marker);
    EXPECT_EQ(e->getGsMarkersAtSubentPath(asked, markers), row.expected);
    // A refused request must also leave the output arrays empty, so that a caller cannot pick up
    // half an answer.
    if (row.expected != eOk) {
      EXPECT_TRUE(paths.isEmpty());
      EXPECT_TRUE(markers.isEmpty());
      continue;
    }
    ASSERT_EQ(paths.length(), 1u);
    EXPECT_EQ(paths[0], asked);
    ASSERT_EQ(markers.length(), 1u);
    EXPECT_EQ(markers[0], row.marker);
  }
}

}  // namespace zatest_ZaDbCurveSubentTest
namespace zatest_ZaDbCurveSubentTest {

// Markers 1 ... 4 of faces (edges and vertices) and of traces and solids
// (edges only); 1 ... n of polylines, counting path vertices only.
TEST(ZaDbCurveSubent, MarkersAndPaths) {
  CurveFixture f;
  using ZaDb::kEdgeSubentType;
  using ZaDb::kFaceSubentType;
  using ZaDb::kVertexSubentType;
  // Markers start at 1, so 0 and 5 are the nearest wrong values on either side.
  const std::vector<MarkerRow> four = {{"edge 1", kEdgeSubentType, 1, eOk},
                                       {"edge 4", kEdgeSubentType, 4, eOk},
                                       {"edge 0", kEdgeSubentType, 0, eInvalidInput},
                                       {"edge 5", kEdgeSubentType, 5, eInvalidInput},
                                       {"face 1", kFaceSubentType, 1, eInvalidInput}};
  auto face = makeEnt<ZaDbFace>();
  auto withVertex = four;
  withVertex.push_back({"vertex 3", kVertexSubentType, 3, eOk});
  checkMarkers(face.get(), withVertex);
  auto noVertex = four;
  noVertex.push_back({"vertex 3", kVertexSubentType, 3, eInvalidInput});
  // The temporary smart pointer lives until the end of the full expression, so the raw pointer
  // stays valid throughout the call.
  checkMarkers(makeEnt<ZaDbTrace>().get(), noVertex);
  checkMarkers(makeEnt<ZaDbSolid>().get(), noVertex);

  // Edge 3 is accepted although an open polyline of three vertices has two segments: these calls
  // count vertices, while subentPtr gives no entity for that marker.
  const std::vector<MarkerRow> three = {{"edge 3 (last vertex)", kEdgeSubentType, 3, eOk},
                                        {"vertex 1", kVertexSubentType, 1, eOk},
                                        {"vertex 0", kVertexSubentType, 0, eInvalidInput},
                                        {"edge 4", kEdgeSubentType, 4, eInvalidInput},
                                        {"face 2", kFaceSubentType, 2, eInvalidInput}};
  checkMarkers(lightweight({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false).get(), three);
  checkMarkers(twoDWithFrameVertex().get(), three);
}

// An edge becomes a line or an arc with the polyline's properties; the
// marker of an open polyline's last vertex names no edge, a closed one's
// the closing segment.
TEST(ZaDbCurveSubent, EdgeEntitiesOfPolylines) {
  CurveFixture f;
  // Two half circles of the unit circle, out and back, so the last vertex lies on the first.
  auto open = lightweight({{1, 0, -1}, {-1, 0, -1}, {1, 0, 0}}, false);
  auto closed = lightweight({{1, 0, -1}, {-1, 0, -1}, {1, 0, 0}}, true);
  auto old = makeEnt<ZaDb2dPolyline>();
  // Builds the same shape as a 2D polyline, so the loop can hold both classes to the same results,
  // colour included.
  ASSERT_EQ(open->convertTo(*old, false), eOk);
  auto edge = [](const ZaDbEntity* e, std::int64_t k) {
    return e->subentPtr(ZaDbFullSubentPath(e->objectId(), ZaDb::kEdgeSubentType, k));
  };
  // The two smart pointers have different types; the casts give the list one element type.
  for (const ZaDbEntity* e : {static_cast<const ZaDbEntity*>(open.get()), static_cast<const ZaDbEntity*>(old.get())}) {
    SCOPED_TRACE(e == old.get() ? "2D" : "lightweight");
    // Bulge -1 from (1, 0) to (-1, 0): clockwise through (0, -1), so the
    // arc runs counter-clockwise from 180 to 360 degrees.
    auto arc = ZaDbArc::cast(edge(e, 1).get());
    ASSERT_TRUE(arc);
    EXPECT_PT_NEAR(arc->center(), ZaGePoint3d(0, 0, 0), 1e-12);
    EXPECT_NEAR(arc->radius(), 1.0, 1e-12);
    EXPECT_NEAR(arc->startAngle(), kTestPi, 1e-12);
    // The end of the arc may be given as 0 or as a full turn; the remainder makes 2 pi into 0.
    EXPECT_NEAR(std::fmod(arc->endAngle(), kTestTwoPi), 0.0, 1e-12);
    EXPECT_EQ(arc->colorIndex(), 5);
    // Bulge -1 back from (-1, 0) to (1, 0) runs through (0, 1).
    auto upper = ZaDbArc::cast(edge(e, 2).get());
    ASSERT_TRUE(upper);
    // Travel is clockwise from 180 to 0 degrees, but an arc entity runs counter-clockwise, so its
    // start and end are swapped.
    EXPECT_NEAR(upper->startAngle(), 0.0, 1e-12);
    EXPECT_NEAR(upper->endAngle(), kTestPi, 1e-12);
    EXPECT_FALSE(edge(e, 3));
    EXPECT_FALSE(e->subentPtr(ZaDbFullSubentPath(e->objectId(), ZaDb::kVertexSubentType, 1)));
  }
  // The closing segment runs from the third vertex to the first, which coincide. It is still
  // returned, as a line of zero length.
  auto closing = ZaDbLine::cast(edge(closed.get(), 3).get());
  ASSERT_TRUE(closing);
  EXPECT_PT_NEAR(closing->startPoint(), ZaGePoint3d(1, 0, 0), 1e-12);
  EXPECT_PT_NEAR(closing->endPoint(), ZaGePoint3d(1, 0, 0), 1e-12);
  // Marker 0 is answered differently by the two classes: the 2D polyline returns null, the
  // lightweight one throws.
  EXPECT_FALSE(edge(old.get(), 0));
  EXPECT_ZA_ERROR(edge(open.get(), 0), eInvalidIndex);

  auto whole = makeEnt<ZaDbArc>();
  whole->setRadius(2.5);
  // An arc is one edge as a whole, so even marker 7 returns it, as a separate object with the same
  // radius.
  auto copy = ZaDbArc::cast(edge(whole.get(), 7).get());
  ASSERT_TRUE(copy);
  EXPECT_NE(copy.get(), whole.get());
  EXPECT_EQ(copy->radius(), 2.5);
}

// The curve's segments come first, closed back to the start; a spline-fit
// polyline's frame follows under SPLFRAME only, and outside a database its
// markers cannot be told.
TEST(ZaDbCurveSubent, ThreeDPolylineSegmentsByMarker) {
  Poly3dFixture f;
  auto tri = makeEnt<ZaDb3dPolyline>();
  for (const ZaGePoint3d& q : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0), ZaGePoint3d(1, 1, 1)})
    append3d(tri.get(), q, ZaDb::k3dSimpleVertex);
  // Closing adds the third segment, from (1, 1, 1) back to the origin, without adding a vertex.
  tri->makeClosed();
  checkMarkers(tri.get(), {{"edge 3", ZaDb::kEdgeSubentType, 3, eOk},
                           {"vertex 1", ZaDb::kVertexSubentType, 1, eOk},
                           {"edge 4", ZaDb::kEdgeSubentType, 4, eInvalidInput},
                           {"edge 0", ZaDb::kEdgeSubentType, 0, eInvalidInput},
                           {"face 1", ZaDb::kFaceSubentType, 1, eInvalidInput}});
  EXPECT_EQ(edgeOf(tri.get(), 1), "(0,0,0)-(1,0,0)");
  EXPECT_EQ(edgeOf(tri.get(), 3), "(1,1,1)-(0,0,0)");
  EXPECT_EQ(edgeOf(tri.get(), 4), "none");
  EXPECT_EQ(tri->subentPtr(ZaDbFullSubentPath(tri->objectId(), ZaDb::kVertexSubentType, 1)).get(), nullptr);

  auto fit = makeEnt<ZaDb3dPolyline>();
  fit->setPolyType(ZaDb::k3dQuadSplinePoly);
  // Frame and curve vertices are mixed in storage order, so a vertex's position does not give its
  // marker. The curve has one segment, between the two fit vertices, and the frame one, between
  // the two control vertices.
  append3d(fit.get(), {0, 0, 0}, ZaDb::k3dControlVertex);
  append3d(fit.get(), {0, 1, 0}, ZaDb::k3dFitVertex);
  append3d(fit.get(), {2, 1, 0}, ZaDb::k3dFitVertex);
  append3d(fit.get(), {2, 0, 0}, ZaDb::k3dControlVertex);
  ZaDbFullSubentPathArray paths;
  // SPLFRAME is a setting of the database. Without one the polyline cannot know whether the frame
  // counts, so even marker 1 is refused, and with a code other than that for a bad marker.
  EXPECT_EQ(fit->getSubentPathsAtGsMarker(ZaDb::kEdgeSubentType, 1, ZaGePoint3d(), ZaGeMatrix3d(), paths),
            eNotApplicable);
  // detach() gives up the pointer, so fit is empty from here on and the polyline is read again by
  // its id.
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), fit.detach());
  for (bool frame : {false, true}) {
    SCOPED_TRACE(frame);
    ZaDbDatabaseImpl::getImpl(f.db.get())->setSPLFRAME(frame);
    auto p = f.read<ZaDb3dPolyline>(id);
    EXPECT_EQ(edgeOf(p.get(), 1), "(0,1,0)-(2,1,0)");
    // The curve uses marker 1 in both passes, so the frame's segment takes 2 when shown, and 2
    // names nothing when it is hidden.
    EXPECT_EQ(edgeOf(p.get(), 2), frame ? "(0,0,0)-(2,0,0)" : "none");
  }
}

// A vertex's edge is the owner's segment that starts at it.
TEST(ZaDbCurveSubent, VertexEdgeFromOwner) {
  Poly3dFixture f;
  auto p = makeEnt<ZaDb2dPolyline>();
  for (const ZaGePoint3d& q : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(2, 0, 0), ZaGePoint3d(2, 3, 0)}) {
    ZaSmartPtr<ZaDb2dVertex> v(new ZaDb2dVertex(q), kZaRxObjAttach);
    p->appendVertex(v.get());
  }
  // The vertices need ids and an owner they can be traced to, so the polyline goes into the
  // database first.
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), p.detach());
  std::vector<ZaDbObjectId> vertices;
  for (auto it = f.read<ZaDb2dPolyline>(id)->vertexIterator(); !it->done(); it->step()) vertices.push_back(it->objectId());
  ASSERT_EQ(vertices.size(), 3u);
  auto second = f.read<ZaDb2dVertex>(vertices[1]);
  // The marker plays no part for a vertex: 99 still gives the segment from the second vertex to
  // the third.
  EXPECT_EQ(edgeOf(second.get(), 99), "(2,0,0)-(2,3,0)");
  // The polyline is open, so no segment starts at its last vertex.
  EXPECT_EQ(edgeOf(f.read<ZaDb2dVertex>(vertices[2]).get(), 1), "none");
  EXPECT_FALSE(second->subentPtr(ZaDbFullSubentPath(vertices[1], ZaDb::kVertexSubentType, 1)));
}

}  // namespace zatest_ZaDbCurveSubentTest
