// Annotative block references: the placement of the annotation scale in
// use behind the accessors, and blocks oriented to the paper, which turn
// with the view so that their X axis stays on the paper.
#include <cmath>

#include "runtime/gi/GiGeometry.h"
#include "database/annotation/ZaDbAnnotationContext.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/layout/ZaDbLayout.h"
#include "database/annotation/ZaDbObjectContextData.h"
#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "database/viewport/ZaDbViewport.h"
#include "runtime/rx/ZaError.h"
#include "geometry/surfaces/ZaGePlane.h"

namespace zadb_blkref_anno {
constexpr double kPi = 3.141592653589793;

/// Whether the data is there and is not the default placement.
bool isOwnPlacement(const ZaDbBlkRefObjectContextData* data) { return data && !data->isDefaultContextData(); }

/// The rotation by `angle` about `axis` through `origin`, after a mirror
/// through `origin` when `mirror` is set.
ZaGeMatrix3d twist(double angle, const ZaGeVector3d& axis, const ZaGePoint3d& origin, bool mirror) {
  ZaGeMatrix3d c = ZaGeMatrix3d::rotation(angle, axis, origin);
  if (mirror) c.preMultBy(ZaGeMatrix3d::mirroring(origin));
  return c;
}

/// The correction of a paper-oriented block in a paper layout: the twist
/// of the layout's active viewport; identity when the layout does not open.
ZaGeMatrix3d layoutCorrection(ZaDbDatabase* db, const ZaGeMatrix3d& m) {
  ZaSmartPtr<ZaDbObject> obj;
  if (db->currentLayoutId().openObject(obj, ZaDb::kForRead) != eOk) return ZaGeMatrix3d();
  const ZaDbLayout* layout = ZaDbLayout::cast(obj.get());
  if (!layout) return ZaGeMatrix3d();
  ZaSmartPtr<ZaDbObject> vpObj = layout->activeViewportId().safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbViewport> vp = vpObj;  // another class throws
  const ZaGeVector3d z = m.getCsZAxis();
  const bool mirror = vp->viewDirection().dotProduct(z) < -1e-10;
  return twist(vp->twistAngle(), z, m.getCsOrigin(), mirror);
}
}  // namespace zadb_blkref_anno

// ----- Record -----
bool ZaDbBlockReferenceImpl::isAnnotative() const {
  ZaSmartPtr<ZaDbBlockTableRecord> block = getBlock();
  return block && ZaDbSystemInternals::getImpl(block.get())->isAnnotative();
}

// ----- Paper orientation -----
void getViewportTwistMatrix(const ZaGeMatrix3d& m, const ZaGeVector3d& viewDir, const ZaGeVector3d& upVector,
                            ZaGeMatrix3d& c) {
  const ZaGeVector3d z = m.getCsZAxis();
  const double d = viewDir.dotProduct(z);
  const bool flat = std::fabs(d) <= 1e-10;
  const ZaGeVector3d u = flat ? -viewDir : upVector.orthoProject(z);
  double a = u.angleTo(m.getCsYAxis(), z);
  if (a > zadb_blkref_anno::kPi && flat) a -= zadb_blkref_anno::kPi;
  c = zadb_blkref_anno::twist(-a, z, m.getCsOrigin(), d < -1e-10);
}

void fixPaperOrientation(const ZaGeMatrix3d& m, const ZaGiViewport* vp, ZaGeMatrix3d& c) {
  const ZaGeMatrix3d t = vp ? vp->getModelToEyeTransform() * m : m;
  const ZaGeVector3d x = t * ZaGeVector3d::kXAxis;
  if (x.isCodirectionalTo(ZaGeVector3d::kZAxis)) return;
  if (vp) {
    getViewportTwistMatrix(m, vp->viewDir(), vp->getCameraUpVector(), c);
    return;
  }
  const ZaGeVector3d axis = m.getCsZAxis();
  const double a = x.angleOnPlane(ZaGePlane(ZaGePoint3d::kOrigin, axis));
  c = ZaGeMatrix3d::rotation(-a, axis, t * ZaGePoint3d::kOrigin);
}

ZaGeMatrix3d ZaDbBlockReference::blockTransform() const {
  assertReadEnabled();
  ZaSmartPtr<ZaDbBlkRefObjectContextData> data = currentPlacement();
  if (data && data->isDefaultContextData()) data = nullptr;
  ZaGeMatrix3d m = refImpl()->blockTransform(data.get());
  ZaDbDatabase* db = database();
  ZaSmartPtr<ZaDbBlockTableRecord> block = refImpl()->getBlock();
  if (!db || !block || !zadbIsPaperOriented(block.get())) return m;
  ZaGeMatrix3d c;
  if (ZaDbDatabaseImpl::getImpl(db)->getTILEMODE()) fixPaperOrientation(m, nullptr, c);
  else c = zadb_blkref_anno::layoutCorrection(db, m);
  return m.preMultBy(c);
}

// ----- Placement of the annotation scale in use -----
ZaSmartPtr<ZaDbBlkRefObjectContextData> ZaDbBlockReference::currentPlacement() const {
  ZaSmartPtr<ZaDbObjectContextData> data = refImpl()->getCurrentContextData(this);
  return data ? ZaDbBlkRefObjectContextData::cast(data.get()) : ZaSmartPtr<ZaDbBlkRefObjectContextData>();
}

ZaGePoint3d ZaDbBlockReference::position() const {
  assertReadEnabled();
  ZaSmartPtr<ZaDbBlkRefObjectContextData> data = currentPlacement();
  if (!zadb_blkref_anno::isOwnPlacement(data.get())) return refImpl()->m_position;
  return ZaGeMatrix3d::planeToWorld(refImpl()->m_normal) * data->positionInEcs();
}

void ZaDbBlockReference::setPosition(const ZaGePoint3d& position) {
  assertWriteEnabled();
  ZaDbBlockReferenceImpl* r = refImpl();
  ZaSmartPtr<ZaDbBlkRefObjectContextData> data = currentPlacement();
  if (data) data->setPositionInEcs(ZaGeMatrix3d::worldToPlane(r->m_normal) * position);
  if (!zadb_blkref_anno::isOwnPlacement(data.get())) r->m_position = position;
}

ZaGeScale3d ZaDbBlockReference::scaleFactors() const {
  assertReadEnabled();
  if (!refImpl()->isAnnotative()) return refImpl()->m_scale;
  ZaSmartPtr<ZaDbBlkRefObjectContextData> data = currentPlacement();
  return data ? data->scaleFactors() : refImpl()->m_scale;
}

void ZaDbBlockReference::setScaleFactors(const ZaGeScale3d& scale) {
  assertWriteEnabled();
  if (!is_valid_scale(scale)) throw ZaError(eInvalidInput);
  ZaSmartPtr<ZaDbBlockTableRecord> block = refImpl()->getBlock();
  if (block && block->blockScaling() != 0 && !scale.isProportional()) throw ZaError(eCannotScaleNonUniformly);
  refImpl()->m_scale = scale;
  if (refImpl()->isAnnotative()) scaleAnnotationPlacements(scale);
}

void ZaDbBlockReference::scaleAnnotationPlacements(const ZaGeScale3d& scale) {
  ZaDbObjectContextDataManager* manager = refImpl()->contextDataManager();
  ZaDbContextDataSubManager* store =
      manager ? manager->getSubManager(ZaDbFileLiterals::kAnnotationScalesCollection) : nullptr;
  if (!store) return;
  double f = 0.0;
  ZaSmartPtr<ZaDbObjectContextData> def = store->getDefaultContextData();
  if (auto* d = dynamic_cast<ZaDbAnnotScaleObjectContextData*>(def.get()))
    if (d->getScale(f) == eOk && std::fabs(f) > 1e-10) refImpl()->m_scale = scale * (1.0 / f);
  for (ZaDbContextDataSubManager::Entry& entry : store->entries()) {
    auto* data = dynamic_cast<ZaDbBlkRefObjectContextData*>(entry.second.get());
    if (!data) continue;
    f = 1.0;
    if (data->getScale(f) != eOk || std::fabs(f) <= 1e-10) f = 1.0;  // a zero scale keeps the factors
    data->setScaleFactors(scale * (1.0 / f));
  }
}

double ZaDbBlockReference::rotation() const {
  assertReadEnabled();
  ZaSmartPtr<ZaDbBlkRefObjectContextData> data = currentPlacement();
  return zadb_blkref_anno::isOwnPlacement(data.get()) ? data->rotation() : refImpl()->m_rotation;
}

void ZaDbBlockReference::setRotation(double rotation) {
  validate_rotation(rotation);
  assertWriteEnabled();
  ZaSmartPtr<ZaDbBlkRefObjectContextData> data = currentPlacement();
  if (data) data->setRotation(rotation);
  if (!zadb_blkref_anno::isOwnPlacement(data.get())) refImpl()->m_rotation = rotation;
}
