// The rectangle of cells a table keeps selected while it is edited: grown
// over merges, extended by a second pick and moved a cell at a time. It is
// transient editing state, never filed, so none of this opens the table
// for write.
#include <algorithm>

#include "database/entity/ZaDbSubentId.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableContent.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/surfaces/ZaGePlane.h"

namespace zadb_tsubsel {
constexpr std::int32_t kBottomToTop = 1;

void appendPath(const ZaDbTable* table, ZaArray<ZaDbFullSubentPath>* paths) {
  if (paths) paths->append(ZaDbFullSubentPath(table->objectId(), ZaDb::SubentType(0), 0));
}

/// The index whose span [at, at + size) holds `v`, scanning sizes from 0;
/// the count when none does.
template <typename Size>
int spanIndex(int count, double v, Size size) {
  double at = 0.0;
  for (int i = 0; i < count; ++i) {
    const double s = size(i);
    if (at <= v && v < at + s) return i;
    at += s;
  }
  return count;
}

/// The second pick in the table's plane frame (x along the direction, y
/// along the rows); false when the ray misses the plane.
bool planePoint(const ZaDbTable* table, const ZaGePoint3d& point, const ZaGeVector3d& view, ZaGePoint3d& out) {
  ZaGeVector3d x = table->direction();
  x.transformBy(ZaGeMatrix3d::worldToPlane(table->normal()));
  const ZaGeVector3d& z = ZaGeVector3d::kZAxis;
  const ZaGeVector3d y = table->flowDirection() == kBottomToTop ? z.crossProduct(x) : x.crossProduct(z);
  ZaGeVector3d wx = x, wy = y;
  wx.transformBy(ZaGeMatrix3d::planeToWorld(table->normal()));
  wy.transformBy(ZaGeMatrix3d::planeToWorld(table->normal()));
  ZaGeMatrix3d frame, inverse;
  frame.setCoordSystem(table->position(), wx, wy, table->normal());
  if (view.length() <= 1e-10 || !frame.inverse(inverse, 1e-10)) return false;
  const ZaGePlane plane(table->position(), table->normal());
  ZaGePoint3d at;
  if (!plane.intersectWith(ZaGeLine3d(point, view), at, ZaGeContext::gTol)) return false;
  out = at.transformBy(inverse);
  return true;
}

struct Region {
  std::int32_t rowMin, rowMax, columnMin, columnMax;
};

/// The rows and columns from the first cell to a second pick outside the
/// cells; false for the corners no rule covers.
bool regionTo(const ZaDbTable* table, const ZaGePoint3d& p, std::int32_t row1, std::int32_t column1, Region& out) {
  const int nRows = int(table->numRows()), nColumns = int(table->numColumns());
  const double w = table->width(), h = table->height();
  if (p.x < 0 && p.y < 0) {
    out = {0, row1, 0, column1};
  } else if (p.x >= w && p.y >= h) {
    out = {row1, nRows - 1, column1, nColumns - 1};
  } else if (0 < p.y && p.y < h) {
    const int r = spanIndex(nRows, p.y, [&](int i) { return table->rowHeight(std::uint32_t(i)); });
    out = {std::min(row1, r), std::max(row1, r), p.x < 0 ? 0 : column1, p.x < 0 ? column1 : nColumns - 1};
  } else if (0 < p.x && p.x < w) {
    const int c = spanIndex(nColumns, p.x, [&](int i) { return table->columnWidth(std::uint32_t(i)); });
    out = {p.y < 0 ? 0 : row1, p.y < 0 ? row1 : nRows - 1, std::min(column1, c), std::max(column1, c)};
  } else {
    return false;
  }
  // A scan that no span claimed stops at the count: keep to the grid.
  out.rowMax = std::min(out.rowMax, nRows - 1);
  out.columnMax = std::min(out.columnMax, nColumns - 1);
  return true;
}
}  // namespace zadb_tsubsel

void ZaDbTableImpl::setSubSelection(std::int32_t row1, std::int32_t row2, std::int32_t column1, std::int32_t column2) {
  std::int32_t* s = subSelection;
  s[0] = std::min(row1, row2);
  s[1] = std::max(row1, row2);
  s[2] = std::min(column1, column2);
  s[3] = std::max(column1, column2);
  const std::int32_t top = s[0], bottom = s[1], left = s[2], right = s[3];
  const ZaDbLinkedTableDataImpl* d = content ? content->contentImpl() : nullptr;
  for (std::int32_t r = std::max(top, 0); d && r <= bottom && r < d->numRows(); ++r)
    for (std::int32_t c = std::max(left, 0); c <= right && c < d->numColumns(); ++c) {
      const ZaCellRange m = d->getMergeRange(r, c);
      if (m == ZaCellRange()) continue;
      s[0] = std::min(s[0], m.topRow);
      s[1] = std::max(s[1], m.bottomRow);
      s[2] = std::min(s[2], m.leftColumn);
      s[3] = std::max(s[3], m.rightColumn);
    }
  setHasSubSelection(true);
}

ZaResult ZaDbTable::select(const ZaGePoint3d& point, const ZaGeVector3d& view, const ZaGeVector3d&, double xTol,
                           double yTol, bool allowOutside, bool, std::int32_t& row, std::int32_t& column,
                           ZaArray<ZaDbFullSubentPath>* paths) const {
  assertReadEnabled();
  if (!hitTest(point, view, xTol, yTol, row, column, nullptr)) {
    if (!allowOutside) return eSubSelectionSetEmpty;
    row = column = 0;
  }
  zadb_tsubsel::appendPath(this, paths);
  return eOk;
}

ZaResult ZaDbTable::selectSubRegion(const ZaGePoint3d& point1, const ZaGePoint3d& point2, const ZaGeVector3d& view,
                                    const ZaGeVector3d&, double xTol, double yTol, ZaDb::SelectType, bool, bool,
                                    std::int32_t& rowMin, std::int32_t& rowMax, std::int32_t& columnMin,
                                    std::int32_t& columnMax, ZaArray<ZaDbFullSubentPath>* paths) const {
  using namespace zadb_tsubsel;
  assertReadEnabled();
  ZaDbTableImpl* t = tableImpl();
  std::int32_t row1 = -1, column1 = -1, sub1 = -1, row2 = -1, column2 = -1, sub2 = -1;
  if (!t->hitTest(this, point1, view, xTol, yTol, row1, column1, sub1)) return eOutOfRange;
  if (t->hitTest(this, point2, view, xTol, yTol, row2, column2, sub2) && sub1 == sub2) {
    rowMin = std::min(row1, row2);
    rowMax = std::max(row1, row2);
    columnMin = std::min(column1, column2);
    columnMax = std::max(column1, column2);
  } else {
    ZaGePoint3d p;
    if (!planePoint(this, point2, view, p)) return eOutOfRange;
    Region r{};
    // The corners beside the bands that no rule covers are no selection.
    if (!regionTo(this, p, row1, column1, r)) return eOutOfRange;
    rowMin = r.rowMin;
    rowMax = r.rowMax;
    columnMin = r.columnMin;
    columnMax = r.columnMax;
  }
  t->getMinMerged(rowMin, columnMin);
  t->getMaxMerged(rowMax, columnMax);
  appendPath(this, paths);
  return eOk;
}

bool ZaDbTable::reselectSubRegion(ZaArray<ZaDbFullSubentPath>&) const { return true; }

ZaResult ZaDbTable::getSubSelection(std::int32_t& rowMin, std::int32_t& rowMax, std::int32_t& columnMin,
                                    std::int32_t& columnMax, std::int32_t* subTable) const {
  assertReadEnabled();
  rowMin = rowMax = columnMin = columnMax = -1;
  const ZaDbTableImpl* t = tableImpl();
  if (!t->hasSubSelection()) return eSubSelectionSetEmpty;
  rowMin = t->subSelection[0];
  rowMax = t->subSelection[1];
  columnMin = t->subSelection[2];
  columnMax = t->subSelection[3];
  if (subTable) *subTable = t->subSelectionSubTable;
  return eOk;
}

ZaCellRange ZaDbTable::getSubSelection(std::int32_t* subTable) const {
  assertReadEnabled();
  const ZaDbTableImpl* t = tableImpl();
  if (!t->hasSubSelection()) return ZaCellRange();
  if (subTable) *subTable = t->subSelectionSubTable;
  const std::int32_t* s = t->subSelection;
  ZaCellRange range;
  range.topRow = s[0];
  range.leftColumn = s[2];
  range.bottomRow = s[1];
  range.rightColumn = s[3];
  return range;
}

ZaResult ZaDbTable::setSubSelection(const ZaCellRange& range, std::int32_t subTable) {
  const ZaResult es = setSubSelection(range.topRow, range.bottomRow, range.leftColumn, range.rightColumn, 0);
  if (es == eOk) tableImpl()->subSelectionSubTable = subTable;
  return es;
}

ZaResult ZaDbTable::setSubSelection(std::int32_t rowMin, std::int32_t rowMax, std::int32_t columnMin,
                                    std::int32_t columnMax, std::int32_t subTable) {
  assertReadEnabled();
  if (rowMin < 0 || rowMax < 0 || columnMin < 0 || columnMax < 0) return eInvalidInput;
  clearSubSelection();
  const std::int64_t nRows = numRows(), nColumns = numColumns();
  if (rowMin > rowMax && columnMin > columnMax && (rowMin >= nRows || columnMin >= nColumns)) return eInvalidInput;
  // Bounds given smaller-first are checked by their larger one; a pair
  // given larger-first the same way, so no index past the grid is kept.
  if (std::max(rowMin, rowMax) >= nRows || std::max(columnMin, columnMax) >= nColumns) return eInvalidInput;
  ZaDbTableImpl* t = tableImpl();
  t->setSubSelection(rowMin, rowMax, columnMin, columnMax);
  t->subSelectionSubTable = subTable;
  return eOk;
}

void ZaDbTable::clearSubSelection() {
  ZaDbTableImpl* t = tableImpl();
  std::fill(t->subSelection, t->subSelection + 4, -1);
  t->subSelectionSubTable = 0;
  t->setHasSubSelection(false);
  recordGraphicsModified(true);
}

bool ZaDbTable::hasSubSelection() const {
  assertReadEnabled();
  return tableImpl()->hasSubSelection();
}

namespace zadb_tsubsel {
/// One step from (r, c) in `direction`, leaving merges by their far edge;
/// eInvalidInput at the grid's edge.
ZaResult step(const ZaDbTableImpl* t, std::int32_t direction, std::int32_t nRows, std::int32_t nColumns,
              std::int32_t& r, std::int32_t& c) {
  std::int32_t rowCopy = r, columnCopy = c;
  switch (direction) {
    case ZaDb::kTableSelectNextRow:
      t->getMaxMerged(r, columnCopy);
      return r < nRows - 1 ? (++r, eOk) : eInvalidInput;
    case ZaDb::kTableSelectPreviousRow:
      t->getMinMerged(r, columnCopy);
      return r != 0 ? (--r, eOk) : eInvalidInput;
    case ZaDb::kTableSelectPreviousColumn:
      t->getMinMerged(r, c);
      if (c != 0) return --c, eOk;
      // Column 0 of the row before, not its last column.
      if (r > 0) return --r, c = 0, eOk;
      return eInvalidInput;
    default:
      t->getMaxMerged(rowCopy, c);
      if (c < nColumns - 1) return ++c, eOk;
      if (r < nRows - 1) return ++r, c = 0, eOk;
      return eInvalidInput;
  }
}
}  // namespace zadb_tsubsel

ZaResult ZaDbTable::select_next_cell(std::int32_t direction, std::int32_t& row, std::int32_t& column,
                                     ZaArray<ZaDbFullSubentPath>* paths, bool) const {
  assertReadEnabled();
  if (row < 0 || column < 0) return eInvalidInput;
  const ZaDbTableImpl* t = tableImpl();
  std::int32_t r = row, c = column;
  const ZaResult es =
      zadb_tsubsel::step(t, direction, std::int32_t(numRows()), std::int32_t(numColumns()), r, c);
  if (es == eOk) {
    t->getMinMerged(r, c);
    row = r;
    column = c;
  }
  zadb_tsubsel::appendPath(this, paths);
  return es;
}
