// Conversion of the 3D circular and elliptical arcs to 2D: the image of the
// arc in the XY plane, seen from above.
#include <memory>

#include "geometry/arcs/ZaGeCircArc2dImpl.h"
#include "geometry/arcs/ZaGeCircArc3dImpl.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/arcs/ZaGeEllipArc2dImpl.h"
#include "geometry/arcs/ZaGeEllipArc3dImpl.h"
#include "geometry/curves/ZaGeLine2dImpl.h"
#include "geometry/surfaces/ZaGePlane.h"

namespace {

ZaGePoint2d flat(const ZaGePoint3d& p) { return ZaGePoint2d(p.x, p.y); }
ZaGeVector2d flat(const ZaGeVector3d& v) { return ZaGeVector2d(v.x, v.y); }

// The fields of a 3D arc lying parallel to XY copied without z.
template <class Arc2d>
ZaGeEntity2dImpl* flatArc(const EllipImpl<ZaGeEllip3dTraits>& arc) {
  Arc2d* result = geHeapNew<Arc2d>();
  result->m_center = flat(arc.m_center);
  result->m_majorAxis = flat(arc.m_majorAxis);
  result->m_minorAxis = flat(arc.m_minorAxis);
  result->setMjrRadius(arc.getMjrRadius());
  result->m_minorRadius = arc.m_minorRadius;
  result->m_startParam = arc.m_startParam;
  result->m_endParam = arc.m_endParam;
  result->m_angleOffset = arc.m_angleOffset;
  return result;
}

// The 2D segment from the curve's point at 0 to its point at 1.
ZaGeEntity2dImpl* flatSegment(const ZaGeCurve3d& curve) {
  ZaGeLineSeg2dImpl* seg = geHeapNew<ZaGeLineSeg2dImpl>();
  seg->set(flat(curve.evalPoint(0.0)), flat(curve.evalPoint(1.0)));
  return seg;
}

}  // namespace

ZaGeEntity2dImpl* ZaGeEllipArc3dImpl::convertTo2d(const ZaGeCurve3d&, bool, const ZaGeTol&) const {
  const ZaGeVector3d n = normal();
  const bool edgeOn = n.isPerpendicularTo(ZaGeVector3d::kZAxis, ZaGeContext::gTol);
  if (!edgeOn && n.isParallelTo(ZaGeVector3d::kZAxis, ZaGeContext::gTol)) return flatArc<ZaGeEllipArc2dImpl>(*this);
  const std::unique_ptr<ZaGeEntity3d> image(orthoProject(ZaGePlane::kXYPlane, ZaGeContext::gTol));
  if (!image) return nullptr;
  if (!edgeOn && image->type() == ZaGe::kEllipArc3d) {
    const auto* arc = static_cast<const ZaGeEllipArc3dImpl*>(ZaGeEntity3dImpl::getImpl(image.get()));
    return flatArc<ZaGeEllipArc2dImpl>(*arc);
  }
  // An image that is no elliptical arc can only be the flat segment.
  if (image->type() == ZaGe::kLineSeg3d) return flatSegment(static_cast<const ZaGeCurve3d&>(*image));
  return nullptr;
}

ZaGeEntity2dImpl* ZaGeCircArc3dImpl::convertTo2d(const ZaGeCurve3d& curve, bool keepParam,
                                                  const ZaGeTol& tol) const {
  if (normal().isParallelTo(ZaGeVector3d::kZAxis, ZaGeContext::gTol)) return flatArc<ZaGeCircArc2dImpl>(*this);
  ZaGeEllipArc3dImpl equal;
  equal.set(*this);
  return equal.convertTo2d(curve, keepParam, tol);
}
