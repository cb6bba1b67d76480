// Dimensions stored without their block, converted by the program: the
// recomputed blocks show each dimension's measured text on the page
// (pdftotext), and hostile dimension records end in a page, never in a
// crash or a hang. The expected texts come from a plain scan of the files'
// definition points and dimension styles (python3), kept as a table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AppAlignedDimensionDrawing.h"
#include "AppJobFixture.h"
#include "app/CVXCadCommon.h"
#include "app/ExDgnHostAppServices.h"
#include "app/ZaAppDrawingAccess.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "annotation/recompute/ZaAlignedDimRecomputor.h"
#include "annotation/recompute/ZaArcDimRecomputor.h"
#include "annotation/recompute/ZaOrdinateDimRecomputor.h"
#include "annotation/recompute/ZaRadialDimLargeRecomputor.h"
#include "annotation/recompute/ZaRecomputorEngine.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "entities/curves/ZaDbArc.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/curves/ZaDbTrace.h"
#include "entities/curves/ZaDbPoint.h"
#include "entities/text/ZaDbMText.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "entities/dimensions/ZaDbDimensionObjectContextData.h"
#include "runtime/db/DbLib.h"
#include "runtime/rx/RxInit.h"

namespace zatest_AppDimensionRecomputeTest {
namespace fs = std::filesystem;

bool haveTools() { return std::system("command -v pdftotext > /dev/null 2>&1") == 0; }

std::string collapse(const std::string& s) {
  std::string out;
  for (char c : s)
    if (!std::isspace(static_cast<unsigned char>(c))) out.push_back(c);
  return out;
}

std::string pageText(const fs::path& dir) {
  return collapse(zatest_support::runCommand("pdftotext -q -raw '" + (dir / "out.pdf").string() + "' -").out);
}

/// The first page's lines, their blanks removed: a one-digit measurement
/// is judged as a whole line, which a collapsed page holds anywhere.
std::vector<std::string> firstPageLines(const fs::path& dir) {
  const std::string raw =
      zatest_support::runCommand("pdftotext -q -raw -f 1 -l 1 '" + (dir / "out.pdf").string() + "' -").out;
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t end; (end = raw.find('\n', from)) != std::string::npos; from = end + 1)
    if (std::string line = collapse(raw.substr(from, end - from)); !line.empty()) out.push_back(line);
  return out;
}

std::string groups(std::initializer_list<std::pair<int, std::string>> items) {
  std::string out;
  for (const auto& [code, value] : items) out += std::to_string(code) + "\n" + value + "\n";
  return out;
}

/// A rotated dimension (type 0) in an R12 drawing.
std::string rotatedDim(const std::string& x1, const std::string& x2, const std::string& lineY,
                       const std::string& text = "") {
  return groups({{0, "DIMENSION"}, {8, "0"}, {10, x2}, {20, lineY}, {30, "0"}, {11, "0"}, {21, "0"}, {31, "0"},
                 {70, "0"}, {1, text}, {13, x1}, {23, "0"}, {33, "0"}, {14, x2}, {24, "0"}, {34, "0"}, {50, "0"}});
}

/// An ordinate dimension (type 6, X datum with 64) in an R12 drawing.
std::string ordinateDim(const std::string& origin, const std::string& feature, const std::string& leaderEnd,
                        bool xAxis, const std::string& text = "") {
  return groups({{0, "DIMENSION"}, {8, "0"}, {10, origin}, {20, "0"}, {30, "0"}, {11, "0"}, {21, "0"}, {31, "0"},
                 {70, xAxis ? "70" : "6"}, {1, text}, {13, feature}, {23, feature}, {33, "0"}, {14, leaderEnd},
                 {24, leaderEnd}, {34, "0"}});
}

/// An arc-length dimension about the origin from (x1,0) to (x2,0) with
/// its arc point at (0,a); its record needs a drawing of R2004 or later
/// (`arcHeader`).
std::string arcDim(const std::string& x1, const std::string& x2, const std::string& a) {
  return groups({{0, "ARC_DIMENSION"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbDimension"}, {10, "0"}, {20, a},
                 {30, "0"}, {11, "0"}, {21, "0"}, {31, "0"}, {70, "40"}, {1, ""}, {3, "Standard"},
                 {100, "AcDbArcDimension"}, {13, x1}, {23, "0"}, {33, "0"}, {14, x2}, {24, "0"}, {34, "0"}, {15, "0"},
                 {25, "0"}, {35, "0"}, {70, "0"}, {40, "0"}, {41, "0"}, {71, "1"}});
}

/// A jogged radius dimension about the origin to the chord point
/// (x,0), with its override centre and jog point; R2004 or later.
std::string largeRadialDim(const std::string& x, const std::string& overrideX, const std::string& jogX) {
  return groups({{0, "LARGE_RADIAL_DIMENSION"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbDimension"}, {10, "0"},
                 {20, "0"}, {30, "0"}, {11, "0"}, {21, "0"}, {31, "0"}, {70, "9"}, {1, ""}, {3, "Standard"},
                 {100, "AcDbRadialDimensionLarge"}, {13, overrideX}, {23, "4"}, {33, "0"}, {14, jogX}, {24, "2"},
                 {34, "0"}, {15, x}, {25, "0"}, {35, "0"}, {40, "0"}});
}

std::string arcHeader(const std::string& more = "") { return groups({{9, "$ACADVER"}, {1, "AC1018"}}) + more; }

std::string drawing(const std::string& header, const std::string& entities) {
  return groups({{0, "SECTION"}, {2, "HEADER"}}) + header + groups({{0, "ENDSEC"}}) +
         groups({{0, "SECTION"}, {2, "ENTITIES"}}) + entities + groups({{0, "ENDSEC"}, {0, "EOF"}});
}

using Fixture = zatest_support::AppJobFixture;

// Catches dimensions without a block that stay invisible on the page, and
// measured texts formatted against the file's style (decimal places, zero
// suppression, the comma of DIN7200's style).
TEST_F(Fixture, RealDimensionsWithoutBlockShowTheirText) {
  const fs::path root = fs::path(ZA_CORPUS_DIR) / ".." / "realworld";
  if (!fs::exists(root / "qcad") || !haveTools()) GTEST_SKIP() << "realworld drawings or pdftotext missing";
  struct Row {
    const char* file;
    std::vector<std::string> texts;
    /// Whole lines of the first page, each as often as listed.
    std::vector<std::string> lines = {};
  } rows[] = {
      {"qcad/support/data/tests/dimaligned/dimaligned000.dxf", {"36.0555"}},
      {"qcad/support/data/tests/dimaligned/dimaligned001.dxf", {"36.0555"}},
      // The model space's dimensions (those of "block 42" are not inserted).
      {"qcad/libraries/templates/metric/dl3dl/DIN7200.dxf", {"43", "44", "180", "36", "25"}},
      // Ordinate dimensions: the feature's distance from the origin along
      // the datum (DIMZIN 8 drops the trailing zeros), or the user's text.
      {"qcad/support/data/tests/dimordinate/dimordinate004.dxf", {"20"}},
      {"qcad/support/data/tests/dimordinate/dimordinate005.dxf", {"20"}},
      {"qcad/support/data/tests/dimoverrides/dim_scaled002.dxf", {"90", "20", "27°"}},
      {"openscad/tests/data/scad/misc/dim-all.dxf", {"ordinateX", "ordinateY", "arc"}},
      // 2-line angular dimensions of 30 and 32.125 degrees (atan2 of the
      // second line's end), in grads and in degrees with DIMADEC 4; the
      // text along the arc's tangent comes out of pdftotext in two pieces.
      {"qcad/support/data/tests/dimangular/dimangular002.dxf", {"33.3", "3g"}},
      {"qcad/support/data/tests/dimangular/dimangular004.dxf", {"32.1", "250°"}},
      // Arc lengths, DIMDEC 4: 41.646372731566906 and 24.83647066449023.
      {"qcad/support/data/tests/dimarclength/dimarclength005.dxf", {"41.6464", "24.8365"}},
      // All its dimensions name one block the file does not hold.
      {"ezdxf/integration_tests/data/duplicate_handles.dxf",
       {"89.1501", "67.0795", "156.2296", "311.1924", "44.9397", "134.8191", "R1.0000"}},
      // A decimal comma.
      {"qcad/libraries/templates/metric/dl3dl/TGL31006.dxf", {"5,6", "259", "126", "91", "63"}},
      // Four rotated dimensions, a radius with the user text "R<>" and a
      // diameter, all without a block name; the first page is the model,
      // the border's digits are on the second.
      {"qcad/examples/flange.dxf", {"R5", "Ø28"}, {"42", "60", "2", "6"}},
      {"qcad/support/data/examples/rendering.dxf", {"R5", "Ø28"}, {"42", "60", "2", "6"}},
      {"qcad/support/data/examples/rendering_ttf.dxf", {"R5", "Ø28"}, {"42", "60", "2", "6"}},
      // Two rotated dimensions of 12.7.
      {"qcad/support/data/examples/linetypescale.dxf", {}, {"12.7", "12.7"}},
      // Only the diameter's block (*D12) is missing; the other dimensions
      // draw their stored blocks beside it (DIMDEC 4, DIMADEC 0).
      {"ezdxf/examples_dxf/uncommon.dxf", {"5.5105", "Ø6.1788", "R3.0894", "90°", "8.5497", "56.0832"}},
      {"qcad/support/data/tests/dimdiametric/dimdiametric000.dxf", {"Ø35"}},
      {"qcad/support/data/tests/dimdiametric/dimdiametric002.dxf", {"Ø35"}},
      // 180 measured, DIMLFAC 1.234 and DIMDEC 4 among the dimension's
      // own overrides.
      {"qcad/support/data/tests/dimoverrides/dim_scaled001.dxf", {"222.1200"}},
      {"qcad/support/data/tests/dimradial/dimradial000.dxf", {"R17.5"}},
      // The user text "\A1;A\SB^ C;": A, then B stacked over C.
      {"qcad/support/data/tests/dimrotated/dimrotated004.dxf", {}, {"A", "B", "C"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    fs::remove(dir / "out.pdf");
    ASSERT_EQ(zatest_support::convertInto(dir, root / row.file), 0);
    const std::string text = pageText(dir);
    for (const std::string& t : row.texts) EXPECT_NE(text.find(t), std::string::npos) << t;
    std::vector<std::string> lines = firstPageLines(dir);
    for (const std::string& t : row.lines) {
      const auto at = std::find(lines.begin(), lines.end(), t);
      EXPECT_TRUE(at != lines.end()) << "no line " << t;
      if (at != lines.end()) lines.erase(at);
    }
  }
}

int occurrences(const std::string& text, const std::string& piece) {
  int n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++n;
  return n;
}

// Catches stored dimension blocks that a read or the converter's own
// preparation rebuilds, annotative dimensions drawn in no viewport or in
// viewports of another scale, and raw "\X" codes of rebuilt texts. Each
// dimension of this drawing stores one annotation scale (22 of 1/4" =
// 1'-0", 6 of 1/2" = 1'-0"); its layout has two viewports of 1/4", one of
// 1/2" and one of 3". The counts are those of pdftotext of page 2, checked
// on the page: each viewport shows the dimensions of its own scale, drawn
// from their stored blocks ("[914]" belongs to two 1/2" dimensions only).
TEST_F(Fixture, StoredDimensionBlocksDrawAsStored) {
  const fs::path file = fs::path(ZA_CORPUS_DIR) / ".." / "realworld" / "tika" / "tika-parsers" /
                        "tika-parsers-standard" / "tika-parsers-standard-modules" / "tika-parser-cad-module" /
                        "src" / "test" / "resources" / "test-documents" /
                        "architectural_-_annotation_scaling_and_multileaders.dwg";
  if (!fs::exists(file) || !haveTools()) GTEST_SKIP() << "realworld drawing or pdftotext missing";
  ASSERT_EQ(zatest_support::convertInto(dir, file), 0);
  const std::string text =
      zatest_support::runCommand("pdftotext -q -f 2 -l 2 '" + (dir / "out.pdf").string() + "' -").out;
  const std::pair<const char*, int> rows[] = {{"3'-6\"", 4},       {"3'-0\"", 2},   {"4'-8\"", 2},
                                              {"5'-10 1/2\"", 4}, {"[1067]", 4}, {"[305]", 3},
                                              {"[914]", 2},        {"\\X", 0}};
  for (const auto& [piece, count] : rows) EXPECT_EQ(occurrences(text, piece), count) << piece;
}

// Catches a recompute that crashes or hangs on coincident points, values
// that are not numbers, absurd sizes or a huge text, and one that stops
// the other dimensions of the drawing from drawing.
TEST_F(Fixture, HostileDimensionsEndInAPage) {
  if (!haveTools()) GTEST_SKIP() << "pdftotext missing";
  const std::string good = rotatedDim("0", "10", "5");
  const std::string goodArc = arcDim("10", "-10", "15");
  // The page shows the good dimension's text, or (for the huge text, at
  // whose extents the good one is too small for pdftotext) the huge one.
  struct Row {
    const char* name;
    std::string header, dim;
    const char* shown = "10.0000";
  } rows[] = {
      {"coincident points", "", rotatedDim("3", "3", "0")},
      {"not a number", "", rotatedDim("nan", "10", "inf")},
      {"huge coordinates", "", rotatedDim("-1e300", "1e300", "1e300")},
      {"zero scale, huge arrows", groups({{9, "$DIMSCALE"}, {40, "0"}, {9, "$DIMASZ"}, {40, "1e30"}}),
       rotatedDim("0", "20", "8")},
      {"negative scale", groups({{9, "$DIMSCALE"}, {40, "-3"}}), rotatedDim("0", "20", "8")},
      {"huge text", "", rotatedDim("0", "20", "8", std::string(100000, 'W') + "<>"), "WWWWWWWWWW"},
      // A text with a part below the dimension line: split (linear) or
      // not rebuilt, its code never shows raw.
      {"lower text code", "", rotatedDim("0", "20", "8", "<>\\Xbelow")},
      {"ordinate, coincident points", "", ordinateDim("3", "3", "3", true)},
      {"ordinate, not a number", "", ordinateDim("nan", "inf", "3", false)},
      {"ordinate, huge coordinates", "", ordinateDim("-1e300", "1e300", "1e300", true)},
      {"ordinate, zero scale, huge arrows", groups({{9, "$DIMSCALE"}, {40, "0"}, {9, "$DIMASZ"}, {40, "1e30"}}),
       ordinateDim("0", "20", "8", false)},
      {"ordinate, lower text code", "", ordinateDim("0", "20", "8", false, "<>\\Xbelow")},
      // Beside a half circle of radius 10 (its text level at the top):
      // pi x 10.
      {"arc length, coincident points", arcHeader(), arcDim("0", "0", "0") + goodArc, "31.4159"},
      {"arc length, not a number", arcHeader(), arcDim("nan", "-10", "inf") + goodArc, "31.4159"},
      {"arc length, huge coordinates", arcHeader(), arcDim("1e300", "-1e300", "1") + goodArc, "31.4159"},
      {"arc length, zero scale, huge arrows",
       arcHeader(groups({{9, "$DIMSCALE"}, {40, "0"}, {9, "$DIMASZ"}, {40, "1e30"}})), arcDim("10", "-10", "15"),
       "31.4159"},
      // A jogged radius of 10 (stored without a block) beside the hostile
      // one.
      {"jogged radius, coincident points", arcHeader(), largeRadialDim("0", "0", "0") + largeRadialDim("10", "4", "7"),
       "R10.0000"},
      {"jogged radius, not a number", arcHeader(),
       largeRadialDim("nan", "inf", "7") + largeRadialDim("10", "4", "7"), "R10.0000"},
      {"jogged radius, huge coordinates", arcHeader(),
       largeRadialDim("1e300", "-1e300", "7") + largeRadialDim("10", "4", "7"), "R10.0000"},
      {"jogged radius, zero scale, huge arrows",
       arcHeader(groups({{9, "$DIMSCALE"}, {40, "0"}, {9, "$DIMASZ"}, {40, "1e30"}})), largeRadialDim("10", "4", "7"),
       "R10.0000"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fs::remove(dir / "out.pdf");
    // Drawings of R2004 and later need the good dimension of their own kind.
    const bool arcs = row.header.find("AC1018") != std::string::npos;
    ASSERT_TRUE(convertDxf(drawing(row.header, arcs ? row.dim : row.dim + good)));
    EXPECT_NE(pageText(dir).find(row.shown), std::string::npos);
    EXPECT_EQ(pageText(dir).find("\\X"), std::string::npos);
  }
}

// Catches a dimension with a lower text that stays without a block (or
// shows the raw code): both parts of the text show on the page.
TEST_F(Fixture, DimensionWithLowerTextDraws) {
  if (!haveTools()) GTEST_SKIP() << "pdftotext missing";
  const std::string dxf =
      "0\nSECTION\n2\nENTITIES\n0\nDIMENSION\n8\n0\n10\n20\n20\n8\n30\n0\n11\n0\n21\n0\n31\n0\n70\n0\n1\n"
      "<>\\Xbelow\n13\n0\n23\n0\n33\n0\n14\n20\n24\n0\n34\n0\n50\n0\n0\nENDSEC\n0\nEOF\n";
  ASSERT_TRUE(convertDxf(dxf));
  const std::string text = zatest_support::runCommand("pdftotext -q -raw '" + (dir / "out.pdf").string() + "' -").out;
  EXPECT_NE(text.find("20.0000"), std::string::npos) << text;
  EXPECT_NE(text.find("below"), std::string::npos) << text;
  EXPECT_EQ(text.find("\\X"), std::string::npos) << text;
}
class RecomputeRuntime : public ::testing::Test {
 protected:
  RecomputeRuntime() {
    zarxInitStaticModuleMap(zaAppStaticModuleMap());
    zaInitialize(&services);
  }
  ~RecomputeRuntime() override { zaUninitialize(); }
  CVXPdfExport services;
};

std::vector<ZaDbObjectId> blockEntities(const ZaDbObjectId& blockId) {
  std::vector<ZaDbObjectId> out;
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(blockId.openObject(ZaDb::kForRead).get());
  if (!block) return out;
  for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(); !it->done(); it->step()) out.push_back(it->objectId());
  return out;
}

// Catches an edited dimension whose rebuilt block loses the ids of its
// entities (or keeps stale ones), and a measurement not taken from the
// moved geometry.
TEST_F(RecomputeRuntime, EditedDimensionRebuildsItsBlockInPlace) {
  const fs::path path = zaAppAlignedDimensionDrawing();
  if (!fs::exists(path)) GTEST_SKIP() << "realworld drawings missing";
  bool recovered = false;
  ZaSmartPtr<ZaDbDatabase> db = zaAppReadDrawing(services, path.string(), recovered);
  ASSERT_TRUE(db);
  const ZaDbObjectId dimId = zaAppAlignedDimensionOf(db.get());
  ASSERT_FALSE(dimId.isNull());
  ZaDbObjectId blockId;
  {
    ZaSmartPtr<ZaDbAlignedDimension> dim = ZaDbAlignedDimension::cast(dimId.openObject(ZaDb::kForRead).get());
    blockId = dim->dimBlockId();
  }
  const std::vector<ZaDbObjectId> before = blockEntities(blockId);
  ASSERT_GE(before.size(), 5u);  // two extension lines, a line, arrowheads, text, points
  const auto firstLineEnd = [&](const std::vector<ZaDbObjectId>& ids) {
    ZaSmartPtr<ZaDbLine> line = ZaDbLine::cast(ids.front().openObject(ZaDb::kForRead).get());
    return line ? line->endPoint() : ZaGePoint3d(1e99, 0, 0);
  };
  const ZaGePoint3d endBefore = firstLineEnd(before);
  {
    ZaSmartPtr<ZaDbAlignedDimension> dim = ZaDbAlignedDimension::cast(dimId.openObject(ZaDb::kForWrite).get());
    dim->setDimLinePoint(dim->dimLinePoint() + ZaGeVector3d(3, 5, 0));
  }
  ZaSmartPtr<ZaDbAlignedDimension> dim = ZaDbAlignedDimension::cast(dimId.openObject(ZaDb::kForRead).get());
  EXPECT_EQ(dim->dimBlockId(), blockId);
  const std::vector<ZaDbObjectId> after = blockEntities(blockId);
  EXPECT_EQ(after, before);  // same pieces, same ids, in the same order
  // Extension line 1 now reaches the moved dimension line.
  EXPECT_GT(firstLineEnd(after).distanceTo(endBefore), 1.0);
  EXPECT_NEAR(dim->getMeasurement(), 36.055512754639892, 1e-9);  // (0,30)-(30,10)
  for (const ZaDbObjectId& id : after) EXPECT_FALSE(id.isErased());
}

// Catches a rebuilt block that loses the entities it has beyond those of
// the stored block: the stored block of this drawing's first dimension
// holds six entities (no definition points), the rebuilt one ten, among
// them the text "start_x" and the three definition points.
TEST_F(RecomputeRuntime, RebuiltBlockLongerThanTheStoredOneKeepsEverything) {
  const fs::path path =
      fs::path(ZA_CORPUS_DIR) / ".." / "realworld" / "librepcb" / "dev" / "graphics" / "polygon_arcs.dxf";
  if (!fs::exists(path)) GTEST_SKIP() << "realworld drawings missing";
  bool recovered = false;
  ZaSmartPtr<ZaDbDatabase> db = zaAppReadDrawing(services, path.string(), recovered);
  ASSERT_TRUE(db);
  ZaDbObjectId blockId;
  {
    ZaSmartPtr<ZaDbDimension> dim =
        ZaDbDimension::cast(db->getZaDbObjectId(ZaDbHandle(0x1A7), false).openObject(ZaDb::kForWrite).get());
    ASSERT_TRUE(dim);
    ASSERT_EQ(blockEntities(dim->dimBlockId()).size(), 6u);
    dim->recomputeDimBlock(true);
    blockId = dim->dimBlockId();
  }
  int texts = 0, points = 0;
  const std::vector<ZaDbObjectId> ids = blockEntities(blockId);
  for (const ZaDbObjectId& id : ids) {
    ZaSmartPtr<ZaDbObject> e = id.openObject(ZaDb::kForRead);
    if (ZaSmartPtr<ZaDbMText> t = ZaDbMText::cast(e.get()))
      texts += std::wstring(t->contents().c_str()).find(L"start_x") != std::wstring::npos;
    points += bool(ZaDbPoint::cast(e.get()));
  }
  EXPECT_EQ(ids.size(), 10u);
  EXPECT_EQ(texts, 1);
  EXPECT_EQ(points, 3);
}

// Catches a jogged linear dimension drawn without its zigzag, or with a
// dimension line the jog does not cut: the jog adds three zigzag strokes
// and one more dimension-line piece (the line broken around the text gets
// a piece beside the jog), the middle stroke 1.5 text heights across the
// line and half a height along it; the jog point is moved onto the line.
TEST_F(RecomputeRuntime, JoggedLinearDimensionDrawsItsZigzag) {
  const fs::path path = zaAppAlignedDimensionDrawing();
  if (!fs::exists(path)) GTEST_SKIP() << "realworld drawings missing";
  bool recovered = false;
  ZaSmartPtr<ZaDbDatabase> db = zaAppReadDrawing(services, path.string(), recovered);
  ASSERT_TRUE(db);
  const ZaDbObjectId dimId = zaAppAlignedDimensionOf(db.get());
  ASSERT_FALSE(dimId.isNull());
  const auto lines = [&] {
    std::vector<std::pair<ZaGePoint3d, ZaGePoint3d>> out;
    ZaSmartPtr<ZaDbDimension> dim = ZaDbDimension::cast(dimId.openObject(ZaDb::kForRead).get());
    for (const ZaDbObjectId& id : blockEntities(dim->dimBlockId()))
      if (ZaSmartPtr<ZaDbLine> line = ZaDbLine::cast(id.openObject(ZaDb::kForRead).get()))
        out.emplace_back(line->startPoint(), line->endPoint());
    return out;
  };
  const std::size_t before = lines().size();
  ZaGePoint3d onLine;
  {
    ZaSmartPtr<ZaDbAlignedDimension> dim = ZaDbAlignedDimension::cast(dimId.openObject(ZaDb::kForWrite).get());
    // A quarter of the way from the first extension line's end to the
    // second's, off the line by 2.
    const ZaGePoint3d a = dim->kindImpl()->m_xLine1, b = dim->kindImpl()->m_xLine2;
    const ZaGePoint3d p = dim->dimLinePoint();
    const ZaGeVector3d along = (b - a).normal();
    const ZaGePoint3d start = p - along * (b - a).length();
    onLine = start + along * ((b - a).length() / 4);
    const ZaGeVector3d across(-along.y, along.x, 0);
    ZaDbDimensionImpl::setJogSymbolOn(dim.get(), true, onLine + across * 2.0);
  }
  const std::vector<std::pair<ZaGePoint3d, ZaGePoint3d>> after = lines();
  EXPECT_EQ(after.size(), before + 4);
  ZaSmartPtr<ZaDbAlignedDimension> dim = ZaDbAlignedDimension::cast(dimId.openObject(ZaDb::kForRead).get());
  EXPECT_LT(ZaDbDimensionImpl::jogSymbolPosition(dim.get()).distanceTo(onLine), 1e-6);
  const double factor = ZaDbDimensionImpl::jogSymbolHeight(dim.get());
  const double h = (factor < 0 ? 1.5 : factor) * dim->dimVar(140).d * dim->dimVar(40).d;
  int middle = 0;
  for (const auto& [s, e] : after) middle += std::fabs(s.distanceTo(e) - h * std::sqrt(1.0 + 1.0 / 9.0)) < 1e-9;
  EXPECT_EQ(middle, 1);
}

/// Ordinate recomputes in a drawing read with the converter's services,
/// so that texts measure with real fonts.
class OrdinateRecompute : public RecomputeRuntime {
 protected:
  OrdinateRecompute() {
    const fs::path path = fs::path(ZA_CORPUS_DIR) / ".." / "realworld" / "qcad" / "support" / "data" / "tests" /
                          "dimordinate" / "dimordinate004.dxf";
    bool recovered = false;
    if (fs::exists(path)) db = zaAppReadDrawing(services, path.string(), recovered);
  }
  ZaSmartPtr<ZaDbDatabase> db;
};

ZaSmartPtr<ZaDbDimStyleTableRecord> style() {
  ZaSmartPtr<ZaDbDimStyleTableRecord> s(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
  ZaDimensionInfo& v = s->dimStyleImpl()->m_vars;
  v.setDimscale(1.0);
  v.setDimasz(1.0);
  v.setDimexo(0.5);
  v.setDimgap(0.0);
  v.setDimtad(0);
  return s;
}

ZaDimensionInfo& vars(ZaDbDimStyleTableRecord* s) { return s->dimStyleImpl()->m_vars; }

void expectNear(const ZaGePoint3d& a, const ZaGePoint3d& b) {
  EXPECT_NEAR(a.x, b.x, 1e-9);
  EXPECT_NEAR(a.y, b.y, 1e-9);
  EXPECT_NEAR(a.z, b.z, 1e-9);
}

void build(ZaDimRecomputor& r, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* s, ZaDbDatabase* db) {
  r.m_database = db;
  try {
    r.buildDimension(ents, s);
  } catch (const ZaError& e) {
    ADD_FAILURE() << "ZaError " << int(e.code());
  }
}

struct Segment {
  ZaGePoint3d a, b;
};

template <class Ents>
std::vector<Segment> lines(const Ents& ents) {
  std::vector<Segment> out;
  for (const auto& e : ents)
    if (ZaSmartPtr<ZaDbLine> l = ZaDbLine::cast(e.get())) out.push_back({l->startPoint(), l->endPoint()});
  return out;
}

template <class Ents>
std::vector<ZaGePoint3d> points(const Ents& ents) {
  std::vector<ZaGePoint3d> out;
  for (const auto& e : ents)
    if (ZaSmartPtr<ZaDbPoint> p = ZaDbPoint::cast(e.get())) out.push_back(p->position());
  return out;
}

void setUp(ZaOrdinateDimRecomputor& r, const ZaGePoint3d& feature, const ZaGePoint3d& leaderEnd, bool xAxis) {
  r.m_normal = ZaGeVector3d::kZAxis;
  r.m_dimlfac = 1.0;
  r.m_definingPoint = feature;
  r.m_leaderEndPoint = leaderEnd;
  r.m_defPoint = ZaGePoint3d(0, 0, 0);
  r.m_usingXAxis = xAxis;
}

// Catches a real ordinate dimension stored without a block whose rebuilt
// leader, text or definition points do not follow the leader rules. The
// file's values: origin (0,0), feature (20,20), leader end (5,10), Y datum,
// DIMASZ 2.5, DIMEXO 0.625, DIMGAP 0.625, DIMTAD 1, automatic text.
TEST_F(OrdinateRecompute, RealDrawingGetsItsLeaderAndText) {
  if (!db) GTEST_SKIP() << "realworld drawings missing";
  ZaSmartPtr<ZaDbBlockTableRecord> space =
      ZaDbBlockTableRecord::cast(db->getModelSpaceId().openObject(ZaDb::kForRead).get());
  ZaDbObjectId blockId;
  for (ZaSmartPtr<ZaDbObjectIterator> it = space->newIterator(); !it->done(); it->step())
    if (ZaSmartPtr<ZaDbOrdinateDimension> d = ZaDbOrdinateDimension::cast(it->entity().get())) blockId = d->dimBlockId();
  ASSERT_FALSE(blockId.isNull());
  std::vector<ZaSmartPtr<ZaDbEntity>> ents;
  for (const ZaDbObjectId& id : blockEntities(blockId)) ents.push_back(ZaDbEntity::cast(id.openObject(ZaDb::kForRead).get()));
  ZaSmartPtr<ZaDbMText> text;
  for (const ZaSmartPtr<ZaDbEntity>& e : ents)
    if (!text) text = ZaDbMText::cast(e.get());
  ASSERT_TRUE(text);
  const std::wstring contents = text->contents().c_str();
  EXPECT_EQ(contents.substr(contents.size() - 2), L"20");
  const double w = text->actualWidth(), h = text->actualHeight() + 2 * 0.625;
  // Beside the leader end: the box edge facing the feature at x 5, the
  // text half its box above the leader.
  expectNear(text->location(), ZaGePoint3d(5 - 0.625 - w / 2, 10 + h / 2, 0));
  const std::vector<Segment> got = lines(ents);
  const Segment expected[] = {{{19.375, 20, 0}, {15, 20, 0}}, {{15, 20, 0}, {10, 10, 0}}, {{10, 10, 0}, {5 - w - 0.625, 10, 0}}};
  ASSERT_EQ(got.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    expectNear(got[i].a, expected[i].a);
    expectNear(got[i].b, expected[i].b);
  }
  const std::vector<ZaGePoint3d> defs = points(ents);
  ASSERT_EQ(defs.size(), 3u);
  expectNear(defs[0], ZaGePoint3d(20, 20, 0));
  expectNear(defs[1], ZaGePoint3d(5, 10, 0));
  expectNear(defs[2], ZaGePoint3d(0, 0, 0));
}

// Catches automatic text that does not touch the leader end with the box
// side facing the feature, is not lifted beside the leader by DIMTAD 1
// (or lowered by DIMTAD 4), runs along the wrong direction, and a leader
// that does not run on under the text beside it.
TEST_F(OrdinateRecompute, AutomaticTextAtTheLeaderEnd) {
  if (!db) GTEST_SKIP() << "realworld drawings missing";
  struct Row {
    const char* name;
    bool xAxis;
    short tad;
    double rotation;
    int side;  // text beside the leader: +1 on the n side, -1 the other, 0 on it
  } rows[] = {
      {"Y datum, DIMTAD 0", false, 0, 0, 0},
      {"Y datum, DIMTAD 1", false, 1, 0, 1},
      {"Y datum, DIMTAD 4", false, 4, 0, -1},
      {"X datum, DIMTAD 0", true, 0, 0, 0},
      {"Y datum, DIMTAD 1, rotated", false, 1, M_PI / 2, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
    vars(s.get()).setDimtad(row.tad);
    vars(s.get()).setDimgap(0.25);
    vars(s.get()).setDimtxt(2.0);
    ZaRxObjectImpl<ZaOrdinateDimRecomputor> r;
    // The feature straight left (Y datum) or below (X datum) the leader end.
    const ZaGePoint3d feature = row.xAxis ? ZaGePoint3d(20, 0, 0) : ZaGePoint3d(0, 14, 0);
    setUp(r, feature, ZaGePoint3d(20, 14, 0), row.xAxis);
    r.m_dimensionText = L"";
    r.m_textRotation = row.rotation;
    ZaDimEntityArray ents;
    build(r, ents, s.get(), db.get());
    ZaSmartPtr<ZaDbMText> text;
    for (const ZaSmartPtr<ZaDbEntity>& e : ents)
      if (!text) text = ZaDbMText::cast(e.get());
    ASSERT_TRUE(text);
    const double w = text->actualWidth(), h = text->actualHeight() + 0.5;
    ASSERT_GT(w, 0.0);
    // The leader direction d (text side to feature), the text direction D
    // and its perpendicular n, by hand.
    const ZaGeVector3d d = row.xAxis ? ZaGeVector3d(0, -1, 0) : ZaGeVector3d(-1, 0, 0);
    const ZaGeVector3d D = row.rotation != 0 ? ZaGeVector3d(0, 1, 0)
                           : row.xAxis       ? ZaGeVector3d(0, 1, 0)
                                             : ZaGeVector3d(1, 0, 0);
    const ZaGeVector3d n(-D.y, D.x, 0);
    EXPECT_NEAR(text->direction().x, D.x, 1e-9);
    EXPECT_NEAR(text->direction().y, D.y, 1e-9);
    // Along the text, the box edge facing the feature passes the leader end.
    const double halfAlong = std::fabs(d.dotProduct(D)) > 0.5 ? w / 2 + 0.25 : h / 2;
    const ZaGePoint3d at = ZaGePoint3d(20, 14, 0) - d * halfAlong + n * (row.side * h / 2);
    expectNear(text->location(), at);
    expectNear(r.m_textPosition, at);
    if (row.side == 1) {  // the leader runs on under the text
      const std::vector<Segment> got = lines(ents);
      ASSERT_EQ(got.size(), 1u);
      expectNear(got[0].b, ZaGePoint3d(20 + w + 0.25, 14, 0));
    }
  }
}

// Catches a moved text whose leader end stays behind (DIMTMOVE 0) or
// moves for DIMTMOVE 2, and a leader end not on the text box's edge that
// faces the feature (lowered by half the box for DIMTAD 1).
TEST_F(OrdinateRecompute, LeaderEndFollowsAMovedText) {
  if (!db) GTEST_SKIP() << "realworld drawings missing";
  struct Row {
    short tmove, tad;
    bool moves;
  } rows[] = {{0, 0, true}, {1, 1, true}, {2, 0, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "DIMTMOVE " << row.tmove << " DIMTAD " << row.tad);
    ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
    vars(s.get()).setDimtmove(row.tmove);
    vars(s.get()).setDimtad(row.tad);
    vars(s.get()).setDimtxt(2.0);
    ZaRxObjectImpl<ZaOrdinateDimRecomputor> r;
    setUp(r, ZaGePoint3d(0, 14, 0), ZaGePoint3d(20, 14, 0), false);
    r.m_dimensionText = L"";
    r.m_userDefTextPos = true;
    r.m_textPosition = ZaGePoint3d(30, 25, 0);
    ZaDimEntityArray ents;
    build(r, ents, s.get(), db.get());
    expectNear(r.m_textPosition, ZaGePoint3d(30, 25, 0));
    ZaSmartPtr<ZaDbMText> text;
    for (const ZaSmartPtr<ZaDbEntity>& e : ents)
      if (!text) text = ZaDbMText::cast(e.get());
    ASSERT_TRUE(text);
    const double w = text->actualWidth(), h = text->actualHeight();
    const ZaGePoint3d expected =
        row.moves ? ZaGePoint3d(30 - w / 2, 25 - (row.tad ? h / 2 : 0.0), 0) : ZaGePoint3d(20, 14, 0);
    expectNear(r.m_leaderEndPoint, expected);
    expectNear(points(ents)[1], expected);
  }
}

// Catches a frame missing around framed text (negative DIMGAP) and one
// drawn for an ordinary gap.
TEST_F(OrdinateRecompute, NegativeGapFramesTheText) {
  if (!db) GTEST_SKIP() << "realworld drawings missing";
  for (double gap : {0.25, -0.25}) {
    SCOPED_TRACE(gap);
    ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
    vars(s.get()).setDimgap(gap);
    ZaRxObjectImpl<ZaOrdinateDimRecomputor> r;
    setUp(r, ZaGePoint3d(0, 14, 0), ZaGePoint3d(20, 14, 0), false);
    r.m_dimensionText = L"";
    ZaDimEntityArray ents;
    build(r, ents, s.get(), db.get());
    EXPECT_EQ(lines(ents).size(), gap < 0 ? 5u : 1u);
  }
}



void setUpArc(ZaArcDimRecomputor& r, const ZaGePoint3d& x1, const ZaGePoint3d& x2, const ZaGePoint3d& arcPoint) {
  r.m_normal = ZaGeVector3d::kZAxis;
  r.m_dimlfac = 1.0;
  r.m_centerPoint = ZaGePoint3d(0, 0, 0);
  r.m_xLine1Point = x1;
  r.m_xLine2Point = x2;
  r.m_arcPoint = arcPoint;
  r.m_arcSymbolType = 2;
}

ZaGePoint3d polar(double degrees, double radius) {
  return ZaGePoint3d(radius * std::cos(degrees * M_PI / 180), radius * std::sin(degrees * M_PI / 180), 0);
}
// Catches an arc-length symbol of the wrong size or place: before the
// text a half circle of 0.8 text heights H, its right end 0.2 H before
// the text and its centre 0.4 H below the text's middle; above the text
// an arc of radius 1.0875 H about a point H/80 above the middle, from
// 0.809784 to 2.33181 (both turned with the text).
TEST_F(OrdinateRecompute, ArcSymbolGeometry) {
  if (!db) GTEST_SKIP() << "realworld drawings missing";
  for (short symbol : {0, 1}) {
    SCOPED_TRACE(symbol);
    ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
    vars(s.get()).setDimtad(1);
    vars(s.get()).setDimtxt(1.0);
    ZaRxObjectImpl<ZaArcDimRecomputor> r;
    setUpArc(r, polar(0, 10), polar(60, 10), polar(30, 15));
    r.m_dimensionText = L"";
    r.m_arcSymbolType = symbol;
    ZaDimEntityArray ents;
    build(r, ents, s.get(), db.get());
    ZaSmartPtr<ZaDbMText> text;
    ZaSmartPtr<ZaDbArc> arc;
    for (const ZaSmartPtr<ZaDbEntity>& e : ents) {
      if (ZaSmartPtr<ZaDbMText> t = ZaDbMText::cast(e.get())) text = t;
      if (ZaSmartPtr<ZaDbArc> a = ZaDbArc::cast(e.get()); a && std::fabs(a->radius() - 15) > 1e-6) arc = a;
    }
    ASSERT_TRUE(text && arc);
    const double H = text->actualHeight(), W = text->actualWidth();
    const ZaGeVector3d x = text->direction(), y(-x.y, x.x, 0);
    const double rot = std::atan2(x.y, x.x);
    const auto angle = [](double a) { return std::fmod(std::fmod(a, 2 * M_PI) + 2 * M_PI, 2 * M_PI); };
    const ZaGePoint3d centre = symbol == 0 ? text->location() - x * (W / 2 + 0.2 * H + 0.8 * H) - y * (0.4 * H)
                                           : text->location() + y * (H / 80);
    EXPECT_NEAR(arc->radius(), symbol == 0 ? 0.8 * H : 1.0875 * H, 1e-9);
    EXPECT_NEAR(arc->center().distanceTo(centre), 0.0, 1e-9);
    EXPECT_NEAR(angle(arc->startAngle() - rot), symbol == 0 ? 0.0 : 0.809784, 1e-9);
    EXPECT_NEAR(angle(arc->endAngle() - rot), symbol == 0 ? M_PI : 2.33181, 1e-9);
  }
}



// Catches an inspection arc-length dimension drawn without its label,
// rate or frame: the label, the value and the rate in a row along the
// text direction, and the frame's lines beside the two extension lines.
TEST_F(OrdinateRecompute, ArcLengthInspectionFrame) {
  if (!db) GTEST_SKIP() << "realworld drawings missing";
  ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
  vars(s.get()).setDimtad(1);
  vars(s.get()).setDimtxt(1.0);
  ZaRxObjectImpl<ZaArcDimRecomputor> r;
  setUpArc(r, polar(0, 10), polar(60, 10), polar(30, 15));
  r.m_dimensionText = L"";
  r.m_arcSymbolType = 2;
  r.m_inspection = true;
  r.m_inspectionFrame = 0x31;
  r.m_inspectionLabel = L"A";
  r.m_inspectionRate = L"100%";
  ZaDimEntityArray ents;
  build(r, ents, s.get(), db.get());
  std::vector<ZaSmartPtr<ZaDbMText>> texts;
  for (const ZaSmartPtr<ZaDbEntity>& e : ents)
    if (ZaSmartPtr<ZaDbMText> t = ZaDbMText::cast(e.get())) texts.push_back(t);
  ASSERT_EQ(texts.size(), 3u);
  const ZaGeVector3d x = texts[0]->direction();
  const double value = texts[0]->location().asVector().dotProduct(x);
  EXPECT_LT(texts[1]->location().asVector().dotProduct(x), value);  // the label before the value
  EXPECT_GT(texts[2]->location().asVector().dotProduct(x), value);  // the rate after it
  EXPECT_GT(int(lines(ents).size()), 2);
}

int count(const ZaDimEntityArray& ents, ZaRxClass* c) {
  int n = 0;
  for (const ZaSmartPtr<ZaDbEntity>& e : ents) n += e->isA() == c;
  return n;
}

int arcsAbout(const ZaDimEntityArray& ents, double radius) {
  int n = 0;
  for (const ZaSmartPtr<ZaDbEntity>& e : ents)
    if (ZaSmartPtr<ZaDbArc> a = ZaDbArc::cast(e.get())) n += std::fabs(a->radius() - radius) < 1e-9;
  return n;
}

// Catches the dimension arc drawn although DIMSD1 and DIMSD2 suppress it,
// a missing half for DIMSD1 alone, arrowheads of suppressed halves, an arc symbol drawn for DIMARCSYM 2 or
// missing for 0 and 1, and a leader to the measured arc drawn for an arc
// of 90 degrees or less, or with the dimension inside the arc.
TEST_F(OrdinateRecompute, ArcLengthBlockPieces) {
  if (!db) GTEST_SKIP() << "realworld drawings missing";
  struct Row {
    const char* name;
    double sweep, arcRadius;
    bool sd1, sd2, leader;
    short symbol;
    int dimArcs, symbols, leaderLines, arrows;
  } rows[] = {
      {"whole arc", 60, 15, false, false, false, 2, 1, 0, 0, 2},
      {"both halves suppressed", 60, 15, true, true, false, 2, 0, 0, 0, 0},
      {"first half suppressed", 60, 15, true, false, false, 2, 1, 0, 0, 1},
      {"symbol before the text", 60, 15, false, false, false, 0, 1, 1, 0, 2},
      {"symbol above the text", 60, 15, false, false, false, 1, 1, 1, 0, 2},
      {"leader, wide arc outside", 120, 15, false, false, true, 2, 1, 0, 1, 3},
      {"leader, wide arc inside", 120, 5, false, false, true, 2, 1, 0, 0, 2},
      {"leader, 90 degrees", 90, 15, false, false, true, 2, 1, 0, 0, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
    vars(s.get()).setDimsd1(row.sd1);
    vars(s.get()).setDimsd2(row.sd2);
    vars(s.get()).setDimtad(1);
    vars(s.get()).setDimtih(false);  // text along the arc, above it
    vars(s.get()).setDimtxt(1.0);
    vars(s.get()).setDimasz(0.5);
    ZaRxObjectImpl<ZaArcDimRecomputor> r;
    setUpArc(r, polar(0, 10), polar(row.sweep, 10), polar(row.sweep / 2, row.arcRadius));
    r.m_dimensionText = L"";
    r.m_hasLeader = row.leader;
    r.m_arcSymbolType = row.symbol;
    ZaDimEntityArray ents;
    build(r, ents, s.get(), db.get());
    EXPECT_EQ(arcsAbout(ents, row.arcRadius), row.dimArcs);
    EXPECT_EQ(count(ents, ZaDbArc::desc()) - row.dimArcs, row.symbols);
    // Extension lines (two), plus the leader line.
    EXPECT_EQ(int(lines(ents).size()), 2 + row.leaderLines);
    EXPECT_EQ(count(ents, ZaDbMText::desc()), 1);
    // The arrowheads of the halves drawn, one more on the measured arc.
    EXPECT_EQ(count(ents, ZaDbSolid::desc()), row.arrows);
    const std::vector<ZaGePoint3d> defs = points(ents);
    ASSERT_EQ(defs.size(), 4u);
    expectNear(defs[0], ZaGePoint3d(0, 0, 0));
    expectNear(defs[1], polar(0, 10));
    expectNear(defs[2], polar(row.sweep, 10));
    EXPECT_NEAR(defs[3].distanceTo(ZaGePoint3d(0, 0, 0)), row.arcRadius, 1e-9);  // on the dimension arc
  }
}

// Catches a linear block with its first half suppressed (DIMSD1) that
// draws that half, ends the drawn half elsewhere than at the text's edge,
// or drops the jog: origins (0,0) and (20,0), the line at y 5, DIMASZ 1,
// DIMTXT 1, text above the line, the jog 1.5 text heights high at x 15.
// The drawn half runs from the arrowhead's end (19,5) to the jog, and the
// jog's extra piece on to the text's edge 10 - w/2.
TEST_F(OrdinateRecompute, LinearHalfSuppressedKeepsItsJog) {
  if (!db) GTEST_SKIP() << "realworld drawings missing";
  ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
  vars(s.get()).setDimtad(1);
  vars(s.get()).setDimtxt(1.0);
  vars(s.get()).setDimsd1(true);
  ZaRxObjectImpl<ZaAlignedDimRecomputor> r;
  r.m_normal = ZaGeVector3d::kZAxis;
  r.m_dimlfac = 1.0;
  r.m_measurement = 20;
  r.m_xLine1Point = ZaGePoint3d(0, 0, 0);
  r.m_xLine2Point = ZaGePoint3d(20, 0, 0);
  r.m_defPoint = ZaGePoint3d(20, 5, 0);
  r.m_jogSymbolOn = true;
  r.m_jogSymbolPosition = ZaGePoint3d(15, 7, 0);
  r.m_jogSymbolHeight = 1.5;
  ZaDimEntityArray ents;
  build(r, ents, s.get(), db.get());
  double w = 0;
  for (const auto& e : ents)
    if (ZaSmartPtr<ZaDbMText> t = ZaDbMText::cast(e.get())) w = t->actualWidth();
  ASSERT_GT(w, 0);
  const std::vector<Segment> got = lines(ents);
  ASSERT_EQ(got.size(), 7u);  // two extension lines, two pieces, the zigzag
  expectNear(got[2].a, ZaGePoint3d(19, 5, 0));
  expectNear(got[2].b, ZaGePoint3d(15.75, 5, 0));
  expectNear(got[3].a, ZaGePoint3d(14.25, 5, 0));
  expectNear(got[3].b, ZaGePoint3d(10 - w / 2, 5, 0));
  expectNear(r.m_jogSymbolPosition, ZaGePoint3d(15, 5, 0));
}

// Catches jogged radius blocks that draw the flip line without an
// arrowhead size, that DIMSD2 does not strip of every line (the flip line
// too) or strips of the arrowhead, and an extension arc drawn with DIMSE1
// on or with angles above a full turn. Centre (0,0), chord point (10,0),
// override centre (4,4), jog point (7,2), DIMASZ 1, no text.
TEST_F(OrdinateRecompute, JoggedRadiusPiecesFollowTheStyle) {
  if (!db) GTEST_SKIP() << "realworld drawings missing";
  const struct {
    const char* name;
    bool flipped, sd2, se1;
    double asz;
    std::size_t lines, solids, arcs;
  } rows[] = {
      {"plain", false, false, false, 1, 3, 1, 1},
      {"flipped", true, false, false, 1, 4, 1, 1},
      {"flipped, no arrowhead size", true, false, false, 0, 3, 0, 1},  // an arrowhead of no size draws nothing
      {"DIMSD2", true, true, false, 1, 0, 1, 1},
      {"DIMSE1", false, false, true, 1, 3, 1, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
    vars(s.get()).setDimasz(row.asz);
    vars(s.get()).setDimsd2(row.sd2);
    vars(s.get()).setDimse1(row.se1);
    vars(s.get()).setDimjogang(1.5707963267948966);
    ZaRxObjectImpl<ZaRadialDimLargeRecomputor> r;
    r.m_normal = ZaGeVector3d::kZAxis;
    r.m_dimlfac = 1.0;
    r.m_dimensionText = L" ";
    r.m_chordPoint = ZaGePoint3d(10, 0, 0);
    r.m_overrideCenter = ZaGePoint3d(4, 4, 0);
    r.m_jogPoint = ZaGePoint3d(7, 2, 0);
    r.m_arrowFirstIsFlipped = row.flipped;
    r.m_extArcOn = true;
    r.m_extArcStartAngle = 0.5 + 2 * M_PI;
    r.m_extArcEndAngle = 1.0 + 2 * M_PI;
    ZaDimEntityArray ents;
    build(r, ents, s.get(), db.get());
    std::size_t solids = 0, arcs = 0;
    for (const ZaSmartPtr<ZaDbEntity>& e : ents) {
      solids += ZaDbSolid::cast(e.get()) ? 1 : 0;
      if (ZaSmartPtr<ZaDbArc> arc = ZaDbArc::cast(e.get())) {
        ++arcs;
        EXPECT_LE(arc->endAngle(), 2 * M_PI);
        EXPECT_NEAR(arc->radius(), 10.0, 1e-12);
      }
    }
    const std::vector<Segment> got = lines(ents);
    EXPECT_EQ(got.size(), row.lines);
    EXPECT_EQ(solids, row.solids);
    EXPECT_EQ(arcs, row.arcs);
    if (row.lines == 4) {  // the flip line beyond the turned arrowhead
      expectNear(got[0].a, ZaGePoint3d(11, 0, 0));
      expectNear(got[0].b, ZaGePoint3d(12, 0, 0));
      expectNear(got[3].b, ZaGePoint3d(10, 0, 0));  // the last piece reaches the tip
    } else if (row.lines == 3) {
      expectNear(got[2].b, ZaGePoint3d(10 - row.asz, 0, 0));
    }
    const std::vector<ZaGePoint3d> defs = points(ents);
    ASSERT_EQ(defs.size(), 3u);
    expectNear(defs[1], ZaGePoint3d(4, 4, 0));
  }
}

// Catches inspection frames with the wrong pieces for their flags, texts
// not spaced by two gaps or not centred on the old text place, and a box
// missing (or drawn) for a frame without a shape. Label 2, value 4 and
// rate 1 wide, all 1 high, gap 0.5, at (10,5) along the X axis: the row
// is 9 wide from x 5.5 to 14.5, the frame 2 high.
TEST_F(OrdinateRecompute, InspectionFramesFollowTheirFlags) {
  if (!db) GTEST_SKIP() << "realworld drawings missing";
  const struct {
    const char* name;
    int flags;
    double gap;
    std::size_t lines, arcs;
  } rows[] = {
      {"label, rate, round ends", 0x31, 0.5, 4, 2},
      {"label, rate, pointed ends", 0x32, 0.5, 8, 0},
      {"label and rate only", 0x30, 0.5, 0, 0},
      {"label and rate, negative gap", 0x30, -0.5, 4, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
    vars(s.get()).setDimgap(row.gap);
    ZaRxObjectImpl<ZaRadialDimLargeRecomputor> r;
    r.m_database = db.get();
    r.m_inspection = true;
    r.m_inspectionFrame = row.flags;
    ZaRecomputorEngine e;
    e.setTextParams(0, 0, row.gap);
    e.setInspection(row.flags & 0x10, row.flags & 0x20, (row.flags & 3) != 0);
    e.m_textPosition = ZaGePoint3d(10, 5, 0);
    e.m_textWidth = 4;
    e.m_textHeight = 1;
    e.m_textExtents.set(ZaGePoint3d(-2, -0.5, 0), ZaGePoint3d(2, 0.5, 0));
    e.m_labelExtents.set(ZaGePoint3d(-1, -0.5, 0), ZaGePoint3d(1, 0.5, 0));
    e.m_rateExtents.set(ZaGePoint3d(-0.5, -0.5, 0), ZaGePoint3d(0.5, 0.5, 0));
    ZaDimEntityArray ents;
    r.makeInspectionFrame(s.get(), &e, ents);
    std::size_t arcs = 0;
    for (const ZaSmartPtr<ZaDbEntity>& x : ents) arcs += ZaDbArc::cast(x.get()) ? 1 : 0;
    const std::vector<Segment> got = lines(ents);
    EXPECT_EQ(got.size(), row.lines);
    EXPECT_EQ(arcs, row.arcs);
    expectNear(e.m_labelPosition, ZaGePoint3d(6.5, 5, 0));
    expectNear(e.m_textPosition, ZaGePoint3d(10.5, 5, 0));
    expectNear(e.m_ratePosition, ZaGePoint3d(14, 5, 0));
    if (row.lines >= 4 && row.gap > 0) {
      expectNear(got[0].a, ZaGePoint3d(5.5, 6, 0));  // top
      expectNear(got[1].b, ZaGePoint3d(14.5, 4, 0));  // bottom
      EXPECT_NEAR(got[2].a.x, 8.0, 1e-9);             // after the label
      EXPECT_NEAR(got[3].a.x, 13.0, 1e-9);            // before the rate
    }
    if (row.gap < 0) expectNear(got[0].a, ZaGePoint3d(5.0, 6, 0));  // the box reaches a gap further
  }
}

// Catches ordinate blocks that disagree with the blocks the program that
// wrote the corpus stored: the leader's bends, the gap at the feature, the
// text direction and the three definition points. The numbers are those
// of the stored blocks (a plain scan of example_2018.dxf); the leader's
// end under the text and the text's place along it follow the text's
// width, which this program's fonts measure differently, so they are
// left out.
TEST_F(RecomputeRuntime, OrdinateBlocksAgreeWithStoredOnes) {
  const fs::path path = fs::path(ZA_CORPUS_DIR) / "dwg" / "example_2018.dxf";
  if (!fs::exists(path)) GTEST_SKIP() << "corpus missing";
  bool recovered = false;
  ZaSmartPtr<ZaDbDatabase> db = zaAppReadDrawing(services, path.string(), recovered);
  ASSERT_TRUE(db);
  struct Row {
    ZaGePoint3d feature;
    std::vector<Segment> fixed;  // lines, the last one's end left out
    ZaGeVector3d direction;
    ZaGePoint3d leaderEnd;
  } rows[] = {
      {{3869.533843413767, 4177.649923262783, 0},
       {{{3870.158843413767, 4177.649923262783, 0}, {0, 0, 0}}},
       {1, 0, 0},
       {4397.996030489434, 4177.649923262783, 0}},
      {{4630.519359082827, 4515.678949653964, 0},
       {{{4630.519359082827, 4515.053949653964, 0}, {4630.519359082827, 4208.776713909553, 0}},
        {{4630.519359082827, 4208.776713909553, 0}, {4820.765738000104, 4203.776713909552, 0}},
        {{4820.765738000104, 4203.776713909552, 0}, {0, 0, 0}}},
       {0, 1, 0},
       {4820.765738000104, 4198.776713909552, 0}},
  };
  std::vector<ZaDbObjectId> dims;
  ZaSmartPtr<ZaDbBlockTableRecord> space =
      ZaDbBlockTableRecord::cast(db->getModelSpaceId().openObject(ZaDb::kForRead).get());
  for (ZaSmartPtr<ZaDbObjectIterator> it = space->newIterator(); !it->done(); it->step())
    if (ZaDbOrdinateDimension::cast(it->entity().get())) dims.push_back(it->objectId());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.feature.x);
    ZaDbObjectId blockId;
    for (const ZaDbObjectId& id : dims) {
      ZaSmartPtr<ZaDbOrdinateDimension> dim = ZaDbOrdinateDimension::cast(id.openObject(ZaDb::kForWrite).get());
      if (dim->kindImpl()->m_definingPoint.distanceTo(row.feature) > 1e-6) continue;
      dim->recomputeDimBlock(true);
      blockId = dim->dimBlockId();
    }
    ASSERT_FALSE(blockId.isNull());
    std::vector<ZaSmartPtr<ZaDbEntity>> ents;
    for (const ZaDbObjectId& id : blockEntities(blockId)) ents.push_back(ZaDbEntity::cast(id.openObject(ZaDb::kForRead).get()));
    const std::vector<Segment> got = lines(ents);
    ASSERT_EQ(got.size(), row.fixed.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].a.distanceTo(row.fixed[i].a), 0.0, 1e-6);
      if (i + 1 < got.size()) {
        EXPECT_NEAR(got[i].b.distanceTo(row.fixed[i].b), 0.0, 1e-6);
      }
    }
    ZaSmartPtr<ZaDbMText> text;
    for (const ZaSmartPtr<ZaDbEntity>& e : ents)
      if (!text) text = ZaDbMText::cast(e.get());
    ASSERT_TRUE(text);
    EXPECT_NEAR((text->direction() - row.direction).length(), 0.0, 1e-9);
    const std::vector<ZaGePoint3d> defs = points(ents);
    ASSERT_EQ(defs.size(), 3u);
    EXPECT_NEAR(defs[0].distanceTo(row.feature), 0.0, 1e-6);
    EXPECT_NEAR(defs[1].distanceTo(row.leaderEnd), 0.0, 1e-6);
    EXPECT_NEAR(defs[2].distanceTo(ZaGePoint3d(0, 0, 0)), 0.0, 1e-6);
  }
}

// Catches a rotated dimension's block that disagrees with the block the
// program that wrote the corpus stored (its numbers, a plain scan of
// example_2018.dxf, block "*D10"): both extension lines, the dimension
// line between the arrowheads' tips, the two arrowheads at the line's
// ends, the text with its decimal comma and place, and the three
// definition points.
TEST_F(RecomputeRuntime, RotatedBlockAgreesWithTheStoredOne) {
  const fs::path path = fs::path(ZA_CORPUS_DIR) / "dwg" / "example_2018.dxf";
  if (!fs::exists(path)) GTEST_SKIP() << "corpus missing";
  bool recovered = false;
  ZaSmartPtr<ZaDbDatabase> db = zaAppReadDrawing(services, path.string(), recovered);
  ASSERT_TRUE(db);
  ZaDbObjectId blockId;
  {
    ZaSmartPtr<ZaDbRotatedDimension> dim =
        ZaDbRotatedDimension::cast(db->getZaDbObjectId(ZaDbHandle(0x467), false).openObject(ZaDb::kForWrite).get());
    ASSERT_TRUE(dim);
    dim->recomputeDimBlock(true);
    blockId = dim->dimBlockId();
  }
  std::vector<ZaSmartPtr<ZaDbEntity>> ents;
  for (const ZaDbObjectId& id : blockEntities(blockId)) ents.push_back(ZaDbEntity::cast(id.openObject(ZaDb::kForRead).get()));
  const std::vector<Segment> stored = {
      {{-1069.058731770188, 4151.652196884142, 0}, {-1069.058731770188, 2782.030182684132, 0}},
      {{-791.1912341074083, 3228.395066817358, 0}, {-791.1912341074083, 2782.030182684132, 0}},
      {{-1066.558731770188, 2783.280182684132, 0}, {-793.6912341074084, 2783.280182684132, 0}},
  };
  const std::vector<Segment> got = lines(ents);
  ASSERT_EQ(got.size(), stored.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].a.distanceTo(stored[i].a), 0.0, 1e-6) << i;
    EXPECT_NEAR(got[i].b.distanceTo(stored[i].b), 0.0, 1e-6) << i;
  }
  int arrows = 0;
  for (const ZaSmartPtr<ZaDbEntity>& e : ents) {
    ZaGeExtents3d ext;
    if (ZaDbLine::cast(e.get()) || ZaDbPoint::cast(e.get()) || ZaDbMText::cast(e.get()) ||
        e->getGeomExtents(ext) != eOk)
      continue;
    // The stored arrowheads reach back 2.5 from the extension lines.
    const bool first = std::fabs(ext.minPoint().x - -1069.058731770188) < 1e-6 &&
                       std::fabs(ext.maxPoint().x - -1066.558731770188) < 1e-6;
    const bool second = std::fabs(ext.minPoint().x - -793.6912341074084) < 1e-6 &&
                        std::fabs(ext.maxPoint().x - -791.1912341074083) < 1e-6;
    arrows += first || second;
  }
  EXPECT_EQ(arrows, 2);
  ZaSmartPtr<ZaDbMText> text;
  for (const ZaSmartPtr<ZaDbEntity>& e : ents)
    if (!text) text = ZaDbMText::cast(e.get());
  ASSERT_TRUE(text);
  EXPECT_EQ(std::wstring(text->contents().c_str()), L"277,87");
  EXPECT_NEAR(text->location().x, -930.1249829387982, 1e-6);
  // Above the line by the gap and half the text's height, which follows
  // the font: the stored place implies a text about 2.92 high, ours
  // stands about 2.98.
  EXPECT_NEAR(text->location().y, 2785.363516017465, 0.1);
  const std::vector<ZaGePoint3d> defs = points(ents);
  const ZaGePoint3d storedDefs[] = {{-1069.058731770188, 4152.277196884142, 0},
                                    {-791.1912341074083, 3229.020066817358, 0},
                                    {-791.1912341074083, 2783.280182684132, 0}};
  ASSERT_EQ(defs.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(defs[i].distanceTo(storedDefs[i]), 0.0, 1e-6) << i;
}

// Catches an arc-length block that disagrees with the block the program
// that wrote the corpus stored: the extension lines, the dimension arc,
// both arrowheads, the text's direction and the four definition points
// (the stored block's numbers, a plain scan of example_2018.dxf). The
// text sits above the arc in its own sense, here towards the centre; its
// distance from the arc follows the font's height, so it is held to 0.1.
TEST_F(RecomputeRuntime, ArcLengthBlockAgreesWithTheStoredOne) {
  const fs::path path = fs::path(ZA_CORPUS_DIR) / "dwg" / "example_2018.dxf";
  if (!fs::exists(path)) GTEST_SKIP() << "corpus missing";
  bool recovered = false;
  ZaSmartPtr<ZaDbDatabase> db = zaAppReadDrawing(services, path.string(), recovered);
  ASSERT_TRUE(db);
  ZaSmartPtr<ZaDbBlockTableRecord> space =
      ZaDbBlockTableRecord::cast(db->getModelSpaceId().openObject(ZaDb::kForRead).get());
  ZaDbObjectId dimId;
  for (ZaSmartPtr<ZaDbObjectIterator> it = space->newIterator(); !it->done(); it->step())
    if (ZaDbArcDimension::cast(it->entity().get())) dimId = it->objectId();
  ASSERT_FALSE(dimId.isNull());
  ZaSmartPtr<ZaDbArcDimension> dim = ZaDbArcDimension::cast(dimId.openObject(ZaDb::kForWrite).get());
  dim->recomputeDimBlock(true);
  std::vector<ZaSmartPtr<ZaDbEntity>> ents;
  for (const ZaDbObjectId& id : blockEntities(dim->dimBlockId()))
    ents.push_back(ZaDbEntity::cast(id.openObject(ZaDb::kForRead).get()));
  const std::vector<Segment> got = lines(ents);
  const Segment stored[] = {{{5486.971081423465, 2530.122579586646, 0}, {5715.310745615377, 2877.811621253956, 0}},
                            {{6247.366942682576, 3944.413068081676, 0}, {6083.265889598454, 3562.186019960417, 0}}};
  ASSERT_EQ(got.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(got[i].a.distanceTo(stored[i].a), 0.0, 1e-6);
    EXPECT_NEAR(got[i].b.distanceTo(stored[i].b), 0.0, 1e-6);
  }
  ZaSmartPtr<ZaDbArc> arc;
  int solids = 0;
  ZaSmartPtr<ZaDbMText> text;
  for (const ZaSmartPtr<ZaDbEntity>& e : ents) {
    if (!arc) arc = ZaDbArc::cast(e.get());
    if (!text) text = ZaDbMText::cast(e.get());
    solids += ZaDbSolid::cast(e.get()) ? 1 : 0;
  }
  ASSERT_TRUE(arc && text);
  const ZaGePoint3d center(5929.403601723592, 3203.807283161912, 0);
  EXPECT_NEAR(arc->center().distanceTo(center), 0.0, 1e-6);
  EXPECT_NEAR(arc->radius(), 391.2614390878535, 1e-6);
  EXPECT_NEAR(arc->startAngle() * 180 / M_PI, 237.0717783317949, 1e-6);
  EXPECT_NEAR(arc->endAngle() * 180 / M_PI, 66.39866519327494, 1e-6);
  EXPECT_EQ(solids, 2);
  EXPECT_NEAR((text->direction() - ZaGeVector3d(0.4735468586183459, 0.8807686260833184, 0)).length(), 0.0, 1e-9);
  EXPECT_NEAR(text->location().distanceTo(ZaGePoint3d(6272.17946723071, 3019.513213738822, 0)), 0.0, 0.1);
  const std::vector<ZaGePoint3d> defs = points(ents);
  const ZaGePoint3d storedDefs[] = {center,
                                    {5486.627993960748, 2529.600165964192, 0},
                                    {6247.613509629808, 3944.987376135366, 0},
                                    {6125.38141402653, 2865.165568658142, 0}};
  ASSERT_EQ(defs.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(defs[i].distanceTo(storedDefs[i]), 0.0, 1e-6) << i;
}

// Catches per-scale data that the ordinate and arc-length recomputors do
// not read their scale's points from (or write them back to), points of
// the dimension itself taken from the scale, and a dimension of another
// kind that is not refused.
TEST_F(RecomputeRuntime, ScaleDataHoldsTheScalesPoints) {
  ZaSmartPtr<ZaDbOrdinateDimension> dim(new ZaDbOrdinateDimension, kZaRxObjAttach);
  dim->kindImpl()->m_definingPoint = ZaGePoint3d(-5, 3, 0);
  dim->dimImpl()->m_ordinateXAxis = true;
  dim->setLeaderEndPoint(ZaGePoint3d(1, 1, 0));
  dim->setOrigin(ZaGePoint3d(0, 0, 0));
  ZaSmartPtr<ZaDbOrdinateDimensionObjectContextData> data(new ZaDbOrdinateDimensionObjectContextData, kZaRxObjAttach);
  data->setLeaderEndPoint(ZaGePoint3d(7, 8, 0));
  data->setOrigin(ZaGePoint3d(2, 2, 0));
  ZaRxObjectImpl<ZaOrdinateDimRecomputor> r;
  r.getDimParams(dim.get(), data.get());
  expectNear(r.m_leaderEndPoint, ZaGePoint3d(7, 8, 0));
  expectNear(r.m_defPoint, ZaGePoint3d(2, 2, 0));
  expectNear(r.m_definingPoint, ZaGePoint3d(-5, 3, 0));
  EXPECT_TRUE(r.m_usingXAxis);
  r.updateMeasurement(nullptr);
  EXPECT_NEAR(r.m_measurement, 7.0, 1e-12);  // |-5 - 2| along X
  r.m_leaderEndPoint = ZaGePoint3d(9, 9, 0);
  r.m_defPoint = ZaGePoint3d(3, 3, 0);
  r.m_usingXAxis = false;
  r.setDimParams(dim.get(), data.get());
  expectNear(data->leaderEndPoint(), ZaGePoint3d(9, 9, 0));
  expectNear(data->origin(), ZaGePoint3d(3, 3, 0));
  expectNear(dim->leaderEndPoint(), ZaGePoint3d(1, 1, 0));
  expectNear(dim->origin(), ZaGePoint3d(0, 0, 0));
  EXPECT_FALSE(dim->dimImpl()->m_ordinateXAxis);  // the datum is the dimension's
  ZaRxObjectImpl<ZaOrdinateDimRecomputor> own;
  own.getDimParams(dim.get(), nullptr);
  expectNear(own.m_leaderEndPoint, ZaGePoint3d(1, 1, 0));

  ZaSmartPtr<ZaDbArcDimension> arc(new ZaDbArcDimension, kZaRxObjAttach);
  arc->kindImpl()->m_xLine1 = ZaGePoint3d(10, 0, 0);
  arc->kindImpl()->m_xLine2 = ZaGePoint3d(0, 10, 0);
  arc->setArcPoint(ZaGePoint3d(-10.6, -10.6, 0));
  ZaSmartPtr<ZaDbAngularDimensionObjectContextData> arcData(new ZaDbAngularDimensionObjectContextData, kZaRxObjAttach);
  arcData->setArcPoint(ZaGePoint3d(10.6, 10.6, 0));
  ZaRxObjectImpl<ZaArcDimRecomputor> a;
  a.getDimParams(arc.get(), arcData.get());
  a.updateMeasurement(nullptr);
  EXPECT_NEAR(a.m_measurement, 15.707963267948966, 1e-12);  // the scale's arc point picks the quarter
  a.m_arcPoint = ZaGePoint3d(0, 12, 0);
  a.setDimParams(arc.get(), arcData.get());
  expectNear(arcData->arcPoint(), ZaGePoint3d(0, 12, 0));
  expectNear(arc->arcPoint(), ZaGePoint3d(-10.6, -10.6, 0));

  ZaSmartPtr<ZaDbAlignedDimension> other(new ZaDbAlignedDimension, kZaRxObjAttach);
  for (ZaDimRecomputor* kind : {static_cast<ZaDimRecomputor*>(&own), static_cast<ZaDimRecomputor*>(&a)}) {
    try {
      kind->getDimParams(other.get(), nullptr);
      ADD_FAILURE() << "an aligned dimension was taken";
    } catch (const ZaError& e) {
      EXPECT_EQ(e.code(), eNotThatKindOfClass);
    }
  }
}

// Catches a 2-line angular block that disagrees with the block the program
// that wrote the corpus stored (its numbers, a plain scan of
// example_2018.dxf, the arc's angles turned into radians): the dimension arc between the arrowheads, both
// arrowheads, the text's place and direction on the arc's tangent, and the
// five definition points. The stored text writes the degree sign as the
// character itself, the rebuilt one as "%%d"; both draw the same sign.
TEST_F(RecomputeRuntime, AngularBlockAgreesWithTheStoredOne) {
  const fs::path path = fs::path(ZA_CORPUS_DIR) / "dwg" / "example_2018.dxf";
  if (!fs::exists(path)) GTEST_SKIP() << "corpus missing";
  bool recovered = false;
  ZaSmartPtr<ZaDbDatabase> db = zaAppReadDrawing(services, path.string(), recovered);
  ASSERT_TRUE(db);
  ZaSmartPtr<ZaDbBlockTableRecord> space =
      ZaDbBlockTableRecord::cast(db->getModelSpaceId().openObject(ZaDb::kForRead).get());
  ZaDbObjectId dimId;
  for (ZaSmartPtr<ZaDbObjectIterator> it = space->newIterator(); !it->done(); it->step())
    if (ZaDb2LineAngularDimension::cast(it->entity().get())) dimId = it->objectId();
  ASSERT_FALSE(dimId.isNull());
  ZaSmartPtr<ZaDbDimension> dim = ZaDbDimension::cast(dimId.openObject(ZaDb::kForWrite).get());
  dim->recomputeDimBlock(true);
  std::vector<ZaSmartPtr<ZaDbEntity>> ents;
  for (const ZaDbObjectId& id : blockEntities(dim->dimBlockId()))
    ents.push_back(ZaDbEntity::cast(id.openObject(ZaDb::kForRead).get()));
  const ZaGePoint3d centre(490.621652, 4118.242743, 0);
  std::vector<ZaSmartPtr<ZaDbArc>> arcs;
  int solids = 0;
  ZaSmartPtr<ZaDbMText> text;
  for (const ZaSmartPtr<ZaDbEntity>& e : ents) {
    if (ZaSmartPtr<ZaDbArc> a = ZaDbArc::cast(e.get())) arcs.push_back(a);
    solids += ZaDbSolid::cast(e.get()) ? 1 : 0;
    if (!text) text = ZaDbMText::cast(e.get());
  }
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_NEAR(arcs[0]->center().distanceTo(centre), 0.0, 1e-5);
  EXPECT_NEAR(arcs[0]->radius(), 487.194891, 1e-5);
  EXPECT_NEAR(arcs[0]->startAngle(), 2.496588, 1e-6);
  EXPECT_NEAR(arcs[0]->endAngle(), 4.371280, 1e-6);
  EXPECT_EQ(solids, 2);
  ASSERT_TRUE(text);
  EXPECT_EQ(std::wstring(text->contents().c_str()), L"108%%d");
  EXPECT_NEAR(text->location().distanceTo(ZaGePoint3d(25.893035, 3978.375989, 0)), 0.0, 1e-5);
  EXPECT_NEAR((text->direction() - ZaGeVector3d(0.288195, -0.957572, 0)).length(), 0.0, 1e-6);
  const std::vector<ZaGePoint3d> defs = points(ents);
  const ZaGePoint3d stored[] = {{3.542715, 4128.871501, 0}, {172.744255, 3207.985618, 0}, centre,
                                {-276.854801, 4701.847035, 0}, centre};
  ASSERT_EQ(defs.size(), 5u);
  for (std::size_t i = 0; i < defs.size(); ++i) EXPECT_NEAR(defs[i].distanceTo(stored[i]), 0.0, 1e-5) << i;
}

// Catches jogged radius blocks that disagree with the blocks the program
// that wrote the drawing stored (the numbers of a plain scan of
// uncommon.dxf): the line from the override centre to the jog, the jog,
// the last piece broken around the text, the arrowhead, the text string
// and place, and the three definition points. Differences, each with its
// reason: the stored lines run from the far end towards the jog, these
// the other way, so segments compare without their sense; the two ends
// where the text box breaks the last piece follow the text's extents,
// which this program's fonts measure differently (the stored box is not
// even centred on its text), so they are held to 0.1; the arrowhead's two
// back corners are stored in the other order.
TEST_F(RecomputeRuntime, JoggedRadiusBlocksAgreeWithStoredOnes) {
  const fs::path path = fs::path(ZA_CORPUS_DIR) / ".." / "realworld" / "ezdxf" / "examples_dxf" / "uncommon.dxf";
  if (!fs::exists(path)) GTEST_SKIP() << "realworld drawings missing";
  bool recovered = false;
  ZaSmartPtr<ZaDbDatabase> db = zaAppReadDrawing(services, path.string(), recovered);
  ASSERT_TRUE(db);
  struct Stored {
    ZaGePoint3d center;
    Segment lines[4];  // override centre to jog, jog, the two pieces of the last line
    ZaGePoint3d arrow[3];
    const wchar_t* text;
    ZaGePoint3d textAt, defs[3];
  } rows[] = {
      {{46.57002769699686, 54.16002082875706, 0},
       {{{46.57002769699682, 54.25002082875703, 0}, {48.04158412202284, 53.38065422278944, 0}},
        {{48.04158412202284, 53.38065422278944, 0}, {47.93545516846856, 53.35335312211611, 0}},
        {{48.09043068189225, 53.26179663551322, 0}, {47.93545516846856, 53.35335312211611, 0}},
        {{49.07494901255136, 52.68016256081372, 0}, {48.62310452898904, 52.94710339870436, 0}}},
       {{49.09020842698517, 52.70599181305101, 0},
        {49.05968959811755, 52.65433330857644, 0},
        {49.22992452597505, 52.58860607421084, 0}},
       L"\\A1;R3.0894",
       {48.31509744610074, 53.12906792803588, 0},
       {{49.22992452597505, 52.58860607421084, 0},
        {46.57002769699682, 54.25002082875701, 0},
        {47.9885196452457, 53.36700367245278, 0}}},
      {{62.48195423091833, 51.48940586338991, 0},
       {{{63.13537936201239, 51.14722058669588, 0}, {65.78908190130173, 52.90212779802406, 0}},
        {{65.78908190130173, 52.90212779802406, 0}, {64.89412296940637, 53.08458552329497, 0}},
        {{65.11933228228841, 53.23351760644428, 0}, {64.89412296940637, 53.08458552329497, 0}},
        {{67.03773685100799, 54.50216846766409, 0}, {65.6694660050765, 53.59732388202408, 0}}},
       {{67.02118884176917, 54.52719172465098, 0},
        {67.05428486024679, 54.4771452106772, 0},
        {67.18787639292937, 54.60145652309696, 0}},
       L"\\A1;R5.6419",
       {65.39439914368246, 53.41542074423415, 0},
       {{67.18787639292937, 54.60145652309696, 0},
        {63.13537936201239, 51.14722058669588, 0},
        {65.34160243535405, 52.9933566606595, 0}}},
  };
  std::vector<ZaDbObjectId> dims;
  ZaSmartPtr<ZaDbBlockTableRecord> space =
      ZaDbBlockTableRecord::cast(db->getModelSpaceId().openObject(ZaDb::kForRead).get());
  for (ZaSmartPtr<ZaDbObjectIterator> it = space->newIterator(); !it->done(); it->step())
    if (ZaDbRadialDimensionLarge::cast(it->entity().get())) dims.push_back(it->objectId());
  ASSERT_EQ(dims.size(), 2u);
  for (const Stored& row : rows) {
    SCOPED_TRACE(row.center.x);
    ZaDbObjectId blockId;
    for (const ZaDbObjectId& id : dims) {
      ZaSmartPtr<ZaDbDimension> dim = ZaDbDimension::cast(id.openObject(ZaDb::kForWrite).get());
      if (dim->dimImpl()->m_defPoint.distanceTo(row.center) > 1e-9) continue;
      dim->recomputeDimBlock(true);
      blockId = dim->dimBlockId();
      EXPECT_NEAR(dim->getMeasurement(), row.center.distanceTo(row.defs[0]), 1e-9);
    }
    ASSERT_FALSE(blockId.isNull());
    std::vector<ZaSmartPtr<ZaDbEntity>> ents;
    for (const ZaDbObjectId& id : blockEntities(blockId))
      ents.push_back(ZaDbEntity::cast(id.openObject(ZaDb::kForRead).get()));
    const std::vector<Segment> got = lines(ents);
    ASSERT_EQ(got.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      // Without sense: the stored line may run either way.
      const Segment& s = row.lines[i];
      const bool same = got[i].a.distanceTo(s.a) + got[i].b.distanceTo(s.b) <=
                        got[i].a.distanceTo(s.b) + got[i].b.distanceTo(s.a);
      const ZaGePoint3d& a = same ? s.a : s.b;
      const ZaGePoint3d& b = same ? s.b : s.a;
      // Ends where the text breaks the line: the stored block's first
      // point of line 3 and second of line 4.
      EXPECT_NEAR(got[i].a.distanceTo(a), 0.0, (i == 2 && same) || (i == 3 && !same) ? 0.1 : 1e-6) << i;
      EXPECT_NEAR(got[i].b.distanceTo(b), 0.0, (i == 2 && !same) || (i == 3 && same) ? 0.1 : 1e-6) << i;
    }
    ZaSmartPtr<ZaDbSolid> solid;
    ZaSmartPtr<ZaDbMText> text;
    for (const ZaSmartPtr<ZaDbEntity>& e : ents) {
      if (!solid) solid = ZaDbSolid::cast(e.get());
      if (!text) text = ZaDbMText::cast(e.get());
    }
    ASSERT_TRUE(solid && text);
    // The two back corners of the arrowhead come in the other order.
    const double straight = solid->getPointAt(0).distanceTo(row.arrow[0]) + solid->getPointAt(1).distanceTo(row.arrow[1]);
    const double crossed = solid->getPointAt(0).distanceTo(row.arrow[1]) + solid->getPointAt(1).distanceTo(row.arrow[0]);
    EXPECT_NEAR(std::min(straight, crossed), 0.0, 1e-6);
    EXPECT_NEAR(solid->getPointAt(2).distanceTo(row.arrow[2]), 0.0, 1e-6);
    EXPECT_EQ(std::wstring(text->contents().c_str()), row.text);
    EXPECT_NEAR(text->location().distanceTo(row.textAt), 0.0, 1e-6);
    const std::vector<ZaGePoint3d> defs = points(ents);
    ASSERT_EQ(defs.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(defs[i].distanceTo(row.defs[i]), 0.0, 1e-6) << i;
  }
}
}  // namespace zatest_AppDimensionRecomputeTest
