// The table geometry object: registration and its DWG and DXF records.
// Counts read are checked against the bytes left (DWG) or a limit of
// cells and entries (DXF) before anything is sized by them.
#include "entities/tables/ZaDbTableGeometry.h"

#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"
#include "tables/ZaDbTableDxfSupport.h"

namespace {
ZaRxClass* g_pZaDbTableGeometryDesc = nullptr;
}  // namespace
ZaRxClass* ZaDbTableGeometry::desc() { return g_pZaDbTableGeometryDesc; }
ZaRxClass* ZaDbTableGeometry::isA() const { return g_pZaDbTableGeometryDesc; }
ZaRxObject* ZaDbTableGeometry::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, g_pZaDbTableGeometryDesc)) return found;
  return ZaDbObject::queryX(c);
}
ZaSmartPtr<ZaDbTableGeometry> ZaDbTableGeometry::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbTableGeometry>();
  return ZaSmartPtr<ZaDbTableGeometry>(static_cast<ZaDbTableGeometry*>(object->queryX(desc())), kZaRxObjAttach);
}
ZaSmartPtr<ZaDbTableGeometry> ZaDbTableGeometry::createObject() {
  if (!g_pZaDbTableGeometryDesc) throw ZaError(eNotInitializedYet);
  return ZaSmartPtr<ZaDbTableGeometry>(::zaRxCreateFrom(g_pZaDbTableGeometryDesc));
}
ZaRxObjectPtr ZaDbTableGeometry::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbTableGeometry, kZaRxObjAttach); }
void ZaDbTableGeometry::rxInit() { rxInit(nullptr); }
void ZaDbTableGeometry::rxUninit() {
  if (!g_pZaDbTableGeometryDesc) throw ZaError(eNotInitializedYet);
  ::zaRxUninitClass(g_pZaDbTableGeometryDesc);
  g_pZaDbTableGeometryDesc = nullptr;
}
void ZaDbTableGeometry::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  using namespace ZaDbFileLiterals::TableData;
  if (g_pZaDbTableGeometryDesc) throw ZaError(eExtendedError);
  g_pZaDbTableGeometryDesc = newZaRxClass(kTableGeometryClassName, ZaDbObject::desc(), &pseudoConstructor,
                                          ZaDb::kDHL_1021, 1, 0x480, kTableGeometryDxfName, kAppName,
                                          appNameChangeFunc, 0x180);
}

ZaDbTableGeometry::ZaDbTableGeometry() : ZaDbObject(new ZaDbTableGeometryImpl) {}

ZaDbTableGeometryImpl* ZaDbTableGeometryImpl::getImpl(const ZaDbObject* object) {
  return static_cast<ZaDbTableGeometryImpl*>(ZaDbSystemInternals::getImpl(object));
}

void ZaDbTableGeometryImpl::resizeGrid() {
  cellGeometry.setLogicalLength(numRows > 0 ? unsigned(numRows) : 0u);
  for (ZaArray<ZaCellGeometry>& row : cellGeometry) row.setLogicalLength(numColumns > 0 ? unsigned(numColumns) : 0u);
}

namespace zadb_tgeom {
/// The most cells and entries one object read from a file may hold.
constexpr std::uint64_t kMaxItems = ZaDbLinkedTableDataImpl::kMaxCells;

/// A grid within the limit: its cells, and its rows and columns alone (a
/// grid without columns holds rows still).
void checkGridSize(std::int32_t rows, std::int32_t columns) {
  const std::uint64_t r = std::uint64_t(rows), c = std::uint64_t(columns);
  if (r > kMaxItems || c > kMaxItems || r * c > kMaxItems) throw ZaError(eInvalidDrawing);
}

/// The array element, ZaError(eInvalidIndex) when the array is short.
template <typename T>
const T& at(const ZaArray<T>& a, std::int32_t i) {
  if (i < 0 || unsigned(i) >= a.length()) throw ZaError(eInvalidIndex);
  return a[unsigned(i)];
}

std::int32_t nonNegative(std::int32_t n) { return n < 0 ? 0 : n; }

void writeDwgCell(ZaDbDwgFiler* f, const ZaCellGeometry& c) {
  f->wrInt32(c.flags);
  f->wrDouble(c.realValue1);
  f->wrDouble(c.realValue2);
  f->wrSoftPointerId(c.objectId);
  f->wrInt32(c.dataCount);
  for (std::int32_t k = 0; k < c.dataCount; ++k) at(c.data, k).dwgOut(f);
}

/// An entry takes two vectors, four doubles and a number: at least 2 bytes.
void readDwgCell(ZaDbDwgFiler* f, ZaCellGeometry& c) {
  c.flags = f->rdInt32();
  c.realValue1 = f->rdDouble();
  c.realValue2 = f->rdDouble();
  c.objectId = f->rdSoftPointerId();
  c.dataCount = nonNegative(f->rdInt32());
  if (c.dataCount > 0) zadbCheckCount(f, c.dataCount, 2);
  c.data.setLogicalLength(unsigned(c.dataCount));
  for (ZaCellGeometryData& d : c.data) d.dwgIn(f);
}
}  // namespace zadb_tgeom

ZaResult ZaDbTableGeometry::dwgOutFields(ZaDbDwgFiler* f) const {
  using namespace zadb_tgeom;
  assertReadEnabled();
  const ZaResult result = ZaDbObject::dwgOutFields(f);
  if (result != eOk) return result;
  const ZaDbTableGeometryImpl* g = geometryImpl();
  f->wrInt32(g->numRows);
  f->wrInt32(g->numColumns);
  f->wrInt32(g->numRows * g->numColumns);
  for (std::int32_t r = 0; r < g->numRows; ++r)
    for (std::int32_t c = 0; c < g->numColumns; ++c) writeDwgCell(f, at(at(g->cellGeometry, r), c));
  return eOk;
}

ZaResult ZaDbTableGeometry::dwgInFields(ZaDbDwgFiler* f) {
  using namespace zadb_tgeom;
  assertWriteEnabled();
  const ZaResult result = ZaDbObject::dwgInFields(f);
  if (result != eOk) return result;
  ZaDbTableGeometryImpl* g = geometryImpl();
  const std::int32_t rows = nonNegative(f->rdInt32());
  const std::int32_t columns = nonNegative(f->rdInt32());
  f->rdInt32();
  // A cell takes at least a byte (four zero numbers of two bits); the
  // limit bounds what a grid may hold.
  checkGridSize(rows, columns);
  const std::uint64_t cells = std::uint64_t(rows) * std::uint64_t(columns);
  if (cells > 0) zadbCheckCount(f, std::int64_t(cells), 1);
  g->numRows = rows;
  g->numColumns = columns;
  g->resizeGrid();
  for (ZaArray<ZaCellGeometry>& row : g->cellGeometry)
    for (ZaCellGeometry& cell : row) readDwgCell(f, cell);
  return eOk;
}

// --- DXF -----------------------------------------------------------------------------------

void ZaCellGeometryData::dxfOut(ZaDbDxfFiler* f) const {
  f->wrVector3d(10, vector1);
  f->wrVector3d(11, vector2);
  f->wrDouble(43, realValue1);
  f->wrDouble(44, realValue2);
  f->wrDouble(45, realValue3);
  f->wrDouble(46, realValue4);
  f->wrInt32(95, 0);
}

void ZaCellGeometryData::dxfIn(ZaDbDxfFiler* f) {
  while (!zadb_table_dxf::sectionEnds(f)) {
    switch (f->nextItem()) {
      case 10: f->rdVector3d(vector1); break;
      case 11: f->rdVector3d(vector2); break;
      case 43: realValue1 = f->rdDouble(); break;
      case 44: realValue2 = f->rdDouble(); break;
      case 45: realValue3 = f->rdDouble(); break;
      case 46: realValue4 = f->rdDouble(); break;
      case 95:
        if (f->rdInt32() == 0) return;
        break;
      default: break;
    }
  }
}

void ZaCellGeometry::dxfOutCell(ZaDbDxfFiler* f) const {
  f->wrInt32(93, flags);
  f->wrDouble(40, realValue1);
  f->wrDouble(41, realValue2);
  f->wrObjectId(330, objectId);
  f->wrInt32(94, dataCount);
  for (std::int32_t k = 0; k < dataCount; ++k) zadb_tgeom::at(data, k).dxfOut(f);
}

void ZaCellGeometry::dxfInCell(ZaDbDxfFiler* f) {
  for (;;) {
    if (zadb_table_dxf::sectionEnds(f)) return;
    const int code = f->nextItem();
    if (code == 94) break;
    switch (code) {
      case 40: realValue1 = f->rdDouble(); break;
      case 41: realValue2 = f->rdDouble(); break;
      case 93: flags = f->rdInt32(); break;
      case 330: objectId = f->rdObjectId(); break;
      default: break;
    }
  }
  const std::int32_t n = f->rdInt32();
  if (n < 0 || std::uint64_t(n) > zadb_tgeom::kMaxItems) throw ZaError(eInvalidDrawing);
  dataCount = n;
  if (n == 0) return;
  data.setLogicalLength(unsigned(n));
  for (ZaCellGeometryData& d : data) d.dxfIn(f);
}

ZaResult ZaDbTableGeometry::dxfOutFields(ZaDbDxfFiler* f) const {
  assertReadEnabled();
  const ZaResult result = ZaDbObject::dxfOutFields(f);
  if (result != eOk) return result;
  const ZaDbTableGeometryImpl* g = geometryImpl();
  f->wrSubclassMarker(ZaDbFileLiterals::TableData::kTableGeometryClassName);
  f->wrInt32(90, g->numRows);
  f->wrInt32(91, g->numColumns);
  f->wrInt32(92, g->numRows * g->numColumns);
  for (std::int32_t r = 0; r < g->numRows; ++r)
    for (std::int32_t c = 0; c < g->numColumns; ++c) zadb_tgeom::at(zadb_tgeom::at(g->cellGeometry, r), c).dxfOutCell(f);
  return eOk;
}

ZaResult ZaDbTableGeometry::dxfInFields(ZaDbDxfFiler* f) {
  assertWriteEnabled();
  const ZaResult result = ZaDbObject::dxfInFields(f);
  if (result != eOk) return result;
  if (!f->atSubclassData(ZaDbFileLiterals::TableData::kTableGeometryClassName)) return eOk;
  ZaDbTableGeometryImpl* g = geometryImpl();
  std::int32_t rows = 0, columns = 0;
  std::uint64_t entries = 0;
  while (!zadb_table_dxf::sectionEnds(f)) {
    switch (f->nextItem()) {
      case 90: rows = f->rdInt32(); break;
      case 91: columns = f->rdInt32(); break;
      case 92: {
        f->rdInt32();
        rows = zadb_tgeom::nonNegative(rows);
        columns = zadb_tgeom::nonNegative(columns);
        zadb_tgeom::checkGridSize(rows, columns);
        g->numRows = rows;
        g->numColumns = columns;
        g->resizeGrid();
        for (ZaArray<ZaCellGeometry>& row : g->cellGeometry)
          for (ZaCellGeometry& cell : row) {
            cell.dxfInCell(f);
            // Entries of all cells together stay within the limit.
            entries += std::uint64_t(cell.dataCount);
            if (entries > zadb_tgeom::kMaxItems) throw ZaError(eInvalidDrawing);
          }
        break;
      }
      default: break;
    }
  }
  return eOk;
}
