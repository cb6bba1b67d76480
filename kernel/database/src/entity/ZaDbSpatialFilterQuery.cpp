// Where a spatial filter's clip volume lies (its box in the owning
// reference's current coordinates, whether it meets a box of the block),
// and the boundary taken from a polyline.
#include <optional>

#include "database/database/ZaDbEntitiesServices.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbSpatialFilter.h"
#include "database/indexes/ZaSiVolume.h"
#include "geometry/basics/ZaGeContext.h"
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

/// What getVolume gives: eye, target, up and field.
struct ClipView {
  ZaGePoint3d from, to;
  ZaGeVector3d up;
  ZaGeVector2d field;
};

/// The pyramid from the eye of `view` through its field, brought by `m`
/// from the block's definition coordinates into clip space; none when the
/// eye sits on the target or looks along the up direction.
std::optional<ZaSi::Volume> perspectiveVolume(ClipView view, const ZaGeMatrix3d& m) {
  view.from = m * view.from;
  view.to = m * view.to;
  view.up.transformBy(m);
  view.field.x *= m.getCsXAxis().length();
  view.field.y *= m.getCsYAxis().length();
  ZaGeVector3d dir = view.from - view.to;
  const double dist = dir.length();
  ZaGe::ErrorCondition upOk, dirOk, rightOk;
  view.up.normalize(ZaGeContext::gTol, upOk);
  dir.normalize(ZaGeTol(1e-300), dirOk);
  ZaGeVector3d right = view.up.crossProduct(dir);
  right.normalize(ZaGeContext::gTol, rightOk);
  if (upOk != ZaGe::kConditionOk || dirOk != ZaGe::kConditionOk || rightOk != ZaGe::kConditionOk) return {};
  const double fovY = ZaSi::Volume::fovFromPlane(view.field.y, dist);
  const double fovX = ZaSi::Volume::fovFromPlane(view.field.x, dist);
  std::optional<ZaSi::Volume> volume;
  volume.emplace(view.from, dir, view.up, right, fovX, fovY, false, false, false, 0.01, false, 1.0);
  return volume;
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

void ZaDbSpatialFilter::setPerspectiveCamera(const ZaGePoint3d& camera) {
  assertReadEnabled();
  ZaDbSpatialFilterImpl* r = filterImpl();
  r->m_hasPerspectiveCamera = true;
  r->m_perspectiveCamera = camera;
}

bool ZaDbSpatialFilter::hasPerspectiveCamera() const {
  assertReadEnabled();
  return filterImpl()->m_hasPerspectiveCamera;
}

void ZaDbSpatialFilter::getVolume(ZaGePoint3d& from, ZaGePoint3d& to, ZaGeVector3d& up,
                                  ZaGeVector2d& viewField) const {
  assertReadEnabled();
  const ZaDbSpatialFilterImpl* r = filterImpl();
  ZaGeExtents3d e = r->clipExtents();
  e.transformBy(r->safeClipMatrix().inverse());
  const ZaGePoint3d &lo = e.minPoint(), &hi = e.maxPoint();
  const ZaGePoint3d middle(lo.x + 0.5 * (hi.x - lo.x), lo.y + 0.5 * (hi.y - lo.y), 0.0);
  ZaGePoint3d origin;
  ZaGeVector3d x, y, z;
  r->m_xInverseBlockRefXForm.getCoordSystem(origin, x, y, z);
  to = r->m_xInverseBlockRefXForm * middle;
  from = r->m_hasPerspectiveCamera ? r->m_perspectiveCamera : to - z;
  up = y;
  viewField.set((hi.x - lo.x) * x.length(), (hi.y - lo.y) * y.length());
}

bool ZaDbSpatialFilter::clipVolumeIntersectsExtents(const ZaGeExtents3d& extents) const {
  assertReadEnabled();
  const ZaDbSpatialFilterImpl* r = filterImpl();
  constexpr double kAll = ZaDbSpatialFilterImpl::kNoClip;
  const ZaGeExtents3d clip = zadb_spatialfilter::withDepth(r->clipExtents(), -kAll, kAll);
  const ZaGeMatrix3d toClip = r->safeClipMatrix() * r->safeInverseBlockMatrix().inverse();
  ZaGeExtents3d box = extents;
  box.transformBy(toClip);
  if (!r->m_hasPerspectiveCamera) return !clip.isDisjoint(box);
  zadb_spatialfilter::ClipView view;
  getVolume(view.from, view.to, view.up, view.field);
  const std::optional<ZaSi::Volume> volume = zadb_spatialfilter::perspectiveVolume(view, toClip);
  // A camera that gives no pyramid leaves the prism to answer.
  if (!volume) return !clip.isDisjoint(box);
  return volume->intersects(box, false, ZaGeContext::gTol);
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
