// Cell ranges of a table grid bound to data links: binding and unbinding,
// finding a cell's link and range, and updating in either direction. An
// update from the source fits the grid to the size of the link's content
// (reusing empty rows and columns where the data needs them, deleting only
// wholly empty ones) and copies the content in; an update towards the
// source copies the linked range into the content.
#include <algorithm>

#include "database/database/ZaDbDatabase.h"
#include "entities/tables/ZaDbDataLink.h"
#include "entities/tables/ZaDbTableContent.h"
#include "runtime/rx/ZaError.h"

namespace zadb_ltd_links {
constexpr std::uint32_t kLinkedState = ZaDb::kCellStateLinked | ZaDb::kCellStateContentLocked;
constexpr std::uint32_t kAnchorFlags = 3;

ZaSmartPtr<ZaDbDataLink> openLink(const ZaDbObjectId& id, ZaDb::OpenMode mode) {
  const ZaSmartPtr<ZaDbObject> object = id.safeOpenObject(mode);
  ZaSmartPtr<ZaDbDataLink> link = ZaDbDataLink::cast(object.get());
  if (!link) zaRxThrowNotThatKindOfClass(object.get(), ZaDbDataLink::desc());
  return link;
}

/// The link's content; with `quiet` null when it cannot be opened.
ZaSmartPtr<ZaDbTableContent> openContent(const ZaDbDataLink* link, ZaDb::OpenMode mode, bool quiet) {
  const ZaDbObjectId id = link->contentId();
  ZaSmartPtr<ZaDbObject> object;
  if (quiet) {
    if (id.isNull() || id.openObject(object, mode) != eOk) return ZaSmartPtr<ZaDbTableContent>();
  } else {
    object = id.safeOpenObject(mode);
  }
  ZaSmartPtr<ZaDbTableContent> content = ZaDbTableContent::cast(object.get());
  if (!content && !quiet) zaRxThrowNotThatKindOfClass(object.get(), ZaDbTableContent::desc());
  return content;
}

ZaCellRange rangeOver(int row, int column, int rows, int columns) {
  return ZaCellRange{row, column, row + rows - 1, column + columns - 1};
}

/// The anchor's extent as far as the grid reaches: a file may give any
/// counts, and the walks over a range stay inside the grid.
void clampedExtent(const ZaDbLinkedTableDataImpl* d, int r, int c, const ZaCellData& anchor, int& rows, int& columns) {
  rows = std::clamp(anchor.linkedRowCount, 0, std::max(d->rows() - r, 0));
  columns = std::clamp(anchor.linkedColumnCount, 0, std::max(d->columns() - c, 0));
}

void makeAnchor(ZaCellData& cell, const ZaDbObjectId& linkId) {
  cell.linkFlags = kAnchorFlags;
  cell.dataLinkId = linkId;
  cell.state |= ZaDb::kCellStateLinked;
}

void unlink(ZaCellData& cell) {
  cell.state &= ~kLinkedState;
  cell.linkFlags = 0;
  cell.dataLinkId = ZaDbObjectId();
}

// --- Rows and columns --------------------------------------------------------------

/// A row (column) of empty cells at `at` through the grid's own insertion,
/// with the formats of the one before it where the grid keeps formats.
void insertRow(ZaDbLinkedTableData* data, int at) {
  if (ZaDbFormattedTableData* f = ZaDbFormattedTableData::cast(data)) f->insertRowAndInherit(at, at - 1, 1);
  else data->insertRow(at, 1);
}
void insertColumn(ZaDbLinkedTableData* data, int at) {
  if (ZaDbFormattedTableData* f = ZaDbFormattedTableData::cast(data)) f->insertColumnAndInherit(at, at - 1, 1);
  else data->insertColumn(at, 1);
}

void clearLinkedCell(ZaDbLinkedTableDataImpl* d, int row, int column) {
  ZaCellData* cell = d->getCell(row, column);
  if (!cell) return;
  cell->state &= ~kLinkedState;
  cell->contents.setLogicalLength(0);
}

void clearContents(ZaDbLinkedTableDataImpl* d, int row, int column) {
  if (ZaCellData* cell = d->getCell(row, column)) cell->contents.setLogicalLength(0);
}
}  // namespace zadb_ltd_links

// --- Fitting the grid to the linked data --------------------------------------------

namespace zadb_ltd_links {
/// A range that has never been updated from its source: the new range is
/// laid over the cells right of and below the anchor.
void fitFirstTime(ZaDbLinkedTableData* data, int r, int c, const ZaCellRange& o, const ZaCellRange& n) {
  ZaDbLinkedTableDataImpl* d = data->tableDataImpl();
  if (o.bottomRow == r && o.rightColumn == c) {
    for (int k = c + 1; k <= n.rightColumn; ++k) {
      if (k == d->columns()) insertColumn(data, k);
      else if (!d->isContentEmpty(r, k)) insertColumn(data, k);
    }
    for (int i = r + 1; i <= n.bottomRow; ++i) {
      if (i == d->rows()) insertRow(data, i);
      else if (d->columns() <= n.rightColumn || !d->isRowEmpty(i, n.leftColumn, n.rightColumn)) insertRow(data, i);
    }
    return;
  }
  const int lastColumn = std::max(n.rightColumn, o.rightColumn);
  for (int k = c; k <= lastColumn; ++k) {
    if (k <= n.rightColumn && k == d->columns()) insertColumn(data, k);
    else if (k > o.rightColumn) insertColumn(data, k);
    else if (k < d->columns()) clearContents(d, r, k);
  }
  for (int i = r + 1; i <= std::max(n.bottomRow, o.bottomRow); ++i) {
    if (i == d->rows() && i <= n.bottomRow) {
      insertRow(data, i);
    } else if (i > o.bottomRow) {
      insertRow(data, i);
    } else if (i < d->rows()) {
      for (int k = c; k <= lastColumn && k < d->columns(); ++k) clearContents(d, i, k);
    }
  }
}

/// Shrinks a range that has an extent to the new range; answers whether it
/// did, with the extent counted down by the rows and columns deleted.
bool shrink(ZaDbLinkedTableData* data, int r, int c, int& rows, int& columns, const ZaCellRange& n) {
  ZaDbLinkedTableDataImpl* d = data->tableDataImpl();
  const int mB = r + rows - 1, mR = c + columns - 1;
  for (int k = mR; k > n.rightColumn; --k) {
    for (int i = r; i < r + rows; ++i) clearLinkedCell(d, i, k);
    if (k < d->columns() && d->isColumnEmpty(k, 0, -1)) {
      data->deleteColumn(k, 1);
      --columns;
    }
  }
  bool deleting = true;
  for (int i = mB; i > n.bottomRow; --i) {
    for (int k = c; k < c + columns; ++k) clearLinkedCell(d, i, k);
    deleting = deleting && i < d->rows() && d->isRowEmpty(i, 0, -1);
    if (!deleting) continue;
    data->deleteRow(i, 1);
    --rows;
  }
  return n.rightColumn < mR || n.bottomRow < mB;
}

void grow(ZaDbLinkedTableData* data, int r, int c, int rows, int columns, const ZaCellRange& n) {
  ZaDbLinkedTableDataImpl* d = data->tableDataImpl();
  for (int i = r + rows; i <= n.bottomRow; ++i) {
    if (i == d->rows()) insertRow(data, i);
    else if (!d->isRowEmpty(i, n.leftColumn, std::min(n.rightColumn, d->columns() - 1))) insertRow(data, i);
  }
  for (int k = c + columns; k <= n.rightColumn; ++k) {
    if (k == d->columns()) insertColumn(data, k);
    else if (!d->isColumnEmpty(k, n.topRow, n.bottomRow)) insertColumn(data, k);
  }
}

/// Fits the grid's rows and columns from the old linked range to the new
/// one; the copy that follows fills the range.
void setRangeDataLink(ZaDbLinkedTableData* data, const ZaCellRange& o, const ZaCellRange& n) {
  ZaDbLinkedTableDataImpl* d = data->tableDataImpl();
  if (o == n || n.bottomRow < n.topRow || n.rightColumn < n.leftColumn) return;
  const std::uint64_t rowsNeeded = std::uint64_t(std::max(n.bottomRow + 1, d->rows()));
  const std::uint64_t columnsNeeded = std::uint64_t(std::max(n.rightColumn + 1, d->columns()));
  if (rowsNeeded * columnsNeeded > ZaDbLinkedTableDataImpl::kMaxCells) throw ZaError(eInvalidInput);
  int r = o.topRow, c = o.leftColumn;
  ZaCellData* anchor = d->getMainLinkedCell(r, c);
  if (!anchor) return;
  int rows = 0, columns = 0;
  clampedExtent(d, r, c, *anchor, rows, columns);
  if (rows <= 0 || columns <= 0) return fitFirstTime(data, r, c, o, n);
  if (shrink(data, r, c, rows, columns, n)) {
    if (ZaCellData* a = d->getCell(r, c)) a->state = kLinkedState;
  }
  if (r + rows - 1 < n.bottomRow || c + columns - 1 < n.rightColumn) grow(data, r, c, rows, columns, n);
}
}  // namespace zadb_ltd_links

// --- Copying between the grid and the content -----------------------------------------

namespace zadb_ltd_links {
/// What a copy between the grid and a link's content leaves behind: the
/// other side's cell styles, states, links and merges, and its fields,
/// which belong to their own grid.
constexpr std::uint32_t kLinkCopy = ZaDb::kTableCopySkipCellStyles | ZaDb::kTableCopySkipStates |
                                    ZaDb::kTableCopySkipLinks | ZaDb::kTableCopySkipMerges |
                                    ZaDb::kTableCopySkipAllFields | ZaDb::kTableCopySkipFieldsWithoutId;

/// A field of the source goes over as its cached value, ahead of the
/// grid's copy, which passes fields by; a content changed after the last
/// update stays unless the copy forces contents.
void fieldsAsValues(ZaDbLinkedTableDataImpl* t, int tr, int tc, const ZaDbLinkedTableDataImpl* s,
                    const ZaCellRange& from, std::uint32_t option) {
  for (int i = from.topRow; i <= from.bottomRow; ++i)
    for (int j = from.leftColumn; j <= from.rightColumn; ++j) {
      const ZaCellData* source = s->getCell(i, j);
      ZaCellData* target = t->getCell(tr + i - from.topRow, tc + j - from.leftColumn);
      if (!source || !target) continue;
      if ((target->state & ZaDb::kCellStateContentModifiedAfterUpdate) && !(option & ZaDb::kTableCopyForceContents))
        continue;
      target->contents.setLogicalLength(source->contents.length());
      for (unsigned k = 0; k < source->contents.length(); ++k) {
        if (source->contents[k].contentType != ZaCellContent::kField) continue;
        target->contents[k] = source->contents[k];
        target->contents[k].contentType = ZaCellContent::kValue;
        target->contents[k].objectId = ZaDbObjectId();
      }
    }
}

/// `from` of `s` onto the range of its size at (tr, tc) of `t` through the
/// grid's copy; cells missing on either side are passed over.
void copyRange(ZaDbLinkedTableDataImpl* t, int tr, int tc, const ZaDbLinkedTableDataImpl* s, const ZaCellRange& from,
               std::uint32_t option) {
  const ZaCellRange to{tr, tc, tr + from.bottomRow - from.topRow, tc + from.rightColumn - from.leftColumn};
  fieldsAsValues(t, tr, tc, s, from, option);
  t->copyCells(*s, option | kLinkCopy, from, to);
}

std::uint32_t fromSourceOptions(std::int32_t options) {
  std::uint32_t o = 0;
  if (options & ZaDb::kUpdateOptionSkipFormat) o |= ZaDb::kTableCopySkipFormats | ZaDb::kTableCopySkipContentFormats;
  if (options & ZaDb::kUpdateOptionUpdateRowHeight) o |= ZaDb::kTableCopyRowHeights;
  if (options & ZaDb::kUpdateOptionUpdateColumnWidth) o |= ZaDb::kTableCopyColumnWidths;
  if (options & ZaDb::kUpdateOptionOverwriteModifiedContent) o |= ZaDb::kTableCopyForceContents;
  return o;
}

void copyIntoGrid(ZaDbLinkedTableDataImpl* d, int r, int c, const ZaDbLinkedTableDataImpl* s, std::int32_t options) {
  const int rows = s->rows(), columns = s->columns();
  if (rows > 0 && columns > 0) copyRange(d, r, c, s, rangeOver(0, 0, rows, columns), fromSourceOptions(options));
  if (ZaCellData* anchor = d->getCell(r, c)) {
    anchor->linkFlags = kAnchorFlags;
    anchor->linkedRowCount = rows;
    anchor->linkedColumnCount = columns;
  }
  for (int i = r; i < r + rows; ++i)
    for (int k = c; k < c + columns; ++k)
      if (ZaCellData* cell = d->getCell(i, k)) cell->state = kLinkedState;
}

/// The linked range into the content, which must be large enough to take
/// it; the grid itself stays as it is.
void copyIntoContent(ZaDbLinkedTableDataImpl* s, const ZaCellData& anchor, int r, int c, ZaDbLinkedTableDataImpl* t) {
  int rows = 0, columns = 0;
  clampedExtent(s, r, c, anchor, rows, columns);
  if (rows <= 0 || columns <= 0 || t->rows() < rows || t->columns() < columns) return;
  copyRange(t, 0, 0, s, rangeOver(r, c, rows, columns),
            ZaDb::kTableCopyRowHeights | ZaDb::kTableCopyColumnWidths | ZaDb::kTableCopyForceContents |
                ZaDb::kTableCopyForceFormats);
}

/// The copy of an update between the range anchored at or over (row,
/// column) and its link's content.
void updateDataLink(ZaDbLinkedTableData* data, int row, int column, ZaDb::UpdateDirection direction,
                    std::int32_t options) {
  ZaDbLinkedTableDataImpl* d = data->tableDataImpl();
  int r = row, c = column;
  const ZaCellData* anchor = d->getMainLinkedCell(r, c);
  if (!anchor || anchor->dataLinkId.isNull()) return;
  const ZaSmartPtr<ZaDbDataLink> link = openLink(anchor->dataLinkId, ZaDb::kForRead);
  const ZaSmartPtr<ZaDbTableContent> content = openContent(link.get(), ZaDb::kForWrite, false);
  if (direction == ZaDb::kUpdateDirectionSourceToData) copyIntoGrid(d, r, c, content->tableDataImpl(), options);
  else if (direction == ZaDb::kUpdateDirectionDataToSource) copyIntoContent(d, *anchor, r, c, content->tableDataImpl());
}

/// Asks the link to update from its source; the content's size, or false
/// when the content cannot be opened.
bool refreshFromSource(const ZaDbObjectId& linkId, std::int32_t options, int& rows, int& columns, bool ownOptions) {
  const ZaSmartPtr<ZaDbDataLink> link = openLink(linkId, ZaDb::kForWrite);
  const std::int32_t used = ownOptions ? link->updateOption() : options;
  link->update(ZaDb::kUpdateDirectionSourceToData, ZaDb::UpdateOption(used));
  const ZaSmartPtr<ZaDbTableContent> content = openContent(link.get(), ZaDb::kForRead, !ownOptions);
  if (!content) return false;
  rows = content->numRows();
  columns = content->numColumns();
  return true;
}

void updateTowardsSource(const ZaDbObjectId& linkId, std::int32_t options) {
  openLink(linkId, ZaDb::kForWrite)->update(ZaDb::kUpdateDirectionDataToSource, ZaDb::UpdateOption(options));
}

/// Binds the anchor (row, column) and, with `update`, fills the range from
/// the link's content, fitted from `old`.
void bindAndFill(ZaDbLinkedTableData* data, int row, int column, const ZaDbObjectId& linkId, bool update,
                 const ZaCellRange& old) {
  ZaDbLinkedTableDataImpl* d = data->tableDataImpl();
  makeAnchor(*d->getCell(row, column), linkId);
  if (!update) return;
  int rows = 0, columns = 0;
  refreshFromSource(linkId, 0, rows, columns, true);
  setRangeDataLink(data, old, rangeOver(row, column, rows, columns));
  const std::int32_t options = openLink(linkId, ZaDb::kForRead)->updateOption();
  updateDataLink(data, row, column, ZaDb::kUpdateDirectionSourceToData, options);
}

/// The link id checked: not null and naming a data link.
void checkLinkId(const ZaDbObjectId& linkId) {
  if (linkId.isNull()) throw ZaError(eInvalidInput);
  const ZaSmartPtr<ZaDbObject> object = linkId.safeOpenObject(ZaDb::kForRead);
  if (!object->isKindOf(ZaDbDataLink::desc())) throw ZaError(eNotThatKindOfClass);
}
}  // namespace zadb_ltd_links

// --- The operations ----------------------------------------------------------------------

ZaDbObjectId ZaDbLinkedTableData::getDataLink(int row, int column) const {
  assertReadEnabled();
  ZaDbLinkedTableDataImpl* d = tableDataImpl();
  const ZaCellData* cell = d->getCell(row, column);
  if (!cell || !(cell->state & ZaDb::kCellStateLinked)) return ZaDbObjectId();
  const ZaCellData* anchor = d->getMainLinkedCell(row, column);
  return anchor ? anchor->dataLinkId : ZaDbObjectId();
}

ZaSmartPtr<ZaDbDataLink> ZaDbLinkedTableData::getDataLink(int row, int column, ZaDb::OpenMode mode) const {
  const ZaDbObjectId id = getDataLink(row, column);
  if (id.isNull()) return ZaSmartPtr<ZaDbDataLink>();
  return ZaDbDataLink::cast(id.safeOpenObject(mode).get());
}

int ZaDbLinkedTableData::getDataLink(const ZaCellRange& range, ZaArray<ZaDbObjectId>& ids) const {
  assertReadEnabled();
  const ZaDbLinkedTableDataImpl* d = tableDataImpl();
  if (!d->getCell(range.bottomRow, range.rightColumn) || !d->getCell(range.topRow, range.leftColumn)) return 0;
  for (int i = range.topRow; i <= range.bottomRow; ++i)
    for (int k = range.leftColumn; k <= range.rightColumn; ++k)
      if (const ZaCellData* cell = d->getCell(i, k); cell && cell->linkFlags != 0) ids.append(cell->dataLinkId);
  return int(ids.length());
}

ZaCellRange ZaDbLinkedTableData::getDataLinkRange(int row, int column) const {
  assertReadEnabled();
  ZaDbLinkedTableDataImpl* d = tableDataImpl();
  const ZaCellData* anchor = d->getMainLinkedCell(row, column);
  if (!anchor) return ZaCellRange();
  int rows = 0, columns = 0;
  zadb_ltd_links::clampedExtent(d, row, column, *anchor, rows, columns);
  return zadb_ltd_links::rangeOver(row, column, rows, columns);
}

void ZaDbLinkedTableData::setDataLink(int row, int column, const ZaDbObjectId& linkId, bool update) {
  zadb_ltd_links::checkLinkId(linkId);
  assertWriteEnabled();
  const ZaCellData* cell = tableDataImpl()->getCell(row, column);
  if (!cell) throw ZaError(eInvalidInput);
  if ((cell->state & ZaDb::kCellStateLinked) && cell->dataLinkId.isNull()) return;
  zadb_ltd_links::bindAndFill(this, row, column, linkId, update, ZaCellRange{row, column, row, column});
}

void ZaDbLinkedTableData::setDataLink(const ZaCellRange& range, const ZaDbObjectId& linkId, bool update) {
  zadb_ltd_links::checkLinkId(linkId);
  ZaDbLinkedTableDataImpl* d = tableDataImpl();
  const ZaCellData* top = d->getCell(range.topRow, range.leftColumn);
  const bool relink = top && (top->state & ZaDb::kCellStateLinked) && !top->dataLinkId.isNull();
  for (int i = range.topRow; !relink && i <= range.bottomRow; ++i)
    for (int k = range.leftColumn; k <= range.rightColumn; ++k)
      if (const ZaCellData* cell = d->getCell(i, k); cell && (cell->state & ZaDb::kCellStateLinked)) return;
  assertWriteEnabled();
  ZaCellData* anchor = d->getCell(range.topRow, range.leftColumn);
  if (!anchor) throw ZaError(eInvalidInput);
  if (relink) {
    anchor->contents.setLogicalLength(0);
    anchor->state |= ZaDb::kCellStateLinked;
  }
  zadb_ltd_links::bindAndFill(this, range.topRow, range.leftColumn, linkId, update, range);
}

void ZaDbLinkedTableData::removeDataLink(int row, int column) {
  assertWriteEnabled();
  ZaDbLinkedTableDataImpl* d = tableDataImpl();
  if (!d->getCell(row, column)) throw ZaError_InvalidIndex();
  const ZaCellData* anchor = d->getMainLinkedCell(row, column);
  if (!anchor) throw ZaError(eInvalidInput);
  int rows = 0, columns = 0;
  zadb_ltd_links::clampedExtent(d, row, column, *anchor, rows, columns);
  const ZaCellRange range = zadb_ltd_links::rangeOver(row, column, std::max(rows, 1), std::max(columns, 1));
  for (int i = range.topRow; i <= range.bottomRow; ++i)
    for (int k = range.leftColumn; k <= range.rightColumn; ++k)
      if (ZaCellData* cell = d->getCell(i, k)) zadb_ltd_links::unlink(*cell);
  if (ZaCellData* a = d->getCell(row, column)) a->linkedRowCount = a->linkedColumnCount = 0;
}

void ZaDbLinkedTableData::removeDataLink() {
  assertWriteEnabled();
  for (ZaRowData& row : tableDataImpl()->rowArray) {
    for (ZaCellData& cell : row.cells) {
      if (!(cell.state & ZaDb::kCellStateLinked)) continue;
      zadb_ltd_links::unlink(cell);
      cell.linkedRowCount = cell.linkedColumnCount = 0;
    }
  }
}

void ZaDbLinkedTableData::updateDataLink(int row, int column, ZaDb::UpdateDirection direction,
                                         ZaDb::UpdateOption options) {
  using namespace zadb_ltd_links;
  ZaDbLinkedTableDataImpl* d = tableDataImpl();
  int r = row, c = column;
  const ZaCellData* anchor = d->getMainLinkedCell(r, c);
  if (!anchor || anchor->dataLinkId.isNull()) return;
  const ZaDbObjectId linkId = anchor->dataLinkId;
  openLink(linkId, ZaDb::kForRead);
  assertWriteEnabled();
  if (direction == ZaDb::kUpdateDirectionSourceToData) {
    int rows = 0, columns = 0;
    if (!refreshFromSource(linkId, options, rows, columns, false)) return;
    setRangeDataLink(this, ZaCellRange{r, c, r, c}, rangeOver(r, c, rows, columns));
  }
  zadb_ltd_links::updateDataLink(this, r, c, direction, options);
  if (direction == ZaDb::kUpdateDirectionDataToSource) updateTowardsSource(linkId, options);
}

void ZaDbLinkedTableData::updateDataLink(ZaDb::UpdateDirection direction, ZaDb::UpdateOption options) {
  using namespace zadb_ltd_links;
  assertWriteEnabled();
  ZaDbLinkedTableDataImpl* d = tableDataImpl();
  ZaArray<ZaCellRange> anchors;
  for (int i = 0; i < d->rows(); ++i)
    for (int k = 0; k < d->columns(); ++k)
      if (const ZaCellData* cell = d->getCell(i, k); cell && (cell->state & ZaDb::kCellStateLinked) && !cell->dataLinkId.isNull())
        anchors.append(ZaCellRange{i, k, i, k});
  for (unsigned n = anchors.length(); n-- > 0;) {
    const int r = anchors[n].topRow, c = anchors[n].leftColumn;
    const ZaCellData* anchor = d->getCell(r, c);
    if (!anchor) continue;
    const ZaDbObjectId linkId = anchor->dataLinkId;
    if (direction == ZaDb::kUpdateDirectionSourceToData) {
      // An anchor that was never updated stands alone: taken over its empty
      // extent, the fitting would insert columns and rows at the anchor
      // itself and move it away from its range.
      int extentRows = 0, extentColumns = 0;
      clampedExtent(d, r, c, *anchor, extentRows, extentColumns);
      const bool extent = extentRows > 0 && extentColumns > 0;
      const ZaCellRange old = extent ? rangeOver(r, c, extentRows, extentColumns) : ZaCellRange{r, c, r, c};
      int rows = 0, columns = 0;
      if (!refreshFromSource(linkId, options, rows, columns, false)) return;
      setRangeDataLink(this, old, rangeOver(r, c, rows, columns));
      zadb_ltd_links::updateDataLink(this, r, c, direction, options);
    } else if (direction == ZaDb::kUpdateDirectionDataToSource) {
      zadb_ltd_links::updateDataLink(this, r, c, direction, options);
      updateTowardsSource(linkId, options);
    }
  }
}
