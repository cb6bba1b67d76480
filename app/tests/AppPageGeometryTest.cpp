// Geometry of tiny DXF drawings converted by the program and judged on the
// page's pixels (pdftoppm): block base points, arrayed inserts, faces,
// meshes, thickness, ellipses written with their axes exchanged, later
// records in older files and records that share a handle.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppJobFixture.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_AppPageGeometryTest {

namespace fs = std::filesystem;

/// DXF groups as text, code then value, one a line.
std::string groups(std::initializer_list<std::pair<int, std::string>> items) {
  std::string out;
  for (const auto& [code, value] : items) out += std::to_string(code) + "\n" + value + "\n";
  return out;
}

std::string line(double x1, double y1, double x2, double y2, const std::string& extra = "") {
  return groups({{0, "LINE"}, {8, "0"}}) + extra +
         groups({{10, std::to_string(x1)}, {20, std::to_string(y1)}, {30, "0"}, {11, std::to_string(x2)},
                 {21, std::to_string(y2)}, {31, "0"}});
}

/// A frame (0, 0)-(400, 300) that locates the drawing on the page, and two
/// short marks beyond it that set the extents, so that the frame is drawn
/// whole however the page treats the extents' edges.
std::string frame() {
  return line(0, 0, 400, 0) + line(400, 0, 400, 300) + line(400, 300, 0, 300) + line(0, 300, 0, 0) +
         line(-40, -40, -39, -40) + line(439, 340, 440, 340);
}

/// A whole drawing: the header (none when `version` is empty), layer 0,
/// the blocks and the frame with the entities.
std::string drawing(const std::string& version, const std::string& blocks, const std::string& entities) {
  std::string out;
  if (!version.empty())
    out += groups({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, version}, {9, "$DWGCODEPAGE"},
                   {3, "ANSI_1252"}, {0, "ENDSEC"}});
  out += groups({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {70, "1"}, {0, "LAYER"}, {2, "0"},
                 {70, "0"}, {62, "7"}, {6, "CONTINUOUS"}, {0, "ENDTAB"}, {0, "ENDSEC"}});
  out += groups({{0, "SECTION"}, {2, "BLOCKS"}}) + blocks + groups({{0, "ENDSEC"}});
  out += groups({{0, "SECTION"}, {2, "ENTITIES"}}) + frame() + entities + groups({{0, "ENDSEC"}, {0, "EOF"}});
  return out;
}

/// A grey page as pdftoppm writes it, and the frame found on it: the
/// outermost rows and columns whose ink runs most of the page's longest.
struct Page {
  int width = 0, height = 0;
  std::string pixels;
  int left = 0, right = 0, top = 0, bottom = 0;

  bool dark(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height &&
           static_cast<unsigned char>(pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]) < 128;
  }
  static void outermost(const std::vector<int>& counts, int& first, int& last) {
    int most = 0;
    for (int c : counts) most = std::max(most, c);
    first = last = -1;
    for (int i = 0; i < int(counts.size()); ++i)
      if (most > 0 && counts[std::size_t(i)] >= most * 8 / 10) {
        if (first < 0) first = i;
        last = i;
      }
  }
  void findFrame() {
    std::vector<int> rows(std::size_t(height), 0), columns(std::size_t(width), 0);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (dark(x, y)) ++rows[std::size_t(y)], ++columns[std::size_t(x)];
    outermost(rows, top, bottom);
    outermost(columns, left, right);
  }
  /// Dark pixels within 3 pixels of the drawing's point (x, y).
  int inkAt(double x, double y) const {
    const int px = int(left + x / 400.0 * (right - left) + 0.5);
    const int py = int(bottom - y / 300.0 * (bottom - top) + 0.5);
    int n = 0;
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx) n += dark(px + dx, py + dy);
    return n;
  }
};

Page readPgm(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  Page page;
  std::string magic;
  int maxValue = 0;
  in >> magic >> page.width >> page.height >> maxValue;
  in.get();
  page.pixels.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (magic != "P5" || page.pixels.size() < std::size_t(page.width) * std::size_t(page.height)) page.width = 0;
  return page;
}

class PageGeometryFixture : public zatest_support::AppJobFixture {
 protected:
  void SetUp() override {
    if (std::system("command -v pdftoppm > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils missing";
    AppJobFixture::SetUp();
  }

  /// The drawing converted with zoom to extents and rendered at 72 dpi
  /// without smoothing (a thin line between two pixel columns would grey
  /// both instead of inking one); a page of width 0 when any step failed.
  Page convert(const std::string& dxf) {
    const std::string render =
        "cd '" + dir.string() + "' && pdftoppm -r 72 -gray -aa no -aaVector no -singlefile out.pdf page";
    if (!convertDxf(dxf) || std::system(render.c_str()) != 0) return Page();
    Page page = readPgm(dir / "page.pgm");
    page.findFrame();
    return page;
  }
};

/// A point of the drawing and whether the page shows ink there.
struct Probe {
  double x, y;
  bool ink;
};

struct GeometryRow {
  const char* what;
  const char* version;
  std::string blocks, entities;
  std::vector<Probe> probes;
};

std::string block(const std::string& name, double bx, double by, const std::string& entities) {
  return groups({{0, "BLOCK"}, {8, "0"}, {2, name}, {70, "0"}, {10, std::to_string(bx)}, {20, std::to_string(by)},
                 {30, "0"}, {3, name}}) +
         entities + groups({{0, "ENDBLK"}, {8, "0"}});
}

std::string insert(const std::string& name, double x, double y) {
  return groups({{0, "INSERT"}, {8, "0"}, {2, name}, {10, std::to_string(x)}, {20, std::to_string(y)}, {30, "0"}});
}

std::string circle(double x, double y, double r, const std::string& extra = "") {
  return groups({{0, "CIRCLE"}, {8, "0"}}) + extra +
         groups({{10, std::to_string(x)}, {20, std::to_string(y)}, {30, "0"}, {40, std::to_string(r)}});
}

/// 3DFACE over (100, 100)-(300, 200); `flags` hides edges (1: the first).
std::string face(int flags) {
  return groups({{0, "3DFACE"}, {8, "0"}, {10, "100"}, {20, "100"}, {30, "0"}, {11, "300"}, {21, "100"}, {31, "0"},
                 {12, "300"}, {22, "200"}, {32, "0"}, {13, "100"}, {23, "200"}, {33, "0"}, {70, std::to_string(flags)}});
}

/// A 3 x 3 polygon mesh over (100, 100)-(300, 200).
std::string polygonMesh() {
  std::string out = groups({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {10, "0"}, {20, "0"}, {30, "0"}, {70, "16"},
                            {71, "3"}, {72, "3"}});
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      out += groups({{0, "VERTEX"}, {8, "0"}, {10, std::to_string(100 + 100 * i)}, {20, std::to_string(100 + 50 * j)},
                     {30, "0"}, {70, "64"}});
  return out + groups({{0, "SEQEND"}, {8, "0"}});
}

/// A closed LWPOLYLINE over (100, 100)-(300, 200), with `extra` groups.
std::string lwpolyline(const std::string& extra = "") {
  return groups({{0, "LWPOLYLINE"}, {8, "0"}}) + extra +
         groups({{90, "4"}, {70, "1"}, {10, "100"}, {20, "100"}, {10, "300"}, {20, "100"}, {10, "300"}, {20, "200"},
                 {10, "100"}, {20, "200"}});
}

const std::string kThick = groups({{39, "25"}});

/// A closed periodic cubic SPLINE with fit data: the uniform B-spline of
/// the square (100, 50)-(300, 250) with its first three control points
/// repeated, knots 0 to 10, and the four points it takes at knots 3 to 6,
/// (P[i] + 4 P[i+1] + P[i+2]) / 6, as fit points. Its points halfway
/// between them, (P[i] + 23 P[i+1] + 23 P[i+2] + P[i+3]) / 48, are
/// (291.67, 150), (200, 241.67), (108.33, 150) and (200, 58.33), the last
/// on the arc across the seam.
std::string periodicSpline() {
  std::string out = groups({{0, "SPLINE"}, {8, "0"}, {210, "0"}, {220, "0"}, {230, "1"}, {70, "1067"}, {71, "3"},
                            {72, "11"}, {73, "7"}, {74, "4"}, {42, "1e-10"}, {43, "1e-10"}, {44, "1e-10"}});
  for (int k = 0; k <= 10; ++k) out += groups({{40, std::to_string(k)}});
  const char* const control[][2] = {{"100", "50"}, {"300", "50"}, {"300", "250"}, {"100", "250"},
                                    {"100", "50"},  {"300", "50"}, {"300", "250"}};
  for (const auto& p : control) out += groups({{10, p[0]}, {20, p[1]}, {30, "0"}});
  const char* const fit[][2] = {{"266.6666666667", "83.3333333333"}, {"266.6666666667", "216.6666666667"},
                                {"133.3333333333", "216.6666666667"}, {"133.3333333333", "83.3333333333"}};
  for (const auto& p : fit) out += groups({{11, p[0]}, {21, p[1]}, {31, "0"}});
  return out;
}

// Each row a fault of its own: the block's base point ignored (the
// circle lands 100 units up and right; nested blocks twice), MINSERT
// drawing one copy unrotated (or at the block's origin), 3DFACE and
// polygon meshes not drawn (or a hidden face edge drawn), entities with a
// thickness vanishing in the plan view, an ELLIPSE of ratio 2 dropped
// (drawn, it reaches 100 units left and right of its centre though its
// stored major axis is 50 long and vertical), a closed periodic SPLINE
// rebuilt from its fit points (open across its seam), LWPOLYLINE dropped
// from files whose header says R12 or older or is missing, records sharing
// a handle dropped.
TEST_F(PageGeometryFixture, TinyDrawingsDrawWhereTheirGeometryIs) {
  const std::vector<GeometryRow> rows = {
      {"block base point", "AC1009", block("B1", 100, 100, circle(100, 100, 10)), insert("B1", 100, 100),
       {{100, 110, true}, {90, 100, true}, {200, 210, false}, {190, 200, false}}},
      {"nested base points", "AC1009",
       block("B1", 100, 100, circle(100, 100, 10)) + block("B2", 50, 50, insert("B1", 50, 50)), insert("B2", 300, 150),
       {{300, 160, true}, {290, 150, true}, {350, 210, false}, {300, 210, false}}},
      {"MINSERT of 3 columns and 2 rows turned 90 degrees", "AC1009", block("M1", 0, 0, circle(0, 0, 10)),
       groups({{0, "INSERT"}, {8, "0"}, {2, "M1"}, {10, "100"}, {20, "100"}, {30, "0"}, {50, "90"}, {70, "3"},
               {71, "2"}, {44, "50"}, {45, "50"}}),
       {{100, 110, true}, {100, 160, true}, {100, 210, true}, {50, 110, true}, {50, 210, true}, {200, 110, false},
        {150, 160, false}, {10, 10, false}}},
      {"3DFACE", "AC1009", "", face(0), {{200, 100, true}, {300, 150, true}, {200, 200, true}, {100, 150, true}}},
      {"3DFACE, first edge hidden", "AC1009", "", face(1), {{200, 100, false}, {300, 150, true}, {200, 200, true}}},
      {"polygon mesh", "AC1009", "", polygonMesh(),
       {{200, 125, true}, {250, 150, true}, {150, 100, true}, {150, 125, false}}},
      {"LINE with thickness", "AC1009", "", line(100, 250, 300, 250, kThick), {{200, 250, true}, {200, 270, false}}},
      {"CIRCLE with thickness", "AC1009", "", circle(200, 150, 30, kThick), {{230, 150, true}, {200, 180, true}}},
      {"LWPOLYLINE with thickness", "AC1009", "", lwpolyline(groups({{39, "25"}})),
       {{200, 100, true}, {300, 150, true}}},
      {"ELLIPSE of ratio 2", "AC1009", "",
       groups({{0, "ELLIPSE"}, {8, "0"}, {10, "200"}, {20, "150"}, {30, "0"}, {11, "0"}, {21, "50"}, {31, "0"},
               {40, "2.0"}, {41, "0"}, {42, "6.283185307179586"}}),
       {{100, 150, true}, {300, 150, true}, {200, 200, true}, {200, 100, true}, {150, 150, false}}},
      {"closed periodic SPLINE with fit data", "AC1009", "", periodicSpline(),
       {{291.67, 150, true}, {200, 241.67, true}, {108.33, 150, true}, {200, 58.33, true}, {200, 150, false}}},
      {"LWPOLYLINE in R12", "AC1009", "", lwpolyline(), {{200, 100, true}, {300, 150, true}}},
      {"LWPOLYLINE in R10", "AC1006", "", lwpolyline(), {{200, 100, true}, {300, 150, true}}},
      {"LWPOLYLINE without a version", "", "", lwpolyline(), {{200, 100, true}, {300, 150, true}}},
      {"LWPOLYLINE with markers in R12", "AC1009", "",
       groups({{0, "LWPOLYLINE"}, {5, "2F"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbPolyline"}, {90, "2"},
               {70, "0"}, {10, "100"}, {20, "100"}, {10, "300"}, {20, "200"}}),
       {{200, 150, true}}},
      {"records sharing a handle", "AC1009", "",
       line(100, 100, 300, 100, groups({{5, "2A"}})) + line(100, 150, 300, 150, groups({{5, "2A"}})) +
           circle(200, 250, 20, groups({{5, "2A"}})),
       {{200, 100, true}, {200, 150, true}, {220, 250, true}}},
  };
  for (const GeometryRow& row : rows) {
    SCOPED_TRACE(row.what);
    const Page page = convert(drawing(row.version, row.blocks, row.entities));
    ASSERT_GT(page.width, 0) << "no page";
    ASSERT_GT(page.right - page.left, 100) << "frame not found";
    ASSERT_GT(page.bottom - page.top, 100) << "frame not found";
    for (const Probe& p : row.probes)
      EXPECT_EQ(page.inkAt(p.x, p.y) > 0, p.ink) << "at (" << p.x << ", " << p.y << ")";
  }
}

}  // namespace zatest_AppPageGeometryTest
