// The grid lines of the formatted grid as they apply: an edge's own line,
// the neighbour's line across the same edge, the row's line, then the
// cell styles of the table style on both sides.
#include <cmath>

#include "database/objects/ZaDbTableStyle.h"
#include "entities/tables/ZaDbTableContent.h"
#include "runtime/rx/ZaError.h"

bool compareGridLines(const ZaTableGridLine& line, const ZaGridProperty& property) {
  // Only the spacing is compared with a tolerance; the other values must match exactly. The
  // property's mask and the line's override flags play no part, so lines with equal values but
  // different overrides compare as equal.
  return line.lineWeight == property.lineWeight && line.visibility == property.visibility &&
         line.color == property.color && line.lineStyle == property.lineStyle &&
         line.linetypeId == property.linetypeId &&
         std::abs(line.doubleLineSpacing - property.doubleLineSpacing) <= 1e-10;
}

namespace zadb_tgrid {
// Override bits of a grid line.
constexpr std::int32_t kLineStyle = 1, kLineWeight = 2, kLinetype = 4, kColor = 8, kVisibility = 0x10, kSpacing = 0x20;

// With several bits given, one of them is enough; gridDoubleLineSpacing relies on that.
bool has(const ZaTableGridLine* g, std::int32_t bit) { return g && (g->overrideFlags & bit) != 0; }

ZaSmartPtr<ZaDbTableStyle> availableStyle(const ZaDbLinkedTableDataImpl* d) {
  if (d->tableStyleId.isNull() || d->tableStyleId.isErased()) return {};
  return d->heldTableStyle();
}

/// The table style's line of `type` in the cell style `name`; null when
/// the style has no such cell style.
const ZaTableGridLine* styleLine(const ZaDbTableStyle* style, const ZaString& name, std::int32_t type) {
  const ZaCellStyle* s = style && !name.isEmpty() ? style->cellStyle(name) : nullptr;
  // A type without a place in the array gives a negative index, which has to be ruled out before
  // gridLines is indexed.
  const int i = ZaCellStyle::getGridIndexByType(type);
  return s && i >= 0 ? &s->gridLines[i] : nullptr;
}

/// The type of the neighbour's line across an edge of `type`.
std::int32_t acrossType(std::int32_t type) {
  switch (type) {
    case 1: return 4;
    case 4: return 1;
    case 8: return 32;
    case 32: return 8;
    default: return 0;
  }
}

/// The edge's own line, the adjoining line (with its cell) and the row's
/// line of the same type.
struct Edge {
  // Never null once edgeOf has returned, so the callers read it without a test.
  const ZaTableGridLine* own = nullptr;
  // Null when no line adjoins this edge; the neighbour's position and type are of use only when it
  // is set.
  const ZaTableGridLine* adjoining = nullptr;
  int adjoiningRow = -1, adjoiningColumn = -1;
  // For a row itself, with column -1, this is the same lookup as the own line.
  const ZaTableGridLine* row = nullptr;
  // The neighbour's name for the shared edge, and 0 without an adjoining line.
  std::int32_t adjoiningType = 0;
};

Edge edgeOf(ZaDbLinkedTableDataImpl* d, int row, int column, std::int32_t type) {
  Edge e;
  e.own = d->getGridLine(row, column, type);
  if (!e.own) throw ZaError(eInvalidInput);
  // The position goes in as the cell's own and is read afterwards as the neighbour's, so it has to
  // be filled before the call.
  e.adjoiningRow = row, e.adjoiningColumn = column;
  e.adjoining = d->getAdjoiningLine(e.adjoiningRow, e.adjoiningColumn, type);
  e.row = d->getGridLine(row, -1, type);
  if (e.adjoining) e.adjoiningType = acrossType(type);
  return e;
}

/// A property with its own override bit: the own line, the adjoining one,
/// the row's, then the table style's line of the cell's style.
template <typename T>
T lineValue(ZaDbLinkedTableDataImpl* d, int row, int column, std::int32_t type, std::int32_t bit,
            T (*value)(const ZaTableGridLine&), T fallback) {
  // The own line wins over the adjoining one, and that over the row's. If only the neighbour
  // overrides the weight, with 30, the edge gets 30 although the own line holds another number.
  const Edge e = edgeOf(d, row, column, type);
  for (const ZaTableGridLine* g : {e.own, e.adjoining, e.row})
    if (has(g, bit)) return value(*g);
  // Kept in a local for as long as s, a raw pointer into one of its cell styles, is read.
  const ZaSmartPtr<ZaDbTableStyle> style = availableStyle(d);
  const ZaTableGridLine* s = styleLine(style.get(), d->cellStyle(row, column, true), type);
  return s ? value(*s) : fallback;
}

// A missing cell style or line counts as line style 1, the same value gridLineStyle gives without
// a table style.
std::int32_t styleLineStyle(const ZaDbTableStyle* style, const ZaString& name, std::int32_t type) {
  const ZaTableGridLine* s = styleLine(style, name, type);
  return s ? s->lineStyle : 1;
}

// A missing cell style or line counts as 0, that is shown, so it never helps to hide an edge.
std::int32_t styleVisibility(const ZaDbTableStyle* style, const ZaString& name, std::int32_t type) {
  const ZaTableGridLine* s = styleLine(style, name, type);
  return s ? s->visibility : 0;
}
}  // namespace zadb_tgrid

std::int32_t ZaDbFormattedTableData::gridLineWeight(int row, int column, std::int32_t type) const {
  using namespace zadb_tgrid;
  assertReadEnabled();
  // The fallback of -2 is reached only when no line overrides the weight and the table style has
  // no line to offer.
  return lineValue<std::int32_t>(formattedImpl(), row, column, type, kLineWeight,
                                 [](const ZaTableGridLine& g) { return g.lineWeight; }, -2);
}

ZaDbObjectId ZaDbFormattedTableData::gridLinetype(int row, int column, std::int32_t type) const {
  using namespace zadb_tgrid;
  assertReadEnabled();
  return lineValue<ZaDbObjectId>(formattedImpl(), row, column, type, kLinetype,
                                 [](const ZaTableGridLine& g) { return g.linetypeId; }, ZaDbObjectId());
}

ZaCmColor ZaDbFormattedTableData::gridColor(int row, int column, std::int32_t type) const {
  using namespace zadb_tgrid;
  assertReadEnabled();
  return lineValue<ZaCmColor>(formattedImpl(), row, column, type, kColor,
                              [](const ZaTableGridLine& g) { return g.color; }, ZaCmColor(ZaCmEntityColor::kByBlock));
}

std::int32_t ZaDbFormattedTableData::gridLineStyle(int row, int column, std::int32_t type) const {
  using namespace zadb_tgrid;
  assertReadEnabled();
  ZaDbFormattedTableDataImpl* d = formattedImpl();
  const Edge e = edgeOf(d, row, column, type);
  if (has(e.own, kLineStyle)) return e.own->lineStyle;
  if (has(e.adjoining, kLineStyle)) return e.adjoining->lineStyle;
  const ZaSmartPtr<ZaDbTableStyle> style = availableStyle(d);
  ZaString otherName;
  // Starts at 1 so that an edge without a neighbour is decided by its own side alone at the end.
  std::int32_t other = 1;
  if (e.adjoining && style) {
    otherName = d->cellStyle(e.adjoiningRow, e.adjoiningColumn, true);
    other = styleLineStyle(style.get(), otherName, e.adjoiningType);
  }
  // The row's override comes after both cells' own lines but before anything from the table style.
  if (has(e.row, kLineStyle)) return e.row->lineStyle;
  if (!style) return 1;
  // When both names are equal, types 1 and 4 take the style's line of type 2 and the other types
  // that of 16. The test for a neighbour matters there, since otherName stays empty without one.
  const ZaString name = d->cellStyle(row, column, true);
  // Cells of one style share the style's inside line.
  if (e.adjoining && name == otherName) return styleLineStyle(style.get(), name, type == 1 || type == 4 ? 2 : 16);
  const std::int32_t own = styleLineStyle(style.get(), name, type);
  // Line style 2 on either side wins: an own 1 against a neighbour's 2 gives 2.
  return own == 2 || other == 2 ? 2 : 1;
}

std::int32_t ZaDbFormattedTableData::gridVisibility(int row, int column, std::int32_t type) const {
  using namespace zadb_tgrid;
  assertReadEnabled();
  ZaDbFormattedTableDataImpl* d = formattedImpl();
  const Edge e = edgeOf(d, row, column, type);
  if (has(e.own, kVisibility)) return e.own->visibility;
  if (has(e.adjoining, kVisibility)) return e.adjoining->visibility;
  const std::int32_t adjoiningType = e.adjoiningType;
  // For a row itself the own line checked above already is the row's line, so this step is for
  // cells only.
  if (column != -1) {
    if (has(e.row, kVisibility)) return e.row->visibility;
    // The row of the neighbouring cell, asked for the line that faces this edge. Type 0 means
    // there is none, and has takes the null as not set.
    const ZaTableGridLine* otherRow = adjoiningType ? d->getGridLine(e.adjoiningRow, -1, adjoiningType) : nullptr;
    if (has(otherRow, kVisibility)) return otherRow->visibility;
  }
  const ZaSmartPtr<ZaDbTableStyle> style = availableStyle(d);
  if (!style) return 0;
  const ZaString name = d->cellStyle(row, column, true);
  const std::int32_t own = styleVisibility(style.get(), name, type);
  // A type other than 0 means that the cell's own style also supplies the far side, through its
  // inside line, and the neighbour's style is not asked.
  const std::int32_t inside = d->insideGridLineType(row, column, type);
  // Starts as hidden, so when nothing speaks for the far side the own side decides: own 1 gives 1
  // and own 0 gives 0. With own 1 and a far side of 0 the edge is shown.
  std::int32_t other = 1;
  // Fetched only when there is an adjoining line, as the position belongs to a neighbour only
  // then. A neighbour without a style id of its own leaves the far side at 1.
  const ZaCellData* across = e.adjoining ? d->getCell(e.adjoiningRow, e.adjoiningColumn) : nullptr;
  if (inside != 0) other = styleVisibility(style.get(), name, inside);
  else if (across && across->cellStyleId != 0)
    other = styleVisibility(style.get(), d->cellStyle(e.adjoiningRow, e.adjoiningColumn, true), adjoiningType);
  // An edge is hidden only when both sides hide it.
  return own == 1 && other == 1 ? 1 : 0;
}

double ZaDbFormattedTableData::gridDoubleLineSpacing(int row, int column, std::int32_t type) const {
  using namespace zadb_tgrid;
  assertReadEnabled();
  ZaDbFormattedTableDataImpl* d = formattedImpl();
  const Edge e = edgeOf(d, row, column, type);
  if (has(e.own, kSpacing)) return e.own->doubleLineSpacing;
  const ZaSmartPtr<ZaDbTableStyle> style = availableStyle(d);
  if (e.adjoining) {
    // Either bit is enough: a neighbour that overrides just the line style also supplies its
    // spacing.
    if (has(e.adjoining, kSpacing | kLineStyle)) return e.adjoining->doubleLineSpacing;
    const ZaString otherName = d->cellStyle(e.adjoiningRow, e.adjoiningColumn, true);
    // The neighbour's style gives the spacing only if its line has style 2, and it then goes
    // before the row's override. With other line styles the search moves on to the row.
    if (style && styleLineStyle(style.get(), otherName, e.adjoiningType) == 2)
      if (const ZaTableGridLine* s = styleLine(style.get(), otherName, e.adjoiningType))
        return s->doubleLineSpacing;
  }
  if (has(e.row, kSpacing)) return e.row->doubleLineSpacing;
  if (!style) return 0.045;
  const ZaTableGridLine* s = styleLine(style.get(), d->cellStyle(row, column, true), type);
  return s ? s->doubleLineSpacing : 0.045;
}

void ZaDbFormattedTableData::getGridProperty(int row, int column, std::int32_t type, ZaGridProperty& property) const {
  using namespace zadb_tgrid;
  assertReadEnabled();
  // Leaves the property untouched for a line that does not exist. Without this test the getters
  // below would throw from edgeOf.
  if (!formattedImpl()->getGridLine(row, column, type)) return;
  // Only the masked fields are filled, each by its own full lookup, so one property can combine
  // values from different lines; the rest keep what the caller put there.
  const std::int32_t mask = property.propertyMask;
  if (mask & kColor) property.color = gridColor(row, column, type);
  if (mask & kSpacing) property.doubleLineSpacing = gridDoubleLineSpacing(row, column, type);
  if (mask & kLineStyle) property.lineStyle = gridLineStyle(row, column, type);
  if (mask & kLineWeight) property.lineWeight = gridLineWeight(row, column, type);
  if (mask & kVisibility) property.visibility = gridVisibility(row, column, type);
  if (mask & kLinetype) property.linetypeId = gridLinetype(row, column, type);
}

// Copies the values of this one line as they stand. Overrides, neighbours and the table style are
// not consulted, which is the difference from getGridProperty.
void readGridProperty(const ZaTableGridLine& line, ZaGridProperty& property) {
  using namespace zadb_tgrid;
  const std::int32_t m = property.propertyMask;
  if (m & kColor) property.color = line.color;
  if (m & kSpacing) property.doubleLineSpacing = line.doubleLineSpacing;
  if (m & kLineStyle) property.lineStyle = line.lineStyle;
  if (m & kLineWeight) property.lineWeight = line.lineWeight;
  if (m & kVisibility) property.visibility = line.visibility;
  if (m & kLinetype) property.linetypeId = line.linetypeId;
}

// The counterpart of readGridProperty under the same mask: 0xA, for instance, writes the weight
// (2) and the colour (8) and nothing else. The line's overrideFlags are not changed here, and
// without the matching bits there the lookups above still pass the line over.
void writeGridProperty(ZaTableGridLine& line, const ZaGridProperty& property) {
  using namespace zadb_tgrid;
  const std::int32_t m = property.propertyMask;
  if (m & kColor) line.color = property.color;
  if (m & kSpacing) line.doubleLineSpacing = property.doubleLineSpacing;
  if (m & kLineStyle) line.lineStyle = property.lineStyle;
  if (m & kLineWeight) line.lineWeight = property.lineWeight;
  if (m & kVisibility) line.visibility = property.visibility;
  if (m & kLinetype) line.linetypeId = property.linetypeId;
}
