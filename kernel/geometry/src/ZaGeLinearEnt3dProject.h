// Projection of a straight 3D curve onto a plane along a direction, shared by
// the line, the segment and the ray.
#pragma once

#include "ZaGeIntersectionUtils.h"
#include "ZaGeLine3d.h"
#include "ZaGeLineSeg3d.h"
#include "ZaGeLinearEnt3dImpl.h"
#include "ZaGePlane.h"
#include "ZaGePointEnt3d.h"
#include "ZaGeRay3d.h"

namespace ZaGeLinearProjection {

/// `point` moved along `dir` onto `plane`. A direction parallel to the plane
/// calls the error hook with eInvalidAxis; if the hook returns, the result
/// is the intersection if any, else (0, 0, 0).
inline ZaGePoint3d projectPoint(const ZaGePoint3d& point, const ZaGePlane& plane,
                                const ZaGeVector3d& dir) {
  if (plane.normal().isPerpendicularTo(dir, ZaGeContext::gTol)) GE_ERROR(eInvalidAxis);
  ZaGePoint3d result;
  bool inPlane = false;
  ZaGeIntersectionUtils::intersectLinePlane(plane.pointOnPlane(), plane.normal(), point, dir,
                                            inPlane, result, ZaGeContext::gTol);
  return result;
}

}  // namespace ZaGeLinearProjection

/// The image of `impl` projected onto `plane` along `projDir`: a new point
/// entity when it runs along projDir, else `make`(image of origin, image of
/// origin + direction), a new curve of the same kind. Owned by the caller.
template <class Make>
ZaGeEntity3d* projectLinear(const ZaGeLinearEnt3dImpl& impl, const ZaGePlane& plane,
                            const ZaGeVector3d& projDir, const ZaGeTol& tol, Make make) {
  using ZaGeLinearProjection::projectPoint;
  ZaGePoint3d origin;
  ZaGeVector3d direction;
  impl.get(origin, direction);
  const ZaGePoint3d p1 = projectPoint(origin, plane, projDir);
  const ZaGePoint3d p2 = projectPoint(origin + direction, plane, projDir);
  if (p1.isEqualTo(p2, tol)) return new ZaGePosition3d(p1);
  return make(p1, p2);
}
