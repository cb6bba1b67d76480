// Breaking a table into sub-tables: runs of rows no taller than the break
// height, placed beside one another or one after another in the direction
// the rows flow, with the label rows repeated where the break options ask;
// rows tied by vertical merges stay together.
#include <algorithm>
#include <cmath>

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableContent.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "runtime/rx/ZaError.h"

namespace zadb_tbreak {
namespace L = ZaDbFileLiterals;
constexpr double kTol = 1e-10;
// Break options are bits tested one by one, while the flow values below are compared as whole
// numbers and not combined.
constexpr std::int32_t kEnableBreaking = 1, kRepeatTopLabels = 2, kRepeatBottomLabels = 4,
                       kAllowManualPositions = 8, kAllowManualHeights = 16;
constexpr std::int32_t kFlowRight = 1, kFlowDownOrUp = 2, kFlowLeft = 4;

/// 2 title, 4 header, 1 data by the row's cell style name; 0 for others.
int rowTypeContent(const ZaDbTableContent* content, int row) {
  // Column -1 asks for the style of the row itself, not of one cell.
  const ZaString name = content->cellStyle(row, -1);
  if (name == L::kCellStyleTitle) return 2;
  if (name == L::kCellStyleHeader) return 4;
  return name == L::kCellStyleData ? 1 : 0;
}
bool isLabelType(int type) { return type == 2 || type == 4; }

/// 1 outside every merge, the range's rows at its top-left cell, else 0.
int mergedHeight(const ZaDbTableContentImpl* d, int row, int column) {
  for (const ZaCellRange& m : d->mergedRanges) {
    if (row < m.topRow || row > m.bottomRow || column < m.leftColumn || column > m.rightColumn) continue;
    // For a merge of rows 2 to 4, its top-left cell gives 3 and its other cells give 0. The first
    // range containing the cell decides.
    return row == m.topRow && column == m.leftColumn ? m.bottomRow - m.topRow + 1 : 0;
  }
  return 1;
}

double breakHeight(const ZaBreakData& b, std::size_t k) {
  // A sub-table without an entry has height 0.0, which breakRows takes to mean that the first
  // height applies.
  return k < b.breakHeights.size() ? b.breakHeights[unsigned(k)].height : 0.0;
}

/// The break calculation's running state.
struct Walk {
  ZaGeVector3d x, y;
  double totalWidth = 0.0, topHeight = 0.0, bottomHeight = 0.0;
  int topCount = 0, bottomCount = 0;
  // Two positions run side by side: the automatic one is the sum of all steps, the manual one goes
  // on from the last sub-table placed by hand.
  ZaGeVector3d autoOffset, manualOffset;
  bool usedManual = false, anyManual = false;
};

/// The offset of the next sub-table after the one of height `closed`.
void stepOffsets(Walk& w, const ZaBreakData& b, double closed) {
  ZaGeVector3d step;
  // Sideways the step is the table's width plus the spacing, so width 10 and spacing 2 give 12;
  // along the rows it is the closed part's height plus the spacing. Another flow value leaves the
  // step at zero.
  if (b.flowDirection == kFlowRight) step = w.x * (b.breakSpacing + w.totalWidth);
  else if (b.flowDirection == kFlowLeft) step = -w.x * (b.breakSpacing + w.totalWidth);
  else if (b.flowDirection == kFlowDownOrUp) step = w.y * (b.breakSpacing + closed);
  w.autoOffset += step;
  // A sub-table with its own offset keeps it untouched; the following ones step on from there.
  if (!w.usedManual) w.manualOffset += step;
}

ZaGeVector3d nextOffset(const Walk& w, const ZaBreakData& b, std::size_t k) {
  const bool manual = (b.breakOption & kAllowManualPositions) != 0;
  // The later assignments override the earlier ones. The automatic offset is the start; a manual
  // position replaces it when allowed, and sub-tables beyond the stored entries follow the last
  // manual one if there was any.
  ZaGeVector3d offset = w.autoOffset;
  if (manual && !w.usedManual && k < b.breakHeights.size() && b.breakHeights[unsigned(k)].flags == 0)
    offset = w.manualOffset;
  if (manual && w.usedManual) offset = w.manualOffset;
  if (w.anyManual && k >= b.breakHeights.size()) offset = w.manualOffset;
  return offset;
}
struct Walk;
void breakRows(const ZaDbTable* table, ZaBreakData& b, Walk& w, int rows);
}  // namespace zadb_tbreak

// A row counts as a label only if all rows of every vertical merge through it are labels too.
// Otherwise repeating it would cut a merge that reaches into the data rows.
bool ZaDbTableImpl::isLabelRow(const ZaDbTable* table, int row) {
  using namespace zadb_tbreak;
  const ZaSmartPtr<ZaDbTableContent> content = table->content();
  if (!isLabelType(zadb_tbreak::rowTypeContent(content.get(), row))) return false;
  for (const ZaCellRange& m : content->contentImpl()->mergedRanges) {
    if (row < m.topRow || row > m.bottomRow || m.bottomRow == m.topRow) continue;
    for (int r = m.topRow; r <= m.bottomRow; ++r)
      if (!isLabelType(zadb_tbreak::rowTypeContent(content.get(), r))) return false;
  }
  return true;
}

void ZaDbTableImpl::getTopBottomLabels(const ZaDbTable* table, int& top, int& bottom) {
  using namespace zadb_tbreak;
  top = bottom = 0;
  const std::int32_t options = table->breakData().breakOption;
  const int n = table->content()->contentImpl()->rows();
  // Each count is an unbroken run from its end of the table and stops at the first other row.
  // Without its option the count stays 0. In a table of labels only, both can reach the full row
  // count.
  if (options & kRepeatTopLabels)
    while (top < n && isLabelRow(table, top)) ++top;
  if (options & kRepeatBottomLabels)
    while (bottom < n && isLabelRow(table, n - 1 - bottom)) ++bottom;
}

void ZaDbTableImpl::heightLabelRows(const ZaDbTable* table, double& top, double& bottom) {
  int topCount = 0, bottomCount = 0;
  getTopBottomLabels(table, topCount, bottomCount);
  const int n = table->content()->contentImpl()->rows();
  // With no labels the ranges are 0 to -1 and n to n - 1, both empty, so the heights come out as
  // 0.0.
  top = heightRows(table, 0, topCount - 1);
  bottom = heightRows(table, n - bottomCount, n - 1);
}

// The last row that has to stay with the given one. Merges can chain, so each row of the span is
// followed in turn: with rows 2 to 4 merged in one column and 4 to 6 in another, row 2 gives 6.
int ZaDbTableImpl::getLastNoMergedRow(const ZaDbTable* table, int row) {
  const ZaSmartPtr<ZaDbTableContent> content = table->content();
  const ZaDbTableContentImpl* d = content->contentImpl();
  int span = 0;
  // A row covered in all its columns has span 0; the loop below then doesn't run and the row
  // itself is returned.
  for (int c = 0; c < d->columns(); ++c) span = std::max(span, zadb_tbreak::mergedHeight(d, row, c));
  if (span == 1) return row;
  int last = row;
  for (int j = row + 1; j < row + span && j < d->rows(); ++j) last = std::max(last, getLastNoMergedRow(table, j));
  return last;
}

double ZaDbTableImpl::heightRows(const ZaDbTable* table, int first, int last) {
  const ZaSmartPtr<ZaDbTableContent> content = table->content();
  double sum = 0.0;
  for (int r = std::max(first, 0); r <= last; ++r) sum += content->rowHeight(r);
  return sum;
}

double ZaDbTableImpl::widthCols(const ZaDbTable* table, int first, int last) {
  const ZaSmartPtr<ZaDbTableContent> content = table->content();
  double sum = 0.0;
  for (int c = std::max(first, 0); c <= last; ++c) sum += content->columnWidth(c);
  return sum;
}

void ZaDbTableImpl::calcBreakData(ZaDbTable* table) {
  using namespace zadb_tbreak;
  ZaBreakData& b = getImpl(table)->breakData;
  // With breaking off, the ranges of an earlier calculation are left as they are, so callers must
  // check the option as well.
  if (!(b.breakOption & kEnableBreaking)) return;
  Walk w;
  w.x = table->direction();
  w.x.transformBy(ZaGeMatrix3d::worldToPlane(table->normal()));
  // The direction in which rows follow each other. For x = (1, 0, 0), x cross z is (0, -1, 0),
  // downwards; z cross x is (0, 1, 0), for a table that flows upwards.
  w.y = table->flowsBottomToTop() ? ZaGeVector3d::kZAxis.crossProduct(w.x) : w.x.crossProduct(ZaGeVector3d::kZAxis);
  ZaGe::ErrorCondition flag = ZaGe::kConditionOk;
  // Both directions are brought to unit length, as stepOffsets multiplies them by distances.
  w.x.normalize(ZaGeContext::gTol, flag);
  w.y.normalize(ZaGeContext::gTol, flag);
  const int rows = table->content()->contentImpl()->rows();
  w.totalWidth = widthCols(table, 0, table->content()->contentImpl()->columns() - 1);
  // breakRows only appends, so the old ranges must go first.
  b.rowRanges.clear();
  heightLabelRows(table, w.topHeight, w.bottomHeight);
  getTopBottomLabels(table, w.topCount, w.bottomCount);
  breakRows(table, b, w, rows);
}

namespace zadb_tbreak {
void breakRows(const ZaDbTable* table, ZaBreakData& b, Walk& w, int rows) {
  // The bottom labels are counted from the start, because a part that gets closed carries them
  // too. The top labels enter the first part as its ordinary rows.
  double limit = breakHeight(b, 0), running = w.bottomHeight;
  std::size_t k = 0;
  int start = 0;
  ZaBreakRowRange range;
  for (int i = 0; i < rows;) {
    // Rows joined by merges are taken as one group, so a break can fall only before a group and
    // never inside it.
    const int last = ZaDbTableImpl::getLastNoMergedRow(table, i);
    const double h = ZaDbTableImpl::heightRows(table, i, last);
    running += h;
    // A break needs too much height, at least one row after the top labels, and a row before the
    // bottom labels. With limit 5, no labels and rows of height 2, the sum reaches 6 at row 2, so
    // the first range is rows 0 to 1 with height 4. A group taller than the limit still gets a
    // part.
    if (running - limit > kTol && i > w.topCount && i < rows - w.bottomCount) {
      ++k;
      range.endRow = i - 1;
      range.height = running - h;
      b.rowRanges.append(range);
      range = ZaBreakRowRange();
      range.startRow = start = i;
      w.usedManual = false;
      const bool manual = (b.breakOption & kAllowManualPositions) != 0;
      // Bit 1 of the entry marks a position of its own. It must be set before stepOffsets, which
      // then leaves the manual offset alone.
      if (manual && k < b.breakHeights.size() && (b.breakHeights[unsigned(k)].flags & 1)) {
        w.manualOffset = b.breakHeights[unsigned(k)].offset;
        w.usedManual = w.anyManual = true;
      }
      stepOffsets(w, b, running - h);
      range.offset = nextOffset(w, b, k);
      // The new part starts with the group that didn't fit, plus both sets of repeated labels.
      running = h + w.topHeight + w.bottomHeight;
      const double own = breakHeight(b, k);
      // The sub-table's own height counts only when manual heights are allowed and it isn't zero;
      // otherwise the first height applies to all.
      limit = (b.breakOption & kAllowManualHeights) && std::abs(own) > kTol ? own : breakHeight(b, 0);
    }
    i = last + 1;
  }
  // Nothing but bottom labels left means no closing range; this also covers a table without rows.
  if (rows - start <= w.bottomCount) return;
  range.endRow = rows - 1;
  // The real bottom rows were added by the loop on top of the amount reserved for them, so one of
  // the two is taken off.
  range.height = running - w.bottomHeight;
  b.rowRanges.append(range);
}
}  // namespace zadb_tbreak

namespace zadb_tbreak {
/// The range copy of rows, row and column data and merges.
constexpr std::uint32_t kSplitCopy = 0x0B020000;

/// Rows `from` to `from + count - 1` of every column onto rows from `to`.
void copyRows(const ZaDbTableContent* source, ZaDbTableContent* target, int from, int to, int count, int columns) {
  // Label counts are often 0; without this test the range would end before its start.
  if (count <= 0) return;
  const ZaCellRange src{from, 0, from + count - 1, columns - 1};
  const ZaCellRange dst{to, 0, to + count - 1, columns - 1};
  target->copyFrom(source, ZaDb::TableCopyOption(kSplitCopy), src, dst, nullptr);
}

/// The rows of sub-table `i` of `n`: its own rows, the top labels above all
/// but the first and the bottom labels below all but the last.
void fillSubTable(const ZaDbTable* table, ZaDbTable* sub, const ZaBreakRowRange& range, int i, int n, int top,
                  int bottom) {
  const ZaSmartPtr<ZaDbTableContent> from = table->content();
  const int columns = from->contentImpl()->columns(), rows = from->contentImpl()->rows();
  const int count = range.endRow - range.startRow + 1;
  const int above = i > 0 ? top : 0, below = i < n - 1 ? bottom : 0;
  // The size is set before the copies, so the target rows exist. With one label at each end, the
  // middle one of three sub-tables with rows 5 to 9 has 1 + 5 + 1 = 7 rows: label 0, rows 1 to 5
  // and label 6.
  sub->setSize(std::uint32_t(above + count + below), std::uint32_t(columns));
  const ZaSmartPtr<ZaDbTableContent> to = sub->content();
  copyRows(from.get(), to.get(), 0, 0, above, columns);
  copyRows(from.get(), to.get(), range.startRow, above, count, columns);
  copyRows(from.get(), to.get(), rows - bottom, above + count, below, columns);
}

/// A new table with the table's entity properties, direction, flow and
/// style at the sub-table's place.
ZaSmartPtr<ZaDbTable> newSubTable(const ZaDbTable* table, const ZaBreakRowRange& range) {
  ZaSmartPtr<ZaDbTable> sub = ZaDbTable::createObject();
  sub->setPropertiesFrom(table, true);
  ZaDbTableImpl* s = ZaDbTableImpl::getImpl(sub.get());
  s->direction = table->direction();
  sub->setNormal(table->normal());
  sub->setFlowDirection(table->flowDirection());
  // The style is joined at the sub-table's first close, as any table's.
  s->tableStyleId = table->content()->tableStyleId();
  // The style goes into both the legacy field and the content, because ZaDbTable::tableStyle reads
  // the content first and the field only as a fallback.
  sub->content()->setTableStyleId(s->tableStyleId);
  sub->setPosition(table->position() + range.offset);
  return sub;
}
}  // namespace zadb_tbreak

void ZaDbTableImpl::splitTable(ZaDbTable* table, ZaBreakData& data, bool firstOnly) {
  using namespace zadb_tbreak;
  if (!(data.breakOption & kEnableBreaking)) return;
  const int n = int(data.rowRanges.size());
  // Only sub-tables after the first get an id in this list, so its entry 0 belongs to range 1.
  data.subTableIds.clear();
  int top = 0, bottom = 0;
  getTopBottomLabels(table, top, bottom);
  ZaSmartPtr<ZaDbBlockTableRecord> owner;
  for (int i = 0; i < n; ++i) {
    const ZaBreakRowRange& range = data.rowRanges[unsigned(i)];
    ZaSmartPtr<ZaDbTable> sub = newSubTable(table, range);
    if (i == 0) {
      // The first sub-table is held by the break data alone and is not added to the owner block.
      data.firstSubTable = sub;
    } else {
      // The owner is opened once a sub-table must go into it; one that does
      // not open passes its error on.
      if (!owner) owner = ZaDbBlockTableRecord::cast(table->ownerId().safeOpenObject(ZaDb::kForWrite).get());
      if (!owner) throw ZaError(eNotThatKindOfClass);
      owner->appendZaDbEntity(sub.get());
    }
    fillSubTable(table, sub.get(), range, i, n, top, bottom);
    ZaDbTableImpl* s = getImpl(sub.get());
    s->setIsNewTable(false);
    // The rows must be filled before this, as the legacy grid is taken from the sub-table's
    // content; the block is recomputed last, from the finished state.
    s->setFromContent(sub->content().get());
    s->setBreakingSubTable(true);
    s->recomputeTableBlock(sub.get(), table->database(), true);
    if (i > 0) data.subTableIds.append(sub->objectId());
    // With firstOnly the loop ends after range 0, so the owner is never opened and no entity is
    // added to the drawing.
    if (firstOnly) return;
  }
}

ZaSmartPtr<ZaDbTableContent> ZaDbTableImpl::legacySource(ZaDbTable* table, ZaBreakData& data, bool firstOnly) {
  // A single range means the table is not really split, so its own content serves. The first
  // sub-table's content is used only when splitTable has produced one.
  if (table->isBreakEnabled() && data.rowRanges.size() > 1) {
    splitTable(table, data, firstOnly);
    if (data.firstSubTable) return data.firstSubTable->content();
  }
  return table->content();
}

void ZaDbTableImpl::fillLegacyForWrite(const ZaDbTable* table) {
  // The writers fill the older model from what the table shows; the table
  // itself is not edited.
  auto* t = const_cast<ZaDbTable*>(table);
  ZaDbTableImpl* impl = getImpl(t);
  // Splitting works on a copy of the break data, so the first sub-table and the cleared id list
  // don't end up in the table's own record; only the legacy grid is refilled.
  ZaBreakData local = impl->breakData;
  const ZaSmartPtr<ZaDbTableContent> from = legacySource(t, local, true);
  impl->setFromContent(from.get());
}
