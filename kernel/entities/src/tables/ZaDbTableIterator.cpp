// The table iterator: registration, its ranges over the three kinds of
// source, the raw steps and the filters.
#include "entities/tables/ZaDbTableIterator.h"

#include "database/root/ZaDbFileLiterals.h"
#include "entities/tables/ZaDbTable.h"
#include "runtime/rx/ZaError.h"

namespace {
// Null outside the span between rxInit and rxUninit, which makes it the test for whether the class
// is registered.
ZaRxClass* g_pZaDbTableIteratorDesc = nullptr;
}  // namespace
ZaRxClass* ZaDbTableIterator::desc() { return g_pZaDbTableIteratorDesc; }
ZaRxClass* ZaDbTableIterator::isA() const { return g_pZaDbTableIteratorDesc; }
// Asks this class first and falls back to the base class; a null class gives null.
ZaRxObject* ZaDbTableIterator::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, g_pZaDbTableIteratorDesc)) return found;
  return ZaRxObject::queryX(c);
}
ZaSmartPtr<ZaDbTableIterator> ZaDbTableIterator::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbTableIterator>();
  return ZaSmartPtr<ZaDbTableIterator>(static_cast<ZaDbTableIterator*>(object->queryX(desc())), kZaRxObjAttach);
}
// Creates through the registered class, so rxInit must have run. The result is cast back and
// checked, because the class hands out a general object; a failed cast throws instead of returning
// null.
ZaSmartPtr<ZaDbTableIterator> ZaDbTableIterator::createObject() {
  if (!g_pZaDbTableIteratorDesc) throw ZaError(eNotInitializedYet);
  ZaRxObjectPtr made = ::zaRxCreateFrom(g_pZaDbTableIteratorDesc);
  ZaSmartPtr<ZaDbTableIterator> it = cast(made.get());
  if (!it) throw ZaError_NotThatKindOfClass(made ? made->isA() : nullptr, g_pZaDbTableIteratorDesc);
  return it;
}
// Takes no arguments, so the createObject overloads set source, options and range on the finished
// object.
ZaRxObjectPtr ZaDbTableIterator::pseudoConstructor() {
  return ZaRxObjectImpl<ZaObjectWithImpl<ZaDbTableIterator, ZaDbTableIteratorImpl>>::createObject();
}
void ZaDbTableIterator::rxInit() { rxInit(nullptr); }
void ZaDbTableIterator::rxUninit() {
  if (!g_pZaDbTableIteratorDesc) throw ZaError(eNotInitializedYet);
  ::zaRxUninitClass(g_pZaDbTableIteratorDesc);
  g_pZaDbTableIteratorDesc = nullptr;
}
void ZaDbTableIterator::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  // A second registration without rxUninit in between throws and leaves the first descriptor in
  // place.
  if (g_pZaDbTableIteratorDesc) throw ZaError(eExtendedError);
  g_pZaDbTableIteratorDesc = newZaRxClass(ZaDbFileLiterals::TableData::kTableIteratorClassName, ZaRxObject::desc(), &pseudoConstructor, 0, 0, 0,
                                          ZaString(), ZaString(), appNameChangeFunc, 0);
}

// --- Ranges ----------------------------------------------------------------------------

void ZaDbTableIteratorImpl::sourceSize(int& rows, int& columns) const {
  // Both counts stay 0 for an iterator that walks a bare range, since it has no source to ask. A
  // table takes precedence over linked data.
  rows = columns = 0;
  if (table) {
    const ZaSmartPtr<ZaDbTableContent> content = table->content();
    rows = content->numRows();
    columns = content->numColumns();
  } else if (linkedData) {
    rows = linkedData->numRows();
    columns = linkedData->numColumns();
  }
}

// Takes the full grid, so 3 rows and 4 columns give 0, 0 to 2, 3, and places the position on its
// first cell itself. The filters are not consulted here; start() does that.
void ZaDbTableIteratorImpl::setWholeSource() {
  int rows = 0, columns = 0;
  sourceSize(rows, columns);
  // A source without cells gives an empty walk rather than a position
  // outside it.
  range = rows > 0 && columns > 0 ? ZaCellRange{0, 0, rows - 1, columns - 1} : ZaCellRange();
  currentRow = range.topRow;
  currentColumn = range.leftColumn;
}

// Bounds that are negative or reversed give an empty range. With clamp, the end is cut to the
// source: over 5 rows, 2 to 9 becomes 2 to 4, while 7 to 9 becomes 7 to 4 and is then emptied. The
// position is not touched; start() sets it.
void ZaDbTableIteratorImpl::setRange(const ZaCellRange& r, bool clamp) {
  const bool valid = r.topRow >= 0 && r.leftColumn >= 0 && r.topRow <= r.bottomRow && r.leftColumn <= r.rightColumn;
  range = valid ? r : ZaCellRange();
  // Without a source the sizes would be 0 and clamping would empty any range, so bare ranges are
  // passed with clamp off.
  if (!clamp || !valid) return;
  int rows = 0, columns = 0;
  sourceSize(rows, columns);
  if (range.bottomRow >= rows) range.bottomRow = rows - 1;
  if (range.rightColumn >= columns) range.rightColumn = columns - 1;
  // A range that starts past the grid holds no cell of it.
  if (range.topRow > range.bottomRow || range.leftColumn > range.rightColumn) range = ZaCellRange();
}

// --- Steps and filters --------------------------------------------------------------------

void ZaDbTableIteratorImpl::stepRange() {
  const bool reverse = (options & ZaDb::kTableIteratorReverseOrder) != 0;
  if (options & ZaDb::kTableIteratorIterateRows) {
    currentColumn = -1;
    if (reverse) currentRow = currentRow > range.topRow ? currentRow - 1 : -1;
    else currentRow = currentRow < range.bottomRow ? currentRow + 1 : -1;
  } else if (options & ZaDb::kTableIteratorIterateColumns) {
    currentRow = -1;
    if (reverse) currentColumn = currentColumn > range.leftColumn ? currentColumn - 1 : -1;
    else currentColumn = currentColumn < range.rightColumn ? currentColumn + 1 : -1;
  } else if (!reverse) {
    // Cells go row by row: in the range 0, 0 to 1, 2, the step from (0, 2) leads to (1, 0), and
    // from (1, 2) to (-1, -1). The reverse branch mirrors this, entering the previous row at its
    // right column.
    if (currentColumn < range.rightColumn) ++currentColumn;
    else if (currentRow < range.bottomRow) ++currentRow, currentColumn = range.leftColumn;
    else currentRow = currentColumn = -1;
  } else {
    if (currentColumn > range.leftColumn) --currentColumn;
    else if (currentRow > range.topRow) --currentRow, currentColumn = range.rightColumn;
    else currentRow = currentColumn = -1;
  }
}

namespace zadb_titer {
/// Outside every merged range, or the top-left cell of the one holding it.
bool isMergeAnchor(const ZaDbLinkedTableDataImpl* d, int row, int column) {
  // A negative top row stands for no merge. For a merge of rows 1 to 2 and columns 0 to 1, cell
  // (1, 0) passes and (2, 1) doesn't.
  const ZaCellRange m = d->getMergeRange(row, column);
  return m.topRow < 0 || (m.topRow == row && m.leftColumn == column);
}
}  // namespace zadb_titer

// Needs a table to be set. Each test applies just when its option is on, and the merge range is
// looked up last, after the cheaper exits.
bool ZaDbTableIteratorImpl::isTableCellValid(int row, int column) const {
  const ZaSmartPtr<ZaDbTableContent> content = table->content();
  if ((options & ZaDb::kTableIteratorSkipReadOnlyContent) && !content->isContentEditable(row, column)) return false;
  if ((options & ZaDb::kTableIteratorSkipReadOnlyFormat) && !content->isFormatEditable(row, column)) return false;
  return !(options & ZaDb::kTableIteratorSkipMerged) || zadb_titer::isMergeAnchor(content->tableDataImpl(), row, column);
}

// The counterpart for linked data, which reads the cell's state bits: a lock or a read-only mark
// is enough to reject the cell under the matching option.
bool ZaDbTableIteratorImpl::isDataCellValid(int row, int column) const {
  const std::uint32_t state = linkedData->cellState(row, column);
  if ((options & ZaDb::kTableIteratorSkipReadOnlyContent) &&
      (state & (ZaDb::kCellStateContentLocked | ZaDb::kCellStateContentReadOnly)))
    return false;
  if ((options & ZaDb::kTableIteratorSkipReadOnlyFormat) &&
      (state & (ZaDb::kCellStateFormatLocked | ZaDb::kCellStateFormatReadOnly)))
    return false;
  // As over a table, each merged range is visited at its top-left cell.
  return !(options & ZaDb::kTableIteratorSkipMerged) ||
         zadb_titer::isMergeAnchor(linkedData->tableDataImpl(), row, column);
}

bool ZaDbTableIteratorImpl::isCurrentValid() const {
  // A coordinate of -1 means a whole row, a whole column or the end of the walk. None of these is
  // a cell to filter, and accepting them lets the skipping loops stop.
  if (currentRow == -1 || currentColumn == -1) return true;
  constexpr std::int32_t kFilters = ZaDb::kTableIteratorSkipReadOnlyContent | ZaDb::kTableIteratorSkipReadOnlyFormat |
                                    ZaDb::kTableIteratorSkipMerged;
  // Without a filter option the source isn't asked at all.
  if (!(options & kFilters)) return true;
  if (table) return isTableCellValid(currentRow, currentColumn);
  if (linkedData) return isDataCellValid(currentRow, currentColumn);
  return true;
}

// Goes to the corner where the walk begins, bottom right for reverse order, then on to the first
// place the filters accept. If they reject all of them, the walk is over at once.
void ZaDbTableIteratorImpl::start() {
  const bool reverse = (options & ZaDb::kTableIteratorReverseOrder) != 0;
  currentRow = reverse ? range.bottomRow : range.topRow;
  currentColumn = reverse ? range.rightColumn : range.leftColumn;
  while (!done() && !isCurrentValid()) stepRange();
}

// --- The iterator ------------------------------------------------------------------------

ZaDbTableIterator::ZaDbTableIterator() : m_pImpl(new ZaDbTableIteratorImpl) {}

ZaDbTableIterator::ZaDbTableIterator(const ZaDbTable* table) : ZaDbTableIterator() {
  m_pImpl->table = table;
  m_pImpl->setWholeSource();
}

ZaDbTableIterator::ZaDbTableIterator(const ZaDbTable* table, const ZaCellRange& range,
                                     ZaDb::TableIteratorOption option)
    : ZaDbTableIterator() {
  // Order matters in these constructors: setRange clamps against the source and start() reads
  // options and range, so source and options come first.
  m_pImpl->table = table;
  m_pImpl->options = option;
  m_pImpl->setRange(range, true);
  m_pImpl->start();
}

ZaDbTableIterator::ZaDbTableIterator(const ZaDbLinkedTableData* data) : ZaDbTableIterator() {
  m_pImpl->linkedData = data;
  m_pImpl->setWholeSource();
  m_pImpl->start();
}

ZaDbTableIterator::ZaDbTableIterator(const ZaDbLinkedTableData* data, const ZaCellRange& range,
                                     ZaDb::TableIteratorOption option)
    : ZaDbTableIterator() {
  m_pImpl->linkedData = data;
  m_pImpl->options = option;
  m_pImpl->setRange(range, true);
  m_pImpl->start();
}

// Walks bare coordinates with no table or data behind them, so the filters have nothing to test
// and accept each cell.
ZaDbTableIterator::ZaDbTableIterator(const ZaCellRange& range) : ZaDbTableIterator(range, ZaDb::kTableIteratorNone) {}

ZaDbTableIterator::ZaDbTableIterator(const ZaCellRange& range, ZaDb::TableIteratorOption option)
    : ZaDbTableIterator() {
  m_pImpl->options = option;
  m_pImpl->setRange(range, false);
  m_pImpl->start();
}

// An iterator made by its class holds its state in the same allocation,
// and the wrapper clears the pointer before this runs.
ZaDbTableIterator::~ZaDbTableIterator() { delete m_pImpl; }

// No options are set, so the position from setWholeSource already is the first cell and start()
// isn't needed.
ZaSmartPtr<ZaDbTableIterator> ZaDbTableIterator::createObject(const ZaDbTable* table) {
  ZaSmartPtr<ZaDbTableIterator> it = createObject();
  it->m_pImpl->table = table;
  it->m_pImpl->setWholeSource();
  return it;
}

ZaSmartPtr<ZaDbTableIterator> ZaDbTableIterator::createObject(const ZaCellRange& range) {
  return createObject(range, ZaDb::kTableIteratorNone);
}

ZaSmartPtr<ZaDbTableIterator> ZaDbTableIterator::createObject(const ZaCellRange& range,
                                                              ZaDb::TableIteratorOption option) {
  ZaSmartPtr<ZaDbTableIterator> it = createObject();
  it->m_pImpl->options = option;
  it->m_pImpl->setRange(range, false);
  return it;
}

ZaSmartPtr<ZaDbTableIterator> ZaDbTableIterator::createObject(const ZaDbLinkedTableData* data) {
  ZaSmartPtr<ZaDbTableIterator> it = createObject();
  it->m_pImpl->linkedData = data;
  it->m_pImpl->setWholeSource();
  it->m_pImpl->start();
  return it;
}

// Keeps the order of the matching constructor: source, options, clamped range, start.
ZaSmartPtr<ZaDbTableIterator> ZaDbTableIterator::createObject(const ZaDbLinkedTableData* data,
                                                              const ZaCellRange& range,
                                                              ZaDb::TableIteratorOption option) {
  ZaSmartPtr<ZaDbTableIterator> it = createObject();
  it->m_pImpl->linkedData = data;
  it->m_pImpl->options = option;
  it->m_pImpl->setRange(range, true);
  it->m_pImpl->start();
  return it;
}

ZaSmartPtr<ZaDbTableIterator> ZaDbTableIterator::createObject(const ZaDbTable* table, const ZaCellRange& range,
                                                              ZaDb::TableIteratorOption option) {
  ZaSmartPtr<ZaDbTableIterator> it = createObject();
  it->m_pImpl->table = table;
  it->m_pImpl->options = option;
  it->m_pImpl->setRange(range, true);
  it->m_pImpl->start();
  return it;
}

void ZaDbTableIterator::start() { m_pImpl->start(); }

// The result is true even at the end, so a loop has to test done() and not this value.
bool ZaDbTableIterator::step() {
  // Stepping on from the end would re-enter the range: from (-1, -1) the plain walk would raise
  // the column to 0.
  if (m_pImpl->done()) return true;
  m_pImpl->stepRange();
  while (!m_pImpl->done() && !m_pImpl->isCurrentValid()) m_pImpl->stepRange();
  return true;
}

bool ZaDbTableIterator::done() const { return m_pImpl->done(); }

// Moves to the given cell if the walk could stop there. What a failure leaves behind depends on
// the kind of walk.
bool ZaDbTableIterator::seek(const ZaDbCell& cell) {
  ZaDbTableIteratorImpl* d = m_pImpl;
  const ZaCellRange& r = d->range;
  // The test of topRow keeps a row of -1 from matching in a range with negative bounds.
  const bool rowIn = cell.row >= r.topRow && cell.row <= r.bottomRow && r.topRow >= 0;
  const bool columnIn = cell.column >= r.leftColumn && cell.column <= r.rightColumn && r.leftColumn >= 0;
  // In a walk by rows the cell's column is ignored and no filter applies. A row outside the range
  // sets the position to -1, so the old place is lost.
  if (d->options & ZaDb::kTableIteratorIterateRows) {
    d->currentColumn = -1;
    d->currentRow = rowIn ? cell.row : -1;
    return d->currentRow != -1;
  }
  if (d->options & ZaDb::kTableIteratorIterateColumns) {
    d->currentRow = -1;
    d->currentColumn = columnIn ? cell.column : -1;
    return d->currentColumn != -1;
  }
  if (!rowIn || !columnIn) return false;
  // The filters read the current position, so the target is put in place first and the old
  // position is restored if they reject it. A failed seek in a cell walk thus changes nothing.
  const int row = d->currentRow, column = d->currentColumn;
  d->currentRow = cell.row;
  d->currentColumn = cell.column;
  if (d->isCurrentValid()) return true;
  d->currentRow = row;
  d->currentColumn = column;
  return false;
}

// A row walk reports column -1 and a column walk row -1 once they have stepped; callers must not
// use these as indices.
ZaDbCell ZaDbTableIterator::getCell() const { return {m_pImpl->currentRow, m_pImpl->currentColumn}; }
int ZaDbTableIterator::getRow() const { return m_pImpl->currentRow; }
int ZaDbTableIterator::getColumn() const { return m_pImpl->currentColumn; }

ZaSmartPtr<ZaDbTableIterator> ZaDbTable::getIterator() const {
  assertReadEnabled();
  return ZaDbTableIterator::createObject(this);
}

ZaSmartPtr<ZaDbTableIterator> ZaDbTable::getIterator(const ZaCellRange* range, ZaDb::TableIteratorOption option) const {
  assertReadEnabled();
  // The counts are cast before 1 is taken off, so a table without rows gives a last row of -1,
  // which setRange turns into an empty range.
  const ZaCellRange whole{0, 0, int(numRows()) - 1, int(numColumns()) - 1};
  // A null range stands for the whole table.
  return ZaDbTableIterator::createObject(this, range ? *range : whole, option);
}
