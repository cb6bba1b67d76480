// Helpers of the table editing tests: the runtime with the table classes,
// small grids whose cells hold their own position as text, and the grid's
// texts and merged ranges as short strings.
#pragma once

#include <initializer_list>
#include <string>

#include "DxfEntityTestSupport.h"
#include "database/objects/ZaDbTableStyle.h"
#include "entities/fields/ZaDbField.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableContent.h"
#include "entities/tables/ZaDbTableGeometry.h"
#include "entities/tables/ZaDbTableIterator.h"
#include "entities/tables/ZaDbTableTemplate.h"
#include "runtime/testsupport/ZaTestSupport.h"

struct TableEditRuntime : DxfEntityRuntime {
  ScopedRxClass<ZaValue> value;
  ScopedRxClass<ZaFieldValue> fieldValue;
  ScopedRxClass<ZaDbField> field;
  ScopedRxClass<ZaDbLinkedData> linkedData;
  ScopedRxClass<ZaDbLinkedTableData> tableData;
  ScopedRxClass<ZaDbFormattedTableData> formatted;
  ScopedRxClass<ZaDbTableContent> content;
  ScopedRxClass<ZaDbTableTemplate> tableTemplate;
  ScopedRxClass<ZaDbTableGeometry> geometry;
  ScopedRxClass<ZaDbTableStyle> tableStyle;
  ScopedRxClass<ZaDbTable> table;
  ScopedRxClass<ZaDbTableIterator> iterator;
};

inline std::string tableEditNarrow(const ZaString& s) {
  std::string out;
  for (int i = 0; i < s.getLength(); ++i) out += char(s.getAt(i) < 128 ? s.getAt(i) : '?');
  return out;
}

/// `rows` x `columns` cells, each with one value content "<row><column>".
inline void fillGrid(ZaDbLinkedTableData* data, int rows, int columns) {
  ZaDbLinkedTableDataImpl* d = data->tableDataImpl();
  d->setSize(rows, columns);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      ZaCellData* cell = d->getCell(r, c);
      cell->contents.setLogicalLength(1);
      cell->contents[0].value.set(ZaString((std::to_wstring(r) + std::to_wstring(c)).c_str()));
    }
}

/// The texts row by row ("00 01/10 11"); "-" for a cell without content.
inline std::string gridTexts(const ZaDbLinkedTableData* data) {
  const ZaDbLinkedTableDataImpl* d = data->tableDataImpl();
  std::string out;
  for (int r = 0; r < d->numRows(); ++r) {
    if (r) out += "/";
    for (int c = 0; c < d->numColumns(); ++c) {
      if (c) out += " ";
      const ZaCellData* cell = d->getCell(r, c);
      ZaString s;
      out += cell && !cell->contents.isEmpty() && cell->contents[0].value.get(s) ? tableEditNarrow(s) : "-";
    }
  }
  return out;
}

/// The merged ranges as "top,left-bottom,right" separated by blanks.
inline std::string mergeTexts(const ZaDbLinkedTableData* data) {
  std::string out;
  for (const ZaCellRange& r : data->tableDataImpl()->mergedRanges) {
    if (!out.empty()) out += " ";
    out += std::to_string(r.topRow) + "," + std::to_string(r.leftColumn) + "-" + std::to_string(r.bottomRow) + "," +
           std::to_string(r.rightColumn);
  }
  return out;
}

inline void setMerges(ZaDbLinkedTableData* data, std::initializer_list<ZaCellRange> ranges) {
  ZaArray<ZaCellRange>& merged = data->tableDataImpl()->mergedRanges;
  merged.setLogicalLength(0);
  for (const ZaCellRange& r : ranges) merged.append(r);
}
