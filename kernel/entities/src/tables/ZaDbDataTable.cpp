// The data table, its columns and cells: registration, the grid operations
// and the table's save for older versions.
#include "entities/tables/ZaDbDataTable.h"

#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

namespace {
ZaRxClass* g_pZaDbDataTableDesc = nullptr;
ZaRxClass* g_pZaDbDataColumnDesc = nullptr;
ZaRxClass* g_pZaDbDataCellDesc = nullptr;
}  // namespace

// --- Registration ---------------------------------------------------------------

ZaRxClass* ZaDbDataTable::desc() { return g_pZaDbDataTableDesc; }
ZaRxClass* ZaDbDataTable::isA() const { return g_pZaDbDataTableDesc; }
ZaRxObject* ZaDbDataTable::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, g_pZaDbDataTableDesc)) return found;
  return ZaDbObject::queryX(c);
}
ZaSmartPtr<ZaDbDataTable> ZaDbDataTable::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbDataTable>();
  return ZaSmartPtr<ZaDbDataTable>(static_cast<ZaDbDataTable*>(object->queryX(desc())), kZaRxObjAttach);
}
ZaSmartPtr<ZaDbDataTable> ZaDbDataTable::createObject() {
  return ZaSmartPtr<ZaDbDataTable>(::zaRxCreateFrom(g_pZaDbDataTableDesc));
}
ZaRxObjectPtr ZaDbDataTable::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbDataTable, kZaRxObjAttach); }
void ZaDbDataTable::rxInit() { rxInit(nullptr); }
void ZaDbDataTable::rxUninit() {
  if (!g_pZaDbDataTableDesc) throw ZaError(eNotInitializedYet);
  ::zaRxUninitClass(g_pZaDbDataTableDesc);
  g_pZaDbDataTableDesc = nullptr;
}
void ZaDbDataTable::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  using namespace ZaDbFileLiterals::TableData;
  if (g_pZaDbDataTableDesc) throw ZaError(eExtendedError);
  g_pZaDbDataTableDesc = newZaRxClass(kDataTableClassName, ZaDbObject::desc(), &pseudoConstructor, ZaDb::kDHL_1015,
                                      20, 0, kDataTableDxfName, kAppName, appNameChangeFunc, 0x180);
}

ZaRxClass* ZaDbDataColumn::desc() { return g_pZaDbDataColumnDesc; }
ZaRxClass* ZaDbDataColumn::isA() const { return g_pZaDbDataColumnDesc; }
ZaRxObject* ZaDbDataColumn::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, g_pZaDbDataColumnDesc)) return found;
  return ZaRxObject::queryX(c);
}
ZaSmartPtr<ZaDbDataColumn> ZaDbDataColumn::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbDataColumn>();
  return ZaSmartPtr<ZaDbDataColumn>(static_cast<ZaDbDataColumn*>(object->queryX(desc())), kZaRxObjAttach);
}
ZaSmartPtr<ZaDbDataColumn> ZaDbDataColumn::createObject() {
  if (!g_pZaDbDataColumnDesc) throw ZaError(eNotInitializedYet);
  ZaRxObjectPtr made = ::zaRxCreateFrom(g_pZaDbDataColumnDesc);
  ZaSmartPtr<ZaDbDataColumn> column = cast(made.get());
  if (!column) throw ZaError_NotThatKindOfClass(made ? made->isA() : nullptr, g_pZaDbDataColumnDesc);
  return column;
}
ZaRxObjectPtr ZaDbDataColumn::pseudoConstructor() {
  return ZaRxObjectImpl<ZaObjectWithImpl<ZaDbDataColumn, ZaDbDataColumnImpl>>::createObject();
}
void ZaDbDataColumn::rxInit() { rxInit(nullptr); }
void ZaDbDataColumn::rxUninit() {
  if (!g_pZaDbDataColumnDesc) throw ZaError(eNotInitializedYet);
  ::zaRxUninitClass(g_pZaDbDataColumnDesc);
  g_pZaDbDataColumnDesc = nullptr;
}
void ZaDbDataColumn::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  if (g_pZaDbDataColumnDesc) throw ZaError(eExtendedError);
  g_pZaDbDataColumnDesc = newZaRxClass(ZaDbFileLiterals::TableData::kDataColumnClassName, ZaRxObject::desc(),
                                       &pseudoConstructor, 0, 0, 0, ZaString(), ZaString(), appNameChangeFunc);
}

ZaRxClass* ZaDbDataCell::desc() { return g_pZaDbDataCellDesc; }
ZaRxClass* ZaDbDataCell::isA() const { return g_pZaDbDataCellDesc; }
ZaRxObject* ZaDbDataCell::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, g_pZaDbDataCellDesc)) return found;
  return ZaRxObject::queryX(c);
}
ZaSmartPtr<ZaDbDataCell> ZaDbDataCell::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbDataCell>();
  return ZaSmartPtr<ZaDbDataCell>(static_cast<ZaDbDataCell*>(object->queryX(desc())), kZaRxObjAttach);
}
ZaSmartPtr<ZaDbDataCell> ZaDbDataCell::createObject() {
  if (!g_pZaDbDataCellDesc) throw ZaError(eNotInitializedYet);
  ZaRxObjectPtr made = ::zaRxCreateFrom(g_pZaDbDataCellDesc);
  ZaSmartPtr<ZaDbDataCell> cell = cast(made.get());
  if (!cell) throw ZaError_NotThatKindOfClass(made ? made->isA() : nullptr, g_pZaDbDataCellDesc);
  return cell;
}
ZaRxObjectPtr ZaDbDataCell::pseudoConstructor() {
  return ZaRxObjectImpl<ZaObjectWithImpl<ZaDbDataCell, ZaDbDataCellImpl>>::createObject();
}
void ZaDbDataCell::rxInit() { rxInit(nullptr); }
void ZaDbDataCell::rxUninit() {
  if (!g_pZaDbDataCellDesc) throw ZaError(eNotInitializedYet);
  ::zaRxUninitClass(g_pZaDbDataCellDesc);
  g_pZaDbDataCellDesc = nullptr;
}
void ZaDbDataCell::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  if (g_pZaDbDataCellDesc) throw ZaError(eExtendedError);
  g_pZaDbDataCellDesc = newZaRxClass(ZaDbFileLiterals::TableData::kDataCellClassName, ZaRxObject::desc(),
                                     &pseudoConstructor, 0, 0, 0, ZaString(), ZaString(), appNameChangeFunc);
}

// --- Cells ------------------------------------------------------------------------

ZaDbDataCell::ZaDbDataCell() : m_pImpl(new ZaDbDataCellImpl) {}
ZaDbDataCell::~ZaDbDataCell() { delete m_pImpl; }
void ZaDbDataCell::init() { m_pImpl->type = kCellUnknown; }
void ZaDbDataCell::set(const ZaDbDataCell& cell) {
  m_pImpl->value = cell.m_pImpl->value;
  m_pImpl->type = cell.m_pImpl->type;
}
void ZaDbDataCell::set(bool value) {
  m_pImpl->value.setBool(value);
  m_pImpl->type = kCellBool;
}
void ZaDbDataCell::set(int value) {
  m_pImpl->value.setInt32(value);
  m_pImpl->type = kCellInt32;
}
void ZaDbDataCell::set(double value) {
  m_pImpl->value.setDouble(value);
  m_pImpl->type = kCellDouble;
}
void ZaDbDataCell::set(const ZaString& value) {
  m_pImpl->value.setString(value);
  m_pImpl->type = kCellString;
}
void ZaDbDataCell::set(const ZaGePoint3d& value) {
  m_pImpl->value.setPoint3d(value);
  m_pImpl->type = kCellPoint;
}
void ZaDbDataCell::set(const ZaGeVector3d& value) {
  m_pImpl->value.setPoint3d(ZaGePoint3d(value.x, value.y, value.z));
  m_pImpl->type = kCellVector;
}
void ZaDbDataCell::set(const ZaDbObjectId& value, CellType kind) {
  m_pImpl->value.setObjectId(value);
  m_pImpl->type = kind >= kCellObjectId && kind <= kCellSoftPointerId ? kind : kCellObjectId;
}
void ZaDbDataCell::get(ZaDbDataCell& cell) const { cell.set(*this); }
void ZaDbDataCell::get(bool& value) const { value = m_pImpl->value.getBool(); }
void ZaDbDataCell::get(int& value) const { value = m_pImpl->value.getInt32(); }
void ZaDbDataCell::get(double& value) const { value = m_pImpl->value.getDouble(); }
void ZaDbDataCell::get(ZaString& value) const { value = m_pImpl->value.getString(); }
void ZaDbDataCell::get(ZaGePoint3d& value) const { value = m_pImpl->value.getPoint3d(); }
void ZaDbDataCell::get(ZaGeVector3d& value) const {
  const ZaGePoint3d& p = m_pImpl->value.getPoint3d();
  value = ZaGeVector3d(p.x, p.y, p.z);
}
void ZaDbDataCell::get(ZaDbObjectId& value) const { value = m_pImpl->value.getObjectId(); }
ZaDbDataCell::CellType ZaDbDataCell::type() const { return m_pImpl->type; }
const ZaFieldVariant& ZaDbDataCell::value() const { return m_pImpl->value; }

// --- Columns ----------------------------------------------------------------------

ZaDbDataColumn::ZaDbDataColumn() : m_pImpl(new ZaDbDataColumnImpl) {}
ZaDbDataColumn::~ZaDbDataColumn() { delete m_pImpl; }
std::uint32_t ZaDbDataColumn::physicalLength() const { return m_pImpl->cells.physicalLength(); }
// A list that grows by a share of its length (a negative step) has no
// fixed step: 0.
std::uint32_t ZaDbDataColumn::growLength() const {
  const int g = m_pImpl->cells.growLength();
  return g > 0 ? std::uint32_t(g) : 0u;
}
void ZaDbDataColumn::setPhysicalLength(std::uint32_t n) {
  if (n <= m_pImpl->cells.length()) return;
  m_pImpl->cells.setLogicalLength(n);
  m_pImpl->cells.setPhysicalLength(n);
}
void ZaDbDataColumn::setGrowLength(std::uint32_t n) {
  if (n != 0) m_pImpl->cells.setGrowLength(int(n));
}
void ZaDbDataColumn::setColumnType(ZaDbDataCell::CellType type) { m_pImpl->columnType = type; }
ZaDbDataCell::CellType ZaDbDataColumn::columnType() const { return m_pImpl->columnType; }
void ZaDbDataColumn::setColumnName(const ZaString& name) { m_pImpl->columnName = name; }
ZaString ZaDbDataColumn::columnName() const { return m_pImpl->columnName; }
ZaSmartPtr<ZaDbDataCell> ZaDbDataColumn::getCellAt(std::uint32_t index) const {
  return index < m_pImpl->cells.length() ? m_pImpl->cells[index] : ZaSmartPtr<ZaDbDataCell>();
}
void ZaDbDataColumn::setCellAt(std::uint32_t index, const ZaSmartPtr<ZaDbDataCell>& cell) {
  if (index < m_pImpl->cells.length()) m_pImpl->cells[index] = cell;
}
void ZaDbDataColumn::appendCell(const ZaSmartPtr<ZaDbDataCell>& cell) { m_pImpl->cells.append(cell); }
void ZaDbDataColumn::insertCellAt(std::uint32_t index, const ZaSmartPtr<ZaDbDataCell>& cell) {
  if (index < m_pImpl->cells.length()) m_pImpl->cells.insertAt(index, cell);
}
void ZaDbDataColumn::removeCellAt(std::uint32_t index) {
  if (index < m_pImpl->cells.length()) m_pImpl->cells.removeAt(index);
}
std::uint32_t ZaDbDataColumn::getIndexAtCell(const ZaSmartPtr<ZaDbDataCell>& cell) const {
  for (std::uint32_t i = 0; i < m_pImpl->cells.length(); ++i)
    if (m_pImpl->cells[i].get() == cell.get()) return i;
  return 0xFFFFFFFFu;
}
std::uint32_t ZaDbDataColumn::numCells() const { return m_pImpl->cells.length(); }

// --- The table --------------------------------------------------------------------

ZaDbDataTable::ZaDbDataTable() : ZaDbObject(new ZaDbDataTableImpl) {}

namespace zadb_datatable {
const ZaDbDataColumn& columnOf(const ZaDbDataTableImpl* t, std::uint32_t index) {
  if (index >= t->columns.length() || !t->columns[index]) throw ZaError(eInvalidInput);
  return *t->columns[index];
}

std::uint32_t rowsOf(const ZaDbDataTableImpl* t) {
  return t->columns.isEmpty() || !t->columns[0] ? 0 : t->columns[0]->numCells();
}

/// ZaError(eInvalidInput) without columns or past the rows.
void checkRow(const ZaDbDataTableImpl* t, std::uint32_t row) {
  if (t->columns.isEmpty() || row >= rowsOf(t)) throw ZaError(eInvalidInput);
}

void checkRowLength(const ZaDbDataTableImpl* t, const ZaArray<ZaSmartPtr<ZaDbDataCell>>& cells) {
  if (cells.length() != t->columns.length()) throw ZaError(eInvalidInput);
}

ZaSmartPtr<ZaDbDataColumn> newColumn(const ZaDbDataTableImpl* t, ZaDbDataCell::CellType type, const ZaString& name) {
  ZaSmartPtr<ZaDbDataColumn> column = ZaDbDataColumn::createObject();
  column->setColumnType(type);
  column->setColumnName(name);
  for (std::uint32_t i = rowsOf(t); i > 0; --i) column->appendCell(ZaDbDataCell::createObject());
  return column;
}
}  // namespace zadb_datatable

std::uint32_t ZaDbDataTable::numColumns() const {
  assertReadEnabled();
  return dataTableImpl()->columns.length();
}

std::uint32_t ZaDbDataTable::numRows() const {
  assertReadEnabled();
  return zadb_datatable::rowsOf(dataTableImpl());
}

void ZaDbDataTable::setNumRowsPhysicalSize(std::uint32_t n) {
  assertWriteEnabled();
  for (const ZaSmartPtr<ZaDbDataColumn>& c : dataTableImpl()->columns)
    if (c) c->setPhysicalLength(n);
}

void ZaDbDataTable::setNumRowsGrowSize(std::uint32_t n) {
  assertWriteEnabled();
  for (const ZaSmartPtr<ZaDbDataColumn>& c : dataTableImpl()->columns)
    if (c) c->setGrowLength(n);
}

std::uint32_t ZaDbDataTable::numRowsPhysicalSize() const {
  assertReadEnabled();
  const ZaDbDataTableImpl* t = dataTableImpl();
  return t->columns.isEmpty() || !t->columns[0] ? 0 : t->columns[0]->physicalLength();
}

std::uint32_t ZaDbDataTable::numRowsGrowSize() const {
  assertReadEnabled();
  const ZaDbDataTableImpl* t = dataTableImpl();
  return t->columns.isEmpty() || !t->columns[0] ? 0 : t->columns[0]->growLength();
}

void ZaDbDataTable::setNumColsPhysicalSize(std::uint32_t n) {
  assertWriteEnabled();
  ZaArray<ZaSmartPtr<ZaDbDataColumn>>& columns = dataTableImpl()->columns;
  columns.setLogicalLength(n);
  columns.setPhysicalLength(n);
}

void ZaDbDataTable::setNumColsGrowSize(std::uint32_t n) {
  assertWriteEnabled();
  if (n != 0) dataTableImpl()->columns.setGrowLength(int(n));
}

std::uint32_t ZaDbDataTable::numColsPhysicalSize() const {
  assertReadEnabled();
  return dataTableImpl()->columns.physicalLength();
}

std::uint32_t ZaDbDataTable::numColsGrowSize() const {
  assertReadEnabled();
  const int g = dataTableImpl()->columns.growLength();
  return g > 0 ? std::uint32_t(g) : 0u;
}

ZaString ZaDbDataTable::tableName() const {
  assertReadEnabled();
  return dataTableImpl()->tableName;
}

void ZaDbDataTable::setTableName(const ZaString& name) {
  assertWriteEnabled();
  dataTableImpl()->tableName = name;
}

ZaSmartPtr<ZaDbDataColumn> ZaDbDataTable::getColumnAt(std::uint32_t index) const {
  assertReadEnabled();
  const ZaDbDataTableImpl* t = dataTableImpl();
  return index < t->columns.length() ? t->columns[index] : ZaSmartPtr<ZaDbDataColumn>();
}

ZaString ZaDbDataTable::columnNameAt(std::uint32_t index) const {
  assertReadEnabled();
  return zadb_datatable::columnOf(dataTableImpl(), index).columnName();
}

ZaDbDataCell::CellType ZaDbDataTable::columnTypeAt(std::uint32_t index) const {
  assertReadEnabled();
  return zadb_datatable::columnOf(dataTableImpl(), index).columnType();
}

int ZaDbDataTable::columnIndexAtName(const ZaString& name) const {
  assertReadEnabled();
  const ZaDbDataTableImpl* t = dataTableImpl();
  for (std::uint32_t i = 0; i < t->columns.length(); ++i)
    if (t->columns[i] && t->columns[i]->columnName() == name) return int(i);
  return -1;
}

void ZaDbDataTable::appendColumn(ZaDbDataCell::CellType type, const ZaString& name) {
  assertWriteEnabled();
  ZaDbDataTableImpl* t = dataTableImpl();
  t->columns.append(zadb_datatable::newColumn(t, type, name));
}

void ZaDbDataTable::insertColumnAt(std::uint32_t index, ZaDbDataCell::CellType type, const ZaString& name) {
  assertWriteEnabled();
  ZaDbDataTableImpl* t = dataTableImpl();
  if (index >= t->columns.length()) throw ZaError(eInvalidInput);
  t->columns.insertAt(index, zadb_datatable::newColumn(t, type, name));
}

void ZaDbDataTable::removeColumnAt(std::uint32_t index) {
  assertWriteEnabled();
  ZaDbDataTableImpl* t = dataTableImpl();
  if (index >= t->columns.length()) throw ZaError(eInvalidInput);
  t->columns.removeAt(index);
}

void ZaDbDataTable::getRowAt(std::uint32_t row, ZaArray<ZaSmartPtr<ZaDbDataCell>>& cells) const {
  assertReadEnabled();
  const ZaDbDataTableImpl* t = dataTableImpl();
  zadb_datatable::checkRow(t, row);
  for (const ZaSmartPtr<ZaDbDataColumn>& c : t->columns) cells.append(c ? c->getCellAt(row) : ZaSmartPtr<ZaDbDataCell>());
}

void ZaDbDataTable::setRowAt(std::uint32_t row, const ZaArray<ZaSmartPtr<ZaDbDataCell>>& cells, bool) {
  assertWriteEnabled();
  ZaDbDataTableImpl* t = dataTableImpl();
  zadb_datatable::checkRow(t, row);
  zadb_datatable::checkRowLength(t, cells);
  for (std::uint32_t i = 0; i < cells.length(); ++i)
    if (t->columns[i]) t->columns[i]->setCellAt(row, cells[i]);
}

void ZaDbDataTable::appendRow(const ZaArray<ZaSmartPtr<ZaDbDataCell>>& cells, bool) {
  assertWriteEnabled();
  ZaDbDataTableImpl* t = dataTableImpl();
  zadb_datatable::checkRowLength(t, cells);
  for (std::uint32_t i = 0; i < cells.length(); ++i)
    if (t->columns[i]) t->columns[i]->appendCell(cells[i]);
}

void ZaDbDataTable::insertRowAt(std::uint32_t row, const ZaArray<ZaSmartPtr<ZaDbDataCell>>& cells, bool) {
  assertWriteEnabled();
  ZaDbDataTableImpl* t = dataTableImpl();
  zadb_datatable::checkRow(t, row);
  zadb_datatable::checkRowLength(t, cells);
  for (std::uint32_t i = 0; i < cells.length(); ++i)
    if (t->columns[i]) t->columns[i]->insertCellAt(row, cells[i]);
}

void ZaDbDataTable::removeRowAt(std::uint32_t row) {
  assertWriteEnabled();
  ZaDbDataTableImpl* t = dataTableImpl();
  zadb_datatable::checkRow(t, row);
  for (const ZaSmartPtr<ZaDbDataColumn>& c : t->columns)
    if (c) c->removeCellAt(row);
}

ZaSmartPtr<ZaDbDataCell> ZaDbDataTable::getCellAt(std::uint32_t row, std::uint32_t column) const {
  assertReadEnabled();
  const ZaDbDataColumn& c = zadb_datatable::columnOf(dataTableImpl(), column);
  if (row >= c.numCells()) throw ZaError(eInvalidInput);
  return c.getCellAt(row);
}

void ZaDbDataTable::setCellAt(std::uint32_t row, std::uint32_t column, const ZaSmartPtr<ZaDbDataCell>& cell) {
  assertWriteEnabled();
  ZaDbDataTableImpl* t = dataTableImpl();
  const ZaDbDataColumn& c = zadb_datatable::columnOf(t, column);
  if (row >= c.numCells()) throw ZaError(eInvalidInput);
  t->columns[column]->setCellAt(row, cell);
}

void ZaDbDataTableImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  if (version <= ZaDb::kDHL_1009 || (version <= ZaDb::kDHL_1014 && saveType == ZaDb::kDxf)) {
    ZaSmartPtr<ZaDbObject> owner = object->ownerId().openObject(ZaDb::kForWrite);
    if (ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(owner.get())) dict->remove(object->objectId());
    // Out of its dictionary the object would still be written by handle.
    if (!object->isErased()) object->erase(true);
    return;
  }
  ZaDbObjectImpl::decomposeForSave(object, saveType, version);
}
