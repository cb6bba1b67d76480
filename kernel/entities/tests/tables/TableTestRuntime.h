// The runtime of the table tests: the entity runtime with the table's
// value, data, content, style and entity classes, and the record class in
// which saves for older versions keep table data.
#pragma once

#include "DxfEntityTestSupport.h"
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
