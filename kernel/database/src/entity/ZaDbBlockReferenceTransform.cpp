// Moving, rotating, mirroring and uniformly scaling a block reference by
// changing its placement, and its transformed copy.
#include <cmath>

#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/annotation/ZaDbObjectContextData.h"
#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "runtime/rx/ZaError.h"

namespace {
// Applies a matrix to a block reference by rewriting its position, normal, scale and rotation
// rather than keeping the matrix. The in-place transform and the transformed copy accept only
// uniformly scaled orthogonal matrices. Both move the placements held per annotation scale before
// the reference's own, because those placements are rebuilt under the normal that is still in
// force. The extents join the block's box, carried through the block transform, with the boxes of
// the visible attributes.
constexpr double kBlkRefXfPi = 3.141592653589793;

// Removes rounding noise from a unit scale: 1.000000004 becomes exactly 1, while 1.001 stays as it
// is.
double zaDbBlkRefUnitSnap(double v) { return std::fabs(v - 1.0) <= 1e-8 ? 1.0 : v; }
}  // namespace

namespace zadb_blkref_xform {
/// The block transform of one scale's placement under the reference's
/// normal: T(position) R(rotation) P(normal) S(scale) T(-base point).
ZaGeMatrix3d placementTransform(const ZaDbBlkRefObjectContextData* data, const ZaGeVector3d& normal,
                                const ZaDbBlockTableRecord* block) {
  ZaGeMatrix3d m = ZaGeMatrix3d::planeToWorld(normal) * ZaGeMatrix3d(data->scaleFactors());
  m.preMultBy(ZaGeMatrix3d::rotation(data->rotation(), normal, ZaGePoint3d::kOrigin));
  // The translation is set after the rotation and before the base point is taken off; setting it
  // last would overwrite the base point's share. With base point (1,0,0), scale 2 and position
  // (10,0,0) on a plain Z normal, block point (1,0,0) lands on (10,0,0).
  m.setTranslation((ZaGeMatrix3d::planeToWorld(normal) * data->positionInEcs()).asVector());
  if (block && !block->origin().isEqualTo(ZaGePoint3d::kOrigin))
    m.postMultBy(ZaGeMatrix3d::translation(-block->origin().asVector()));
  return m;
}
}  // namespace zadb_blkref_xform

ZaGeMatrix3d ZaDbBlockReferenceImpl::blockTransform(const ZaDbBlkRefObjectContextData* data) const {
  if (!data) return blockTransform();
  ZaSmartPtr<ZaDbBlockTableRecord> block = getBlock();
  return zadb_blkref_xform::placementTransform(data, m_normal, block.get());
}

// Reads m_normal for the old placements and leaves it unchanged, so callers must run this before
// they change the normal.
void ZaDbBlockReferenceImpl::transformAnnotationData(const ZaGeMatrix3d& m) {
  ZaDbObjectContextDataManager* manager = contextDataManager();
  ZaDbContextDataSubManager* scales =
      manager ? manager->getSubManager(ZaDbFileLiterals::kAnnotationScalesCollection) : nullptr;
  if (!scales) return;
  ZaSmartPtr<ZaDbBlockTableRecord> block = getBlock();
  for (ZaDbContextDataSubManager::Entry& entry : scales->entries()) {
    auto* data = dynamic_cast<ZaDbBlkRefObjectContextData*>(entry.second.get());
    if (!data) continue;
    const ZaGeMatrix3d b = m * zadb_blkref_xform::placementTransform(data, m_normal, block.get());
    ZaGeVector3d normal;
    ZaGePoint3d position;
    ZaGeScale3d scale;
    double rotation = 0.0;
    decompTransform(normal, position, scale, rotation, b, block.get());
    // The position goes into the plane of the normal just decomposed, not of m_normal, which is
    // still the old one.
    data->setPositionInEcs(ZaGeMatrix3d::worldToPlane(normal) * position);
    data->setRotation(rotation);
    data->setScaleFactors(scale);
  }
}

ZaResult ZaDbBlockReference::subTransformBy(const ZaGeMatrix3d& m) {
  if (!m.isUniScaledOrtho()) return eCannotScaleNonUniformly;
  assertWriteEnabled();
  ZaDbBlockReferenceImpl* r = refImpl();
  r->transformAnnotationData(m);
  const ZaGeScale3d s = r->m_scale;
  ZaGeVector3d x(s.sx, 0, 0), y(0, s.sy, 0), z(0, 0, s.sz);
  // Only X carries the rotation, since the new angle is read from it; Y and Z serve for their
  // lengths alone.
  if (std::fabs(r->m_rotation) > 1e-10) x.set(std::cos(r->m_rotation) * s.sx, std::sin(r->m_rotation) * s.sx, 0);
  ZaGeMatrix3d t = m * ZaGeMatrix3d::planeToWorld(r->m_normal);
  x = t * x;
  y = t * y;
  z = t * z;
  ZaGeScale3d n(zaDbBlkRefUnitSnap(x.length()), zaDbBlkRefUnitSnap(y.length()), zaDbBlkRefUnitSnap(z.length()));
  // Lengths lose the sign, so the old signs of Y and Z are put back here; X is settled with the
  // mirror test below.
  if (s.sy <= 0) n.sy = -n.sy;
  if (s.sz <= 0) n.sz = -n.sz;
  r->m_position = m * r->m_position;
  r->m_normal = (m * r->m_normal).normal();
  // Needs the new normal, because the angle is measured in the plane the reference ends up in.
  ZaGeVector3d xPlane = ZaGeMatrix3d::worldToPlane(r->m_normal) * x;
  double rotation = std::atan2(xPlane.y, xPlane.x);
  double d = m.det();
  // A mirror turns into a negative X scale.
  if ((s.sx > 0 && d < 0) || (s.sx <= 0 && d >= 0)) {
    // The X vector points backwards here, so half a turn is added and the sign moves to the scale.
    // Mirroring X with scale 1 and rotation 0 gives an angle of pi, then 2 pi, which wraps to 0
    // with X scale -1.
    rotation += kBlkRefXfPi;
    n.sx = -n.sx;
  }
  if (rotation < 0) rotation += 2 * kBlkRefXfPi;
  if (rotation >= 2 * kBlkRefXfPi) rotation -= 2 * kBlkRefXfPi;
  r->m_scale = n;
  r->m_rotation = rotation;
  for (auto it = r->newIterator(true, true); !it->done(); it->step(true, true))
    if (ZaSmartPtr<ZaDbEntity> attribute = it->entity(ZaDb::kForWrite, false)) attribute->transformBy(m);
  xDataTransformBy(m);
  return eOk;
}

ZaResult ZaDbBlockReference::subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const {
  if (!m.isScaledOrtho()) return eInvalidInput;
  if (!m.isUniScaledOrtho()) return eCannotScaleNonUniformly;
  assertReadEnabled();
  ZaSmartPtr<ZaDbBlockReference> c = ZaDbBlockReference::cast(clone().get());
  if (!c) return eNotApplicable;
  // Works on the clone while its normal is still the source's; setBlockTransform has to come
  // after.
  c->refImpl()->transformAnnotationData(m);
  ZaResult result = c->setBlockTransform(m * c->blockTransform());
  if (result != eOk) return result;
  c->xDataTransformBy(m);
  copy = c;
  return eOk;
}

// Widens the caller's box instead of replacing it, and succeeds once the block or at least one
// attribute has added something.
ZaResult ZaDbBlockReference::subGetGeomExtents(ZaGeExtents3d& extents) const {
  assertReadEnabled();
  ZaResult result = eInvalidExtents;
  ZaDbBlockReferenceImpl* r = refImpl();
  if (ZaSmartPtr<ZaDbBlockTableRecord> block = r->getBlock()) {
    if (block->xrefStatus() > 3) return ZaDbEntity::subGetGeomExtents(extents);
    ZaGeExtents3d inner;
    if (block->getGeomExtents(inner) == eOk) {
      // The record's extents are relative to its base point, which the
      // block transform takes off the block's coordinates.
      inner.transformBy(r->blockTransform() * ZaGeMatrix3d::translation(block->origin().asVector()));
      extents.addExt(inner);
      result = eOk;
    }
  }
  // Attributes lie in world coordinates already, so their boxes are added without the block
  // transform.
  for (auto it = r->newIterator(true, true); !it->done(); it->step(true, true)) {
    ZaSmartPtr<ZaDbEntity> attribute = it->entity(ZaDb::kForRead, false);
    ZaGeExtents3d one;
    if (!attribute || attribute->visibility() != ZaDb::kVisible || attribute->getGeomExtents(one) != eOk) continue;
    extents.addExt(one);
    result = eOk;
  }
  return result;
}
