// The table's cell properties by row kind, by cell and by cell edge. The
// table's own operations read and write its content; the record's twins
// of the same names work on the legacy grid, its table-level overrides
// and the table style, for the conversions between the two models.
#include <cmath>

#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/text/ZaDbAttributeDefinition.h"
#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaCharMapper.h"
#include "tables/ZaDbTableCellFormat.h"

namespace zadb_tcellprops {
// Reads and writes cell properties in two models. In the legacy record a lookup goes from the
// cell's override (for an edge also the neighbour's) to the table-level override of the row kind,
// then to the table style, and last to a fixed default. Its format setters compare the new value
// with the row kind's and drop the override when they agree. The ZaDbTable operations work on the
// content instead: changes go through writing() or on to another overload, and unsigned indexes
// pass checkedIndex. copyCellFormatsFromContent carries formats from the content back to the
// record.
constexpr std::int32_t kDataRow = 1, kTitleRow = 2, kHeaderRow = 4;
constexpr double kPi = 3.14159265358979323846;

/// The table-level key of a row kind: `title`, `header` or `data`; 0 for
/// any other kind.
std::uint32_t rowKey(std::int32_t rowType, std::uint32_t title, std::uint32_t header, std::uint32_t data) {
  switch (rowType) {
    case kTitleRow:
      return title;
    case kHeaderRow:
      return header;
    case kDataRow:
      return data;
    default:
      return 0;
  }
}

/// The bit index of a single grid line type, 0 for anything else.
std::uint32_t getShiftGridType(std::int32_t line) {
  for (std::uint32_t i = 0; i < 6; ++i)
    if (line == (1 << i)) return i;
  return 0;
}

/// The grid key base of a row kind for colour (40), lineweight (70) or
/// visibility (100); 0 for another kind.
std::uint32_t gridKey(std::int32_t rowType, std::uint32_t base, std::int32_t line) {
  const std::uint32_t first = rowKey(rowType, base, base + 6, base + 12);
  return first == 0 ? 0 : first + getShiftGridType(line);
}

ZaDb::Visibility visibilityOf(const ZaTableVariant& v) {
  // A held value that is not a bool counts as invisible.
  const std::optional<bool> visible = v.as<bool>();
  return visible && *visible ? ZaDb::kVisible : ZaDb::kInvisible;
}

/// A cell's override stored or removed, with its mask bit.
void setCellKey(ZaCell& cell, std::uint32_t key, const ZaTableVariant& value) {
  cell.overrides.setValue(key, value);
  // List and mask change together, because the DWG and DXF writers go by the mask and would leave
  // out a key whose bit is missing.
  cell.overrideMask |= getMaskCellOverride(key);
}
void removeCellKey(ZaCell& cell, std::uint32_t key) {
  cell.overrides.removeValue(key);
  cell.overrideMask &= ~getMaskCellOverride(key);
}

/// The setter's cell: missing, or (with `textOnly`) not a text cell, is
/// ZaError(eInvalidInput).
ZaCell& setterCell(ZaDbTableImpl* t, std::uint32_t row, std::uint32_t column, std::int32_t kind = 0) {
  // A kind of 0 accepts a cell of any type.
  ZaCell* cell = t->getCell(row, column);
  if (!cell || (kind != 0 && cell->cellType != kind)) throw ZaError(eInvalidInput);
  return *cell;
}

/// The cell's override of `key` when the cell exists (and is of `kind`).
template <typename T>
std::optional<T> cellKey(const ZaDbTableImpl* t, std::uint32_t row, std::uint32_t column, std::uint32_t key,
                         std::int32_t kind = 0) {
  const ZaCell* cell = t->getCell(row, column);
  ZaTableVariant v;
  // Missing cell, wrong cell type and key not held all look the same to the caller, who then falls
  // back to the row kind. A value held under another type does so too, through as<T>().
  if (!cell || (kind != 0 && cell->cellType != kind) || !cell->overrides.getValue(key, v)) return std::nullopt;
  return v.as<T>();
}

/// The cell's key set to `value`, or removed where it equals the row
/// kind's value.
template <typename T>
void keepCellKey(ZaCell& cell, std::uint32_t key, const T& value, bool same) {
  // Dropping an equal value means the cell follows the row kind again: a later change of the table
  // override or the style shows in this cell, which a stored copy would prevent.
  if (same)
    removeCellKey(cell, key);
  else
    setCellKey(cell, key, ZaTableVariant(value));
}

ZaSmartPtr<ZaDbTableStyle> contentStyle(const ZaDbTableContent* c) {
  ZaSmartPtr<ZaDbObject> opened = c->tableStyleId().safeOpenObject(ZaDb::kForRead);
  return ZaSmartPtr<ZaDbTableStyle>(opened);
}

/// Every row the mask of kinds names: the title row, the header row, then
/// the "_DATA" rows from the first data row on.
ZaArray<int> rowsOfKinds(const ZaDbTableContent* c, std::int32_t rowTypes) {
  ZaArray<int> rows;
  // A negative row means the content has no row of that kind, and nothing is added for it.
  const int title = ZaDbTableImpl::getTitleRow(c), header = ZaDbTableImpl::getHeaderRow(c);
  if ((rowTypes & kTitleRow) && title >= 0) rows.append(title);
  if ((rowTypes & kHeaderRow) && header >= 0) rows.append(header);
  if (rowTypes & kDataRow) {
    const ZaString data(ZaDbFileLiterals::kCellStyleData);
    const int first = ZaDbTableImpl::getDataRow(c);
    // Rows after the first data row may bear another cell style, so the name is checked for each
    // of them; only exact matches are taken.
    for (int r = first; first >= 0 && r < c->contentImpl()->rows(); ++r)
      if (c->cellStyle(r, -1) == data) rows.append(r);
  }
  return rows;
}

/// The quarter turn of an angle within 1e-10, else `other`.
ZaDb::RotationAngle classify(double a, ZaDb::RotationAngle other) {
  // Both pi and -pi are the half turn. -pi/2 is not matched with 3*pi/2 and gives `other`.
  auto near = [a](double b) { return std::abs(a - b) <= 1e-10; };
  if (near(0.0)) return ZaDb::kDegrees000;
  if (near(kPi / 2)) return ZaDb::kDegrees090;
  if (near(kPi) || near(-kPi)) return ZaDb::kDegrees180;
  if (near(3 * kPi / 2)) return ZaDb::kDegrees270;
  return other;
}

// Inverse of classify for the four quarter turns; any other enumerator, the unknown one included,
// gives 0.
double angleOf(ZaDb::RotationAngle angle) {
  switch (angle) {
    case ZaDb::kDegrees090:
      return kPi / 2;
    case ZaDb::kDegrees180:
      return kPi;
    case ZaDb::kDegrees270:
      return 3 * kPi / 2;
    default:
      return 0.0;
  }
}

/// Cell edges as grid line types: top 1, right 32, bottom 4, left 8.
std::int32_t getGrLineTypes(std::int32_t edges) {
  // Only the right edge changes its bit, from 2 to 32, so a plain cast would name a different
  // line. Top and right, 3, become 33, and all four edges, 15, become 45.
  std::int32_t out = 0;
  if (edges & 1) out |= 1;
  if (edges & 2) out |= 32;
  if (edges & 4) out |= 4;
  if (edges & 8) out |= 8;
  return out;
}

ZaDbTableImpl* reading(const ZaDbTable* t) {
  t->assertReadEnabled();
  return ZaDbTableImpl::getImpl(t);
}

/// The table open for write, the layout rebuilt at close and, with
/// `clear`, the layout caches emptied; its content.
ZaSmartPtr<ZaDbTableContent> writing(ZaDbTable* t, bool clear) {
  // The write check comes first, so a table that may not be changed is refused before its record
  // is marked or its caches emptied.
  t->assertWriteEnabled(true, true);
  ZaDbTableImpl* r = ZaDbTableImpl::getImpl(t);
  r->layoutChanged = true;
  if (clear) r->clearCache(false);
  return t->content();
}
}  // namespace zadb_tcellprops

// ----- The record's twins: by row kind ---------------------------------

ZaCmColor ZaDbTableImpl::gridColor(ZaDbTableStyle::GridLineType line, ZaDbTableStyle::RowType rowType) {
  // Order of lookup: the table-level override, the style, then ByBlock when there is no style. A
  // key of 0 stands for an unknown row kind and skips the override; a held value that is not a
  // colour falls through to the style.
  ZaTableVariant v;
  const std::uint32_t key = zadb_tcellprops::gridKey(rowType, 40, line);
  if (key && tableOverrideValues.getValue(key, v))
    if (const std::optional<ZaCmColor> c = v.as<ZaCmColor>()) return *c;
  const ZaSmartPtr<ZaDbTableStyle> style = getTableStylePtr();
  return style ? style->gridColor(line, rowType) : ZaCmColor(ZaCmEntityColor::kByBlock);
}

ZaDb::Visibility ZaDbTableImpl::gridVisibility(ZaDbTableStyle::GridLineType line, ZaDbTableStyle::RowType rowType) {
  ZaTableVariant v;
  const std::uint32_t key = zadb_tcellprops::gridKey(rowType, 100, line);
  // Unlike the colour and lineweight lookups, any held value settles it here, because visibilityOf
  // reads a value that is not a bool as invisible.
  if (key && tableOverrideValues.getValue(key, v)) return zadb_tcellprops::visibilityOf(v);
  const ZaSmartPtr<ZaDbTableStyle> style = getTableStylePtr();
  return style ? ZaDb::Visibility(style->gridVisibility(line, rowType)) : ZaDb::kVisible;
}

ZaDb::LineWeight ZaDbTableImpl::gridLineWeight(ZaDbTableStyle::GridLineType line, ZaDbTableStyle::RowType rowType) {
  ZaTableVariant v;
  const std::uint32_t key = zadb_tcellprops::gridKey(rowType, 70, line);
  // Lineweights are held as 16-bit integers; a value of another type is passed over in favour of
  // the style.
  if (key && tableOverrideValues.getValue(key, v))
    if (const std::optional<std::int16_t> w = v.as<std::int16_t>()) return ZaDb::LineWeight(*w);
  const ZaSmartPtr<ZaDbTableStyle> style = getTableStylePtr();
  return style ? ZaDb::LineWeight(style->gridLineWeight(line, rowType)) : ZaDb::kLnWtByBlock;
}

namespace zadb_tcellprops {
/// The six lines of each kind in the order data, header, title: a value
/// that `same` finds equal to the style's removes the key, another is
/// stored; the table's override masks follow.
template <typename Same, typename Store>
void setRowGrid(ZaDbTableImpl* t, std::uint32_t base, std::int32_t lines, std::int32_t rowTypes, Same same,
                Store store) {
  for (std::int32_t kind : {kDataRow, kHeaderRow, kTitleRow}) {
    if ((rowTypes & kind) == 0) continue;
    const std::uint32_t first = gridKey(kind, base, 1);
    for (std::int32_t bit = 0; bit < 6; ++bit) {
      if ((lines & (1 << bit)) == 0) continue;
      const auto line = ZaDbTableStyle::GridLineType(1 << bit);
      // Compares with the style alone, not with the override in force, so setting the style's own
      // value is the way to remove a table-level key.
      if (same(line, ZaDbTableStyle::RowType(kind)))
        t->tableOverrideValues.removeValue(first + std::uint32_t(bit));
      else
        t->tableOverrideValues.setValue(first + std::uint32_t(bit), store());
    }
  }
  // Runs once after all keys are settled, so the table's masks reflect the finished list.
  t->updateFlagOverrides();
}
}  // namespace zadb_tcellprops

void ZaDbTableImpl::setGridColor(const ZaCmColor& color, std::int32_t lines, std::int32_t rowTypes) {
  const ZaSmartPtr<ZaDbTableStyle> style = getTableStylePtr();
  zadb_tcellprops::setRowGrid(
      this, 40, lines, rowTypes,
      [&](ZaDbTableStyle::GridLineType l, ZaDbTableStyle::RowType k) {
        // Without a style nothing counts as equal, and the colour is stored for each line asked
        // for.
        return style && style->gridColor(l, k) == color;
      },
      [&] { return ZaTableVariant(color); });
}

void ZaDbTableImpl::setGridVisibility(ZaDb::Visibility visibility, std::int32_t lines, std::int32_t rowTypes) {
  const ZaSmartPtr<ZaDbTableStyle> style = getTableStylePtr();
  zadb_tcellprops::setRowGrid(
      this, 100, lines, rowTypes,
      [&](ZaDbTableStyle::GridLineType l, ZaDbTableStyle::RowType k) {
        // Also false without a style, so the visibility is then stored.
        return style && style->gridVisibility(l, k) == int(visibility);
      },
      [&] { return ZaTableVariant(visibility == ZaDb::kVisible); });
}

bool ZaDbTableImpl::tableStyleOverrides(ZaArray<std::uint32_t>& keys) const {
  // The result replaces what the caller's array held, while the cell version below appends to it.
  keys.clear();
  for (const ZaPropertyValuePair& p : tableOverrideValues.pairs()) keys.append(p.key);
  return true;
}

void ZaDbTableImpl::clearTableStyleOverrides(std::int32_t option) {
  // A table that never had a content has no content overrides to clear.
  const auto clear = [this](int row, int column) {
    if (content) content->removeAllOverrides(row, column);
  };
  if (option == ZaDb::kTableAndRowOverrides || option == ZaDb::kTableOverrides) {
    tableOverrideValues.clear();
    // The masks go with the list; a bit left behind would announce an override that no longer has
    // a value.
    tableOverrideFlags = borderColorOverrideFlags = borderLineWeightOverrideFlags = borderVisibilityOverrideFlags = 0;
    // Column -1 addresses the row's own level in the content and the pair -1, -1 the table's. Both
    // options do the same here, and overrides of single cells stay.
    for (std::uint32_t r = 0; r < numRows; ++r) clear(int(r), -1);
    clear(-1, -1);
  } else if (option == ZaDb::kCellOverrides) {
    // Clears the legacy cell and the content cell of the same position, so neither model keeps an
    // override the other has lost. The row level of the content is cleared too, once per row.
    for (std::uint32_t r = 0; r < numRows; ++r) {
      for (std::uint32_t c = 0; c < numColumns; ++c) {
        if (ZaCell* cell = getCell(r, c)) {
          cell->overrides.clear();
          cell->edgeOverrideFlags = cell->virtualEdgeFlags = cell->overrideMask = 0;
        }
        clear(int(r), int(c));
      }
      clear(int(r), -1);
    }
  }
}

bool ZaDbTableImpl::cellStyleOverrides(std::uint32_t row, std::uint32_t column, ZaArray<std::uint32_t>& keys) const {
  // Appends without clearing the array first; false means that there is no such cell, not that it
  // has no overrides.
  const ZaCell* cell = getCell(row, column);
  if (!cell) return false;
  for (const ZaPropertyValuePair& p : cell->overrides.pairs()) keys.append(p.key);
  return true;
}

std::int32_t ZaDbTableImpl::rowTypeContent(std::uint32_t row) const {
  namespace L = ZaDbFileLiterals;
  // No content, a row past the end and a row with a cell style of another name all give 0, which
  // rowKey turns into "no key". The bounds are checked before the content is asked for the style
  // name.
  if (!content || row >= std::uint32_t(content->contentImpl()->rows())) return 0;
  const ZaString name = content->cellStyle(zadb_tcellfmt::checkedIndex(row), -1);
  if (name == ZaString(L::kCellStyleTitle)) return zadb_tcellprops::kTitleRow;
  if (name == ZaString(L::kCellStyleHeader)) return zadb_tcellprops::kHeaderRow;
  return name == ZaString(L::kCellStyleData) ? zadb_tcellprops::kDataRow : 0;
}

ZaDbTableStyle::GridLineType ZaDbTableImpl::getGridLineType(std::uint32_t row, std::uint32_t column, std::uint32_t edge,
                                                            ZaDbTableStyle::RowType& kind) const {
  using S = ZaDbTableStyle;
  const ZaCell* cell = getCell(row, column);
  // The last row and column matter only for a merged cell. Otherwise they are 0 and the tests
  // below rest on row and column themselves.
  const bool spans = cell && (cell->mergedWidth > 1 || cell->mergedHeight > 1);
  const std::uint32_t lastRow = spans ? row + std::uint32_t(cell->mergedHeight) - 1 : 0;
  const std::uint32_t lastColumn = spans ? column + std::uint32_t(cell->mergedWidth) - 1 : 0;
  kind = S::RowType(rowType(row));
  const auto label = [&] { return kind == S::kTitleRow || kind == S::kHeaderRow; };
  switch (edge) {
    case 1: {
      // Counts the label rows shown, which is also the index of the first row below them. With
      // title and header both shown n is 2, and the top edge of row 2 is an outer top line, not an
      // inside one.
      const std::uint32_t n = (isTitleSuppressed() ? 0u : 1u) + (isHeaderSuppressed() ? 0u : 1u);
      return label() || row == n ? S::kTop : S::kInsideHorz;
    }
    case 2:
      // A merge starting at column 1 with width 3 ends at column 3, so in a table of four columns
      // its right edge is the table's outer line.
      return column + 1 == numColumns || lastColumn + 1 == numColumns ? S::kRight : S::kInsideVert;
    case 4:
      // The lower edge of a merged cell lies in its last row, so that row's kind applies: a merge
      // from row 1 with height 3 uses the kind of row 3. label() sees the change, as it captures
      // kind by reference.
      if (lastRow != 0) kind = S::RowType(rowType(lastRow));
      return label() || row + 1 == numRows || lastRow + 1 == numRows ? S::kBottom : S::kInsideHorz;
    case 8:
      return column == 0 ? S::kLeft : S::kInsideVert;
    default:
      return S::kTop;
  }
}

ZaDb::CellType ZaDbTableImpl::cellType(std::uint32_t row, std::uint32_t column) const {
  const ZaCell* cell = getCell(row, column);
  return cell ? ZaDb::CellType(cell->cellType) : ZaDb::kUnknownCell;
}

void ZaDbTableImpl::setCellType(std::uint32_t row, std::uint32_t column, ZaDb::CellType type) {
  // The unknown and multiple-content types can be reported but not set.
  if (type != ZaDb::kTextCell && type != ZaDb::kBlockCell) throw ZaError(eInvalidInput);
  ZaCell& cell = zadb_tcellprops::setterCell(this, row, column);
  // Setting the type a cell already has must not touch its auto scale or its id.
  if (cell.cellType == type) return;
  cell.cellType = type;
  // contentId is read as a field id in a text cell and as a block id in a block cell, so turning
  // to text drops it; a block id would otherwise be handed out by fieldId.
  if (type == ZaDb::kBlockCell)
    cell.autoScale = true;
  else
    cell.contentId = ZaDbObjectId();
}

// ----- The record's twins: cell properties through the row kind --------

namespace zadb_tcellprops {
template <typename T>
T rowValue(ZaDbTableImpl* t, std::int32_t rowType, std::uint32_t title,
           T (ZaDbTableStyle::*get)(ZaDbTableStyle::RowType) const, T fallback) {
  ZaTableVariant v;
  // The three kinds have consecutive keys in the order title, header, data: with a title key of
  // 18, the header's text style is key 19.
  const std::uint32_t key = rowKey(rowType, title, title + 1, title + 2);
  if (key && t->tableOverrideValues.getValue(key, v))
    if (const std::optional<T> held = v.as<T>()) return *held;
  const ZaSmartPtr<ZaDbTableStyle> style = t->getTableStylePtr();
  // `get` is the style's getter for the same property, called for the row kind; the fallback
  // counts only when there is no style at all.
  return style ? (style.get()->*get)(ZaDbTableStyle::RowType(rowType)) : fallback;
}
}  // namespace zadb_tcellprops

std::int32_t ZaDbTableImpl::alignmentOfRow(std::int32_t rowType) {
  ZaTableVariant v;
  const std::uint32_t key = zadb_tcellprops::rowKey(rowType, 15, 16, 17);
  // Alignments are held as 16-bit integers, so they are asked for as such; setAlignment casts for
  // the same reason.
  if (key && tableOverrideValues.getValue(key, v))
    if (const std::optional<std::int16_t> a = v.as<std::int16_t>()) return *a;
  const ZaSmartPtr<ZaDbTableStyle> style = getTableStylePtr();
  return style ? style->alignment(ZaDbTableStyle::RowType(rowType)) : 1;
}
// Keys 9 to 11; with neither an override nor a style the row has no background.
bool ZaDbTableImpl::isBackgroundColorNoneOfRow(std::int32_t rowType) {
  return zadb_tcellprops::rowValue<bool>(this, rowType, 9, &ZaDbTableStyle::isBackgroundColorNone, true);
}
ZaCmColor ZaDbTableImpl::backgroundColorOfRow(std::int32_t rowType) {
  return zadb_tcellprops::rowValue<ZaCmColor>(this, rowType, 12, &ZaDbTableStyle::backgroundColor, ZaCmColor());
}
ZaCmColor ZaDbTableImpl::contentColorOfRow(std::int32_t rowType) {
  return zadb_tcellprops::rowValue<ZaCmColor>(this, rowType, 6, &ZaDbTableStyle::color, ZaCmColor());
}
ZaDbObjectId ZaDbTableImpl::textStyleOfRow(std::int32_t rowType) {
  return zadb_tcellprops::rowValue<ZaDbObjectId>(this, rowType, 18, &ZaDbTableStyle::textStyle, ZaDbObjectId());
}
// Keys 21 to 23 for title, header and data; 0.18 applies only without a style.
double ZaDbTableImpl::textHeightOfRow(std::int32_t rowType) {
  return zadb_tcellprops::rowValue<double>(this, rowType, 21, &ZaDbTableStyle::textHeight, 0.18);
}

std::int32_t ZaDbTableImpl::alignment(std::uint32_t row, std::uint32_t column) {
  // The cell's own value wins; without it the row's kind is looked up first and then that kind's
  // value, so a cell follows its row's kind as long as it holds no override.
  const auto held = zadb_tcellprops::cellKey<std::int16_t>(this, row, column, 130);
  return held ? *held : alignmentOfRow(rowType(row));
}
void ZaDbTableImpl::setAlignment(std::uint32_t row, std::uint32_t column, std::int32_t alignment) {
  ZaCell& cell = zadb_tcellprops::setterCell(this, row, column);
  // Setting the value the row kind already gives removes key 130 instead of storing it.
  zadb_tcellprops::keepCellKey(cell, 130, std::int16_t(alignment), alignment == alignmentOfRow(rowType(row)));
}
bool ZaDbTableImpl::isBackgroundColorNone(std::uint32_t row, std::uint32_t column) {
  const auto held = zadb_tcellprops::cellKey<bool>(this, row, column, 131);
  return held ? *held : isBackgroundColorNoneOfRow(rowType(row));
}
void ZaDbTableImpl::setBackgroundColorNone(std::uint32_t row, std::uint32_t column, bool none) {
  ZaCell& cell = zadb_tcellprops::setterCell(this, row, column);
  // Key 131 is held apart from the colour in key 132, so the background colour stays stored while
  // the background is switched off.
  zadb_tcellprops::keepCellKey(cell, 131, none, none == isBackgroundColorNoneOfRow(rowType(row)));
}
ZaCmColor ZaDbTableImpl::backgroundColor(std::uint32_t row, std::uint32_t column) {
  const auto held = zadb_tcellprops::cellKey<ZaCmColor>(this, row, column, 132);
  return held ? *held : backgroundColorOfRow(rowType(row));
}
void ZaDbTableImpl::setBackgroundColor(std::uint32_t row, std::uint32_t column, const ZaCmColor& color) {
  ZaCell& cell = zadb_tcellprops::setterCell(this, row, column);
  // The comparison takes the row kind's value with its table-level override, not the style's
  // alone.
  zadb_tcellprops::keepCellKey(cell, 132, color, color == backgroundColorOfRow(rowType(row)));
}
ZaCmColor ZaDbTableImpl::contentColor(std::uint32_t row, std::uint32_t column) {
  const auto held = zadb_tcellprops::cellKey<ZaCmColor>(this, row, column, 133);
  return held ? *held : contentColorOfRow(rowType(row));
}
void ZaDbTableImpl::setContentColor(std::uint32_t row, std::uint32_t column, const ZaCmColor& color) {
  ZaCell& cell = zadb_tcellprops::setterCell(this, row, column);
  zadb_tcellprops::keepCellKey(cell, 133, color, color == contentColorOfRow(rowType(row)));
}
ZaDbObjectId ZaDbTableImpl::textStyle(std::uint32_t row, std::uint32_t column) {
  // Only a text cell's override counts. In a block cell, key 134 is ignored and the row kind's
  // style is returned.
  const auto held = zadb_tcellprops::cellKey<ZaDbObjectId>(this, row, column, 134, ZaDb::kTextCell);
  return held ? *held : textStyleOfRow(rowType(row));
}
void ZaDbTableImpl::setTextStyle(std::uint32_t row, std::uint32_t column, const ZaDbObjectId& id) {
  // Throws for a block cell, whereas the getter answers for any cell.
  ZaCell& cell = zadb_tcellprops::setterCell(this, row, column, ZaDb::kTextCell);
  zadb_tcellprops::keepCellKey(cell, 134, id, id == textStyleOfRow(rowType(row)));
}
double ZaDbTableImpl::textHeight(std::uint32_t row, std::uint32_t column) {
  const auto held = zadb_tcellprops::cellKey<double>(this, row, column, 135, ZaDb::kTextCell);
  return held ? *held : textHeightOfRow(rowType(row));
}
void ZaDbTableImpl::setTextHeight(std::uint32_t row, std::uint32_t column, double height) {
  ZaCell& cell = zadb_tcellprops::setterCell(this, row, column, ZaDb::kTextCell);
  // Heights are compared within 1e-10, so a rounding difference does not leave an override that
  // looks equal to the row's height.
  zadb_tcellprops::keepCellKey(cell, 135, height, std::abs(height - textHeightOfRow(rowType(row))) <= 1e-10);
}

// ----- The record's twins: properties the cell itself holds ------------

ZaString ZaDbTableImpl::textString(std::uint32_t row, std::uint32_t column) const {
  const ZaCell* cell = getCell(row, column);
  return cell && cell->cellType == ZaDb::kTextCell ? cell->getText() : ZaString();
}
void ZaDbTableImpl::setTextString(std::uint32_t row, std::uint32_t column, const ZaString& text) {
  ZaCell& cell = zadb_tcellprops::setterCell(this, row, column, ZaDb::kTextCell);
  // A cell covered by a merge is not shown, so the text is ignored without an error; only a
  // missing or block cell throws.
  if (!cell.mergedFlag) cell.setText(text);
}
ZaDbObjectId ZaDbTableImpl::fieldId(std::uint32_t row, std::uint32_t column) const {
  const ZaCell* cell = getCell(row, column);
  return cell && cell->cellType == ZaDb::kTextCell ? cell->contentId : ZaDbObjectId();
}
void ZaDbTableImpl::setFieldId(std::uint32_t row, std::uint32_t column, const ZaDbObjectId& id) {
  // The same member holds the block id of a block cell, so the kind check keeps a field id out of
  // such a cell.
  zadb_tcellprops::setterCell(this, row, column, ZaDb::kTextCell).contentId = id;
}
ZaDb::RotationAngle ZaDbTableImpl::textRotation(std::uint32_t row, std::uint32_t column) const {
  const ZaCell* cell = getCell(row, column);
  if (!cell || cell->cellType != ZaDb::kTextCell) return ZaDb::kDegreesUnknown;
  // An angle that is not a quarter turn is reported as unknown, while the table's own textRotation
  // reports 0 for it.
  return zadb_tcellprops::classify(cell->rotation, ZaDb::kDegreesUnknown);
}
void ZaDbTableImpl::setTextRotation(std::uint32_t row, std::uint32_t column, ZaDb::RotationAngle angle) {
  ZaCell& cell = zadb_tcellprops::setterCell(this, row, column, ZaDb::kTextCell);
  // The cell is checked first, then the angle. Outside the four quarter turns angleOf would
  // quietly give 0, so such a value is refused here.
  if (angle < ZaDb::kDegrees000 || angle > ZaDb::kDegrees270) throw ZaError(eInvalidInput);
  cell.rotation = zadb_tcellprops::angleOf(angle);
}
bool ZaDbTableImpl::isAutoScale(std::uint32_t row, std::uint32_t column) const {
  const ZaCell* cell = getCell(row, column);
  // A cell that is missing or holds no block reports true.
  return cell && cell->cellType == ZaDb::kBlockCell ? cell->autoScale : true;
}
void ZaDbTableImpl::setAutoScale(std::uint32_t row, std::uint32_t column, bool autoScale) {
  zadb_tcellprops::setterCell(this, row, column, ZaDb::kBlockCell).autoScale = autoScale;
}
ZaDbObjectId ZaDbTableImpl::blockTableRecordId(std::uint32_t row, std::uint32_t column) const {
  const ZaCell* cell = getCell(row, column);
  return cell && cell->cellType == ZaDb::kBlockCell ? cell->contentId : ZaDbObjectId();
}

void ZaDbTableImpl::setBlockTableRecordId(std::uint32_t row, std::uint32_t column, const ZaDbObjectId& id,
                                          bool autoFit) {
  // The id is tested before the cell is touched, so a bad one leaves the cell unchanged.
  if (id.isNull() || !id.isValid()) throw ZaError(eInvalidInput);
  ZaCell& cell = zadb_tcellprops::setterCell(this, row, column, ZaDb::kBlockCell);
  // A covered cell is left alone without an error, as in setTextString.
  if (cell.mergedFlag) return;
  cell.contentId = id;
  cell.autoScale = autoFit;
  // The old block's attributes must go before the new block is looked at: the early return below
  // for a block without definitions would otherwise leave them in place.
  cell.attrDefs.clear();
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(id.safeOpenObject(ZaDb::kForRead).get());
  if (!block || !block->hasAttributeDefinitions()) return;
  // Numbers the attributes from 1 and counts only those kept. With three definitions of which the
  // second is constant, the others get 1 and 2.
  std::int16_t index = 1;
  ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(true, true, false);
  for (; !it->done(); it->step()) {
    ZaSmartPtr<ZaDbEntity> entity = it->entity(ZaDb::kForRead);
    const ZaDbAttributeDefinition* def = ZaDbAttributeDefinition::cast(entity.get());
    // Constant attributes have the same text in every insert, so the cell keeps no value for them.
    if (!def || def->isConstant()) continue;
    // The definition's own text is the starting value until setBlockAttributeValue replaces it.
    cell.attrDefs.append(ZaTableAttrDef{def->objectId(), index++, def->textString()});
  }
}

double ZaDbTableImpl::blockScale(std::uint32_t row, std::uint32_t column) const {
  const ZaCell* cell = getCell(row, column);
  return cell && cell->cellType == ZaDb::kBlockCell ? cell->blockScale : 1.0;
}
void ZaDbTableImpl::setBlockScale(std::uint32_t row, std::uint32_t column, double scale) {
  zadb_tcellprops::setterCell(this, row, column, ZaDb::kBlockCell).blockScale = scale;
}
double ZaDbTableImpl::blockRotation(std::uint32_t row, std::uint32_t column) const {
  const ZaCell* cell = getCell(row, column);
  return cell && cell->cellType == ZaDb::kBlockCell ? cell->rotation : 0.0;
}
void ZaDbTableImpl::setBlockRotation(std::uint32_t row, std::uint32_t column, double radians) {
  zadb_tcellprops::setterCell(this, row, column, ZaDb::kBlockCell).rotation = radians;
}

void ZaDbTableImpl::getBlockAttributeValue(std::uint32_t row, std::uint32_t column, const ZaDbObjectId& attDefId,
                                           ZaString& text) const {
  const ZaCell* cell = getCell(row, column);
  // Stricter than the other getters: a missing or text cell throws instead of giving a default,
  // and so does an attribute the cell does not have. text is written only on a match.
  if (!cell || cell->cellType != ZaDb::kBlockCell) throw ZaError(eInvalidInput);
  for (const ZaTableAttrDef& a : cell->attrDefs)
    if (a.attDefId == attDefId) {
      text = a.text;
      return;
    }
  throw ZaError(eInvalidInput);
}
void ZaDbTableImpl::setBlockAttributeValue(std::uint32_t row, std::uint32_t column, const ZaDbObjectId& attDefId,
                                           const ZaString& text) {
  ZaCell& cell = zadb_tcellprops::setterCell(this, row, column, ZaDb::kBlockCell);
  // Changes only attributes that setBlockTableRecordId or a file put in the list; an unknown id
  // throws rather than adding an entry.
  for (ZaTableAttrDef& a : cell.attrDefs)
    if (a.attDefId == attDefId) {
      a.text = text;
      return;
    }
  throw ZaError(eInvalidInput);
}

void ZaDbTableImpl::deleteCellContent(std::uint32_t row, std::uint32_t column) {
  ZaCell& cell = zadb_tcellprops::setterCell(this, row, column);
  // Takes the block and its settings away and makes the cell a text cell. The format overrides,
  // edge flags and merge data are not touched.
  cell.attrDefs.clear();
  cell.rotation = 0.0;
  cell.contentId = ZaDbObjectId();
  cell.cellType = ZaDb::kTextCell;
  cell.blockScale = 1.0;
}

// ----- The record's twins: cell edges ----------------------------------

namespace zadb_tcellprops {
/// The edge's override of `kind`: the cell's own, else the neighbour's
/// across an edge the neighbour keeps.
std::optional<ZaTableVariant> edgeValue(ZaDbTableImpl* t, std::uint32_t row, std::uint32_t column, std::uint32_t edge,
                                        std::int32_t kind) {
  // The cell is used without a test, so callers must make sure it exists, as the three grid
  // getters do.
  const ZaCell* cell = t->getCell(row, column);
  ZaTableVariant v;
  if (cell->overrides.getValue(getGridOverrideKey(edge, kind), v)) return v;
  // Both bits set mean that the edge is overridden but its value is kept by the neighbour. Either
  // bit alone does not lead there.
  if ((cell->edgeOverrideFlags & edge) && (cell->virtualEdgeFlags & edge)) {
    const ZaCell* other = t->getAdjoiningCell(row, column, edge);
    // The neighbour knows the shared line as its opposite edge: this cell's right edge is the left
    // edge of the cell to its right, so the key has to be built from that one.
    if (other && other->overrides.getValue(getGridOverrideKey(getAdjoiningEdge(edge), kind), v)) return v;
  }
  return std::nullopt;
}

/// Each edge of the mask set where `differs` finds the value other than
/// the row kind's, cleared where it is the same.
template <typename Differs>
void setEdges(ZaDbTableImpl* t, std::uint32_t row, std::uint32_t column, std::uint32_t edges, std::int32_t kind,
              const ZaTableVariant& value, Differs differs) {
  // Called only for its check; a missing cell throws before any edge is changed.
  setterCell(t, row, column);
  for (std::uint32_t bit = 0; bit < 4; ++bit) {
    // The edges are handled singly because one call can touch different grid lines: the right edge
    // of the last column is an outer line, the same cell's left edge often an inside one.
    const std::uint32_t edge = 1u << bit;
    if ((edges & edge) == 0) continue;
    ZaDbTableStyle::RowType kindOfRow;
    const ZaDbTableStyle::GridLineType line = t->getGridLineType(row, column, edge, kindOfRow);
    // An edge that agrees with its row kind is cleared rather than stored, so setting the
    // inherited value is how an override is taken back.
    if (differs(line, kindOfRow))
      t->setEgdeProperty(row, column, edge, kind, value);
    else
      t->clearEgdeProperty(row, column, edge, kind);
  }
}
}  // namespace zadb_tcellprops

ZaCmColor ZaDbTableImpl::gridColor(std::uint32_t row, std::uint32_t column, std::uint32_t edge) {
  if (!getCell(row, column)) return ZaCmColor();
  // First the override on this cell or its neighbour. A value that is not a colour is passed over,
  // and the lookup goes on with the row kind.
  if (const auto v = zadb_tcellprops::edgeValue(this, row, column, edge, kEdgeColor))
    if (const std::optional<ZaCmColor> c = v->as<ZaCmColor>()) return *c;
  ZaDbTableStyle::RowType kind;
  // The edge is turned into a grid line and the row kind that governs it, which for the bottom of
  // a merged cell is the kind of its last row.
  const ZaDbTableStyle::GridLineType line = getGridLineType(row, column, edge, kind);
  return gridColor(line, kind);
}
ZaDb::Visibility ZaDbTableImpl::gridVisibility(std::uint32_t row, std::uint32_t column, std::uint32_t edge) {
  // A missing cell reports visible instead of throwing.
  if (!getCell(row, column)) return ZaDb::kVisible;
  if (const auto v = zadb_tcellprops::edgeValue(this, row, column, edge, kEdgeVisibility))
    return zadb_tcellprops::visibilityOf(*v);
  ZaDbTableStyle::RowType kind;
  const ZaDbTableStyle::GridLineType line = getGridLineType(row, column, edge, kind);
  return gridVisibility(line, kind);
}
ZaDb::LineWeight ZaDbTableImpl::gridLineWeight(std::uint32_t row, std::uint32_t column, std::uint32_t edge) {
  // A missing cell gives ByBlock, the same answer as a table without a style.
  if (!getCell(row, column)) return ZaDb::kLnWtByBlock;
  if (const auto v = zadb_tcellprops::edgeValue(this, row, column, edge, kEdgeLineWeight))
    if (const std::optional<std::int16_t> w = v->as<std::int16_t>()) return ZaDb::LineWeight(*w);
  ZaDbTableStyle::RowType kind;
  const ZaDbTableStyle::GridLineType line = getGridLineType(row, column, edge, kind);
  return gridLineWeight(line, kind);
}
void ZaDbTableImpl::setGridColor(std::uint32_t row, std::uint32_t column, std::uint32_t edges, const ZaCmColor& color) {
  // The two-argument gridColor gives the row kind's colour without the cell's override, which is
  // what the new colour has to be measured against.
  zadb_tcellprops::setEdges(this, row, column, edges, kEdgeColor, ZaTableVariant(color),
                            [&](auto line, auto kind) { return !(gridColor(line, kind) == color); });
}
void ZaDbTableImpl::setGridVisibility(std::uint32_t row, std::uint32_t column, std::uint32_t edges,
                                      ZaDb::Visibility visibility) {
  // Stored as a bool, the form visibilityOf expects; anything but invisible is stored as true.
  zadb_tcellprops::setEdges(this, row, column, edges, kEdgeVisibility, ZaTableVariant(visibility != ZaDb::kInvisible),
                            [&](auto line, auto kind) { return gridVisibility(line, kind) != visibility; });
}
void ZaDbTableImpl::setGridLineWeight(std::uint32_t row, std::uint32_t column, std::uint32_t edges,
                                      ZaDb::LineWeight weight) {
  // Cast to 16 bits because gridLineWeight reads the value back as that type.
  zadb_tcellprops::setEdges(this, row, column, edges, kEdgeLineWeight, ZaTableVariant(std::int16_t(weight)),
                            [&](auto line, auto kind) { return gridLineWeight(line, kind) != weight; });
}

void ZaDbTableImpl::copyCellFormatsFromContent(const ZaDbTableContent* from) {
  // The two grids are matched by position, so with a different number of rows or columns nothing
  // is copied.
  if (!from || from->contentImpl()->rows() != int(numRows) || from->contentImpl()->columns() != int(numColumns)) return;
  try {
    for (std::uint32_t r = 0; r < numRows; ++r)
      for (std::uint32_t c = 0; c < numColumns; ++c) {
        // Covered cells have no format of their own to copy; the cell at the top left of the merge
        // stands for them.
        if (getCell(r, c)->mergedFlag) continue;
        const int ri = int(r), ci = int(c);
        setAlignment(r, c, from->alignment(ri, ci));
        // An edge two cells share takes the value the cell above or on the
        // left gives it, unless a merge covers that cell.
        for (std::uint32_t edge : {1u, 2u, 4u, 8u}) {
          if ((edge == 1 && r > 0 && !getCell(r - 1, c)->mergedFlag) ||
              (edge == 8 && c > 0 && !getCell(r, c - 1)->mergedFlag))
            continue;
          // The content names its lines by grid line type, the record by edge, so both forms are
          // needed in the calls below.
          const std::int32_t type = zadb_tcellprops::getGrLineTypes(std::int32_t(edge));
          // Goes through the record's setter, so only colours that differ from the row kind become
          // overrides.
          setGridColor(r, c, edge, from->gridColor(int(r), int(c), type));
          setGridLineWeight(r, c, edge, ZaDb::LineWeight(from->gridLineWeight(int(r), int(c), type)));
          setGridVisibility(r, c, edge, ZaDb::Visibility(from->gridVisibility(int(r), int(c), type)));
        }
      }
  } catch (const ZaError&) {
    // A table style that does not open leaves the edges as they are.
  }
  // Runs even after a caught error, so the masks match whatever overrides were set by then. They
  // are rebuilt from nothing, which also drops bits of keys no longer held: key 136 sets bit 6,
  // 0x40.
  for (ZaArray<ZaCell>& row : cells)
    for (ZaCell& cell : row) {
      cell.overrideMask = 0;
      for (const ZaPropertyValuePair& p : cell.overrides.pairs())
        if (p.key >= 130 && p.key <= 148) cell.overrideMask |= 1u << (p.key - 130);
    }
}

// ----- The table's operations on its content ---------------------------

ZaCmColor ZaDbTable::gridColor(ZaDbTableStyle::GridLineType line, ZaDbTableStyle::RowType rowType) const {
  assertReadEnabled();
  const ZaSmartPtr<ZaDbTableContent> c = content();
  // The first row of this kind speaks for all of them. Rows of one kind can differ in the content,
  // and the others are not looked at.
  const int row = ZaDbTableImpl::getRowByType(c.get(), rowType);
  if (row >= 0) return c->gridColor(row, -1, line);
  // With no row of this kind in the content, the style gives the answer.
  return zadb_tcellprops::contentStyle(c.get())->gridColor(line, rowType);
}

ZaDb::Visibility ZaDbTable::gridVisibility(ZaDbTableStyle::GridLineType line, ZaDbTableStyle::RowType rowType) const {
  assertReadEnabled();
  const ZaSmartPtr<ZaDbTableContent> c = content();
  const int row = ZaDbTableImpl::getRowByType(c.get(), rowType);
  // Column -1 asks for the row's own level, not for the format of a single cell.
  if (row >= 0) return ZaDb::Visibility(c->gridVisibility(row, -1, line));
  return ZaDb::Visibility(zadb_tcellprops::contentStyle(c.get())->gridVisibility(line, rowType));
}

void ZaDbTable::setGridColor(const ZaCmColor& color, std::int32_t lines, std::int32_t rowTypes) {
  const ZaSmartPtr<ZaDbTableContent> c = zadb_tcellprops::writing(this, false);
  // The content has no table-level key per row kind, so the colour is written to each matching
  // row; rows added later are not covered by this call.
  for (int row : zadb_tcellprops::rowsOfKinds(c.get(), rowTypes))
    c->setGridColor(row, -1, lines, color);
}

void ZaDbTable::setGridVisibility(ZaDb::Visibility visibility, std::int32_t lines, std::int32_t rowTypes) {
  const ZaSmartPtr<ZaDbTableContent> c = zadb_tcellprops::writing(this, false);
  // With no row of the kinds asked for nothing is written, though the table is already marked as
  // changed.
  for (int row : zadb_tcellprops::rowsOfKinds(c.get(), rowTypes))
    c->setGridVisibility(row, -1, lines, visibility);
}

bool ZaDbTable::tableStyleOverrides(ZaArray<std::uint32_t>& keys) {
  assertReadEnabled();
  ZaDbTableImpl* t = tableImpl();
  const ZaSmartPtr<ZaDbTableContent> c = content();
  // Without a style there is nothing for the keys to differ from, so the list is empty, and the
  // result is still true.
  if (c->tableStyleId().isNull()) {
    keys.clear();
    return true;
  }
  // The keys belong to the legacy record, so it is brought up to date from the content first;
  // without this step the list would show its earlier state.
  t->setFromContent(c.get());
  return t->tableStyleOverrides(keys);
}

void ZaDbTable::clearTableStyleOverrides(std::int32_t option) {
  // Called for the write check, the layout mark and the emptied caches; the returned content is
  // not needed, as the record clears both models itself.
  zadb_tcellprops::writing(this, true);
  tableImpl()->clearTableStyleOverrides(option);
}

bool ZaDbTable::cellStyleOverrides(std::uint32_t row, std::uint32_t column, ZaArray<std::uint32_t>& keys) const {
  assertReadEnabled();
  const ZaSmartPtr<ZaDbTableContent> c = content();
  const int r = zadb_tcellfmt::checkedIndex(row), col = zadb_tcellfmt::checkedIndex(column);
  // The cell's own record holds its alignment and background, its first
  // content's the rest: either one's override counts.
  const std::int32_t own = c->getOverride(r, col, -1) | c->getOverride(r, col, 0);
  // Content flag bits on the left, legacy keys on the right. Key 131 is never added: in the
  // content a background of none is a colour method, so it shows as key 132.
  const std::pair<std::int32_t, std::uint32_t> cellKeys[] = {
      {0x10, 130}, {0x200, 132}, {0x20, 133}, {0x40, 134}, {0x80, 135}};
  for (const auto& [bit, key] : cellKeys)
    if (own & bit) keys.append(key);
  // The top, right, bottom and left edges.
  const std::pair<ZaDbTableStyle::GridLineType, std::uint32_t> edges[] = {
      {ZaDbTableStyle::kTop, 0}, {ZaDbTableStyle::kRight, 1}, {ZaDbTableStyle::kBottom, 2}, {ZaDbTableStyle::kLeft, 3}};
  for (const auto& [line, shift] : edges) {
    // For an edge, 0x8 is colour, 0x2 lineweight and 0x10 visibility. A right edge with only its
    // lineweight overridden adds 140 + 1 = 141.
    const std::int32_t flags = c->getOverride(r, col, line);
    if (flags & 0x8) keys.append(136 + shift);
    if (flags & 0x2) keys.append(140 + shift);
    if (flags & 0x10) keys.append(144 + shift);
  }
  // Keys are appended and the result looks at the whole array, so the caller must pass it empty
  // for the result to speak of this cell.
  return !keys.isEmpty();
}

void ZaDbTable::clearCellOverrides(std::uint32_t row, std::uint32_t column) {
  // The layout caches are emptied, since a cleared text height or style can change the size of the
  // cell.
  const ZaSmartPtr<ZaDbTableContent> c = zadb_tcellprops::writing(this, true);
  c->removeAllOverrides(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column));
}

std::int32_t ZaDbTable::rowType(std::uint32_t row) const { return zadb_tcellprops::reading(this)->rowTypeContent(row); }

ZaDb::CellType ZaDbTable::cellType(std::uint32_t row, std::uint32_t column) const {
  assertReadEnabled();
  const ZaSmartPtr<ZaDbTableContent> c = content();
  const unsigned n = c->numContents(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column));
  // An empty cell counts as a text cell, so it does not look like an error to the caller.
  if (n == 0) return ZaDb::kTextCell;
  if (n >= 2) return ZaDb::kMultipleContentCell;
  // Only reached with exactly one content, so index 0 is valid.
  switch (c->contentType(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column), 0)) {
    case ZaCellContent::kValue:
    case ZaCellContent::kField:
      return ZaDb::kTextCell;
    case ZaCellContent::kBlock:
      return ZaDb::kBlockCell;
    default:
      return ZaDb::kUnknownCell;
  }
}

void ZaDbTable::setCellType(std::uint32_t row, std::uint32_t column, ZaDb::CellType type) {
  const ZaSmartPtr<ZaDbTableContent> c = zadb_tcellprops::writing(this, false);
  const int r = zadb_tcellfmt::checkedIndex(row), col = zadb_tcellfmt::checkedIndex(column);
  // Only an empty cell takes a type; one with content keeps what it has, without an error.
  if (c->numContents(r, col) != 0) return;
  c->createContent(r, col, 0);
  // The new content is given its kind here. For any type other than block and text it stays as
  // createContent made it.
  if (type == ZaDb::kBlockCell) zadb_tcellfmt::setEmptyBlock(c.get(), r, col, 0);
  if (type == ZaDb::kTextCell) c->setText(r, col, 0, ZaString());
}

std::int32_t ZaDbTable::alignment(std::uint32_t row, std::uint32_t column) const {
  assertReadEnabled();
  return content()->alignment(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column));
}
void ZaDbTable::setAlignment(std::uint32_t row, std::uint32_t column, std::int32_t alignment) {
  const ZaSmartPtr<ZaDbTableContent> c = zadb_tcellprops::writing(this, true);
  c->setAlignment(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column),
                              alignment);
}
bool ZaDbTable::isBackgroundColorNone(std::uint32_t row, std::uint32_t column) const {
  // None is a method of the colour itself, so there is no separate flag to ask for, unlike in the
  // record.
  return backgroundColor(row, column).colorMethod() == ZaCmEntityColor::kNone;
}
void ZaDbTable::setBackgroundColorNone(std::uint32_t row, std::uint32_t column, bool none) {
  const ZaSmartPtr<ZaDbTableContent> c = zadb_tcellprops::writing(this, false);
  ZaCmColor color = c->backgroundColor(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column));
  if (none) {
    color.setColorMethod(ZaCmEntityColor::kNone);
  } else {
    // The index is read before the method changes. Coming from none there is no index to keep, so
    // 0 is used; otherwise the cell keeps its index.
    const std::int16_t index = color.colorMethod() == ZaCmEntityColor::kNone ? 0 : color.colorIndex();
    color.setColorMethod(ZaCmEntityColor::kByColor);
    color.setColorIndex(index);
  }
  c->setBackgroundColor(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column),
                                    color);
}
ZaCmColor ZaDbTable::backgroundColor(std::uint32_t row, std::uint32_t column) const {
  assertReadEnabled();
  return content()->backgroundColor(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column));
}
void ZaDbTable::setBackgroundColor(std::uint32_t row, std::uint32_t column, const ZaCmColor& color) {
  const ZaSmartPtr<ZaDbTableContent> c = zadb_tcellprops::writing(this, false);
  c->setBackgroundColor(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column),
                                    color);
}
ZaCmColor ZaDbTable::contentColor(std::uint32_t row, std::uint32_t column) const {
  assertReadEnabled();
  return content()->contentColor(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column));
}
void ZaDbTable::setContentColor(std::uint32_t row, std::uint32_t column, const ZaCmColor& color) {
  const ZaSmartPtr<ZaDbTableContent> c = zadb_tcellprops::writing(this, false);
  // The setters with a content number write to the first content, 0, while the getters here ask
  // for the cell as a whole.
  c->setContentColor(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column), 0,
                                 color);
}

void ZaDbTable::setTextString(std::uint32_t row, std::uint32_t column, const ZaString& text) {
  const ZaSmartPtr<ZaDbTableContent> c = zadb_tcellprops::writing(this, true);
  const int r = zadb_tcellfmt::checkedIndex(row), col = zadb_tcellfmt::checkedIndex(column);
  // An empty cell has no content 0 for setText to write to, so one is made first.
  if (c->numContents(r, col) == 0) c->createContent(r, col, -1);
  // Only text with a \U+ escape goes through the converter; other text is passed on unchanged.
  c->setText(r, col, 0, text.find(L"\\U+") >= 0 ? ZaCharMapper::convertCIFcoding(text) : text);
}

ZaDbObjectId ZaDbTable::fieldId(std::uint32_t row, std::uint32_t column) const {
  assertReadEnabled();
  return content()->getFieldId(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column), 0);
}
void ZaDbTable::setFieldId(std::uint32_t row, std::uint32_t column, const ZaDbObjectId& id) {
  // Ends up in the overload that takes a content number, here the first content.
  setFieldId(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column), 0u, id, 0);
}
ZaDbObjectId ZaDbTable::textStyle(std::uint32_t row, std::uint32_t column) const {
  assertReadEnabled();
  return content()->textStyle(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column));
}
void ZaDbTable::setTextStyle(std::uint32_t row, std::uint32_t column, const ZaDbObjectId& id) {
  const ZaSmartPtr<ZaDbTableContent> c = zadb_tcellprops::writing(this, true);
  c->setTextStyle(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column), 0, id);
}
double ZaDbTable::textHeight(std::uint32_t row, std::uint32_t column) const {
  assertReadEnabled();
  return content()->textHeight(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column));
}
void ZaDbTable::setTextHeight(std::uint32_t row, std::uint32_t column, double height) {
  const ZaSmartPtr<ZaDbTableContent> c = zadb_tcellprops::writing(this, true);
  c->setTextHeight(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column), 0,
                               height);
}
ZaDb::RotationAngle ZaDbTable::textRotation(std::uint32_t row, std::uint32_t column) const {
  assertReadEnabled();
  // Other angles come back as 0 degrees, so a text turned by 1 radian cannot be told from an
  // unturned one here; blockRotation gives the exact angle.
  return zadb_tcellprops::classify(
      content()->rotation(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column)), ZaDb::kDegrees000);
}
void ZaDbTable::setTextRotation(std::uint32_t row, std::uint32_t column, ZaDb::RotationAngle angle) {
  const ZaSmartPtr<ZaDbTableContent> c = zadb_tcellprops::writing(this, true);
  // Unlike the record's setter, this one does not refuse an unknown angle: angleOf turns it into
  // 0.
  c->setRotation(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column), 0,
                             zadb_tcellprops::angleOf(angle));
}
bool ZaDbTable::isAutoScale(std::uint32_t row, std::uint32_t column) const {
  assertReadEnabled();
  return content()->isAutoScale(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column));
}
void ZaDbTable::setAutoScale(std::uint32_t row, std::uint32_t column, bool autoScale) {
  const ZaSmartPtr<ZaDbTableContent> c = zadb_tcellprops::writing(this, true);
  c->setAutoScale(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column), 0,
                              autoScale);
}
ZaDbObjectId ZaDbTable::blockTableRecordId(std::uint32_t row, std::uint32_t column) const {
  assertReadEnabled();
  return content()->getBlockTableRecordId(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column), 0);
}
void ZaDbTable::setBlockTableRecordId(std::uint32_t row, std::uint32_t column, const ZaDbObjectId& id, bool autoFit) {
  const ZaSmartPtr<ZaDbTableContent> c = zadb_tcellprops::writing(this, true);
  const int r = zadb_tcellfmt::checkedIndex(row), col = zadb_tcellfmt::checkedIndex(column);
  // As with the text, an empty cell needs a content before a block can be set in it.
  if (c->numContents(r, col) == 0) c->createContent(r, col, -1);
  c->setBlockTableRecordId(r, col, 0, id);
  // Set after the block, so that the flag goes to a content that already holds it.
  c->setAutoScale(r, col, 0, autoFit);
}
double ZaDbTable::blockScale(std::uint32_t row, std::uint32_t column) const {
  assertReadEnabled();
  return content()->scale(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column));
}
void ZaDbTable::setBlockScale(std::uint32_t row, std::uint32_t column, double scale) {
  const ZaSmartPtr<ZaDbTableContent> c = zadb_tcellprops::writing(this, true);
  c->setScale(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column), 0, scale);
}
double ZaDbTable::blockRotation(std::uint32_t row, std::uint32_t column) const {
  assertReadEnabled();
  // The same stored angle as textRotation, here in radians and not rounded to a quarter turn.
  return content()->rotation(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column));
}
void ZaDbTable::setBlockRotation(std::uint32_t row, std::uint32_t column, double radians) {
  const ZaSmartPtr<ZaDbTableContent> c = zadb_tcellprops::writing(this, true);
  c->setRotation(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column), 0,
                             radians);
}
void ZaDbTable::getBlockAttributeValue(std::uint32_t row, std::uint32_t column, const ZaDbObjectId& attDefId,
                                       ZaString& text) const {
  assertReadEnabled();
  // The attribute is looked up in the first content only.
  text = content()->getBlockAttributeValue(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column), 0,
                                           attDefId);
}
void ZaDbTable::setBlockAttributeValue(std::uint32_t row, std::uint32_t column, const ZaDbObjectId& attDefId,
                                       const ZaString& text) {
  const ZaSmartPtr<ZaDbTableContent> c = zadb_tcellprops::writing(this, true);
  c->setBlockAttributeValue(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column), 0, attDefId,
                            ZaString(text));
}
void ZaDbTable::deleteCellContent(std::uint32_t row, std::uint32_t column) {
  const ZaSmartPtr<ZaDbTableContent> c = zadb_tcellprops::writing(this, true);
  // Removes the contents themselves, after which cellType reports a text cell because none are
  // left.
  c->deleteContent(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column));
}

ZaCmColor ZaDbTable::gridColor(std::uint32_t row, std::uint32_t column, ZaDb::CellEdgeMask edge) const {
  // Signed indexes and a grid line type select the overload that works on the content; with the
  // unsigned ones the call would come back to this method.
  return gridColor(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column),
                   ZaDbTableStyle::GridLineType(zadb_tcellprops::getGrLineTypes(edge)));
}
void ZaDbTable::setGridColor(std::uint32_t row, std::uint32_t column, ZaDb::CellEdgeMask edges,
                             const ZaCmColor& color) {
  // Several edges travel in one combined value: top and bottom, 1 and 4, become line types 5,
  // although that is no single enumerator.
  setGridColor(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column),
               ZaDbTableStyle::GridLineType(zadb_tcellprops::getGrLineTypes(edges)), color);
}
ZaDb::Visibility ZaDbTable::gridVisibility(std::uint32_t row, std::uint32_t column, ZaDb::CellEdgeMask edge) const {
  // The index check runs before the call, so a huge unsigned index throws and cannot turn into -1,
  // the row or column level.
  return gridVisibility(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column),
                        ZaDbTableStyle::GridLineType(zadb_tcellprops::getGrLineTypes(edge)));
}
void ZaDbTable::setGridVisibility(std::uint32_t row, std::uint32_t column, ZaDb::CellEdgeMask edges,
                                  ZaDb::Visibility visibility) {
  // The write check and the marking of the layout are left to the overload called here.
  setGridVisibility(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column),
                    ZaDbTableStyle::GridLineType(zadb_tcellprops::getGrLineTypes(edges)), visibility);
}
ZaDb::LineWeight ZaDbTable::gridLineWeight(std::uint32_t row, std::uint32_t column, ZaDb::CellEdgeMask edge) const {
  // Expects one edge, as a single lineweight is returned; the setter below takes a mask of
  // several.
  return gridLineWeight(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column),
                        ZaDbTableStyle::GridLineType(zadb_tcellprops::getGrLineTypes(edge)));
}
void ZaDbTable::setGridLineWeight(std::uint32_t row, std::uint32_t column, ZaDb::CellEdgeMask edges,
                                  ZaDb::LineWeight weight) {
  // Changes the content only. The record's edge overrides follow when it is next filled from the
  // content.
  setGridLineWeight(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column),
                    ZaDbTableStyle::GridLineType(zadb_tcellprops::getGrLineTypes(edges)), weight);
}
