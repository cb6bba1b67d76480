// The half-infinite 3D ray.
#pragma once

#include "geometry/curves/ZaGeLinearEnt3d.h"

/// A ray from a point along a vector: the points with parameter t >= 0, or
/// after reverseParam those with t <= its bound. Construction takes the
/// implementation from its pool (ZaError(eOutOfMemory) when exhausted).
class ZaGeRay3d : public ZaGeLinearEnt3d {
 public:
  ZaGeRay3d();
  ZaGeRay3d(const ZaGeRay3d& other);
  ZaGeRay3d(const ZaGePoint3d& point, const ZaGeVector3d& vector);
  ZaGeRay3d(const ZaGePoint3d& point1, const ZaGePoint3d& point2);

  ZA_GE_LINEAR_MOTIONS(ZaGeRay3d)
  /// A new ray owned by the caller.
  ZaGeRay3d* copy() const;
  ZaGeRay3d& operator=(const ZaGeRay3d& other);

  ZaGeRay3d& set(const ZaGePoint3d& point, const ZaGeVector3d& vector);
  ZaGeRay3d& set(const ZaGePoint3d& point1, const ZaGePoint3d& point2);
};
