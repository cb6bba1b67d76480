// The polygon mesh: grid assembly with filler points and closed
// directions, the faces hidden and left out for missing points, counts
// that cannot form a grid, and the DXF groups.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "entities/polylines/ZaDbPolygonMesh.h"

namespace zatest_ZaDbPolygonMeshTest {

// Members are built in the order written and destroyed in reverse, so the vertex class is in place
// before the mesh class and goes away after it, both on top of what CurveFixture sets up.
struct PolygonMeshFixture : CurveFixture {
  ScopedRxClass<ZaDbPolygonMeshVertex> meshVertex;
  ScopedRxClass<ZaDbPolygonMesh> mesh;
};

// Appends `vertices` points whatever m and n say, which lets a row of the table supply fewer than
// the grid needs. Points run row by row with N fastest: for n = 2, point 3 lands at (2, 2, 0).
ZaSmartPtr<ZaDbPolygonMesh> meshOf(std::int16_t m, std::int16_t n, int vertices, bool mClosed = false,
                                   bool nClosed = false) {
  ZaSmartPtr<ZaDbPolygonMesh> mesh(new ZaDbPolygonMesh(ZaDb::kSimpleMesh, m, n, mClosed, nClosed), kZaRxObjAttach);
  for (int i = 0; i < vertices; ++i) {
    // Both divisions are guarded because n may be zero or negative; the points then lie in a
    // single row. The division is done on integers, so `row` is a whole number.
    const double row = n > 0 ? i / n : 0, col = n > 0 ? i % n : i;
    ZaSmartPtr<ZaDbPolygonMeshVertex> v(new ZaDbPolygonMeshVertex(ZaGePoint3d(col + 1, row + 1, 0)), kZaRxObjAttach);
    mesh->appendVertex(v.get());
  }
  return mesh;
}

// The cast is unchecked and relies on the implementation object of a polygon mesh being a
// ZaDbPolygonMeshImpl. The grid test needs it to call prepareVertices and faceVisibility directly.
const ZaDbPolygonMeshImpl* polygonMeshImplOf(const ZaDbPolygonMesh* m) {
  return static_cast<const ZaDbPolygonMeshImpl*>(ZaDbSystemInternals::getImpl(m));
}

TEST(ZaDbPolygonMesh, GridAssembly) {
  PolygonMeshFixture f;
  struct Row {
    const char* name;
    std::int16_t m, n;
    int vertices;
    bool mClosed, nClosed;
    ZaResult result;
    // Counts of the assembled grid, where a closed direction has one more than the mesh: 2 x 3
    // closed both ways gives 3 x 4, hence 2 * 3 = 6 faces.
    std::uint32_t rows, cols, missing;
    // One entry per face, 0 for a hidden one, and empty when no point is missing. With five points
    // for 3 x 2 the filler is the last corner, so only the second face is hidden: {1, 0}.
    std::vector<std::uint8_t> visibility;
    unsigned faces;
  } rows[] = {
      {"complete", 3, 2, 6, false, false, eOk, 3, 2, 0, {}, 2},
      {"one point short", 3, 2, 5, false, false, eOk, 3, 2, 1, {1, 0}, 1},
      {"one row and a point", 3, 2, 3, false, false, eOk, 2, 2, 1, {0}, 0},
      {"one row", 3, 2, 2, false, false, eDegenerateGeometry, 0, 0, 0, {}, 0},
      {"closed in N", 2, 3, 6, false, true, eOk, 2, 4, 0, {}, 3},
      {"closed both ways", 2, 3, 6, true, true, eOk, 3, 4, 0, {}, 6},
      {"negative count", -3, 2, 6, false, false, eDegenerateGeometry, 0, 0, 0, {}, 0},
      {"huge counts, few points", 32767, 32767, 4, false, false, eDegenerateGeometry, 0, 0, 0, {}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto mesh = meshOf(row.m, row.n, row.vertices, row.mClosed, row.nClosed);
    // A new grid for each row: the refused meshes expect zero counts and no points, so nothing may
    // carry over from the row before.
    ZaDbMeshGrid grid;
    ASSERT_EQ(polygonMeshImplOf(mesh.get())->prepareVertices(grid), row.result);
    EXPECT_EQ(grid.rows, row.rows);
    EXPECT_EQ(grid.cols, row.cols);
    EXPECT_EQ(grid.missing, row.missing);
    EXPECT_EQ(grid.points.size(), std::size_t(row.rows) * row.cols);
    EXPECT_EQ(polygonMeshImplOf(mesh.get())->faceVisibility(grid), row.visibility);
    ZaArray<ZaRxObjectPtr> pieces;
    EXPECT_EQ(mesh->explode(pieces), row.result);
    // Hidden faces give no piece, so one row and a point explodes with eOk into nothing.
    EXPECT_EQ(pieces.length(), row.faces);
    GiDrawRecorder rec;
    rec.drawTop(mesh.get());
    const std::string expected = "mesh " + std::to_string(row.rows) + "x" + std::to_string(row.cols);
    if (row.result == eOk) {
      ASSERT_EQ(rec.geometryLines().size(), 1u);
      EXPECT_EQ(rec.geometryLines()[0].rfind(expected, 0), 0u) << rec.geometryLines()[0];
    } else {
      EXPECT_TRUE(rec.geometryLines().empty());
    }
  }
  // The closed column repeats the row's first point.
  auto closed = meshOf(2, 3, 6, false, true);
  ZaDbMeshGrid grid;
  polygonMeshImplOf(closed.get())->prepareVertices(grid);
  EXPECT_EQ(grid.points[3], grid.points[0]);
  // Index 7 is row 1, column 3 of a grid four wide, the repeat of vertex 3, which meshOf put at
  // (1, 2, 0).
  EXPECT_EQ(grid.points[7], ZaGePoint3d(1, 2, 0));
}

TEST(ZaDbPolygonMesh, VerticesAndDxfGroups) {
  PolygonMeshFixture f;
  auto mesh = meshOf(2, 2, 0);
  ZaSmartPtr<ZaDbPolygonMeshVertex> fit(new ZaDbPolygonMeshVertex, kZaRxObjAttach);
  EXPECT_EQ(fit->vertexFlags(), 64);
  mesh->appendVertex(fit.get(), ZaDb::k3dFitVertex);
  EXPECT_EQ(fit->vertexFlags(), 64 + 8);
  ZaSmartPtr<ZaDbPolygonMeshVertex> bad(new ZaDbPolygonMeshVertex, kZaRxObjAttach);
  EXPECT_ZA_ERROR(mesh->appendVertex(bad.get(), ZaDb::Vertex3dType(5)), eInvalidInput);

  TestDxfFiler out;
  mesh->dxfOutFields(&out);
  // In DXF group 70, 16 marks a polygon mesh and 4 says that spline-fit vertices are present.
  EXPECT_EQ(groupOf(out, 70)->getInt16(), 0x10 | 4);
  EXPECT_EQ(groupOf(out, 71)->getInt16(), 2);
  EXPECT_EQ(groupOf(out, 73), nullptr);
  TestDxfFiler bag;
  bag.type = ZaDb::kBagFiler;
  mesh->dxfOutFields(&bag);
  for (int code : {40, 41, 210, 71, 72, 73, 74, 75}) EXPECT_NE(groupOf(bag, code), nullptr) << code;
  // The filer that was just written is read back, so it has to return to its start first.
  rewind(out);
  auto back = makeEnt<ZaDbPolygonMesh>();
  ASSERT_EQ(back->dxfInFields(&out), eOk);
  EXPECT_EQ(back->mSize(), 2);
  EXPECT_EQ(back->nSize(), 2);
  auto dwg = makeEnt<ZaDbPolygonMesh>();
  // Unequal counts and only M closed, so that M and N swapped in the stream would show.
  ZaSmartPtr<ZaDbPolygonMesh> closed(new ZaDbPolygonMesh(ZaDb::kCubicSurfaceMesh, 4, 5, true, false), kZaRxObjAttach);
  streamRoundTrip(closed.get(), dwg.get(), ZaDb::kDHL_1015);
  EXPECT_EQ(dwg->polyMeshType(), ZaDb::kCubicSurfaceMesh);
  EXPECT_TRUE(dwg->isMClosed());
  EXPECT_EQ(dwg->nSize(), 5);
}

}  // namespace zatest_ZaDbPolygonMeshTest
