// Where one content of a cell lies in the drawing: a point of the table's
// plane frame carried out with the table's rotation, and the four corners
// of one content from a fresh layout of its cell. Also the repair, after a
// table is read, of value contents that carry no format of their own.
#include <cmath>

#include "database/entity/ZaDbBlockReference.h"
#include "database/object/ZaDbObject.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableContent.h"
#include "entities/tables/ZaDbTableLayout.h"
#include "entities/text/ZaDbMText.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "runtime/rx/ZaError.h"

namespace zadb_tbounds {
constexpr std::int32_t kBottomToTop = 1;
constexpr std::uint32_t kValueContent = 1;

/// The counter-clockwise angle of the table's direction from the X axis in
/// its plane.
double tableAngle(const ZaDbTable* table, const ZaGeVector3d& direction) {
  ZaGeVector3d d = direction;
  d.transformBy(ZaGeMatrix3d::worldToPlane(table->normal()));
  const ZaGeVector3d& z = ZaGeVector3d::kZAxis;
  const bool up = table->flowDirection() == kBottomToTop;
  ZaGeVector3d side = up ? z.crossProduct(d) : d.crossProduct(z);
  d.normalize();
  side.normalize();
  const ZaGeVector3d reference = d.crossProduct(side);
  return up ? ZaGeVector3d::kXAxis.angleTo(d, reference) : d.angleTo(ZaGeVector3d::kXAxis, reference);
}

/// The columns (rows) a cell spans: its merge's for a top-left cell, else 1.
void spanOf(const ZaDbTableContent* content, int row, int column, int& width, int& height) {
  const ZaCellRange m = content->contentImpl()->getMergeRange(row, column);
  width = height = 1;
  if (m == ZaCellRange() || m.topRow != row || m.leftColumn != column) return;
  width = m.rightColumn - m.leftColumn + 1;
  height = m.bottomRow - m.topRow + 1;
}

/// The text box of a laid-out MText in the drawing: top-left, top-right,
/// bottom-left, bottom-right.
void mtextPoints(ZaDbMText* text, ZaGePoint3dArray& points) {
  auto* r = static_cast<ZaDbMTextImpl*>(ZaDbSystemInternals::getImpl(text));
  r->makeFragments(text->database());
  const ZaMTextRendererData& d = r->renderData;
  ZaGePoint3d corners[4];
  r->getBoundingPoints(corners, d);
  ZaGeVector3d x, y, z;
  d.getUnitVectors(x, y, z);
  points.setLogicalLength(4);
  for (unsigned i = 0; i < 4; ++i) {
    const ZaGeVector3d v = corners[i] - d.location;
    points[i] = d.location + x * v.x + y * v.y + z * v.z;
  }
}

/// The corners of a block reference's unrotated extents (upper-left,
/// upper-right, lower-left, lower-right), turned about its position and
/// moved to `at`.
void blockPoints(const ZaDbBlockReference* ref, const ZaGePoint3d& at, double rotation, ZaGePoint3dArray& points) {
  ZaGeExtents3d e;
  if (ref->getGeomExtents(e) != eOk || !e.isValidExtents()) return;
  const ZaGePoint3d lo = e.minPoint(), hi = e.maxPoint(), base = ref->position();
  const ZaGePoint3d corners[4] = {
      ZaGePoint3d(lo.x, hi.y, lo.z), ZaGePoint3d(hi.x, hi.y, lo.z), lo, ZaGePoint3d(hi.x, lo.y, lo.z)};
  points.setLogicalLength(4);
  for (unsigned i = 0; i < 4; ++i) {
    ZaGePoint3d p = corners[i];
    p.rotateBy(rotation, ZaGeVector3d::kZAxis, base);
    points[i] = p + (at - base);
  }
}
}  // namespace zadb_tbounds

ZaGePoint3d ZaDbTableImpl::contentAttachmentPoint(const ZaDbTable* table, const ZaGePoint3d& point,
                                                  const ZaGeVector3d& offset1, const ZaGeVector3d& offset2,
                                                  std::int32_t subTable, double* rotation) const {
  const ZaGePoint3d r = point + offset1 + offset2;
  const double angle = zadb_tbounds::tableAngle(table, direction);
  if (rotation) *rotation = angle;
  ZaGePoint3d origin = table->position();
  const ZaArray<ZaBreakRowRange>& ranges = breakData.rowRanges;
  if (subTable > 0 && unsigned(subTable) < ranges.length()) origin += ranges[unsigned(subTable)].offset;
  ZaGePoint3d p = r;
  p.rotateBy(angle, ZaGeVector3d::kZAxis, ZaGePoint3d::kOrigin);
  return p + origin.asVector();
}

std::int32_t ZaDbTableImpl::getContentBounding(const ZaDbTable* table, std::uint32_t row, std::uint32_t column,
                                               std::int32_t content, ZaGePoint3dArray& points) {
  using namespace zadb_tbounds;
  ZaGePoint3dArray corners;
  const std::int32_t index = getCellExtents(table, row, column, corners);
  const ZaSmartPtr<ZaDbTableContent> held = table->content();
  int w = 1, h = 1;
  spanOf(held.get(), int(row), int(column), w, h);
  double height = 0.0, width = 0.0;
  for (int i = 0; i < h && row + std::uint32_t(i) < table->numRows(); ++i)
    height += held->rowHeight(int(row) + i);
  for (int j = 0; j < w && column + std::uint32_t(j) < table->numColumns(); ++j)
    width += held->columnWidth(int(column) + j);
  ZaCellCalcCache cell;
  ZaArray<ZaCellCalcCache> contents;
  calcMultipleContentCell(table, int(row), int(column), width, height, cell, &contents);
  if (content < 0 || unsigned(content) >= contents.length()) throw ZaError(eInvalidIndex);
  double rotation = 0.0;
  const ZaCellCalcCache& mine = contents[unsigned(content)];
  const ZaGePoint3d p = contentAttachmentPoint(table, corners[0], cell.contentOffset, mine.contentOffset, index,
                                               &rotation);
  if (ZaDbMText* text = ZaDbMText::cast(mine.entity.get())) {
    text->setLocation(p);
    text->setRotation(rotation);
    mtextPoints(text, points);
  } else if (const ZaDbBlockReference* ref = ZaDbBlockReference::cast(mine.entity.get())) {
    blockPoints(ref, p, rotation, points);
  }
  return index;
}

void ZaDbTableImpl::correctDataFormat() {
  // Runs while the table is composed after a load: the cells are written
  // directly, so that a locked cell read from a file is repaired as well
  // and nothing can fail.
  ZaDbLinkedTableDataImpl* d = content ? content->contentImpl() : nullptr;
  for (int r = 0; d && r < d->numRows(); ++r)
    for (int c = 0; c < d->numColumns(); ++c) {
      ZaCellData* cell = d->getCell(r, c);
      if (!cell) continue;
      for (ZaCellContent& k : cell->contents) {
        if (k.contentType != zadb_tbounds::kValueContent || k.contentFormat.format.isEmpty()) continue;
        if (k.value.getFormat().isEmpty()) k.value.setFormat(k.contentFormat.format);
      }
    }
}

ZaGePoint3d ZaDbTable::attachmentPoint(std::uint32_t row, std::uint32_t column, std::uint32_t index) const {
  assertReadEnabled();
  if (row >= numRows() || column >= numColumns()) throw ZaError(eInvalidInput);
  const ZaSmartPtr<ZaDbTableContent> held = content();
  if (index >= unsigned(held->numContents(int(row), int(column))) || mergedFlag(row, column))
    return attachmentPoint(row, column);
  double height = 0.0, width = 0.0;
  for (std::uint32_t i = 0; i < mergedHeight(row, column) && row + i < numRows(); ++i)
    height += held->rowHeight(int(row + i));
  for (std::uint32_t j = 0; j < mergedWidth(row, column) && column + j < numColumns(); ++j)
    width += held->columnWidth(int(column + j));
  ZaCellCalcCache cell;
  ZaArray<ZaCellCalcCache> contents;
  ZaDbTableImpl::calcMultipleContentCell(this, int(row), int(column), width, height, cell, &contents);
  if (index >= contents.length() || !contents[index].hasContent) return attachmentPoint(row, column);
  ZaGePoint3dArray corners;
  const std::int32_t subTable = tableImpl()->getCellExtents(this, row, column, corners);
  return tableImpl()->contentAttachmentPoint(this, corners[0], cell.contentOffset, contents[index].contentOffset,
                                             subTable, nullptr);
}

int ZaDbTable::getContentBounding(std::uint32_t row, std::uint32_t column, std::int32_t content,
                                  ZaGePoint3dArray& points) const {
  assertReadEnabled();
  if (row >= numRows() || column >= numColumns()) throw ZaError(eInvalidInput);
  const unsigned n = this->content()->numContents(int(row), int(column));
  if (n < 2 || (content >= 0 && unsigned(content) >= n)) {
    getCellExtents(row, column, false, points);
    return -1;
  }
  tableImpl()->getContentBounding(this, row, column, content, points);
  return content;
}
