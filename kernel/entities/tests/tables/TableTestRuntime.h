// The runtime of the table tests: the entity runtime with the table's
// value, data, content, style and entity classes, and the record class in
// which saves for older versions keep table data; and a drawing that makes
// tables of empty cells in model space.
#pragma once

#include <initializer_list>

#include "DxfEntityTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/objects/ZaDbXrecord.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableContent.h"
#include "entities/tables/ZaDbTableGeometry.h"

struct TableTestRuntime : DxfEntityRuntime {
  ScopedRxClass<ZaValue> value;
  ScopedRxClass<ZaDbLinkedData> linkedData;
  ScopedRxClass<ZaDbLinkedTableData> tableData;
  ScopedRxClass<ZaDbFormattedTableData> formatted;
  ScopedRxClass<ZaDbTableContent> content;
  ScopedRxClass<ZaDbTableGeometry> geometry;
  ScopedRxClass<ZaDbTableStyle> tableStyle;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbTable> tableClass;
};

/// A drawing of the table tests.
struct TableTestDrawing {
  TableTestRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();

  TableTestDrawing() { db->initialize(); }

  /// A table of `rows` x `columns` empty cells in model space, rows 1.0
  /// high and columns 2.0 wide, both models alike, whose rows carry
  /// `styles` (the rest "_DATA").
  ZaSmartPtr<ZaDbTable> table(int rows, int columns, std::initializer_list<const wchar_t*> styles) {
    ZaSmartPtr<ZaDbTable> t = ZaDbTable::createObject();
    ZaDbTableImpl* r = ZaDbTableImpl::getImpl(t.get());
    r->numRows = unsigned(rows);
    r->numColumns = unsigned(columns);
    r->rowHeights.clear();
    r->rowHeights.resize(unsigned(rows), 1.0);
    r->columnWidths.clear();
    r->columnWidths.resize(unsigned(columns), 2.0);
    r->cells.resize(r->numRows);
    for (ZaArray<ZaCell>& row : r->cells) row.resize(r->numColumns);
    r->tableStyleId = db->tablestyle();
    r->makeContent(t.get());
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    space->appendZaDbEntity(t.get());
    const ZaSmartPtr<ZaDbTableContent> c = t->content();
    int i = 0;
    for (const wchar_t* s : styles) c->setCellStyle(i++, -1, s);
    for (; i < rows; ++i) c->setCellStyle(i, -1, ZaDbFileLiterals::kCellStyleData);
    return t;
  }
};
