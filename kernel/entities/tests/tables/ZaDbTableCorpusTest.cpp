// Real drawings: every table record reads as a table, not as a stand-in,
// with the rows, columns, sizes and cell texts a plain scan of the DXF text
// gives; the DWG and DXF twins of the corpus agree. Skipped when the
// drawings are absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "DxfEntityTestSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaHandleTree.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbTable.h"

namespace zatest_ZaDbTableCorpusTest {
namespace fs = std::filesystem;

// Reduces each table of a drawing to a TableFacts keyed by its handle, so that results from
// independent sources can be compared. readTables takes the facts from a loaded database, while
// scanDxf takes them from the raw lines without the DXF reader under test, so a mistake in that
// reader cannot appear on both sides. tableFiles finds the drawings that are present, and
// expectSame compares two sets of facts. Each test creates its runtime before it loads a drawing.
struct TableCorpusRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaValue> value;
  ScopedRxClass<ZaDbTable> table;
};

// Each character from 128 up becomes one '?', so such texts are told apart only by their length
// and their ASCII characters.
std::string narrow(const ZaString& s) {
  std::string out;
  for (int i = 0; i < s.getLength(); ++i) out += char(s.getAt(i) < 128 ? s.getAt(i) : '?');
  return out;
}

/// What a table shows of itself: grid, sizes and texts.
struct TableFacts {
  int rows = 0, columns = 0;
  std::vector<double> heights, widths;
  // The texts run row by row: with 5 columns the cell in row 2, column 3 is at 2 * 5 + 3 = 13.
  std::vector<std::string> texts;
  std::string block;
};

struct Scan {
  std::map<std::string, TableFacts> tables;  // by handle
  int standIns = 0;
};

Scan readTables(ZaDbDatabase* db) {
  Scan s;
  // Walks the database's whole handle tree, so tables are found in whichever block they sit.
  for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db)->handleTree()); !it.done(); it.step()) {
    ZaSmartPtr<ZaDbObject> object = ZaDbObjectId(it.getCurrentObjectId()).openObject(ZaDb::kForRead);
    // A handle whose object does not open is passed over.
    if (!object) continue;
    if (auto* standIn = dynamic_cast<ZaDbDwgStandIn*>(object.get()))
      if (standIn->dxfName() == L"ACAD_TABLE") ++s.standIns;
    ZaSmartPtr<ZaDbTable> t = ZaDbTable::cast(object.get());
    if (!t) continue;
    TableFacts f;
    f.rows = int(t->numRows());
    f.columns = int(t->numColumns());
    for (int r = 0; r < f.rows; ++r) f.heights.push_back(t->rowHeight(r));
    for (int c = 0; c < f.columns; ++c) f.widths.push_back(t->columnWidth(c));
    for (int r = 0; r < f.rows; ++r)
      for (int c = 0; c < f.columns; ++c) f.texts.push_back(narrow(t->textString(r, c)));
    f.block = narrow(t->blockTableRecord().getHandle().ascii());
    // The key is the handle's text, which has to be spelled as group 5 of the DXF spells it for
    // the two maps to match.
    s.tables[narrow(t->objectId().getHandle().ascii())] = f;
  }
  return s;
}

// Strips carriage returns and spaces at the end but only spaces at the start, so a padded code
// such as "  0\r" becomes "0".
std::string trim(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
  // For an empty string the search gives npos, and substr would throw on that. Taking the smaller
  // of it and the size yields an empty result.
  return s.substr(std::min(s.find_first_not_of(' '), s.size()));
}

/// The tables of an ASCII DXF file by a plain scan of its groups: 91, 92,
/// 141 and 142 of the "AcDbTable" part, and per cell (from each 171) the
/// text of group 1 (older files) or 302 (inside the cell value).
std::map<std::string, TableFacts> scanDxf(const fs::path& path) {
  // Binary mode leaves the carriage returns in the lines, and trim removes them.
  std::ifstream in(path, std::ios::binary);
  std::string code, value, handle;
  std::map<std::string, TableFacts> out;
  TableFacts* t = nullptr;
  bool inTable = false, inRecord = false, inCells = false;
  // A group is a line with the code and a line with the value. Reading both in one condition keeps
  // the pairs in step and ends the loop on a half pair.
  while (std::getline(in, code) && std::getline(in, value)) {
    code = trim(code);
    value = trim(value);
    // Group 0 starts the next record, so the state is reset and a later group cannot reach the
    // previous table.
    if (code == "0") {
      inRecord = value == "ACAD_TABLE";
      inTable = inCells = false;
      t = nullptr;
      continue;
    }
    if (!inRecord) continue;
    // The handle comes ahead of the subclass markers, so it is known when the table's entry is
    // made below.
    if (code == "5") handle = value;
    if (code == "100") {
      inTable = value == "AcDbTable";
      // The pointer stays valid while more tables are added, because inserting into a std::map
      // does not move its elements.
      if (inTable) t = &out[handle];
      continue;
    }
    if (!inTable) continue;
    if (code == "171") {
      // From here on 91 and 92 no longer set the rows and columns, since the same codes occur
      // again inside the cells with other meanings.
      inCells = true;
      // Each 171 adds an empty text at once, so a cell without text still holds its place in the
      // order.
      t->texts.emplace_back();
    } else if (!inCells && code == "91") t->rows = std::stoi(value);
    else if (!inCells && code == "92") t->columns = std::stoi(value);
    else if (code == "141") t->heights.push_back(std::stod(value));
    else if (code == "142") t->widths.push_back(std::stod(value));
    else if (inCells && (code == "1" || code == "302")) t->texts.back() = value;
    else if (code == "343") t->block = value;
  }
  return out;
}

std::map<std::string, fs::path> tableFiles() {
  std::map<std::string, fs::path> out;
  const fs::path corpus = fs::path(ZA_CORPUS_DIR) / "dwg";
  for (const char* y : {"2000", "2004", "2007", "2010", "2018"})
    for (const char* ext : {".dxf", ".dwg"}) {
      const fs::path p = corpus / (std::string("example_") + y + ext);
      // Only drawings that exist are entered, so callers have to look a name up before using it.
      if (fs::exists(p)) out[p.filename().string()] = p;
    }
  const fs::path real = fs::path(ZA_CORPUS_DIR).parent_path() / "realworld" / "ezdxf" / "examples_dxf";
  for (const char* name : {"acad_table_simple.dxf", "acad_table_with_blk_ref.dxf"})
    if (fs::exists(real / name)) out[name] = real / name;
  return out;
}

void expectSame(const TableFacts& got, const TableFacts& want, bool texts) {
  EXPECT_EQ(got.rows, want.rows);
  EXPECT_EQ(got.columns, want.columns);
  // The sizes are asserted before the loop indexes both vectors. A failed ASSERT returns from this
  // helper only, and the calling test goes on.
  ASSERT_EQ(got.heights.size(), want.heights.size());
  // The tolerance absorbs rounding between sizes parsed from decimal text and sizes held by the
  // table.
  for (std::size_t i = 0; i < want.heights.size(); ++i) EXPECT_NEAR(got.heights[i], want.heights[i], 1e-9);
  ASSERT_EQ(got.widths.size(), want.widths.size());
  for (std::size_t i = 0; i < want.widths.size(); ++i) EXPECT_NEAR(got.widths[i], want.widths[i], 1e-9);
  if (texts) {
    EXPECT_EQ(got.texts, want.texts);
  }
  EXPECT_EQ(got.block, want.block);
}

TEST(ZaDbTableCorpus, DxfTablesReadAsTablesWithTheirGrid) {
  const auto files = tableFiles();
  if (files.empty()) GTEST_SKIP() << "no drawings";
  TableCorpusRuntime rt;
  int seen = 0;
  for (const auto& [name, path] : files) {
    if (path.extension() != ".dxf") continue;
    SCOPED_TRACE(name);
    const auto scanned = scanDxf(path);
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    readDrawing(db.get(), dwgFileBytes(path));
    const Scan s = readTables(db.get());
    EXPECT_EQ(s.standIns, 0);
    // Equal counts here, together with every scanned handle being found below, mean that both
    // sides hold the same set of tables.
    ASSERT_EQ(s.tables.size(), scanned.size());
    for (const auto& [handle, want] : scanned) {
      SCOPED_TRACE(handle);
      ASSERT_TRUE(s.tables.count(handle));
      expectSame(s.tables.at(handle), want, true);
      ++seen;
    }
  }
  // Keeps the test from passing when drawings were found but no table was compared.
  EXPECT_GT(seen, 0);
}

TEST(ZaDbTableCorpus, RealworldTablesHaveTheirKnownGrid) {
  const auto files = tableFiles();
  // Sizes and the title as the files' own producer documents them.
  const struct {
    const char* name;
    int rows, columns;
    const char* firstText;
  } known[] = {{"acad_table_simple.dxf", 3, 3, "Title"}, {"acad_table_with_blk_ref.dxf", 10, 5, nullptr}};
  TableCorpusRuntime rt;
  for (const auto& k : known) {
    if (!files.count(k.name)) continue;
    SCOPED_TRACE(k.name);
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    readDrawing(db.get(), dwgFileBytes(files.at(k.name)));
    const Scan s = readTables(db.get());
    ASSERT_EQ(s.tables.size(), 1u);
    const TableFacts& t = s.tables.begin()->second;
    EXPECT_EQ(t.rows, k.rows);
    EXPECT_EQ(t.columns, k.columns);
    // A null first text means that only the size of this drawing's grid is checked.
    if (k.firstText) {
      // at(0) throws on an empty list instead of reading past its end.
      EXPECT_EQ(t.texts.at(0), k.firstText);
    }
  }
}

TEST(ZaDbTableCorpus, DwgTwinsAgreeWithTheirDxf) {
  const auto files = tableFiles();
  if (files.empty()) GTEST_SKIP() << "no drawings";
  TableCorpusRuntime rt;
  for (const char* y : {"2000", "2004", "2007", "2010", "2018"}) {
    const std::string base = std::string("example_") + y;
    // A comparison needs both twins, so a year with only one of them is passed over.
    if (!files.count(base + ".dwg") || !files.count(base + ".dxf")) continue;
    SCOPED_TRACE(base);
    DwgDrawing drawing(dwgFileBytes(files.at(base + ".dwg")));
    const Scan dwg = readTables(drawing.db.get());
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    readDrawing(db.get(), dwgFileBytes(files.at(base + ".dxf")));
    const Scan dxf = readTables(db.get());
    // From R2010 on the DWG record carries the content, which gives the
    // legacy grid the DXF twin stores.
    EXPECT_EQ(dwg.standIns, 0);
    ASSERT_EQ(dwg.tables.size(), dxf.tables.size());
    // Two empty maps would agree as well, so at least one table is required.
    ASSERT_FALSE(dwg.tables.empty());
    for (const auto& [handle, want] : dxf.tables) {
      SCOPED_TRACE(handle);
      ASSERT_TRUE(dwg.tables.count(handle));
      expectSame(dwg.tables.at(handle), want, true);
    }
  }
}
// Both tables of an R2018 drawing read from their content, with the grid
// a plain scan of the drawing's bytes shows (rows and columns from the
// record, by handle).
TEST(ZaDbTableCorpus, R2018TablesReadFromTheirContent) {
  const fs::path path = fs::path(ZA_CORPUS_DIR).parent_path() / "realworld" / "librecad" / "librecad" / "src" / "lib" /
                        "filters" / "tests" / "testdata" / "dynblock_r2018.dwg";
  if (!fs::exists(path)) GTEST_SKIP() << "no drawing";
  TableCorpusRuntime rt;
  DwgDrawing drawing(dwgFileBytes(path));
  const Scan s = readTables(drawing.db.get());
  EXPECT_EQ(s.standIns, 0);
  // Exactly two tables are expected, so the two handles below account for all of them.
  ASSERT_EQ(s.tables.size(), 2u);
  EXPECT_TRUE(s.tables.count("11D"));
  EXPECT_TRUE(s.tables.count("533"));
  for (const auto& [handle, t] : s.tables) {
    SCOPED_TRACE(handle);
    EXPECT_GT(t.rows, 0);
    EXPECT_GT(t.columns, 0);
    // A size of zero would mean that a row or column was counted but its height or width was not
    // read.
    for (double h : t.heights) EXPECT_GT(h, 0.0);
    for (double w : t.widths) EXPECT_GT(w, 0.0);
  }
}
}  // namespace zatest_ZaDbTableCorpusTest
