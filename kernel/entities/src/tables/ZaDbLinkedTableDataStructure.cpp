// The table grid's structure: its size, rows and columns appended, inserted
// and deleted with the merged ranges following the cells they cover, the
// checks that guard linked ranges, and the copy of cells from another grid.
#include "entities/tables/ZaDbLinkedTableData.h"

#include <algorithm>
#include <cstdint>

#include "entities/fields/ZaDbField.h"
#include "entities/tables/ZaDbTableContent.h"
#include "runtime/rx/ZaError.h"

namespace zadb_ltdstruct {
/// `v + d` kept inside the int range: merged ranges read from a file may
/// hold any number.
int shifted(int v, std::int64_t d) {
  const std::int64_t r = std::int64_t(v) + d;
  return int(std::clamp<std::int64_t>(r, INT32_MIN, INT32_MAX));
}

/// Whether a grid of that size stays within what a table may hold.
bool fits(std::int64_t rows, std::int64_t columns) {
  return rows >= 0 && columns >= 0 && rows * columns <= std::int64_t(ZaDbLinkedTableDataImpl::kMaxCells) &&
         rows <= std::int64_t(ZaDbLinkedTableDataImpl::kMaxCells) &&
         columns <= std::int64_t(ZaDbLinkedTableDataImpl::kMaxCells);
}

/// The "_DATA" cell style's id when the grid's table style opens as one.
std::uint32_t dataStyleId(const ZaDbLinkedTableDataImpl* d) {
  if (d->tableStyleId.isNull()) return 0;
  ZaSmartPtr<ZaDbTableStyle> style = ZaDbTableStyle::cast(d->tableStyleId.openObject(ZaDb::kForRead).get());
  return style ? std::uint32_t(style->cellStyleId(L"_DATA")) : 0u;
}

ZaRowData newRow(const ZaDbLinkedTableDataImpl* d) {
  ZaRowData row;
  row.cells.setLogicalLength(unsigned(d->numColumns()));
  row.tableFormat.formatKind = 2;
  row.cellStyleId = dataStyleId(d);
  return row;
}

ZaColumnData newColumn() {
  ZaColumnData column;
  column.tableFormat.formatKind = 3;
  return column;
}

/// Where a row (or column) index goes after `count` were inserted at
/// `at`: ranges holding the insertion point grow, those after it move.
void insertIntoRanges(ZaArray<ZaCellRange>& ranges, int at, int count, bool isRow) {
  for (ZaCellRange& r : ranges) {
    int& first = isRow ? r.topRow : r.leftColumn;
    int& last = isRow ? r.bottomRow : r.rightColumn;
    if (first >= at) first = shifted(first, count);
    if (last >= at) last = shifted(last, count);
  }
}

/// The ranges after `count` rows (or columns) at `at` were removed: each
/// keeps the cells that remain, and goes when none remains.
void deleteFromRanges(ZaArray<ZaCellRange>& ranges, int at, int count, bool isRow) {
  const std::int64_t end = std::int64_t(at) + count;
  for (unsigned i = ranges.length(); i-- > 0;) {
    ZaCellRange& r = ranges[i];
    int& first = isRow ? r.topRow : r.leftColumn;
    int& last = isRow ? r.bottomRow : r.rightColumn;
    const int newFirst = first < at ? first : (first >= end ? shifted(first, -count) : at);
    const int newLast = last < at ? last : (last >= end ? shifted(last, -count) : at - 1);
    if (newLast < newFirst) {
      ranges.removeAt(i);
      continue;
    }
    first = newFirst;
    last = newLast;
  }
}

/// The range with negative or crossed corners is no range.
bool isValidRange(const ZaCellRange& r) {
  return r.topRow >= 0 && r.leftColumn >= 0 && r.topRow <= r.bottomRow && r.leftColumn <= r.rightColumn;
}
}  // namespace zadb_ltdstruct

using namespace zadb_ltdstruct;

// --- Size ------------------------------------------------------------------------

void ZaDbLinkedTableDataImpl::setSize(int rows, int cols) {
  if (!fits(rows, cols)) throw ZaError(eInvalidInput);
  if ((rows < numRows() || cols < numColumns()) && !mergedRanges.isEmpty()) mergedRanges.setLogicalLength(0);
  columnArray.setLogicalLength(unsigned(cols));
  for (ZaColumnData& c : columnArray) c.tableFormat.formatKind = 3;
  rowArray.setLogicalLength(unsigned(rows));
  for (ZaRowData& r : rowArray) {
    r.cells.setLogicalLength(unsigned(cols));
    r.tableFormat.formatKind = 2;
  }
}

void ZaDbLinkedTableData::setSize(int rows, int columns) {
  assertWriteEnabled();
  tableDataImpl()->setSize(rows, columns);
}

void ZaDbLinkedTableData::clear() {
  assertWriteEnabled();
  ZaDbLinkedTableDataImpl* d = tableDataImpl();
  d->rowArray.setLogicalLength(0);
  d->columnArray.setLogicalLength(0);
  d->fieldIdArray.setLogicalLength(0);
  d->mergedRanges.setLogicalLength(0);
}

// --- Rows --------------------------------------------------------------------------

int ZaDbLinkedTableData::appendRow(int count) {
  if (count < 1) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  ZaDbLinkedTableDataImpl* d = tableDataImpl();
  const int first = d->numRows();
  if (!fits(std::int64_t(first) + count, d->numColumns())) throw ZaError(eInvalidInput);
  const ZaRowData row = newRow(d);
  for (int i = 0; i < count; ++i) d->rowArray.append(row);
  return first;
}

int ZaDbLinkedTableData::insertRow(int row, int count) {
  if (count < 1 || !canInsert(row, true)) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  ZaDbLinkedTableDataImpl* d = tableDataImpl();
  if (row < 0 || row >= d->numRows()) return appendRow(count);
  if (!fits(std::int64_t(d->numRows()) + count, d->numColumns())) throw ZaError(eInvalidInput);
  const ZaRowData model = newRow(d);
  for (int i = 0; i < count; ++i) d->rowArray.insertAt(unsigned(row), model);
  insertIntoRanges(d->mergedRanges, row, count, true);
  d->correctFormulas(row, count, true);
  return row;
}

void ZaDbLinkedTableData::deleteRow(int row, int count) {
  assertWriteEnabled();
  ZaDbLinkedTableDataImpl* d = tableDataImpl();
  const int rows = d->numRows();
  if (row < 0 || row >= rows || count < 1 || (row == 0 && count >= rows)) throw ZaError(eInvalidInput);
  const int removed = std::min(count, rows - row);
  for (int i = 0; i < removed; ++i) d->rowArray.removeAt(unsigned(row));
  deleteFromRanges(d->mergedRanges, row, removed, true);
  d->correctFormulas(row, -count, true);
}

// --- Columns -----------------------------------------------------------------------

int ZaDbLinkedTableData::appendColumn(int count) {
  if (count < 1) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  ZaDbLinkedTableDataImpl* d = tableDataImpl();
  const int first = d->numColumns();
  if (!fits(d->numRows(), std::int64_t(first) + count)) throw ZaError(eInvalidInput);
  for (int i = 0; i < count; ++i) {
    d->columnArray.append(newColumn());
    for (ZaRowData& r : d->rowArray) r.cells.append(ZaCellData());
  }
  return first;
}

int ZaDbLinkedTableData::insertColumn(int column, int count) {
  if (count < 1 || !canInsert(column, false)) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  ZaDbLinkedTableDataImpl* d = tableDataImpl();
  if (column < 0 || column >= d->numColumns()) return appendColumn(count);
  if (!fits(d->numRows(), std::int64_t(d->numColumns()) + count)) throw ZaError(eInvalidInput);
  for (const ZaRowData& r : d->rowArray)
    if (int(r.cells.length()) < column) throw ZaError(eInvalidIndex);
  for (int i = 0; i < count; ++i) {
    d->columnArray.insertAt(unsigned(column), newColumn());
    for (ZaRowData& r : d->rowArray) r.cells.insertAt(unsigned(column), ZaCellData());
  }
  insertIntoRanges(d->mergedRanges, column, count, false);
  d->correctFormulas(column, count, false);
  return column;
}

void ZaDbLinkedTableData::deleteColumn(int column, int count) {
  assertWriteEnabled();
  ZaDbLinkedTableDataImpl* d = tableDataImpl();
  const int columns = d->numColumns();
  if (column < 0 || column >= columns || count < 1 || (column == 0 && count >= columns)) throw ZaError(eInvalidInput);
  const int removed = std::min(count, columns - column);
  for (ZaRowData& r : d->rowArray)
    if (int(r.cells.length()) < column + removed) throw ZaError(eInvalidIndex);
  for (int i = 0; i < removed; ++i) {
    for (ZaRowData& r : d->rowArray) r.cells.removeAt(unsigned(column));
    if (unsigned(column) < d->columnArray.length()) d->columnArray.removeAt(unsigned(column));
  }
  deleteFromRanges(d->mergedRanges, column, removed, false);
  d->correctFormulas(column, -count, false);
}

// --- Checks ------------------------------------------------------------------------

bool ZaDbLinkedTableDataImpl::canInsertRow(int row, int cols) {
  for (int c = 0; c < cols; ++c) {
    int r = row, k = c;
    if (getMainLinkedCell(r, k) && r < row) return false;
  }
  return true;
}

bool ZaDbLinkedTableDataImpl::canInsertCol(int col, int rows) {
  for (int r = 0; r < rows; ++r) {
    int i = r, k = col;
    if (getMainLinkedCell(i, k) && k < col) return false;
  }
  return true;
}

bool ZaDbLinkedTableDataImpl::canDelete(int row, int col) const {
  const ZaCellData* cell = getCell(row, col);
  if (!cell) return true;
  if (cell->state & (ZaDb::kCellStateContentLocked | ZaDb::kCellStateContentReadOnly)) return false;
  return cell->contents.isEmpty();
}

bool ZaDbLinkedTableDataImpl::canDeleteRow(int row, int cols) const {
  for (int c = 0; c < cols; ++c)
    if (!canDelete(row, c)) return false;
  return true;
}

bool ZaDbLinkedTableDataImpl::canDeleteCol(int col, int rows) const {
  for (int r = 0; r < rows; ++r)
    if (!canDelete(r, col)) return false;
  return true;
}

bool ZaDbLinkedTableData::canInsert(int index, bool row) const {
  assertReadEnabled();
  ZaDbLinkedTableDataImpl* d = tableDataImpl();
  const int count = row ? d->numRows() : d->numColumns();
  if (index <= 0 || index >= count) return true;
  return row ? d->canInsertRow(index, d->numColumns()) : d->canInsertCol(index, d->numRows());
}

bool ZaDbLinkedTableData::canDelete(int index, int count, bool row) const {
  assertReadEnabled();
  const ZaDbLinkedTableDataImpl* d = tableDataImpl();
  const int lines = row ? d->numRows() : d->numColumns();
  const int across = row ? d->numColumns() : d->numRows();
  if (lines == 1) return false;
  // Only the lines that exist are looked at: the count may reach past them.
  const std::int64_t end = std::min<std::int64_t>(std::int64_t(index) + count, lines);
  for (std::int64_t i = std::max(index, 0); i < end; ++i)
    for (int k = 0; k < across; ++k)
      if (row ? d->isLinkedCell(int(i), k) : d->isLinkedCell(k, int(i))) return false;
  return true;
}

// --- Resizing for a copy ----------------------------------------------------------

namespace zadb_ltdstruct {
/// `count` rows (columns) after `last` through the grid's inheriting
/// insertion, so that they take the formats of the line at `last`; a grid
/// that keeps no formats inserts plain ones.
void growAfter(ZaDbLinkedTableData* data, int last, int count, bool isRow) {
  if (ZaDbFormattedTableData* f = ZaDbFormattedTableData::cast(data)) {
    if (isRow) f->insertRowAndInherit(last + 1, last, count);
    else f->insertColumnAndInherit(last + 1, last, count);
    return;
  }
  if (isRow) data->insertRow(last + 1, count);
  else data->insertColumn(last + 1, count);
}
}  // namespace zadb_ltdstruct

void ZaDbLinkedTableDataImpl::resize(const ZaCellRange& source, const ZaCellRange& target, ZaDbLinkedTableData* data) {
  ZaDbLinkedTableDataImpl* d = data->tableDataImpl();
  const std::int64_t rowGap = std::int64_t(source.bottomRow - source.topRow) - (target.bottomRow - target.topRow);
  const std::int64_t colGap =
      std::int64_t(source.rightColumn - source.leftColumn) - (target.rightColumn - target.leftColumn);
  if (rowGap > 0) {
    if (!fits(d->numRows() + rowGap, d->numColumns())) throw ZaError(eInvalidInput);
    growAfter(data, target.bottomRow, int(rowGap), true);
  }
  if (colGap > 0) {
    if (!fits(d->numRows(), d->numColumns() + colGap)) throw ZaError(eInvalidInput);
    growAfter(data, target.rightColumn, int(colGap), false);
  }
  // Surplus columns go from the right edge of the target range, each only
  // where none of its cells is locked or holds something.
  for (std::int64_t i = 0; i < -colGap; ++i) {
    const int column = target.rightColumn - int(i);
    if (column <= 0 || column >= d->numColumns() || !d->canDeleteCol(column, d->numRows())) break;
    data->deleteColumn(column, 1);
  }
}

// --- Copying cells ------------------------------------------------------------------

namespace zadb_ltdstruct {
using Option = std::uint32_t;

bool skippedByStyle(const ZaDbLinkedTableDataImpl* s, int row, int column, Option option) {
  if (!(option & (ZaDb::kTableCopySkipTitleHeaderCells | ZaDb::kTableCopySkipDataCells))) return false;
  const ZaString name = s->cellStyle(row, column, true);
  if ((option & ZaDb::kTableCopySkipTitleHeaderCells) && (name == ZaString(L"_TITLE") || name == ZaString(L"_HEADER")))
    return true;
  return (option & ZaDb::kTableCopySkipDataCells) && name == ZaString(L"_DATA");
}

/// A copy of the source's field with its children, in the source field's
/// database; the null id when the field does not open.
ZaDbObjectId copiedField(const ZaDbObjectId& id) {
  if (id.isNull()) return id;
  ZaDbFieldPtr field = ZaDbField::cast(id.openObject(ZaDb::kForRead).get());
  ZaDbFieldPtr copy = field ? copyFieldWithChild(field, true) : ZaDbFieldPtr();
  return copy ? copy->objectId() : ZaDbObjectId();
}

void copyContent(const ZaCellContent& from, ZaCellContent& to, Option option) {
  switch (from.contentType) {
    case ZaCellContent::kBlock:
      if (!(option & ZaDb::kTableCopySkipBlockContents)) to = from;
      break;
    case ZaCellContent::kField: {
      const bool noId = from.objectId.isNull();
      if ((option & ZaDb::kTableCopySkipFieldsWithoutId) && (noId || (option & ZaDb::kTableCopySkipAllFields))) break;
      to = from;
      // A content naming no field keeps its cached value and names none.
      to.objectId = copiedField(from.objectId);
      break;
    }
    default:
      if (!(option & ZaDb::kTableCopySkipValues)) to.value = from.value;
      break;
  }
  if (!(option & ZaDb::kTableCopySkipContentFormats)) to.contentFormat = from.contentFormat;
}

void copyContents(const ZaCellData& from, ZaCellData& to, Option option) {
  if (option & ZaDb::kTableCopySkipContents) return;
  if ((to.state & ZaDb::kCellStateContentModifiedAfterUpdate) && !(option & ZaDb::kTableCopyForceContents)) return;
  to.contents.setLogicalLength(from.contents.length());
  for (unsigned k = 0; k < from.contents.length(); ++k) copyContent(from.contents[k], to.contents[k], option);
  to.state &= ~std::uint32_t(ZaDb::kCellStateContentModifiedAfterUpdate);
}

void copyCell(const ZaCellData& from, ZaCellData& to, Option option) {
  copyContents(from, to, option);
  if (!(option & ZaDb::kTableCopySkipLinks) && (from.state & ZaDb::kCellStateLinked)) {
    to.linkFlags = from.linkFlags;
    to.dataLinkId = from.dataLinkId;
    to.linkedRowCount = from.linkedRowCount;
    to.linkedColumnCount = from.linkedColumnCount;
    to.linkExtra = from.linkExtra;
    to.state |= ZaDb::kCellStateLinked;
  }
  if (!(option & ZaDb::kTableCopySkipCellStyles)) to.cellStyleId = from.cellStyleId;
  const bool formatFree = !(to.state & ZaDb::kCellStateFormatModifiedAfterUpdate) || (option & ZaDb::kTableCopyForceFormats);
  if (formatFree && !(option & ZaDb::kTableCopySkipFormats)) {
    to.tableFormat = from.tableFormat;
    to.state &= ~std::uint32_t(ZaDb::kCellStateFormatModifiedAfterUpdate);
  }
  if (!(option & ZaDb::kTableCopySkipStates)) to.state = from.state;
}

void copyRowLevel(const ZaRowData& from, ZaRowData& to, Option option) {
  if (to.cellStyleId == 0 && from.cellStyleId != 0) {
    to.cellStyleId = from.cellStyleId;
    to.tableFormat = from.tableFormat;
  }
  if (option & ZaDb::kTableCopyRowHeights) to.height = from.height;
}

/// The source's merged ranges that start inside the copied range, moved by
/// the offset of the target range.
void copyMerges(const ZaDbLinkedTableDataImpl& s, ZaDbLinkedTableDataImpl* d, const ZaCellRange& from,
                const ZaCellRange& to) {
  for (const ZaCellRange& m : s.mergedRanges) {
    if (m.topRow < from.topRow || m.topRow > from.bottomRow || m.leftColumn < from.leftColumn ||
        m.leftColumn > from.rightColumn)
      continue;
    const std::int64_t dr = std::int64_t(to.topRow) - from.topRow, dc = std::int64_t(to.leftColumn) - from.leftColumn;
    d->mergedRanges.append({shifted(m.topRow, dr), shifted(m.leftColumn, dc), shifted(m.bottomRow, dr),
                            shifted(m.rightColumn, dc)});
  }
}

/// Whether the target range has the source's shape and lies in the grid.
bool copyFits(const ZaDbLinkedTableDataImpl* d, const ZaCellRange& from, const ZaCellRange& to) {
  const std::int64_t nr = std::int64_t(from.bottomRow) - from.topRow + 1;
  const std::int64_t nc = std::int64_t(from.rightColumn) - from.leftColumn + 1;
  return d->numRows() > 0 && std::int64_t(to.bottomRow) - to.topRow + 1 == nr &&
         std::int64_t(to.rightColumn) - to.leftColumn + 1 == nc && to.topRow + nr <= d->numRows() &&
         to.leftColumn + nc <= d->numColumns();
}
}  // namespace zadb_ltdstruct

void ZaDbLinkedTableDataImpl::copyCells(const ZaDbLinkedTableDataImpl& s, std::uint32_t option,
                                        const ZaCellRange& from, const ZaCellRange& to) {
  // Only the source cells that exist are visited: the range may reach past
  // the source grid.
  const int lastRow = std::min(from.bottomRow, s.numRows() - 1);
  const int lastColumn = std::min(from.rightColumn, s.numColumns() - 1);
  for (int i = from.topRow; i <= lastRow; ++i) {
    const int t = shifted(to.topRow, std::int64_t(i) - from.topRow);
    for (int j = from.leftColumn; j <= lastColumn; ++j) {
      const int u = shifted(to.leftColumn, std::int64_t(j) - from.leftColumn);
      const ZaCellData* source = s.getCell(i, j);
      ZaCellData* target = getCell(t, u);
      if (!source || !target || skippedByStyle(&s, i, j, option)) continue;
      copyCell(*source, *target, option);
    }
    if (const ZaRowData* fromRow = s.getRow(i); fromRow && getRow(t)) copyRowLevel(*fromRow, *getRow(t), option);
  }
  if (option & ZaDb::kTableCopyColumnWidths)
    for (int j = from.leftColumn; j <= lastColumn; ++j) {
      const ZaColumnData* c = s.getColumnData(j);
      ZaColumnData* target = getColumnData(shifted(to.leftColumn, std::int64_t(j) - from.leftColumn));
      if (c && target) target->width = c->width;
    }
  if (!(option & ZaDb::kTableCopySkipMerges)) copyMerges(s, this, from, to);
}

void ZaDbLinkedTableDataImpl::copyFrom(const ZaDbLinkedTableData* source, std::uint32_t option, const ZaCellRange& from,
                                       const ZaCellRange& to, ZaCellRange* out, ZaDbLinkedTableData* resizer) {
  if (!source) throw ZaError(eNullObjectPointer);
  if (!isValidRange(from) || !isValidRange(to)) throw ZaError(eInvalidInput);
  if (!copyFits(this, from, to)) {
    if (!(option & ZaDb::kTableCopyExpandTarget)) return;
    if (resizer) resize(from, to, resizer);
    else
      setSize(int(std::min<std::int64_t>(std::int64_t(to.topRow) + from.bottomRow - from.topRow + 1, INT32_MAX)),
              int(std::min<std::int64_t>(std::int64_t(to.leftColumn) + from.rightColumn - from.leftColumn + 1,
                                         INT32_MAX)));
  }
  if (out) *out = to;
  const ZaDbLinkedTableDataImpl* s = source->tableDataImpl();
  // A grid copied onto itself reads from a snapshot, so that cells already
  // written are not read again.
  if (s == this) {
    ZaDbLinkedTableDataImpl snapshot;
    snapshot.tableStyleId = tableStyleId;
    snapshot.rowArray = rowArray;
    snapshot.columnArray = columnArray;
    snapshot.mergedRanges = mergedRanges;
    return copyCells(snapshot, option, from, to);
  }
  copyCells(*s, option, from, to);
}

void ZaDbLinkedTableData::copyFrom(const ZaDbLinkedTableData* source, ZaDb::TableCopyOption option) {
  assertWriteEnabled();
  if (!source) throw ZaError(eNullObjectPointer);
  ZaDbLinkedTableDataImpl* d = tableDataImpl();
  const ZaDbLinkedTableDataImpl* s = source->tableDataImpl();
  d->tableFormat = s->tableFormat;
  d->tableStyleId = s->tableStyleId;
  if (s->numRows() == 0 || s->numColumns() == 0) return;
  const ZaCellRange whole{0, 0, s->numRows() - 1, s->numColumns() - 1};
  d->copyFrom(source, option, whole, whole, nullptr, nullptr);
}

void ZaDbLinkedTableData::copyFrom(const ZaDbLinkedTableData* source, ZaDb::TableCopyOption option,
                                   const ZaCellRange& sourceRange, const ZaCellRange& targetRange,
                                   ZaCellRange* outRange) {
  assertWriteEnabled();
  tableDataImpl()->copyFrom(source, option, sourceRange, targetRange, outRange, nullptr);
}
