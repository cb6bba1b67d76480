// The half-infinite 2D ray.
#pragma once

#include "geometry/curves/ZaGeLinearEnt2d.h"

/// C(t) = point + t * direction from its bounding parameter onwards (or up
/// to it, once reversed). Its implementation object comes from the pool of
/// ZaGeRay2dImpl; creation throws ZaError(eOutOfMemory) when no memory is
/// left.
class ZaGeRay2d : public ZaGeLinearEnt2d {
 public:
  /// From (0, 0) along (1, 0).
  ZaGeRay2d();
  ZaGeRay2d(const ZaGeRay2d& src);
  ZaGeRay2d(const ZaGePoint2d& point, const ZaGeVector2d& vector);
  ZaGeRay2d(const ZaGePoint2d& p, const ZaGePoint2d& q);

  ZaGeRay2d& set(const ZaGePoint2d& point, const ZaGeVector2d& vector);
  ZaGeRay2d& set(const ZaGePoint2d& p, const ZaGePoint2d& q);
  /// Copies the fields in place when both are rays, else takes a copy of
  /// `other`'s implementation object.
  ZaGeRay2d& operator=(const ZaGeRay2d& other);
};
