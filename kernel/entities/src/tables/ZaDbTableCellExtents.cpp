// The geometry of one cell: its four corners and the point its alignment
// anchors content to, first in the table's own plane (x along the columns
// from 0, y 0 at the first row edge, rows running down or up by the flow
// direction) and then in world through the table's placement.
#include <cmath>

#include "entities/tables/ZaDbTable.h"
#include "runtime/rx/ZaError.h"

namespace zadb_textents {
constexpr double kZero = 1e-10;
constexpr std::int32_t kBottomToTop = 1;
constexpr std::int32_t kEnableBreaking = 1;

/// The columns and rows a cell spans: its merge's for a top-left cell, 0
/// for a covered cell, else 1.
void spanOf(const ZaDbTable* table, std::uint32_t row, std::uint32_t column, int& width, int& height) {
  const ZaCellRange m = table->content()->contentImpl()->getMergeRange(int(row), int(column));
  width = height = 1;
  if (m == ZaCellRange()) return;
  const bool topLeft = m.topRow == int(row) && m.leftColumn == int(column);
  width = topLeft ? m.rightColumn - m.leftColumn + 1 : 0;
  height = topLeft ? m.bottomRow - m.topRow + 1 : 0;
}

/// The sub-table holding a row of a broken table, with the first row of
/// that sub-table; the table's break data is brought up to date first.
std::int32_t subTableOf(const ZaDbTable* table, std::uint32_t row, int& startRow) {
  ZaDbTable* t = const_cast<ZaDbTable*>(table);
  ZaDbTableImpl::calcBreakData(t);
  const ZaArray<ZaBreakRowRange>& ranges = table->breakData().rowRanges;
  if (ranges.length() <= 1) return 0;
  std::int32_t index = 0;
  for (unsigned k = 0; k < ranges.length(); ++k)
    if (ranges[k].startRow <= int(row) && int(row) <= ranges[k].endRow) {
      index = std::int32_t(k);
      startRow = ranges[k].startRow;
      break;
    }
  int top = 0, bottom = 0;
  ZaDbTableImpl::getTopBottomLabels(table, top, bottom);
  // A repeated bottom label row is drawn with the last sub-table.
  if (index == 0 && ZaDbTableImpl::isLabelRow(table, int(row)) &&
      std::int64_t(row) >= std::int64_t(table->numRows()) - bottom - 1) {
    index = std::int32_t(ranges.length() - 1);
    startRow = ranges[unsigned(index)].startRow;
  }
  return index;
}

double spanSum(const ZaDbTable* table, std::uint32_t first, int count, bool rows) {
  double sum = 0.0;
  for (int i = 0; i < count; ++i)
    sum += rows ? table->rowHeight(first + std::uint32_t(i)) : table->columnWidth(first + std::uint32_t(i));
  if (std::fabs(sum) <= kZero) sum = rows ? table->rowHeight(first) : table->columnWidth(first);
  return sum;
}

void checkCell(const ZaDbTable* table, std::uint32_t row, std::uint32_t column) {
  if (row >= table->numRows() || column >= table->numColumns()) throw ZaError(eInvalidInput);
}

ZaGeVector3d subTableOffset(const ZaDbTable* table, std::int32_t index) {
  const ZaArray<ZaBreakRowRange>& ranges = table->breakData().rowRanges;
  return index > 0 && unsigned(index) < ranges.length() ? ranges[unsigned(index)].offset : ZaGeVector3d();
}
}  // namespace zadb_textents

std::int32_t ZaDbTableImpl::getCellExtents(const ZaDbTable* table, std::uint32_t row, std::uint32_t column,
                                           ZaGePoint3dArray& points) {
  using namespace zadb_textents;
  const bool up = table->flowDirection() == kBottomToTop;
  const std::int32_t key =
      std::int32_t(std::int64_t(table->content()->contentImpl()->columns()) * row + column);
  std::int32_t index = 0;
  if (extentsCache.getData(key, index, points)) return index;
  double x = 0.0, y = 0.0;
  int startRow = 0;
  if (breakData.breakOption & kEnableBreaking) {
    index = subTableOf(table, row, startRow);
    if (index != 0) {
      double top = 0.0, bottom = 0.0;
      heightLabelRows(table, top, bottom);
      y += up ? top : -top;
    }
  }
  for (std::uint32_t i = std::uint32_t(startRow); i < row; ++i) y += up ? table->rowHeight(i) : -table->rowHeight(i);
  for (std::uint32_t j = 0; j < column; ++j) x += table->columnWidth(j);
  int w = 1, h = 1;
  spanOf(table, row, column, w, h);
  const double height = spanSum(table, row, h, true);
  const double width = spanSum(table, column, w, false);
  const double top = up ? y + height : y;
  points.setLogicalLength(4);
  points[0] = ZaGePoint3d(x, top, 0.0);
  points[1] = ZaGePoint3d(x + width, top, 0.0);
  points[2] = ZaGePoint3d(x, top - height, 0.0);
  points[3] = ZaGePoint3d(x + width, top - height, 0.0);
  extentsCache.setData(key, index, points);
  return index;
}

ZaGeMatrix3d ZaDbTableImpl::tableTranform(const ZaDbTable* table, std::int32_t flow) const {
  ZaGeVector3d d = direction;
  d.transformBy(ZaGeMatrix3d::worldToPlane(table->normal()));
  const ZaGeVector3d& z = ZaGeVector3d::kZAxis;
  ZaGeVector3d side = flow == zadb_textents::kBottomToTop ? z.crossProduct(d) : d.crossProduct(z);
  d.normalize();
  side.normalize();
  const ZaGeVector3d reference = d.crossProduct(side);
  // Both flows give the counter-clockwise angle of the direction from the
  // X axis in the plane.
  const double angle = flow == zadb_textents::kBottomToTop ? ZaGeVector3d::kXAxis.angleTo(d, reference)
                                                           : d.angleTo(ZaGeVector3d::kXAxis, reference);
  return ZaGeMatrix3d::translation(table->position().asVector()) * ZaGeMatrix3d::planeToWorld(table->normal()) *
         ZaGeMatrix3d::rotation(angle, ZaGeVector3d::kZAxis, ZaGePoint3d::kOrigin);
}

void ZaDbTable::getCellExtents(std::uint32_t row, std::uint32_t column, bool outer, ZaGePoint3dArray& points) const {
  using namespace zadb_textents;
  assertReadEnabled();
  checkCell(this, row, column);
  ZaDbTableImpl* t = tableImpl();
  const std::int32_t index = t->getCellExtents(this, row, column, points);
  if (!outer) {
    const double h = horzCellMargin(), v = vertCellMargin();
    const ZaGeVector3d moves[4] = {{h, -v, 0.0}, {-h, -v, 0.0}, {h, v, 0.0}, {-h, v, 0.0}};
    for (unsigned i = 0; i < 4; ++i) points[i] += moves[i];
  }
  const ZaGeMatrix3d toWorld = t->tableTranform(this, flowDirection());
  const ZaGeVector3d offset = subTableOffset(this, index);
  for (ZaGePoint3d& p : points) p = p.transformBy(toWorld) + offset;
}

ZaGePoint3d ZaDbTable::attachmentPoint(std::uint32_t row, std::uint32_t column) const {
  using namespace zadb_textents;
  assertReadEnabled();
  checkCell(this, row, column);
  ZaDbTableImpl* t = tableImpl();
  ZaGePoint3dArray corners;
  const std::int32_t index = t->getCellExtents(this, row, column, corners);
  const std::int32_t a = content()->alignment(int(row), int(column));
  const double h = horzCellMargin(), v = vertCellMargin();
  ZaGePoint3d p;
  if (a >= 1 && a <= 9) {
    const int across = (a - 1) % 3, down = (a - 1) / 3;
    p.x = across == 0 ? corners[0].x + h : across == 1 ? (corners[0].x + corners[1].x) / 2 : corners[1].x - h;
    p.y = down == 0 ? corners[0].y - v : down == 1 ? (corners[2].y + corners[0].y) / 2 : corners[2].y + v;
  }
  return p.transformBy(t->tableTranform(this, flowDirection())) + subTableOffset(this, index);
}
