// Polygon mesh smoothing: the sampled surface grid (positions computed once
// with a Cox-de Boor evaluation in python3), the closed and Bezier forms,
// refusals that leave the mesh alone, and the header-driven variants.
#include <gtest/gtest.h>

#include <vector>

#include "EntCurveTestSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "entities/polylines/ZaDbPolygonMesh.h"

namespace zatest_ZaDbPolygonMeshFitTest {

struct MeshFitFixture : CurveFixture {
  ScopedRxClass<ZaDbPolygonMeshVertex> meshVertex;
  ScopedRxClass<ZaDbPolygonMesh> mesh;
};

/// An m × n mesh whose vertex (i, j) is `at(i, j)`.
template <class F>
ZaSmartPtr<ZaDbPolygonMesh> meshOf(std::int16_t m, std::int16_t n, bool mClosed, F at) {
  ZaSmartPtr<ZaDbPolygonMesh> mesh(new ZaDbPolygonMesh(ZaDb::kSimpleMesh, m, n, mClosed, false), kZaRxObjAttach);
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < n; ++j) {
      ZaSmartPtr<ZaDbPolygonMeshVertex> v(new ZaDbPolygonMeshVertex(at(i, j)), kZaRxObjAttach);
      mesh->appendVertex(v.get());
    }
  return mesh;
}

/// The 3 × 3 net in the unit squares with its middle raised to z = 1.
ZaSmartPtr<ZaDbPolygonMesh> bump(bool mClosed) {
  return meshOf(3, 3, mClosed, [](int i, int j) { return ZaGePoint3d(j, i, i == 1 && j == 1 ? 1 : 0); });
}

struct Chain {
  std::vector<ZaDb::Vertex3dType> types;
  std::vector<ZaGePoint3d> fit;
};

Chain chainOf(const ZaDbPolygonMesh* mesh) {
  Chain c;
  for (auto it = mesh->vertexIterator(); !it->done(); it->step()) {
    auto v = ZaDbPolygonMeshVertex::cast(it->entity().get());
    c.types.push_back(v->vertexType());
    if (v->vertexType() == ZaDb::k3dFitVertex) c.fit.push_back(v->position());
  }
  return c;
}

// Densities of 2: the fit vertices follow the first control vertex, rows
// by M, N fastest; an open direction samples 0, 1/2 and 1, a closed one 0
// and 1/2 only, and the stored densities are those counts; Bezier ignores the closed
// flag and takes degree M - 1 by N - 1.
TEST(ZaDbPolygonMeshFit, SampledGrid) {
  MeshFitFixture f;
  struct Row {
    const char* name;
    ZaSmartPtr<ZaDbPolygonMesh> mesh;
    ZaDb::PolyMeshType type;
    std::int16_t mSamples, nSamples;
    std::vector<ZaGePoint3d> fit;
  } rows[] = {
      {"open quadratic",
       bump(false),
       ZaDb::kQuadSurfaceMesh,
       3,
       3,
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0.25}, {2, 1, 0}, {0, 2, 0}, {1, 2, 0}, {2, 2, 0}}},
      {"closed in M", bump(true), ZaDb::kQuadSurfaceMesh, 2, 3,
       {{0, 0.5, 0}, {1, 0.5, 0.25}, {2, 0.5, 0}, {0, 1.625, 0}, {1, 1.625, 0.0625}, {2, 1.625, 0}}},
      {"bezier 4 x 2 closed in M",
       meshOf(4, 2, true, [](int i, int j) { return ZaGePoint3d(j, i, i * j); }),
       ZaDb::kBezierSurfaceMesh,
       3,
       3,
       {{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}, {0, 1.5, 0}, {0.5, 1.5, 0.75}, {1, 1.5, 1.5}, {0, 3, 0}, {0.5, 3, 1.5},
        {1, 3, 3}}},
  };
  for (Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_EQ(row.mesh->surfaceFit(row.type, 2, 2), eOk);
    EXPECT_EQ(row.mesh->polyMeshType(), row.type);
    EXPECT_EQ(row.mesh->mSurfaceDensity(), row.mSamples);
    EXPECT_EQ(row.mesh->nSurfaceDensity(), row.nSamples);
    const Chain c = chainOf(row.mesh.get());
    ASSERT_EQ(c.fit.size(), row.fit.size());
    for (std::size_t i = 0; i < c.fit.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_PT_NEAR(c.fit[i], row.fit[i], 1e-12);
    }
    EXPECT_EQ(c.types.front(), ZaDb::k3dControlVertex);
    for (std::size_t i = 1; i <= c.fit.size(); ++i) EXPECT_EQ(c.types[i], ZaDb::k3dFitVertex);
    EXPECT_EQ(c.types.size(), c.fit.size() + std::size_t(row.mesh->mSize() * row.mesh->nSize()));
  }
}

// Refitting replaces the grid; bad densities, types and nets change
// nothing; straightening makes the frame simple again.
TEST(ZaDbPolygonMeshFit, RefitRefusalsAndStraighten) {
  MeshFitFixture f;
  auto mesh = bump(false);
  ASSERT_EQ(mesh->surfaceFit(ZaDb::kQuadSurfaceMesh, 6, 6), eOk);
  EXPECT_EQ(chainOf(mesh.get()).fit.size(), 49u);
  ASSERT_EQ(mesh->surfaceFit(ZaDb::kQuadSurfaceMesh, 2, 3), eOk);
  EXPECT_EQ(chainOf(mesh.get()).fit.size(), 12u);
  EXPECT_EQ(mesh->surfaceFit(ZaDb::kQuadSurfaceMesh, 1, 6), eInvalidInput);
  EXPECT_EQ(mesh->surfaceFit(ZaDb::kCubicSurfaceMesh, 6, 6), eTooFewVertices);
  EXPECT_ZA_ERROR(mesh->surfaceFit(ZaDb::PolyMeshType(7), 6, 6), eInvalidInput);
  EXPECT_EQ(chainOf(mesh.get()).fit.size(), 12u);
  EXPECT_EQ(mesh->polyMeshType(), ZaDb::kQuadSurfaceMesh);
  EXPECT_EQ(mesh->convertToPolyMeshType(ZaDb::kCubicSurfaceMesh), eNoDatabase);

  mesh->straighten();
  const Chain c = chainOf(mesh.get());
  EXPECT_EQ(c.types, std::vector<ZaDb::Vertex3dType>(9, ZaDb::k3dSimpleVertex));
  EXPECT_EQ(mesh->mSurfaceDensity(), 0);
  EXPECT_EQ(mesh->polyMeshType(), ZaDb::kSimpleMesh);

  // Twelve vertices against counts that ask for 15 and for 9.
  auto badNet = meshOf(4, 3, false, [](int i, int j) { return ZaGePoint3d(j, i, 0); });
  badNet->setMSize(5);
  EXPECT_EQ(badNet->surfaceFit(ZaDb::kQuadSurfaceMesh, 4, 4), eTooFewVertices);
  badNet->setMSize(3);
  EXPECT_ZA_ERROR(badNet->surfaceFit(ZaDb::kQuadSurfaceMesh, 4, 4), eInvalidIndex);
  EXPECT_EQ(chainOf(badNet.get()).types, std::vector<ZaDb::Vertex3dType>(12, ZaDb::k3dSimpleVertex));
}

// In a database: SURFTYPE with SURFTAB1/2, and SURFU/SURFV for the
// conversion, which straightens when the fit cannot be made.
TEST(ZaDbPolygonMeshFit, HeaderVariablesInADatabase) {
  MeshFitFixture f;
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), bump(false).detach());
  auto mesh = f.write<ZaDbPolygonMesh>(id);
  ZaDbDatabaseImpl* h = ZaDbDatabaseImpl::getImpl(f.db.get());
  h->setSURFTYPE(7);
  EXPECT_EQ(mesh->surfaceFit(), eInvalidInput);
  h->setSURFTYPE(5);
  h->setSURFTAB1(3);
  h->setSURFTAB2(4);
  ASSERT_EQ(mesh->surfaceFit(), eOk);
  EXPECT_EQ(chainOf(mesh.get()).fit.size(), 4u * 5u);
  h->setSURFU(2);
  h->setSURFV(2);
  EXPECT_EQ(mesh->convertToPolyMeshType(ZaDb::kCubicSurfaceMesh), eTooFewVertices);
  EXPECT_EQ(mesh->polyMeshType(), ZaDb::kSimpleMesh);
  EXPECT_TRUE(chainOf(mesh.get()).fit.empty());
  ASSERT_EQ(mesh->convertToPolyMeshType(ZaDb::kQuadSurfaceMesh), eOk);
  EXPECT_EQ(chainOf(mesh.get()).fit.size(), 9u);
}

}  // namespace zatest_ZaDbPolygonMeshFitTest
namespace zatest_ZaDbPolygonMeshFitTest {

}  // namespace zatest_ZaDbPolygonMeshFitTest
