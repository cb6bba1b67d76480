// A viewport refitted to its non-rectangular clip entity.
#include <cmath>

#include "database/viewport/ZaAbstractViewPE.h"
#include "database/database/ZaDbDatabase.h"
#include "database/viewport/ZaDbViewport.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGeExtents3d.h"

namespace zadb_vpclip {
/// The view moved and scaled so that the same model area stays under the
/// paper, with the new sheet size dx by dy around `centre`.
void refitView(ZaDbViewport* vp, const ZaGePoint3d& centre, double dx, double dy) {
  ZaDbViewportImpl* r = ZaDbViewportImpl::getImpl(vp);
  // The scale below divides by the stored height, so a viewport with neither width nor height
  // takes the new size first. If just one of the two is degenerate, there is no usable proportion
  // and the call throws.
  if (std::fabs(r->m_width) <= 1e-10 || std::fabs(r->m_height) <= 1e-10) {
    if (std::fabs(r->m_width) > 1e-10 || std::fabs(r->m_height) > 1e-10) throw ZaError(eInvalidInput);
    vp->setHeight(dy);
    vp->setWidth(dx);
  }
  const ZaRxObjectPtr ext(vp->queryX(ZaAbstractViewPE::desc()), kZaRxObjAttach);
  const auto* pe = dynamic_cast<const ZaAbstractViewPE*>(ext.get());
  if (!pe) return;
  const ZaGePoint3d t = pe->target(vp);
  const ZaGeVector3d d = pe->direction(vp), u = pe->upVector(vp);
  const ZaGeVector3d x = u.crossProduct(d).normal(ZaGeContext::gTol);
  // Keeps model units per paper unit constant. With a height of 10 showing a field of 20, a new
  // height of 5 gives 20 / 10 * 5 = 10.
  const double fieldHeight = pe->fieldHeight(vp) / r->m_height * dy;
  const double fieldWidth = r->m_width * (fieldHeight / r->m_height);
  // The paper shift of the centre is converted at that same scale: with dy 5 and a field height of
  // 10, a shift of 3 moves the target by 6 along the view's x axis.
  const double ox = (centre.x - r->m_centerPoint.x) / dy * fieldHeight;
  const double oy = (centre.y - r->m_centerPoint.y) / dy * fieldHeight;
  pe->setView(vp, t + x * ox + u * oy, d, u, fieldWidth, fieldHeight, false, ZaGeVector2d());
}

bool isUndoing(const ZaDbObject* object) {
  return ZaDbSystemInternals::getImpl(object)->hasFlag(ZaDbObjectImpl::kUndoing);
}
}  // namespace zadb_vpclip

void ZaDbViewport::applyClipBoundary(const ZaDbEntity* clipEntity) {
  ZaDbDatabase* db = database();
  if (!db || !clipEntity || db->isDatabaseLoading()) return;
  ZaGeExtents3d extents;
  if (clipEntity->getGeomExtents(extents) != eOk) return;
  const double dx = extents.maxPoint().x - extents.minPoint().x;
  const double dy = extents.maxPoint().y - extents.minPoint().y;
  // Extents that are flat in x or y leave the viewport unchanged; dy is also a divisor in the
  // refit.
  if (std::fabs(dx) <= 1e-10 || std::fabs(dy) <= 1e-10) return;
  const ZaGePoint3d centre = extents.minPoint() + (extents.maxPoint() - extents.minPoint()) / 2.0;
  const ZaDbViewportImpl* r = vpImpl();
  const bool sameSize = std::fabs(dx - r->m_width) <= 1e-6 && std::fabs(dy - r->m_height) <= 1e-6;
  // Must come before the setters below, because the refit reads the old centre and size. When the
  // size agrees within 1e-6 the view is left alone, so a clip entity that is merely moved takes
  // its view along to the new centre.
  if (!isPerspectiveOn() && !sameSize && r->m_viewHeight > 0) zadb_vpclip::refitView(this, centre, dx, dy);
  setCenterPoint(centre);
  setHeight(dy);
  setWidth(dx);
}

// Reacts to the recorded clip entity alone, and ignores changes made to it while it is being
// undone.
void ZaDbViewport::modified(const ZaDbObject* object) {
  if (!object || object->objectId() != vpImpl()->m_clipEntityId || zadb_vpclip::isUndoing(object)) return;
  if (ZaSmartPtr<ZaDbEntity> entity = ZaDbEntity::cast(object)) applyClipBoundary(entity.get());
}

// The flag is passed on, so the viewport is erased and unerased together with its clip entity.
void ZaDbViewport::erased(const ZaDbObject* object, bool erasing) {
  if (!object || object->objectId() != vpImpl()->m_clipEntityId || zadb_vpclip::isUndoing(object)) return;
  erase(erasing);
}
