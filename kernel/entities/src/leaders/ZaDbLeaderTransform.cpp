// A classic leader moved, turned, scaled or mirrored: its vertices, plane,
// offsets and annotation box follow the matrix, and so do the per-scale
// vertex sets of an annotative leader. A transformed copy carries the
// scale in its DIMSCALE override, so that its arrow and gaps grow with it;
// explode draws the leader into plain entities; a copy into another
// drawing takes the annotation along when it stands in the same block.
#include <cmath>

#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "database/entity/ZaDbUtils.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/explode/ZaGiDrawObjectForExplodeVariants.h"
#include "entities/leaders/ZaDbLeader.h"
#include "entities/leaders/ZaDbLeaderObjectContextData.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace ZaDbLeaderMoveDetail {
constexpr double kZeroLength = 1e-10;

/// The direction taken through `m` and made a unit vector again; its
/// length under `m` (the direction stays as it came out for a length of
/// zero).
double turnDirection(ZaGeVector3d& direction, const ZaGeMatrix3d& m) {
  direction = m * direction;
  const double length = direction.length();
  if (length > kZeroLength) direction /= length;
  return length;
}

/// The default vertex set, the plane and the annotation box; the length
/// the horizontal direction took.
double moveDefault(ZaDbLeaderImpl* impl, const ZaGeMatrix3d& m) {
  ZaDbLeaderContextValues& d = impl->m_default;
  // The box height runs across the horizontal direction in the plane.
  const ZaGeVector3d across = m * impl->m_normal.crossProduct(d.horizontal);
  d.annotationOffset = m * d.annotationOffset;
  d.blockInsertOffset = m * d.blockInsertOffset;
  for (ZaGePoint3d& q : d.vertices) q.transformBy(m);
  impl->m_planeOrigin.transformBy(m);
  impl->m_normal = (m * impl->m_normal).normal();
  const double length = turnDirection(d.horizontal, m);
  impl->m_annoWidth *= length;
  impl->m_annoHeight *= across.length();
  return length;
}

/// The vertex sets of the other annotation scales; their annotation box is
/// the leader's own and is not scaled twice.
void moveScales(ZaDbLeaderImpl* impl, const ZaGeMatrix3d& m) {
  ZaDbObjectContextDataManager* manager = impl->contextDataManager();
  ZaDbContextDataSubManager* store =
      manager ? manager->getSubManager(ZaDbFileLiterals::kAnnotationScalesCollection) : nullptr;
  if (!store || !impl->isAnnotative()) return;
  for (ZaDbObjectContextDataIterator it(store); !it.done(); it.next()) {
    ZaSmartPtr<ZaDbLeaderObjectContextData> data = ZaDbLeaderObjectContextData::cast(it.contextData().get());
    if (!data) continue;
    ZaDbLeaderObjectContextDataImpl* c = data->leaderDataImpl();
    c->m_values.annotationOffset = m * c->m_values.annotationOffset;
    c->m_values.blockInsertOffset = m * c->m_values.blockInsertOffset;
    for (ZaGePoint3d& q : c->m_values.vertices) q.transformBy(m);
    turnDirection(c->m_values.horizontal, m);
  }
}

/// A matrix that flattens the normal leaves the leader without a plane.
bool keepsPlane(const ZaDbLeaderImpl* impl, const ZaGeMatrix3d& m) {
  return (m * impl->m_normal).length() > 1e-12;
}
}  // namespace ZaDbLeaderMoveDetail

// Any transform that keeps a plane is taken, uneven scales too; the
// annotation itself is not moved and the leader is not evaluated again.
ZaResult ZaDbLeader::subTransformBy(const ZaGeMatrix3d& m) {
  using namespace ZaDbLeaderMoveDetail;
  assertWriteEnabled();
  ZaDbLeaderImpl* impl = leaderImpl();
  if (!keepsPlane(impl, m)) return eCannotScaleNonUniformly;
  moveDefault(impl, m);
  xDataTransformBy(m);
  moveScales(impl, m);
  return eOk;
}

// Only the default vertex set of the copy is moved: the copy is what an
// explode or a copy command places, at the scale in use.
ZaResult ZaDbLeader::subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const {
  using namespace ZaDbLeaderMoveDetail;
  if (!m.isUniScaledOrtho()) return eExplodeBeforeTransform;
  assertReadEnabled();
  ZaSmartPtr<ZaDbLeader> clone = ZaDbLeader::cast(this->clone().get());
  if (!clone || !keepsPlane(clone->leaderImpl(), m)) return eExplodeBeforeTransform;
  const double length = moveDefault(clone->leaderImpl(), m);
  clone->xDataTransformBy(m);
  clone->setDimscale(clone->dimscale() * length);
  copy = ZaSmartPtr<ZaDbEntity>(clone.get());
  return eOk;
}

// The arrow head, the segments or spline, and the hook line as entities;
// a spline leader's curve stays a spline.
ZaResult ZaDbLeader::subExplode(ZaArray<ZaRxObjectPtr>& pieces) const {
  assertReadEnabled();
  ZaStaticRxObject<ZaGiDrawObjectForExplodeLeader> explode;
  return explode.explode(this, pieces);
}

// The annotation goes first, so that the copy's link to it is translated
// to the annotation's copy rather than dropped.
ZaSmartPtr<ZaDbObject> ZaDbLeader::subWblockClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const {
  if (primary) {
    ZaSmartPtr<ZaDbObject> annotation;
    const ZaDbObjectId id = leaderImpl()->m_annotation;
    if (!id.isNull() && id.openObject(annotation, ZaDb::kForRead) == eOk && annotation &&
        annotation->ownerId() == ownerId())
      (void)annotation->wblockClone(mapping, owner, true);
  }
  return ZaDbEntity::subWblockClone(mapping, owner, primary);
}
