// The table grid object: registration, addressing of rows, columns and
// cells, cell state, tool tips, custom data, merged ranges, link anchors and
// the cell styles and grid lines of each level.
#include "entities/tables/ZaDbLinkedTableData.h"

#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

namespace {
// Set by rxInit and cleared by rxUninit. rxInit passes ZaDbLinkedData::desc() as the parent, and
// that is null until the base class is registered, so ZaDbLinkedData::rxInit has to run first.
ZaRxClass* g_pZaDbLinkedTableDataDesc = nullptr;
}  // namespace
ZaRxClass* ZaDbLinkedTableData::desc() { return g_pZaDbLinkedTableDataDesc; }
ZaRxClass* ZaDbLinkedTableData::isA() const { return g_pZaDbLinkedTableDataDesc; }
ZaRxObject* ZaDbLinkedTableData::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, g_pZaDbLinkedTableDataDesc)) return found;
  return ZaDbLinkedData::queryX(c);
}
ZaSmartPtr<ZaDbLinkedTableData> ZaDbLinkedTableData::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbLinkedTableData>();
  return ZaSmartPtr<ZaDbLinkedTableData>(static_cast<ZaDbLinkedTableData*>(object->queryX(desc())), kZaRxObjAttach);
}
ZaSmartPtr<ZaDbLinkedTableData> ZaDbLinkedTableData::createObject() {
  return ZaSmartPtr<ZaDbLinkedTableData>(::zaRxCreateFrom(g_pZaDbLinkedTableDataDesc));
}
ZaRxObjectPtr ZaDbLinkedTableData::pseudoConstructor() {
  return ZaRxObjectPtr(new ZaDbLinkedTableData, kZaRxObjAttach);
}
void ZaDbLinkedTableData::rxInit() { rxInit(nullptr); }
void ZaDbLinkedTableData::rxUninit() {
  if (!g_pZaDbLinkedTableDataDesc) throw ZaError(eNotInitializedYet);
  ::zaRxUninitClass(g_pZaDbLinkedTableDataDesc);
  g_pZaDbLinkedTableDataDesc = nullptr;
}
void ZaDbLinkedTableData::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  if (g_pZaDbLinkedTableDataDesc) throw ZaError(eExtendedError);
  g_pZaDbLinkedTableDataDesc =
      newZaRxClass(ZaDbFileLiterals::TableData::kLinkedTableDataClassName, ZaDbLinkedData::desc(), &pseudoConstructor,
                   ZaDb::kDHL_1021, 25, 0x480, ZaString(), ZaString(), appNameChangeFunc, 0x180);
}

// Hands the larger table data object to the base class, so the base's name and description and
// this class's grid live in one object.
ZaDbLinkedTableData::ZaDbLinkedTableData() : ZaDbLinkedData(new ZaDbLinkedTableDataImpl) {}
ZaDbLinkedTableData::ZaDbLinkedTableData(ZaDbObjectImpl* impl) : ZaDbLinkedData(impl) {}

// A new grid is one row by one column. The row's cell list and the column list are sized together,
// since cell lookups index both with the same column number.
ZaDbLinkedTableDataImpl::ZaDbLinkedTableDataImpl() {
  rowArray.setLogicalLength(1);
  rowArray[0].cells.setLogicalLength(1);
  columnArray.setLogicalLength(1);
}

// A plain static cast without a class check: the caller must pass an object whose data really is a
// ZaDbLinkedTableDataImpl.
ZaDbLinkedTableDataImpl* ZaDbLinkedTableDataImpl::getImpl(const ZaDbObject* object) {
  return static_cast<ZaDbLinkedTableDataImpl*>(ZaDbSystemInternals::getImpl(object));
}

// Returns the index of the first item with exactly this key, or -1, which callers must test before
// they convert the result to unsigned.
int findCustomData(const ZaArray<ZaCustomData>& items, const ZaString& key) {
  for (unsigned i = 0; i < items.length(); ++i)
    if (items[i].key == key) return int(i);
  return -1;
}

// --- Addressing -------------------------------------------------------------

ZaRowData* ZaDbLinkedTableDataImpl::getRow(int row) {
  // The sign is tested before the cast, because -1 turned unsigned would be a huge index. Null for
  // a bad row lets callers pass -1, the mark for a whole column, without a check of their own.
  return row >= 0 && row < rows() ? &rowArray[unsigned(row)] : nullptr;
}
const ZaRowData* ZaDbLinkedTableDataImpl::getRow(int row) const {
  return row >= 0 && row < rows() ? &rowArray[unsigned(row)] : nullptr;
}
ZaCellData* ZaDbLinkedTableDataImpl::getCell(int row, int column) {
  ZaRowData* r = getRow(row);
  // The column is checked against this row's own cell list, not against the column count, so a row
  // with fewer cells gives null instead of reading past its end.
  if (!r || column < 0 || unsigned(column) >= r->cells.length()) return nullptr;
  return &r->cells[unsigned(column)];
}
const ZaCellData* ZaDbLinkedTableDataImpl::getCell(int row, int column) const {
  const ZaRowData* r = getRow(row);
  if (!r || column < 0 || unsigned(column) >= r->cells.length()) return nullptr;
  return &r->cells[unsigned(column)];
}
ZaColumnData* ZaDbLinkedTableDataImpl::getColumnData(int column) {
  return column >= 0 && unsigned(column) < columnArray.length() ? &columnArray[unsigned(column)] : nullptr;
}
const ZaColumnData* ZaDbLinkedTableDataImpl::getColumnData(int column) const {
  return column >= 0 && unsigned(column) < columnArray.length() ? &columnArray[unsigned(column)] : nullptr;
}

// --- Merged ranges and links ------------------------------------------------

namespace zadb_ltd {
// All four edges belong to the range: rows 1 to 2 and columns 0 to 3 hold the cell (2, 3) but not
// (3, 3).
bool holds(const ZaCellRange& r, int row, int column) {
  return r.topRow <= row && row <= r.bottomRow && r.leftColumn <= column && column <= r.rightColumn;
}
}  // namespace zadb_ltd

// Nothing is checked or joined here. Where ranges overlap, getMergeRange uses the first one that
// holds the cell, so the order of appending matters.
void ZaDbLinkedTableDataImpl::merge(const ZaCellRange& range) { mergedRanges.append(range); }

void ZaDbLinkedTableDataImpl::unmerge(const ZaCellRange& range) {
  // Runs from the end so that removeAt shifts only entries already visited. The decrement sits
  // inside the test because i is unsigned and could never fall below zero.
  for (unsigned i = mergedRanges.length(); i-- > 0;) {
    const ZaCellRange& r = mergedRanges[i];
    if (r.topRow == range.topRow && r.bottomRow == range.bottomRow && r.leftColumn == range.leftColumn &&
        r.rightColumn >= range.rightColumn)
      mergedRanges.removeAt(i);
  }
}

bool ZaDbLinkedTableDataImpl::isMerged(int row, int column) const {
  for (const ZaCellRange& r : mergedRanges)
    if (zadb_ltd::holds(r, row, column)) return true;
  return false;
}

ZaCellRange ZaDbLinkedTableDataImpl::getMergeRange(int row, int column) const {
  for (const ZaCellRange& r : mergedRanges) {
    if (!zadb_ltd::holds(r, row, column)) continue;
    // A range that reaches past the present grid is answered with a default range, so callers do
    // not walk into rows or columns that do not exist. isMerged makes no such test and still
    // reports the cell as merged.
    if (r.bottomRow < rows() && r.rightColumn < columns()) return r;
    return ZaCellRange();
  }
  return ZaCellRange();
}

bool ZaDbLinkedTableDataImpl::isLinkedCell(int row, int column) const {
  const ZaCellData* cell = getCell(row, column);
  return cell && (cell->state & ZaDb::kCellStateLinked) != 0;
}

// Finds the cell that holds the data link covering the given one. row and column are changed only
// when an anchor is found by the search; on null, or when the cell carries the link itself, they
// stay as passed.
ZaCellData* ZaDbLinkedTableDataImpl::getMainLinkedCell(int& row, int& column) {
  ZaCellData* cell = getCell(row, column);
  if (!cell || !(cell->state & ZaDb::kCellStateLinked)) return nullptr;
  if (!cell->dataLinkId.isNull()) return cell;
  // Searches up and to the left, since an anchor is the top left cell of its linked area. The
  // first anchor whose area reaches the cell wins. With an anchor at (1, 1) and counts of 3 rows
  // and 2 columns, the cell (3, 2) is covered because 1+3 > 3 and 1+2 > 2, while (4, 2) is not, as
  // 4 > 4 fails.
  for (int i = row; i >= 0; --i)
    for (int j = column; j >= 0; --j) {
      ZaCellData* anchor = getCell(i, j);
      if (!anchor || anchor->linkFlags == 0) continue;
      // Counts come from the file: summed wide, they cannot wrap.
      if (i + std::int64_t(anchor->linkedRowCount) > row && j + std::int64_t(anchor->linkedColumnCount) > column) {
        row = i;
        column = j;
        return anchor;
      }
    }
  return nullptr;
}

// Besides answering, this can write: with `mark` set it flags a linked cell as having its format
// changed since the last update. Pass true only when a change really follows. A missing cell is
// not editable.
bool ZaDbLinkedTableDataImpl::isFormatEditable(int row, int column, bool mark) {
  ZaCellData* cell = getCell(row, column);
  if (!cell) return false;
  const bool editable = (cell->state & (ZaDb::kCellStateFormatLocked | ZaDb::kCellStateFormatReadOnly)) == 0;
  if (editable && mark && isLinkedCell(row, column)) cell->state |= ZaDb::kCellStateFormatModifiedAfterUpdate;
  return editable;
}

// --- Cell styles and grid lines ---------------------------------------------

ZaSmartPtr<ZaDbTableStyle> ZaDbLinkedTableDataImpl::tableStyle() const { return heldTableStyle(); }

ZaSmartPtr<ZaDbTableStyle> ZaDbLinkedTableDataImpl::heldTableStyle() const {
  if (tableStyleId.isNull()) return {};
  // The held style is used only while its id still equals tableStyleId, so assigning another style
  // makes the cached one drop out without an explicit reset.
  if (styleCache.style && styleCache.style->objectId() == tableStyleId) return styleCache.style;
  ZaSmartPtr<ZaDbObject> opened = tableStyleId.safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbTableStyle> style = opened;  // another class throws
  return style;
}

// Opens the table style once for the lifetime of this object, so that the many style lookups of
// one operation do not each open it again. Failure to open is not reported here; later lookups go
// through heldTableStyle, which opens the style itself.
ZaDbLinkedTableDataImpl::ScopedTableStyle::ScopedTableStyle(const ZaDbObject* data) {
  ZaDbLinkedTableDataImpl* d = getImpl(data);
  // An outer scope that already filled the cache stays its owner. The inner one leaves m_filled
  // unset, so its destructor does not empty the cache while the outer scope still uses it.
  if (d->styleCache.style || d->tableStyleId.isNull()) return;
  ZaSmartPtr<ZaDbObject> opened;
  if (d->tableStyleId.openObject(opened, ZaDb::kForRead) != eOk) return;
  d->styleCache.style = ZaDbTableStyle::cast(opened.get());
  if (d->styleCache.style) m_filled = d;
}

ZaDbLinkedTableDataImpl::ScopedTableStyle::~ScopedTableStyle() {
  if (m_filled) m_filled->styleCache.style = ZaSmartPtr<ZaDbTableStyle>();
}

// A row of -1 asks for a column's own style and a column of -1 for a row's own style. For a cell,
// the first id other than 0 wins in the order cell, column, row: with cell 0, column 5 and row 3
// the answer is 5. Both at -1 give 0, since no column has that index.
std::uint32_t ZaDbLinkedTableDataImpl::cellStyleId(int row, int column) const {
  if (row == -1) {
    const ZaColumnData* c = getColumnData(column);
    return c ? c->cellStyleId : 0;
  }
  if (column == -1) {
    const ZaRowData* r = getRow(row);
    return r ? r->cellStyleId : 0;
  }
  const ZaCellData* cell = getCell(row, column);
  if (!cell) return 0;
  if (cell->cellStyleId != 0) return cell->cellStyleId;
  // getCell has checked only the row's cell list, so this index relies on the column list being at
  // least as long as each row. Code that adds or removes columns has to keep the two in step.
  if (columnArray[unsigned(column)].cellStyleId != 0) return columnArray[unsigned(column)].cellStyleId;
  return rowArray[unsigned(row)].cellStyleId;
}

namespace zadb_ltd {
// Turns a style id into its name; an id the table style does not hold, such as one left from
// another style, gives an empty name.
ZaString styleName(const ZaDbTableStyle* style, std::uint32_t id) {
  const ZaDbTableStyleImpl* s = style->styleImpl();
  for (const ZaCellStyle& cell : s->cellStyles)
    if (std::uint32_t(cell.cellStyleId) == id) return cell.name;
  return ZaString();
}

// The reverse lookup. An unknown name gives 0, the same value that means "no own style", so
// setting an unknown name on a cell or column clears its style.
std::uint32_t styleId(const ZaDbTableStyle* style, const ZaString& name) {
  const ZaDbTableStyleImpl* s = style->styleImpl();
  const int index = s->findStyle(name);
  return index < 0 ? 0 : std::uint32_t(s->cellStyles[unsigned(index)].cellStyleId);
}
}  // namespace zadb_ltd

// With `resolve` unset only the cell's own style is named, and an empty string means it inherits.
// With `resolve` set the column's and then the row's style stand in, in the same order as in
// cellStyleId.
ZaString ZaDbLinkedTableDataImpl::cellStyle(int row, int column, bool resolve) const {
  ZaSmartPtr<ZaDbTableStyle> style = tableStyle();
  if (!style) return ZaString();
  if (row == -1 || column == -1) return zadb_ltd::styleName(style.get(), cellStyleId(row, column));
  const ZaCellData* cell = getCell(row, column);
  if (!cell) return zadb_ltd::styleName(style.get(), 0);
  if (cell->cellStyleId != 0) return zadb_ltd::styleName(style.get(), cell->cellStyleId);
  if (!resolve) return ZaString();
  const std::uint32_t id = columnArray[unsigned(column)].cellStyleId;
  return zadb_ltd::styleName(style.get(), id != 0 ? id : rowArray[unsigned(row)].cellStyleId);
}

void ZaDbLinkedTableDataImpl::setCellStyle(int row, int column, const ZaString& name) {
  ZaSmartPtr<ZaDbTableStyle> style = tableStyle();
  // Names can be turned into ids only through a table style, so a grid without one refuses the
  // call.
  if (!style) throw ZaError(eNotApplicable);
  const std::uint32_t id = zadb_ltd::styleId(style.get(), name);
  if (row == -1 && column != -1) {
    if (ZaColumnData* c = getColumnData(column)) c->cellStyleId = id;
    return;
  }
  // A row does not keep id 0: an unknown or cleared name falls back to the style called "_DATA",
  // which gives the row's cells something to inherit. It still ends as 0 when the table style has
  // no such entry.
  if (column == -1 && row != -1) {
    if (ZaRowData* r = getRow(row))
      r->cellStyleId = id != 0 ? id : zadb_ltd::styleId(style.get(), ZaString(L"_DATA"));
    return;
  }
  // Both indexes at -1 also arrive here, find no cell and throw; bad single rows or columns
  // returned quietly above.
  ZaCellData* cell = getCell(row, column);
  if (!cell) throw ZaError(eInvalidInput);
  cell->cellStyleId = id;
}

// Picks the format record by level: both indexes -1 for the whole table, row -1 for a column,
// column -1 for a row, otherwise the cell or one of its contents. The pointer goes into the grid's
// own arrays, so it must not be kept across changes to rows, columns or contents.
ZaCellStyle* ZaDbLinkedTableDataImpl::getStyleData(int row, int column, int content) {
  if (row == -1 && column == -1) return &tableFormat;
  if (row == -1) {
    ZaColumnData* c = getColumnData(column);
    return c ? &c->tableFormat : nullptr;
  }
  if (column == -1) {
    ZaRowData* r = getRow(row);
    return r ? &r->tableFormat : nullptr;
  }
  ZaCellData* cell = getCell(row, column);
  if (!cell) return nullptr;
  // Any content index outside the list, not only -1, falls through to the cell's own format. Null
  // therefore means a missing cell, never a missing content.
  if (content != -1 && content >= 0 && unsigned(content) < cell->contents.length())
    return &cell->contents[unsigned(content)].contentFormat;
  return &cell->tableFormat;
}

ZaTableGridLine* ZaDbLinkedTableDataImpl::getGridLines(int row, int column) {
  ZaCellStyle* style = getStyleData(row, column, -1);
  return style ? style->gridLines : nullptr;
}

ZaTableGridLine* ZaDbLinkedTableDataImpl::getGridLine(int row, int column, std::int32_t type) {
  ZaCellStyle* style = getStyleData(row, column, -1);
  return style ? style->getGridLine(type) : nullptr;
}

ZaTableGridLine* ZaDbLinkedTableDataImpl::getAdjoiningLine(int& row, int& column, std::int32_t type) {
  if (row < 0 || column < 0) return nullptr;
  int r = row, c = column;
  std::int32_t other = 0;
  if (type == 1 && row > 0) r = row - 1, other = 4;
  else if (type == 4 && row < rows() - 1) r = row + 1, other = 1;
  else if (type == 8 && column > 0) c = column - 1, other = 32;
  else if (type == 32 && column < columns() - 1) c = column + 1, other = 8;
  // An edge on the outside of the grid or an unlisted type has no neighbour. row and column are
  // still untouched at this point, and callers may rely on that.
  if (other == 0) return nullptr;
  row = r;
  column = c;
  return getGridLine(r, c, other);
}

// Maps a cell's edge to the inside line type that governs it, or 0 when it lies on the rim of the
// grid or between different styles.
std::int32_t ZaDbLinkedTableDataImpl::insideGridLineType(int row, int column, std::int32_t type) const {
  if (row < 0 || column < 0) return 0;
  if (type == 2 || type == 16) return type;
  // Between rows the edge counts as inside only when both cells resolve to the same style name;
  // inherited names are compared too. In a three-row grid, type 4 on row 1 gives 2 if rows 1 and 2
  // share a style, and type 4 on row 2 gives 0.
  if (type == 1 && row > 0) return cellStyle(row - 1, column, true) == cellStyle(row, column, true) ? 2 : 0;
  if (type == 4 && row < rows() - 1) return cellStyle(row, column, true) == cellStyle(row + 1, column, true) ? 2 : 0;
  // Between columns no style comparison is made: each edge with a neighbour on that side is an
  // inside one.
  if (type == 8 && column > 0) return 16;
  if (type == 32 && column < columns() - 1) return 16;
  return 0;
}

// --- The object's grid queries ----------------------------------------------

int ZaDbLinkedTableData::numColumns() const {
  assertReadEnabled();
  return tableDataImpl()->columns();
}

int ZaDbLinkedTableData::numRows() const {
  assertReadEnabled();
  return tableDataImpl()->rows();
}

ZaString ZaDbLinkedTableData::getColumnName(int column) const {
  assertReadEnabled();
  const ZaColumnData* c = tableDataImpl()->getColumnData(column);
  return c ? c->name : ZaString();
}

// A column that does not exist is ignored without an error, so callers who need to know must check
// the index against numColumns.
void ZaDbLinkedTableData::setColumnName(int column, const ZaString& name) {
  assertWriteEnabled();
  if (ZaColumnData* c = tableDataImpl()->getColumnData(column)) c->name = name;
}

bool ZaDbLinkedTableData::isContentEditable(int row, int column) const {
  assertReadEnabled();
  const ZaCellData* cell = tableDataImpl()->getCell(row, column);
  // A missing cell counts as not editable. Methods that want to report eInvalidInput for it must
  // look the cell up before asking this, or they would report write protection instead.
  return cell && (cell->state & (ZaDb::kCellStateContentLocked | ZaDb::kCellStateContentReadOnly)) == 0;
}

ZaDb::CellState ZaDbLinkedTableData::cellState(int row, int column) const {
  assertReadEnabled();
  const ZaCellData* cell = tableDataImpl()->getCell(row, column);
  return ZaDb::CellState(cell ? cell->state : 0);
}

void ZaDbLinkedTableData::setCellState(int row, int column, ZaDb::CellState state) {
  assertWriteEnabled();
  ZaCellData* cell = tableDataImpl()->getCell(row, column);
  if (!cell) throw ZaError(eInvalidInput);
  // The linked bit is kept from the old state whatever the caller passes, so this setter can
  // neither link nor unlink a cell. Every other bit is replaced, not merged.
  cell->state = (std::uint32_t(state) & ~std::uint32_t(ZaDb::kCellStateLinked)) | (cell->state & ZaDb::kCellStateLinked);
}

ZaString ZaDbLinkedTableData::getToolTip(int row, int column) const {
  assertReadEnabled();
  const ZaCellData* cell = tableDataImpl()->getCell(row, column);
  return cell ? cell->toolTip : ZaString();
}

void ZaDbLinkedTableData::setToolTip(int row, int column, const ZaString& tip) {
  assertWriteEnabled();
  ZaCellData* cell = tableDataImpl()->getCell(row, column);
  if (!cell) throw ZaError(eInvalidInput);
  cell->toolTip = tip;
}

bool ZaDbLinkedTableData::isLinked(int row, int column) const {
  assertReadEnabled();
  return tableDataImpl()->isLinkedCell(row, column);
}

// --- Custom data ------------------------------------------------------------

namespace zadb_ltd {
/// The integer of the addressed column, row or cell; null at the table
/// level and for missing records.
template <class Impl>
auto customInt(Impl* impl, int row, int column) -> decltype(&impl->getCell(0, 0)->customData) {
  // The return type follows getCell's constness, so one template serves readers and writers.
  // Readers cast the data object to const first to get the const form.
  if (row == -1 && column == -1) return nullptr;
  if (row == -1) {
    auto* c = impl->getColumnData(column);
    return c ? &c->customData : nullptr;
  }
  if (column == -1) {
    auto* r = impl->getRow(row);
    return r ? &r->customData : nullptr;
  }
  auto* cell = impl->getCell(row, column);
  return cell ? &cell->customData : nullptr;
}

template <class Impl>
auto customItems(Impl* impl, int row, int column) -> decltype(&impl->getCell(0, 0)->customDataItems) {
  if (row == -1 && column == -1) return nullptr;
  if (row == -1) {
    auto* c = impl->getColumnData(column);
    return c ? &c->customDataItems : nullptr;
  }
  if (column == -1) {
    auto* r = impl->getRow(row);
    return r ? &r->customDataItems : nullptr;
  }
  auto* cell = impl->getCell(row, column);
  return cell ? &cell->customDataItems : nullptr;
}
}  // namespace zadb_ltd

std::int32_t ZaDbLinkedTableData::getCustomData(int row, int column) const {
  assertReadEnabled();
  const std::int32_t* data = zadb_ltd::customInt(static_cast<const ZaDbLinkedTableDataImpl*>(tableDataImpl()), row, column);
  // A missing record reads as 0 here, the same as a stored 0; the setter is the one that throws
  // for it.
  return data ? *data : 0;
}

void ZaDbLinkedTableData::setCustomData(int row, int column, std::int32_t value) {
  assertWriteEnabled();
  std::int32_t* data = zadb_ltd::customInt(tableDataImpl(), row, column);
  if (!data) throw ZaError(eInvalidInput);
  *data = value;
}

ZaValue ZaDbLinkedTableData::getCustomData(int row, int column, const ZaString& key) const {
  assertReadEnabled();
  const ZaArray<ZaCustomData>* items =
      zadb_ltd::customItems(static_cast<const ZaDbLinkedTableDataImpl*>(tableDataImpl()), row, column);
  // Unlike the integer form, the keyed form throws when the table level or a missing record is
  // addressed. An unknown key on an existing record gives a default value.
  if (!items) throw ZaError(eInvalidInput);
  const int index = findCustomData(*items, key);
  return index < 0 ? ZaValue() : (*items)[unsigned(index)].value;
}

// One call covers adding, replacing and removing: a null `value` deletes the key, and deleting an
// absent key does nothing. Since the old entry is overwritten in place, keys stay unique and the
// order of items is kept.
void ZaDbLinkedTableData::setCustomData(int row, int column, const ZaString& key, const ZaValue* value) {
  assertWriteEnabled();
  ZaArray<ZaCustomData>* items = zadb_ltd::customItems(tableDataImpl(), row, column);
  if (!items) return;
  const int index = findCustomData(*items, key);
  if (index < 0) {
    if (!value) return;
    ZaCustomData item;
    item.key = key;
    item.value = *value;
    items->append(item);
  } else if (value) {
    (*items)[unsigned(index)].value = *value;
  } else {
    items->removeAt(unsigned(index));
  }
}
