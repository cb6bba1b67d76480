// Writes the DWG seeds of the table_data_record fuzz target: a 2 x 2 grid
// with a text, a number, custom data, a linked anchor and a format
// override, in its own and its embedded form, and a cell style map of the
// three standard styles and a data table of a column of each kind, as the
// test DWG filer's bytes of R2007 and R2018.
//
//   za_entities_fuzz_make_table_data_seeds <seeds/table_data_record>
#include <cstdio>
#include <string>

#include "database/object/ZaResBuf.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbCellStyleMap.h"
#include "entities/tables/ZaDbDataTable.h"
#include "entities/tables/ZaDbLinkedTableData.h"
#include "entities/tables/ZaDbTableContent.h"
#include "entities/tables/ZaDbTableGeometry.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "table_records.h"

namespace {
// Writes the head byte and then the record. A failed open skips just this seed, and the next calls
// still run.
void tableDataSeedWrite(const std::string& path, std::uint8_t head, const std::vector<std::uint8_t>& body) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fputc(head, f);
  std::fwrite(body.data(), 1, body.size(), f);
  std::fclose(f);
}

// Builds the grid partly through the table's own methods and partly by setting fields of the
// record directly, to fill parts of the layout that an empty cell leaves out.
ZaSmartPtr<ZaDbLinkedTableData> tableDataSeedGrid() {
  ZaSmartPtr<ZaDbLinkedTableData> t = ZaDbLinkedTableData::createObject();
  ZaDbLinkedTableDataImpl* r = t->tableDataImpl();
  // The grid is sized by hand: two columns, two rows, then two cells in each row. This has to come
  // before the setters and the indexing below, which address cells up to [1][1].
  r->columnArray.setLogicalLength(2);
  r->rowArray.setLogicalLength(2);
  for (ZaRowData& row : r->rowArray) row.cells.setLogicalLength(2);
  t->setText(0, 0, 0, ZaString(L"Title"));
  t->setValue(1, 1, 0, ZaValue(12.5));
  ZaValue sum(3);
  t->setCustomData(1, 0, ZaString(L"SUM"), &sum);
  // The link fields are set directly on the cell, so no data link object is needed.
  r->rowArray[0].cells[1].linkFlags = 3;
  r->rowArray[0].cells[1].linkedRowCount = 2;
  // The flag for format data is set together with the grid line, so that the cell declares the
  // override it holds.
  r->rowArray[1].cells[0].tableFormat.hasFormatData = 1;
  r->rowArray[1].cells[0].tableFormat.gridLines[5].isSet = true;
  // The flag and the array go together: the cell says it has geometry, and the array holds one
  // default element.
  r->rowArray[1].cells[1].geometryPresent = 1;
  r->rowArray[1].cells[1].geometry.setLogicalLength(1);
  return t;
}

ZaSmartPtr<ZaDbCellStyleMap> tableDataSeedMap() {
  ZaSmartPtr<ZaDbCellStyleMap> map = ZaDbCellStyleMap::createObject();
  for (const wchar_t* name : {L"_DATA", L"_TITLE", L"_HEADER"}) {
    // A new style is made on each pass, so nothing set for one name carries over to the next.
    ZaCellStyle s;
    s.name = name;
    s.hasFormatData = 1;
    s.hasMargins = 1;
    map->mapImpl()->cellStyles.append(s);
  }
  return map;
}
// Builds a table with a single row that has a cell in each of its eleven columns.
ZaSmartPtr<ZaDbDataTable> tableDataSeedTable() {
  ZaSmartPtr<ZaDbDataTable> t = ZaDbDataTable::createObject();
  t->setTableName(ZaString(L"t"));
  ZaArray<ZaSmartPtr<ZaDbDataCell>> row;
  // The loop number is cast to CellType and used for the column and its cell alike, so cell i of
  // the row matches column i.
  for (int kind = 1; kind <= 11; ++kind) {
    t->appendColumn(ZaDbDataCell::CellType(kind), ZaString(L"c"));
    ZaSmartPtr<ZaDbDataCell> cell = ZaDbDataCell::createObject();
    // For these kinds the C++ type of the argument selects the overload of set. Kinds 5 to 9 all
    // hold an object id, so the last branch has to pass the kind as well.
    if (kind == 1) cell->set(7);
    else if (kind == 2) cell->set(2.5);
    else if (kind == 3) cell->set(ZaString(L"x"));
    else if (kind == 4) cell->set(ZaGePoint3d(1, 2, 3));
    else if (kind == 10) cell->set(true);
    else if (kind == 11) cell->set(ZaGeVector3d(0, 0, 1));
    else cell->set(ZaDbObjectId(), ZaDbDataCell::CellType(kind));
    row.append(cell);
  }
  // The row is added only after the loop, when all eleven columns exist and it has a cell for
  // each.
  t->appendRow(row);
  return t;
}
}  // namespace

int main(int argc, char** argv) {
  // Only the first argument is used, and more are ignored.
  if (argc < 2) return 2;
  zafuzz::runtimeUp();
  ZaResBuf::rxInit();
  ZaDbObject::rxInit();
  ZaValue::rxInit();
  // Classes are registered from the base down, linked data before linked table data and so on, and
  // all of them before the first createObject below.
  ZaDbLinkedData::rxInit();
  ZaDbLinkedTableData::rxInit();
  ZaDbFormattedTableData::rxInit();
  ZaDbTableContent::rxInit();
  ZaDbTableGeometry::rxInit();
  ZaDbCellStyleMap::rxInit();
  ZaDbDataCell::rxInit();
  ZaDbDataColumn::rxInit();
  ZaDbDataTable::rxInit();
  const std::string dir = argv[1];
  // The three objects are built once and written for both versions, so the seeds of a pair differ
  // by version and not by content.
  ZaSmartPtr<ZaDbLinkedTableData> grid = tableDataSeedGrid();
  ZaSmartPtr<ZaDbCellStyleMap> map = tableDataSeedMap();
  ZaSmartPtr<ZaDbDataTable> table = tableDataSeedTable();
  for (std::uint8_t v : {1, 3}) {
    TestController ctrl;
    ctrl.version = zafuzz_table::kVersions[v];
    // Each record gets a filer of its own, as its bytes become the whole body of one seed.
    TestDwgFiler own, embedded, styles, data;
    // The filers keep only a pointer to ctrl. It is declared before them in the same pass and so
    // outlives them.
    own.ctrl = embedded.ctrl = styles.ctrl = data.ctrl = &ctrl;
    table->dwgOutFields(&data);
    // The low bits of the head hold the version index and the higher ones pick the record: 32 is
    // the data table, giving 33 and 35.
    tableDataSeedWrite(dir + "/dwg-data-" + std::to_string(v), std::uint8_t(32 | v), data.bytes);
    grid->dwgOutFields(&own);
    // The same grid goes through the implementation's writer, where true asks for the embedded
    // form. Its seed is marked with bit 16, giving heads 17 and 19.
    grid->tableDataImpl()->dwgOut(&embedded, true);
    map->dwgOutFields(&styles);
    tableDataSeedWrite(dir + "/dwg-grid-" + std::to_string(v), v, own.bytes);
    tableDataSeedWrite(dir + "/dwg-embedded-" + std::to_string(v), std::uint8_t(16 | v), embedded.bytes);
    tableDataSeedWrite(dir + "/dwg-map-" + std::to_string(v), std::uint8_t(8 | v), styles.bytes);
    // The table content in both forms, and a geometry grid of 2 x 2.
    ZaSmartPtr<ZaDbTableContent> content = ZaDbTableContent::createObject();
    // The content takes over the grid's rows and columns, so its cells carry the same text,
    // number, custom data and overrides.
    content->contentImpl()->rowArray = grid->tableDataImpl()->rowArray;
    content->contentImpl()->columnArray = grid->tableDataImpl()->columnArray;
    // Merges rows 0 to 1 of column 0. The content is new in each pass, so the merge is applied to
    // it once.
    content->contentImpl()->merge(ZaCellRange{0, 0, 1, 0});
    TestDwgFiler contentOwn, contentInline, geometryOwn;
    contentOwn.ctrl = contentInline.ctrl = geometryOwn.ctrl = &ctrl;
    content->dwgOutFields(&contentOwn);
    content->contentImpl()->dwgOut(&contentInline, true);
    ZaSmartPtr<ZaDbTableGeometry> geometry = ZaDbTableGeometry::createObject();
    // Both counts are set before resizeGrid, which sizes the grid from them. Only then does the
    // cell [1][1] used below exist.
    geometry->geometryImpl()->numRows = geometry->geometryImpl()->numColumns = 2;
    geometry->geometryImpl()->resizeGrid();
    // The count must equal the length given to the data array on the next line, here 1.
    geometry->geometryImpl()->cellGeometry[1][1].dataCount = 1;
    geometry->geometryImpl()->cellGeometry[1][1].data.setLogicalLength(1);
    geometry->dwgOutFields(&geometryOwn);
    tableDataSeedWrite(dir + "/dwg-content-" + std::to_string(v), std::uint8_t(64 | v), contentOwn.bytes);
    // Bit 64 marks table content, and bit 16 again means the embedded form, so the heads are 81
    // and 83 against 65 and 67 for the content's own form.
    tableDataSeedWrite(dir + "/dwg-content-inline-" + std::to_string(v), std::uint8_t(64 | 16 | v), contentInline.bytes);
    tableDataSeedWrite(dir + "/dwg-geometry-" + std::to_string(v), std::uint8_t(128 | v), geometryOwn.bytes);
  }
  return 0;
}
