// The spatial filter: one accumulator pass and one box comparison per
// primitive, then the call goes on whole to the output its box selects.
#include "gi/clip/GiSpatialFilterImpl.h"

#include "gi/conveyor/GiConveyorContext.h"
#include "gi/conveyor/GiEmptyGeometry.h"
#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"

namespace spatialfilter_detail {
// Stands for an output nobody has set. sendTo recognises it by its address and skips the call, so
// the same object has to be used throughout.
ZaGiEmptyGeometry g_nullGeometry;

ZaRxObjectPtr create() {
  return ZaRxObjectPtr(ZaRxObjectImpl<ZaGiSpatialFilterImpl, ZaGiSpatialFilter>::createObject().detach(),
                       kZaRxObjAttach);
}

// Minimum above maximum marks a box that holds nothing; the first point added replaces both.
// intersectExts reports such a box as disjoint.
ZaGeExtents3d emptyBox() { return {ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20)}; }
}  // namespace spatialfilter_detail

ZaGiEmptyGeometry& ZaGiSpatialFilter::kNullGeometry = spatialfilter_detail::g_nullGeometry;

ZA_DEFINE_MEMBERS_EX(ZaGiSpatialFilter, ZaRxObject, L"ZaGiSpatialFilter", spatialfilter_detail::create)

ZaGiSpatialFilterImpl::ZaGiSpatialFilterImpl()
    : m_pInsideGeom(&kNullGeometry), m_pIntersectsGeom(&kNullGeometry), m_pDisjointGeom(&kNullGeometry) {
  ZaSmartPtr<ZaGiExtAccum> accum = ZaGiExtAccum::createObject();
  if (accum.isNull()) throw ZaError(eNotInitializedYet);
  m_pExtAccum = accum;
  m_pExtAccum->input().addSourceNode(m_extAccumConnector);
}

ZaGiSpatialFilterImpl::~ZaGiSpatialFilterImpl() {
  releaseSources(m_sources);
  if (!m_pExtAccum.isNull()) m_pExtAccum->input().removeSourceNode(m_extAccumConnector);
}

ZaGiConveyorGeometry* ZaGiSpatialFilterImpl::optionalGeometry() {
  // A maximum below the minimum means no rectangle, while a rectangle of zero width is still
  // valid. With neither rectangle nor Z limit the filter is off, and null makes the sources bypass
  // it and feed the disjoint output directly.
  const bool validRect =
      m_filterExtents.maxPoint().x >= m_filterExtents.minPoint().x &&
      m_filterExtents.maxPoint().y >= m_filterExtents.minPoint().y;
  return m_clipLowerZ || m_clipUpperZ || validRect ? static_cast<ZaGiConveyorGeometry*>(this) : nullptr;
}

void ZaGiSpatialFilterImpl::relinkSources() {
  ZaGiConveyorGeometry* own = optionalGeometry();
  for (ZaGiConveyorOutput* source : m_sources) source->setDestGeometry(own ? *own : *m_pDisjointGeom);
}

void ZaGiSpatialFilterImpl::addSourceNode(ZaGiConveyorOutput& sourceNode) {
  noteSourceAdded(sourceNode);
  m_sources.append(&sourceNode);
  ZaGiConveyorGeometry* own = optionalGeometry();
  sourceNode.setDestGeometry(own ? *own : *m_pDisjointGeom);
}

void ZaGiSpatialFilterImpl::removeSourceNode(ZaGiConveyorOutput& sourceNode) {
  ZaGiConveyorOutputPtrArray::size_type i = 0;
  // An unknown source is ignored, so noteSourceRemoved runs just for those that were added.
  if (!m_sources.find(&sourceNode, i)) return;
  m_sources.removeAt(i);
  noteSourceRemoved(sourceNode);
}

void ZaGiSpatialFilterImpl::set(const ZaGeExtents2d& extents, bool bClipLowerZ, double dLowerZ, bool bClipUpperZ,
                                double dUpperZ) {
  m_filterExtents = extents;
  m_clipLowerZ = bClipLowerZ;
  m_lowerZ = dLowerZ;
  m_clipUpperZ = bClipUpperZ;
  m_upperZ = dUpperZ;
  // The new limits may switch the filter on or off, which changes where the sources must point.
  relinkSources();
}

void ZaGiSpatialFilterImpl::get(ZaGeExtents2d& extents, bool& bClipLowerZ, double& dLowerZ, bool& bClipUpperZ,
                                double& dUpperZ) const {
  extents = m_filterExtents;
  bClipLowerZ = m_clipLowerZ;
  // Unlike the flags suggest, the Z values are returned even when their limits are off.
  dLowerZ = m_lowerZ;
  bClipUpperZ = m_clipUpperZ;
  dUpperZ = m_upperZ;
}

bool ZaGiSpatialFilterImpl::isSimplifyOpt(std::uint32_t flag) const {
  return drawContext() && (drawContext()->drawContextFlags() & flag) != 0;
}

void ZaGiSpatialFilterImpl::setDrawContext(ZaGiConveyorContext* pDrawContext) {
  m_pExtAccum->setDrawContext(pDrawContext);
  ZaGiGeometrySimplifier::setDrawContext(pDrawContext);
}

void ZaGiSpatialFilterImpl::setDeviation(const ZaGeDoubleArray& deviations) {
  ZaGiGeometrySimplifier::setDeviation(deviations);
}

void ZaGiSpatialFilterImpl::setDeviation(const ZaGiDeviation* pDeviation) {
  ZaGiGeometrySimplifier::setDeviation(pDeviation);
}

int ZaGiSpatialFilterImpl::intersectExts(const ZaGeExtents3d& e) const {
  const ZaGePoint3d lo = e.minPoint(), hi = e.maxPoint();
  // Has to come first: an empty box, from 1e20 down to -1e20, would pass the comparisons below as
  // lying inside.
  if (hi.x < lo.x || hi.y < lo.y || hi.z < lo.z) return kDisjoint;
  const ZaGePoint2d rlo = m_filterExtents.minPoint(), rhi = m_filterExtents.maxPoint();
  // Without a rectangle X and Y count as inside and Z alone decides.
  const bool noRect = rhi.x < rlo.x || rhi.y < rlo.y;
  const bool xIn = noRect || (lo.x >= rlo.x && hi.x <= rhi.x), yIn = noRect || (lo.y >= rlo.y && hi.y <= rhi.y);
  const bool xOut = !noRect && (lo.x > rhi.x || hi.x < rlo.x), yOut = !noRect && (lo.y > rhi.y || hi.y < rlo.y);
  const bool zIn = (!m_clipLowerZ || lo.z >= m_lowerZ) && (!m_clipUpperZ || hi.z <= m_upperZ);
  const bool zOut = (m_clipLowerZ && hi.z < m_lowerZ) || (m_clipUpperZ && lo.z > m_upperZ);
  if (xIn && yIn && zIn) return kInside;
  // For a rectangle from 0 to 10 in X, a box from 2 to 10 is inside, 2 to 12 intersects and 11 to
  // 12 is disjoint, if Y and Z are inside. The test sees boxes, so a slanted line past a corner
  // can still count as intersecting.
  return xOut || yOut || zOut ? kDisjoint : kIntersects;
}

void ZaGiSpatialFilterImpl::sendTo(int where, const Replay& call) {
  ZaGiConveyorGeometry* dest = where == kInside ? m_pInsideGeom : where == kIntersects ? m_pIntersectsGeom
                                                                                       : m_pDisjointGeom;
  if (dest != &kNullGeometry) call(*dest);
}

// Makes the same call twice, first into the accumulator to measure it and then into the chosen
// output. The call must therefore be repeatable and leave its arguments unchanged.
void ZaGiSpatialFilterImpl::routeByExtents(const Replay& call) {
  // Without the reset the box would still include earlier primitives.
  m_pExtAccum->resetExtents(spatialfilter_detail::emptyBox());
  call(m_extAccumConnector.destGeometry());
  ZaGeExtents3d box = spatialfilter_detail::emptyBox();
  m_pExtAccum->getExtents(box);
  sendTo(intersectExts(box), call);
}
