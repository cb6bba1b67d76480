// Header variables of a DXF read that name records applied once the
// sections are read: the current multiline style, the UCS names and
// bases, and the view of an active viewport the file does not have.
#include <strings.h>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaStrToD.h"

namespace HR = ZaDbFileLiterals::DxfHeaderResolve;

namespace zadxf_hdrresolve {

/// The kept value of a variable under one group code, or null.
const ZaDxfRawItem* resolveItem(const ZaDbDxfContents& contents, const char* var, int code) {
  const ZaDbDxfContents::HeaderVar* kept = contents.headerVar(var);
  if (!kept) return nullptr;
  for (const ZaDxfRawItem& item : kept->items)
    if (item.code == code) return &item;
  return nullptr;
}

bool resolveReal(const ZaDbDxfContents& contents, const char* var, int code, double& value) {
  const ZaDxfRawItem* item = resolveItem(contents, var, code);
  if (item) value = zaStrToD(item->value.c_str());
  return item != nullptr;
}

bool resolvePoint2d(const ZaDbDxfContents& contents, const char* var, ZaGePoint2d& point) {
  const bool x = resolveReal(contents, var, 10, point.x);
  const bool y = resolveReal(contents, var, 20, point.y);
  return x && y;
}

/// A flag variable: true when the file has it, `on` its value not 0.
bool resolveFlag(const ZaDbDxfContents& contents, const char* var, bool& on) {
  double value = 0.0;
  if (!resolveReal(contents, var, 70, value)) return false;
  on = value != 0.0;
  return true;
}

ZaString resolveName(const ZaDbDxfContents& contents, const char* var) {
  ZaString name(contents.headerText(var).c_str());
  name.trimRight();
  return name;
}

/// The record of `name` in the table; null for an empty name, a name the
/// table lacks, or a table of a class not registered.
ZaDbObjectId resolveRecord(const ZaDbObjectId& tableId, const ZaString& name) {
  if (name.isEmpty()) return ZaDbObjectId();
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(tableId.openObject(ZaDb::kForRead).get());
  return table ? table->getAt(name) : ZaDbObjectId();
}

/// The view of the header on a new active viewport: only the values the
/// file has; the others keep the record's own.
void resolveViewValues(const ZaDbDxfContents& c, ZaDbViewportTableRecord& vport) {
  ZaGePoint2d point;
  double value = 0.0;
  bool on = false;
  if (resolvePoint2d(c, HR::kViewCenterVar, point)) vport.setCenterPoint(point);
  if (resolveReal(c, HR::kViewSizeVar, 40, value) && value > 0.0) vport.setHeight(value);
  ZaGeVector3d dir(0, 0, 0);
  resolveReal(c, HR::kViewDirVar, 10, dir.x);
  resolveReal(c, HR::kViewDirVar, 20, dir.y);
  resolveReal(c, HR::kViewDirVar, 30, dir.z);
  if (!dir.isZeroLength()) vport.setViewDirection(dir);
  if (resolveFlag(c, HR::kSnapModeVar, on)) vport.setSnapEnabled(on);
  if (resolvePoint2d(c, HR::kSnapUnitVar, point) && point.x > 0.0 && point.y > 0.0) vport.setSnapIncrements(point);
  if (resolvePoint2d(c, HR::kSnapBaseVar, point)) vport.setSnapBase(point);
  if (resolveReal(c, HR::kSnapAngleVar, 50, value)) vport.setSnapAngle(value * 3.14159265358979323846 / 180.0);
  if (resolveFlag(c, HR::kSnapStyleVar, on)) vport.setIsometricSnapEnabled(on);
  if (resolveReal(c, HR::kSnapIsoPairVar, 70, value)) vport.setSnapPair(short(value));
  if (resolveFlag(c, HR::kGridModeVar, on)) vport.setGridEnabled(on);
  if (resolvePoint2d(c, HR::kGridUnitVar, point) && point.x >= 0.0 && point.y >= 0.0) vport.setGridIncrements(point);
  if (resolveFlag(c, HR::kFastZoomVar, on)) vport.setFastZoomsEnabled(on);
}

}  // namespace zadxf_hdrresolve

using namespace zadxf_hdrresolve;

void ZaDbDxfLoader::resolveUcsAndStyleNames() {
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(database());
  const ZaDbObjectId ucsTable = impl->dbIds().ucsTable;
  auto ucs = [&](const char* var) { return resolveRecord(ucsTable, resolveName(m_contents, var)); };
  impl->setUCSNAME(ucs(HR::kUcsNameVar));
  impl->setPUCSNAME(ucs(HR::kPaperUcsNameVar));
  impl->setUCSBASE(ucs(HR::kUcsBaseVar));
  impl->setPUCSBASE(ucs(HR::kPaperUcsBaseVar));
  impl->headerKept().msUcsOrthoRef = ucs(HR::kUcsOrthoRefVar);
  impl->headerKept().psUcsOrthoRef = ucs(HR::kPaperUcsOrthoRefVar);
  const ZaString style = resolveName(m_contents, HR::kMlineStyleVar);
  if (style.isEmpty() || impl->dbIds().namedObjectsDict.isNull()) return;
  // A dictionary made here would be empty: only one the file has can name
  // the style.
  ZaSmartPtr<ZaDbDictionary> styles =
      ZaDbDictionary::cast(database()->getMLStyleDictionaryId(false).openObject(ZaDb::kForRead).get());
  const ZaDbObjectId found = styles ? styles->getAt(style) : ZaDbObjectId();
  if (!found.isNull()) impl->setCMLSTYLE(found);
}

void ZaDbDxfLoader::ensureActiveViewport() {
  ZaDbDatabase* db = database();
  ZaSmartPtr<ZaDbViewportTable> table =
      ZaDbViewportTable::cast(db->getViewportTableId().openObject(ZaDb::kForWrite).get());
  if (!table || !table->getActiveViewportId().isNull() || !ZaDbViewportTableRecord::desc()) return;
  ZaSmartPtr<ZaDbViewportTableRecord> vport = ZaDbViewportTableRecord::createObject();
  vport->setName(HR::kActiveViewport);
  try {
    resolveViewValues(m_contents, *vport);
  } catch (const ZaError&) {
    warnAt("Header view values not usable; the active viewport keeps its defaults");
  }
  freeHandle(db);
  table->add(vport.get());
}
