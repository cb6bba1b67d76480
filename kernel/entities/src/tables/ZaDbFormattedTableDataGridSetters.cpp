// The grid-line setters of the formatted grid. A cell's outer edge is kept
// twice, as its own line and as the neighbour's line across the edge; a
// setter writes the cell's line and, where the neighbour's line already
// overrides the same property, that one too, so that both sides go on
// agreeing. Grid line types: 1 top, 2 inside horizontal, 4 bottom, 8 left,
// 16 inside vertical, 32 right.
#include "database/objects/ZaDbTableStyle.h"
#include "entities/tables/ZaDbTableContent.h"
#include "runtime/rx/ZaError.h"

namespace zadb_tgridset {
// Property bits of a grid line.
constexpr std::int32_t kLineStyle = 1, kLineWeight = 2, kLinetype = 4, kColor = 8, kVisibility = 0x10,
                       kSpacing = 0x20;
constexpr std::int32_t kTop = 1, kInsideHorizontal = 2, kBottom = 4, kLeft = 8, kInsideVertical = 16, kRight = 32;

/// The format record whose lines a setter writes; a row, column or cell
/// outside the grid is refused rather than passed over.
ZaCellStyle& lineRecord(ZaDbFormattedTableDataImpl* d, int row, int column) {
  ZaCellStyle* f = d->getStyleData(row, column, -1);
  if (!f) throw ZaError(eInvalidInput);
  return *f;
}

template <typename T>
void setLines(ZaDbFormattedTableDataImpl* d, int row, int column, std::int32_t types, std::int32_t bit,
              T ZaTableGridLine::*member, const T& value) {
  ZaCellStyle& f = lineRecord(d, row, column);
  for (std::int32_t type = 1; type <= 32; type <<= 1) {
    if (!(types & type)) continue;
    ZaTableGridLine* line = d->getGridLine(row, column, type);
    if (!line) continue;
    line->*member = value;
    line->overrideFlags |= bit;
    line->isSet = true;
    f.hasFormatData = 1;
    if (type == kInsideHorizontal || type == kInsideVertical) continue;
    int r = row, c = column;
    ZaTableGridLine* other = d->getAdjoiningLine(r, c, type);
    if (other && (other->overrideFlags & bit)) other->*member = value;
  }
}

/// The members of the property's mask copied onto one line.
void copyProperty(ZaTableGridLine& line, const ZaGridProperty& p) {
  const std::int32_t m = p.propertyMask;
  if (m & kLineStyle) line.lineStyle = p.lineStyle;
  if (m & kLineWeight) line.lineWeight = p.lineWeight;
  if (m & kLinetype) line.linetypeId = p.linetypeId;
  if (m & kColor) line.color = p.color;
  if (m & kVisibility) line.visibility = p.visibility;
  if (m & kSpacing) line.doubleLineSpacing = p.doubleLineSpacing;
  line.overrideFlags |= m;
  line.isSet = true;
}

bool isRangeInside(const ZaDbFormattedTableDataImpl* d, const ZaCellRange& r) {
  return r.topRow >= 0 && r.leftColumn >= 0 && r.topRow <= r.bottomRow && r.leftColumn <= r.rightColumn &&
         r.bottomRow < d->rows() && r.rightColumn < d->columns();
}
}  // namespace zadb_tgridset

void ZaDbFormattedTableData::setGridLineStyle(int row, int column, std::int32_t types, std::int32_t style) {
  assertWriteEnabled();
  zadb_tgridset::setLines(formattedImpl(), row, column, types, zadb_tgridset::kLineStyle, &ZaTableGridLine::lineStyle,
                          style);
}
void ZaDbFormattedTableData::setGridLineWeight(int row, int column, std::int32_t types, std::int32_t weight) {
  assertWriteEnabled();
  zadb_tgridset::setLines(formattedImpl(), row, column, types, zadb_tgridset::kLineWeight,
                          &ZaTableGridLine::lineWeight, weight);
}
void ZaDbFormattedTableData::setGridLinetype(int row, int column, std::int32_t types, const ZaDbObjectId& id) {
  assertWriteEnabled();
  zadb_tgridset::setLines(formattedImpl(), row, column, types, zadb_tgridset::kLinetype, &ZaTableGridLine::linetypeId,
                          id);
}
void ZaDbFormattedTableData::setGridColor(int row, int column, std::int32_t types, const ZaCmColor& color) {
  assertWriteEnabled();
  zadb_tgridset::setLines(formattedImpl(), row, column, types, zadb_tgridset::kColor, &ZaTableGridLine::color, color);
}
void ZaDbFormattedTableData::setGridVisibility(int row, int column, std::int32_t types, std::int32_t visibility) {
  assertWriteEnabled();
  zadb_tgridset::setLines(formattedImpl(), row, column, types, zadb_tgridset::kVisibility,
                          &ZaTableGridLine::visibility, visibility);
}
void ZaDbFormattedTableData::setGridDoubleLineSpacing(int row, int column, std::int32_t types, double spacing) {
  assertWriteEnabled();
  zadb_tgridset::setLines(formattedImpl(), row, column, types, zadb_tgridset::kSpacing,
                          &ZaTableGridLine::doubleLineSpacing, spacing);
}

void ZaDbFormattedTableData::setGridProperty(int row, int column, std::int32_t types,
                                             const ZaGridProperty& property) {
  assertWriteEnabled();
  ZaDbFormattedTableDataImpl* d = formattedImpl();
  ZaCellStyle& f = zadb_tgridset::lineRecord(d, row, column);
  for (std::int32_t type = 1; type <= 32; type <<= 1) {
    if (!(types & type)) continue;
    ZaTableGridLine* line = d->getGridLine(row, column, type);
    if (!line) continue;
    zadb_tgridset::copyProperty(*line, property);
    f.hasFormatData = 1;
  }
}

void ZaDbFormattedTableData::setGridProperty(const ZaCellRange& range, std::int32_t types,
                                             const ZaGridProperty& property) {
  using namespace zadb_tgridset;
  assertWriteEnabled();
  // A range past the grid would walk cells that are not there.
  if (!isRangeInside(formattedImpl(), range)) throw ZaError(eInvalidInput);
  const int top = range.topRow, bottom = range.bottomRow, left = range.leftColumn, right = range.rightColumn;
  if (property.propertyMask & kVisibility) {
    // Hiding or showing reaches all four edges of every cell.
    ZaGridProperty shown;
    shown.propertyMask = kVisibility;
    shown.visibility = property.visibility;
    for (int r = top; r <= bottom; ++r)
      for (int c = left; c <= right; ++c) setGridProperty(r, c, kTop | kBottom | kLeft | kRight, shown);
  }
  ZaGridProperty rest = property;
  rest.propertyMask &= ~kVisibility;
  if (rest.propertyMask == 0) return;
  for (int r = top; r <= bottom; ++r) {
    if (types & kLeft) setGridProperty(r, left, kLeft, rest);
    if (types & kRight) setGridProperty(r, right, kRight, rest);
    if (!(types & kInsideVertical)) continue;
    for (int c = left; c <= right; ++c) {
      if (c != right) setGridProperty(r, c, kRight, rest);
      if (c != left) setGridProperty(r, c, kLeft, rest);
    }
  }
  for (int c = left; c <= right; ++c) {
    if (types & kTop) setGridProperty(top, c, kTop, rest);
    if (types & kBottom) setGridProperty(bottom, c, kBottom, rest);
  }
  if (!(types & kInsideHorizontal)) return;
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) {
      if (r != top) setGridProperty(r, c, kTop, rest);
      if (r != bottom) setGridProperty(r, c, kBottom, rest);
    }
}
