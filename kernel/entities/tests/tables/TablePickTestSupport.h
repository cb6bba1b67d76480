// Helpers of the content bounds, pick and indicator tests: a new table of
// rows 1.0 high and columns 2.0 wide in a new drawing, its rows styled
// title, header and data.
#pragma once

#include <cstdint>

#include "DxfEntityTestSupport.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "entities/fields/ZaDbField.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableContent.h"
#include "entities/tables/ZaDbTableGeometry.h"

// Builds a small table whose cells tests can fill and probe. The runtime registers the needed
// classes, then PickTable writes the grid straight into the table's impl, has makeContent set up
// the content object, appends the table to model space and styles its rows through that content.
// Later edits by cell and setTexts go to the content object, not to impl->cells.
struct TablePickRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaValue> value;
  ScopedRxClass<ZaDbLinkedData> linkedData;
  ScopedRxClass<ZaDbLinkedTableData> tableData;
  ScopedRxClass<ZaDbFormattedTableData> formatted;
  ScopedRxClass<ZaDbTableContent> content;
  ScopedRxClass<ZaDbTableGeometry> geometry;
  ScopedRxClass<ZaFieldValue> fieldValue;
  ScopedRxClass<ZaDbField> field;
  ScopedRxClass<ZaDbTableStyle> tableStyle;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbTable> table;
};

struct PickTable {
  // Declared first so the classes are registered before db and table are created and stay so until
  // both are destroyed.
  TablePickRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbTable> table;
  ZaDbTableImpl* impl = nullptr;
  PickTable(unsigned rows, unsigned columns) {
    db->initialize();
    table = ZaDbTable::createObject();
    impl = ZaDbTableImpl::getImpl(table.get());
    impl->cells.clear();
    impl->cells.resize(rows);
    for (ZaArray<ZaCell>& row : impl->cells) row.resize(columns);
    impl->rowHeights.clear();
    impl->rowHeights.resize(rows, 1.0);
    impl->columnWidths.clear();
    impl->columnWidths.resize(columns, 2.0);
    // The counts must agree with the sizes of cells, rowHeights and columnWidths set above.
    impl->numRows = rows;
    impl->numColumns = columns;
    impl->tableStyleId = db->tablestyle();
    impl->makeContent(table.get());
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    space->appendZaDbEntity(table.get());
    const ZaSmartPtr<ZaDbTableContent> c = table->content();
    // Column -1 addresses the row as a whole. With 4 rows, row 0 is title, 1 header, 2 and 3 data;
    // a single row is title only.
    for (unsigned i = 0; i < rows; ++i)
      c->setCellStyle(int(i), -1,
                      i == 0   ? ZaDbFileLiterals::kCellStyleTitle
                      : i == 1 ? ZaDbFileLiterals::kCellStyleHeader
                               : ZaDbFileLiterals::kCellStyleData);
    table->setPosition(ZaGePoint3d::kOrigin);
  }
  // The pointer is borrowed: the smart pointer from content() is gone on return, so the table must
  // keep its content alive.
  ZaCellData* cell(int row, int column) { return table->content()->contentImpl()->getCell(row, column); }
  /// `n` value contents in the cell, texts "a", "b", ...
  void setTexts(int row, int column, unsigned n) {
    ZaCellData* c = cell(row, column);
    c->contents.setLogicalLength(n);
    for (unsigned k = 0; k < n; ++k) {
      // Replaces the whole slot, so nothing of an earlier content stays beside the new text.
      c->contents[k] = ZaCellContent();
      c->contents[k].value.set(ZaString(std::wstring(1, wchar_t('a' + k)).c_str()));
    }
  }
};
