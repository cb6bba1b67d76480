// Selection markers and visibilities that faces, solids and meshes pass in
// their edge and face data, and the mesh subentities those markers name.
#include <gtest/gtest.h>

#include <array>

#include "EntCurveTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "entities/curves/ZaDbFace.h"
#include "entities/polylines/ZaDbPolyFaceMesh.h"
#include "entities/polylines/ZaDbPolygonMesh.h"
#include "database/entity/ZaDbSubentId.h"
#include "entities/curves/ZaDbTrace.h"

namespace zatest_ZaDbMeshMarkerTest {

// Draws faces, solids and meshes into a recorder and compares the edge and face data they hand
// over, then asks meshes to turn such markers into subentity paths and back. The drawing tests go
// through markerLines, which reduces a recording to plain text with the em, ev, fm and fv lists.
// Mesh markers hold a one-based index times 4 plus a kind: 1 for a face, 2 for an edge, 3 for a
// vertex. The last test relies on the same numbering that the mesh drawing tests expect, so a
// change to it shows up in both.
struct MarkerFixture : CurveFixture {
  ScopedRxClass<ZaDbPolygonMeshVertex> gridVertex;
  ScopedRxClass<ZaDbPolygonMesh> grid;
  ScopedRxClass<ZaDbPolyFaceMeshVertex> faceVertex;
  ScopedRxClass<ZaDbFaceRecord> faceRecord;
  ScopedRxClass<ZaDbPolyFaceMesh> faceMesh;
};

/// The geometry lines with the edge and face data of shells and meshes.
std::vector<std::string> markerLines(const ZaDbEntity* e, bool viewport, bool dragging = false) {
  GiDrawRecorder rec;
  // Asks the recorder for the marker and visibility lists, which the comparisons in this test file
  // depend on.
  rec.shellData = true;
  rec.dragging = dragging;
  viewport ? rec.drawViewport(e) : rec.drawTop(e);
  std::vector<std::string> lines = rec.geometryLines();
  // If a line has no traits, find returns npos and substr keeps the whole line.
  for (std::string& l : lines) l = l.substr(0, l.find(" {"));  // traits off
  return lines;
}

// Places point i at column i % n and row i / n, so with n = 2 point 3 lies at (1,1,0). The vertex
// count is separate from m * n, which lets a test leave the grid incomplete; n must not be zero.
ZaSmartPtr<ZaDbPolygonMesh> gridMesh(ZaDb::PolyMeshType type, std::int16_t m, std::int16_t n, int vertices,
                                     bool mClosed = false) {
  ZaSmartPtr<ZaDbPolygonMesh> mesh(new ZaDbPolygonMesh(type, m, n, mClosed, false), kZaRxObjAttach);
  for (int i = 0; i < vertices; ++i)
    mesh->appendVertex(
        ZaSmartPtr<ZaDbPolygonMeshVertex>(new ZaDbPolygonMeshVertex(ZaGePoint3d(i % n, i / n, 0)), kZaRxObjAttach)
            .get());
  return mesh;
}

// Face corners are one-based vertex numbers, 0 marks an empty corner and a minus sign hides the
// edge starting there. The vertices go in first because a polyface mesh refuses them once it has a
// face.
ZaSmartPtr<ZaDbPolyFaceMesh> squareMesh(std::initializer_list<std::array<std::int16_t, 4>> faces) {
  auto m = makeEnt<ZaDbPolyFaceMesh>();
  for (const ZaGePoint3d& p : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0), ZaGePoint3d(1, 1, 0), ZaGePoint3d(0, 1, 0)})
    m->appendVertex(ZaSmartPtr<ZaDbPolyFaceMeshVertex>(new ZaDbPolyFaceMeshVertex(p), kZaRxObjAttach).get());
  for (const auto& f : faces)
    m->appendFaceRecord(
        ZaSmartPtr<ZaDbFaceRecord>(new ZaDbFaceRecord(f[0], f[1], f[2], f[3]), kZaRxObjAttach).get());
  return m;
}
}  // namespace zatest_ZaDbMeshMarkerTest
namespace zatest_ZaDbMeshMarkerTest {

// A face's mesh edges run corner 0-1, 3-2, 0-3, 1-2: markers 1 to 4 follow
// its edges 0, 2, 3, 1, and so does the visibility.
TEST(ZaDbMeshMarkers, FaceEdgeData) {
  MarkerFixture f;
  ZaSmartPtr<ZaDbFace> face = makeEnt<ZaDbFace>();
  // Hidden edge 1 appears in the last slot of ev, since the slots stand for edges 0, 2, 3 and 1.
  face->makeEdgeInvisibleAt(1);
  EXPECT_EQ(markerLines(face.get(), false), std::vector<std::string>{"mesh 2x2 em=[1,2,3,4] ev=[1,1,1,0]"});
}

// Solid outlines: triangle, both crossed shapes flat, and a thick crossed
// one seen along its normal (filled base, then the prism).
TEST(ZaDbMeshMarkers, SolidEdgeData) {
  MarkerFixture f;
  // The face list stores a count ahead of each face's corners, so 46 entries less the 36 edge
  // values leave 10 faces. Edges with marker -1 may still be visible; the two lists are
  // independent.
  const std::string prism03 =
      "shell vertices=10 faceList=46 em=[1,2,3,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,2,-1,-1,-1,4,-1,-1,-1,3,"
      "-1,-1,-1,-1,-1,-1,-1,-1,-1] ev=[1,1,1,0,0,0,0,0,0,1,0,1,0,0,0,0,0,0,1,1,1,0,1,1,1,0,1,0,1,0,1,1,1,0,0,0]";
  struct Row {
    const char* name;
    double thickness;
    ZaGePoint3d corners[4];
    // One entry for each recorded line, in drawing order; only the thick shape produces two. The
    // crossed flat shapes have a fifth vertex beside their four corners and two triangles, 2 * (1
    // + 3) = 8 list entries.
    std::vector<std::string> lines;
  } rows[] = {
      {"triangle", 0, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}}, {"shell vertices=3 faceList=4 em=[1,2,3] ev=[1,1,0]"}},
      {"crossed on 0-3",
       0,
       {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
       {"shell vertices=5 faceList=8 em=[1,2,3,2,4,3] ev=[1,1,1,1,1,1]"}},
      {"crossed on 0-1",
       0,
       {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 0}},
       {"shell vertices=5 faceList=8 em=[1,2,3,1,4,2] ev=[1,1,1,1,1,1]"}},
      {"thick crossed on 0-3",
       2,
       {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
       {"shell vertices=10 faceList=8 em=[1,2,3,-1,-1,-1] ev=[1,1,1,0,0,0]", prism03}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbSolid> solid = makeEnt<ZaDbSolid>();
    solid->setThickness(row.thickness);
    for (int i = 0; i < 4; ++i) solid->setPointAt(i, row.corners[i]);
    // Uses the viewport drawing, unlike the other entities here, because the thick shape's result
    // depends on the view direction.
    EXPECT_EQ(markerLines(solid.get(), true), row.lines);
  }
}

// Polygon meshes: face markers 4i + 1, edge markers 4i + 2 (row edges
// first), the faces touching a filler point hidden.
TEST(ZaDbMeshMarkers, PolygonMeshData) {
  MarkerFixture f;
  struct Row {
    const char* name;
    // Six points fill the 3 by 2 grid; with five, the last corner is missing and the faces that
    // use it are hidden.
    int vertices;
    // Closing in M repeats the first row, so the drawn grid is 4 by 2. It has 4 row edges and 6
    // column edges, markers 6 to 42, and the missing point now touches two faces instead of one.
    bool mClosed;
    std::string line;
  } rows[] = {
      {"complete", 6, false, "mesh 3x2 em=[6,10,14,18,22,26,30] fm=[5,9]"},
      {"one point short", 5, false, "mesh 3x2 em=[6,10,14,18,22,26,30] fm=[5,9] fv=[1,0]"},
      {"one point short, closed in M", 5, true,
       "mesh 4x2 em=[6,10,14,18,22,26,30,34,38,42] fm=[5,9,13] fv=[1,0,0]"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto mesh = gridMesh(ZaDb::kSimpleMesh, 3, 2, row.vertices, row.mClosed);
    EXPECT_EQ(markerLines(mesh.get(), false), std::vector<std::string>{row.line});
  }
}

// Polyface meshes: edge markers 4e + 2 over all faces' corners, face
// markers 4f + 1; none while dragging, the visibility stays.
TEST(ZaDbMeshMarkers, PolyFaceMeshData) {
  MarkerFixture f;
  // The second face has an empty corner 0 and is left out; the third repeats its last corner and
  // becomes a triangle. That leaves 4 + 3 = 7 edges and a face list of 5 + 4 = 9 entries, with the
  // -2 hiding the second edge.
  auto mesh = squareMesh({{1, -2, 3, 4}, {0, 1, 2, 3}, {1, 2, 3, 3}});
  EXPECT_EQ(markerLines(mesh.get(), false),
            std::vector<std::string>{"shell vertices=4 faceList=9 em=[6,10,14,18,22,26,30] ev=[1,0,1,1,1,1,1] "
                                     "fm=[5,9] fv=[1,1]"});
  EXPECT_EQ(markerLines(mesh.get(), false, true),
            std::vector<std::string>{"shell vertices=4 faceList=9 ev=[1,0,1,1,1,1,1] fv=[1,1]"});
}

// Marker to path and back for both meshes: the marker's type must match,
// and the index must lie within the grid or the face records.
TEST(ZaDbMeshMarkers, MeshSubentities) {
  MarkerFixture f;
  auto simple = gridMesh(ZaDb::kSimpleMesh, 3, 2, 6);
  auto closed = gridMesh(ZaDb::kSimpleMesh, 3, 2, 6, true);
  // Same grid, but a smoothed type without a database, for which even a marker valid on the simple
  // mesh is refused.
  auto smoothed = gridMesh(ZaDb::kQuadSurfaceMesh, 3, 2, 6);
  // Empty corners have no edge: the first face counts 2 and the second 4, so edge 6, marker 4 * 6
  // + 2 = 26, is the last.
  auto faces = squareMesh({{1, 2, 0, 0}, {1, 2, 3, 4}});
  struct Row {
    const char* name;
    const ZaDbEntity* mesh;
    ZaDb::SubentType type;
    // Split into index and kind by 4: 27 is 4 * 6 + 3, vertex 6. 4 and 8 leave remainder 0, which
    // names no kind, while 7 is a proper vertex marker and fails only because an edge was asked
    // for.
    ZaGsMarker marker;
    ZaResult result;
  } rows[] = {
      {"face 1", simple.get(), ZaDb::kFaceSubentType, 5, eOk},
      {"edge 1", simple.get(), ZaDb::kEdgeSubentType, 6, eOk},
      {"marker 4", simple.get(), ZaDb::kFaceSubentType, 4, eInvalidInput},
      {"marker 8", simple.get(), ZaDb::kFaceSubentType, 8, eInvalidInput},
      {"vertex marker as edge", simple.get(), ZaDb::kEdgeSubentType, 7, eWrongSubentityType},
      {"last face", simple.get(), ZaDb::kFaceSubentType, 9, eOk},
      {"face past the grid", simple.get(), ZaDb::kFaceSubentType, 13, eInvalidInput},
      {"face of the closing row", closed.get(), ZaDb::kFaceSubentType, 13, eOk},
      {"last edge", simple.get(), ZaDb::kEdgeSubentType, 30, eOk},
      {"edge past the grid", simple.get(), ZaDb::kEdgeSubentType, 34, eInvalidInput},
      {"last vertex", simple.get(), ZaDb::kVertexSubentType, 27, eOk},
      {"vertex past the grid", simple.get(), ZaDb::kVertexSubentType, 31, eInvalidInput},
      {"smoothed, no database", smoothed.get(), ZaDb::kFaceSubentType, 5, eInvalidInput},
      {"polyface face 2", faces.get(), ZaDb::kFaceSubentType, 9, eOk},
      {"polyface face 3", faces.get(), ZaDb::kFaceSubentType, 13, eInvalidInput},
      {"polyface edge 6 (2 + 4 corners)", faces.get(), ZaDb::kEdgeSubentType, 26, eOk},
      {"polyface edge 7", faces.get(), ZaDb::kEdgeSubentType, 30, eInvalidInput},
      {"polyface vertex 6", faces.get(), ZaDb::kVertexSubentType, 27, eOk},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaDbFullSubentPathArray paths;
    ASSERT_EQ(row.mesh->getSubentPathsAtGsMarker(row.type, row.marker, ZaGePoint3d(), ZaGeMatrix3d(), paths),
              row.result);
    // A refused marker must leave the path array empty, not half filled.
    ASSERT_EQ(paths.length(), row.result == eOk ? 1u : 0u);
    if (row.result != eOk) continue;
    EXPECT_EQ(paths[0].subentId().type(), row.type);
    ZaArray<ZaGsMarker> back;
    // The path has to lead back to exactly the marker it came from.
    ASSERT_EQ(row.mesh->getGsMarkersAtSubentPath(paths[0], back), eOk);
    ASSERT_EQ(back.length(), 1u);
    EXPECT_EQ(back[0], row.marker);
  }
  ZaArray<ZaGsMarker> none;
  // Kind 4 is none of face, edge or vertex, so it is refused by kind before the index matters.
  EXPECT_EQ(simple->getGsMarkersAtSubentPath(ZaDbFullSubentPath({}, ZaDb::SubentType(4), 1), none),
            eWrongSubentityType);
  // Indices start at 1, so index 0 is invalid even for a supported kind.
  EXPECT_EQ(simple->getGsMarkersAtSubentPath(ZaDbFullSubentPath({}, ZaDb::kEdgeSubentType, 0), none), eInvalidInput);
  EXPECT_TRUE(none.isEmpty());
}

}  // namespace zatest_ZaDbMeshMarkerTest
