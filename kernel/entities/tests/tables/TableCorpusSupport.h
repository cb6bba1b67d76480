// What the table tests over real drawings share: the runtime that reads
// DWG and DXF files with every class a table and its data use, and plain
// text of a wide string for messages.
#pragma once

#include <string>

#include "DxfEntityTestSupport.h"
#include "database/objects/ZaDbTableStyle.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "entities/fields/ZaDbField.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbDataTable.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableContent.h"
#include "entities/tables/ZaDbTableGeometry.h"

struct TableCorpusRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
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

/// `s` with every character past ASCII as '?'.
inline std::string tableCorpusNarrow(const ZaString& s) {
  std::string out;
  for (int i = 0; i < s.getLength(); ++i) out += char(s.getAt(i) < 128 ? s.getAt(i) : '?');
  return out;
}
