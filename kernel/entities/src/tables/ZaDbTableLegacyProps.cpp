// The legacy grid's table-wide and row-kind properties: each is an
// override value under its key where it differs from the table style, and
// the style's value where there is none.
#include <cmath>

#include "entities/tables/ZaDbTable.h"
#include "runtime/rx/ZaError.h"

namespace zadb_tlegacy {
// Every key in this block and the next lies below 40, so flagsOf finds the bit for each of them in
// tableOverrideFlags. A new property key must keep clear of 40 and above, where the border ranges
// begin.
constexpr std::uint32_t kTitleKey = 1, kHeaderKey = 2, kFlowKey = 3, kHorzMarginKey = 4, kVertMarginKey = 5;
// Row kinds are single bits, so a caller can combine them in one rowTypes value: 5 names the data
// and header rows, 7 all three.
constexpr std::int32_t kDataRow = 1, kTitleRow = 2, kHeaderRow = 4;
/// The first key of a row-kind property belongs to the title row, the next
/// to the header row, the one after to the data rows.
constexpr std::uint32_t kColorKey = 6, kNoneKey = 9, kBackgroundKey = 12, kAlignmentKey = 15, kTextStyleKey = 18,
                        kTextHeightKey = 21;

// The tolerance is absolute. A value within 1e-10 of the style's counts as the style's own and
// leaves no override behind.
bool sameDouble(double a, double b) { return std::abs(a - b) <= 1e-10; }

/// The table's flag field of a key; its bit in `bit`.
std::uint32_t& flagsOf(ZaDbTableImpl* t, std::uint32_t key, std::uint32_t& bit) {
  // The ranges are tested from the highest down, so each test needs only a lower bound. Key 82
  // fails the first test and is taken by the second as a line weight; testing 40 first would file
  // it under colours.
  if (key >= 100) {
    bit = getMaskBorderVisibilityOverride(key);
    return t->borderVisibilityOverrideFlags;
  }
  if (key >= 70) {
    bit = getMaskBorderLineWeightOverride(key);
    return t->borderLineWeightOverrideFlags;
  }
  if (key >= 40) {
    bit = getMaskBorderColorOverride(key);
    return t->borderColorOverrideFlags;
  }
  bit = getMaskTableOverride(key);
  return t->tableOverrideFlags;
}

/// The value stored under `key` when it differs from the style's, else the
/// key removed; the flag bit follows.
void keep(ZaDbTableImpl* t, std::uint32_t key, bool differs, const ZaTableVariant& value) {
  // flagsOf fills `bit` and returns a reference into the table, so the changes to `flags` below
  // reach the table's own field.
  std::uint32_t bit = 0;
  std::uint32_t& flags = flagsOf(t, key, bit);
  // The stored value and its flag bit are changed together in both branches. heldOr looks only at
  // the stored value, so setting one without the other would let the flags disagree with what the
  // getters return.
  if (differs) {
    t->tableOverrideValues.setValue(key, value);
    flags |= bit;
  } else {
    t->tableOverrideValues.removeValue(key);
    flags &= ~bit;
  }
}

/// The key of a row kind within a property whose title key is `first`.
std::uint32_t kindKey(std::int32_t kind, std::uint32_t first) {
  // With the text height's first key 21, the title row gets 21, the header row 22 and any other
  // kind, the data rows, 23.
  return kind == kTitleRow ? first : kind == kHeaderRow ? first + 1 : first + 2;
}

/// For the data, header and title rows named in `rowTypes`, in that order:
/// `differs(kind)` decides whether `value` is stored under the kind's key.
template <typename Differs>
void keepRows(ZaDbTableImpl* t, std::uint32_t first, std::uint32_t rowTypes, const ZaTableVariant& value,
              Differs differs) {
  // The comparison is made afresh for each kind, so one call may store the value for the header
  // row and remove the override of the data rows, if only the data style already has that value.
  for (std::int32_t kind : {kDataRow, kHeaderRow, kTitleRow})
    if (rowTypes & std::uint32_t(kind)) keep(t, kindKey(kind, first), differs(ZaDbTableStyle::RowType(kind)), value);
}

void checkRows(std::uint32_t rowTypes) {
  // Seven is all three row bits together. Zero passes and makes the setter a call that changes
  // nothing.
  if (rowTypes > 7) throw ZaError(eInvalidInput);
}

// A stored value that does not convert to T is treated like a missing one and the fallback is
// returned. T therefore has to match the type the setter stored: double for the margins,
// std::int16_t for the flow direction.
template <typename T>
T heldOr(const ZaDbTableImpl* t, std::uint32_t key, T fallback) {
  ZaTableVariant v;
  if (t->tableOverrideValues.getValue(key, v))
    if (const std::optional<T> held = v.as<T>()) return *held;
  return fallback;
}
}  // namespace zadb_tlegacy

// The override wins over the style, and 0.06 is used only when there is neither an override nor a
// style.
double ZaDbTableImpl::horzCellMargin() {
  const ZaSmartPtr<ZaDbTableStyle> s = getTableStylePtr();
  return zadb_tlegacy::heldOr<double>(this, zadb_tlegacy::kHorzMarginKey, s ? s->horzCellMargin() : 0.06);
}

double ZaDbTableImpl::vertCellMargin() {
  const ZaSmartPtr<ZaDbTableStyle> s = getTableStylePtr();
  return zadb_tlegacy::heldOr<double>(this, zadb_tlegacy::kVertMarginKey, s ? s->vertCellMargin() : 0.06);
}

void ZaDbTableImpl::setHorzCellMargin(double margin) {
  // Thrown before anything is touched, so a rejected margin leaves the present override in place.
  // Zero is accepted.
  if (margin < 0.0) throw ZaError(eInvalidInput);
  const ZaSmartPtr<ZaDbTableStyle> s = getTableStylePtr();
  // Without a style there is nothing to compare with, so the margin is stored. Setting the style's
  // own margin removes the override, and the table follows later changes of the style again.
  const bool differs = !s || !zadb_tlegacy::sameDouble(s->horzCellMargin(), margin);
  zadb_tlegacy::keep(this, zadb_tlegacy::kHorzMarginKey, differs, margin);
}

void ZaDbTableImpl::setVertCellMargin(double margin) {
  if (margin < 0.0) throw ZaError(eInvalidInput);
  const ZaSmartPtr<ZaDbTableStyle> s = getTableStylePtr();
  const bool differs = !s || !zadb_tlegacy::sameDouble(s->vertCellMargin(), margin);
  zadb_tlegacy::keep(this, zadb_tlegacy::kVertMarginKey, differs, margin);
}

std::int32_t ZaDbTableImpl::flowDirection() {
  const ZaSmartPtr<ZaDbTableStyle> s = getTableStylePtr();
  // Both the held value and the fallback go through std::int16_t, the type setFlowDirection
  // stores; the result widens back to 32 bits.
  return zadb_tlegacy::heldOr<std::int16_t>(this, zadb_tlegacy::kFlowKey, std::int16_t(s ? s->flowDirection() : 0));
}

void ZaDbTableImpl::setFlowDirection(std::int32_t flow) {
  if (flow != 0 && flow != 1) throw ZaError(eInvalidInput);
  const ZaSmartPtr<ZaDbTableStyle> s = getTableStylePtr();
  zadb_tlegacy::keep(this, zadb_tlegacy::kFlowKey, !s || s->flowDirection() != flow, std::int16_t(flow));
}

void ZaDbTableImpl::suppressTitleRow(bool suppress) {
  const ZaSmartPtr<ZaDbTableStyle> s = getTableStylePtr();
  // A missing style counts as one that does not suppress the title. Without a style, true is
  // therefore stored and false removes the override, whereas the margin setters store any value in
  // that case.
  zadb_tlegacy::keep(this, zadb_tlegacy::kTitleKey, (s && s->isTitleSuppressed()) != suppress, suppress);
}

void ZaDbTableImpl::suppressHeaderRow(bool suppress) {
  // The header's override only marks a value that differs from the style.
  const ZaSmartPtr<ZaDbTableStyle> s = getTableStylePtr();
  zadb_tlegacy::keep(this, zadb_tlegacy::kHeaderKey, (s && s->isHeaderSuppressed()) != suppress, true);
}

void ZaDbTableImpl::setAlignment(std::int32_t alignment, std::uint32_t rowTypes) {
  zadb_tlegacy::checkRows(rowTypes);
  if (alignment > 9) throw ZaError(eInvalidInput);
  const ZaSmartPtr<ZaDbTableStyle> s = getTableStylePtr();
  // The comparison uses the full 32-bit argument while the stored value is the 16-bit form; the
  // row's own style alignment decides for each kind.
  zadb_tlegacy::keepRows(this, zadb_tlegacy::kAlignmentKey, rowTypes, std::int16_t(alignment),
                         [&](ZaDbTableStyle::RowType k) { return !s || s->alignment(k) != alignment; });
}

void ZaDbTableImpl::setBackgroundColorNone(bool none, std::uint32_t rowTypes) {
  zadb_tlegacy::checkRows(rowTypes);
  const ZaSmartPtr<ZaDbTableStyle> s = getTableStylePtr();
  // `none` is stored also when it is false: a false override is needed where the style's row has
  // no background colour and the table's row should have one.
  zadb_tlegacy::keepRows(this, zadb_tlegacy::kNoneKey, rowTypes, none,
                         [&](ZaDbTableStyle::RowType k) { return !s || s->isBackgroundColorNone(k) != none; });
}

void ZaDbTableImpl::setBackgroundColor(const ZaCmColor& color, std::uint32_t rowTypes) {
  zadb_tlegacy::checkRows(rowTypes);
  const ZaSmartPtr<ZaDbTableStyle> s = getTableStylePtr();
  zadb_tlegacy::keepRows(this, zadb_tlegacy::kBackgroundKey, rowTypes, color,
                         [&](ZaDbTableStyle::RowType k) { return !s || !(s->backgroundColor(k) == color); });
}

void ZaDbTableImpl::setContentColor(const ZaCmColor& color, std::uint32_t rowTypes) {
  zadb_tlegacy::checkRows(rowTypes);
  const ZaSmartPtr<ZaDbTableStyle> s = getTableStylePtr();
  zadb_tlegacy::keepRows(this, zadb_tlegacy::kColorKey, rowTypes, color,
                         [&](ZaDbTableStyle::RowType k) { return !s || !(s->color(k) == color); });
}

void ZaDbTableImpl::setTextStyle(const ZaDbObjectId& id, std::uint32_t rowTypes) {
  zadb_tlegacy::checkRows(rowTypes);
  // The id is checked before the first key is changed, so a bad id cannot leave some row kinds
  // updated and others not.
  if (id.isNull() || !id.isValid()) throw ZaError(eInvalidInput);
  const ZaSmartPtr<ZaDbTableStyle> s = getTableStylePtr();
  zadb_tlegacy::keepRows(this, zadb_tlegacy::kTextStyleKey, rowTypes, id,
                         [&](ZaDbTableStyle::RowType k) { return !s || s->textStyle(k) != id; });
}

void ZaDbTableImpl::setTextHeight(double height, std::uint32_t rowTypes) {
  zadb_tlegacy::checkRows(rowTypes);
  // Unlike the margins, a height of zero is refused as well.
  if (height <= 0.0) throw ZaError(eInvalidInput);
  const ZaSmartPtr<ZaDbTableStyle> s = getTableStylePtr();
  zadb_tlegacy::keepRows(this, zadb_tlegacy::kTextHeightKey, rowTypes, height, [&](ZaDbTableStyle::RowType k) {
    return !s || !zadb_tlegacy::sameDouble(s->textHeight(k), height);
  });
}

void ZaDbTableImpl::setGridLineWeight(ZaDb::LineWeight weight, std::uint32_t lines, std::uint32_t rowTypes) {
  const ZaSmartPtr<ZaDbTableStyle> s = getTableStylePtr();
  for (std::int32_t kind : {zadb_tlegacy::kDataRow, zadb_tlegacy::kHeaderRow, zadb_tlegacy::kTitleRow}) {
    if ((rowTypes & std::uint32_t(kind)) == 0) continue;
    // Each row kind owns six consecutive keys, one per grid line bit. Line bit 3 of the header row
    // gives 76 + 3 = 79. All of them, 70 to 87, fall in the range that flagsOf maps to the line
    // weight flags.
    const std::uint32_t first = kind == zadb_tlegacy::kTitleRow ? 70 : kind == zadb_tlegacy::kHeaderRow ? 76 : 82;
    for (std::uint32_t bit = 0; bit < 6; ++bit) {
      // Only the six lowest bits of `lines` are looked at; a line not named keeps whatever
      // override it has.
      if ((lines & (1u << bit)) == 0) continue;
      const auto line = ZaDbTableStyle::GridLineType(1 << bit);
      // The style is asked for this one line in this one row kind, so a single call can store some
      // keys and clear others.
      const bool differs = !s || s->gridLineWeight(line, ZaDbTableStyle::RowType(kind)) != std::int32_t(weight);
      zadb_tlegacy::keep(this, first + bit, differs, std::int16_t(weight));
    }
  }
}
