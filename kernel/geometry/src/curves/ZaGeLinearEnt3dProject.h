// Projection of a straight 3D curve onto a plane along a direction, shared by
// the line, the segment and the ray.
#pragma once

#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/curves/ZaGeLinearEnt3dImpl.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/curves/ZaGePointEnt3d.h"
#include "geometry/curves/ZaGeRay3d.h"

/// The image of `impl` projected onto `plane` along `projDir`: a new point
/// entity when it runs along projDir, else `make`(image of origin, image of
/// origin + direction), a new curve of the same kind. Owned by the caller.
template <class Make>
ZaGeEntity3d* projectLinear(const ZaGeLinearEnt3dImpl& impl, const ZaGePlane& plane,
                            const ZaGeVector3d& projDir, const ZaGeTol& tol, Make make) {
  ZaGePoint3d origin;
  ZaGeVector3d direction;
  impl.get(origin, direction);
  // A direction parallel to the plane raises the point projection's error.
  const ZaGePoint3d p1 = origin.project(plane, projDir);
  const ZaGePoint3d p2 = (origin + direction).project(plane, projDir);
  if (p1.isEqualTo(p2, tol)) return new ZaGePosition3d(p1);
  return make(p1, p2);
}
