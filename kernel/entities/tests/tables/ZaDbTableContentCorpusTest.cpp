// Real drawings: the table content and table geometry records read as
// their classes, and each table's content agrees with its legacy grid: the
// content a DXF table makes from its legacy cells matches the content
// object the file stores beside it, a DWG table's content matches its DXF
// twin's, and legacy cells made into content and back are the cells read.
// Skipped when the drawings are absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "DxfEntityTestSupport.h"
#include "TableDxfScanSupport.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/object/ZaResBuf.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaHandleTree.h"
#include "dwgio/dxf/ZaDbDxfStandIn.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "entities/fields/ZaDbField.h"
#include "entities/fields/ZaValue.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/curves/ZaDbTrace.h"
#include "entities/tables/ZaDbDataTable.h"
#include "entities/tables/ZaDbTable.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/dxf/ZaDbDxfFilerImpl.h"
#include "dwgio/dxf/ZaDbDxfWriter.h"
#include "runtime/io/ZaMemoryStream.h"
#include "entities/tables/ZaDbTableBlockBuilder.h"
#include "entities/tables/ZaDbTableLayout.h"
#include "entities/text/ZaDbMText.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "entities/tables/ZaDbTableContent.h"
#include "entities/tables/ZaDbTableGeometry.h"

namespace zatest_ZaDbTableContentCorpusTest {
namespace fs = std::filesystem;

struct ContentCorpusRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaValue> value;
  ScopedRxClass<ZaDbLinkedData> linkedData;
  ScopedRxClass<ZaDbLinkedTableData> tableData;
  ScopedRxClass<ZaDbFormattedTableData> formatted;
  ScopedRxClass<ZaDbTableContent> content;
  ScopedRxClass<ZaDbTableGeometry> geometry;
  ScopedRxClass<ZaFieldValue> fieldValue;
  ScopedRxClass<ZaDbField> field;
  ScopedRxClass<ZaDbTableStyle> tableStyle;
  ScopedRxClass<ZaDbTable> table;
  ScopedRxClass<ZaDbDataCell> dataCell;
  ScopedRxClass<ZaDbDataColumn> dataColumn;
  ScopedRxClass<ZaDbDataTable> dataTable;
};

std::string narrow(const ZaString& s) {
  std::string out;
  for (int i = 0; i < s.getLength(); ++i) out += char(s.getAt(i) < 128 ? s.getAt(i) : '?');
  return out;
}

/// A grid as both models show it: sizes, texts, kinds and merges.
struct Grid {
  int rows = 0, columns = 0;
  std::vector<double> heights, widths;
  std::vector<std::string> cells;  // kind and text
  std::vector<std::string> merges;
  std::string style;
  /// Each cell's cell style and which of its own and its content's
  /// formats it overrides, with the values of the common ones.
  std::vector<std::string> formats;
};

/// The property flags of a format (less `ignored`) and the values of the
/// common ones it sets.
std::string formatOf(const ZaContentFormat& f, std::int32_t ignored) {
  const std::int32_t flags = f.propertyFlags & ~ignored;
  std::string out = std::to_string(flags);
  char text[64];
  if (flags & 0x8) std::snprintf(text, sizeof text, " s%.9g", f.scale), out += text;
  if (flags & 0x10) out += " a" + std::to_string(f.alignment);
  if (flags & 0x20) out += " c" + std::to_string(int(f.contentColor.colorIndex()));
  if (flags & 0x80) std::snprintf(text, sizeof text, " h%.9g", f.textHeight), out += text;
  return out;
}

/// `strict` off: the data type and format flags of contents (which the
/// content a drawing stores sets on some contents and not on others of
/// the same kind) and contents that override nothing else are left out.
Grid gridOf(const ZaDbTableContent* c, bool strict = true) {
  const ZaDbTableContentImpl* r = c->contentImpl();
  Grid g;
  g.rows = r->rows();
  g.columns = r->columns();
  for (const ZaRowData& row : r->rowArray) g.heights.push_back(row.height);
  for (const ZaColumnData& col : r->columnArray) g.widths.push_back(col.width);
  for (const ZaRowData& row : r->rowArray)
    for (const ZaCellData& cell : row.cells) {
      if (cell.contents.isEmpty()) {
        g.cells.push_back("v:");
        continue;
      }
      const ZaCellContent& first = cell.contents[0];
      const std::string kind = first.contentType == ZaCellContent::kBlock ? "b:" : "v:";
      g.cells.push_back(kind + (first.contentType == ZaCellContent::kBlock ? narrow(first.objectId.getHandle().ascii())
                                                                            : narrow(ZaValue(first.value).format())));
    }
  for (const ZaCellRange& m : r->mergedRanges)
    g.merges.push_back(std::to_string(m.topRow) + "," + std::to_string(m.leftColumn) + "," +
                       std::to_string(m.bottomRow) + "," + std::to_string(m.rightColumn));
  std::sort(g.merges.begin(), g.merges.end());
  g.style = narrow(r->tableStyleId.getHandle().ascii());
  for (int row = 0; row < r->rows(); ++row)
    for (int col = 0; col < r->columns(); ++col) {
      const ZaCellData* cell = r->getCell(row, col);
      std::string f = narrow(r->cellStyle(row, col, true)) + " " + formatOf(cell->tableFormat, 0);
      const std::int32_t ignored = strict ? 0 : 0x3;
      if (!cell->contents.isEmpty() && (strict || (cell->contents[0].contentFormat.propertyFlags & ~ignored)))
        f += " | " + formatOf(cell->contents[0].contentFormat, ignored);
      g.formats.push_back(f);
    }
  return g;
}

void expectSame(const Grid& got, const Grid& want) {
  EXPECT_EQ(got.rows, want.rows);
  EXPECT_EQ(got.columns, want.columns);
  ASSERT_EQ(got.heights.size(), want.heights.size());
  for (std::size_t i = 0; i < want.heights.size(); ++i) EXPECT_NEAR(got.heights[i], want.heights[i], 1e-9);
  ASSERT_EQ(got.widths.size(), want.widths.size());
  for (std::size_t i = 0; i < want.widths.size(); ++i) EXPECT_NEAR(got.widths[i], want.widths[i], 1e-9);
  EXPECT_EQ(got.cells, want.cells);
  EXPECT_EQ(got.merges, want.merges);
  EXPECT_EQ(got.style, want.style);
  EXPECT_EQ(got.formats, want.formats);
}

struct Drawing {
  std::map<std::string, ZaSmartPtr<ZaDbTable>> tables;
  std::vector<ZaSmartPtr<ZaDbTableContent>> contents;  // the stored copies
  int geometries = 0, standIns = 0;
};

Drawing scan(ZaDbDatabase* db) {
  Drawing d;
  for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db)->handleTree()); !it.done(); it.step()) {
    // The load consumes the content copy a table's round-trip record
    // holds: it is erased then, and read still.
    ZaSmartPtr<ZaDbObject> object = ZaDbObjectId(it.getCurrentObjectId()).openObject(ZaDb::kForRead, true);
    if (!object) continue;
    if (auto* standIn = dynamic_cast<ZaDbDwgStandIn*>(object.get())) {
      const std::string name = narrow(standIn->dxfName());
      if (name == "ACAD_TABLE" || name == "TABLECONTENT" || name == "TABLEGEOMETRY") ++d.standIns;
    }
    if (auto* kept = dynamic_cast<ZaDxfRecordData*>(object.get())) {
      const std::string& name = kept->recordName();
      if (name == "ACAD_TABLE" || name == "TABLECONTENT" || name == "TABLEGEOMETRY") ++d.standIns;
    }
    if (ZaSmartPtr<ZaDbTable> t = ZaDbTable::cast(object.get())) d.tables[narrow(t->objectId().getHandle().ascii())] = t;
    if (ZaSmartPtr<ZaDbTableContent> c = ZaDbTableContent::cast(object.get())) d.contents.push_back(c);
    if (ZaDbTableGeometry::cast(object.get())) ++d.geometries;
  }
  return d;
}

fs::path corpusFile(const std::string& name) { return fs::path(ZA_CORPUS_DIR) / "dwg" / name; }
fs::path realFile(const char* name) {
  return fs::path(ZA_CORPUS_DIR).parent_path() / "realworld" / "ezdxf" / "examples_dxf" / name;
}

std::vector<fs::path> dxfFiles() {
  std::vector<fs::path> out;
  for (const char* y : {"2000", "2004", "2007", "2010", "2018"})
    if (fs::exists(corpusFile(std::string("example_") + y + ".dxf"))) out.push_back(corpusFile(std::string("example_") + y + ".dxf"));
  for (const char* n : {"acad_table_simple.dxf", "acad_table_with_blk_ref.dxf"})
    if (fs::exists(realFile(n))) out.push_back(realFile(n));
  return out;
}

/// The grid of a content as the plain scan gives one: widths, heights and
/// each cell's texts of string values.
zatest_tabledxfscan::GridFacts factsOf(const ZaDbTableContent* c) {
  zatest_tabledxfscan::GridFacts g;
  const ZaDbTableContentImpl* r = c->contentImpl();
  for (const ZaColumnData& col : r->columnArray) g.widths.push_back(col.width);
  for (const ZaRowData& row : r->rowArray) {
    g.heights.push_back(row.height);
    for (const ZaCellData& cell : row.cells) {
      g.cells.emplace_back();
      for (const ZaCellContent& k : cell.contents) {
        ZaString text;
        const bool isText = k.contentType == ZaCellContent::kValue && k.value.dataType() == ZaValue::kString;
        g.cells.back().push_back(isText && k.value.get(text) ? narrow(text) : std::string());
      }
    }
  }
  return g;
}

/// Each cell's non-empty texts: legacy cells give an empty cell an empty
/// text, the stored content none.
std::vector<std::vector<std::string>> textsOf(std::vector<std::vector<std::string>> cells) {
  for (auto& cell : cells) cell.erase(std::remove(cell.begin(), cell.end(), std::string()), cell.end());
  return cells;
}

void expectNear(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << i;
}

// Each of these files holds one table, its content copy and its geometry
// object (by a plain scan of their records). The table's content, made
// from the legacy cells of the table's own record, states the grid of the
// stored copy: its widths, heights and cell texts as a plain scan of the
// copy's groups gives them. (The load may consume the copy itself.)
TEST(ZaDbTableContentCorpus, DxfContentMadeFromTheLegacyCellsMatchesTheStoredContent) {
  const auto files = dxfFiles();
  if (files.empty()) GTEST_SKIP() << "no drawings";
  ContentCorpusRuntime rt;
  int compared = 0;
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.filename().string());
    const auto stored = zatest_tabledxfscan::recordsOf(path, "TABLECONTENT");
    ASSERT_EQ(stored.size(), 1u);
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    readDrawing(db.get(), dwgFileBytes(path));
    const Drawing d = scan(db.get());
    EXPECT_EQ(d.standIns, 0);
    ASSERT_EQ(d.tables.size(), 1u);
    EXPECT_EQ(d.geometries, 1);
    const zatest_tabledxfscan::GridFacts want = zatest_tabledxfscan::scanGrid(stored.begin()->second);
    const zatest_tabledxfscan::GridFacts got = factsOf(d.tables.begin()->second->content().get());
    expectNear(got.widths, want.widths);
    expectNear(got.heights, want.heights);
    EXPECT_EQ(textsOf(got.cells), textsOf(want.cells));
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

// A DXF read composes each table: the content copy its round-trip record
// holds goes into the table's content and is erased, and the content is
// made again from the legacy cells over it. Only the copy sets the data
// type or format flags of some contents; a table left as read keeps the
// copy and shows none.
TEST(ZaDbTableContentCorpus, DxfReadTakesTheContentCopyIn) {
  const auto files = dxfFiles();
  if (files.empty()) GTEST_SKIP() << "no drawings";
  ContentCorpusRuntime rt;
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.filename().string());
    const auto stored = zatest_tabledxfscan::recordsOf(path, "TABLECONTENT");
    ASSERT_EQ(stored.size(), 1u);
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    readDrawing(db.get(), dwgFileBytes(path));
    const ZaDbObjectId copy = db->getZaDbObjectId(ZaDbHandle(ZaString(stored.begin()->first.c_str())));
    EXPECT_TRUE(copy.isErased());
    const Drawing d = scan(db.get());
    ASSERT_EQ(d.tables.size(), 1u);
    const ZaDbTableContentImpl* r = d.tables.begin()->second->content()->contentImpl();
    int typed = 0;
    for (const ZaRowData& row : r->rowArray)
      for (const ZaCellData& cell : row.cells)
        if (!cell.contents.isEmpty() && (cell.contents[0].contentFormat.propertyFlags & 0x3) != 0) ++typed;
    EXPECT_GT(typed, 0);
  }
}

TEST(ZaDbTableContentCorpus, DwgContentsMatchTheirDxfTwins) {
  ContentCorpusRuntime rt;
  int compared = 0;
  for (const char* y : {"2000", "2004", "2007", "2010", "2018"}) {
    const std::string base = std::string("example_") + y;
    if (!fs::exists(corpusFile(base + ".dwg")) || !fs::exists(corpusFile(base + ".dxf"))) continue;
    SCOPED_TRACE(base);
    DwgDrawing dwg(dwgFileBytes(corpusFile(base + ".dwg")));
    const Drawing a = scan(dwg.db.get());
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    readDrawing(db.get(), dwgFileBytes(corpusFile(base + ".dxf")));
    const Drawing b = scan(db.get());
    EXPECT_EQ(a.standIns, 0);
    ASSERT_EQ(a.tables.size(), b.tables.size());
    for (const auto& [handle, table] : b.tables) {
      SCOPED_TRACE(handle);
      ASSERT_TRUE(a.tables.count(handle));
      expectSame(gridOf(a.tables.at(handle)->content().get(), false), gridOf(table->content().get(), false));
      ++compared;
    }
  }
  if (compared == 0) GTEST_SKIP() << "no drawings";
}

// Every table record of the DWG drawings reads as a table, and its content
// copy (consumed by the load) and geometry records as their classes (one
// of each per drawing, by a plain scan of their class tables and records).
TEST(ZaDbTableContentCorpus, DwgTableRecordsReadAsTheirClasses) {
  ContentCorpusRuntime rt;
  const struct {
    const char* name;
    std::size_t tables;
  } files[] = {{"example_2000.dwg", 1}, {"example_2004.dwg", 1}, {"example_2007.dwg", 1},
               {"example_2010.dwg", 1}, {"example_2018.dwg", 1}, {"example_r13.dwg", 1}};
  int seen = 0;
  for (const auto& f : files) {
    if (!fs::exists(corpusFile(f.name))) continue;
    SCOPED_TRACE(f.name);
    DwgDrawing dwg(dwgFileBytes(corpusFile(f.name)));
    const Drawing d = scan(dwg.db.get());
    EXPECT_EQ(d.standIns, 0);
    EXPECT_EQ(d.tables.size(), f.tables);
    for (const auto& [handle, t] : d.tables) {
      EXPECT_GT(t->numRows(), 0u);
      EXPECT_EQ(t->content()->numRows(), int(t->numRows()));
    }
    // The load took the content copy into the table and erased it; a copy
    // read as a stand-in would have stayed and counted above.
    EXPECT_EQ(d.contents.size(), 0u);
    EXPECT_EQ(d.geometries, 1);
    ++seen;
  }
  if (seen == 0) GTEST_SKIP() << "no drawings";
}

// DWG drawings saved for older releases and read back keep each table's
// grid: R2007 and R2004 through the round-trip record's content copy,
// R2000 through that and the legacy grid, R2018 through its own content.
TEST(ZaDbTableContentCorpus, TablesSavedForOlderReleasesComeBack) {
  ContentCorpusRuntime rt;
  int compared = 0;
  std::vector<fs::path> files;
  for (const char* name : {"example_2018.dwg", "example_2010.dwg", "example_2007.dwg", "example_2000.dwg"})
    files.push_back(corpusFile(name));
  files.push_back(fs::path(ZA_CORPUS_DIR).parent_path() / "realworld" / "librecad" / "librecad" / "src" / "lib" /
                  "filters" / "tests" / "testdata" / "dynblock_r2018.dwg");
  for (const fs::path& path : files) {
    if (!fs::exists(path)) continue;
    SCOPED_TRACE(path.filename().string());
    DwgDrawing dwg(dwgFileBytes(path));
    std::map<std::string, Grid> before;
    for (const auto& [handle, t] : scan(dwg.db.get()).tables) before[handle] = gridOf(t->content().get());
    for (ZaDb::DwgVersion v : {ZaDb::kDHL_1015, ZaDb::kDHL_1800, ZaDb::kDHL_1021, ZaDb::kDHL_1032}) {
      SCOPED_TRACE(int(v));
      std::vector<std::uint8_t> out;
      ASSERT_NO_THROW(zadwgSaveAs(dwg.db.get(), v, out));
      DwgDrawing back(std::string(out.begin(), out.end()));
      const Drawing d = scan(back.db.get());
      ASSERT_EQ(d.tables.size(), before.size());
      for (const auto& [handle, t] : d.tables) {
        SCOPED_TRACE(handle);
        ASSERT_TRUE(before.count(handle));
        expectSame(gridOf(t->content().get()), before.at(handle));
        ++compared;
      }
    }
  }
  if (compared == 0) GTEST_SKIP() << "no drawings";
}

/// The drawing read back from its save for `version` of `type`.
ZaSmartPtr<ZaDbDatabase> savedAndReadBack(ZaDbDatabase* db, ZaDb::SaveType type, ZaDb::DwgVersion version) {
  if (type == ZaDb::kDxf) {
    ZaSmartPtr<ZaDbDatabase> back = ZaDbDatabase::createObject();
    readDrawing(back.get(), dxfBytesOf(db, ZaDbDxfContents(), type, version));
    return back;
  }
  std::vector<std::uint8_t> out;
  zadwgSaveAs(db, version, out);
  DwgDrawing back(std::string(out.begin(), out.end()));
  return back.db;
}

// A real table saved for a release without tables (R14 DXF, R2000 DWG
// without SAVEROUNDTRIP) comes back as the block reference of its table
// block under the table's handle, with the table's extended data and
// extension dictionary. Catches a replacement that drops the dictionary
// or the extended data.
TEST(ZaDbTableContentCorpus, TablesSavedForReleasesWithoutTablesComeBackAsTheirBlock) {
  const fs::path path = corpusFile("example_2018.dwg");
  if (!fs::exists(path)) GTEST_SKIP() << "no drawings";
  ContentCorpusRuntime rt;
  ScopedRxClass<ZaDbXrecord> xrecord;
  DwgDrawing dwg(dwgFileBytes(path));
  ZaDbObjectId id;
  {
    const Drawing d = scan(dwg.db.get());
    ASSERT_EQ(d.tables.size(), 1u);
    id = d.tables.begin()->second->objectId();
  }
  ZaString blockName;
  {
    ZaSmartPtr<ZaDbTable> t = ZaDbTable::cast(id.openObject(ZaDb::kForWrite).get());
    ASSERT_TRUE(t);
    dwg.db->addRegApp(L"TABLEAPP");
    ZaSmartPtr<ZaResBuf> app = ZaResBuf::newRb(1001), value = ZaResBuf::newRb(1070);
    app->setString(L"TABLEAPP");
    value->setInt16(7);
    app->setNext(value.get());
    t->setXData(app.get());
    t->createXrecord(L"KEPT")->setFromRbChain(ZaResBuf::newRb(70).get());
    ZaSmartPtr<ZaDbBlockTableRecord> block =
        ZaDbBlockTableRecord::cast(t->blockTableRecord().openObject(ZaDb::kForRead).get());
    ASSERT_TRUE(block);
    blockName = block->getName();
  }
  ZaStaticRxObject<ZaDbHostAppServices> host;
  host.setSAVEROUNDTRIP(false);
  ZaDbBaseHostAppServices* was = dwg.db->appServices();
  ZaDbDatabaseImpl::getImpl(dwg.db.get())->setAppServices(&host);
  const struct Row {
    const char* name;
    ZaDb::SaveType type;
    ZaDb::DwgVersion version;
  } rows[] = {
      {"DXF R14", ZaDb::kDxf, ZaDb::kDHL_1014},
      {"DWG R2000", ZaDb::kDwg, ZaDb::kDHL_1015},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbDatabase> back = savedAndReadBack(dwg.db.get(), row.type, row.version);
    EXPECT_TRUE(scan(back.get()).tables.empty());
    ZaSmartPtr<ZaDbBlockReference> ref =
        ZaDbBlockReference::cast(back->getZaDbObjectId(id.getHandle()).openObject(ZaDb::kForRead).get());
    ASSERT_TRUE(ref);
    ZaSmartPtr<ZaDbBlockTableRecord> block =
        ZaDbBlockTableRecord::cast(ref->blockTableRecord().openObject(ZaDb::kForRead).get());
    ASSERT_TRUE(block);
    EXPECT_EQ(narrow(block->getName()), narrow(blockName));
    ZaSmartPtr<ZaResBuf> x = ref->xData(L"TABLEAPP");
    ASSERT_TRUE(x && x->next());
    EXPECT_EQ(x->next()->getInt16(), 7);
    ZaSmartPtr<ZaDbDictionary> dict =
        ZaDbDictionary::cast(ref->extensionDictionary().isNull() ? nullptr
                                                                 : ref->extensionDictionary().openObject(ZaDb::kForRead).get());
    ASSERT_TRUE(dict);
    EXPECT_TRUE(dict->has(L"KEPT"));
  }
  // The save's conversion is undone: the drawing holds its table again.
  EXPECT_TRUE(ZaDbTable::cast(id.openObject(ZaDb::kForRead).get()));
  ZaDbDatabaseImpl::getImpl(dwg.db.get())->setAppServices(was);
}

// DXF drawings saved as DWG of each release from R2000 on and read back
// keep each table's grid.
TEST(ZaDbTableContentCorpus, DxfTablesSavedAsDwgComeBack) {
  const auto files = dxfFiles();
  if (files.empty()) GTEST_SKIP() << "no drawings";
  ContentCorpusRuntime rt;
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.filename().string());
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    readDrawing(db.get(), dwgFileBytes(path));
    std::map<std::string, Grid> before;
    for (const auto& [handle, t] : scan(db.get()).tables) before[handle] = gridOf(t->content().get());
    for (ZaDb::DwgVersion v : {ZaDb::kDHL_1015, ZaDb::kDHL_1800, ZaDb::kDHL_1021, ZaDb::kDHL_1024, ZaDb::kDHL_1032}) {
      SCOPED_TRACE(int(v));
      std::vector<std::uint8_t> out;
      ASSERT_NO_THROW(zadwgSaveAs(db.get(), v, out));
      DwgDrawing back(std::string(out.begin(), out.end()));
      const Drawing d = scan(back.db.get());
      ASSERT_EQ(d.tables.size(), before.size());
      for (const auto& [handle, t] : d.tables) {
        SCOPED_TRACE(handle);
        ASSERT_TRUE(before.count(handle));
        expectSame(gridOf(t->content().get()), before.at(handle));
      }
    }
  }
}

/// The drawing saved as DXF of `version`: converted for the version, as
/// every save is. R12 files are written without the conversion, which
/// breaks texts into pieces by the explode services this runtime lacks;
/// the writer itself puts a table's block reference in its place.
std::string dxfWritten(ZaDbDatabase* db, const ZaDbDxfLoader& loader, ZaDb::DwgVersion version) {
  if (version > ZaDb::kDHL_1009) return dxfBytesOf(db, loader.contents(), ZaDb::kDxf, version);
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
  ZaSmartPtr<ZaDbDxfWriter> writer = ZaRxObjectImpl<ZaDbDxfWriter>::createObject();
  ZaSmartPtr<ZaDbCommonDxfFilerImpl> filer = ZaRxObjectImpl<ZaDbAsciiDxfFilerImpl>::createObject().get();
  writer->setDwgVer(version, ZaDb::MaintReleaseVer(0));
  writer->openW(out.get());
  writer->startDbSaving(db);
  writer->setFiler(filer.get());
  writer->writeDatabase(loader.contents());
  writer->setFiler(nullptr);
  std::string bytes(out->length(), '\0');
  out->seek(0, ZaDb::kSeekFromStart);
  out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

// DXF drawings saved as DXF of R2018 and R2000 and read back keep each
// table's grid; as R12 DXF a table is the block reference of its block.
TEST(ZaDbTableContentCorpus, DxfTablesWrittenAndReadBackKeepTheirGrid) {
  const auto files = dxfFiles();
  if (files.empty()) GTEST_SKIP() << "no drawings";
  ContentCorpusRuntime rt;
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.filename().string());
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), dwgFileBytes(path));
    std::map<std::string, Grid> before, beforeLegacy;
    for (const auto& [handle, t] : scan(db.get()).tables) {
      before[handle] = gridOf(t->content().get());
      beforeLegacy[handle] = gridOf(t->content().get(), false);
    }
    for (ZaDb::DwgVersion v : {ZaDb::kDHL_1032, ZaDb::kDHL_1015, ZaDb::kDHL_1009}) {
      SCOPED_TRACE(int(v));
      // R2000 DXF keeps no copy of the content: the data type and format
      // flags the copy of the file read gave some contents are not in the
      // legacy cells.
      const bool legacyOnly = v == ZaDb::kDHL_1015;
      const std::string written = dxfWritten(db.get(), *loader, v);
      ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
      readDrawing(again.get(), written);
      const Drawing d = scan(again.get());
      if (v == ZaDb::kDHL_1009) {
        EXPECT_TRUE(d.tables.empty());
        EXPECT_EQ(written.find("ACAD_TABLE"), std::string::npos);
        EXPECT_NE(written.find("INSERT"), std::string::npos) << written.substr(written.find("ENTITIES"), 3000);
        continue;
      }
      ASSERT_EQ(d.tables.size(), before.size());
      for (const auto& [handle, t] : d.tables) {
        SCOPED_TRACE(handle);
        ASSERT_TRUE(before.count(handle));
        expectSame(gridOf(t->content().get(), !legacyOnly), (legacyOnly ? beforeLegacy : before).at(handle));
      }
    }
  }
}

std::vector<std::string> legacyCells(const ZaDbTableImpl* t) {
  std::vector<std::string> out;
  for (const auto& row : t->cells)
    for (const ZaCell& c : row)
      out.push_back(std::to_string(c.cellType) + "|" + narrow(c.getText()) + "|" + std::to_string(c.mergedFlag) + "|" +
                    std::to_string(c.mergedWidth) + "x" + std::to_string(c.mergedHeight) + "|" +
                    narrow(c.contentId.getHandle().ascii()) + "|" + std::to_string(c.attrDefs.length()));
  return out;
}

TEST(ZaDbTableContentCorpus, LegacyCellsMadeIntoContentAndBackAreTheCellsRead) {
  const auto files = dxfFiles();
  if (files.empty()) GTEST_SKIP() << "no drawings";
  ContentCorpusRuntime rt;
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.filename().string());
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    readDrawing(db.get(), dwgFileBytes(path));
    for (const auto& [handle, table] : scan(db.get()).tables) {
      const ZaDbTableImpl* read = ZaDbTableImpl::getImpl(table.get());
      ZaSmartPtr<ZaDbTable> back = ZaDbTable::createObject();
      ZaDbTableImpl* made = ZaDbTableImpl::getImpl(back.get());
      made->setFromContent(table->content().get());
      EXPECT_EQ(made->numRows, read->numRows);
      EXPECT_EQ(made->numColumns, read->numColumns);
      EXPECT_EQ(legacyCells(made), legacyCells(read));
    }
  }
}
// --- The table block rebuilt from the content ---------------------------------------------

/// An entity of a table block as the comparison sees it: kind, rounded
/// points and text.
std::string keyOf(char kind, const ZaGePoint3d& a, const ZaGePoint3d& b, double tol, const std::string& text) {
  auto q = [tol](double v) { return std::to_string(std::llround(v / tol)); };
  // A line is the same line whichever way it runs.
  ZaGePoint3d p = a, r = b;
  if (kind == 'L' && (r.x < p.x - tol || (std::abs(r.x - p.x) <= tol && r.y > p.y + tol))) std::swap(p, r);
  return std::string(1, kind) + " " + q(p.x) + "," + q(p.y) + " " + q(r.x) + "," + q(r.y) + " " + text;
}

std::vector<std::string> storedBlock(ZaDbTable* t, double tol) {
  std::vector<std::string> out;
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(t->blockTableRecord().openObject(ZaDb::kForRead).get());
  if (!block) return out;
  for (ZaSmartPtr<ZaDbObjectIterator> e = block->newIterator(); !e->done(); e->step(true, true)) {
    ZaSmartPtr<ZaDbEntity> entity = e->entity(ZaDb::kForRead, false);
    if (ZaSmartPtr<ZaDbLine> l = ZaDbLine::cast(entity.get()))
      out.push_back(keyOf('L', l->startPoint(), l->endPoint(), tol, ""));
    else if (ZaSmartPtr<ZaDbMText> m = ZaDbMText::cast(entity.get()))
      out.push_back(keyOf('T', m->location(), m->location(), tol, std::to_string(int(m->attachment()))));
    else if (ZaSmartPtr<ZaDbSolid> s = ZaDbSolid::cast(entity.get()))
      out.push_back(keyOf('S', s->getPointAt(0), s->getPointAt(3), tol, ""));
    else if (ZaSmartPtr<ZaDbBlockReference> b = ZaDbBlockReference::cast(entity.get()))
      out.push_back(keyOf('B', b->position(), b->position(), tol, narrow(b->blockTableRecord().getHandle().ascii())));
    else
      out.push_back(std::string("? ") + narrow(entity->isA()->name()));
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> rebuiltBlock(ZaDbTable* t, double tol) {
  ZaSmartPtr<ZaDbTableContent> content = t->content();
  ZaSmartPtr<ZaDbObject> opened = content->tableStyleId().isNull() ? ZaSmartPtr<ZaDbObject>()
                                                                    : content->tableStyleId().openObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbTableStyle> style = ZaDbTableStyle::cast(opened.get());
  // Texts are placed from their measure, as the table's rebuild places them.
  ZaTableCache measured;
  ZaDbTableLayout::calcCells(t, measured);
  ZaTableBlockBuilder builder(content.get(), style.get());
  builder.setCache(&measured);
  std::vector<std::string> out;
  for (const ZaTableBlockItem& i : builder.build()) {
    if (i.kind == ZaTableBlockItem::kLine) out.push_back(keyOf('L', i.start, i.end, tol, ""));
    if (i.kind == ZaTableBlockItem::kText) out.push_back(keyOf('T', i.start, i.start, tol, std::to_string(i.attachment)));
    if (i.kind == ZaTableBlockItem::kSolid)
      out.push_back(keyOf('S', ZaGePoint3d(i.start.x, i.end.y, 0), ZaGePoint3d(i.end.x, i.start.y, 0), tol, ""));
    if (i.kind == ZaTableBlockItem::kBlock)
      out.push_back(keyOf('B', i.start, i.start, tol, narrow(i.blockId.getHandle().ascii())));
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> minus(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<std::string> out;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

// Positions are compared in units of 1e-6 of the table's size. The
// differences each file is known to show, with their reasons:
// - the corpus examples store a zero-length line on layer "Defpoints" at
//   the table's corner, which the rebuild does not make;
// - two block cells of the second table of dynblock_r2018.dwg (dynamic
//   blocks 538 and 5B0) are stored where extents other than those of
//   their blocks' entities put them (538 as if 4.75 high, 5B0 as if
//   reaching 0.66 left of its base point); the rebuild places them by the
//   extents of a reference of each block, 4.75 by 3.41 from the base point.
// Both tables of dynblock_r2018.dwg (handles 11D and 533) go into one list.
const std::map<std::string, std::vector<std::string>> kKnownDifferences = {
    {"example_2000", {"only stored: L 0,0 0,0 "}},
    {"example_2004", {"only stored: L 0,0 0,0 "}},
    {"example_2007", {"only stored: L 0,0 0,0 "}},
    {"example_2010", {"only stored: L 0,0 0,0 "}},
    {"example_2018", {"only stored: L 0,0 0,0 "}},
    {"dynblock_r2018",
     {"only stored: L 0,0 0,0 ", "only stored: L 0,0 0,0 ",
      "only rebuilt: B 3500,-317930 3500,-317930 538", "only rebuilt: B 644919,-317930 644919,-317930 5B0",
      "only stored: B 3514,-395510 3514,-395510 538", "only stored: B 607769,-357581 607769,-357581 5B0"}},
};

std::vector<std::string> blockDifferences(ZaDbTable* t) {
  const double tol = 1e-6 * std::max(t->width(), t->height());
  const auto stored = storedBlock(t, tol), rebuilt = rebuiltBlock(t, tol);
  EXPECT_GT(stored.size(), 0u);
  std::vector<std::string> out;
  for (const auto& s : minus(stored, rebuilt)) out.push_back("only stored: " + s);
  for (const auto& s : minus(rebuilt, stored)) out.push_back("only rebuilt: " + s);
  std::sort(out.begin(), out.end());
  return out;
}

/// The cells whose measure needs more room than the stored grid gives
/// them, as "row,column needed/room".
std::vector<std::string> cellsNeedingRoom(ZaDbTable* t) {
  const double tol = 1e-6 * std::max(t->width(), t->height());
  ZaTableCache cache;
  ZaDbTableLayout::calcCellGridsOnly(t, cache);
  ZaTableCache measured;
  ZaDbTableLayout::calcCells(t, measured);
  std::vector<std::string> out;
  for (int r = 0; r < cache.rows(); ++r)
    for (int c = 0; c < cache.columns(r); ++c) {
      const ZaCellCalcCache &room = cache.cell(r, c), &need = measured.cell(r, c);
      if (need.width - room.width <= tol && need.height - room.height <= tol) continue;
      char text[128];
      std::snprintf(text, sizeof text, "%d,%d %gx%g/%gx%g", r, c, need.width, need.height, room.width, room.height);
      out.push_back(text);
    }
  return out;
}

std::vector<std::string> known(const fs::path& path) {
  const auto it = kKnownDifferences.find(path.stem().string());
  std::vector<std::string> out = it == kKnownDifferences.end() ? std::vector<std::string>() : it->second;
  std::sort(out.begin(), out.end());
  return out;
}

TEST(ZaDbTableContentCorpus, RebuiltBlockMatchesTheStoredBlock) {
  ContentCorpusRuntime rt;
  int compared = 0;
  for (const fs::path& path : dxfFiles()) {
    SCOPED_TRACE(path.filename().string());
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    readDrawing(db.get(), dwgFileBytes(path));
    for (const auto& [handle, t] : scan(db.get()).tables) {
      EXPECT_EQ(blockDifferences(t.get()), known(path));
      EXPECT_EQ(cellsNeedingRoom(t.get()), std::vector<std::string>());
      ++compared;
    }
  }
  std::vector<fs::path> dwgs;
  for (const char* y : {"2000", "2004", "2007", "2010", "2018"}) dwgs.push_back(corpusFile(std::string("example_") + y + ".dwg"));
  dwgs.push_back(fs::path(ZA_CORPUS_DIR).parent_path() / "realworld" / "librecad" / "librecad" / "src" / "lib" /
                 "filters" / "tests" / "testdata" / "dynblock_r2018.dwg");
  for (const fs::path& path : dwgs) {
    if (!fs::exists(path)) continue;
    SCOPED_TRACE(path.filename().string());
    DwgDrawing dwg(dwgFileBytes(path));
    std::vector<std::string> all;
    for (const auto& [handle, t] : scan(dwg.db.get()).tables) {
      for (const auto& d : blockDifferences(t.get())) all.push_back(d);
      EXPECT_EQ(cellsNeedingRoom(t.get()), std::vector<std::string>());
      ++compared;
    }
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, known(path));
  }
  if (compared == 0) GTEST_SKIP() << "no drawings";
}
std::vector<ZaDbObjectId> blockIds(ZaDbTable* t) {
  std::vector<ZaDbObjectId> out;
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(t->blockTableRecord().openObject(ZaDb::kForRead).get());
  for (ZaSmartPtr<ZaDbObjectIterator> e = block->newIterator(); !e->done(); e->step(true, true))
    out.push_back(e->objectId());
  return out;
}

/// The table's block rebuilt in its drawing holds what the builder lays
/// out, and the entities it replaced keep their ids in order.
void expectRecomputedInPlace(ZaDbTable* t) {
  const double tol = 1e-6 * std::max(t->width(), t->height());
  const std::vector<ZaDbObjectId> before = blockIds(t);
  t->upgradeOpen();
  ASSERT_EQ(t->recomputeTableBlock(true), eOk);
  EXPECT_EQ(storedBlock(t, tol), rebuiltBlock(t, tol));
  const std::vector<ZaDbObjectId> after = blockIds(t);
  const std::size_t kept = std::min(before.size(), after.size());
  EXPECT_TRUE(std::equal(after.begin(), after.begin() + long(kept), before.begin()));
}

TEST(ZaDbTableContentCorpus, RecomputedBlockHoldsTheRebuiltEntitiesUnderTheOldIds) {
  ContentCorpusRuntime rt;
  int compared = 0;
  for (const fs::path& path : dxfFiles()) {
    SCOPED_TRACE(path.filename().string());
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    readDrawing(db.get(), dwgFileBytes(path));
    for (const auto& [handle, t] : scan(db.get()).tables) {
      expectRecomputedInPlace(t.get());
      ++compared;
    }
  }
  const fs::path dynblock = fs::path(ZA_CORPUS_DIR).parent_path() / "realworld" / "librecad" / "librecad" / "src" /
                           "lib" / "filters" / "tests" / "testdata" / "dynblock_r2018.dwg";
  for (const fs::path& path : {corpusFile("example_2010.dwg"), corpusFile("example_2018.dwg"), dynblock}) {
    if (!fs::exists(path)) continue;
    SCOPED_TRACE(path.filename().string());
    DwgDrawing dwg(dwgFileBytes(path));
    for (const auto& [handle, t] : scan(dwg.db.get()).tables) {
      expectRecomputedInPlace(t.get());
      ++compared;
    }
  }
  if (compared == 0) GTEST_SKIP() << "no drawings";
}

}  // namespace zatest_ZaDbTableContentCorpusTest
