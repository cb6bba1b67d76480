// Shell faces from their edgebreaker data: hand-made walks give the
// triangles the ops describe, damaged data is refused without a crash, the
// real spheres of 3DPublishOut close into watertight meshes, and shells
// become polyface meshes whose smooth edges are hidden.
#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <map>

#include "DwfTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "dwf/w3d/DwfEdgebreaker.h"
#include "dwf/w3d/DwfW3dReader.h"
#include "module/DwfW3dLoader.h"
#include "module/DwfW3dShells.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_DwfEdgebreakerTest {

using namespace KV_DWF_IMPORT;

std::string i32(std::int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

/// Connectivity data of the given ops and table numbers.
std::string data(const std::string& ops, const std::vector<std::int32_t>& table, std::int32_t points) {
  std::string t;
  for (std::int32_t v : table) t += i32(v);
  std::string padded = ops;
  while (padded.size() % 4) padded.push_back('\0');
  return std::string("\x02\x00\x00\x03", 4) + i32(std::int32_t(ops.size())) + i32(std::int32_t(t.size())) + i32(0) +
         i32(points) + i32(0) + padded + t;
}

bool decode(const std::string& d, std::size_t points, std::vector<W3dTriangle>& out) {
  std::string why;
  return decodeEdgebreaker(reinterpret_cast<const std::uint8_t*>(d.data()), d.size(), points, out, why);
}

const std::vector<std::int32_t> kPlain{0x80, 8, 8, 8};

// Catches the op meanings swapped, the gate after C on the wrong side, S
// splitting at the wrong vertex, or table lists read in the wrong coding.
TEST(Edgebreaker, OpsGiveTheirTriangles) {
  const struct {
    const char* what;
    std::string ops;
    std::vector<std::int32_t> table;
    std::size_t points;
    std::vector<W3dTriangle> triangles;
  } cases[] = {
      // A loop of four boundary points, cut from 0 over 2.
      {"R then E", std::string("\x03\x02", 2), kPlain, 4, {{0, 1, 2}, {0, 2, 3}}},
      {"L then E", std::string("\x01\x02", 2), kPlain, 4, {{0, 1, 3}, {3, 1, 2}}},
      // C puts point 3 inside the triangle loop 0 1 2 and walks on from it.
      {"C, R, E: a fan round an inner point", std::string("\x00\x03\x02", 3), kPlain, 4,
       {{0, 1, 3}, {3, 1, 2}, {3, 2, 0}}},
      // A hexagon split at point 3: the branch 1..3 first, then 3..0.
      {"S splits the loop where its branch needs", std::string("\x04\x02\x03\x02", 4), kPlain, 6,
       {{0, 1, 3}, {3, 1, 2}, {0, 3, 4}, {0, 4, 5}}},
      // Positions 0 1 2 1: a cut through a closed mesh, the second 1 is
      // the first; the two triangles close the cut into a double-sided one.
      {"pairs: a later position is an earlier one", std::string("\x03\x02", 2), {0x90, 2, 3, 1, 8, 8, 8}, 3,
       {{0, 1, 2}, {0, 2, 1}}},
      // Vertex 3, the dummy, closes a hole; its triangles are left out.
      {"dummies fill holes and are left out", std::string("\x00\x03\x02", 3), {0x88, 1, 3, 8, 8, 8}, 3, {}},
      // Both lists: their counts, the dummy (number 2), then the pair that
      // makes the vertex of the C op (number 4) the first one.
      {"both lists: counts first, pairs name any number", std::string("\x00\x03\x03\x02", 4),
       {0x98, 1, 2, 2, 4, 0, 8, 8, 8}, 3, {{0, 1, 0}, {0, 2, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tableRow(cases, c) + ": " + c.what);
    std::vector<W3dTriangle> out;
    ASSERT_TRUE(decode(data(c.ops, c.table, std::int32_t(c.points)), c.points, out));
    EXPECT_EQ(out, c.triangles);
  }
}

// Catches a walk that reads past its data, loops, or takes damaged data
// for good faces.
TEST(Edgebreaker, DamagedDataIsRefused) {
  const struct {
    const char* what;
    std::string bytes;
    std::size_t points;
  } cases[] = {
      {"cut header", std::string("\x02\x00\x00", 3), 4},
      {"unknown scheme", "\x07" + data(std::string("\x03\x02", 2), kPlain, 4).substr(1), 4},
      {"ops past the end", data(std::string("\x03\x02", 2), kPlain, 4).substr(0, 25), 4},
      {"op of no kind", data(std::string("\x03\x09", 2), kPlain, 4), 4},
      {"table of an unknown kind", data(std::string("\x03\x02", 2), {0x40, 8, 8, 8}, 4), 4},
      {"table list past its end", data(std::string("\x03\x02", 2), {0x90, 1000, 3}, 4), 4},
      {"pair that points forward", data(std::string("\x03\x02", 2), {0x90, 2, 1, 3, 8, 8, 8}, 4), 4},
      {"ops end inside a loop", data(std::string("\x03\x03", 2), kPlain, 4), 4},
      {"E on a loop of four", data(std::string("\x02", 1), kPlain, 4), 4},
      {"S with no room to split", data(std::string("\x04\x02\x02", 3), kPlain, 3), 3},
      {"points that do not match", data(std::string("\x03\x02", 2), kPlain, 4), 5},
      {"many S ops", data(std::string(20000, '\x04') + std::string(20001, '\x02'), kPlain, 4), 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tableRow(cases, c) + ": " + c.what);
    std::vector<W3dTriangle> out;
    EXPECT_FALSE(decode(c.bytes, c.points, out));
  }
}

/// The inflated model of the package's first W3D entry.
std::string modelOf(const std::filesystem::path& file) {
  int error = 0;
  zip_t* z = zip_open(file.string().c_str(), ZIP_RDONLY, &error);
  if (!z) return {};
  std::string out;
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0) && out.empty(); ++i) {
    const std::string name = zip_get_name(z, zip_uint64_t(i), ZIP_FL_ENC_RAW);
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".w3d")) continue;
    zip_stat_t st;
    zip_stat_index(z, zip_uint64_t(i), 0, &st);
    out.resize(st.size);
    zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
    zip_fread(f, out.data(), st.size);
    zip_fclose(f);
  }
  zip_close(z);
  return out;
}

/// Keeps the shells.
class Shells : public W3dSink {
 public:
  void openSegment(const std::string&) override {}
  void closeSegment() override {}
  void includeSegment(const std::string&) override {}
  void modellingMatrix(const std::array<double, 16>&) override {}
  void colourRgb(std::uint32_t, std::uint8_t, std::uint8_t, std::uint8_t) override {}
  void visibility(std::uint32_t, std::uint32_t) override {}
  void line(const W3dPoint&, const W3dPoint&) override {}
  void circle(bool, const W3dPoint&, const W3dPoint&, const W3dPoint&) override {}
  void ellipse(bool, const W3dPoint&, const W3dPoint&, const W3dPoint&, double, double) override {}
  void nurbsCurve(int, const std::vector<W3dPoint>&, const std::vector<double>&, const std::vector<double>&) override {}
  void shell(const std::vector<W3dPoint>& p, const std::vector<W3dTriangle>& f) override { shells.push_back({p, f}); }
  std::vector<std::pair<std::vector<W3dPoint>, std::vector<W3dTriangle>>> shells;
};

// Catches faces joined to the wrong points: the 11 shells of the sample
// are spheres of 450 points (16 meridians, 28 rings, a plain scan of the
// points), which close only when every edge has two faces, one on each
// side, 2 x 450 - 4 of them by Euler's formula, none longer than the
// longest chord of the grid (2 sin(pi/16) = 0.39 of the radius).
TEST(Edgebreaker, RealSpheresCloseWatertight) {
  const std::filesystem::path samples = zatest_dwf::dwfSamples();
  if (samples.empty()) GTEST_SKIP() << "real-world drawings absent";
  const std::string model = modelOf(samples / "Aggregate/3DPublishOut.dwf");
  ASSERT_FALSE(model.empty());
  Shells sink;
  const W3dStats stats = decodeW3d(reinterpret_cast<const std::uint8_t*>(model.data()), model.size(), sink);
  EXPECT_EQ(stats.shells, 11u);
  ASSERT_EQ(sink.shells.size(), 11u);
  for (const auto& [points, faces] : sink.shells) {
    ASSERT_EQ(points.size(), 450u);
    EXPECT_EQ(faces.size(), 896u);
    W3dPoint c;
    for (const W3dPoint& p : points) c.x += p.x / 450, c.y += p.y / 450, c.z += p.z / 450;
    const double radius = std::hypot(points[0].x - c.x, points[0].y - c.y, points[0].z - c.z);
    std::map<std::pair<int, int>, int> directed;
    double longest = 0.0;
    for (const W3dTriangle& t : faces)
      for (int k = 0; k < 3; ++k) {
        const int a = t[std::size_t(k)], b = t[std::size_t((k + 1) % 3)];
        ++directed[{a, b}];
        const W3dPoint &p = points[std::size_t(a)], &q = points[std::size_t(b)];
        longest = std::max(longest, std::hypot(p.x - q.x, p.y - q.y, p.z - q.z));
      }
    EXPECT_EQ(directed.size(), 3u * 896u);
    int unmatched = 0;
    for (const auto& [edge, n] : directed) unmatched += n != 1 || !directed.count({edge.second, edge.first});
    EXPECT_EQ(unmatched, 0);
    EXPECT_LT(longest, 0.4 * radius);
  }
}

// Catches faces joined to the wrong points in the shells of every table
// kind (Arbor holds all four): each of the 29 shells uses every point, no
// edge has more than two faces, and no two faces run along an edge the
// same way.
TEST(Edgebreaker, RealShellsJoinUp) {
  const std::filesystem::path samples = zatest_dwf::dwfSamples();
  if (samples.empty()) GTEST_SKIP() << "real-world drawings absent";
  const std::string model = modelOf(samples / "ObjectDefinitionReader/Arbor Press 3D.dwf");
  ASSERT_FALSE(model.empty());
  Shells sink;
  decodeW3d(reinterpret_cast<const std::uint8_t*>(model.data()), model.size(), sink);
  ASSERT_EQ(sink.shells.size(), 29u);
  for (const auto& [points, faces] : sink.shells) {
    SCOPED_TRACE(points.size());
    std::vector<bool> used(points.size(), false);
    std::map<std::pair<int, int>, int> directed, undirected;
    for (const W3dTriangle& t : faces)
      for (int k = 0; k < 3; ++k) {
        const int a = t[std::size_t(k)], b = t[std::size_t((k + 1) % 3)];
        used[std::size_t(a)] = true;
        ++directed[{a, b}];
        ++undirected[{std::min(a, b), std::max(a, b)}];
      }
    EXPECT_EQ(std::count(used.begin(), used.end(), false), 0);
    int doubled = 0, crowded = 0;
    for (const auto& [edge, n] : directed) doubled += n > 1;
    for (const auto& [edge, n] : undirected) crowded += n > 2;
    EXPECT_EQ(doubled, 0);
    EXPECT_EQ(crowded, 0);
  }
}

// Catches smooth edges shown, creases hidden, and a flat mesh that asks
// for a sub-division mesh: a cube of shared corners (every corner meets
// three normals) asks for one and shows only its 12 cube edges; a flat
// square of two triangles is a polyface mesh with its diagonal hidden.
TEST(Edgebreaker, CollectorShowsCreasesOnly) {
  const std::vector<ZaGePoint3d> cube{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                      {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  const std::vector<W3dTriangle> faces{{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                                       {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
  EdgeDataCollector_ collector(cube);
  for (const W3dTriangle& t : faces) ASSERT_TRUE(collector.addFace(3, t.data()));
  EXPECT_EQ(dwfShellKind(collector, cube.size()), DwfShellKind::kSubDMesh);
  int visible = 0, edges = 0;
  for (int a = 0; a < 8; ++a)
    for (int b = a + 1; b < 8; ++b)
      if (const auto* e = collector.edge(EdgeDataCollector_::key(a, b))) ++edges, visible += e->visible;
  EXPECT_EQ(edges, 18);
  EXPECT_EQ(visible, 12);

  const std::vector<ZaGePoint3d> square{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  EdgeDataCollector_ flat(square);
  const W3dTriangle halves[] = {{0, 1, 2}, {0, 2, 3}};
  for (const W3dTriangle& t : halves) flat.addFace(3, t.data());
  EXPECT_EQ(dwfShellKind(flat, square.size()), DwfShellKind::kPolyFaceMesh);
  ASSERT_FALSE(flat.edgeFlags().empty());
  EXPECT_FALSE(flat.edge(EdgeDataCollector_::key(0, 2))->visible);
  EXPECT_TRUE(flat.edge(EdgeDataCollector_::key(0, 1))->visible);
  const int outside[] = {7, 0};
  EXPECT_FALSE(flat.addFace(2, outside));
}

class ShellLoader : public zatest_dwf::ImportFixture {};

// Catches shells lost on their way into the drawing: the 11 spheres of the
// sample become polyface meshes (smooth, so each stands in for a
// sub-division mesh) and none is left out.
TEST_F(ShellLoader, SpheresBecomePolyfaceMeshes) {
  const std::filesystem::path samples = zatest_dwf::dwfSamples();
  if (samples.empty()) GTEST_SKIP() << "real-world drawings absent";
  const std::string model = modelOf(samples / "Aggregate/3DPublishOut.dwf");
  const std::array<double, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const DwfModelStats stats =
      loadW3dIntoModel(db.get(), reinterpret_cast<const std::uint8_t*>(model.data()), model.size(), "cm", identity);
  EXPECT_EQ(stats.shells, 11u);
  EXPECT_EQ(stats.subDStandIns, 11u);
  EXPECT_EQ(stats.shellsLeftOut, 0u);
  // Neighbouring faces of a 16 by 28 sphere meet at 22.5 degrees or less,
  // below the crease angle: no side of any face shows.
  ZaSmartPtr<ZaDbObject> table;
  ASSERT_EQ(db->getBlockTableId().openObject(table, ZaDb::kForRead), eOk);
  int meshes = 0, shown = 0, sides = 0;
  for (auto t = dynamic_cast<ZaDbSymbolTable&>(*table).newIterator(); !t->done(); t->step()) {
    ZaSmartPtr<ZaDbObject> block;
    if (t->getRecordId().openObject(block, ZaDb::kForRead) != eOk) continue;
    for (auto it = dynamic_cast<ZaDbBlockTableRecord&>(*block).newIterator(); !it->done(); it->step()) {
      const ZaSmartPtr<ZaDbEntity> e = it->entity();
      auto* mesh = dynamic_cast<ZaDbPolyFaceMesh*>(e.get());
      if (!mesh) continue;
      ++meshes;
      for (auto v = mesh->vertexIterator(); !v->done(); v->step()) {
        const ZaSmartPtr<ZaDbEntity> part = v->entity();
        auto* face = dynamic_cast<ZaDbFaceRecord*>(part.get());
        if (!face) continue;
        for (int k = 0; k < 3; ++k) ++sides, shown += face->isEdgeVisibleAt(k);
      }
    }
  }
  EXPECT_EQ(meshes, 11);
  EXPECT_EQ(sides, 11 * 896 * 3);
  EXPECT_EQ(shown, 0);
}

}  // namespace zatest_DwfEdgebreakerTest
