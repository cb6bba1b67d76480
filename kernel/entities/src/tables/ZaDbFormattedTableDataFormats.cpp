// The formats of the formatted grid as they apply: each property looked up
// from the nearest level that sets it (content, cell, then the row and the
// column of a cell without a style of its own) and otherwise from the cell
// style the table style gives the cell, with fixed defaults when there is
// no table style.
#include "database/objects/ZaDbTableStyle.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/tables/ZaDbTableContent.h"
#include "runtime/rx/ZaError.h"

namespace zadb_tformats {
// Property bits of a format record.
constexpr std::int32_t kRotation = 0x4, kScale = 0x8, kAlignment = 0x10, kContentColor = 0x20, kTextStyle = 0x40,
                       kTextHeight = 0x80, kAutoScale = 0x100, kBackground = 0x200, kContentLayout = 0x4000,
                       kFlow = 0x10000;
// Format-lock bits of a cell's state.
constexpr std::uint32_t kFormatLocks = 0x10 | 0x20;

// Either flag word is enough here, while overrides below looks at overrideFlags alone. Lookups
// differ in which of the two they use, so they are not interchangeable. Both take null as not set,
// which lets callers pass a level that has no record.
bool sets(const ZaCellStyle* f, std::int32_t bit) { return f && ((f->overrideFlags | f->propertyFlags) & bit) != 0; }
bool overrides(const ZaCellStyle* f, std::int32_t bit) { return f && (f->overrideFlags & bit) != 0; }

/// The table style when its id is neither null nor erased.
ZaSmartPtr<ZaDbTableStyle> availableStyle(const ZaDbLinkedTableDataImpl* d) {
  // The id is tested before the style is fetched, and the empty pointer leads callers to their
  // fixed defaults.
  if (d->tableStyleId.isNull() || d->tableStyleId.isErased()) return {};
  return d->heldTableStyle();
}

/// The table style's cell style of the cell's resolved name; null when
/// there is none.
const ZaCellStyle* styleOf(const ZaDbTableStyle* style, const ZaString& name) {
  // The result is a raw pointer that keeps nothing alive, so callers hold the table style's smart
  // pointer in a local while they read from it.
  return style && !name.isEmpty() ? style->cellStyle(name) : nullptr;
}

// Turns a single margin flag into its place in the margins array, 1 to 0, 2 to 1, up to 32 to 5. A
// combination such as 3 gives -1, which margin() refuses.
int marginIndex(std::int32_t margin) {
  switch (margin) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    case 16: return 4;
    case 32: return 5;
    default: return -1;
  }
}

// The override bit that goes with a margin flag. The order is not that of the flags, as 1 gives
// 0x800 but 2 gives 0x400, so a shift cannot replace the table.
std::int32_t getMarginFlag(std::int32_t margin) {
  switch (margin) {
    case 1: return 0x800;
    case 2: return 0x400;
    case 4: return 0x2000;
    case 8: return 0x1000;
    case 16: return 0x20000;
    case 32: return 0x40000;
    default: return 0;
  }
}

/// One resolved property: its bit, its value in a record and its default.
template <typename T>
struct Property {
  // Tested against the record's flag words by sets.
  std::int32_t bit;
  // A plain function pointer, so the lambdas that fill it must not capture anything.
  T (*value)(const ZaCellStyle&);
  // Used only when no level sets the property and no cell style is found.
  T fallback;
};

const Property<double> kRotationProperty{kRotation, [](const ZaCellStyle& f) { return f.rotation; }, 0.0};
// If content, cell, row and column leave the height unset and the table style has no matching cell
// style, the result is 0.18. A cell style that is found gives its own height instead, whatever its
// flags say.
const Property<double> kTextHeightProperty{kTextHeight, [](const ZaCellStyle& f) { return f.textHeight; }, 0.18};
const Property<ZaCmColor> kContentColorProperty{kContentColor, [](const ZaCellStyle& f) { return f.contentColor; },
                                                ZaCmColor(ZaCmEntityColor::kByBlock)};
const Property<ZaDbObjectId> kTextStyleProperty{kTextStyle, [](const ZaCellStyle& f) { return f.textStyleId; },
                                                ZaDbObjectId()};


/// A row, column or the table: the record's value where it sets the
/// property, a column's or the table's own value all the same, a row's
/// cell style's value otherwise.
template <typename T>
T levelValue(ZaDbLinkedTableDataImpl* d, int row, int column, const Property<T>& p) {
  const ZaCellStyle* f = d->getStyleData(row, column, 0);
  if (!f) throw ZaError(eInvalidInput);
  // Row -1 stands for a column or the whole table, where the search ends with the record's own
  // value even if it is not set. Only a row goes on to the table style.
  if (sets(f, p.bit) || row == -1) return p.value(*f);
  const ZaSmartPtr<ZaDbTableStyle> style = availableStyle(d);
  const ZaCellStyle* s = styleOf(style.get(), d->cellStyle(row, -1, true));
  return s ? p.value(*s) : p.fallback;
}

/// A cell or one of its contents: the content, the cell, the row and
/// column of a cell without a style of its own, then the cell style.
template <typename T>
T cellValue(ZaDbLinkedTableDataImpl* d, int row, int column, int content, const Property<T>& p) {
  const ZaCellData* cell = d->getCell(row, column);
  if (!cell) throw ZaError(eInvalidInput);
  // An index outside the contents is skipped, not refused, so index 0 on an empty cell falls
  // through to the cell. The sign is tested before the cast, which would turn -1 into a huge
  // number.
  if (content >= 0 && unsigned(content) < cell->contents.length() && sets(&cell->contents[unsigned(content)].contentFormat, p.bit))
    return p.value(cell->contents[unsigned(content)].contentFormat);
  if (sets(&cell->tableFormat, p.bit)) return p.value(cell->tableFormat);
  // The row is asked before the column: with a text height of 0.25 set on the row and 0.3 on the
  // column the cell gets 0.25. A cell with a style id of its own skips both and goes straight to
  // the table style.
  if (cell->cellStyleId == 0)
    for (const ZaCellStyle* f : {d->getStyleData(row, -1, -1), d->getStyleData(-1, column, -1)})
      if (sets(f, p.bit)) return p.value(*f);
  // Held in a local because s below is a raw pointer obtained through it.
  const ZaSmartPtr<ZaDbTableStyle> style = availableStyle(d);
  const ZaCellStyle* s = styleOf(style.get(), d->cellStyle(row, column, true));
  return s ? p.value(*s) : p.fallback;
}

template <typename T>
T resolved(ZaDbLinkedTableDataImpl* d, int row, int column, int content, const Property<T>& p) {
  // An index of -1 in either place means a level and not a cell; the content index is then
  // ignored.
  return row == -1 || column == -1 ? levelValue(d, row, column, p) : cellValue(d, row, column, content, p);
}

/// The text style's lookups give null instead of failing on a missing
/// record.
ZaDbObjectId textStyleOf(ZaDbLinkedTableDataImpl* d, int row, int column, int content) {
  // Asks for the same record that resolved would need, content 0 for a level and -1 for a cell, so
  // that the throw for a missing one is not reached.
  if (!d->getStyleData(row, column, row == -1 || column == -1 ? 0 : -1)) return ZaDbObjectId();
  return resolved(d, row, column, content, kTextStyleProperty);
}
}  // namespace zadb_tformats

bool ZaDbFormattedTableData::isFormatEditable(int row, int column) const {
  using namespace zadb_tformats;
  assertReadEnabled();
  const ZaCellData* cell = formattedImpl()->getCell(row, column);
  // One lock bit is enough to refuse, and a missing cell counts as not editable.
  return cell && (cell->state & kFormatLocks) == 0;
}

// The form without a content index asks for the first content, and on a cell without contents that
// falls back to the cell. The text height, content colour and text style below do the same.
double ZaDbFormattedTableData::rotation(int row, int column) const { return rotation(row, column, 0); }
double ZaDbFormattedTableData::rotation(int row, int column, int content) const {
  using namespace zadb_tformats;
  assertReadEnabled();
  return resolved<double>(formattedImpl(), row, column, content, kRotationProperty);
}

double ZaDbFormattedTableData::textHeight(int row, int column) const { return textHeight(row, column, 0); }
double ZaDbFormattedTableData::textHeight(int row, int column, int content) const {
  using namespace zadb_tformats;
  assertReadEnabled();
  return resolved<double>(formattedImpl(), row, column, content, kTextHeightProperty);
}

ZaCmColor ZaDbFormattedTableData::contentColor(int row, int column) const { return contentColor(row, column, 0); }
ZaCmColor ZaDbFormattedTableData::contentColor(int row, int column, int content) const {
  using namespace zadb_tformats;
  assertReadEnabled();
  return resolved<ZaCmColor>(formattedImpl(), row, column, content, kContentColorProperty);
}

ZaDbObjectId ZaDbFormattedTableData::textStyle(int row, int column) const { return textStyle(row, column, 0); }
ZaDbObjectId ZaDbFormattedTableData::textStyle(int row, int column, int content) const {
  using namespace zadb_tformats;
  assertReadEnabled();
  return textStyleOf(formattedImpl(), row, column, content);
}

double ZaDbFormattedTableData::scale(int row, int column) const {
  using namespace zadb_tformats;
  // The two forms of scale hand over to each other, cells to the longer one and levels to this
  // one. Their conditions are exact opposites, which is what ends the calls; change them together.
  if (row != -1 && column != -1) return scale(row, column, 0);
  assertReadEnabled();
  const ZaCellStyle* f = formattedImpl()->getStyleData(row, column, 0);
  if (!f) throw ZaError(eInvalidInput);
  // A level gives its record's scale whether or not it is marked as set.
  return f->scale;
}

double ZaDbFormattedTableData::scale(int row, int column, int content) const {
  using namespace zadb_tformats;
  if (row == -1 || column == -1) return scale(row, column);
  assertReadEnabled();
  ZaDbFormattedTableDataImpl* d = formattedImpl();
  const ZaCellData* cell = d->getCell(row, column);
  if (!cell) throw ZaError(eInvalidInput);
  // A scale counts when overridden, or set and not zero.
  auto counts = [](const ZaCellStyle* f) {
    // An overridden scale of 0 counts, but one that is merely set to 0 is passed over and the next
    // level is asked.
    return f && (overrides(f, kScale) || ((f->propertyFlags & kScale) && std::abs(f->scale) > 1e-10));
  };
  if (content >= 0 && unsigned(content) < cell->contents.length() && counts(&cell->contents[unsigned(content)].contentFormat))
    return cell->contents[unsigned(content)].contentFormat.scale;
  if (counts(&cell->tableFormat)) return cell->tableFormat.scale;
  if (cell->cellStyleId == 0)
    for (const ZaCellStyle* f : {d->getStyleData(row, -1, -1), d->getStyleData(-1, column, -1)})
      if (counts(f)) return f->scale;
  // When nothing nearer counts, the row's record decides as it stands. The table style is not
  // asked, unlike for rotation or text height.
  return scale(row, -1);
}

bool ZaDbFormattedTableData::isAutoScale(int row, int column) const {
  using namespace zadb_tformats;
  // Paired with the longer form by opposite conditions, just as the two forms of scale are.
  if (row != -1 && column != -1) return isAutoScale(row, column, 0);
  assertReadEnabled();
  const ZaCellStyle* f = formattedImpl()->getStyleData(row, column, 0);
  // A missing record means no automatic scale, where scale throws.
  if (!f) return false;
  // The property flag picks the word that holds the answer: valueFlags when it is set, cellFlags
  // otherwise. The masked 0x100 becomes true on conversion to bool.
  return ((f->propertyFlags & kAutoScale) ? f->valueFlags : f->cellFlags) & kAutoScale;
}

bool ZaDbFormattedTableData::isAutoScale(int row, int column, int content) const {
  using namespace zadb_tformats;
  if (row == -1 || column == -1) return isAutoScale(row, column);
  assertReadEnabled();
  ZaDbFormattedTableDataImpl* d = formattedImpl();
  const ZaCellData* cell = d->getCell(row, column);
  if (!cell) return false;
  if (content >= 0 && unsigned(content) < cell->contents.length()) {
    const ZaCellStyle& f = cell->contents[unsigned(content)].contentFormat;
    // propertyFlags says that the content has an answer and valueFlags says which, so a content
    // can also switch automatic scaling off for itself.
    if (f.propertyFlags & kAutoScale) return (f.valueFlags & kAutoScale) != 0;
  }
  // For the cell only an override counts; a flag in propertyFlags alone leaves the question to the
  // row and column.
  if (overrides(&cell->tableFormat, kAutoScale)) return (cell->tableFormat.valueFlags & kAutoScale) != 0;
  if (cell->cellStyleId == 0)
    for (const ZaCellStyle* f : {d->getStyleData(row, -1, -1), d->getStyleData(-1, column, -1)})
      if (overrides(f, kAutoScale)) return (f->cellFlags & kAutoScale) != 0;
  // The last word is the row's record, through the shorter form.
  return isAutoScale(row, -1);
}

std::int32_t ZaDbFormattedTableData::alignment(int row, int column) const {
  using namespace zadb_tformats;
  assertReadEnabled();
  ZaDbFormattedTableDataImpl* d = formattedImpl();
  const ZaCellStyle* f = d->getStyleData(row, column, -1);
  if (!f) throw ZaError(eInvalidInput);
  // A column or the table ends here with its own value, set or not, since there is no row from
  // which to name a cell style.
  if (sets(f, kAlignment) || row == -1) return f->alignment;
  // The column test comes first, so getCell is asked only for a real cell and not for a row. Row
  // and column need an override here; a merely set alignment, which cellValue would take, is
  // passed over.
  if (column != -1 && d->getCell(row, column)->cellStyleId == 0)
    for (const ZaCellStyle* level : {d->getStyleData(row, -1, -1), d->getStyleData(-1, column, -1)})
      if (overrides(level, kAlignment)) return level->alignment;
  const ZaSmartPtr<ZaDbTableStyle> style = availableStyle(d);
  const ZaCellStyle* s = styleOf(style.get(), d->cellStyle(row, column, true));
  // Without a cell style the alignment is 1.
  return s ? s->alignment : 1;
}

ZaCmColor ZaDbFormattedTableData::backgroundColor(int row, int column) const {
  using namespace zadb_tformats;
  assertReadEnabled();
  ZaDbFormattedTableDataImpl* d = formattedImpl();
  const ZaCellStyle* f = d->getStyleData(row, column, 0);
  if (!f) throw ZaError(eIsWriteProtected);
  if (sets(f, kBackground) || row == -1) return f->backgroundColor;
  if (column != -1) {
    const ZaCellData* cell = d->getCell(row, column);
    // The first look used the record for content 0; the cell's own format is now asked by itself
    // before the row and column.
    if (sets(&cell->tableFormat, kBackground)) return cell->tableFormat.backgroundColor;
    if (cell->cellStyleId == 0)
      for (const ZaCellStyle* level : {d->getStyleData(row, -1, -1), d->getStyleData(-1, column, -1)})
        if (sets(level, kBackground)) return level->backgroundColor;
  }
  const ZaSmartPtr<ZaDbTableStyle> style = availableStyle(d);
  const ZaCellStyle* s = styleOf(style.get(), d->cellStyle(row, column, true));
  // The fallback is no colour at all, while the content colour falls back to by-block.
  return s ? s->backgroundColor : ZaCmColor(ZaCmEntityColor::kNone);
}

std::int32_t ZaDbFormattedTableData::contentLayout(int row, int column) const {
  using namespace zadb_tformats;
  assertReadEnabled();
  const ZaCellData* cell = formattedImpl()->getCell(row, column);
  // Only an override on the cell itself counts; row, column and table style are not asked, and a
  // missing cell gives 1 as well.
  return cell && overrides(&cell->tableFormat, kContentLayout) ? cell->tableFormat.contentLayout : 1;
}

std::int32_t ZaDbFormattedTableData::flowDirection() const {
  using namespace zadb_tformats;
  assertReadEnabled();
  const ZaDbFormattedTableDataImpl* d = formattedImpl();
  // The same bit serves twice: in overrideFlags it says that the table has a direction of its own,
  // in cellFlags it is the direction, 1 or 0.
  if (overrides(&d->tableFormat, kFlow)) return (d->tableFormat.cellFlags & kFlow) ? 1 : 0;
  const ZaSmartPtr<ZaDbTableStyle> style = availableStyle(d);
  return style ? style->flowDirection() : 0;
}

double ZaDbFormattedTableData::margin(int row, int column, std::int32_t which) const {
  using namespace zadb_tformats;
  assertReadEnabled();
  ZaDbFormattedTableDataImpl* d = formattedImpl();
  const ZaCellStyle* f = d->getStyleData(row, column, -1);
  const int index = marginIndex(which);
  // Must stay ahead of the reads below, which index the margins array without another test.
  if (!f || index < 0) throw ZaError(eInvalidInput);
  const std::int32_t bit = getMarginFlag(which);
  if (overrides(f, bit)) return f->margins[index];
  const ZaSmartPtr<ZaDbTableStyle> style = availableStyle(d);
  // The table itself takes its margin from the table's named cell style, as it has no row or
  // column to resolve a name from.
  if (row == -1 && column == -1) {
    const ZaCellStyle* s = styleOf(style.get(), ZaDbFileLiterals::kCellStyleTable);
    return s ? s->margins[index] : 0.06;
  }
  // The order differs from the other properties: after the place's own override comes the table's,
  // and only then the row's. If the table overrides a margin with 0.1 and the row with 0.2, a cell
  // without its own gets 0.1.
  if (overrides(&d->tableFormat, bit)) return d->tableFormat.margins[index];
  if (row != -1 && overrides(d->getStyleData(row, -1, -1), bit)) return d->getStyleData(row, -1, -1)->margins[index];
  const ZaCellStyle* s = styleOf(style.get(), d->cellStyle(row, column, true));
  return s ? s->margins[index] : 0.06;
}

std::int32_t ZaDbFormattedTableData::getOverride(int row, int column, int content) const {
  using namespace zadb_tformats;
  assertReadEnabled();
  const ZaCellStyle* f = formattedImpl()->getStyleData(row, column, content);
  // Gives the raw flags of this one record, with nothing looked up from other levels; a missing
  // record gives 0 instead of throwing.
  return f ? f->overrideFlags : 0;
}

std::int32_t ZaDbFormattedTableData::getOverride(int row, int column, ZaDbTableStyle::GridLineType type) const {
  using namespace zadb_tformats;
  assertReadEnabled();
  const ZaTableGridLine* g = formattedImpl()->getGridLine(row, column, type);
  return g ? g->overrideFlags : 0;
}
