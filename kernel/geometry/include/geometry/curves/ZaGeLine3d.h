// The infinite 3D line.
#pragma once

#include "geometry/curves/ZaGeLinearEnt3d.h"

/// An infinite straight line through a point along a vector; its parameter
/// is unbounded and the point at t is point + t * vector. Construction takes
/// the implementation from its pool (ZaError(eOutOfMemory) when exhausted);
/// setting an interval is not implemented for lines.
class ZaGeLine3d : public ZaGeLinearEnt3d {
 public:
  ZaGeLine3d();
  ZaGeLine3d(const ZaGeLine3d& other);
  ZaGeLine3d(const ZaGePoint3d& point, const ZaGeVector3d& vector);
  ZaGeLine3d(const ZaGePoint3d& point1, const ZaGePoint3d& point2);
  /// Takes ownership of `impl`.
  explicit ZaGeLine3d(ZaGeEntity3dImpl* impl);

  ZA_GE_LINEAR_MOTIONS(ZaGeLine3d)
  /// A new line owned by the caller.
  ZaGeLine3d* copy() const;
  ZaGeLine3d& operator=(const ZaGeLine3d& other);

  ZaGeLine3d& set(const ZaGePoint3d& point, const ZaGeVector3d& vector);
  ZaGeLine3d& set(const ZaGePoint3d& point1, const ZaGePoint3d& point2);

  /// The coordinate axes through the origin.
  static const ZaGeLine3d kXAxis;
  static const ZaGeLine3d kYAxis;
  static const ZaGeLine3d kZAxis;
};
