// Sizing a table's rows and columns: the grid pass and the measuring pass
// over the layout cache, the growth of rows and columns to what their
// cells need, and the minimum sizes of rows, columns and the whole table.
#include <algorithm>

#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableLayout.h"
#include "runtime/rx/ZaError.h"

namespace zadb_tsizing {
// Lays a table out in a ZaTableCache: calcCellGridsOnly gives the cells their column width and row
// height and folds merges into their top-left cell, then calcCells measures the contents and
// reports whether a cell outgrew its room. sizeTable joins these with adjustRowColumnSize, which
// writes the growth back to the content's row and column arrays, and then measures once more.
// Minimum sizes take a separate path: updateMinValues collects the largest need per row and column
// in minSizeCache, which the minimum getters read. The two paths meet in adjustRowColumnSize,
// which asks those getters about cells of type 3.
constexpr double kTol = 1e-10;

/// The room a cell offers, summed over its merge range clipped to the
/// content.
void roomOf(const ZaDbTableContent* content, int row, int column, const ZaCellRange& range, double& w, double& h) {
  const ZaDbTableContentImpl* d = content->contentImpl();
  w = h = 0.0;
  // A negative edge means the range reaches no further than the cell itself. A range past the
  // content is cut: from row 2 to row 9 in a table of 5 rows, the heights of rows 2, 3 and 4 are
  // summed.
  const int bottom = range.bottomRow < 0 ? row : std::min(range.bottomRow, d->rows() - 1);
  const int right = range.rightColumn < 0 ? column : std::min(range.rightColumn, d->columns() - 1);
  for (int r = row; r <= bottom; ++r) h += content->rowHeight(r);
  for (int c = column; c <= right; ++c) w += content->columnWidth(c);
}

/// Whether the cell has a block content that is scaled automatically.
bool hasAutoScaledBlock(const ZaDbTableContent* content, int row, int column) {
  const unsigned n = content->numContents(row, column);
  for (unsigned k = 0; k < n; ++k)
    if (content->contentType(row, column, k) == ZaCellContent::kBlock && content->isAutoScale(row, column, int(k)))
      return true;
  return false;
}
}  // namespace zadb_tsizing

void ZaTableCache::resize(int rows, int columns) {
  m_rows.setLogicalLength(unsigned(std::max(0, rows)));
  for (ZaArray<ZaCellCalcCache>& row : m_rows) row.setLogicalLength(unsigned(std::max(0, columns)));
}

int ZaTableCache::columns(int row) const {
  // A row outside the cache answers 0 columns, so the column test in cell() rejects a bad row too,
  // before m_rows is indexed.
  return row >= 0 && row < rows() ? int(m_rows[unsigned(row)].length()) : 0;
}

ZaCellCalcCache& ZaTableCache::cell(int row, int column) {
  if (column < 0 || column >= columns(row)) throw ZaError(eInvalidIndex);
  return m_rows[unsigned(row)][unsigned(column)];
}

const ZaCellCalcCache& ZaTableCache::cell(int row, int column) const {
  if (column < 0 || column >= columns(row)) throw ZaError(eInvalidIndex);
  return m_rows[unsigned(row)][unsigned(column)];
}

void ZaDbTableImpl::MinSizeCache::resize(int rows, int columns) {
  // Cleared before being resized so that each minimum starts at 0 again; update() only raises
  // values, and an old larger one would otherwise stay.
  minHeights.clear();
  minWidths.clear();
  minHeights.resize(unsigned(std::max(0, rows)), 0.0);
  minWidths.resize(unsigned(std::max(0, columns)), 0.0);
  // Sized is not yet measured: updateMinValuesCache marks the cache valid once the whole table has
  // gone through it.
  valid = false;
  keepOnSizeChange = true;
}

// Leaves `out` untouched when the index is outside the cache, so callers set their fallback
// beforehand.
bool ZaDbTableImpl::MinSizeCache::getMinWidth(int column, double& out) const {
  if (column < 0 || unsigned(column) >= minWidths.length()) return false;
  out = minWidths[unsigned(column)];
  return true;
}

bool ZaDbTableImpl::MinSizeCache::getMinHeight(int row, double& out) const {
  if (row < 0 || unsigned(row) >= minHeights.length()) return false;
  out = minHeights[unsigned(row)];
  return true;
}

void ZaDbTableImpl::MinSizeCache::update(int row, int column, double width, double height) {
  if (column < 0 || unsigned(column) >= minWidths.length() || row < 0 ||
      unsigned(row) >= minHeights.length())
    throw ZaError(eInvalidIndex);
  // The widest cell decides for its column and the tallest for its row: widths 10, 7 and 12 leave
  // 12. A bad index has thrown by now, so neither array is changed alone.
  minWidths[unsigned(column)] = std::max(minWidths[unsigned(column)], width);
  minHeights[unsigned(row)] = std::max(minHeights[unsigned(row)], height);
}

void ZaDbTableImpl::copyCache(const ZaDbTableImpl* other) {
  if (other) {
    minSizeCache = other->minSizeCache;
    return;
  }
  // Without another table there are no minima to take over, so the present ones are invalidated.
  // The flag is down just for that call and is set again afterwards.
  minSizeCache.keepOnSizeChange = false;
  minSizeCache.invalidate(false);
  minSizeCache.keepOnSizeChange = true;
}

// Returns true for a cell that stands for itself or for a whole merge, and false for one covered
// by a merge that starts elsewhere. An unmerged cell, reported with bottomRow -1, gets a range of
// just itself, so callers need no special case.
bool ZaDbTableImpl::getRange(const ZaDbTableContent* content, int row, int column, ZaCellRange& range) {
  range = content->contentImpl()->getMergeRange(row, column);
  if (range.bottomRow == -1) {
    range = ZaCellRange{row, column, row, column};
    return true;
  }
  return range.topRow == row && range.leftColumn == column;
}

void ZaDbTableLayout::calcCellGridsOnly(const ZaDbTable* table, ZaTableCache& cache) {
  const ZaSmartPtr<ZaDbTableContent> content = table->content();
  const ZaDbTableContentImpl* d = content->contentImpl();
  const int rows = d->rows(), columns = d->columns();
  // Corners found before belong to the grid as it was.
  ZaDbTableImpl::getImpl(table)->extentsCache.clear();
  cache.resize(rows, columns);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) cache.cell(r, c).set(content->columnWidth(c), content->rowHeight(r), true, false);
  for (const ZaCellRange& m : d->mergedRanges) {
    // A merge whose first cell lies outside the grid has no cache cell to hold its size, and
    // asking for one would throw.
    if (m.topRow < 0 || m.leftColumn < 0 || m.topRow >= rows || m.leftColumn >= columns) continue;
    ZaCellCalcCache& anchor = cache.cell(m.topRow, m.leftColumn);
    double sumW = anchor.width, sumH = anchor.height;
    for (int r = m.topRow; r < std::min(m.bottomRow + 1, rows); ++r) {
      // Heights are taken from the left column and widths from the top row, each just before the
      // cell is zeroed below. With columns 30 and 20 wide and rows 5 and 8 high, a 2 by 2 merge
      // gives its first cell 50 by 13 and the other three 0 by 0.
      if (r != m.topRow) sumH += cache.cell(r, m.leftColumn).height;
      // The top row starts one column further right so that the first cell is not wiped with the
      // covered ones.
      for (int c = r == m.topRow ? m.leftColumn + 1 : m.leftColumn; c < std::min(m.rightColumn + 1, columns); ++c) {
        if (r == m.topRow) sumW += cache.cell(r, c).width;
        cache.cell(r, c).set(0.0, 0.0, false, true);
      }
    }
    anchor.set(sumW, sumH, true, false);
  }
}

// Returns true when some cell needs more than the grid gave it; the cache then holds the needed
// sizes, not the grid's.
bool ZaDbTableLayout::calcCells(const ZaDbTable* table, ZaTableCache& cache) {
  calcCellGridsOnly(table, cache);
  const ZaDbTableImpl* t = ZaDbTableImpl::getImpl(table);
  // A table dragged without a dragged cache moves its grid only.
  if (t->isDragging() && !t->tableCache) return false;
  // Texts the dragged cache holds are measured again where they are;
  // blocks and several contents are made anew.
  const bool sameCache = t->tableCache.get() == &cache;
  const ZaSmartPtr<ZaDbTableContent> content = table->content();
  bool changed = false;
  for (int r = 0; r < cache.rows(); ++r)
    for (int c = 0; c < cache.columns(r); ++c) {
      ZaCellCalcCache& cell = cache.cell(r, c);
      if (cell.isMerged) continue;
      cell.contentOffset = ZaGeVector3d();
      // The room is kept aside because measuring may overwrite the cell's size, and the growth
      // test below compares the two.
      const double w = cell.width, h = cell.height;
      switch (cellType(content.get(), r, c)) {
        case 2:
          if (sameCache) cell.entity = ZaSmartPtr<ZaDbEntity>();
          calcBlockCell(table, r, c, w, h, cell, -1);
          break;
        case 3:
          if (sameCache) cell.entity = ZaSmartPtr<ZaDbEntity>();
          ZaDbTableImpl::calcMultipleContentCell(table, r, c, w, h, cell, nullptr);
          break;
        default: calcTextCell(table, r, c, w, h, cell, -1); break;
      }
      // The differences are signed, so a cell that needs less than its room is no change, and
      // growth within kTol is ignored as rounding.
      if (!changed) changed = cell.width - w > zadb_tsizing::kTol || cell.height - h > zadb_tsizing::kTol;
    }
  return changed;
}

int ZaDbTableLayout::getMergedHeight(int row, int column, const ZaTableCache& cache, const ZaDbTableContent* content) {
  // The cache gives a quick answer: if the cell below is not covered, no merge can reach down from
  // here.
  if (row + 1 >= cache.rows() || column >= cache.columns(row + 1) || !cache.isMerged(row + 1, column)) return 1;
  const ZaCellRange m = content->contentImpl()->getMergeRange(row, column);
  // The covered cell below may belong to another merge, so the range counts only if it starts at
  // this cell. Rows 1 to 3 give 3; the span is not cut to the grid, so callers bound their loops
  // themselves.
  return m.topRow == row && m.leftColumn == column ? m.bottomRow - m.topRow + 1 : 1;
}

// The same test as getMergedHeight, made to the right: a range from column 2 to column 4 that
// starts here gives 3.
int ZaDbTableLayout::getMergedWidth(int row, int column, const ZaTableCache& cache, const ZaDbTableContent* content) {
  if (column + 1 >= cache.columns(row) || !cache.isMerged(row, column + 1)) return 1;
  const ZaCellRange m = content->contentImpl()->getMergeRange(row, column);
  return m.topRow == row && m.leftColumn == column ? m.rightColumn - m.leftColumn + 1 : 1;
}

bool ZaDbTableLayout::adjustRowColumnSize(ZaDbTable* table, ZaTableCache& cache) {
  const ZaSmartPtr<ZaDbTableContent> content = table->content();
  ZaDbTableContentImpl* d = content->contentImpl();
  // The cache and the content may differ in size, so the smaller row count bounds both.
  const int rows = std::min(cache.rows(), d->rows()), columns = d->columns();
  bool changed = false;
  // Rows first: a later cell of a row meets the height an earlier one grew.
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < std::min(columns, cache.columns(i)); ++j) {
      const ZaCellCalcCache& cell = cache.cell(i, j);
      if (cell.isMerged) continue;
      const int span = getMergedHeight(i, j, cache, content.get());
      double current = 0.0;
      // Summed from the live row array rather than the cache, so growth made for earlier cells is
      // already counted and not added twice.
      for (int r = i; r < i + span && r < rows; ++r) current += d->rowArray[unsigned(r)].height;
      const double needed =
          cellType(content.get(), i, j) == 3 ? ZaDbTableImpl::minimumRowHeight(table, i) : cell.height;
      if (needed <= current) continue;
      // The shortfall is shared evenly over the merge: two rows with 10 together and a need of 16
      // grow by 3 each. Without a merge the span is 1 and the row takes it all.
      const double more = (needed - current) / span;
      for (int r = i; r < i + span && r < rows; ++r) d->rowArray[unsigned(r)].height += more;
      changed = true;
    }
  // Columns are walked one at a time, top to bottom, so a cell meets the width that cells above it
  // have already won for the column.
  for (int m = 0; m < columns; ++m)
    for (int n = 0; n < rows; ++n) {
      if (m >= cache.columns(n)) continue;
      const ZaCellCalcCache& cell = cache.cell(n, m);
      if (cell.isMerged) continue;
      const int span = getMergedWidth(n, m, cache, content.get());
      double current = 0.0;
      for (int c = m; c < m + span && c < columns; ++c) current += d->columnArray[unsigned(c)].width;
      const double needed =
          cellType(content.get(), n, m) == 3 ? ZaDbTableImpl::minimumColumnWidth(table, m) : cell.width;
      if (needed <= current) continue;
      const double more = (needed - current) / span;
      for (int c = m; c < m + span && c < columns; ++c) d->columnArray[unsigned(c)].width += more;
      changed = true;
    }
  // The indicators are measured again by the grown grid.
  ZaDbTableImpl::getImpl(table)->clearIndicatorSize();
  return changed;
}

void ZaDbTableLayout::sizeTable(ZaDbTable* table, ZaTableCache& cache) {
  // A dragged table grows its rows and columns but is not measured again.
  if (calcCells(table, cache) && adjustRowColumnSize(table, cache) && !ZaDbTableImpl::getImpl(table)->isDragging()) {
    // The cells still hold sizes from the old grid, so the cache is emptied and built anew. The
    // second result is not looked at: the table grows once per call.
    cache.clear();
    calcCells(table, cache);
  }
}

void ZaDbTableImpl::updateMinValues(const ZaDbTable* table, int firstRow, int rowCount, int firstColumn,
                                    int columnCount) {
  namespace l = ZaDbTableLayout;
  ZaDbTableImpl* t = getImpl(table);
  const ZaSmartPtr<ZaDbTableContent> content = table->content();
  const ZaDbLinkedTableDataImpl::ScopedTableStyle held(content.get());
  ZaDbTableContentImpl* d = content->contentImpl();
  // As long as the cache is not valid, each call starts it from zero, so after a partial call only
  // the rows and columns just measured hold usable minima.
  if (!t->minSizeCache.isValid()) t->minSizeCache.resize(d->rows(), d->columns());
  for (int i = firstRow; i < firstRow + rowCount && i < d->rows(); ++i)
    for (int j = firstColumn; j < firstColumn + columnCount && j < d->columns(); ++j) {
      ZaCellRange range;
      // Covered cells are passed over; the first cell of their merge is measured for all of them.
      if (!getRange(content.get(), i, j, range)) continue;
      // Measured into a cell of its own, so the layout cache is not touched.
      ZaCellCalcCache c;
      double w = 0.0, h = 0.0;
      zadb_tsizing::roomOf(content.get(), i, j, range, w, h);
      switch (l::cellType(content.get(), i, j)) {
        case 2: l::calcBlockCell(table, i, j, w, h, c, -1); break;
        case 3: {
          const double rh = d->rowArray[unsigned(i)].height;
          calcMultipleContentCellMin(table, i, j, w, h, c);
          // The flow fits auto-scaled blocks to the row heights it reads.
          if (content->contentLayout(i, j) == 1 && c.height > rh && zadb_tsizing::hasAutoScaledBlock(content.get(), i, j)) {
            // The row takes the height just found for a second measuring and then gets its own
            // back, so the stored grid does not change.
            d->rowArray[unsigned(i)].height = c.height;
            calcMultipleContentCellMin(table, i, j, w, h, c);
            d->rowArray[unsigned(i)].height = rh;
          }
          break;
        }
        // Text is handed no room, unlike the other two kinds, so the present cell size is not
        // passed in as part of its minimum.
        default: l::calcTextCell(table, i, j, 0.0, 0.0, c, -1); break;
      }
      // A merged cell's whole need is booked on its first row and first column, not divided over
      // the span.
      t->minSizeCache.update(i, j, c.width, c.height);
    }
}

void ZaDbTableImpl::updateMinValuesCache(const ZaDbTable* table) {
  ZaDbTableImpl* t = getImpl(table);
  if (t->minSizeCache.isValid()) return;
  const ZaDbTableContentImpl* d = table->content()->contentImpl();
  updateMinValues(table, 0, d->rows(), 0, d->columns());
  // Set only after all cells are measured, since a valid cache is read without measuring again.
  t->minSizeCache.setValid();
}

// A valid cache is simply read, and an index outside it throws. Otherwise this one column is
// measured over all rows without marking the cache valid, so the next call measures again; there a
// column past the end gives 0.
double ZaDbTableImpl::minimumColumnWidth(const ZaDbTable* table, int column) {
  ZaDbTableImpl* t = getImpl(table);
  double out = 0.0;
  if (t->minSizeCache.isValid()) {
    if (!t->minSizeCache.getMinWidth(column, out)) throw ZaError(eInvalidIndex);
    return out;
  }
  updateMinValues(table, 0, table->content()->contentImpl()->rows(), column, 1);
  return t->minSizeCache.getMinWidth(column, out) ? out : 0.0;
}

// Works as minimumColumnWidth does, but measures one row across all columns.
double ZaDbTableImpl::minimumRowHeight(const ZaDbTable* table, int row) {
  ZaDbTableImpl* t = getImpl(table);
  double out = 0.0;
  if (t->minSizeCache.isValid()) {
    if (!t->minSizeCache.getMinHeight(row, out)) throw ZaError(eInvalidIndex);
    return out;
  }
  updateMinValues(table, row, 1, 0, table->content()->contentImpl()->columns());
  return t->minSizeCache.getMinHeight(row, out) ? out : 0.0;
}

double ZaDbTable::minimumColumnWidth(std::uint32_t column) const {
  assertReadEnabled();
  const ZaSmartPtr<ZaDbTableContent> c = content();
  // The index is tested as a signed number, so 0xFFFFFFFF counts as -1 and gets the general size:
  // text height 0.18 and margin 0.06 give 0.30.
  if (int(column) < 0 || int(column) >= c->contentImpl()->columns())
    return c->textHeight(-1, -1) + 2 * horzCellMargin();
  return ZaDbTableImpl::minimumColumnWidth(this, int(column));
}

double ZaDbTable::minimumRowHeight(std::uint32_t row) const {
  assertReadEnabled();
  const ZaSmartPtr<ZaDbTableContent> c = content();
  // A row outside the table gets four thirds of the text height plus both margins: 0.24 + 0.12 =
  // 0.36 for a height of 0.18 and a margin of 0.06.
  if (int(row) < 0 || int(row) >= c->contentImpl()->rows()) return 4 * c->textHeight(-1, -1) / 3 + 2 * vertCellMargin();
  return ZaDbTableImpl::minimumRowHeight(this, int(row));
}

double ZaDbTable::minimumTableWidth() const {
  assertReadEnabled();
  // Filled first so that the loop reads ready values; otherwise each column would be measured by a
  // pass of its own.
  ZaDbTableImpl::updateMinValuesCache(this);
  double sum = 0.0;
  for (int c = 0; c < content()->contentImpl()->columns(); ++c) sum += minimumColumnWidth(std::uint32_t(c));
  return sum;
}

double ZaDbTable::minimumTableHeight() const {
  assertReadEnabled();
  // As for the width, one full measuring serves all the rows summed below.
  ZaDbTableImpl::updateMinValuesCache(this);
  double sum = 0.0;
  for (int r = 0; r < content()->contentImpl()->rows(); ++r) sum += minimumRowHeight(std::uint32_t(r));
  return sum;
}

void ZaDbTable::copyFrom(const ZaRxObject* source) {
  ZaDbBlockReference::copyFrom(source);
  const ZaDbTable* from = dynamic_cast<const ZaDbTable*>(source);
  // A source that is no table makes the cast null, and copyCache then invalidates the minima
  // instead of copying them.
  tableImpl()->copyCache(from ? ZaDbTableImpl::getImpl(from) : nullptr);
  tableImpl()->setIsNewTable(false);
}
