// What lies under a pick on a table: a cell, the row or column band of the
// editing indicators, a grid line or one content of a cell of several. The
// pick is carried into the table's local frame, where rows advance along
// +y and columns along +x for both flow directions, the column band lies
// at negative y and the row band at negative x.
#include <algorithm>
#include <cmath>

#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableContent.h"
#include "entities/tables/ZaDbTableHitTest.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/clip/ZaGeClipUtils.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/surfaces/ZaGePlane.h"

namespace zadb_thit {
constexpr std::int32_t kBottomToTop = 1;
constexpr std::int32_t kEnableBreaking = 1;
// Shared limit for what counts as zero: the matrix inversion, the length of a view direction or
// normal, and the pick tolerances.
constexpr double kZero = 1e-10;

/// A row's height or a column's width; 0 outside the grid.
double rowHeight(const ZaDbTableContent* c, int row) {
  // The range test lets callers pass rows outside the grid, which then add nothing to a sum.
  return row >= 0 && row < c->numRows() ? c->rowHeight(row) : 0.0;
}
double columnWidth(const ZaDbTableContent* c, int column) {
  return column >= 0 && column < c->numColumns() ? c->columnWidth(column) : 0.0;
}

/// From world to the table's local frame; false for a degenerate frame.
bool toLocal(const ZaDbTable* table, const ZaGeVector3d& direction, ZaGeMatrix3d& local) {
  const ZaGeVector3d n = table->normal();
  // With direction (1, 0, 0) and normal (0, 0, 1) the product is (0, -1, 0), down the page, where
  // rows advance in the default flow. For bottom to top it is reversed, so the scans below need no
  // case for the flow.
  ZaGeVector3d y = direction.crossProduct(n);
  if (table->flowDirection() == kBottomToTop) y = -y;
  ZaGeMatrix3d m;
  m.setCoordSystem(table->position(), direction, y, n);
  local = ZaGeMatrix3d();
  // The matrix built above goes from local to world, so its inverse is what a pick needs. A
  // direction parallel to the normal makes y zero, and the inversion fails.
  return m.inverse(local, kZero);
}

/// Where the pick ray meets the table's plane.
bool pickOnPlane(const ZaDbTable* table, const ZaGePoint3d& point, const ZaGeVector3d& view, ZaGePoint3d& out) {
  // A view without length gives no line to intersect, so it is refused before one is built.
  if (view.length() <= kZero) return false;
  const ZaGePlane plane(table->position(), table->normal());
  return plane.intersectWith(ZaGeLine3d(point, view), out, ZaGeContext::gTol);
}

/// The first row of `first`..`last` whose span, grown by `tol`, holds `y`;
/// `at` grows by the heights of the rows missed.
int scanRows(const ZaDbTableContent* c, int first, int last, double y, double tol, double& at) {
  for (int r = std::max(first, 0); r <= last && r < c->numRows(); ++r) {
    const double h = c->rowHeight(r);
    // Grown spans overlap, and the earlier row wins. With heights 1 and 2 and a tolerance of 0.1,
    // y = 1.05 is still row 0, while y = 1.1 is row 1. On a hit `at` stays at the top of the row
    // found.
    if (at - tol <= y && y < at + h + tol) return r;
    at += h;
  }
  return -1;
}

/// The sub-table of a broken table holding `p`, which becomes relative to
/// the sub-table's origin; -1 when none holds it.
int findSubTable(const ZaDbTable* table, const ZaDbTableImpl* t, const ZaGeMatrix3d& local, double rowW, double colH,
                 double xTol, double yTol, ZaGePoint3d& p, int& startRow, int& nRows) {
  const ZaSmartPtr<ZaDbTableContent> c = table->content();
  double topH = 0.0, bottomH = 0.0;
  ZaDbTableImpl::heightLabelRows(table, topH, bottomH);
  const double w = table->width();
  const ZaArray<ZaBreakRowRange>& ranges = t->breakData.rowRanges;
  for (unsigned i = 0; i < ranges.length(); ++i) {
    // An offset is kept in world directions, so it is added to the position before the sum is
    // carried into the local frame.
    const ZaGePoint3d o = (table->position() + ranges[i].offset).transformBy(local);
    // The first part holds the top labels among its own rows, so their height is added for the
    // later parts only.
    double h = bottomH + (i > 0 ? topH : 0.0);
    for (int r = std::max(ranges[i].startRow, 0); r <= ranges[i].endRow && r < c->numRows(); ++r)
      h += c->rowHeight(r);
    // On the low sides the box is widened by the indicator bands, so that a pick on a band beside
    // a part still finds it. The first matching part wins.
    if (o.y - yTol - colH <= p.y && p.y <= o.y + h + yTol && o.x - xTol - rowW <= p.x && p.x <= o.x + w + xTol) {
      p = ZaGePoint3d(p.x - o.x, p.y - o.y, p.z - o.z);
      startRow = ranges[i].startRow;
      // Despite its name this is the row after the last one and not a count: a range from 5 to 9
      // gives 10, and findRow scans up to nRows - 1.
      nRows = std::min(ranges[i].endRow + 1, c->numRows());
      return int(i);
    }
  }
  return -1;
}

/// The row under `p`: the repeated top labels, the sub-table's rows and
/// the repeated bottom labels in turn.
int findRow(const ZaDbTable* table, int subTable, int startRow, int nRows, const ZaGePoint3d& p, double yTol) {
  const ZaSmartPtr<ZaDbTableContent> c = table->content();
  int top = 0, bottom = 0;
  ZaDbTableImpl::getTopBottomLabels(table, top, bottom);
  double y = 0.0;
  // `y` is carried through all three scans, so each starts where the one before it ended.
  int row = scanRows(c.get(), 0, top - 1, p.y, yTol, y);
  if (row >= 0) return row;
  // The first part's rows already include the labels, so its scan starts at the origin again.
  // Without the reset their height would count twice.
  if (subTable == 0) y = 0.0;
  row = scanRows(c.get(), startRow, nRows - 1, p.y, yTol, y);
  if (row >= 0) return row;
  return scanRows(c.get(), c->numRows() - bottom, c->numRows() - 1, p.y, yTol, y);
}

// Returns the first column whose grown span holds the pick: near a border shared by two columns
// the left one wins. -1 means that the pick is beside the grid.
int findColumn(const ZaDbTableContent* c, const ZaGePoint3d& p, double xTol) {
  double x = 0.0;
  for (int j = 0; j < c->numColumns(); ++j) {
    const double w = c->columnWidth(j);
    if (x - xTol <= p.x && p.x < x + w + xTol) return j;
    x += w;
  }
  return -1;
}

/// The merge range of a cell when it is a real range.
bool mergeOf(const ZaDbTableContent* c, int row, int column, ZaCellRange& range) {
  // Rows and columns of -1 do reach this function, so the range test has to come before the merge
  // is looked up.
  if (row < 0 || column < 0 || row >= c->numRows() || column >= c->numColumns()) return false;
  range = c->contentImpl()->getMergeRange(row, column);
  return range != ZaCellRange() && range.topRow >= 0 && range.leftColumn >= 0;
}

}  // namespace zadb_thit

// Finds row and column separately. A false result with one of them set still has a meaning: the
// pick is on the row or column band, which ZaDbTable::hitTest turns into an indicator hit.
bool ZaDbTableImpl::hitTest(const ZaDbTable* table, const ZaGePoint3d& point, const ZaGeVector3d& view, double xTol,
                            double yTol, std::int32_t& row, std::int32_t& column, std::int32_t& subTable) {
  using namespace zadb_thit;
  ZaGeMatrix3d local;
  ZaGePoint3d hit;
  // On this exit row, column and subTable are left as the caller had them.
  if (!toLocal(table, direction, local) || !pickOnPlane(table, point, view, hit)) return false;
  ZaGePoint3d p = hit.transformBy(local);
  const ZaSmartPtr<ZaDbTableContent> c = table->content();
  int nRows = c->numRows(), startRow = 0;
  subTable = -1;
  // Both updates must run before the row ranges and indicator sizes are read below.
  calcBreakData(const_cast<ZaDbTable*>(table));
  updateBaseIndicatorSize(table);
  const double rowW = indicatorRowWidth, colH = indicatorColHeight();
  if ((breakData.breakOption & kEnableBreaking) && breakData.rowRanges.length() > 1) {
    subTable = findSubTable(table, this, local, rowW, colH, xTol, yTol, p, startRow, nRows);
    if (subTable < 0) {
      row = column = -1;
      return false;
    }
  } else {
    subTable = 0;
  }
  int foundRow = findRow(table, subTable, startRow, nRows, p, yTol);
  int foundColumn = findColumn(c.get(), p, xTol);
  // isHitGridLine measures from this point, so it has to follow a hitTest of the same pick. In a
  // broken table the point is relative to the part that was found.
  lastHitPoint = p;
  // A row without a column counts only on the row band, from -rowW to 0. With a band 2 wide, x =
  // -1.5 keeps the row, while x = -2.5 or a pick right of the table drops it. The next line does
  // the same for columns.
  if (foundRow >= 0 && foundColumn < 0 && (p.x > 0 || -p.x > rowW)) foundRow = -1;
  if (foundColumn >= 0 && foundRow < 0 && (p.y > 0 || -p.y > colH)) foundColumn = -1;
  row = foundRow;
  column = foundColumn;
  return foundRow >= 0 && foundColumn >= 0;
}

bool ZaDbTableImpl::isHitGridLine(const ZaDbTable* table, std::int32_t row, std::int32_t column, double xTol,
                                  double yTol, std::int32_t subTable) const {
  using namespace zadb_thit;
  const ZaSmartPtr<ZaDbTableContent> c = table->content();
  // r1 and c1 are the row and column after the cell's last ones, which a merge moves further out.
  int r1 = row + 1, c1 = column + 1, start = 0;
  ZaCellRange m;
  if (mergeOf(c.get(), row, column, m)) {
    r1 = std::max(r1, m.bottomRow + 1);
    c1 = std::max(c1, m.rightColumn + 1);
  }
  const ZaArray<ZaBreakRowRange>& ranges = breakData.rowRanges;
  if (subTable >= 0 && !ranges.isEmpty() && unsigned(subTable) < ranges.length()) {
    start = ranges[unsigned(subTable)].startRow;
    // A merge can run on into the next part; its height here ends with the last row of this one.
    r1 = std::min(r1, ranges[unsigned(subTable)].endRow + 1);
  }
  double yTop = 0.0, yBottom = 0.0, xLeft = 0.0, xRight = 0.0;
  // With heights 1 and 2, row 1 gives yTop = 1 and yBottom = 3. The x values are summed in the
  // same way from the column widths.
  for (int r = start; r < row && r < c->numRows(); ++r) yTop += rowHeight(c.get(), r);
  yBottom = yTop;
  for (int r = std::max(row, 0); r < r1 && r < c->numRows(); ++r) yBottom += rowHeight(c.get(), r);
  for (int j = 0; j < column && j < c->numColumns(); ++j) xLeft += columnWidth(c.get(), j);
  xRight = xLeft;
  for (int j = std::max(column, 0); j < c1 && j < c->numColumns(); ++j) xRight += columnWidth(c.get(), j);
  const ZaGePoint3d& h = lastHitPoint;
  // Both comparisons are strict, so a tolerance of zero matches nothing, even with the pick
  // exactly on the line.
  auto near = [](double at, double line, double tol) { return at - tol < line && line < at + tol; };
  return near(h.x, xLeft, xTol) || near(h.x, xRight, xTol) || near(h.y, yTop, yTol) || near(h.y, yBottom, yTol);
}

// Returns the index of the first content whose box the view line meets, or -1 for a cell outside
// the grid or a pick between the contents.
std::int32_t ZaDbTableImpl::findHitContent(const ZaDbTable* table, std::int32_t row, std::int32_t column,
                                           const ZaGePoint3d& point, const ZaGeVector3d& view) {
  using namespace zadb_thit;
  const ZaSmartPtr<ZaDbTableContent> c = table->content();
  if (row < 0 || column < 0 || row >= c->numRows() || column >= c->numColumns()) return -1;
  const unsigned n = c->numContents(row, column);
  for (unsigned k = 0; k < n; ++k) {
    ZaGePoint3dArray q;
    getContentBounding(table, std::uint32_t(row), std::uint32_t(column), std::int32_t(k), q);
    // Contents without a full set of four corners, or whose box has no area, cannot be hit and are
    // passed over.
    if (q.length() < 4) continue;
    const ZaGeVector3d u = q[1] - q[0], v = q[2] - q[0];
    const ZaGeVector3d normal = u.crossProduct(v);
    if (normal.length() <= kZero) continue;
    const ZaGePlane plane(q[0], normal);
    ZaGePoint3d at;
    if (!plane.intersectWith(ZaGeLine3d(point, view), at, ZaGeContext::gTol)) continue;
    // Corners 0, 1, 3, 2 go round the box; the polygon closes itself.
    ZaGePoint2d poly[4];
    // Corners 1 and 2 are both neighbours of corner 0, so taking them in stored order would give a
    // polygon that crosses itself.
    const unsigned order[4] = {0, 1, 3, 2};
    for (unsigned i = 0; i < 4; ++i) poly[i] = plane.paramOf(q[order[i]]);
    if (ZaGeClipUtils::isPointBelongPoly(plane.paramOf(at), poly, 4, ZaGeContext::gTol) != 0) return std::int32_t(k);
  }
  return -1;
}

// Moves a cell to the top left one of its merge. Cells that are unmerged or outside the grid stay
// unchanged.
void ZaDbTableImpl::getMinMerged(std::int32_t& row, std::int32_t& column) const {
  ZaCellRange m;
  if (!zadb_thit::mergeOf(content.get(), row, column, m)) return;
  row = m.topRow;
  column = m.leftColumn;
}

// The counterpart of getMinMerged, going to the bottom right cell of the merge.
void ZaDbTableImpl::getMaxMerged(std::int32_t& row, std::int32_t& column) const {
  ZaCellRange m;
  if (!zadb_thit::mergeOf(content.get(), row, column, m)) return;
  row = m.bottomRow;
  column = m.rightColumn;
}

bool ZaDbTable::hitTest(const ZaGePoint3d& point, const ZaGeVector3d& view, double xTol, double yTol,
                        std::int32_t& row, std::int32_t& column, std::int32_t* subTable) const {
  assertReadEnabled();
  std::int32_t sub = -1;
  ZaDbTableImpl* t = tableImpl();
  const bool hit = t->hitTest(this, point, view, xTol, yTol, row, column, sub);
  // Leaves early for band hits and misses: row and column are then passed on as found, and
  // `subTable` is not written.
  if (!hit || row < 0 || column < 0) return hit;
  t->getMinMerged(row, column);
  if (subTable) *subTable = sub;
  return hit;
}

bool ZaDbTable::hitTest(const ZaGePoint3d& point, const ZaGeVector3d& view, double xTol, double yTol,
                        std::int32_t& row, std::int32_t& column, std::int32_t& content, ZaDb::TableHitItem& hitItem,
                        std::int32_t* subTable) const {
  assertReadEnabled();
  content = 0;
  std::int32_t sub = -1;
  ZaDbTableImpl* t = tableImpl();
  // A ray parallel to the plane writes nothing: start from no cell.
  row = column = -1;
  if (t->hitTest(this, point, view, xTol, yTol, row, column, sub)) {
    // A pick anywhere in a merge is reported as its top left cell, which is also the cell asked
    // for its contents below.
    t->getMinMerged(row, column);
    const bool tolerant = std::fabs(xTol) > zadb_thit::kZero || std::fabs(yTol) > zadb_thit::kZero;
    if (tolerant && t->isHitGridLine(this, row, column, xTol, yTol, sub)) {
      // A grid line hit names no cell. It returns before `subTable` is written and leaves
      // `content` at 0.
      row = column = -1;
      hitItem = ZaDb::kTableHitGridLine;
      return true;
    }
    // With several contents the result can be -1, when the pick is in the cell but on none of
    // them. With one or none it stays 0.
    if (this->content()->numContents(row, column) > 1) content = t->findHitContent(this, row, column, point, view);
    hitItem = ZaDb::kTableHitCell;
  } else if (row < 0 && column < 0) {
    hitItem = ZaDb::kTableHitNone;
    return false;
  } else if (column < 0) {
    // On a band one index is missing and is set to 0, so the caller gets the first cell of the row
    // or column picked.
    column = 0;
    hitItem = ZaDb::kTableHitRowIndicator;
  } else {
    row = 0;
    hitItem = ZaDb::kTableHitColumnIndicator;
  }
  if (subTable) *subTable = sub;
  return true;
}
