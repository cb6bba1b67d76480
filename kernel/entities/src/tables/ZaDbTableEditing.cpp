// Row, column and merge editing of a table, on both of its models: the
// public operations edit the content (and rebuild the legacy grid from it),
// their twins on the implementation record edit the legacy grid, where the
// top-left cell of a merge holds its size and the other cells of the merge
// are flagged as covered.
#include <algorithm>
#include <cmath>
#include <utility>

#include "database/root/ZaDbFileLiterals.h"
#include "entities/tables/ZaDbTable.h"
#include "runtime/rx/ZaError.h"

namespace zadb_tedit {
// Widths and heights no further than this from zero are refused by the public insert operations.
constexpr double kZero = 1e-10;

// The first row stands for the whole grid here; loops that index into other rows check their
// lengths separately.
std::uint32_t rowLength(const ZaDbTableImpl* t) { return t->cells.isEmpty() ? 0u : t->cells[0].length(); }

/// What a cell shows moves from one cell to another; the source keeps an
/// empty text.
void moveContent(ZaCell& from, ZaCell& to) {
  // Merge sizes, the covered flag and the overrides are not moved, so callers set the merge fields
  // themselves. The two cells must differ, or the reset of the source below would wipe what was
  // just copied.
  to.cellType = from.cellType;
  to.value = from.value;
  to.contentId = from.contentId;
  to.attrDefs = from.attrDefs;
  to.blockScale = from.blockScale;
  to.autoScale = from.autoScale;
  to.rotation = from.rotation;
  from.cellType = 1;
  from.contentId = ZaDbObjectId();
  from.attrDefs.clear();
  from.setText(ZaString());
}

void makeCovered(ZaCell& cell) {
  // Only the top-left cell may carry the size of a merge, so a cell that had one gives it up when
  // it becomes covered.
  cell.mergedFlag = true;
  cell.mergedWidth = 1;
  cell.mergedHeight = 1;
}

// The bounds are inclusive and mean something only when found is true.
struct Merge {
  std::uint32_t top = 0, bottom = 0, left = 0, right = 0;
  bool found = false;
};

Merge mergeOf(const ZaDbTableImpl* t, std::uint32_t row, std::uint32_t column) {
  Merge m;
  // Passing all four pointers makes isMergedCell look up the top-left cell even for a covered
  // cell; without them it would answer from the flag alone. A position without a cell throws.
  m.found = t->isMergedCell(row, column, &m.top, &m.bottom, &m.left, &m.right);
  return m;
}

/// The edge's override of one kind, the cell's own or the one its
/// neighbour holds across the edge.
bool edgeValue(ZaDbTableImpl* t, std::uint32_t row, std::uint32_t column, std::uint32_t edge, std::int32_t kind,
               ZaTableVariant& value) {
  // The cell's own override wins. Otherwise the neighbour is asked for the edge facing this one,
  // since one grid line can be stored from either side.
  const ZaCell* cell = t->getCell(row, column);
  if (cell && cell->overrides.getValue(getGridOverrideKey(edge, kind), value)) return true;
  const ZaCell* other = t->getAdjoiningCell(row, column, edge);
  return other && other->overrides.getValue(getGridOverrideKey(getAdjoiningEdge(edge), kind), value);
}

/// The outline edge properties of a merge before it is made, copied onto
/// the cells that become its outline.
struct Outline {
  // The first index is the position in kEdges, the second the property kind 0 to 2. Only values
  // marked in set are copied later.
  ZaTableVariant values[4][3];
  bool set[4][3] = {};
};

// The order is shared with the sample positions in readOutline and with the edge index passed to
// applyEdge, so all of them must change together.
constexpr std::uint32_t kEdges[4] = {1, 8, 2, 4};  // top, left, right, bottom

Outline readOutline(ZaDbTableImpl* t, std::uint32_t minRow, std::uint32_t maxRow, std::uint32_t minColumn,
                    std::uint32_t maxColumn) {
  Outline o;
  // One cell is sampled per side. For a merge of rows 1 to 3 and columns 2 to 4, top and left are
  // read at (1, 2), right at (1, 4) and bottom at (3, 2).
  const std::uint32_t rows[4] = {minRow, minRow, minRow, maxRow};
  const std::uint32_t columns[4] = {minColumn, minColumn, maxColumn, minColumn};
  for (int e = 0; e < 4; ++e)
    for (int k = 0; k < 3; ++k) o.set[e][k] = edgeValue(t, rows[e], columns[e], kEdges[e], k, o.values[e][k]);
  return o;
}

void applyEdge(ZaDbTableImpl* t, const Outline& o, int e, std::uint32_t row, std::uint32_t column) {
  for (int k = 0; k < 3; ++k)
    if (o.set[e][k]) t->setEgdeProperty(row, column, kEdges[e], k, o.values[e][k]);
}

void checkRange(std::uint32_t minRow, std::uint32_t maxRow, std::uint32_t minColumn, std::uint32_t maxColumn,
                std::uint32_t rows, std::uint32_t columns) {
  // Bounds are inclusive, so the last valid row is rows - 1, and a grid with no rows or columns
  // fails for every range.
  if (minRow > maxRow || minColumn > maxColumn || maxRow >= rows || maxColumn >= columns)
    throw ZaError(eInvalidInput);
}

// A default-constructed range is how the content's getMergeRange says that a cell is in no merge.
bool isRange(const ZaCellRange& r) { return r != ZaCellRange(); }

/// A cell shows something: a single value content without a value (what a
/// grid converted from legacy cells gives an empty cell) shows nothing.
bool showsContent(const ZaDbLinkedTableDataImpl* d, int row, int column) {
  const ZaCellData* cell = d->getCell(row, column);
  if (!cell || cell->contents.isEmpty()) return false;
  // Several contents, or one of another type, count as shown without a closer look; only a lone
  // value is tested for being empty.
  const bool single = cell->contents.length() == 1 && cell->contents[0].contentType == ZaCellContent::kValue;
  return !single || !d->isContentEmpty(row, column);
}
}  // namespace zadb_tedit

// --- Content -----------------------------------------------------------------------------

void ZaDbTable::insertColumns(std::uint32_t column, double width, std::uint32_t count) {
  // The bound on count also keeps the casts to int below in range.
  if (std::fabs(width) <= zadb_tedit::kZero || count == 0 || count > kMaxCells) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  ZaDbTableImpl* t = tableImpl();
  t->clearCache(false);
  const ZaSmartPtr<ZaDbTableContent> c = content();
  // The widths go to the index the content returns, not to the requested column, as that is where
  // the new columns landed.
  const int first = c->insertColumn(int(column), int(count));
  for (int i = first; i < first + int(count); ++i) c->setColumnWidth(i, width);
  // The content has been edited alone so far; this brings the legacy grid back in step with it.
  t->setFromContent(c.get());
  t->layoutChanged = true;
}

void ZaDbTable::insertRows(std::uint32_t row, double height, std::uint32_t count) {
  if (std::fabs(height) <= zadb_tedit::kZero || count == 0 || count > kMaxCells) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  ZaDbTableImpl* t = tableImpl();
  t->clearCache(false);
  const ZaSmartPtr<ZaDbTableContent> c = content();
  const int first = c->insertRow(int(row), int(count));
  for (int i = first; i < first + int(count); ++i) c->setRowHeight(i, height);
  t->clearIndicatorSize();
  t->setFromContent(c.get());
  t->layoutChanged = true;
}

void ZaDbTable::deleteColumns(std::uint32_t column, std::uint32_t count) {
  if (count == 0 || column > kMaxCells || count > kMaxCells) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  ZaDbTableImpl* t = tableImpl();
  t->clearCache(false);
  const ZaSmartPtr<ZaDbTableContent> c = content();
  c->deleteColumn(int(column), int(count));
  t->setFromContent(c.get());
  t->layoutChanged = true;
}

void ZaDbTable::deleteRows(std::uint32_t row, std::uint32_t count) {
  if (count == 0 || row > kMaxCells || count > kMaxCells) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  ZaDbTableImpl* t = tableImpl();
  t->clearCache(false);
  const ZaSmartPtr<ZaDbTableContent> c = content();
  c->deleteRow(int(row), int(count));
  t->setFromContent(c.get());
  t->layoutChanged = true;
}

void ZaDbTable::mergeCells(std::uint32_t minRow, std::uint32_t maxRow, std::uint32_t minColumn,
                           std::uint32_t maxColumn) {
  using zadb_tedit::isRange;
  zadb_tedit::checkRange(minRow, maxRow, minColumn, maxColumn, numRows(), numColumns());
  // A single cell is no merge, and the call ends before write access is asked for.
  if (minRow == maxRow && minColumn == maxColumn) return;
  const ZaCellRange q{int(minRow), int(minColumn), int(maxRow), int(maxColumn)};
  ZaDbTableContentImpl* d = content()->contentImpl();
  // Only the merges at the two opposite corners are examined, and they decide whether the request
  // is accepted.
  const ZaCellRange a = d->getMergeRange(q.topRow, q.leftColumn);
  const ZaCellRange b = d->getMergeRange(q.bottomRow, q.rightColumn);
  // Every check comes before the first change.
  if (isRange(a) && isRange(b)) {
    // One merge holding both corners already covers the whole block. Two different ones must stay
    // inside it: for rows 0 to 2, a lower merge that reaches row 3 is refused.
    if (a == b) return;
    if (a.topRow < q.topRow || a.leftColumn < q.leftColumn || b.bottomRow > q.bottomRow ||
        b.rightColumn > q.rightColumn)
      throw ZaError(eInvalidInput);
  } else if (isRange(a)) {
    if (a == q) return;
    // With a merge at the first corner only, it must start exactly at the block's top-left cell;
    // the branch below mirrors this for the bottom-right cell.
    if (a.topRow != q.topRow || a.leftColumn != q.leftColumn) throw ZaError(eInvalidInput);
  } else if (isRange(b)) {
    if (b == q) return;
    if (b.bottomRow != q.bottomRow || b.rightColumn != q.rightColumn) throw ZaError(eInvalidInput);
  }
  assertWriteEnabled();
  tableImpl()->clearCache(false);
  // The old merges go before the new one is made. If both exist they differ here, since equal ones
  // returned above, so none is dissolved twice.
  if (isRange(a)) d->unmerge(a);
  if (isRange(b)) d->unmerge(b);
  d->merge(q);
  tableImpl()->setFromContent(content().get());
  tableImpl()->layoutChanged = true;
}

void ZaDbTable::unmergeCells(std::uint32_t minRow, std::uint32_t maxRow, std::uint32_t minColumn,
                             std::uint32_t maxColumn) {
  const std::uint32_t rows = numRows(), columns = numColumns();
  // The corners may come in either order, so all four numbers are checked before the swaps.
  if (minRow >= rows || maxRow >= rows || minColumn >= columns || maxColumn >= columns) throw ZaError(eInvalidInput);
  if (minRow > maxRow) std::swap(minRow, maxRow);
  if (minColumn > maxColumn) std::swap(minColumn, maxColumn);
  assertWriteEnabled();
  tableImpl()->clearCache(false);
  ZaDbTableContentImpl* d = content()->contentImpl();
  for (std::uint32_t r = minRow; r <= maxRow; ++r)
    for (std::uint32_t c = minColumn; c <= maxColumn; ++c) {
      // A merge that only touches the range is dissolved whole. For a merge of rows 0 to 2, naming
      // just a cell in row 1 frees all three rows.
      const ZaCellRange m = d->getMergeRange(int(r), int(c));
      if (zadb_tedit::isRange(m)) d->unmerge(m);
    }
  tableImpl()->setFromContent(content().get());
  tableImpl()->layoutChanged = true;
}

bool ZaDbTable::isMergedCell(std::uint32_t row, std::uint32_t column, std::uint32_t* minRow, std::uint32_t* maxRow,
                             std::uint32_t* minColumn, std::uint32_t* maxColumn) const {
  assertReadEnabled();
  // Positions too large for the casts to int are answered with false, while the twin on the
  // implementation record throws for a position without a cell. On false the outputs are left
  // untouched.
  if (row > kMaxCells || column > kMaxCells) return false;
  const ZaCellRange r = content()->contentImpl()->getMergeRange(int(row), int(column));
  if (!zadb_tedit::isRange(r)) return false;
  if (minRow) *minRow = std::uint32_t(r.topRow);
  if (maxRow) *maxRow = std::uint32_t(r.bottomRow);
  if (minColumn) *minColumn = std::uint32_t(r.leftColumn);
  if (maxColumn) *maxColumn = std::uint32_t(r.rightColumn);
  return true;
}

// --- Legacy grid ---------------------------------------------------------------------------

namespace zadb_tedit {
/// One column inserted at the left or right edge; a title merged across
/// the whole width stays so.
void insertEdgeColumn(ZaDbTableImpl* t, std::uint32_t c) {
  const std::uint32_t width = rowLength(t);
  const ZaCell* title = t->getCell(0, 0);
  // This is settled before the inserts, because title points into a row array that insertAt may
  // move. In a grid of one column, a title of size 1 by 1 also passes as running across.
  const bool titleAcross = t->rowType(0) == 2 && title && std::uint32_t(title->mergedWidth) == width &&
                           title->mergedHeight == 1 && !title->mergedFlag;
  // Rows may differ in length; a shorter one gets the new cell at its own end.
  for (ZaArray<ZaCell>& row : t->cells) row.insertAt(c <= row.length() ? c : row.length(), ZaCell());
  if (!titleAcross) return;
  ZaArray<ZaCell>& top = t->cells[0];
  // At the right edge the title only grows: with 4 columns and c = 4, the new cell 4 is covered
  // and the width goes from 4 to 5.
  if (c != 0) {
    top[c].mergedFlag = true;
    top[0].mergedWidth += 1;
    return;
  }
  // At the left edge the old title cell has slid to index 1. The new cell 0 takes over its content
  // and the full width, and the old one becomes covered.
  top[0].mergedWidth = std::int32_t(top.length());
  moveContent(top[1], top[0]);
  makeCovered(top[1]);
}

/// One column inserted inside the grid, the merges it runs through
/// widened.
void insertInnerColumn(ZaDbTableImpl* t, std::uint32_t c) {
  for (std::uint32_t r = 0; r < t->cells.length(); ++r) {
    ZaArray<ZaCell>& row = t->cells[r];
    if (c >= row.length()) continue;
    // Looked up before the insert, while the merge sizes and the column positions still agree.
    const Merge m = mergeOf(t, r, c);
    row.insertAt(c, ZaCell());
    ZaCell& n = row[c];
    ZaCell& right = row[c + 1];
    if (right.mergedFlag) {
      n.mergedFlag = true;
      // The width grows in the merge's top row only, or it would grow once per row. For rows 0 to
      // 1 and columns 1 to 3, inserting at 2 takes it from 3 to 4 in row 0; row 1 just gets a
      // covered cell.
      if (m.found && m.top == r)
        if (ZaCell* topLeft = t->getCell(m.top, m.left)) topLeft->mergedWidth += 1;
    } else if (right.mergedWidth != 1) {
      // The merge started at the insertion line: the new cell starts it now.
      n.mergedHeight = right.mergedHeight;
      // A merge starting at column 2 with width 3 starts at the new cell 2 with width 4
      // afterwards; its old start, now at 3, is covered.
      n.mergedWidth = right.mergedWidth + 1;
      moveContent(right, n);
      makeCovered(right);
    }
  }
}
}  // namespace zadb_tedit

void ZaDbTableImpl::insertColumns(std::uint32_t column, double width, std::uint32_t count) {
  using namespace zadb_tedit;
  if ((!cells.isEmpty() && column > rowLength(this)) || count > ZaDbTable::kMaxCells) throw ZaError(eInvalidInput);
  // Decided once for all passes: after the first insert at the right edge the rows are longer than
  // column, yet the remaining inserts must still be treated as edge inserts.
  const bool edge = column == 0 || column == rowLength(this);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (edge)
      insertEdgeColumn(this, column);
    else
      insertInnerColumn(this, column);
  }
  for (std::uint32_t i = 0; i < count; ++i) columnWidths.insertAt(column, width);
  numColumns = columnWidths.length();
  clearCache(false);
}

void ZaDbTableImpl::deleteColumns(std::uint32_t column, std::uint32_t count) {
  using namespace zadb_tedit;
  // The sum is taken in 64 bits so that it cannot wrap. At least one column must remain to the
  // right of the deleted ones, which guarantees the neighbour read as row[column + 1] below.
  if (std::uint64_t(column) + count + 1 > rowLength(this)) throw ZaError(eInvalidInput);
  // Every row is checked before the first change, so a refused call leaves the grid as it was.
  for (ZaArray<ZaCell>& row : cells)
    if (row.length() <= column + count) throw ZaError(eInvalidInput);
  // The index stays the same in each pass, since the next column slides into the place of the
  // removed one.
  for (std::uint32_t i = 0; i < count; ++i) {
    for (std::uint32_t r = 0; r < cells.length(); ++r) {
      ZaArray<ZaCell>& row = cells[r];
      ZaCell& cell = row[column];
      const Merge m = mergeOf(this, r, column);
      if (cell.mergedFlag) {
        // The merge is narrowed once, while its top row is handled; in its lower rows the covered
        // cell simply goes.
        ZaCell* topLeft = m.found && m.top == r ? getCell(m.top, m.left) : nullptr;
        if (topLeft && topLeft->mergedWidth > 1) topLeft->mergedWidth -= 1;
      } else if (cell.mergedWidth > 1) {
        // The merge loses its start, so the next cell inherits it: a start of width 3 and height 2
        // leaves a new start of width 2 and height 2. This must precede removeAt, which ends the
        // validity of both references.
        ZaCell& next = row[column + 1];
        next.mergedFlag = false;
        moveContent(cell, next);
        next.mergedWidth = cell.mergedWidth - 1;
        next.mergedHeight = cell.mergedHeight;
      }
      row.removeAt(column);
    }
    if (column < columnWidths.length()) columnWidths.removeAt(column);
  }
  numColumns = columnWidths.length();
  clearCache(false);
}

void ZaDbTableImpl::insertRows(std::uint32_t row, double height, std::uint32_t count) {
  using namespace zadb_tedit;
  if (row > cells.length() || count > ZaDbTable::kMaxCells) throw ZaError(eInvalidInput);
  for (std::uint32_t i = 0; i < count; ++i) {
    ZaArray<ZaCell> added;
    added.setLogicalLength(numColumns);
    // No merge can cross the outer edge of the grid, so a row added at the top or the bottom needs
    // no look at merges.
    if (row != 0 && row != cells.length()) {
      const std::uint32_t n = std::min(numColumns, cells[row].length());
      for (std::uint32_t j = 0; j < n;) {
        const Merge m = mergeOf(this, row, j);
        // A merge that starts in this row is pushed down whole and keeps its height.
        if (!m.found || m.top == row) {
          ++j;
          continue;
        }
        // A merge that crosses the insertion line grows by the new row.
        for (std::uint32_t k = j; k <= m.right && k < added.length(); ++k) added[k].mergedFlag = true;
        // Skipping to the column after the merge makes it grow just once per new row. With a merge
        // of rows 1 to 2 and columns 0 to 2, inserting at row 2 covers new cells 0 to 2, raises
        // the height to 3 and goes on at column 3.
        if (ZaCell* topLeft = getCell(m.top, m.left)) topLeft->mergedHeight += 1;
        j = m.right + 1;
      }
    }
    // Inserted only after the scan, which needs cells[row] to be the row about to be pushed down.
    cells.insertAt(row, added);
    rowHeights.insertAt(std::min(row, rowHeights.length()), height);
  }
  numRows = rowHeights.length();
  clearCache(false);
}

void ZaDbTableImpl::deleteRows(std::uint32_t row, std::uint32_t count) {
  using namespace zadb_tedit;
  // A row must remain below the deleted ones, as it may have to take over a merge that starts in a
  // deleted row.
  if (std::uint64_t(row) + count + 1 > cells.length()) throw ZaError(eInvalidInput);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (row < rowHeights.length()) rowHeights.removeAt(row);
    ZaArray<ZaCell>& doomed = cells[row];
    for (std::uint32_t j = 0; j < doomed.length();) {
      ZaCell& cell = doomed[j];
      const Merge m = mergeOf(this, row, j);
      // The merge comes from above and loses one row; the jump past its right side keeps it from
      // being shortened once per column.
      if (cell.mergedFlag && m.found && m.top != row) {
        if (ZaCell* topLeft = getCell(m.top, m.left)) topLeft->mergedHeight -= 1;
        j = m.right + 1;
      } else if (!cell.mergedFlag && cell.mergedHeight > 1) {
        // A merge that starts here and runs on continues from the cell below, with height 3
        // becoming 2. The other cells of that row are already covered and need no change.
        if (ZaCell* below = getCell(row + 1, j)) {
          moveContent(cell, *below);
          below->mergedFlag = false;
          below->mergedWidth = cell.mergedWidth;
          below->mergedHeight = cell.mergedHeight - 1;
        }
        // The minimum of 1 keeps the loop moving even if a stored width is below 1.
        j += std::uint32_t(std::max(cell.mergedWidth, 1));
      } else {
        ++j;
      }
    }
    cells.removeAt(row);
  }
  numRows = rowHeights.length();
  clearCache(false);
}

void ZaDbTableImpl::mergeCells(std::uint32_t minRow, std::uint32_t maxRow, std::uint32_t minColumn,
                               std::uint32_t maxColumn) {
  using namespace zadb_tedit;
  checkRange(minRow, maxRow, minColumn, maxColumn, numRows, numColumns);
  // Cells of a row are contiguous, so a cell at the last column proves that the others of that row
  // exist.
  for (std::uint32_t r = minRow; r <= maxRow; ++r)
    if (!getCell(r, maxColumn)) throw ZaError(eInvalidInput);
  ZaCell& topLeft = cells[minRow][minColumn];
  // A cell covered by another merge cannot start one; the call then changes nothing and reports
  // nothing.
  if (topLeft.mergedFlag) return;
  topLeft.mergedHeight = std::int32_t(maxRow - minRow + 1);
  topLeft.mergedWidth = std::int32_t(maxColumn - minColumn + 1);
  // The outline is read before any edge is written, so the values copied are those from before the
  // merge.
  const Outline o = readOutline(this, minRow, maxRow, minColumn, maxColumn);
  // The top edge runs along the rest of the first row; the cell at minColumn is where it was
  // sampled.
  for (std::uint32_t c = minColumn + 1; c <= maxColumn; ++c) {
    makeCovered(cells[minRow][c]);
    applyEdge(this, o, 0, minRow, c);
  }
  for (std::uint32_t r = minRow + 1; r <= maxRow; ++r) {
    applyEdge(this, o, 1, r, minColumn);
    // Below the first row the left column is covered too, as only the top-left cell stays
    // uncovered.
    for (std::uint32_t c = minColumn; c <= maxColumn; ++c) makeCovered(cells[r][c]);
    applyEdge(this, o, 2, r, maxColumn);
  }
  for (std::uint32_t c = minColumn + 1; c <= maxColumn; ++c) applyEdge(this, o, 3, maxRow, c);
  clearCache(false);
}

void ZaDbTableImpl::unmergeCells(std::uint32_t minRow, std::uint32_t maxRow, std::uint32_t minColumn,
                                 std::uint32_t maxColumn) {
  using namespace zadb_tedit;
  checkRange(minRow, maxRow, minColumn, maxColumn, numRows, numColumns);
  for (std::uint32_t r = minRow; r <= maxRow; ++r)
    if (!getCell(r, maxColumn)) throw ZaError(eInvalidInput);
  const ZaCell& topLeft = cells[minRow][minColumn];
  // The given corner must hold a merge's size. A covered cell made by makeCovered has size 1 by 1
  // and is refused as well.
  if (topLeft.mergedHeight == 1 && topLeft.mergedWidth == 1) throw ZaError(eInvalidInput);
  // Only cells inside the given range are reset, so the range has to span the whole merge for none
  // of its cells to stay flagged.
  for (std::uint32_t r = minRow; r <= maxRow; ++r)
    for (std::uint32_t c = minColumn; c <= maxColumn; ++c) {
      ZaCell& cell = cells[r][c];
      cell.mergedFlag = false;
      cell.mergedHeight = 1;
      cell.mergedWidth = 1;
    }
  clearCache(false);
}

bool ZaDbTableImpl::isMergedCell(std::uint32_t row, std::uint32_t column, std::uint32_t* minRow,
                                 std::uint32_t* maxRow, std::uint32_t* minColumn, std::uint32_t* maxColumn) const {
  const ZaCell* cell = getCell(row, column);
  if (!cell) throw ZaError(eInvalidInput);
  auto report = [&](std::uint32_t r, std::uint32_t c, const ZaCell& topLeft) {
    if (minRow) *minRow = r;
    if (maxRow) *maxRow = r + std::uint32_t(topLeft.mergedHeight) - 1;
    if (minColumn) *minColumn = c;
    if (maxColumn) *maxColumn = c + std::uint32_t(topLeft.mergedWidth) - 1;
    return true;
  };
  const auto startsMerge = [](const ZaCell& c) { return !c.mergedFlag && (c.mergedWidth > 1 || c.mergedHeight > 1); };
  // An uncovered cell belongs to a merge only if it starts one, and its own size then gives the
  // bounds.
  if (!cell->mergedFlag) return startsMerge(*cell) && report(row, column, *cell);
  // When no bounds are wanted the flag is answer enough, and the search is saved.
  if (!minRow && !maxRow && !minColumn && !maxColumn) return true;
  // The search runs back from the cell towards (0, 0), because a merge's start is never below or
  // to the right of the cells it covers. Both loops count down so that index 0 is included without
  // an unsigned wrap.
  for (std::uint32_t r = row + 1; r-- > 0;)
    for (std::uint32_t c = std::min(column + 1, cells[r].length()); c-- > 0;) {
      const ZaCell& k = cells[r][c];
      if (!startsMerge(k)) continue;
      // For cell (2, 3), a start at (1, 2) with height 2 and width 3 reaches row 2 and column 4,
      // so it is reported as rows 1 to 2 and columns 2 to 4.
      if (std::int64_t(row) <= std::int64_t(r) + k.mergedHeight - 1 &&
          std::int64_t(column) <= std::int64_t(c) + k.mergedWidth - 1)
        return report(r, c, k);
    }
  return false;
}

// --- Committing a new table ----------------------------------------------------------------

void ZaDbTableImpl::subCloseNewTable(ZaDbTable* table) {
  namespace F = ZaDbFileLiterals;
  const ZaSmartPtr<ZaDbTableContent> c = table->content();
  const std::uint32_t rows = table->numRows(), columns = table->numColumns();
  // An empty table has no rows to style, and columns - 1 at the end would wrap.
  if (rows == 0 || columns == 0) return;
  try {
    // Only rows without a style name get one, so names set earlier are kept. With four rows, row 0
    // becomes title, row 1 header, and rows 2 and 3 data.
    if (c->cellStyle(0, -1).isEmpty()) c->setCellStyle(0, -1, F::kCellStyleTitle);
    if (rows >= 2 && c->cellStyle(1, -1).isEmpty()) c->setCellStyle(1, -1, F::kCellStyleHeader);
    for (std::uint32_t r = 2; r < rows; ++r)
      if (c->cellStyle(int(r), -1).isEmpty()) c->setCellStyle(int(r), -1, F::kCellStyleData);
  } catch (const ZaError&) {
    // Without a table style the rows keep no style names.
    return;
  }
  for (std::uint32_t column = 0; column < columns; ++column) {
    // The title row is merged only if no cell of it is in a merge yet and nothing is shown to the
    // right of its first cell, since merging would cover that content.
    if (table->isMergedCell(0, column)) return;
    if (column != 0 && zadb_tedit::showsContent(c->contentImpl(), 0, int(column))) return;
  }
  // The name is checked again because row 0 may have come with a style of its own, in which case
  // it is not merged.
  if (c->cellStyle(0, -1) == ZaString(F::kCellStyleTitle) && columns > 1) table->mergeCells(0, 0, 0, columns - 1);
}
