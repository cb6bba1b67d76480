// The table entity: registration, construction and the accessors of its
// legacy grid. It draws as the block reference it is, through the table
// block the drawing stores.
#include "entities/tables/ZaDbTable.h"

#include "database/root/ZaDbFileLiterals.h"
#include "entities/tables/ZaDbTableLayout.h"
#include "runtime/rx/ZaError.h"

namespace {
// The class descriptor, null until rxInit registers the class and null again after rxUninit. The
// type queries and the factory read it, so before registration desc and isA return null.
ZaRxClass* g_pZaDbTableDesc = nullptr;
}  // namespace
ZaRxClass* ZaDbTable::desc() { return g_pZaDbTableDesc; }
ZaRxClass* ZaDbTable::isA() const { return g_pZaDbTableDesc; }
ZaRxObject* ZaDbTable::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  // The lookup for this class runs first; only when it finds nothing does the query go on to the
  // block reference, so an answer given here takes precedence over the base's.
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, g_pZaDbTableDesc)) return found;
  return ZaDbBlockReference::queryX(c);
}
ZaSmartPtr<ZaDbTable> ZaDbTable::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbTable>();
  // A failed query gives null, which the static_cast keeps null, so an object of another class
  // ends as an empty smart pointer, like a null argument.
  return ZaSmartPtr<ZaDbTable>(static_cast<ZaDbTable*>(object->queryX(desc())), kZaRxObjAttach);
}
ZaSmartPtr<ZaDbTable> ZaDbTable::createObject() { return ZaSmartPtr<ZaDbTable>(::zaRxCreateFrom(g_pZaDbTableDesc)); }
ZaRxObjectPtr ZaDbTable::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbTable, kZaRxObjAttach); }
void ZaDbTable::rxInit() { rxInit(nullptr); }
void ZaDbTable::rxUninit() {
  // Unregistering without a registration throws, so each rxUninit has to follow an rxInit.
  if (!g_pZaDbTableDesc) throw ZaError(eNotInitializedYet);
  ::zaRxUninitClass(g_pZaDbTableDesc);
  g_pZaDbTableDesc = nullptr;
}
void ZaDbTable::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  // A second registration throws before the descriptor is touched, so the pointer handed out by
  // desc stays the registered one.
  if (g_pZaDbTableDesc) throw ZaError(eExtendedError);
  // The base's descriptor is read at this moment as the parent, so the block reference class has
  // to be registered before this one.
  g_pZaDbTableDesc = newZaRxClass(ZaDbFileLiterals::kTableClassName, ZaDbBlockReference::desc(), &pseudoConstructor,
                                  ZaDb::kDHL_1800, 0, 0x401, ZaDbFileLiterals::kTableDxfName,
                                  ZaDbFileLiterals::kTableAppName, appNameChangeFunc,
                                  int(ZaDbFileLiterals::kCustomFlags));
}

ZaDbTableImpl::ZaDbTableImpl() {
  // A new table's legacy arrays hold one column, one row and one cell, with width and height 0.0,
  // so index 0 can be read in each of them.
  columnWidths.resize(1, 0.0);
  rowHeights.resize(1, 0.0);
  cells.resize(1);
  cells[0].resize(1);
  content = ZaSmartPtr<ZaDbTableContent>(new ZaDbTableContent, kZaRxObjAttach);
}

ZaDbTableImpl::~ZaDbTableImpl() { clearDraggedCache(); }

void ZaDbTableImpl::createDraggedCache() {
  clearDraggedCache();
  tableCache = std::make_unique<ZaTableCache>();
}

void ZaDbTableImpl::clearDraggedCache() { tableCache.reset(); }

ZaDbTableImpl* ZaDbTableImpl::getImpl(const ZaDbTable* table) {
  return table->tableImpl();
}

ZaCell* ZaDbTableImpl::getCell(std::uint32_t row, std::uint32_t column) {
  // The row test comes first and short-circuits, since cells[row] may be read only for an existing
  // row. The column is checked against that row's own length.
  if (row >= cells.size() || column >= cells[row].size()) return nullptr;
  return &cells[row][column];
}
const ZaCell* ZaDbTableImpl::getCell(std::uint32_t row, std::uint32_t column) const {
  if (row >= cells.size() || column >= cells[row].size()) return nullptr;
  return &cells[row][column];
}

// The table and its block reference base work on one implementation object, created here and
// passed to the base constructor.
ZaDbTable::ZaDbTable() : ZaDbBlockReference(new ZaDbTableImpl) {}

ZaDbObjectId ZaDbTable::tableStyle() const {
  assertReadEnabled();
  // The content's style, which setTableStyle changes; the legacy one for a
  // content that names none.
  const ZaDbObjectId id = content()->tableStyleId();
  return id.isNull() ? tableImpl()->tableStyleId : id;
}
ZaGeVector3d ZaDbTable::direction() const {
  assertReadEnabled();
  return tableImpl()->direction;
}
std::uint32_t ZaDbTable::numRows() const {
  assertReadEnabled();
  return tableImpl()->numRows;
}
std::uint32_t ZaDbTable::numColumns() const {
  assertReadEnabled();
  return tableImpl()->numColumns;
}
double ZaDbTable::rowHeight(std::uint32_t row) const {
  assertReadEnabled();
  const ZaArray<double>& h = tableImpl()->rowHeights;
  // A row past the end of the array has height 0.0 instead of raising an error.
  return row < h.size() ? h[row] : 0.0;
}
double ZaDbTable::columnWidth(std::uint32_t column) const {
  assertReadEnabled();
  const ZaArray<double>& w = tableImpl()->columnWidths;
  return column < w.size() ? w[column] : 0.0;
}
double ZaDbTable::height() const {
  double sum = 0.0;
  // The loop runs to the stored row count, not the array's length; rows without an array entry add
  // 0.0. Heights 0.5 and 0.25 give 0.75.
  for (std::uint32_t r = 0; r < numRows(); ++r) sum += rowHeight(r);
  return sum;
}
double ZaDbTable::width() const {
  double sum = 0.0;
  for (std::uint32_t c = 0; c < numColumns(); ++c) sum += columnWidth(c);
  return sum;
}
ZaString ZaDbTable::textString(std::uint32_t row, std::uint32_t column) const {
  assertReadEnabled();
  // The content takes signed indices; without this test 0xFFFFFFFF would reach it as -1, so larger
  // numbers yield an empty string.
  if (row > std::uint32_t(INT32_MAX) || column > std::uint32_t(INT32_MAX)) return ZaString();
  return content()->getText(int(row), int(column), 0);
}
bool ZaDbTable::isNewTable() const {
  assertReadEnabled();
  return tableImpl()->isNewTable();
}
