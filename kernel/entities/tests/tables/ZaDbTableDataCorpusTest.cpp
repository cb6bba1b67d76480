// Real drawings: the table grid of every table content record of a DXF
// file reads with the rows, columns, sizes and cell texts a plain scan of
// its groups gives; every cell style map reads as its class, with the
// names a plain scan gives, and a save keeps it. Skipped when the drawings
// are absent.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "../../fuzz/table_records.h"
#include "DxfEntityTestSupport.h"
#include "TableDxfScanSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/root/ZaHandleTree.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbCellStyleMap.h"
#include "entities/tables/ZaDbDataTable.h"
#include "entities/tables/ZaDbLinkedTableData.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableContent.h"
#include "entities/tables/ZaDbTableGeometry.h"
#include "runtime/io/ZaMemoryStream.h"

namespace zatest_ZaDbTableDataCorpusTest {
namespace fs = std::filesystem;

struct TableDataCorpusRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaValue> value;
  ScopedRxClass<ZaDbTable> table;
  ScopedRxClass<ZaDbLinkedData> linkedData;
  ScopedRxClass<ZaDbLinkedTableData> tableData;
  ScopedRxClass<ZaDbCellStyleMap> map;
  ScopedRxClass<ZaDbDataCell> cell;
  ScopedRxClass<ZaDbDataColumn> column;
  ScopedRxClass<ZaDbDataTable> dataTable;
  // What a save converts the drawing's tables through.
  ScopedRxClass<ZaDbFormattedTableData> formatted;
  ScopedRxClass<ZaDbTableContent> content;
  ScopedRxClass<ZaDbTableGeometry> geometry;
  ScopedRxClass<ZaDbTableStyle> tableStyle;
};

std::string narrow(const ZaString& s) {
  std::string out;
  for (int i = 0; i < s.getLength(); ++i) out += char(s.getAt(i) < 128 ? s.getAt(i) : '?');
  return out;
}

using zatest_tabledxfscan::Group;
using zatest_tabledxfscan::recordsOf;
using zatest_tabledxfscan::trim;

/// The file version a DXF file's header names; values in the grid are
/// filed in the form of that version.
ZaDb::DwgVersion versionOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string code, value;
  bool next = false;
  while (std::getline(in, code) && std::getline(in, value)) {
    value = trim(value);
    if (next) {
      const std::map<std::string, ZaDb::DwgVersion> known{
          {"AC1014", ZaDb::kDHL_1014}, {"AC1015", ZaDb::kDHL_1015}, {"AC1018", ZaDb::kDHL_1800},
          {"AC1021", ZaDb::kDHL_1021}, {"AC1024", ZaDb::kDHL_1024}, {"AC1027", ZaDb::kDHL_1027},
          {"AC1032", ZaDb::kDHL_1032}};
      return known.count(value) ? known.at(value) : ZaDb::kDHL_CURRENT;
    }
    next = value == "$ACADVER";
  }
  return ZaDb::kDHL_CURRENT;
}

using zatest_tabledxfscan::GridFacts;
using zatest_tabledxfscan::scanGrid;

/// The groups from the linked data marker on, as test filer items.
void fillItems(TestDxfFiler& f, const std::vector<Group>& groups) {
  bool started = false;
  for (const auto& [code, v] : groups) {
    started = started || (code == 100 && v == "AcDbLinkedData");
    if (code == 100 && v == "AcDbFormattedTableData") break;
    if (started) {
      ASSERT_TRUE(zafuzz_table::addItem(f, code, v)) << code << ' ' << v;
    }
  }
}

GridFacts readGrid(ZaDbLinkedTableData* t) {
  GridFacts g;
  const ZaDbLinkedTableDataImpl* r = t->tableDataImpl();
  for (const ZaColumnData& c : r->columnArray) g.widths.push_back(c.width);
  for (const ZaRowData& row : r->rowArray) {
    g.heights.push_back(row.height);
    for (const ZaCellData& c : row.cells) {
      g.cells.emplace_back();
      for (const ZaCellContent& k : c.contents) {
        ZaString text;
        g.cells.back().push_back(k.contentType == ZaCellContent::kValue && k.value.dataType() == ZaValue::kString &&
                                         k.value.get(text)
                                     ? narrow(text)
                                     : std::string());
      }
    }
  }
  return g;
}

/// The DXF drawings of the corpus and realworld folders whose text holds
/// `record` as a record name.
std::vector<fs::path> dxfFilesWith(const std::string& record) {
  std::vector<fs::path> out;
  const fs::path corpus(ZA_CORPUS_DIR);
  for (const fs::path& dir : {corpus, corpus.parent_path() / "realworld"}) {
    std::error_code ec;
    if (!fs::exists(dir, ec)) continue;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (!it->is_regular_file() || it->path().extension() != ".dxf") continue;
      std::ifstream in(it->path(), std::ios::binary);
      std::string line;
      while (std::getline(in, line))
        if (trim(line) == record) {
          out.push_back(it->path());
          break;
        }
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Catches any group of real files the grid reader misreads or drops.
TEST(ZaDbTableDataCorpus, TableContentGridsMatchAPlainScan) {
  const auto files = dxfFilesWith("TABLECONTENT");
  if (files.empty()) GTEST_SKIP() << "no drawings";
  TableDataCorpusRuntime rt;
  TestController ctrl;
  int grids = 0, texts = 0;
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.filename().string());
    ctrl.version = versionOf(path);
    for (const auto& [handle, groups] : recordsOf(path, "TABLECONTENT")) {
      SCOPED_TRACE(handle);
      const GridFacts want = scanGrid(groups);
      TestDxfFiler f;
      f.ctrl = &ctrl;
      fillItems(f, groups);
      ZaSmartPtr<ZaDbLinkedTableData> t = ZaDbLinkedTableData::createObject();
      ASSERT_EQ(t->dxfInFields(&f), eOk);
      const GridFacts got = readGrid(t.get());
      EXPECT_EQ(got.widths, want.widths);
      EXPECT_EQ(got.heights, want.heights);
      EXPECT_EQ(got.cells, want.cells);
      EXPECT_EQ(std::size_t(t->numRows()) * std::size_t(t->numColumns()), want.cells.size());
      for (const auto& cell : want.cells)
        for (const std::string& s : cell) texts += s.empty() ? 0 : 1;
      ++grids;
    }
  }
  EXPECT_GT(grids, 0);
  EXPECT_GT(texts, 0);
}

/// The style names of a cell style map record, the standard ones in the
/// table style's order (data, title, header) and the others in file order.
std::vector<std::string> scanMap(const std::vector<Group>& groups) {
  std::vector<std::string> names;
  bool inStyle = false;
  for (const auto& [code, v] : groups) {
    if (code == 1) inStyle = v == "CELLSTYLE_BEGIN";
    if (code == 309) inStyle = false;
    if (inStyle && code == 300) names.push_back(v);
  }
  std::vector<std::string> out{"_DATA", "_TITLE", "_HEADER"};
  for (const std::string& n : names)
    if (n != "_DATA" && n != "_TITLE" && n != "_HEADER") out.push_back(n);
  return names.size() >= 3 ? out : names;
}

/// The maps of a drawing by handle: names in the list's order, and the
/// stand-ins left of that record.
struct Maps {
  std::map<std::string, std::vector<std::string>> names;
  int standIns = 0;
};

Maps readMaps(ZaDbDatabase* db) {
  Maps m;
  for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db)->handleTree()); !it.done(); it.step()) {
    ZaSmartPtr<ZaDbObject> object = ZaDbObjectId(it.getCurrentObjectId()).openObject(ZaDb::kForRead);
    if (!object) continue;
    if (auto* standIn = dynamic_cast<ZaDbDwgStandIn*>(object.get()))
      if (standIn->dxfName() == L"CELLSTYLEMAP") ++m.standIns;
    ZaSmartPtr<ZaDbCellStyleMap> map = ZaDbCellStyleMap::cast(object.get());
    if (!map) continue;
    const ZaArray<ZaCellStyle>& styles = map->mapImpl()->cellStyles;
    std::vector<std::string>& names = m.names[narrow(map->objectId().getHandle().ascii())];
    for (const ZaCellStyle& style : styles) names.push_back(narrow(style.name));
  }
  return m;
}

std::string saved(ZaDbDatabase* db, int type, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(65536);
  zadbWriteDrawing(db, stream.get(), type, version);
  std::string out(std::size_t(stream->length()), '\0');
  stream->seek(0, ZaDb::kSeekFromStart);
  if (!out.empty()) stream->getBytes(out.data(), std::uint32_t(out.size()));
  return out;
}

// Catches maps left as stand-ins, misread names, and maps a save loses.
TEST(ZaDbTableDataCorpus, DxfCellStyleMapsReadAndSave) {
  const auto files = dxfFilesWith("CELLSTYLEMAP");
  if (files.empty()) GTEST_SKIP() << "no drawings";
  TableDataCorpusRuntime rt;
  int maps = 0;
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.filename().string());
    std::map<std::string, std::vector<std::string>> want;
    for (const auto& [handle, groups] : recordsOf(path, "CELLSTYLEMAP")) want[handle] = scanMap(groups);
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), dwgFileBytes(path));
    const Maps got = readMaps(db.get());
    EXPECT_EQ(got.standIns, 0);
    EXPECT_EQ(got.names, want);
    maps += int(got.names.size());
    if (path.filename() != "example_2018.dxf") continue;
    ZaSmartPtr<ZaDbDatabase> back = ZaDbDatabase::createObject();
    readDrawing(back.get(), saved(db.get(), ZaDb::kDxf, loader->getDwgVer(nullptr)));
    EXPECT_EQ(readMaps(back.get()).names, want);
  }
  EXPECT_GT(maps, 0);
}

std::vector<std::vector<std::string>> lists(const std::map<std::string, std::vector<std::string>>& maps) {
  std::vector<std::vector<std::string>> out;
  for (const auto& [handle, names] : maps) out.push_back(names);
  std::sort(out.begin(), out.end());
  return out;
}

// Catches DWG maps left as stand-ins or read differently from their DXF
// twins (whose handles differ), and maps a DWG save of 2018, 2010 or 2007
// loses. From R2010 on a DWG table style holds its cell styles itself and
// the drawing keeps no map; its DXF twin carries one for the legacy form.
TEST(ZaDbTableDataCorpus, DwgCellStyleMapsAgreeWithTheirTwins) {
  const fs::path corpus = fs::path(ZA_CORPUS_DIR) / "dwg";
  if (!fs::exists(corpus / "example_2007.dwg")) GTEST_SKIP() << "no drawings";
  TableDataCorpusRuntime rt;
  int maps = 0;
  for (const char* y : {"2007", "2010", "2013", "2018"}) {
    const fs::path dwg = corpus / (std::string("example_") + y + ".dwg");
    const fs::path dxf = corpus / (std::string("example_") + y + ".dxf");
    if (!fs::exists(dwg) || !fs::exists(dxf)) continue;
    SCOPED_TRACE(y);
    std::map<std::string, std::vector<std::string>> twin;
    for (const auto& [handle, groups] : recordsOf(dxf, "CELLSTYLEMAP")) twin[handle] = scanMap(groups);
    ASSERT_FALSE(twin.empty());
    const auto want = std::string(y) == "2007" ? lists(twin) : std::vector<std::vector<std::string>>();
    DwgDrawing drawing(dwgFileBytes(dwg));
    const Maps got = readMaps(drawing.db.get());
    EXPECT_EQ(got.standIns, 0);
    EXPECT_EQ(lists(got.names), want);
    maps += int(got.names.size());
    for (ZaDb::DwgVersion v : {ZaDb::kDHL_1032, ZaDb::kDHL_1024, ZaDb::kDHL_1021}) {
      SCOPED_TRACE(int(v));
      DwgDrawing back(saved(drawing.db.get(), ZaDb::kDwg, v));
      EXPECT_EQ(readMaps(back.db.get()).names, got.names);
    }
  }
  EXPECT_GT(maps, 0);
}

// --- Data tables --------------------------------------------------------------

/// A data table as text: name, then per column its type, name and the
/// values of its cells (numbers as the file's digits give them).
std::string scanDataTable(const std::vector<Group>& groups) {
  std::string out, column;
  bool inside = false, typed = false;
  for (const auto& [code, v] : groups) {
    if (code == 100) inside = v == "AcDbDataTable" || v == "ACDBDATATABLE";
    if (!inside) continue;
    if (code == 1) out += "name " + v + "\n";
    if (code == 92) {
      if (typed) out += column + "\n";
      typed = true;
      column = "type " + v;
    }
    if (code == 2) column += " " + v + ":";
    if (code == 40) column += " " + std::to_string(std::stod(v));
    if (code == 93 || code == 3 || code == 71) column += " " + v;
  }
  if (typed) out += column + "\n";
  return out;
}

std::string dataTableText(const ZaDbDataTable* t) {
  std::string out = "name " + narrow(t->tableName()) + "\n";
  for (std::uint32_t i = 0; i < t->numColumns(); ++i) {
    ZaSmartPtr<ZaDbDataColumn> c = t->getColumnAt(i);
    out += "type " + std::to_string(int(c->columnType())) + " " + narrow(c->columnName()) + ":";
    for (std::uint32_t r = 0; r < c->numCells(); ++r) {
      ZaSmartPtr<ZaDbDataCell> cell = c->getCellAt(r);
      double d = 0;
      int n = 0;
      bool b = false;
      ZaString s;
      switch (cell->type()) {
        case ZaDbDataCell::kCellDouble: cell->get(d); out += " " + std::to_string(d); break;
        case ZaDbDataCell::kCellInt32: cell->get(n); out += " " + std::to_string(n); break;
        case ZaDbDataCell::kCellBool: cell->get(b); out += b ? " 1" : " 0"; break;
        case ZaDbDataCell::kCellString: cell->get(s); out += " " + narrow(s); break;
        default: break;
      }
    }
    out += "\n";
  }
  return out;
}

std::vector<std::string> readDataTables(ZaDbDatabase* db, int& standIns) {
  std::vector<std::string> out;
  for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db)->handleTree()); !it.done(); it.step()) {
    ZaSmartPtr<ZaDbObject> object = ZaDbObjectId(it.getCurrentObjectId()).openObject(ZaDb::kForRead);
    if (!object) continue;
    if (auto* standIn = dynamic_cast<ZaDbDwgStandIn*>(object.get()))
      if (standIn->dxfName() == L"DATATABLE" || standIn->dxfName() == L"ACDBDATATABLE") ++standIns;
    if (ZaSmartPtr<ZaDbDataTable> t = ZaDbDataTable::cast(object.get())) out.push_back(dataTableText(t.get()));
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> scanDataTables(const fs::path& path) {
  std::vector<std::string> out;
  for (const char* name : {"DATATABLE", "ACDBDATATABLE"})
    for (const auto& [handle, groups] : recordsOf(path, name)) out.push_back(scanDataTable(groups));
  std::sort(out.begin(), out.end());
  return out;
}

// Catches data tables left as stand-ins (either record name), misread
// cells, and tables a save loses.
TEST(ZaDbTableDataCorpus, DxfDataTablesReadAndSave) {
  const auto files = dxfFilesWith("DATATABLE");
  auto older = dxfFilesWith("ACDBDATATABLE");
  std::vector<fs::path> all = files;
  all.insert(all.end(), older.begin(), older.end());
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  if (all.empty()) GTEST_SKIP() << "no drawings";
  TableDataCorpusRuntime rt;
  int tables = 0;
  for (const fs::path& path : all) {
    SCOPED_TRACE(path.filename().string());
    const std::vector<std::string> want = scanDataTables(path);
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), dwgFileBytes(path));
    int standIns = 0;
    const std::vector<std::string> got = readDataTables(db.get(), standIns);
    EXPECT_EQ(standIns, 0);
    EXPECT_EQ(got, want);
    tables += int(got.size());
    ZaSmartPtr<ZaDbDatabase> back = ZaDbDatabase::createObject();
    readDrawing(back.get(), saved(db.get(), ZaDb::kDxf, loader->getDwgVer(nullptr)));
    int again = 0;
    EXPECT_EQ(readDataTables(back.get(), again), want);
  }
  EXPECT_GT(tables, 0);
}

// Catches DWG data tables read unlike their DXF twins, and tables a DWG
// save of 2018, 2010 or 2007 loses.
TEST(ZaDbTableDataCorpus, DwgDataTablesAgreeWithTheirTwins) {
  const fs::path corpus = fs::path(ZA_CORPUS_DIR) / "dwg";
  if (!fs::exists(corpus / "example_2004.dwg")) GTEST_SKIP() << "no drawings";
  TableDataCorpusRuntime rt;
  int tables = 0;
  for (const char* y : {"2000", "2004", "2007", "2010", "2013", "2018"}) {
    const fs::path dwg = corpus / (std::string("example_") + y + ".dwg");
    const fs::path dxf = corpus / (std::string("example_") + y + ".dxf");
    if (!fs::exists(dwg) || !fs::exists(dxf)) continue;
    SCOPED_TRACE(y);
    DwgDrawing drawing(dwgFileBytes(dwg));
    int standIns = 0;
    const std::vector<std::string> got = readDataTables(drawing.db.get(), standIns);
    EXPECT_EQ(standIns, 0);
    EXPECT_EQ(got, scanDataTables(dxf));
    tables += int(got.size());
    for (ZaDb::DwgVersion v : {ZaDb::kDHL_1032, ZaDb::kDHL_1024, ZaDb::kDHL_1021}) {
      SCOPED_TRACE(int(v));
      DwgDrawing back(saved(drawing.db.get(), ZaDb::kDwg, v));
      int again = 0;
      EXPECT_EQ(readDataTables(back.db.get(), again), got);
    }
  }
  EXPECT_GT(tables, 0);
}

// Catches cell style maps and data tables of real DWG drawings left as
// stand-ins or misread: every map read holds the three standard styles
// first in the table style's order (data, title, header), whichever order
// the drawing's writer used.
TEST(ZaDbTableDataCorpus, DwgDrawingsReadTheirMapsAndDataTables) {
  const fs::path corpus(ZA_CORPUS_DIR);
  std::vector<std::string> files;
  for (const fs::path& dir : {corpus, corpus.parent_path() / "realworld"})
    for (const std::string& f : dwgCorpusFiles(dir.string(), [](const std::string& head) { return head.rfind("AC10", 0) == 0; }))
      files.push_back(f);
  if (files.empty()) GTEST_SKIP() << "no drawings";
  TableDataCorpusRuntime rt;
  int maps = 0, tables = 0;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    DwgDrawing drawing(dwgFileBytes(file));
    const Maps got = readMaps(drawing.db.get());
    EXPECT_EQ(got.standIns, 0);
    for (const auto& [handle, names] : got.names) {
      SCOPED_TRACE(handle);
      ASSERT_GE(names.size(), 3u);
      EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
                (std::vector<std::string>{"_DATA", "_TITLE", "_HEADER"}));
    }
    int standIns = 0;
    tables += int(readDataTables(drawing.db.get(), standIns).size());
    EXPECT_EQ(standIns, 0);
    maps += int(got.names.size());
  }
  EXPECT_GT(maps, 0);
  EXPECT_GT(tables, 0);
  std::printf("%zu DWG drawings: %d cell style maps, %d data tables\n", files.size(), maps, tables);
}
}  // namespace zatest_ZaDbTableDataCorpusTest
