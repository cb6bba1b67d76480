// Where a spatial filter's clip volume lies (its box in the owning
// reference's current coordinates, whether it meets a box of the block),
// and the boundary taken from a polyline.
#include "database/database/ZaDbEntitiesServices.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbSpatialFilter.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/ZaError.h"

namespace zadb_spatialfilter {
ZaSmartPtr<ZaDbBlockReference> owningReference(const ZaDbObject* filter);

/// The owning reference's current block transform; the identity for a
/// filter held elsewhere.
ZaGeMatrix3d currentBlockTransform(const ZaDbObject* filter) {
  ZaSmartPtr<ZaDbBlockReference> ref = owningReference(filter);
  return ref ? ref->blockTransform() : ZaGeMatrix3d();
}

/// The clip extents with the z range from `back` to `front`.
ZaGeExtents3d withDepth(const ZaGeExtents3d& clip, double back, double front) {
  ZaGeExtents3d box;
  box.set(ZaGePoint3d(clip.minPoint().x, clip.minPoint().y, back), ZaGePoint3d(clip.maxPoint().x, clip.maxPoint().y, front));
  return box;
}
}  // namespace zadb_spatialfilter

void ZaDbSpatialFilter::queryBounds(ZaGeExtents3d& extents) const {
  assertReadEnabled();
  const ZaDbSpatialFilterImpl* r = filterImpl();
  const ZaGeMatrix3d current = zadb_spatialfilter::currentBlockTransform(this);
  constexpr double kFar = 1e10;
  extents = zadb_spatialfilter::withDepth(r->clipExtents(), r->m_bClippingBack ? r->m_dBackClipZ : -kFar,
                                          r->m_bClippingFront ? r->m_dFrontClipZ : kFar);
  extents.transformBy(r->safeClipMatrix().inverse());
  extents.transformBy(current * r->safeInverseBlockMatrix());
}

bool ZaDbSpatialFilter::clipVolumeIntersectsExtents(const ZaGeExtents3d& extents) const {
  assertReadEnabled();
  const ZaDbSpatialFilterImpl* r = filterImpl();
  constexpr double kAll = ZaDbSpatialFilterImpl::kNoClip;
  const ZaGeExtents3d clip = zadb_spatialfilter::withDepth(r->clipExtents(), -kAll, kAll);
  ZaGeExtents3d box = extents;
  box.transformBy(r->safeClipMatrix() * r->safeInverseBlockMatrix().inverse());
  return !clip.isDisjoint(box);
}

ZaResult ZaDbSpatialFilter::generateClipBoundaryFromPline(const ZaDbObjectId& polylineId) {
  assertWriteEnabled();
  const ZaDbSpatialFilterImpl* r = filterImpl();
  const ZaGeMatrix3d current = zadb_spatialfilter::currentBlockTransform(this);
  const ZaGeMatrix3d toClip = r->safeClipMatrix() * (current * r->safeInverseBlockMatrix()).inverse();
  ZaRxModulePtr module = zarxLoadApp(L"KV_DbEntities");
  auto* services = dynamic_cast<ZaDbEntitiesServices*>(module.get());
  if (!services) return eNotImplementedYet;
  ZaGePoint2dArray points;
  const ZaResult result = services->GenerateClipBoundaryFromPline(polylineId, points, toClip, ZaGePoint2dArray());
  if (result != eOk) return result;
  // Only the boundary changes: the clip space the points were made in,
  // the clips that are on and the enabled flag stay as they are.
  const double front = r->m_bClippingFront ? r->m_dFrontClipZ : ZaDbSpatialFilterImpl::kNoClip;
  const double back = r->m_bClippingBack ? r->m_dBackClipZ : ZaDbSpatialFilterImpl::kNoClip;
  setDefinition(points, r->safeClipMatrix(), front, back, r->m_enabled);
  return eOk;
}
