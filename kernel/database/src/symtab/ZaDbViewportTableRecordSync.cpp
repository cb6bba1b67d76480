// The tiled viewport record's hand-over of its UCS and elevation to the
// drawing, the re-aiming of the records that follow the UCS, its zoom to
// the drawing's extents, its copy and what it does when it is closed.
#include "database/layout/ZaDbLayout.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbSun.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/object/ZaDbObjectImpl.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/sysvars/ZaDbSysVarUcs.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "database/viewport/ZaDbViewportViewPE.h"

namespace zadb_vportsync {

/// Points the record at the UCS plane: target and centre at the origin,
/// looking along `normal`, twisted so that the UCS X axis reads across,
/// then fitted to the drawing.
void aimAtUcs(ZaDbViewportTableRecord* rec, const ZaGeVector3d& xAxis, const ZaGeVector3d& normal) {
  rec->setTarget(ZaGePoint3d::kOrigin);
  rec->setCenterPoint(ZaGePoint2d(0, 0));
  rec->setViewDirection(normal);
  rec->setViewTwist(xAxis.angleTo(normal.perpVector(), normal));
  rec->zoomExtents();
}

void reaimFollowers(ZaDbViewportTableRecord* synced, const ZaGeVector3d& xAxis, const ZaGeVector3d& yAxis) {
  const ZaGeVector3d normal = xAxis.crossProduct(yAxis);
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(synced->ownerId().safeOpenObject().get());
  if (!table) return;
  for (auto it = table->newIterator(true, true); !it->done(); it->step(true, true)) {
    const ZaDbObjectId id = it->getRecordId();
    ZaSmartPtr<ZaDbObject> opened;
    ZaDbViewportTableRecord* rec = synced;
    if (id != synced->objectId()) {
      opened = id.safeOpenObject(ZaDb::kForWrite);
      rec = ZaDbViewportTableRecord::cast(opened.get()).get();
    }
    if (rec && rec->ucsFollowMode()) aimAtUcs(rec, xAxis, normal);
  }
}

bool isActiveViewport(const ZaDbViewportTableRecord* rec) {
  ZaSmartPtr<ZaDbObject> owner;
  if (rec->ownerId().openObject(owner, ZaDb::kForRead) != eOk) return false;
  ZaSmartPtr<ZaDbViewportTable> table = ZaDbViewportTable::cast(owner.get());
  return table && table->getActiveViewportId() == rec->objectId();
}

/// The "2dWireframe" entry of the drawing's visual styles; null when none.
// The dictionary is not made here: a new drawing makes its styles after
// "*Active" (which then takes "2dWireframe"), and made here they would take
// the handles that the drawing's later standard objects use.
ZaDbObjectId wireframeStyle(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbObject> dictObj;
  if (db->getVisualStyleDictionaryId(false).openObject(dictObj, ZaDb::kForRead) != eOk) return ZaDbObjectId();
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictObj.get());
  return dict ? dict->getAt(ZaDbFileLiterals::kVisualStyle2dWireframe) : ZaDbObjectId();
}

void copySettings(ZaDbViewportTableRecordImpl& to, const ZaDbViewportTableRecordImpl& from) {
  to.m_fastZoom = from.m_fastZoom;
  to.m_ucsIconOn = from.m_ucsIconOn;
  to.m_ucsIconAtOrigin = from.m_ucsIconAtOrigin;
  to.m_gridOn = from.m_gridOn;
  to.m_snapOn = from.m_snapOn;
  to.m_isometricSnap = from.m_isometricSnap;
  to.m_unknownFlag = from.m_unknownFlag;
  to.m_lowerLeft = from.m_lowerLeft;
  to.m_upperRight = from.m_upperRight;
  to.m_snapBase = from.m_snapBase;
  to.m_snapIncrements = from.m_snapIncrements;
  to.m_gridIncrements = from.m_gridIncrements;
  to.m_snapAngle = from.m_snapAngle;
  to.m_group68 = from.m_group68;
  to.m_group69 = from.m_group69;
  to.m_circleSides = from.m_circleSides;
  to.m_snapPair = from.m_snapPair;
}

}  // namespace zadb_vportsync

void ZaDbViewportTableRecordImpl::sync(ZaDbViewportTableRecord* rec, bool fromLayout) {
  ZaDbDatabase* db = rec->database();
  if (!db) return;
  db->setELEVATION(rec->elevation());
  const ZaUCSInfo& ucs = rec->vportImpl()->m_view;
  const ZaDb::OrthographicView view =
      ucs.m_baseUcsId == db->getUCSBASE() ? ZaDb::OrthographicView(ucs.m_orthoView) : ZaDb::kNonOrthoView;
  const ZaGeVector3d xAxis = ucs.m_ucsXAxis, yAxis = ucs.m_ucsYAxis;
  const bool changed = setUCS(db, ucs.m_ucsOrigin, xAxis, yAxis, ucs.m_namedUcsId, view);
  if (changed && !fromLayout) zadb_vportsync::reaimFollowers(rec, xAxis, yAxis);
  // A drawing whose sun class is not registered keeps its records without one.
  if (ZaDbSun::desc()) zadbInitializeViewportSceneOEObjects(rec);
}

void ZaDbViewportTableRecord::zoomExtents() {
  ZaSmartPtr<ZaDbAbstractViewportData> pe =
      ZaDbAbstractViewportData::cast(this);
  if (pe) pe->zoomExtents(this, nullptr, 1.02);
}

void ZaDbViewportTableRecord::copyFrom(const ZaRxObject* source) {
  ZaDbAbstractViewTableRecord::copyFrom(source);
  ZaSmartPtr<ZaDbViewportTableRecord> other = ZaDbViewportTableRecord::cast(source);
  if (!other) return;
  zadb_vportsync::copySettings(*vportImpl(), *other->vportImpl());
}

void ZaDbViewportTableRecord::subClose() {
  ZaDbAbstractViewTableRecord::subClose();
  ZaDbDatabase* db = database();
  if (!db || db->isDatabaseLoading()) return;
  const ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(this);
  if (isModified() && !impl->hasFlag(ZaDbObjectImpl::kUndoing) && db->getTILEMODE() &&
      zadb_vportsync::isActiveViewport(this)) {
    ZaDbViewportTableRecordImpl::sync(this, false);
  }
  if (isNewObject() && vportImpl()->m_view.m_visualStyleId.isNull()) {
    vportImpl()->m_view.m_visualStyleId = zadb_vportsync::wireframeStyle(db);
  }
}
