// Rows and columns inserted with the formats of a row or column that is
// already there: the insertion goes through the grid's own (virtual)
// insertRow and insertColumn, then the new cells copy the source's format
// records and cell styles, one empty content per source content with that
// content's format, and the source's merges that stay inside it.
#include "entities/tables/ZaDbTableContent.h"
#include "runtime/rx/ZaError.h"

namespace zadb_tinherit {
/// The source after the insertion: at or after the first new index it is
/// the one right behind the new block, and one further after an insertion
/// at 0; -1 when there is none.
int shiftedSource(int inheritFrom, int first, int count, int oldTotal, int newTotal) {
  if (inheritFrom < 0 || inheritFrom >= oldTotal) return -1;
  if (inheritFrom >= first) inheritFrom = first + count + (first == 0 ? 1 : 0);
  return inheritFrom < newTotal ? inheritFrom : -1;
}

/// The formats of one cell, with an empty content per content; values,
/// fields, blocks and other data stay behind.
void inheritCell(const ZaCellData& source, ZaCellData& target) {
  for (const ZaCellContent& c : source.contents) {
    ZaCellContent empty;
    empty.contentFormat = c.contentFormat;
    target.contents.append(empty);
  }
  target.tableFormat = source.tableFormat;
  target.cellStyleId = source.cellStyleId;
}
}  // namespace zadb_tinherit

int ZaDbFormattedTableData::insertRowAndInherit(int row, int inheritFrom, int count) {
  if (count < 1) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  const int oldRows = numRows();
  const int first = insertRow(row, count);
  const int source = zadb_tinherit::shiftedSource(inheritFrom, first, count, oldRows, numRows());
  if (source < 0) return first;
  // Copies: the grid's arrays may move while records are written.
  ZaDbFormattedTableDataImpl* d = formattedImpl();
  const ZaRowData from = *d->getRow(source);
  for (int r = first; r < first + count; ++r) {
    ZaRowData* to = d->getRow(r);
    to->height = from.height;
    to->tableFormat = from.tableFormat;
    to->cellStyleId = from.cellStyleId;
    for (unsigned j = 0; j < to->cells.length() && j < from.cells.length(); ++j)
      zadb_tinherit::inheritCell(from.cells[j], to->cells[j]);
  }
  for (int j = 0; j < d->columns();) {
    const ZaCellRange m = d->getMergeRange(source, j);
    if (m == ZaCellRange() || m.topRow != source || m.bottomRow != source) {
      ++j;
      continue;
    }
    for (int r = first; r < first + count; ++r) d->merge(ZaCellRange{r, m.leftColumn, r, m.rightColumn});
    j = m.rightColumn + 1;
  }
  return first;
}

int ZaDbFormattedTableData::insertColumnAndInherit(int column, int inheritFrom, int count) {
  if (count < 1) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  const int oldColumns = numColumns();
  const int first = insertColumn(column, count);
  const int source = zadb_tinherit::shiftedSource(inheritFrom, first, count, oldColumns, numColumns());
  if (source < 0) return first;
  ZaDbFormattedTableDataImpl* d = formattedImpl();
  const ZaColumnData from = *d->getColumnData(source);
  for (int c = first; c < first + count; ++c) {
    ZaColumnData* to = d->getColumnData(c);
    to->width = from.width;
    to->tableFormat = from.tableFormat;
    to->cellStyleId = from.cellStyleId;
  }
  for (int r = 0; r < d->rows(); ++r) {
    const ZaCellData* cell = d->getCell(r, source);
    if (!cell) continue;
    const ZaCellData sourceCell = *cell;
    for (int c = first; c < first + count; ++c)
      if (ZaCellData* to = d->getCell(r, c)) zadb_tinherit::inheritCell(sourceCell, *to);
  }
  for (int r = 0; r < d->rows();) {
    const ZaCellRange m = d->getMergeRange(r, source);
    if (m == ZaCellRange() || m.leftColumn != source || m.rightColumn != source) {
      ++r;
      continue;
    }
    for (int c = first; c < first + count; ++c) d->merge(ZaCellRange{m.topRow, c, m.bottomRow, c});
    r = m.bottomRow + 1;
  }
  return first;
}
