// Fuzz target of the table grid, cell style map and data table records: the
// first byte picks the file version (bits 0 and 1: R2004, R2007, R2010,
// R2018), DWG or DXF (bit 2), the record (bit 3 the cell style map, else
// bit 5 the data table, else bits 6 and 7 the table template, else bit 6
// the table content, else bit 7 the table geometry, else the grid) and, for
// the grid, the content and the template in DWG, the form embedded in a
// table's record (bit 4); the rest is the record as test DWG filer bytes or
// DXF code and value lines. A read ends or raises a ZaError; what it read
// is queried, walked by the table iterator, copied and edited, and written
// again.
#include <cstdint>

#include "database/object/ZaResBuf.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbCellStyleMap.h"
#include "entities/tables/ZaDbDataTable.h"
#include "entities/tables/ZaDbLinkedTableData.h"
#include "entities/tables/ZaDbTableContent.h"
#include "entities/tables/ZaDbTableGeometry.h"
#include "entities/tables/ZaDbTableIterator.h"
#include "entities/tables/ZaDbTableTemplate.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "table_records.h"

namespace {
void tableDataFuzzClassesUp() {
  static const bool up = [] {
    ZaResBuf::rxInit();
    ZaDbObject::rxInit();
    ZaValue::rxInit();
    ZaDbLinkedData::rxInit();
    ZaDbLinkedTableData::rxInit();
    ZaDbFormattedTableData::rxInit();
    ZaDbTableContent::rxInit();
    ZaDbTableTemplate::rxInit();
    ZaDbTableGeometry::rxInit();
    ZaDbCellStyleMap::rxInit();
    ZaDbDataCell::rxInit();
    ZaDbDataColumn::rxInit();
    ZaDbDataTable::rxInit();
    return true;
  }();
  (void)up;
}

void tableDataFuzzQuery(ZaDbLinkedTableData* t) {
  ZaDbLinkedTableDataImpl* r = t->tableDataImpl();
  const int rows = t->numRows(), columns = t->numColumns();
  for (int i = 0; i < rows && i < 64; ++i)
    for (int j = 0; j < columns && j < 64; ++j) {
      if (!r->getCell(i, j)) continue;
      (void)r->getMergeRange(i, j);
      (void)r->cellStyleId(i, j);
      for (unsigned k = 0; k < t->numContents(i, j) && k < 8; ++k) (void)t->getText(i, j, k);
    }
}

/// The grid walked with every filter, copied whole and by a range into a
/// template, and edited at its edges: merges, counts and states as read
/// must give errors, never reads outside the grid.
void tableDataFuzzEdit(ZaDbLinkedTableData* t, std::uint8_t head) {
  const auto skip = ZaDb::TableIteratorOption(ZaDb::kTableIteratorSkipMerged | ZaDb::kTableIteratorSkipReadOnlyContent |
                                              ZaDb::kTableIteratorSkipReadOnlyFormat |
                                              ((head & 2) ? ZaDb::kTableIteratorReverseOrder : 0));
  ZaDbTableIterator it(t, ZaCellRange{0, 0, 1 << 20, 1 << 20}, skip);
  for (int n = 0; !it.done() && n < 4096; ++n) it.step();
  ZaSmartPtr<ZaDbTableTemplate> copy = ZaDbTableTemplate::createObject();
  copy->copyFrom(t, ZaDb::TableCopyOption(ZaDb::kTableCopyRowHeights | ZaDb::kTableCopyColumnWidths));
  const ZaCellRange corner{0, 0, 1, 1};
  copy->copyFrom(t, ZaDb::kTableCopyExpandTarget, corner, ZaCellRange{1, 1, 2, 2}, nullptr);
  if (t->numRows() > 1 && t->numColumns() > 0) {
    t->insertRow(1, 1);
    t->deleteRow(0, 1);
  }
  if (t->numColumns() > 1) t->deleteColumn(t->numColumns() - 1, 1);
}

/// Reads `object` from the input and writes it again in the same form.
void tableDataFuzzRun(ZaDbObject* object, ZaDbLinkedTableData* grid, std::uint8_t head, const std::uint8_t* data,
                      std::size_t size) {
  TestController ctrl;
  ctrl.version = zafuzz_table::kVersions[head & 3];
  const bool embedded = grid && (head & 16);
  if (head & 4) {
    TestDxfFiler in;
    in.ctrl = &ctrl;
    zafuzz_table::decodeItems(in, data, size);
    if (object->dxfInFields(&in) != eOk) return;
    if (grid) tableDataFuzzQuery(grid);
    try {
      if (grid) tableDataFuzzEdit(grid, head);
    } catch (const ZaError&) {
    }
    TestDxfFiler out;
    out.ctrl = &ctrl;
    object->dxfOutFields(&out);
    return;
  }
  TestDwgFiler in;
  in.ctrl = &ctrl;
  in.bytes.assign(data, data + size);
  ZaSmartPtr<ZaDbTableContent> content = ZaDbTableContent::cast(object);
  if (embedded && content) content->contentImpl()->dwgIn(&in, true);
  else if (embedded) grid->tableDataImpl()->dwgIn(&in, true);
  else if (object->dwgInFields(&in) != eOk) return;
  if (grid) tableDataFuzzQuery(grid);
  // Edits may fail on what was read; the record is written again anyway.
  try {
    if (grid) tableDataFuzzEdit(grid, head);
  } catch (const ZaError&) {
  }
  TestDwgFiler out;
  out.ctrl = &ctrl;
  if (embedded && content) content->contentImpl()->dwgOut(&out, true);
  else if (embedded) grid->tableDataImpl()->dwgOut(&out, true);
  else object->dwgOutFields(&out);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  tableDataFuzzClassesUp();
  if (size < 1) return 0;
  try {
    if (data[0] & 8) {
      ZaSmartPtr<ZaDbCellStyleMap> map = ZaDbCellStyleMap::createObject();
      tableDataFuzzRun(map.get(), nullptr, data[0], data + 1, size - 1);
    } else if (data[0] & 32) {
      ZaSmartPtr<ZaDbDataTable> table = ZaDbDataTable::createObject();
      tableDataFuzzRun(table.get(), nullptr, data[0], data + 1, size - 1);
      for (std::uint32_t c = 0; c < table->numColumns() && c < 16; ++c) (void)table->columnNameAt(c);
    } else if ((data[0] & 64) && (data[0] & 128)) {
      ZaSmartPtr<ZaDbTableTemplate> tableTemplate = ZaDbTableTemplate::createObject();
      tableDataFuzzRun(tableTemplate.get(), tableTemplate.get(), data[0], data + 1, size - 1);
    } else if (data[0] & 64) {
      ZaSmartPtr<ZaDbTableContent> content = ZaDbTableContent::createObject();
      tableDataFuzzRun(content.get(), content.get(), data[0], data + 1, size - 1);
    } else if (data[0] & 128) {
      ZaSmartPtr<ZaDbTableGeometry> geometry = ZaDbTableGeometry::createObject();
      tableDataFuzzRun(geometry.get(), nullptr, data[0], data + 1, size - 1);
    } else {
      ZaSmartPtr<ZaDbLinkedTableData> grid = ZaDbLinkedTableData::createObject();
      tableDataFuzzRun(grid.get(), grid.get(), data[0], data + 1, size - 1);
    }
  } catch (const ZaError&) {
  }
  return 0;
}
