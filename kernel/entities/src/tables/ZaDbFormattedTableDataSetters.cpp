// The value setters of the formatted grid. Each stores a value in one
// format record and decides whether the record now overrides the property:
// the table and column levels always mark it, a row, cell or content marks
// it only when the value differs from what the level would inherit, so
// that setting the inherited value back lets the getter look past the
// record again. Marking sets the property's bit in both the property and
// the override flags; unmarking clears both.
#include <cmath>

#include "database/objects/ZaDbTableStyle.h"
#include "entities/fields/ZaDbField.h"
#include "entities/tables/ZaDbTableContent.h"
#include "runtime/rx/ZaError.h"

namespace zadb_tsetters {
// Each value is a single bit, so a property can be set with an or and cleared with an and-not
// without disturbing its neighbours. The same bits serve propertyFlags and overrideFlags. Two of
// them also carry a value: kAutoScale in valueFlags holds the on or off setting itself, and kFlow
// in cellFlags holds the direction.
constexpr std::int32_t kRotation = 0x4, kScale = 0x8, kAlignment = 0x10, kContentColor = 0x20, kTextStyle = 0x40,
                       kTextHeight = 0x80, kAutoScale = 0x100, kBackground = 0x200, kContentLayout = 0x4000,
                       kFlow = 0x10000;

void mark(ZaCellStyle& f, std::int32_t bit) {
  f.propertyFlags |= bit;
  f.overrideFlags |= bit;
}
void unmark(ZaCellStyle& f, std::int32_t bit) {
  f.propertyFlags &= ~bit;
  f.overrideFlags &= ~bit;
}
void markIf(ZaCellStyle& f, std::int32_t bit, bool on) { on ? mark(f, bit) : unmark(f, bit); }
// Either flag word is enough, because not every setter raises both: setOverride touches only the
// override flags, and setAutoScale on a row, column or table only the property flags.
bool hasBit(const ZaCellStyle& f, std::int32_t bit) { return ((f.propertyFlags | f.overrideFlags) & bit) != 0; }

bool same(double a, double b) { return std::fabs(a - b) <= 1e-10; }
bool same(const ZaCmColor& a, const ZaCmColor& b) { return a == b; }
bool same(const ZaDbObjectId& a, const ZaDbObjectId& b) { return a == b; }
bool same(std::int32_t a, std::int32_t b) { return a == b; }

/// The table style when its id is neither null nor erased.
ZaSmartPtr<ZaDbTableStyle> usableStyle(const ZaDbLinkedTableDataImpl* d) {
  // The result is empty when there is no usable style. Callers then fall back on a built-in
  // reference value, so they must test the pointer before reading through it.
  if (d->tableStyleId.isNull() || d->tableStyleId.isErased()) return {};
  return d->heldTableStyle();
}
// Null covers three cases alike: no style, an empty name, and whatever name the style answers with
// null. The result comes from the style, so callers keep the smart pointer in a local variable for
// as long as they read through it.
const ZaCellStyle* namedStyle(const ZaDbTableStyle* style, const ZaString& name) {
  return style && !name.isEmpty() ? style->cellStyle(name) : nullptr;
}

/// One of the content-format properties the two- and three-index setters
/// share: its bit, its member, the reference of a row without a named
/// style, and the getter that resolves it.
template <typename T>
struct Field {
  std::int32_t bit;
  T ZaContentFormat::*member;
  T fallback;
  // The declared type picks the three-index overload of the getter. cellReference calls it with
  // the row, or with the cell and content -1, to learn what the record would inherit.
  T (ZaDbFormattedTableData::*get)(int, int, int) const;
};

const Field<double> kRotationField{kRotation, &ZaContentFormat::rotation, 0.0, &ZaDbFormattedTableData::rotation};
const Field<double> kTextHeightField{kTextHeight, &ZaContentFormat::textHeight, 0.0,
                                     &ZaDbFormattedTableData::textHeight};
const Field<ZaCmColor> kColorField{kContentColor, &ZaContentFormat::contentColor, ZaCmColor(ZaCmEntityColor::kByLayer),
                                   &ZaDbFormattedTableData::contentColor};
const Field<ZaDbObjectId> kTextStyleField{kTextStyle, &ZaContentFormat::textStyleId, ZaDbObjectId(),
                                          &ZaDbFormattedTableData::textStyle};
const Field<double> kScaleField{kScale, &ZaContentFormat::scale, 1.0, &ZaDbFormattedTableData::scale};

/// A row, column or the table: a column or the table marks always, a row
/// only when the value differs from its named cell style's.
template <typename T>
void setLevel(ZaDbFormattedTableDataImpl* d, int row, int column, const Field<T>& p, const T& value) {
  // Reached only with row or column at -1, since the public setters send cells to setCell.
  ZaCellStyle* f = d->getStyleData(row, column, 0);
  if (!f) throw ZaError(eInvalidInput);
  // A column or the table has no named style to compare with, so its name stays empty. For a row
  // the name decides both the reference and, when it is empty, that the value is marked
  // regardless.
  const ZaString name = row == -1 ? ZaString() : d->cellStyle(row, -1, true);
  T reference = p.fallback;
  if (row != -1) {
    const ZaSmartPtr<ZaDbTableStyle> style = usableStyle(d);
    if (const ZaCellStyle* s = namedStyle(style.get(), name)) reference = s->*p.member;
  }
  // The value is stored even when the bit is cleared below; only the flags tell whether it counts
  // as an override.
  f->*p.member = value;
  f->hasFormatData = 1;
  // With a row whose named style has a text height of 0.18, setting 0.25 marks the record and
  // setting 0.18 again clears the mark. A row without a style name is marked even when the value
  // equals the fallback, and a row whose name finds no style is compared with the fallback.
  markIf(*f, p.bit, row == -1 || !same(value, reference) || name.isEmpty());
}

/// The record a cell-level setter writes: the cell's own (content below 0)
/// or the content's, made first when the cell has none; null when the
/// content is past the cell's contents. Locked formats are refused.
ZaCellStyle* cellTarget(ZaDbFormattedTableData* self, int row, int column, int content) {
  ZaDbFormattedTableDataImpl* d = self->formattedImpl();
  ZaCellData* cell = d->getCell(row, column);
  if (!cell) throw ZaError(eInvalidInput);
  // Tested before a content is appended, so a locked cell is left as it was.
  if (!d->isFormatEditable(row, column, true)) throw ZaError(eIsWriteProtected);
  if (content < 0) return &cell->tableFormat;
  // Only one content is made, so in an empty cell just content 0 can be addressed. The append
  // comes before the address is taken, because growing the array may move its elements; the
  // returned pointer is likewise good only until the contents change again.
  if (cell->contents.isEmpty()) cell->contents.append(ZaCellContent());
  return unsigned(content) < cell->contents.length() ? &cell->contents[unsigned(content)].contentFormat : nullptr;
}

/// What the cell's own record (content below 0) or a content inherits.
template <typename T>
T cellReference(const ZaDbFormattedTableData* self, int row, int column, int content,
                T (ZaDbFormattedTableData::*get)(int, int, int) const) {
  // The chain runs from content to cell to row: a content is compared with its cell's value
  // (content -1), and the cell's own record with the value of its row (column -1).
  return content < 0 ? (self->*get)(row, -1, 0) : (self->*get)(row, column, -1);
}

template <typename T>
void setCell(ZaDbFormattedTableData* self, int row, int column, int content, const Field<T>& p, const T& value) {
  if (!self->formattedImpl()->getCell(row, column)) throw ZaError(eInvalidInput);
  // Read before cellTarget, which may append a content, and before the value is written, so the
  // comparison is with what held before this call.
  const T reference = cellReference(self, row, column, content, p.get);
  ZaCellStyle* f = cellTarget(self, row, column, content);
  if (!f) throw ZaError(eInvalidInput);
  f->*p.member = value;
  f->hasFormatData = 1;
  // If the cell resolves to a height of 0.2, giving a content 0.3 marks it, and giving it 0.2
  // later clears both bits, so the content follows the cell again when the cell changes.
  markIf(*f, p.bit, !same(value, reference));
}

// Zero is refused as well as negative heights. Both setTextHeight overloads call this first, so a
// bad height throws before the table is asked for write access.
void checkHeight(double height) {
  if (height <= 0.0) throw ZaError(eInvalidInput);
}
void checkTextStyle(const ZaDbObjectId& id) {
  if (id.isNull() || !id.isValid()) throw ZaError(eInvalidInput);
}
// An index of -1 stands for all: (-1, -1) is the table, (-1, c) a column and (r, -1) a row. Only
// -1 is tested, so another negative index counts as a cell here and is left to the cell lookup.
bool isCell(int row, int column) { return row != -1 && column != -1; }
}  // namespace zadb_tsetters

// --- Rotation, text height, content colour, text style and scale ------------------------------

void ZaDbFormattedTableData::setRotation(int row, int column, double value) {
  // The two overloads hand over to each other on opposite answers of isCell, so a call is passed
  // on at most once. A cell without a content index means content 0, not the cell's own record,
  // which needs content -1. The setters below follow the same pattern.
  if (zadb_tsetters::isCell(row, column)) return setRotation(row, column, 0, value);
  assertWriteEnabled();
  zadb_tsetters::setLevel(formattedImpl(), row, column, zadb_tsetters::kRotationField, value);
}
void ZaDbFormattedTableData::setRotation(int row, int column, int content, double value) {
  // For a row, column or the table the content index has no meaning and is dropped.
  if (!zadb_tsetters::isCell(row, column)) return setRotation(row, column, value);
  assertWriteEnabled();
  zadb_tsetters::setCell(this, row, column, content, zadb_tsetters::kRotationField, value);
}

void ZaDbFormattedTableData::setTextHeight(int row, int column, double height) {
  zadb_tsetters::checkHeight(height);
  if (zadb_tsetters::isCell(row, column)) return setTextHeight(row, column, 0, height);
  assertWriteEnabled();
  zadb_tsetters::setLevel(formattedImpl(), row, column, zadb_tsetters::kTextHeightField, height);
}
void ZaDbFormattedTableData::setTextHeight(int row, int column, int content, double height) {
  zadb_tsetters::checkHeight(height);
  if (!zadb_tsetters::isCell(row, column)) return setTextHeight(row, column, height);
  assertWriteEnabled();
  zadb_tsetters::setCell(this, row, column, content, zadb_tsetters::kTextHeightField, height);
}

void ZaDbFormattedTableData::setContentColor(int row, int column, const ZaCmColor& color) {
  if (zadb_tsetters::isCell(row, column)) return setContentColor(row, column, 0, color);
  assertWriteEnabled();
  zadb_tsetters::setLevel(formattedImpl(), row, column, zadb_tsetters::kColorField, color);
}
void ZaDbFormattedTableData::setContentColor(int row, int column, int content, const ZaCmColor& color) {
  if (!zadb_tsetters::isCell(row, column)) return setContentColor(row, column, color);
  assertWriteEnabled();
  zadb_tsetters::setCell(this, row, column, content, zadb_tsetters::kColorField, color);
}

void ZaDbFormattedTableData::setTextStyle(int row, int column, const ZaDbObjectId& id) {
  zadb_tsetters::checkTextStyle(id);
  if (zadb_tsetters::isCell(row, column)) return setTextStyle(row, column, 0, id);
  assertWriteEnabled();
  zadb_tsetters::setLevel(formattedImpl(), row, column, zadb_tsetters::kTextStyleField, id);
}
void ZaDbFormattedTableData::setTextStyle(int row, int column, int content, const ZaDbObjectId& id) {
  zadb_tsetters::checkTextStyle(id);
  if (!zadb_tsetters::isCell(row, column)) return setTextStyle(row, column, id);
  assertWriteEnabled();
  zadb_tsetters::setCell(this, row, column, content, zadb_tsetters::kTextStyleField, id);
}

void ZaDbFormattedTableData::setScale(int row, int column, double value) {
  if (zadb_tsetters::isCell(row, column)) return setScale(row, column, 0, value);
  assertWriteEnabled();
  ZaCellStyle* f = formattedImpl()->getStyleData(row, column, 0);
  if (!f) throw ZaError(eInvalidInput);
  f->scale = value;
  // Marked without a comparison for a row too, so a row's scale stays an override even when it
  // equals the scale of its named style; setLevel would clear it.
  zadb_tsetters::mark(*f, zadb_tsetters::kScale);
}
void ZaDbFormattedTableData::setScale(int row, int column, int content, double value) {
  if (!zadb_tsetters::isCell(row, column)) return setScale(row, column, value);
  assertWriteEnabled();
  zadb_tsetters::setCell(this, row, column, content, zadb_tsetters::kScaleField, value);
}

void ZaDbFormattedTableData::setAutoScale(int row, int column, bool value) {
  using namespace zadb_tsetters;
  if (isCell(row, column)) return setAutoScale(row, column, 0, value);
  assertWriteEnabled();
  ZaCellStyle* f = formattedImpl()->getStyleData(row, column, 0);
  if (!f) return;
  // The setting has no member of its own; it is the bit in valueFlags. The property bit follows
  // it, so passing false clears both, and the override flags are left alone.
  f->valueFlags = value ? f->valueFlags | kAutoScale : f->valueFlags & ~kAutoScale;
  f->propertyFlags = value ? f->propertyFlags | kAutoScale : f->propertyFlags & ~kAutoScale;
}

void ZaDbFormattedTableData::setAutoScale(int row, int column, int content, bool value) {
  using namespace zadb_tsetters;
  if (!isCell(row, column)) return setAutoScale(row, column, value);
  assertWriteEnabled();
  if (!formattedImpl()->getCell(row, column)) throw ZaError(eInvalidInput);
  // Taken from the row for the cell's own record and from the cell for a content, as cellReference
  // does, and before cellTarget can append anything.
  const bool reference = content < 0 ? isAutoScale(row, -1) : isAutoScale(row, column, -1);
  ZaCellStyle* f = cellTarget(this, row, column, content);
  if (!f) throw ZaError(eInvalidInput);
  const bool differs = value != reference;
  f->propertyFlags = differs ? f->propertyFlags | kAutoScale : f->propertyFlags & ~kAutoScale;
  // Two bits give three states. Inherited on and set off: the property bit is set and the value
  // bit clear, an explicit off. Inherited off and set on: both are set. Same as inherited: both
  // are cleared, whichever way the setting goes, and the record says nothing.
  f->valueFlags = differs && value ? f->valueFlags | kAutoScale : f->valueFlags & ~kAutoScale;
  // The cell's own record is read through its override bit: it follows the
  // property bit so that the setting shows.
  if (content < 0) f->overrideFlags = differs ? f->overrideFlags | kAutoScale : f->overrideFlags & ~kAutoScale;
}

// --- Alignment, background, layout, flow and margins ----------------------------------------

namespace zadb_tsetters {
/// The name and the reference of a cell-level format: the cell's own
/// style's when it has one, else its row's.
template <typename T>
void cellStyleReference(const ZaDbFormattedTableData* self, int row, int column, ZaString& name, T& reference,
                        T ZaCellStyle::*member, T fallback, T (ZaDbFormattedTableData::*rowValue)(int, int) const) {
  ZaDbFormattedTableDataImpl* d = self->formattedImpl();
  // The cell must exist, as the pointer is used unchecked; the callers have fetched its format
  // record before. An id of 0 means that the cell names no style of its own.
  if (d->getCell(row, column)->cellStyleId != 0) {
    name = d->cellStyle(row, column, true);
    const ZaSmartPtr<ZaDbTableStyle> style = usableStyle(d);
    const ZaCellStyle* s = namedStyle(style.get(), name);
    // A cell with its own style name is not compared with its row, even when that name finds no
    // style; the fallback is the reference then.
    reference = s ? s->*member : fallback;
    return;
  }
  name = d->cellStyle(row, -1, true);
  reference = (self->*rowValue)(row, -1);
}
}  // namespace zadb_tsetters

void ZaDbFormattedTableData::setAlignment(int row, int column, std::int32_t alignment) {
  using namespace zadb_tsetters;
  assertWriteEnabled();
  ZaDbFormattedTableDataImpl* d = formattedImpl();
  // Content -1 asks for the cell's own record, so for a cell this sets the alignment of the cell
  // and not that of its first content.
  ZaCellStyle* f = d->getStyleData(row, column, -1);
  if (!f) throw ZaError(eInvalidInput);
  if (row == -1) {
    f->alignment = alignment;
    f->hasFormatData = 1;
    return;
  }
  ZaString name;
  std::int32_t reference = 1;
  if (column == -1) {
    const ZaSmartPtr<ZaDbTableStyle> style = usableStyle(d);
    // The name is looked up only with a usable table style. Without one it stays empty, and the
    // row's alignment is marked below whatever its value.
    if (style) name = d->cellStyle(row, -1, true);
    if (const ZaCellStyle* s = namedStyle(style.get(), name)) reference = s->alignment;
  } else {
    if (!d->isFormatEditable(row, column, true)) throw ZaError(eIsWriteProtected);
    // The template argument is spelled out because alignment is a member of the base
    // ZaContentFormat: its member pointer converts to one of ZaCellStyle, but T could not be
    // deduced through that conversion.
    cellStyleReference<std::int32_t>(this, row, column, name, reference, &ZaCellStyle::alignment, 1,
                                     &ZaDbFormattedTableData::alignment);
  }
  f->alignment = alignment;
  f->hasFormatData = 1;
  // Against a named style with alignment 5, setting 5 clears the mark and setting 2 sets it. With
  // an empty name the value is marked even if it equals the reference.
  markIf(*f, kAlignment, alignment != reference || name.isEmpty());
}

void ZaDbFormattedTableData::setBackgroundColor(int row, int column, const ZaCmColor& color) {
  using namespace zadb_tsetters;
  assertWriteEnabled();
  ZaDbFormattedTableDataImpl* d = formattedImpl();
  ZaCellStyle* f = d->getStyleData(row, column, -1);
  if (!f) throw ZaError(eIsWriteProtected);
  const ZaCmColor none(ZaCmEntityColor::kNone);
  ZaCmColor reference = none;
  if (row != -1 && column == -1) {
    const ZaSmartPtr<ZaDbTableStyle> style = usableStyle(d);
    if (const ZaCellStyle* s = namedStyle(style.get(), d->cellStyle(row, -1, true))) reference = s->backgroundColor;
  } else if (row != -1) {
    if (!d->isFormatEditable(row, column, true)) throw ZaError(eIsWriteProtected);
    ZaString name;
    cellStyleReference<ZaCmColor>(this, row, column, name, reference, &ZaCellStyle::backgroundColor, none,
                                  &ZaDbFormattedTableData::backgroundColor);
  }
  f->backgroundColor = color;
  // The fill switch follows the colour: the method kNone turns the background off, any other turns
  // it on, so the two cannot disagree after this call.
  f->backgroundFill = color.colorMethod() != ZaCmEntityColor::kNone;
  f->hasFormatData = 1;
  // An empty style name does not force a mark here, unlike in setAlignment: a row without a named
  // style that is given the colour kNone matches the reference and ends up unmarked.
  if (row != -1) markIf(*f, kBackground, !same(color, reference));
}

void ZaDbFormattedTableData::setContentLayout(int row, int column, std::int32_t layout) {
  using namespace zadb_tsetters;
  ZaCellData* cell = formattedImpl()->getCell(row, column);
  if (!cell) throw ZaError(eInvalidInput);
  if (!isFormatEditable(row, column)) throw ZaError(eIsWriteProtected);
  assertWriteEnabled();
  ZaCellStyle& f = cell->tableFormat;
  // Layout 1 counts as the default, so setting it withdraws the override, and any other value
  // raises it. No row or style is consulted.
  f.overrideFlags = layout == 1 ? f.overrideFlags & ~kContentLayout : f.overrideFlags | kContentLayout;
  f.contentLayout = layout;
}

void ZaDbFormattedTableData::setFlowDirection(std::int32_t direction) {
  using namespace zadb_tsetters;
  assertWriteEnabled();
  ZaDbFormattedTableDataImpl* d = formattedImpl();
  ZaCellStyle& f = d->tableFormat;
  const ZaSmartPtr<ZaDbTableStyle> style = usableStyle(d);
  // The direction belongs to the whole table, so the table style is the only thing to compare
  // with. Without a usable style there is nothing to inherit, and the direction is always an
  // override.
  const bool overridden = !style || style->flowDirection() != direction;
  f.overrideFlags = overridden ? f.overrideFlags | kFlow : f.overrideFlags & ~kFlow;
  f.cellFlags = direction != 0 ? f.cellFlags | kFlow : f.cellFlags & ~kFlow;
  f.hasFormatData = 1;
}

void ZaDbFormattedTableData::setMargin(int row, int column, std::int32_t margins, double value) {
  assertWriteEnabled();
  ZaCellStyle* f = formattedImpl()->getStyleData(row, column, -1);
  if (!f) throw ZaError(eInvalidInput);
  // Margin bits 1 top, 2 left, 4 bottom, 8 right, 16 and 32 the spacings,
  // and the override bit of each.
  static constexpr std::int32_t kFlags[6] = {0x800, 0x400, 0x2000, 0x1000, 0x20000, 0x40000};
  // The bit position is the index in both arrays. For margins = 5, i = 0 and i = 2 match, so
  // margins[0] and margins[2] take the value and the override flags gain 0x800 | 0x2000 = 0x2800.
  // Nothing is compared with an inherited margin, and bits above 32 are ignored.
  for (int i = 0; i < 6; ++i) {
    if (!(margins & (1 << i))) continue;
    f->margins[i] = value;
    f->overrideFlags |= kFlags[i];
  }
  f->hasFormatData = 1;
  f->hasMargins = 1;
}

// --- Overrides ----------------------------------------------------------------------------

void ZaDbFormattedTableData::setOverride(int row, int column, int content, std::int32_t property) {
  assertWriteEnabled();
  // Bits are only added, never cleared, and the stored values do not change. A place without a
  // record is passed over in silence.
  if (ZaCellStyle* f = formattedImpl()->getStyleData(row, column, content)) f->overrideFlags |= property;
}

void ZaDbFormattedTableData::setOverride(int row, int column, ZaDbTableStyle::GridLineType types,
                                         std::int32_t property) {
  assertWriteEnabled();
  ZaDbFormattedTableDataImpl* d = formattedImpl();
  for (std::int32_t type = 1; type <= 32; type <<= 1) {
    ZaTableGridLine* line = d->getGridLine(row, column, type);
    if (!line) return;
    // The loop's type only fetches the line; whether it is marked depends on the type the line
    // itself carries. The neighbour's line across the edge is not touched.
    if (!(line->gridLineType & std::int32_t(types))) continue;
    line->overrideFlags |= property;
    line->isSet = true;
  }
}

void ZaDbFormattedTableData::removeAllOverrides(int row, int column) {
  assertWriteEnabled();
  ZaDbFormattedTableDataImpl* d = formattedImpl();
  ZaCellStyle* f = d->getStyleData(row, column, 0);
  if (!f) return;
  // Only flags are reset here and below. The stored values stay in the records, so an override
  // raised again later brings the old value back into play.
  f->overrideFlags = f->propertyFlags = 0;
  if (ZaTableGridLine* lines = d->getGridLines(row, column))
    for (int i = 0; i < 6; ++i) {
      lines[i].overrideFlags = 0;
      lines[i].isSet = false;
    }
  ZaCellData* cell = zadb_tsetters::isCell(row, column) ? d->getCell(row, column) : nullptr;
  if (!cell) return;
  // The record fetched above was asked for with content 0, which does not cover the whole cell, so
  // the cell's own record and the record of each content are cleared separately.
  cell->tableFormat.overrideFlags = cell->tableFormat.propertyFlags = 0;
  for (ZaCellContent& c : cell->contents) c.contentFormat.overrideFlags = c.contentFormat.propertyFlags = 0;
}

// --- Field ids ----------------------------------------------------------------------------

void ZaDbFormattedTableData::setFieldId(int row, int column, const ZaDbObjectId& fieldId, std::int32_t option) {
  setFieldId(row, column, 0, fieldId, option);
}

void ZaDbFormattedTableData::setFieldId(int row, int column, int content, const ZaDbObjectId& fieldId,
                                        std::int32_t option) {
  ZaCellData* cell = formattedImpl()->getCell(row, column);
  // Content 0 is accepted even in an empty cell, because it is made below; any other index must
  // already exist.
  if (!cell || content < 0 || (content != 0 && unsigned(content) >= cell->contents.length()))
    throw ZaError(eInvalidInput);
  assertWriteEnabled();
  if (cell->contents.isEmpty()) cell->contents.append(ZaCellContent());
  ZaCellContent& c = cell->contents[unsigned(content)];
  c.contentType = ZaCellContent::kField;
  c.objectId = fieldId;
  // Only option 1 goes on to open the field and change its format. A null id has no field to open,
  // and the content is left as a field content without an object.
  if (fieldId.isNull() || option != 1) return;
  const ZaSmartPtr<ZaDbObject> object = fieldId.safeOpenObject(ZaDb::kForWrite);
  const ZaSmartPtr<ZaDbField> field = ZaDbField::cast(object.get());
  if (!field) throw ZaError_NotThatKindOfClass(object->isA(), ZaDbField::desc());
  // The format comes from the cell's own record, not from that of the content which now holds the
  // field.
  field->setFormat(cell->tableFormat.format);
}

// --- A cell style taken as overrides ------------------------------------------------------

namespace zadb_tsetters {
/// Drops an override the cell style makes needless, adds one where the
/// record would otherwise not show the style's value.
template <typename T, typename Record>
void takeAsOverride(ZaCellStyle& f, const ZaCellStyle& s, std::int32_t bit, T Record::*member) {
  // Take a record height of 0.2 and a style height of 0.3. Without the bit, the record takes 0.3
  // and is marked; with the bit, it keeps 0.2 and its mark. If both are 0.3, a set bit is dropped
  // and a clear one stays clear.
  const bool equal = same(f.*member, s.*member);
  if (hasBit(f, bit) && equal) {
    unmark(f, bit);
  } else if (!hasBit(f, bit) && !equal) {
    f.*member = s.*member;
    mark(f, bit);
  }
}
}  // namespace zadb_tsetters

void ZaDbFormattedTableDataImpl::setCellStyleAsOverride(int row, int column, const ZaCellStyle& s) {
  using namespace zadb_tsetters;
  ZaCellStyle* f = getStyleData(row, column, -1);
  if (!f) throw ZaError(eInvalidInput);
  f->cellClass = s.cellClass;
  f->hasFormatData = 1;
  takeAsOverride(*f, s, kTextStyle, &ZaContentFormat::textStyleId);
  takeAsOverride(*f, s, kTextHeight, &ZaContentFormat::textHeight);
  takeAsOverride(*f, s, kAlignment, &ZaContentFormat::alignment);
  takeAsOverride(*f, s, kContentColor, &ZaContentFormat::contentColor);
  takeAsOverride(*f, s, kRotation, &ZaContentFormat::rotation);
  takeAsOverride(*f, s, kBackground, &ZaCellStyle::backgroundColor);
  // A scale the record sets already is kept: it was set on purpose.
  if (!hasBit(*f, kScale) && !same(f->scale, s.scale)) {
    f->scale = s.scale;
    mark(*f, kScale);
  }
  // Lines and margins are not weighed one by one: all six of each replace what the record had, and
  // every line brings the flags it carries in the style.
  for (int i = 0; i < 6; ++i) {
    f->gridLines[i] = s.gridLines[i];
    f->margins[i] = s.margins[i];
  }
}
