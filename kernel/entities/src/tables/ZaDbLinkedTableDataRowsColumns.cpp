// The grid's shape: rows and columns appended, inserted and deleted, with
// the merged ranges moved along with the cells they cover and the formulas
// told about the move.
#include "entities/tables/ZaDbLinkedTableData.h"

#include <cstdint>

#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

namespace zadb_ltdrc {
/// Refuses a count below 1 and a grid that would hold more cells than a
/// table may.
void checkGrowth(const ZaDbLinkedTableDataImpl* d, int count, bool rows) {
  if (count < 1) throw ZaError(eInvalidInput);
  const std::uint64_t r = std::uint64_t(d->rows()) + (rows ? std::uint64_t(count) : 0u);
  const std::uint64_t c = std::uint64_t(d->columns()) + (rows ? 0u : std::uint64_t(count));
  if (r * (c == 0 ? 1 : c) > ZaDbLinkedTableDataImpl::kMaxCells) throw ZaError(eInvalidInput);
}

/// A new row: empty cells, the row format kind and the "_DATA" style when
/// the grid's table style has one.
ZaRowData newRow(const ZaDbLinkedTableDataImpl* d) {
  ZaRowData row;
  row.cells.setLogicalLength(unsigned(d->columns()));
  row.tableFormat.formatKind = 2;
  row.height = 0.0;
  if (d->tableStyleId.isNull()) return row;
  try {
    if (ZaSmartPtr<ZaDbTableStyle> style = d->heldTableStyle())
      row.cellStyleId = std::uint32_t(style->cellStyleId(ZaDbFileLiterals::kCellStyleData));
  } catch (const ZaError&) {
    // A style that does not open leaves the new rows without a style.
  }
  return row;
}

ZaColumnData newColumn() {
  ZaColumnData column;
  column.tableFormat.formatKind = 3;
  column.width = 1.0;
  return column;
}

/// Ranges at or after `index` move by `count`; a range that crosses the
/// insertion line grows by it, so that it keeps covering its cells.
void shiftForInsert(ZaArray<ZaCellRange>& ranges, int index, int count, bool rows) {
  for (ZaCellRange& r : ranges) {
    int& first = rows ? r.topRow : r.leftColumn;
    int& last = rows ? r.bottomRow : r.rightColumn;
    if (first >= index) {
      first += count;
      last += count;
    } else if (last >= index) {
      last += count;
    }
  }
}

/// Ranges after the deleted block move up; a range that loses cells keeps
/// the ones left (starting at `index` when its first ones went); one left
/// without cells goes.
void shiftForDelete(ZaArray<ZaCellRange>& ranges, int index, int count, int remaining, bool rows) {
  for (unsigned i = ranges.length(); i-- > 0;) {
    ZaCellRange& r = ranges[i];
    int& first = rows ? r.topRow : r.leftColumn;
    int& last = rows ? r.bottomRow : r.rightColumn;
    if (last < index) continue;
    if (first >= index + count) {
      first -= count;
      last -= count;
      continue;
    }
    last = last - count < index ? index - 1 : last - count;
    if (first > index) first = index;
    if (first >= remaining || last < first) ranges.removeAt(i);
  }
}

void checkDelete(int index, int count, int total) {
  if (index < 0 || index >= total || count < 1 || (index == 0 && count >= total)) throw ZaError(eInvalidInput);
}
}  // namespace zadb_ltdrc

int ZaDbLinkedTableData::appendRow(int count) {
  ZaDbLinkedTableDataImpl* d = tableDataImpl();
  zadb_ltdrc::checkGrowth(d, count, true);
  assertWriteEnabled();
  const int first = d->rows();
  const ZaRowData row = zadb_ltdrc::newRow(d);
  for (int i = 0; i < count; ++i) d->rowArray.append(row);
  return first;
}

int ZaDbLinkedTableData::insertRow(int row, int count) {
  ZaDbLinkedTableDataImpl* d = tableDataImpl();
  zadb_ltdrc::checkGrowth(d, count, true);
  if (!canInsert(row, true)) throw ZaError(eInvalidInput);
  if (row < 0 || row >= numRows()) return appendRow(count);
  assertWriteEnabled();
  const ZaRowData model = zadb_ltdrc::newRow(d);
  for (int i = 0; i < count; ++i) d->rowArray.insertAt(unsigned(row), model);
  zadb_ltdrc::shiftForInsert(d->mergedRanges, row, count, true);
  d->correctFormulas(row, count, true);
  return row;
}

void ZaDbLinkedTableData::deleteRow(int row, int count) {
  ZaDbLinkedTableDataImpl* d = tableDataImpl();
  zadb_ltdrc::checkDelete(row, count, d->rows());
  assertWriteEnabled();
  const int removed = count > d->rows() - row ? d->rows() - row : count;
  for (int i = 0; i < removed; ++i) d->rowArray.removeAt(unsigned(row));
  zadb_ltdrc::shiftForDelete(d->mergedRanges, row, removed, d->rows(), true);
  d->correctFormulas(row, -count, true);
}

int ZaDbLinkedTableData::appendColumn(int count) {
  ZaDbLinkedTableDataImpl* d = tableDataImpl();
  zadb_ltdrc::checkGrowth(d, count, false);
  assertWriteEnabled();
  const int first = d->columns();
  for (int i = 0; i < count; ++i) {
    d->columnArray.append(zadb_ltdrc::newColumn());
    for (ZaRowData& r : d->rowArray) r.cells.append(ZaCellData());
  }
  return first;
}

int ZaDbLinkedTableData::insertColumn(int column, int count) {
  ZaDbLinkedTableDataImpl* d = tableDataImpl();
  zadb_ltdrc::checkGrowth(d, count, false);
  if (!canInsert(column, false)) throw ZaError(eInvalidInput);
  if (column < 0 || column >= numColumns()) return appendColumn(count);
  if (d->columnArray.length() < unsigned(column)) throw ZaError(eInvalidIndex);
  for (const ZaRowData& r : d->rowArray)
    if (r.cells.length() < unsigned(column)) throw ZaError(eInvalidIndex);
  assertWriteEnabled();
  for (int i = 0; i < count; ++i) {
    d->columnArray.insertAt(unsigned(column), zadb_ltdrc::newColumn());
    for (ZaRowData& r : d->rowArray) r.cells.insertAt(unsigned(column), ZaCellData());
  }
  zadb_ltdrc::shiftForInsert(d->mergedRanges, column, count, false);
  d->correctFormulas(column, count, false);
  return column;
}

void ZaDbLinkedTableData::deleteColumn(int column, int count) {
  ZaDbLinkedTableDataImpl* d = tableDataImpl();
  zadb_ltdrc::checkDelete(column, count, d->columns());
  for (const ZaRowData& r : d->rowArray)
    if (r.cells.length() <= unsigned(column)) throw ZaError(eInvalidIndex);
  assertWriteEnabled();
  const int removed = count > d->columns() - column ? d->columns() - column : count;
  for (ZaRowData& r : d->rowArray)
    for (int i = 0; i < removed && unsigned(column) < r.cells.length(); ++i) r.cells.removeAt(unsigned(column));
  for (int i = 0; i < removed && unsigned(column) < d->columnArray.length(); ++i)
    d->columnArray.removeAt(unsigned(column));
  zadb_ltdrc::shiftForDelete(d->mergedRanges, column, removed, d->columns(), false);
  d->correctFormulas(column, -count, false);
}

bool ZaDbLinkedTableData::canInsert(int index, bool row) const {
  assertReadEnabled();
  ZaDbLinkedTableDataImpl* d = tableDataImpl();
  const int total = row ? d->rows() : d->columns();
  if (index <= 0 || index >= total) return true;
  const int across = row ? d->columns() : d->rows();
  for (int k = 0; k < across; ++k) {
    int r = row ? index : k;
    int c = row ? k : index;
    // An anchor before the insertion line means the line runs through a
    // linked range.
    if (d->getMainLinkedCell(r, c) && (row ? r : c) < index) return false;
  }
  return true;
}
