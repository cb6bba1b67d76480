// Real drawings: the grid lines and texts of each table's block rebuilt
// from its content against those the file stores, ends and properties
// (layer, colour, lineweight, linetype) alike, texts by location,
// attachment, width and contents. Each known difference is listed with
// its reason. Skipped when the drawings are absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DxfEntityTestSupport.h"
#include "TableCorpusSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/root/ZaHandleTree.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/fields/ZaDbField.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbDataTable.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableContent.h"
#include "entities/tables/ZaDbTableGeometry.h"
#include "entities/text/ZaDbMText.h"

namespace zatest_ZaDbTableBlockCorpusTest {
namespace fs = std::filesystem;

using BlockCorpusRuntime = TableCorpusRuntime;

std::string narrow(const ZaString& s) { return tableCorpusNarrow(s); }

std::vector<ZaSmartPtr<ZaDbTable>> tablesOf(ZaDbDatabase* db) {
  std::vector<ZaSmartPtr<ZaDbTable>> out;
  for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db)->handleTree()); !it.done(); it.step()) {
    ZaSmartPtr<ZaDbObject> object = ZaDbObjectId(it.getCurrentObjectId()).openObject(ZaDb::kForRead, false);
    if (ZaSmartPtr<ZaDbTable> t = ZaDbTable::cast(object.get())) out.push_back(t);
  }
  return out;
}

std::string colorOf(const ZaCmColor& c) {
  if (c.isByBlock()) return "byblock";
  if (c.isByLayer()) return "bylayer";
  return std::to_string(int(c.colorIndex()));
}

/// Each line of the table's block, its ends rounded to `tol` (the same
/// line whichever way it runs), with its layer, colour and lineweight; the
/// names of the linetypes the lines not on Defpoints have join
/// `linetypes`.
std::vector<std::string> linesOf(ZaDbTable* t, double tol, std::set<std::string>& linetypes) {
  std::vector<std::string> out;
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(t->blockTableRecord().openObject(ZaDb::kForRead).get());
  if (!block) return out;
  const auto q = [tol](double v) { return std::to_string(std::llround(v / tol)); };
  for (ZaSmartPtr<ZaDbObjectIterator> e = block->newIterator(); !e->done(); e->step(true, true)) {
    ZaSmartPtr<ZaDbLine> l = ZaDbLine::cast(e->entity(ZaDb::kForRead, false).get());
    if (!l) continue;
    ZaGePoint3d a = l->startPoint(), b = l->endPoint();
    if (b.x < a.x - tol || (std::abs(b.x - a.x) <= tol && b.y > a.y + tol)) std::swap(a, b);
    out.push_back(q(a.x) + "," + q(a.y) + " " + q(b.x) + "," + q(b.y) + " " + narrow(l->layer()) + " " +
                  colorOf(l->color()) + " " + std::to_string(int(l->lineWeight())));
    if (narrow(l->layer()) != "Defpoints") linetypes.insert(narrow(l->linetype()));
  }
  std::sort(out.begin(), out.end());
  return out;
}

/// Each multiline text of the table's block: its location rounded to
/// `tol`, attachment, width and contents.
std::vector<std::string> textsOf(ZaDbTable* t, double tol) {
  std::vector<std::string> out;
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(t->blockTableRecord().openObject(ZaDb::kForRead).get());
  if (!block) return out;
  const auto q = [tol](double v) { return std::to_string(std::llround(v / tol)); };
  for (ZaSmartPtr<ZaDbObjectIterator> e = block->newIterator(); !e->done(); e->step(true, true)) {
    ZaSmartPtr<ZaDbMText> m = ZaDbMText::cast(e->entity(ZaDb::kForRead, false).get());
    if (!m) continue;
    out.push_back(q(m->location().x) + "," + q(m->location().y) + " " + std::to_string(int(m->attachment())) + " " +
                  q(m->width()) + " " + narrow(m->contents()));
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> minus(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<std::string> out;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

/// What differs between the stored lines and those of the rebuilt block;
/// the linetypes of either join `storedTypes` and `rebuiltTypes`.
std::vector<std::string> lineDifferences(ZaDbTable* t, std::set<std::string>& storedTypes,
                                         std::set<std::string>& rebuiltTypes) {
  const double tol = 1e-6 * std::max(t->width(), t->height());
  const std::vector<std::string> stored = linesOf(t, tol, storedTypes);
  EXPECT_FALSE(stored.empty());
  t->upgradeOpen();
  EXPECT_EQ(t->recomputeTableBlock(true), eOk);
  const std::vector<std::string> rebuilt = linesOf(t, tol, rebuiltTypes);
  std::vector<std::string> out;
  for (const auto& s : minus(stored, rebuilt)) out.push_back("only stored: " + s);
  for (const auto& s : minus(rebuilt, stored)) out.push_back("only rebuilt: " + s);
  return out;
}

// The differences each file is known to show, with their reasons:
// - the corpus examples store a zero-length line at the table's corner on
//   the Defpoints layer, colour 8 and lineweight 0 (the look of an
//   invisible grid line), which no edge of the grid gives;
// - dynblock_r2018.dwg stores the same line for each of its two tables.
const std::map<std::string, std::vector<std::string>> kKnownDifferences = {
    {"example_2000.dwg", {"only stored: 0,0 0,0 Defpoints 8 0"}},
    {"example_2000.dxf", {"only stored: 0,0 0,0 Defpoints 8 0"}},
    {"example_2004.dwg", {"only stored: 0,0 0,0 Defpoints 8 0"}},
    {"example_2004.dxf", {"only stored: 0,0 0,0 Defpoints 8 0"}},
    {"example_2007.dwg", {"only stored: 0,0 0,0 Defpoints 8 0"}},
    {"example_2007.dxf", {"only stored: 0,0 0,0 Defpoints 8 0"}},
    {"example_2010.dwg", {"only stored: 0,0 0,0 Defpoints 8 0"}},
    {"example_2010.dxf", {"only stored: 0,0 0,0 Defpoints 8 0"}},
    {"example_2018.dwg", {"only stored: 0,0 0,0 Defpoints 8 0"}},
    {"example_2018.dxf", {"only stored: 0,0 0,0 Defpoints 8 0"}},
    {"dynblock_r2018.dwg",
     {"only stored: 0,0 0,0 Defpoints 8 0", "only stored: 0,0 0,0 Defpoints 8 0"}},
};

std::vector<fs::path> drawings() {
  const fs::path corpus = fs::path(ZA_CORPUS_DIR) / "dwg", real = fs::path(ZA_CORPUS_DIR).parent_path() / "realworld";
  std::vector<fs::path> out;
  for (const char* y : {"2000", "2004", "2007", "2010", "2018"})
    for (const char* ext : {".dwg", ".dxf"}) out.push_back(corpus / (std::string("example_") + y + ext));
  out.push_back(real / "ezdxf" / "examples_dxf" / "acad_table_simple.dxf");
  out.push_back(real / "ezdxf" / "examples_dxf" / "acad_table_with_blk_ref.dxf");
  out.push_back(real / "librecad" / "librecad" / "src" / "lib" / "filters" / "tests" / "testdata" / "dynblock_r2018.dwg");
  return out;
}

// Text cells are placed, sized and attached as the stored blocks of real
// drawings place them: the measured text at its offset from the cell's
// corner by alignment and margins, its width that of the cell less its
// margins, a field cell showing its field's evaluated text.
TEST(ZaDbTableBlockCorpus, RebuiltTextsMatchTheStoredOnes) {
  BlockCorpusRuntime rt;
  int compared = 0;
  for (const fs::path& path : drawings()) {
    if (!fs::exists(path)) continue;
    SCOPED_TRACE(path.filename().string());
    DwgDrawing drawing(dwgFileBytes(path));
    std::vector<std::string> all;
    for (const ZaSmartPtr<ZaDbTable>& t : tablesOf(drawing.db.get())) {
      const double tol = 1e-6 * std::max(t->width(), t->height());
      const std::vector<std::string> stored = textsOf(t.get(), tol);
      t->upgradeOpen();
      EXPECT_EQ(t->recomputeTableBlock(true), eOk);
      const std::vector<std::string> rebuilt = textsOf(t.get(), tol);
      for (const auto& s : minus(stored, rebuilt)) all.push_back("only stored: " + s);
      for (const auto& s : minus(rebuilt, stored)) all.push_back("only rebuilt: " + s);
      ++compared;
    }
    EXPECT_EQ(all, std::vector<std::string>());
  }
  if (compared == 0) GTEST_SKIP() << "no drawings";
}

TEST(ZaDbTableBlockCorpus, RebuiltGridLinesMatchTheStoredOnes) {
  BlockCorpusRuntime rt;
  int compared = 0;
  for (const fs::path& path : drawings()) {
    if (!fs::exists(path)) continue;
    SCOPED_TRACE(path.filename().string());
    DwgDrawing drawing(dwgFileBytes(path));
    std::vector<std::string> all;
    std::set<std::string> storedTypes, rebuiltTypes;
    for (const ZaSmartPtr<ZaDbTable>& t : tablesOf(drawing.db.get())) {
      for (const std::string& d : lineDifferences(t.get(), storedTypes, rebuiltTypes)) all.push_back(d);
      ++compared;
    }
    // The stored grid lines are by-block; the table styles read give no
    // linetype, so the rebuilt lines take the table's own (by-layer).
    // Both show the linetype of the table's layer.
    EXPECT_EQ(storedTypes, std::set<std::string>{"ByBlock"});
    EXPECT_EQ(rebuiltTypes, std::set<std::string>{"ByLayer"});
    std::sort(all.begin(), all.end());
    const auto known = kKnownDifferences.find(path.filename().string());
    std::vector<std::string> expected = known == kKnownDifferences.end() ? std::vector<std::string>() : known->second;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all, expected);
  }
  if (compared == 0) GTEST_SKIP() << "no drawings";
}
}  // namespace zatest_ZaDbTableBlockCorpusTest
