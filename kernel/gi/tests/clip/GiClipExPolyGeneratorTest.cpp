// Shells, meshes and polygons rebuilt from their clipped faces with the
// face, edge and vertex attributes of the input.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gi/clip/GiClipExPolyGenerator.h"
#include "gi/clipengine/ExClipSpace.h"
#include "gi/testsupport/GiTestSupport.h"
#include "runtime/gi/GiShellData.h"
#include "runtime/gi/GiVertexData.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_giclipexpolygenerator {
using Gen = ClipExPolyGenerator;

/// One output edge: its end points and attributes.
struct Edge {
  ZaGePoint3d a, b;
  int color;
  int visible;
};

/// Keeps the arrays of the last shell.
struct ShellCapture : GiCallLog {
  int shells = 0;
  std::vector<ZaGePoint3d> points;
  std::vector<std::int32_t> faces;
  std::vector<Edge> edges;
  std::vector<std::uint16_t> faceColors;
  std::vector<ZaGeVector3d> faceNormals;
  std::vector<std::int64_t> faceMarkers;
  std::vector<ZaCmEntityColor> faceTrueColors, vertexColors;

  void shellProc(std::int32_t nv, const ZaGePoint3d* p, std::int32_t size, const std::int32_t* list,
                 const ZaGiEdgeData* e, const ZaGiFaceData* f, const ZaGiVertexData* v) override {
    ++shells;
    points.assign(p, p + nv);
    faces.assign(list, list + size);
    edges.clear();
    int nFaces = 0;
    for (std::int32_t i = 0; i < size; i += std::abs(list[i]) + 1) {
      const std::int32_t n = std::abs(list[i]);
      nFaces += list[i] > 0;
      for (std::int32_t k = 0; k < n; ++k) {
        const std::size_t r = edges.size();
        edges.push_back({p[list[i + 1 + k]], p[list[i + 1 + (k + 1) % n]], e && e->colors() ? e->colors()[r] : -1,
                         e && e->visibility() ? e->visibility()[r] : -1});
      }
    }
    faceColors.clear(), faceNormals.clear(), faceMarkers.clear(), faceTrueColors.clear(), vertexColors.clear();
    if (f && f->colors()) faceColors.assign(f->colors(), f->colors() + nFaces);
    if (f && f->normals()) faceNormals.assign(f->normals(), f->normals() + nFaces);
    if (f && f->selectionMarkers()) faceMarkers.assign(f->selectionMarkers(), f->selectionMarkers() + nFaces);
    if (f && f->trueColors()) faceTrueColors.assign(f->trueColors(), f->trueColors() + nFaces);
    if (v && v->trueColors()) vertexColors.assign(v->trueColors(), v->trueColors() + nv);
  }
};

ExClip::Plane plane(ZaGePoint3d o, ZaGeVector3d n) { return {o, n, -n.dotProduct(o.asVector())}; }

class GiClipExPolyGeneratorTest : public testing::Test {
 protected:
  ZaGiClipExNode node;
  ShellCapture out, ghosts;
  /// The square (0,0)-(2,2), counter-clockwise.
  const ZaGePoint3d square[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};

  void TearDown() override { node.clipSpace.clear(true); }
  /// Keeps x <= x0.
  void keepLeftOf(double x0, bool ghostShape = false) {
    ExClip::ClipPlane* s = node.clipSpace.createClipPlane();
    node.clipSpace.setClipPlane(s, plane({x0, 0, 0}, {-1, 0, 0}), nullptr);
    node.clipSpace.setGhostsGeneration(s, ghostShape);
    node.clipSpace.pushShape(s);
  }
  static void addFace(Gen& gen, const ZaGePoint3d* pts, std::initializer_list<std::int32_t> vertices) {
    gen.newPolygon(true);
    for (std::int32_t v : vertices) gen.appendPolyPoint(pts[v], v);
    gen.closePolygon(nullptr);
  }
};

// Catches a boundary edge that takes an input edge's attributes or stays
// visible, and input edges that lose theirs; also through the single
// shared visibility the node gives a shell without edge data.
TEST_F(GiClipExPolyGeneratorTest, BoundaryEdgesAreInvisibleDefaults) {
  keepLeftOf(1.0);
  const std::uint16_t colors[4] = {1, 2, 3, 4};
  const std::uint8_t visible[4] = {1, 1, 1, 1};
  for (bool shared : {false, true}) {
    SCOPED_TRACE(shared);
    ZaGiEdgeData edges;
    edges.setVisibility(visible);
    if (!shared) edges.setColors(colors);
    Gen gen(node, 5, 4, square, nullptr, &edges, nullptr, shared ? Gen::kSharedVisibility : 0u);
    addFace(gen, square, {0, 1, 2, 3});
    EXPECT_TRUE(gen.clip(true));
    gen.fillOutput();
    gen.dropShellPrimitive(&out);
    ASSERT_EQ(out.edges.size(), 4u);
    for (const Edge& e : out.edges) {
      const bool boundary = e.a.x == 1.0 && e.b.x == 1.0;
      const int input = e.a.y == 0 && e.b.y == 0 ? 1 : e.a.y == 2 && e.b.y == 2 ? 3 : e.a.x == 0 && e.b.x == 0 ? 4 : 0;
      EXPECT_TRUE(boundary || input) << e.a.x << "," << e.a.y;
      EXPECT_EQ(e.visible, boundary ? 0 : 1);
      EXPECT_EQ(e.color, shared ? -1 : boundary ? 7 : input);
    }
  }
}

// Catches a piece without an input face that copies some face's data
// instead of the defaults with its own normal.
TEST_F(GiClipExPolyGeneratorTest, PieceWithoutInputFaceGetsDefaults) {
  const std::uint16_t colors[1] = {3};
  const ZaGeVector3d normals[1] = {{1, 0, 0}};
  const std::int64_t markers[1] = {42};
  const ZaCmEntityColor trueColors[1] = {ZaCmEntityColor(1, 2, 3)};
  ZaGiFaceData faces;
  faces.setColors(colors), faces.setNormals(normals), faces.setSelectionMarkers(markers);
  faces.setTrueColors(trueColors);
  Gen gen(node, 5, 4, square, &faces, nullptr, nullptr, 0);
  addFace(gen, square, {0, 1, 2, 3});
  addFace(gen, square, {3, 2, 1, 0});
  gen.polygons().last->id = -1;
  gen.fillOutput();
  gen.dropShellPrimitive(&out);
  ASSERT_EQ(out.faceColors.size(), 2u);
  EXPECT_EQ(out.faceColors, (std::vector<std::uint16_t>{3, 7}));
  EXPECT_EQ(out.faceMarkers, (std::vector<std::int64_t>{42, 0}));
  EXPECT_TRUE(out.faceNormals[1].isEqualTo(ZaGeVector3d(0, 0, -1)));
  EXPECT_EQ(out.faceTrueColors[1].colorMethod(), ZaCmEntityColor(ZaCmEntityColor::kForeground).colorMethod());
}

// Catches an input vertex emitted once per face that keeps it, and faces
// whose data does not follow their pieces.
TEST_F(GiClipExPolyGeneratorTest, SurvivingVerticesAreShared) {
  const ZaGePoint3d pts[6] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {0, 1, 0}};
  const std::uint16_t colors[2] = {10, 20};
  ZaGiFaceData faces;
  faces.setColors(colors);
  keepLeftOf(1.5);
  Gen gen(node, 10, 6, pts, &faces, nullptr, nullptr, 0);
  addFace(gen, pts, {0, 1, 4, 5});
  addFace(gen, pts, {1, 2, 3, 4});
  EXPECT_TRUE(gen.clip(true));
  gen.fillOutput();
  gen.dropShellPrimitive(&out);
  EXPECT_EQ(out.points.size(), 6u);
  EXPECT_EQ(out.faces.size(), 10u);
  EXPECT_EQ(out.faceColors, (std::vector<std::uint16_t>{10, 20}));
}

// Catches interior mesh edges drawn twice, edge numbers of the mesh
// mixed up, and mesh vertices emitted more than once.
TEST_F(GiClipExPolyGeneratorTest, MeshMergedUnclippedShowsEachEdgeOnce) {
  ZaGePoint3d pts[9];
  for (int i = 0; i < 9; ++i) pts[i] = ZaGePoint3d(i % 3, i / 3, 0);
  std::uint16_t colors[12];
  std::uint8_t visible[12];
  for (int i = 0; i < 12; ++i) colors[i] = std::uint16_t(i), visible[i] = 1;
  ZaGiEdgeData edges;
  edges.setColors(colors), edges.setVisibility(visible);
  Gen gen(node, 20, 9, pts, nullptr, &edges, nullptr, Gen::kMeshMode);
  gen.setMeshEdgeCount(12);
  gen.mergeMesh(0, 4, 3, 3, 0, pts);
  gen.dropShellPrimitive(&out);
  EXPECT_EQ(out.points.size(), 9u);
  EXPECT_EQ(out.faces.size(), 20u);
  ASSERT_EQ(out.edges.size(), 16u);
  std::vector<int> shown;
  for (const Edge& e : out.edges) {
    // Row edges run along x, column edges along y: the colour tells which.
    const int c = e.color;
    const bool rowEdge = c < 6;
    const ZaGePoint3d lo(std::min(e.a.x, e.b.x), std::min(e.a.y, e.b.y), 0);
    EXPECT_EQ(rowEdge ? e.a.y == e.b.y : e.a.x == e.b.x, true) << c;
    EXPECT_EQ(c, rowEdge ? int(lo.y) * 2 + int(lo.x) : 6 + int(lo.x) * 2 + int(lo.y));
    if (e.visible) shown.push_back(c);
  }
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

// Catches the ghost set filled into the visible storage, and the section
// output left off after an unfilled clip.
TEST_F(GiClipExPolyGeneratorTest, GhostSetAndSectionSwitch) {
  keepLeftOf(1.0, true);
  node.clipSpace.setGhostsOutputEnable(true);
  node.clipSpace.setSectionOutputEnable(true);
  Gen gen(node, 10, 4, square, nullptr, nullptr, nullptr, 0);
  addFace(gen, square, {0, 1, 2, 3});
  EXPECT_TRUE(gen.clip(false));
  EXPECT_TRUE(node.clipSpace.flags() & ExClip::ClipSpace::kSectionOutput);
  gen.fillOutput();
  gen.takeGhosts();
  gen.setFlags(gen.flags() | Gen::kGhostSet);
  gen.fillOutput();
  gen.dropShellPrimitive(&ghosts);
  gen.setFlags(gen.flags() & ~std::uint32_t(Gen::kGhostSet));
  gen.dropShellPrimitive(&out);
  ASSERT_EQ(out.shells, 1);
  ASSERT_EQ(ghosts.shells, 1);
  for (const ZaGePoint3d& p : out.points) EXPECT_LE(p.x, 1.0);
  for (const ZaGePoint3d& p : ghosts.points) EXPECT_GE(p.x, 1.0);
  EXPECT_EQ(gen.vertexCount(0), 4);
  EXPECT_EQ(gen.vertexCount(1), 4);
  EXPECT_EQ(node.vertexMapBuffer.size(), 8u);
}

// Catches colours of cut points not interpolated or not rounded half up.
TEST_F(GiClipExPolyGeneratorTest, CutPointsTakeInterpolatedColours) {
  keepLeftOf(1.0);
  const ZaCmEntityColor colors[4] = {ZaCmEntityColor(0, 0, 0), ZaCmEntityColor(255, 101, 0),
                                     ZaCmEntityColor(255, 101, 0), ZaCmEntityColor(0, 0, 0)};
  ZaGiVertexData vertexData;
  vertexData.setTrueColors(colors);
  Gen gen(node, 5, 4, square, nullptr, nullptr, &vertexData, 0);
  addFace(gen, square, {0, 1, 2, 3});
  gen.clip(true);
  gen.fillOutput();
  gen.dropShellPrimitive(&out);
  ASSERT_EQ(out.vertexColors.size(), out.points.size());
  int cut = 0;
  for (std::size_t i = 0; i < out.points.size(); ++i) {
    if (out.points[i].x != 1.0) continue;
    ++cut;
    EXPECT_EQ(out.vertexColors[i].red(), 128);
    EXPECT_EQ(out.vertexColors[i].green(), 51);
  }
  EXPECT_EQ(cut, 2);
}

// Catches merged faces whose edges take the wrong input edges, and face
// lists that run past their end or name missing vertices.
TEST_F(GiClipExPolyGeneratorTest, MergedShellFaces) {
  const std::uint16_t colors[8] = {0, 0, 0, 0, 5, 6, 7, 8};
  const std::uint8_t visible[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  ZaGiEdgeData edges;
  edges.setColors(colors), edges.setVisibility(visible);
  const std::int32_t faceList[5] = {4, 0, 1, 2, 3};
  Gen gen(node, 5, 4, square, nullptr, &edges, nullptr, 0);
  gen.mergeShell(faceList, faceList + 5, 0, 4, square);
  gen.dropShellPrimitive(&out);
  ASSERT_EQ(out.edges.size(), 4u);
  EXPECT_EQ(out.edges[0].color, 5);
  EXPECT_EQ(out.edges[3].color, 8);
  EXPECT_EQ(out.faces, (std::vector<std::int32_t>{4, 0, 1, 2, 3}));
  const std::int32_t pastEnd[3] = {5, 0, 1};
  const std::int32_t missing[4] = {3, 0, 1, 9};
  Gen bad(node, 5, 4, square, nullptr, nullptr, nullptr, 0);
  EXPECT_ZA_ERROR(bad.mergeShell(pastEnd, pastEnd + 3, 0, 0, square), eInvalidInput);
  EXPECT_ZA_ERROR(bad.mergeShell(missing, missing + 4, 0, 0, square), eInvalidInput);
  EXPECT_ZA_ERROR(bad.mergeMesh(0, 1, 3, 3, 0, square), eInvalidInput);
}

// Catches the sizes of a clipped point set's arrays and null pointers for
// the arrays it does not have.
TEST(GiClipExPointSet, AccumulatorSizesTheArrays) {
  ZaGiPointSetStorage storage;
  PolyPointSegsAccum accum;
  accum.flags = PolyPointSegsAccum::kColors | PolyPointSegsAccum::kMarkers;
  PolyPointSegsAccum::OutData out;
  out.storage = &storage;
  accum.initialize(out, 3);
  EXPECT_EQ(storage.points.size(), 3u);
  EXPECT_EQ(storage.extrusions.size(), 3u);
  EXPECT_EQ(storage.colors.size(), 3u);
  EXPECT_EQ(storage.markers.size(), 3u);
  EXPECT_EQ(out.points, storage.points.data());
  EXPECT_EQ(out.normals, nullptr);
  EXPECT_EQ(out.transparencies, nullptr);
}
}  // namespace zatest_giclipexpolygenerator
