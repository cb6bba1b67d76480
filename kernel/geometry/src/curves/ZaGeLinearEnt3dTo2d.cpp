// Conversion of the 3D line, segment and ray to their 2D twins: the image in
// the XY plane with the same parameterisation.
#include "geometry/basics/ZaGeHeap.h"
#include "geometry/curves/ZaGeLine2dImpl.h"
#include "geometry/curves/ZaGeLinearEnt3dImpl.h"

namespace {

// A new pooled 2D Impl of point and vector whose interval is `range`.
template <class Twin>
ZaGeEntity2dImpl* newTwin(const ZaGePoint2d& p, const ZaGeVector2d& v, const ZaGeInterval* range) {
  Twin* twin = geHeapNew<Twin>(p, v);
  if (range) twin->setInterval(*range);
  return twin;
}

}  // namespace

ZaGeEntity2dImpl* ZaGeLinearEnt3dImpl::convertTo2d(const ZaGeCurve3d&, bool, const ZaGeTol&) const {
  const ZaGePoint2d p(m_origin.x, m_origin.y);
  const ZaGeVector2d v(m_direction.x, m_direction.y);
  const ZaGeInterval range = ownInterval();
  if (range.isBounded()) return newTwin<ZaGeLineSeg2dImpl>(p, v, &range);
  if (v.isZeroLength(ZaGeContext::gTol)) return newTwin<ZaGeLineSeg2dImpl>(p, v, nullptr);
  if (range.isBoundedBelow() || range.isBoundedAbove()) return newTwin<ZaGeRay2dImpl>(p, v, &range);
  return newTwin<ZaGeLine2dImpl>(p, v, nullptr);
}
