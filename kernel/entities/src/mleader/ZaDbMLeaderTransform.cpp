// A multileader moved, turned, uniformly scaled or mirrored: every context
// (the default one and, for an annotative multileader, each per-scale
// record) takes the matrix; and its explode into plain entities through
// the explode vectorizer.
#include <cmath>

#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/entity/ZaDbUtils.h"
#include "entities/explode/ZaGiDrawObjectForExplodeVariants.h"
#include "entities/mleader/ZaDbMLeader.h"

namespace ZaDbMLeaderTransformDetail {
ZaGeVector3d turned(ZaGeVector3d v, const ZaGeMatrix3d& m) {
  v.transformBy(m);
  return v.length() > 1e-12 ? v.normal() : v;
}

void transformRoot(ML_LeaderRoot& r, const ZaGeMatrix3d& m, double s) {
  r.m_lastLeaderPoint.transformBy(m);
  if (std::fabs(r.m_landingDistance) > 1e-10) {
    ZaGeVector3d d = r.m_doglegDirection * r.m_landingDistance;
    d.transformBy(m);
    r.m_landingDistance = d.length();
    r.m_doglegDirection = d.length() > 1e-12 ? d.normal() : ZaGeVector3d();
  } else {
    r.m_doglegDirection = turned(r.m_doglegDirection, m);
  }
  for (ZaGePoint3d& p : r.m_breakStartPoints) p.transformBy(m);
  for (ZaGePoint3d& p : r.m_breakEndPoints) p.transformBy(m);
  for (ML_Leader& l : r.m_leaderLines) {
    for (ZaGePoint3d& p : l.m_points) p.transformBy(m);
    for (ZaDbMLeaderBreaks::BreakInfo& b : l.m_breaks) {
      for (ZaGePoint3d& p : b.m_startPoints) p.transformBy(m);
      for (ZaGePoint3d& p : b.m_endPoints) p.transformBy(m);
    }
    l.m_arrowSize *= s;
    l.m_doglegLength *= s;
  }
}

/// A text that a mirror would turn round keeps reading forwards: its
/// direction is turned back and its alignment swaps sides.
void transformText(MLContent_Text& t, const ZaGeMatrix3d& m) {
  t.m_location.transformBy(m);
  const ZaGeVector3d n = turned(t.m_normal, m);
  ZaGeVector3d d = turned(t.m_direction, m);
  const bool mirrored = m.det() < 0.0 && n.isEqualTo(t.m_normal);
  if (mirrored) {
    d = -d;
    if (t.m_alignment == 1 || t.m_alignment == 3) t.m_alignment = std::int16_t(4 - t.m_alignment);
  }
  t.m_normal = n;
  t.m_direction = d;
  t.m_columnWidth *= m.scale();
  t.m_width *= m.scale();
  t.m_height *= m.scale();
}

void transformBlock(MLContent_Block& b, const ZaGeMatrix3d& m) {
  b.m_location.transformBy(m);
  b.m_normal = turned(b.m_normal, m);
  b.m_transform = m * b.m_transform;
  ZaGeVector3d x = ZaGeVector3d::kXAxis;
  x.transformBy(ZaGeMatrix3d::planeToWorld(b.m_normal));
  ZaGeVector3d along(b.m_transform[0][0], b.m_transform[1][0], b.m_transform[2][0]);
  if (along.length() > 1e-12) b.m_rotation = x.angleTo(along, b.m_normal);
  const double s = m.scale();
  b.m_scale3d = ZaGeScale3d(b.m_scale3d.sx * s, b.m_scale3d.sy * s, b.m_scale3d.sz * s);
}

void transformContext(ZaDbMLeaderAnnotContextImpl& c, const ZaGeMatrix3d& m) {
  const double s = m.scale();
  for (ML_LeaderRoot& r : c.m_leaderRoots) transformRoot(r, m, s);
  c.m_contentBasePoint.transformBy(m);
  c.m_planeOrigin.transformBy(m);
  c.m_planeXAxis = turned(c.m_planeXAxis, m);
  c.m_planeYAxis = turned(c.m_planeYAxis, m);
  c.m_textHeight *= s;
  c.m_arrowSize *= s;
  c.m_landingGap *= s;
  if (auto* t = dynamic_cast<MLContent_Text*>(c.getContent(ZaDbMLeaderStyle::kMTextContent))) {
    transformText(*t, m);
    if (m.det() < 0.0) c.m_planeXAxis = -c.m_planeXAxis;
  }
  if (auto* b = dynamic_cast<MLContent_Block*>(c.getContent(ZaDbMLeaderStyle::kBlockContent))) transformBlock(*b, m);
  c.updatePlane();
}
}  // namespace ZaDbMLeaderTransformDetail

void ZaDbMLeaderImpl::transformBy(const ZaGeMatrix3d& m) {
  using namespace ZaDbMLeaderTransformDetail;
  const double s = m.scale();
  if (std::fabs(s - 1.0) > 1e-10) setOverride(ZaDbMLeader::kScale, true);
  m_doglegLength *= s;
  transformContext(m_defaultContext, m);
  ZaDbObjectContextDataManager* manager = contextDataManager();
  ZaDbContextDataSubManager* store =
      manager ? manager->getSubManager(ZaDbFileLiterals::kAnnotationScalesCollection) : nullptr;
  if (!m_enableAnnotationScale || !store) return;
  for (ZaDbObjectContextDataIterator it(store); !it.done(); it.next()) {
    ZaSmartPtr<ZaDbMLeaderObjectContextData> data = ZaDbMLeaderObjectContextData::cast(it.contextData().get());
    if (data && ZaDbMLeaderObjectContextData::getImpl(data.get()) != &m_defaultContext)
      transformContext(*ZaDbMLeaderObjectContextData::getImpl(data.get()), m);
  }
}

ZaResult ZaDbMLeader::subTransformBy(const ZaGeMatrix3d& m) {
  assertWriteEnabled();
  if (!m.isUniScaledOrtho()) return eCannotScaleNonUniformly;
  mleaderImpl()->transformBy(m);
  xDataTransformBy(m);
  return eOk;
}

ZaResult ZaDbMLeader::subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const {
  assertReadEnabled();
  if (!m.isUniScaledOrtho()) return eExplodeBeforeTransform;
  ZaSmartPtr<ZaDbMLeader> clone = ZaDbMLeader::cast(this->clone().get());
  if (!clone) return eNotApplicable;
  clone->mleaderImpl()->transformBy(m);
  clone->xDataTransformBy(m);
  copy = ZaSmartPtr<ZaDbEntity>(clone.get());
  return eOk;
}

ZaResult ZaDbMLeader::subMoveGripPointsAt(const ZaArray<int>& indices, const ZaGeVector3d& offset) {
  ZaDbMLeaderImpl* impl = mleaderImpl();
  impl->m_recomputeFlags |= 0x1u;
  ZaResult result = eOk;
  try {
    result = ZaDbEntity::subMoveGripPointsAt(indices, offset);
  } catch (...) {
    impl->m_recomputeFlags &= ~0x1u;
    throw;
  }
  impl->m_recomputeFlags &= ~0x1u;
  if (result == eOk)
    impl->adjustByTextAngleType(this, impl->getCurContextData(this, nullptr), impl->m_textAngleType,
                                impl->m_enableDogleg);
  return result;
}

ZaResult ZaDbMLeader::getPlane(ZaGePlane& plane) const {
  assertReadEnabled();
  const ZaDbMLeaderAnnotContextImpl* c = mleaderImpl()->getCurContextData(this, nullptr);
  plane = c->m_plane;
  return eOk;
}

// The pieces the drawing makes: the MText or block reference, the leader
// lines, their arrow heads and the landings.
ZaResult ZaDbMLeader::subExplode(ZaArray<ZaRxObjectPtr>& pieces) const {
  assertReadEnabled();
  ZaStaticRxObject<ZaGiDrawObjectForExplodeLeader> explode;
  return explode.explode(this, pieces);
}
