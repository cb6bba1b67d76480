// The formatted grid and the table content: registration, the table-level
// format and merged ranges, the table style and the sizes of rows and
// columns, and their DWG and DXF records.
#include "entities/tables/ZaDbTableContent.h"

#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"
#include "tables/ZaDbTableDxfSupport.h"

// --- Registration --------------------------------------------------------------------

namespace {
ZaRxClass* g_pZaDbFormattedTableDataDesc = nullptr;
ZaRxClass* g_pZaDbTableContentDesc = nullptr;
}  // namespace

ZaRxClass* ZaDbFormattedTableData::desc() { return g_pZaDbFormattedTableDataDesc; }
ZaRxClass* ZaDbFormattedTableData::isA() const { return g_pZaDbFormattedTableDataDesc; }
ZaRxObject* ZaDbFormattedTableData::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, g_pZaDbFormattedTableDataDesc)) return found;
  return ZaDbLinkedTableData::queryX(c);
}
ZaSmartPtr<ZaDbFormattedTableData> ZaDbFormattedTableData::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbFormattedTableData>();
  return ZaSmartPtr<ZaDbFormattedTableData>(static_cast<ZaDbFormattedTableData*>(object->queryX(desc())),
                                            kZaRxObjAttach);
}
ZaSmartPtr<ZaDbFormattedTableData> ZaDbFormattedTableData::createObject() {
  if (!g_pZaDbFormattedTableDataDesc) throw ZaError(eNotInitializedYet);
  return ZaSmartPtr<ZaDbFormattedTableData>(::zaRxCreateFrom(g_pZaDbFormattedTableDataDesc));
}
ZaRxObjectPtr ZaDbFormattedTableData::pseudoConstructor() {
  return ZaRxObjectPtr(new ZaDbFormattedTableData, kZaRxObjAttach);
}
void ZaDbFormattedTableData::rxInit() { rxInit(nullptr); }
void ZaDbFormattedTableData::rxUninit() {
  if (!g_pZaDbFormattedTableDataDesc) throw ZaError(eNotInitializedYet);
  ::zaRxUninitClass(g_pZaDbFormattedTableDataDesc);
  g_pZaDbFormattedTableDataDesc = nullptr;
}
void ZaDbFormattedTableData::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  if (g_pZaDbFormattedTableDataDesc) throw ZaError(eExtendedError);
  g_pZaDbFormattedTableDataDesc = newZaRxClass(ZaDbFileLiterals::TableData::kFormattedTableDataClassName,
                                               ZaDbLinkedTableData::desc(), &pseudoConstructor, ZaDb::kDHL_1021, 25,
                                               0x480, ZaString(), ZaString(), appNameChangeFunc, 0x180);
}

ZaRxClass* ZaDbTableContent::desc() { return g_pZaDbTableContentDesc; }
ZaRxClass* ZaDbTableContent::isA() const { return g_pZaDbTableContentDesc; }
ZaRxObject* ZaDbTableContent::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, g_pZaDbTableContentDesc)) return found;
  return ZaDbFormattedTableData::queryX(c);
}
ZaSmartPtr<ZaDbTableContent> ZaDbTableContent::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbTableContent>();
  return ZaSmartPtr<ZaDbTableContent>(static_cast<ZaDbTableContent*>(object->queryX(desc())), kZaRxObjAttach);
}
ZaSmartPtr<ZaDbTableContent> ZaDbTableContent::createObject() {
  if (!g_pZaDbTableContentDesc) throw ZaError(eNotInitializedYet);
  return ZaSmartPtr<ZaDbTableContent>(::zaRxCreateFrom(g_pZaDbTableContentDesc));
}
ZaRxObjectPtr ZaDbTableContent::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbTableContent, kZaRxObjAttach); }
void ZaDbTableContent::rxInit() { rxInit(nullptr); }
void ZaDbTableContent::rxUninit() {
  if (!g_pZaDbTableContentDesc) throw ZaError(eNotInitializedYet);
  ::zaRxUninitClass(g_pZaDbTableContentDesc);
  g_pZaDbTableContentDesc = nullptr;
}
void ZaDbTableContent::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  using namespace ZaDbFileLiterals::TableData;
  if (g_pZaDbTableContentDesc) throw ZaError(eExtendedError);
  g_pZaDbTableContentDesc = newZaRxClass(kTableContentClassName, ZaDbFormattedTableData::desc(), &pseudoConstructor,
                                         ZaDb::kDHL_1800, 21, 0x480, kTableContentDxfName, kAppName,
                                         appNameChangeFunc, 0x180);
}

ZaDbFormattedTableDataImpl::ZaDbFormattedTableDataImpl() { tableFormat.formatKind = 4; }
ZaDbFormattedTableDataImpl* ZaDbFormattedTableDataImpl::getImpl(const ZaDbObject* object) {
  return static_cast<ZaDbFormattedTableDataImpl*>(ZaDbSystemInternals::getImpl(object));
}
ZaDbTableContentImpl* ZaDbTableContentImpl::getImpl(const ZaDbObject* object) {
  return static_cast<ZaDbTableContentImpl*>(ZaDbSystemInternals::getImpl(object));
}

ZaDbFormattedTableData::ZaDbFormattedTableData() : ZaDbLinkedTableData(new ZaDbFormattedTableDataImpl) {}
ZaDbFormattedTableData::ZaDbFormattedTableData(ZaDbObjectImpl* impl) : ZaDbLinkedTableData(impl) {}
ZaDbTableContent::ZaDbTableContent() : ZaDbFormattedTableData(new ZaDbTableContentImpl) {}
ZaDbTableContent::ZaDbTableContent(ZaDbObjectImpl* impl) : ZaDbFormattedTableData(impl) {}

// --- Table style and sizes ----------------------------------------------------------------

ZaDbObjectId ZaDbTableContent::tableStyleId() const {
  assertReadEnabled();
  return contentImpl()->tableStyleId;
}

void ZaDbTableContent::setTableStyleId(const ZaDbObjectId& id) {
  assertWriteEnabled();
  contentImpl()->tableStyleId = id;
}

ZaString ZaDbTableContent::cellStyle(int row, int column) const {
  assertReadEnabled();
  if (row < -1 || column < -1 || (row == -1 && column == -1)) return ZaString();
  return contentImpl()->cellStyle(row, column, false);
}

void ZaDbTableContent::setCellStyle(int row, int column, const ZaString& name) {
  assertWriteEnabled();
  if (row < -1 || column < -1 || (row == -1 && column == -1)) throw ZaError(eInvalidInput);
  ZaDbTableContentImpl* impl = contentImpl();
  if (impl->tableStyleId.isNull()) throw ZaError(eNotApplicable);
  if ((row == -1 && !impl->getColumnData(column)) || (column == -1 && !impl->getRow(row))) throw ZaError(eInvalidInput);
  impl->setCellStyle(row, column, name);
}

double ZaDbTableContent::rowHeight(int row) const {
  assertReadEnabled();
  const ZaRowData* r = contentImpl()->getRow(row);
  return r ? r->height : 0.0;
}

void ZaDbTableContent::setRowHeight(int row, double height) {
  assertWriteEnabled();
  ZaRowData* r = contentImpl()->getRow(row);
  if (!r) throw ZaError(eInvalidIndex);
  r->height = height;
}

double ZaDbTableContent::columnWidth(int column) const {
  assertReadEnabled();
  const ZaColumnData* c = contentImpl()->getColumnData(column);
  return c ? c->width : 0.0;
}

void ZaDbTableContent::setColumnWidth(int column, double width) {
  assertWriteEnabled();
  ZaColumnData* c = contentImpl()->getColumnData(column);
  if (!c) throw ZaError(eInvalidIndex);
  c->width = width;
}

namespace {
/// Rows added at the end like the last one (or default ones), or removed.
void resizeRows(ZaDbTableContentImpl* d, int rows, int columns) {
  ZaRowData model;
  if (d->rows() > 0) {
    const ZaRowData& last = d->rowArray[unsigned(d->rows() - 1)];
    model.tableFormat = last.tableFormat;
    model.cellStyleId = last.cellStyleId;
    model.height = last.height;
  }
  model.cells.setLogicalLength(unsigned(columns));
  while (d->rows() > rows) d->rowArray.removeLast();
  while (d->rows() < rows) d->rowArray.append(model);
}

/// Columns added at the end like the last one, or removed, in every row.
void resizeColumns(ZaDbTableContentImpl* d, int columns) {
  ZaColumnData model;
  if (!d->columnArray.isEmpty()) {
    const ZaColumnData& last = d->columnArray.last();
    model.tableFormat = last.tableFormat;
    model.cellStyleId = last.cellStyleId;
    model.width = last.width;
  }
  while (int(d->columnArray.length()) > columns) d->columnArray.removeLast();
  while (int(d->columnArray.length()) < columns) d->columnArray.append(model);
  for (ZaRowData& r : d->rowArray) r.cells.setLogicalLength(unsigned(columns));
}
}  // namespace

void ZaDbTableContent::setSize(int rows, int columns) {
  if (rows <= 0 || columns <= 0 ||
      std::uint64_t(rows) * std::uint64_t(columns) > ZaDbLinkedTableDataImpl::kMaxCells)
    throw ZaError(eInvalidInput);
  assertWriteEnabled();
  ZaDbTableContentImpl* d = contentImpl();
  resizeColumns(d, columns);
  resizeRows(d, rows, columns);
  ZaArray<ZaCellRange> kept;
  for (const ZaCellRange& r : d->mergedRanges)
    if (r.bottomRow < rows && r.rightColumn < columns) kept.append(r);
  d->mergedRanges = kept;
}

// --- DWG -----------------------------------------------------------------------------------

void ZaDbFormattedTableDataImpl::dwgOut(ZaDbDwgFiler* f, bool withLinkedData) const {
  if (withLinkedData) ZaDbLinkedTableDataImpl::dwgOut(f, true);
  tableFormat.dwgOut(f);
  f->wrInt32(std::int32_t(mergedRanges.length()));
  for (const ZaCellRange& r : mergedRanges)
    for (int v : {r.topRow, r.leftColumn, r.bottomRow, r.rightColumn}) f->wrInt32(v);
}

void ZaDbFormattedTableDataImpl::dwgIn(ZaDbDwgFiler* f, bool withLinkedData) {
  if (withLinkedData) ZaDbLinkedTableDataImpl::dwgIn(f, true);
  tableFormat.dwgIn(f);
  const std::int32_t n = f->rdInt32();
  // A range takes four numbers of at least two bits each.
  if (n > 0) zadbCheckCount(f, n, 1);
  mergedRanges.setLogicalLength(n > 0 ? unsigned(n) : 0u);
  for (ZaCellRange& r : mergedRanges) {
    r.topRow = f->rdInt32();
    r.leftColumn = f->rdInt32();
    r.bottomRow = f->rdInt32();
    r.rightColumn = f->rdInt32();
  }
}

void ZaDbTableContentImpl::dwgOut(ZaDbDwgFiler* f, bool withBaseData) const {
  if (withBaseData) ZaDbFormattedTableDataImpl::dwgOut(f, true);
  f->wrHardPointerId(tableStyleId);
}

void ZaDbTableContentImpl::dwgIn(ZaDbDwgFiler* f, bool withBaseData) {
  if (withBaseData) ZaDbFormattedTableDataImpl::dwgIn(f, true);
  tableStyleId = f->rdHardPointerId();
}

ZaResult ZaDbFormattedTableData::dwgOutFields(ZaDbDwgFiler* f) const {
  assertReadEnabled();
  const ZaResult result = ZaDbLinkedTableData::dwgOutFields(f);
  if (result != eOk) return result;
  formattedImpl()->dwgOut(f, false);
  return eOk;
}

ZaResult ZaDbFormattedTableData::dwgInFields(ZaDbDwgFiler* f) {
  assertWriteEnabled();
  ZaDbLinkedTableData::dwgInFields(f);
  formattedImpl()->dwgIn(f, false);
  return eOk;
}

ZaResult ZaDbTableContent::dwgOutFields(ZaDbDwgFiler* f) const {
  assertReadEnabled();
  const ZaResult result = ZaDbFormattedTableData::dwgOutFields(f);
  if (result != eOk) return result;
  contentImpl()->dwgOut(f, false);
  return eOk;
}

ZaResult ZaDbTableContent::dwgInFields(ZaDbDwgFiler* f) {
  assertWriteEnabled();
  ZaDbFormattedTableData::dwgInFields(f);
  contentImpl()->dwgIn(f, false);
  return eOk;
}

// --- DXF -----------------------------------------------------------------------------------

void ZaDbFormattedTableDataImpl::dxfOut(ZaDbDxfFiler* f) const {
  f->wrSubclassMarker(ZaDbFileLiterals::TableData::kFormattedTableDataClassName);
  f->wrString(300, ZaDbFileLiterals::TableData::kTableFormatWord);
  tableFormat.dxfOutTABLEFORMAT(f);
  f->wrInt32(90, std::int32_t(mergedRanges.length()));
  for (const ZaCellRange& r : mergedRanges) {
    f->wrInt32(91, r.topRow);
    f->wrInt32(92, r.leftColumn);
    f->wrInt32(93, r.bottomRow);
    f->wrInt32(94, r.rightColumn);
  }
}

void ZaDbFormattedTableDataImpl::dxfIn(ZaDbDxfFiler* f) {
  unsigned current = 0;
  auto entry = [&]() -> ZaCellRange& {
    if (current >= mergedRanges.length()) throw ZaError(eInvalidIndex);
    return mergedRanges[current];
  };
  while (!zadb_table_dxf::sectionEnds(f)) {
    switch (f->nextItem()) {
      case 90: {
        const std::int32_t n = f->rdInt32();
        // Every range takes four groups; more than the cell limit is damage.
        if (n < 0 || std::uint32_t(n) > kMaxCells) throw ZaError(eInvalidDrawing);
        mergedRanges.setLogicalLength(unsigned(n));
        break;
      }
      case 91: entry().topRow = f->rdInt32(); break;
      case 92: entry().leftColumn = f->rdInt32(); break;
      case 93: entry().bottomRow = f->rdInt32(); break;
      case 94:
        entry().rightColumn = f->rdInt32();
        ++current;
        break;
      case 300:
        if (zadb_table_dxf::readWord(f) == ZaString(ZaDbFileLiterals::TableData::kTableFormatWord))
          tableFormat.dxfInTABLEFORMAT(f);
        break;
      default: break;
    }
  }
}

ZaResult ZaDbFormattedTableData::dxfOutFields(ZaDbDxfFiler* f) const {
  assertReadEnabled();
  const ZaResult result = ZaDbLinkedTableData::dxfOutFields(f);
  if (result != eOk) return result;
  formattedImpl()->dxfOut(f);
  return eOk;
}

ZaResult ZaDbFormattedTableData::dxfInFields(ZaDbDxfFiler* f) {
  assertWriteEnabled();
  const ZaResult result = ZaDbLinkedTableData::dxfInFields(f);
  if (result != eOk) return result;
  if (!f->atSubclassData(ZaDbFileLiterals::TableData::kFormattedTableDataClassName)) return result;
  formattedImpl()->dxfIn(f);
  return result;
}

ZaResult ZaDbTableContent::dxfOutFields(ZaDbDxfFiler* f) const {
  assertReadEnabled();
  const ZaResult result = ZaDbFormattedTableData::dxfOutFields(f);
  if (result != eOk) return result;
  f->wrSubclassMarker(ZaDbFileLiterals::TableData::kTableContentClassName);
  f->wrObjectId(340, contentImpl()->tableStyleId);
  return eOk;
}

ZaResult ZaDbTableContent::dxfInFields(ZaDbDxfFiler* f) {
  assertWriteEnabled();
  const ZaResult result = ZaDbFormattedTableData::dxfInFields(f);
  if (result != eOk) return result;
  if (!f->atSubclassData(ZaDbFileLiterals::TableData::kTableContentClassName)) return result;
  if (!f->atEOF() && f->nextItem() == 340) contentImpl()->tableStyleId = f->rdObjectId();
  return result;
}
