// The table's cell values, their data types and formats, the merge
// queries by cell and the break settings. The table's own operations read
// and write its content; the record's twins work on the legacy grid.
#include "entities/tables/ZaDbTable.h"
#include "runtime/rx/ZaError.h"
#include "tables/ZaDbTableCellFormat.h"

namespace zadb_tvalues {
/// The row kind's key of its data type and format, 0 for another kind.
std::uint32_t formatKey(std::int32_t rowType) {
  // Only row types 1, 2 and 4 have a key of their own; 0 tells the callers to skip the override
  // lookup and go on to the style.
  switch (rowType) {
    case 1:
      return 26;
    case 4:
      return 25;
    case 2:
      return 24;
    default:
      return 0;
  }
}

/// The merge that starts at the cell, or the cell alone; none for a cell a
/// merge covers.
std::uint32_t mergedSpan(const ZaDbTableContent* c, int row, int column, bool rows) {
  // With a merge over rows 2 to 4 and columns 1 to 3, cell (2, 1) gives 4 - 2 + 1 = 3 rows and 3 -
  // 1 + 1 = 3 columns, while cell (3, 1) gives 0. A cell outside any merge gives 1 either way.
  const ZaDbTableContentImpl* d = c->contentImpl();
  if (!d->isMerged(row, column)) return 1;
  const ZaCellRange m = d->getMergeRange(row, column);
  if (m.topRow != row || m.leftColumn != column) return 0;
  return std::uint32_t(rows ? m.bottomRow - m.topRow + 1 : m.rightColumn - m.leftColumn + 1);
}

// Common start of the setters. It checks write access before it touches the record, marks the
// layout as changed and returns the record, so that a caller can write a field in the same
// expression. `clear` also drops the cached layout.
ZaDbTableImpl* writing(ZaDbTable* t, bool clear) {
  t->assertWriteEnabled(true, true);
  ZaDbTableImpl* r = ZaDbTableImpl::getImpl(t);
  r->layoutChanged = true;
  if (clear) r->clearCache(false);
  return r;
}
}  // namespace zadb_tvalues

// ----- The record's twins ----------------------------------------------

void ZaDbTableImpl::getDataType(ZaValue::DataType& type, ZaValue::UnitType& unit, ZaDbTableStyle::RowType rowType) {
  // An override stored in the table wins over the table style. Without either, `type` and `unit`
  // keep what the caller put in them.
  ZaTableVariant v;
  const std::uint32_t key = zadb_tvalues::formatKey(rowType);
  // A value under the key that does not hold format data counts as no override, and the lookup
  // goes on to the style.
  if (key && tableOverrideValues.getValue(key, v))
    if (const std::optional<ZaFormatData> f = v.as<ZaFormatData>()) {
      type = ZaValue::DataType(f->dataType);
      unit = ZaValue::UnitType(f->unitType);
      return;
    }
  const ZaSmartPtr<ZaDbTableStyle> style = getTableStylePtr();
  if (!style) return;
  // The style takes plain integers by reference, so the values travel through locals. They start
  // from the caller's values, which therefore survive if the style leaves them alone.
  std::int32_t t = type, u = unit;
  style->getDataType(t, u, rowType);
  type = ZaValue::DataType(t);
  unit = ZaValue::UnitType(u);
}

// Looks in the same order as getDataType for a row type. An override ends the search even when its
// format string is empty.
ZaString ZaDbTableImpl::format(ZaDbTableStyle::RowType rowType) {
  ZaTableVariant v;
  const std::uint32_t key = zadb_tvalues::formatKey(rowType);
  if (key && tableOverrideValues.getValue(key, v))
    if (const std::optional<ZaFormatData> f = v.as<ZaFormatData>()) return f->format;
  ZaSmartPtr<ZaDbObject> opened;
  // A null style id and a style that cannot be opened both give an empty format, not an error.
  if (tableStyleId.isNull() || tableStyleId.openObject(opened, ZaDb::kForRead) != eOk) return ZaString();
  const ZaSmartPtr<ZaDbTableStyle> style(opened);
  return style ? style->format(rowType) : ZaString();
}

void ZaDbTableImpl::getDataType(std::uint32_t row, std::uint32_t column, ZaValue::DataType& type,
                                ZaValue::UnitType& unit) const {
  const ZaCell* cell = getCell(row, column);
  // For a missing cell or a block cell the outputs stay as the caller set them, so the caller
  // should initialise them.
  if (!cell || cell->cellType == ZaDb::kBlockCell) return;
  type = cell->value.dataType();
  unit = cell->value.unitType();
}

ZaValue ZaDbTableImpl::value(std::uint32_t row, std::uint32_t column) const {
  const ZaCell* cell = getCell(row, column);
  return cell ? cell->value : ZaValue();
}

void ZaDbTableImpl::setValue(std::uint32_t row, std::uint32_t column, const ZaValue& value) {
  ZaCell* cell = getCell(row, column);
  if (!cell) return;
  cell->value = value;
  // The data type is also kept as a 16-bit override under key 148, which has to change together
  // with the value.
  cell->overrides.setValue(148, ZaTableVariant(std::int16_t(value.dataType())));
}

// The last argument is not used: the text is stored as it stands, without parsing.
void ZaDbTableImpl::setValue(std::uint32_t row, std::uint32_t column, const ZaString& text, std::int32_t) {
  if (ZaCell* cell = getCell(row, column)) cell->value = ZaValue(text);
}

void ZaDbTableImpl::resetValue(std::uint32_t row, std::uint32_t column) {
  if (ZaCell* cell = getCell(row, column)) cell->value.resetValue();
}

ZaString ZaDbTableImpl::format(std::uint32_t row, std::uint32_t column) {
  const ZaCell* cell = getCell(row, column);
  if (!cell) return ZaString();
  const ZaString own = cell->value.getFormat();
  // The cell's own format comes first; only an empty one falls back to the format of the row's
  // type, which tries the table override and then the style.
  return own.isEmpty() ? format(ZaDbTableStyle::RowType(rowType(row))) : own;
}

void ZaDbTableImpl::setFormat(std::uint32_t row, std::uint32_t column, const ZaString& format) {
  if (ZaCell* cell = getCell(row, column)) cell->value.setFormat(format);
}

std::uint32_t ZaDbTableImpl::mergedHeight(std::uint32_t row, std::uint32_t column) const {
  const ZaCell* cell = getCell(row, column);
  // A missing cell gives 0 here and in mergedWidth; the numbers come straight from the legacy cell
  // and are not worked out from a range.
  return cell ? std::uint32_t(cell->mergedHeight) : 0;
}
std::uint32_t ZaDbTableImpl::mergedWidth(std::uint32_t row, std::uint32_t column) const {
  const ZaCell* cell = getCell(row, column);
  return cell ? std::uint32_t(cell->mergedWidth) : 0;
}
bool ZaDbTableImpl::mergedFlag(std::uint32_t row, std::uint32_t column) const {
  const ZaCell* cell = getCell(row, column);
  return cell && cell->mergedFlag;
}

// ----- The table's operations on its content ---------------------------

void ZaDbTable::getDataType(ZaValue::DataType&, ZaValue::UnitType&, ZaDbTableStyle::RowType) const {
  assertReadEnabled();
}
void ZaDbTable::setDataType(ZaValue::DataType type, ZaValue::UnitType unit) {
  zadb_tvalues::writing(this, true);
  setDataType(type, unit, 7);
}
void ZaDbTable::setDataType(ZaValue::DataType, ZaValue::UnitType, std::int32_t) { assertWriteEnabled(true, true); }
ZaString ZaDbTable::format(ZaDbTableStyle::RowType) const {
  assertReadEnabled();
  return ZaString();
}
void ZaDbTable::setFormat(const ZaString& format) {
  zadb_tvalues::writing(this, true);
  setFormat(format, 7);
}
void ZaDbTable::setFormat(const ZaString&, std::int32_t) { assertWriteEnabled(true, true); }

void ZaDbTable::getDataType(std::uint32_t row, std::uint32_t column, ZaValue::DataType& type,
                            ZaValue::UnitType& unit) const {
  // The row and column form stands for content 0 of the cell; setDataType below does the same.
  getDataType(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column), 0u, type, unit);
}
void ZaDbTable::setDataType(std::uint32_t row, std::uint32_t column, ZaValue::DataType type, ZaValue::UnitType unit) {
  setDataType(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column), 0u, type, unit);
}
ZaValue ZaDbTable::value(std::uint32_t row, std::uint32_t column) const {
  assertReadEnabled();
  // Reads content 0 with no format option, so the caller gets the stored value and not its
  // formatted text.
  return content()->getValue(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column), 0,
                             ZaValue::kFormatOptionNone);
}
void ZaDbTable::setValue(std::uint32_t row, std::uint32_t column, const ZaValue& value) {
  zadb_tvalues::writing(this, true);
  content()->setValue(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column), 0, value);
}

void ZaDbTable::setValue(std::uint32_t row, std::uint32_t column, const ZaString& text, std::int32_t parseOption) {
  zadb_tvalues::writing(this, true);
  const int r = zadb_tcellfmt::checkedIndex(row), c = zadb_tcellfmt::checkedIndex(column);
  // Bit 4 of `parseOption` asks for parsing: 4 and 5 parse, 0 and 3 store the text unchanged.
  if ((parseOption & 4) == 0) {
    content()->setText(r, c, 0, text);
    return;
  }
  // The type of the value now in the cell steers the parsing, so it has to be read before anything
  // is stored.
  const ZaValue::DataType current = value(row, column).dataType();
  ZaValue parsed;
  // Text that does not parse is stored as plain text only in a cell without a definite type. In a
  // typed cell the old value stays and the new text is dropped, without an error to the caller.
  const bool typed = current != ZaValue::kUnknown && current != ZaValue::kGeneral;
  if (zadb_tcellfmt::parseTypedText(text, current, parsed))
    setValue(row, column, parsed);
  else if (!typed)
    content()->setText(r, c, 0, text);
}

void ZaDbTable::resetValue(std::uint32_t row, std::uint32_t column) {
  zadb_tvalues::writing(this, true);
  const ZaSmartPtr<ZaDbTableContent> c = content();
  const unsigned n = c->numContents(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column));
  // Deletes the last content only: with three contents, index 2 goes and 0 and 1 stay. The count
  // is unsigned, so the test keeps n - 1 from wrapping round for an empty cell.
  if (n > 0) c->deleteContent(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column), n - 1);
}
ZaString ZaDbTable::format(std::uint32_t row, std::uint32_t column) const {
  return dataFormat(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column));
}
void ZaDbTable::setFormat(std::uint32_t row, std::uint32_t column, const ZaString& format) {
  setDataFormat(zadb_tcellfmt::checkedIndex(row), zadb_tcellfmt::checkedIndex(column), format);
}

std::uint32_t ZaDbTable::mergedHeight(std::uint32_t row, std::uint32_t column) const {
  assertReadEnabled();
  // The smart pointer from content() is a temporary that lives until the full expression ends, so
  // the raw pointer stays valid during the call.
  return zadb_tvalues::mergedSpan(content().get(), zadb_tcellfmt::checkedIndex(row),
                                  zadb_tcellfmt::checkedIndex(column), true);
}
std::uint32_t ZaDbTable::mergedWidth(std::uint32_t row, std::uint32_t column) const {
  assertReadEnabled();
  return zadb_tvalues::mergedSpan(content().get(), zadb_tcellfmt::checkedIndex(row),
                                  zadb_tcellfmt::checkedIndex(column), false);
}
bool ZaDbTable::mergedFlag(std::uint32_t row, std::uint32_t column) const {
  assertReadEnabled();
  // A span of 0 marks a cell that a merge covers from elsewhere. The merge's first cell and a cell
  // outside any merge give false, and asking for columns instead of rows would answer the same.
  return zadb_tvalues::mergedSpan(content().get(), zadb_tcellfmt::checkedIndex(row),
                                  zadb_tcellfmt::checkedIndex(column), true) == 0;
}

bool ZaDbTable::isBreakEnabled() const { return (breakOption() & ZaDb::kTableBreakEnableBreaking) != 0; }
void ZaDbTable::enableBreak(bool enable) {
  std::int32_t& option = zadb_tvalues::writing(this, true)->breakData.breakOption;
  // Only the enabling bit changes; the other break options keep their state.
  option = enable ? option | ZaDb::kTableBreakEnableBreaking : option & ~ZaDb::kTableBreakEnableBreaking;
}
std::int32_t ZaDbTable::breakOption() const {
  assertReadEnabled();
  return tableImpl()->breakData.breakOption;
}
void ZaDbTable::setBreakOption(std::int32_t option) {
  // Replaces the whole mask, the enabling bit included, so a call after enableBreak overrides what
  // that set.
  zadb_tvalues::writing(this, true)->breakData.breakOption = option;
}
ZaDb::TableBreakFlowDirection ZaDbTable::breakFlowDirection() const {
  assertReadEnabled();
  return ZaDb::TableBreakFlowDirection(tableImpl()->breakData.flowDirection);
}
void ZaDbTable::setBreakFlowDirection(ZaDb::TableBreakFlowDirection direction) {
  zadb_tvalues::writing(this, true)->breakData.flowDirection = direction;
}
double ZaDbTable::breakSpacing() const {
  assertReadEnabled();
  return tableImpl()->breakData.breakSpacing;
}
void ZaDbTable::setBreakSpacing(double spacing) {
  // The small tolerance lets rounding noise such as -1e-11 through, while -0.01 throws. The test
  // runs before writing(), so a refused spacing leaves the table unmarked.
  if (spacing < -1e-10) throw ZaError(eInvalidInput);
  zadb_tvalues::writing(this, true)->breakData.breakSpacing = spacing;
}
double ZaDbTable::breakHeight(std::uint32_t index) const {
  assertReadEnabled();
  const ZaArray<ZaBreakHeight>& h = tableImpl()->breakData.breakHeights;
  // An index past the stored entries reads as 0.0, and the array does not grow.
  return index < h.length() ? h[index].height : 0.0;
}
void ZaDbTable::setBreakHeight(std::uint32_t index, double height) {
  ZaArray<ZaBreakHeight>& h = zadb_tvalues::writing(this, true)->breakData.breakHeights;
  // The array grows to reach the index: with one entry stored, index 3 makes it four long, and
  // entries 1 and 2 are new as well. Heights and offsets share these entries, so setting one can
  // create the other.
  if (index >= h.length()) h.resize(index + 1);
  h[index].height = height;
}
ZaGeVector3d ZaDbTable::breakOffset(std::uint32_t index) const {
  assertReadEnabled();
  const ZaArray<ZaBreakHeight>& h = tableImpl()->breakData.breakHeights;
  // Without an entry the offset is the identity vector, the counterpart of the 0.0 that
  // breakHeight returns.
  return index < h.length() ? h[index].offset : ZaGeVector3d::kIdentity;
}
void ZaDbTable::setBreakOffset(std::uint32_t index, const ZaGeVector3d& offset) {
  ZaArray<ZaBreakHeight>& h = zadb_tvalues::writing(this, true)->breakData.breakHeights;
  if (index >= h.length()) h.resize(index + 1);
  h[index].offset = offset;
  // Bit 0 goes on along with an offset; setBreakHeight leaves the flags alone, so the bit tells an
  // entry whose offset was set from one that only got a height.
  h[index].flags |= 1;
}
