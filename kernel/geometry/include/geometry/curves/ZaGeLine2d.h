// The infinite 2D line through a point along a direction, and the two
// coordinate axes as shared constant lines.
#pragma once

#include "geometry/curves/ZaGeLinearEnt2d.h"

/// C(t) = point + t * direction over the whole parameter line. Its
/// implementation object comes from the pool of ZaGeLine2dImpl; creation
/// throws ZaError(eOutOfMemory) when no memory is left.
class ZaGeLine2d : public ZaGeLinearEnt2d {
 public:
  /// Through (0, 0) along (1, 0).
  ZaGeLine2d();
  ZaGeLine2d(const ZaGeLine2d& src);
  ZaGeLine2d(const ZaGePoint2d& point, const ZaGeVector2d& vector);
  ZaGeLine2d(const ZaGePoint2d& p, const ZaGePoint2d& q);
  /// Adopts `impl` (the constant axes use it).
  explicit ZaGeLine2d(ZaGeEntity2dImpl* impl);

  /// The x axis and the y axis; shared by every user, treat them as constant.
  static const ZaGeLine2d kXAxis;
  static const ZaGeLine2d kYAxis;

  ZaGeLine2d& set(const ZaGePoint2d& point, const ZaGeVector2d& vector);
  ZaGeLine2d& set(const ZaGePoint2d& p, const ZaGePoint2d& q);
  /// Copies the fields in place when both are lines, else takes a copy of
  /// `other`'s implementation object.
  ZaGeLine2d& operator=(const ZaGeLine2d& other);
};
