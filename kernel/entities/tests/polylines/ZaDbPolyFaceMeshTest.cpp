// The shell builder, the face record and the polyface mesh: face lists and
// edge visibility, corner numbers checked before drawing, explode and DXF.
#include <gtest/gtest.h>

#include <array>

#include "EntCurveTestSupport.h"
#include "database/root/ZaAuditInfo.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "runtime/gi/GiShellData.h"
#include "runtime/gi/GiWrappers.h"
#include "entities/polylines/ZaDbPolyFaceMesh.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "entities/polylines/ZaGeShell.h"

namespace zatest_ZaDbPolyFaceMeshTest {

// Checks how polyface meshes turn face records into shells, separate faces and DXF groups, and how
// an audit treats records that name missing vertices. The shell builder is tested first on its
// own, since it turns one-based signed corner numbers into the zero-based face list and edge
// visibilities. The mesh tests start from squareMesh, whose four vertices make any corner number
// above 4 a missing one. The audit tests need a database, whose release order MeshDbFixture
// controls.
struct MeshFixture : CurveFixture {
  ScopedRxClass<ZaDbPolyFaceMeshVertex> meshVertex;
  ScopedRxClass<ZaDbFaceRecord> faceRecord;
  ScopedRxClass<ZaDbPolyFaceMesh> mesh;
};

/// The unit square's corners as vertices 1 to 4 and the given faces.
ZaSmartPtr<ZaDbPolyFaceMesh> squareMesh(std::initializer_list<std::array<std::int16_t, 4>> faces) {
  auto m = makeEnt<ZaDbPolyFaceMesh>();
  for (const ZaGePoint3d& p : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0), ZaGePoint3d(1, 1, 0), ZaGePoint3d(0, 1, 0)})
    m->appendVertex(ZaSmartPtr<ZaDbPolyFaceMeshVertex>(new ZaDbPolyFaceMeshVertex(p), kZaRxObjAttach).get());
  for (const auto& f : faces)
    m->appendFaceRecord(
        ZaSmartPtr<ZaDbFaceRecord>(new ZaDbFaceRecord(f[0], f[1], f[2], f[3]), kZaRxObjAttach).get());
  return m;
}

/// The database goes before the classes of its entities.
struct MeshDbFixture : MeshFixture {
  // A destructor body runs before the members and bases are destroyed, so the database is let go
  // while the class members of MeshFixture still exist. Without this line it would outlive them,
  // as it belongs to a base.
  ~MeshDbFixture() { db = nullptr; }
  // Reaches the implementation object so that a test can call its audit directly. The cast is
  // unchecked and relies on the argument being a polyface mesh.
  ZaDbPolyFaceMeshImpl* impl(ZaDbPolyFaceMesh* m) {
    return static_cast<ZaDbPolyFaceMeshImpl*>(ZaDbSystemInternals::getImpl(m));
  }
};

// Copies into a standard vector, which the test macros can compare and print.
std::vector<std::int32_t> listOf(const ZaArray<std::int32_t>& a) { return {a.begin(), a.end()}; }

TEST(ZaGeShell, FacesAndEdgeVisibility) {
  ZaGeShell s;
  // Ending a face that was never started must add nothing, not even a zero count.
  s.endFace();
  EXPECT_TRUE(s.faceList.isEmpty());
  s.startFace();
  s.addFaceVertex(1);
  // The sign only hides the edge that starts at this corner. The list gets vertex 2 as index 1,
  // and the second visibility becomes 0.
  s.addFaceVertex(-2);
  s.addFaceVertex(3);
  s.endFace();
  EXPECT_EQ(listOf(s.faceList), (std::vector<std::int32_t>{3, 0, 1, 2}));
  EXPECT_EQ(std::vector<std::uint8_t>(s.edgeVisibilities.begin(), s.edgeVisibilities.end()),
            (std::vector<std::uint8_t>{1, 0, 1}));
  // The flag negates the count of this face: its entry, at index 4 behind the first face's four
  // entries, reads -4.
  s.startFace(true);
  for (int n : {1, 2, 3, 4}) s.addFaceVertex(n);
  s.endFace();
  EXPECT_EQ(s.faceList[4], -4);
}

// Catches per-face attribute arrays dropped on the way to the sink.
TEST(ZaGeShell, DrawPassesFaceArraysIncludingMappers) {
  // Stands between the shell and the recorder, notes what arrives and passes the call on
  // unchanged.
  struct Capture : ZaGiWrapperWorldGeometry<ZaGiWorldGeometry> {
    // Compared only with null after the draw. What the data contains is read inside the call,
    // because the pointers need not stay valid beyond it.
    const ZaGiFaceData* faces = nullptr;
    const ZaGiVertexData* vertexData = nullptr;
    void shell(std::int32_t n, const ZaGePoint3d* v, std::int32_t size, const std::int32_t* list,
               const ZaGiEdgeData* e, const ZaGiFaceData* f, const ZaGiVertexData* vd) override {
      faces = f;
      vertexData = vd;
      if (f) {
        // The array arrives without a length, so 2 stands for present. Reading entry 1 below is
        // valid only because the test draws exactly two faces with one mapper each.
        mapperCount = f->mappers() ? 2 : 0;
        if (f->mappers()) secondProjection = f->mappers()[1].projection();
        hasMaterials = f->materials() != nullptr;
        hasColors = f->colors() != nullptr;
      }
      ZaGiWrapperWorldGeometry<ZaGiWorldGeometry>::shell(n, v, size, list, e, f, vd);
    }
    int mapperCount = 0;
    ZaGiMapper::Projection secondProjection = ZaGiMapper::kInheritProjection;
    bool hasMaterials = false, hasColors = false;
  };
  GiDrawRecorder rec;
  ZaStaticRxObject<Capture> sink;
  // The wrapper forwards to this geometry, so it has to be set before the first draw.
  sink.setGeom(&rec.worldDraw().geometry());
  ZaGeShell s;
  for (const ZaGePoint3d& p : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0), ZaGePoint3d(0, 1, 0), ZaGePoint3d(1, 1, 0)})
    s.addVertex(p);
  for (int face = 0; face < 2; ++face) {
    s.startFace();
    // The faces are 1, 2, 3 and 1, 2, 4.
    for (int n : {1, 2, 3 + face}) s.addFaceVertex(n);
    s.endFace();
  }
  // Without any attributes the face data object is still passed, but its arrays are null, and no
  // vertex data is passed at all.
  s.draw(sink);
  ASSERT_NE(sink.faces, nullptr);
  EXPECT_EQ(sink.mapperCount, 0);
  EXPECT_FALSE(sink.hasMaterials);
  EXPECT_EQ(sink.vertexData, nullptr);
  ZaGiMapper box;
  box.setProjection(ZaGiMapper::kBox);
  // One entry for each face. The second mapper differs from the default, which shows that the
  // whole array arrives and not just its first element.
  s.faceMappers.append(ZaGiMapper());
  s.faceMappers.append(box);
  // Null entries are enough here, since the check is whether the array itself is handed over.
  s.faceMaterials.append(nullptr);
  s.faceMaterials.append(nullptr);
  s.draw(sink);
  EXPECT_EQ(sink.mapperCount, 2);
  EXPECT_EQ(sink.secondProjection, ZaGiMapper::kBox);
  EXPECT_TRUE(sink.hasMaterials);
  EXPECT_FALSE(sink.hasColors);
}

TEST(ZaDbFaceRecord, EntriesAndDxfGroups) {
  MeshFixture f;
  ZaSmartPtr<ZaDbFaceRecord> r(new ZaDbFaceRecord(1, 2, 3, 0), kZaRxObjAttach);
  // Corners are numbered 0 to 3.
  EXPECT_ZA_ERROR(r->getVertexAt(4), eInvalidIndex);
  r->setVertexAt(1, 5);
  r->makeEdgeInvisibleAt(1);
  // Hiding an edge negates the stored number, 5 to -5, and showing it again restores the sign.
  EXPECT_EQ(r->getVertexAt(1), -5);
  EXPECT_FALSE(r->isEdgeVisibleAt(1));
  r->makeEdgeVisibleAt(1);
  EXPECT_EQ(r->getVertexAt(1), 5);
  // An empty corner holds 0, which cannot carry a sign, so the value stays 0 and the edge reads as
  // hidden.
  r->makeEdgeInvisibleAt(3);
  EXPECT_EQ(r->getVertexAt(3), 0);
  EXPECT_FALSE(r->isEdgeVisibleAt(3));
  ZaGeExtents3d box;
  // A record holds vertex numbers, not coordinates, so it has no extents of its own.
  EXPECT_EQ(r->getGeomExtents(box), eInvalidExtents);

  TestDxfFiler out;
  r->dxfOutFields(&out);
  EXPECT_EQ(groupOf(out, 70)->getInt16(), 128);
  // Corner i is written as group 71 + i: corner 1 appears in 72, and the empty corner 3 leaves out
  // 74.
  EXPECT_EQ(groupOf(out, 72)->getInt16(), 5);
  EXPECT_EQ(groupOf(out, 74), nullptr);
  // The filer was just written to and has to go back to its first group before reading.
  rewind(out);
  ZaSmartPtr<ZaDbFaceRecord> back(new ZaDbFaceRecord, kZaRxObjAttach);
  ASSERT_EQ(back->dxfInFields(&out), eOk);
  EXPECT_EQ(back->getVertexAt(2), 3);
  TestDxfFiler r12;
  // A new record has no corner set, and the R12 output leaves out group 71 as well.
  ZaSmartPtr<ZaDbFaceRecord>(new ZaDbFaceRecord, kZaRxObjAttach)->dxfOutFields_R12(&r12);
  EXPECT_EQ(groupOf(r12, 71), nullptr);
}

// Shell face lists: a repeated last corner makes a triangle, an empty
// corner 0 leaves the face out, a corner naming a missing vertex leaves the
// whole mesh undrawn.
TEST(ZaDbPolyFaceMesh, DrawsOneShell) {
  MeshFixture f;
  struct Row {
    const char* name;
    std::vector<std::array<std::int16_t, 4>> faces;
    // The expected start of the recorded line; empty means that nothing may be drawn. The quad
    // gives 1 + 4 = 5 list entries and a triangle 1 + 3 = 4.
    std::string line;
  } rows[] = {
      {"quad", {{1, 2, 3, 4}}, "shell vertices=4 faceList=5"},
      {"triangle", {{1, 2, 3, 3}}, "shell vertices=4 faceList=4"},
      {"hidden edge", {{1, -2, 3, 4}}, "shell vertices=4 faceList=5"},
      {"empty corner 0", {{0, 1, 2, 3}, {1, 2, 3, 0}}, "shell vertices=4 faceList=4"},
      {"missing vertex", {{1, 2, 5, 0}}, ""},
      {"negative missing vertex", {{1, 2, -9, 0}}, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The same four vertices for each row, with the row's faces added afterwards.
    auto sq = squareMesh({});
    for (const auto& face : row.faces)
      sq->appendFaceRecord(
          ZaSmartPtr<ZaDbFaceRecord>(new ZaDbFaceRecord(face[0], face[1], face[2], face[3]), kZaRxObjAttach).get());
    GiDrawRecorder rec;
    rec.drawTop(sq.get());
    const auto lines = rec.geometryLines();
    // Missing vertices are found regardless of sign: -9 is checked as vertex 9, which exceeds the
    // four present.
    if (row.line.empty()) {
      EXPECT_TRUE(lines.empty());
    } else {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0].rfind(row.line, 0), 0u) << lines[0];
    }
  }
}

TEST(ZaDbPolyFaceMesh, ExplodeCountsAndFiling) {
  MeshFixture f;
  // The first face repeats its last corner and hides edge 1; the second has an empty corner 0.
  // Both count in numFaces, but only the first explodes into a piece.
  auto m = squareMesh({{1, -2, 3, 3}, {0, 1, 2, 3}});
  EXPECT_EQ(m->numVertices(), 4);
  EXPECT_EQ(m->numFaces(), 2);
  // Vertices come before faces in the chain, so a vertex offered after a face record is refused.
  EXPECT_ZA_ERROR(m->appendVertex(ZaSmartPtr<ZaDbPolyFaceMeshVertex>(new ZaDbPolyFaceMeshVertex, kZaRxObjAttach).get()),
                  eVertexAfterFace);
  m->setColorIndex(3);
  ZaArray<ZaRxObjectPtr> pieces;
  ASSERT_EQ(m->explode(pieces), eOk);
  ASSERT_EQ(pieces.length(), 1u);
  auto face = ZaDbFace::cast(pieces[0].get());
  // The repeated corner fills the fourth place of the face, so both corners 2 and 3 lie at
  // (1,1,0).
  EXPECT_EQ(face->getVertexAt(3), ZaGePoint3d(1, 1, 0));
  EXPECT_FALSE(face->isEdgeVisibleAt(1));
  EXPECT_TRUE(face->isEdgeVisibleAt(2));
  // The piece takes its colour from the mesh.
  EXPECT_EQ(face->colorIndex(), 3);
  // Vertex 7 does not exist. Explode reports this as an error, whereas drawing such a mesh simply
  // shows nothing.
  auto bad = squareMesh({{1, 7, 2, 0}});
  ZaArray<ZaRxObjectPtr> none;
  EXPECT_ZA_ERROR(bad->explode(none), eInvalidIndex);

  ZaGeExtents3d box;
  ASSERT_EQ(m->getGeomExtents(box), eOk);
  EXPECT_EQ(box.maxPoint(), ZaGePoint3d(1, 1, 0));

  TestDxfFiler out;
  m->dxfOutFields(&out);
  // 0x40 is the DXF flag for a polyface mesh; groups 71 and 72 carry the vertex and face counts.
  EXPECT_EQ(groupOf(out, 70)->getInt16(), 0x40);
  EXPECT_EQ(groupOf(out, 71)->getInt16(), 4);
  EXPECT_EQ(groupOf(out, 72)->getInt16(), 2);
  rewind(out);
  auto back = makeEnt<ZaDbPolyFaceMesh>();
  ASSERT_EQ(back->dxfInFields(&out), eOk);
  EXPECT_EQ(back->numVertices(), 0);  // the counts come from the chain, not the file

  ZaSmartPtr<ZaDbPolyFaceMeshVertex> v(new ZaDbPolyFaceMeshVertex(ZaGePoint3d(1, 2, 3)), kZaRxObjAttach);
  // 192 is 128 + 64, the two DXF bits that together mark a vertex of a polyface mesh.
  EXPECT_EQ(v->vertexFlags(), 192);
  auto vBack = makeEnt<ZaDbPolyFaceMeshVertex>();
  streamRoundTrip(v.get(), vBack.get(), ZaDb::kDHL_1015);
  EXPECT_EQ(vBack->position(), ZaGePoint3d(1, 2, 3));
  EXPECT_EQ(vBack->vertexFlags(), 192);
}


// A face naming a vertex beyond those before it is reported and, when
// fixing, erased, with the face count put right; a mesh left without a
// valid face goes.
TEST(ZaDbPolyFaceMesh, AuditFacesAndCounts) {
  for (bool fix : {false, true}) {
    SCOPED_TRACE(fix);
    // Made anew in each pass, so that the fixing run does not start from a database the other run
    // has used.
    MeshDbFixture f;
    // detach gives up the smart pointer's reference so that the database can take the mesh over.
    // Only the second face is bad, naming vertex 9 of 4; the minus sign in the third is a hidden
    // edge and no error.
    const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), squareMesh({{1, 2, 3, 0}, {1, 2, 9, 0}, {-1, 2, 3, 4}}).detach());
    ZaAuditInfo audit;
    audit.setFixErrors(fix);
    auto m = f.write<ZaDbPolyFaceMesh>(id);
    f.impl(m.get())->audit(m.get(), &audit);
    // One bad face gives two errors when nothing is fixed. When fixing, the test asks only that
    // every error was also fixed.
    EXPECT_EQ(audit.numErrors(), fix ? audit.numFixes() : 2);
    EXPECT_EQ(m->numFaces(), fix ? 2 : 3);
    EXPECT_EQ(m->numVertices(), 4);
    int faces = 0;
    // Vertices and face records share one chain, so the cast picks out the faces. This counts what
    // is really there, independently of the stored number checked above.
    for (auto it = m->vertexIterator(); !it->done(); it->step()) faces += ZaDbFaceRecord::cast(it->entity().get()) != nullptr;
    EXPECT_EQ(faces, fix ? 2 : 3);

    // The only face names vertex 5 of 4, so no valid face is left.
    const ZaDbObjectId bad = f.db->append(f.db->modelSpaceId(), squareMesh({{5, 1, 2, 0}}).detach());
    ZaAuditInfo second;
    second.setFixErrors(fix);
    auto n = f.write<ZaDbPolyFaceMesh>(bad);
    f.impl(n.get())->audit(n.get(), &second);
    EXPECT_EQ(second.numErrors(), 2);
    // Both passes report two errors, but only the fixing one erases the mesh.
    EXPECT_EQ(n->isErased(), fix);
  }
}

}  // namespace zatest_ZaDbPolyFaceMeshTest
