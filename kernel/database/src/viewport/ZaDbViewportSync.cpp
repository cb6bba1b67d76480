// What closing a viewport does: the layout learns of new viewports, the
// active viewport's UCS and elevation become those of paper or model space,
// floating viewports that follow the UCS are re-aimed, and the clip entity
// follows the viewport's erase state.
#include <cmath>

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/layout/ZaDbLayout.h"
#include "database/object/ZaDbObjectImpl.h"
#include "database/sysvars/ZaDbSysVarUcs.h"
#include "database/viewport/ZaDbViewport.h"
#include "geometry/basics/ZaGeExtents3d.h"

namespace zadb_vp_sync {

// The stored orthographic type only while the base UCS is the space's own.
ZaDb::OrthographicView orthoType(const ZaDbViewportImpl* r, const ZaDbObjectId& spaceBase) {
  return r->m_baseUcsId == spaceBase ? ZaDb::OrthographicView(r->m_orthoView) : ZaDb::OrthographicView(0);
}

void copyUcsToLayout(ZaDbViewport* viewport) {
  const ZaDbViewportImpl* r = ZaDbViewportImpl::getImpl(viewport);
  ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(
      ZaDbViewportImpl::layoutId(viewport->ownerId()).safeOpenObject(ZaDb::kForWrite).get());
  if (!layout) throw ZaError(eNotThatKindOfClass);
  layout->assertWriteEnabled();
  ZaDbLayoutImpl* d = ZaDbLayoutImpl::getImpl(layout.get());
  d->m_ucsOrigin = r->m_ucsOrigin;
  d->m_ucsXAxis = r->m_ucsXAxis;
  d->m_ucsYAxis = r->m_ucsYAxis;
  d->m_orthoUcs = r->m_orthoView;
  d->m_elevation = r->m_ucsElevation;
  d->m_baseUcsId = r->m_baseUcsId;
  d->m_namedUcsId = r->m_namedUcsId;
}

// The view fitted around the model-space extents as seen along the view.
void zoomToModelExtents(ZaDbViewport* viewport) {
  ZaDbDatabase* db = viewport->database();
  ZaSmartPtr<ZaDbBlockTableRecord> model =
      db ? ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject().get()) : ZaSmartPtr<ZaDbBlockTableRecord>();
  ZaGeExtents3d world;
  if (!model || model->getGeomExtents(world) != eOk) return;
  const ZaGeMatrix3d toEye = viewport->worldToEye();
  ZaGeExtents3d eye;
  const ZaGePoint3d& a = world.minPoint();
  const ZaGePoint3d& b = world.maxPoint();
  for (int i = 0; i < 8; ++i)
    eye.addPoint(toEye * ZaGePoint3d(i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z));
  const double w = eye.maxPoint().x - eye.minPoint().x, h = eye.maxPoint().y - eye.minPoint().y;
  const double aspect = viewport->height() > 0 ? viewport->width() / viewport->height() : 1.0;
  viewport->setViewCenter(ZaGePoint2d((eye.minPoint().x + eye.maxPoint().x) / 2, (eye.minPoint().y + eye.maxPoint().y) / 2));
  const double height = std::max(h, aspect > 0 ? w / aspect : w);
  if (height > 1e-50) viewport->setViewHeight(height);
}

// Target at the origin looking along `d`, twisted so the UCS X axis runs
// to the right, then zoomed to the model's extents.
void reaim(ZaDbViewport* vp, const ZaGeVector3d& d, const ZaGeVector3d& ucsX) {
  vp->setViewTarget(ZaGePoint3d::kOrigin);
  vp->setViewCenter(ZaGePoint2d(0, 0));
  vp->setViewDirection(d);
  vp->setTwistAngle(ucsX.angleTo(d.perpVector(), d));
  zoomToModelExtents(vp);
}

void reaimFollowers(ZaDbViewport* viewport, const ZaGeVector3d& d, const ZaGeVector3d& ucsX) {
  ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(
      ZaDbViewportImpl::layoutId(viewport->ownerId()).safeOpenObject(ZaDb::kForRead).get());
  if (!layout) return;
  const std::vector<ZaDbObjectId> ids = layout->getViewportArray();
  layout.release();
  for (std::size_t i = 1; i < ids.size(); ++i) {
    ZaSmartPtr<ZaDbObject> object =
        ids[i] == viewport->objectId() ? ZaSmartPtr<ZaDbObject>(viewport) : ids[i].safeOpenObject(ZaDb::kForWrite);
    ZaDbViewport* vp = ZaDbViewport::cast(object.get());
    if (vp && vp->isUcsFollowModeOn() && !vp->isLocked()) reaim(vp, d, ucsX);
  }
}

}  // namespace zadb_vp_sync

void ZaDbViewportImpl::syncPs(ZaDbViewport* viewport, bool) {
  if (!viewport) return;
  if (const int bits = isOverallInvalid(viewport)) {
    viewport->upgradeOpen();
    fixOverallParams(viewport, bits);
  }
  ZaDbDatabase* db = viewport->database();
  if (!db || !viewport->isUcsSavedWithViewport()) return;
  const ZaDbViewportImpl* r = getImpl(viewport);
  db->setPELEVATION(r->m_ucsElevation);
  const ZaDb::OrthographicView type = zadb_vp_sync::orthoType(r, db->getPUCSBASE());
  if (setPUCS(db, r->m_ucsOrigin, r->m_ucsXAxis, r->m_ucsYAxis, r->m_namedUcsId, type))
    zadb_vp_sync::copyUcsToLayout(viewport);
}

void ZaDbViewportImpl::syncMs(ZaDbViewport* viewport, bool noReaim) {
  ZaDbDatabase* db = viewport ? viewport->database() : nullptr;
  if (!db) return;
  const ZaDbViewportImpl* r = getImpl(viewport);
  db->setELEVATION(r->m_ucsElevation);
  const ZaDb::OrthographicView type = zadb_vp_sync::orthoType(r, db->getUCSBASE());
  if (!setUCS(db, r->m_ucsOrigin, r->m_ucsXAxis, r->m_ucsYAxis, r->m_namedUcsId, type) || noReaim) return;
  const ZaGeVector3d ucsX = r->m_ucsXAxis;
  zadb_vp_sync::reaimFollowers(viewport, ucsX.crossProduct(r->m_ucsYAxis), ucsX);
}

namespace zadb_vp_sync {

void syncActive(ZaDbViewport* viewport, ZaDbDatabase* db) {
  if (db->getTILEMODE() || viewport->ownerId() != db->paperSpaceId()) return;
  const ZaDbViewportImpl* r = ZaDbViewportImpl::getImpl(viewport);
  if (r->statusField() != 1) return;
  if (r->number(true) == 1) ZaDbViewportImpl::syncPs(viewport, false);
  else ZaDbViewportImpl::syncMs(viewport, false);
}

void clipFollowsErase(ZaDbViewport* viewport) {
  const ZaDbObjectId clip = ZaDbViewportImpl::getImpl(viewport)->m_clipEntityId;
  if (clip.isNull() || clip.isErased() == viewport->isErased()) return;
  ZaSmartPtr<ZaDbObject> entity = clip.openObject(ZaDb::kForWrite, !viewport->isErased());
  if (entity) entity->erase(viewport->isErased());
}

}  // namespace zadb_vp_sync

// The dictionary is looked up, never made: a viewport made while a new
// drawing is set up must not take the handles of its standard objects.
void ZaDbViewportImpl::defaultVisualStyle(ZaDbViewport* viewport, ZaDbDatabase* db) {
  ZaDbViewportImpl* r = getImpl(viewport);
  if (!r->m_visualStyleId.isNull() || !db) return;
  ZaDbObjectId dictId;
  try {
    dictId = db->getVisualStyleDictionaryId(false);
  } catch (const ZaError&) {
    return;  // a database without its named-objects dictionary has no styles
  }
  ZaSmartPtr<ZaDbDictionary> styles = ZaDbDictionary::cast(dictId.openObject().get());
  if (styles) r->m_visualStyleId = styles->getAt(ZaDbFileLiterals::kVisualStyle2dWireframe);
}

void ZaDbViewport::subClose() {
  ZaDbEntity::subClose();
  ZaDbDatabase* db = database();
  if (!db || db->isDatabaseLoading() || ownerId() == db->modelSpaceId()) return;
  ZaDbViewportImpl* r = vpImpl();
  // A clone whose ids are not translated yet belongs to no layout so far.
  if (r->hasFlag(ZaDbObjectImpl::kIdsInFlux)) return;
  const bool undoing = r->hasFlag(ZaDbObjectImpl::kUndoing);
  const bool isNew = isNewObject();
  if (isNew || (undoing && !isErased()) || (isModified() && r->m_pendingAddToLayout)) {
    ZaDbLayoutImpl::onViewportAdded(this);
    r->m_pendingAddToLayout = false;
  }
  if (isModified() && !undoing) {
    zadb_vp_sync::syncActive(this, db);
    if (isEraseStatusToggled()) zadb_vp_sync::clipFollowsErase(this);
  }
  if (isNew) ZaDbViewportImpl::defaultVisualStyle(this, db);
}
