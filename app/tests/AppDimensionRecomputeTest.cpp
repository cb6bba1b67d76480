// Dimensions stored without their block, converted by the program: the
// recomputed blocks show each dimension's measured text on the page
// (pdftotext), and hostile dimension records end in a page, never in a
// crash or a hang. The expected texts come from a plain scan of the files'
// definition points and dimension styles (python3), kept as a table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AppJobFixture.h"
#include "app/CVXCadCommon.h"
#include "app/ExDgnHostAppServices.h"
#include "app/ZaAppDrawingAccess.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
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

std::string drawing(const std::string& header, const std::string& entities) {
  return groups({{0, "SECTION"}, {2, "HEADER"}}) + header + groups({{0, "ENDSEC"}}) +
         groups({{0, "SECTION"}, {2, "ENTITIES"}}) + entities + groups({{0, "ENDSEC"}, {0, "EOF"}});
}

using Fixture = zatest_support::AppJobFixture;

// Catches dimensions without a block that stay invisible on the page, and
// measured texts formatted against the file's style (decimal places, zero
// suppression, the comma of DIN7200's style).
TEST_F(Fixture, RealDimensionsWithoutBlockShowTheirText) {
  const fs::path root = fs::path(ZA_CORPUS_DIR) / ".." / "realworld" / "qcad";
  if (!fs::exists(root) || !haveTools()) GTEST_SKIP() << "realworld drawings or pdftotext missing";
  struct Row {
    const char* file;
    std::vector<std::string> texts;
  } rows[] = {
      {"support/data/tests/dimaligned/dimaligned000.dxf", {"36.0555"}},
      {"support/data/tests/dimaligned/dimaligned001.dxf", {"36.0555"}},
      // The model space's dimensions (those of "block 42" are not inserted).
      {"libraries/templates/metric/dl3dl/DIN7200.dxf", {"43", "44", "180", "36", "25"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    fs::remove(dir / "out.pdf");
    ASSERT_EQ(zatest_support::convertInto(dir, root / row.file), 0);
    const std::string text = pageText(dir);
    for (const std::string& t : row.texts) EXPECT_NE(text.find(t), std::string::npos) << t;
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
      // A text with a part below the dimension line is not rebuilt, so its
      // code never shows raw.
      {"lower text code", "", rotatedDim("0", "20", "8", "<>\\Xbelow")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fs::remove(dir / "out.pdf");
    ASSERT_TRUE(convertDxf(drawing(row.header, row.dim + good)));
    EXPECT_NE(pageText(dir).find(row.shown), std::string::npos);
    EXPECT_EQ(pageText(dir).find("\\X"), std::string::npos);
  }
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
  const fs::path path = fs::path(ZA_CORPUS_DIR) / ".." / "realworld" / "qcad" / "support" / "data" / "tests" /
                        "dimaligned" / "dimaligned000.dxf";
  if (!fs::exists(path)) GTEST_SKIP() << "realworld drawings missing";
  bool recovered = false;
  ZaSmartPtr<ZaDbDatabase> db = zaAppReadDrawing(services, path.string(), recovered);
  ASSERT_TRUE(db);
  ZaDbObjectId dimId;
  ZaSmartPtr<ZaDbBlockTableRecord> space =
      ZaDbBlockTableRecord::cast(db->getModelSpaceId().openObject(ZaDb::kForRead).get());
  for (ZaSmartPtr<ZaDbObjectIterator> it = space->newIterator(); !it->done(); it->step())
    if (ZaDbAlignedDimension::cast(it->entity().get())) dimId = it->objectId();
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
}  // namespace zatest_AppDimensionRecomputeTest
