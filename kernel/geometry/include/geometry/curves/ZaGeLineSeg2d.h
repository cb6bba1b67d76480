// The bounded 2D line segment.
#pragma once

#include "geometry/curves/ZaGeLinearEnt2d.h"

/// C(t) = point + t * direction over [lower, upper], [0, 1] when set from
/// two points. Its implementation object comes from the pool of
/// ZaGeLineSeg2dImpl; creation throws ZaError(eOutOfMemory) when no memory
/// is left.
class ZaGeLineSeg2d : public ZaGeLinearEnt2d {
 public:
  /// From (0, 0) to (1, 0).
  ZaGeLineSeg2d();
  ZaGeLineSeg2d(const ZaGeLineSeg2d& src);
  ZaGeLineSeg2d(const ZaGePoint2d& point, const ZaGeVector2d& vector);
  ZaGeLineSeg2d(const ZaGePoint2d& p, const ZaGePoint2d& q);

  ZaGeLineSeg2d& set(const ZaGePoint2d& point, const ZaGeVector2d& vector);
  ZaGeLineSeg2d& set(const ZaGePoint2d& p, const ZaGePoint2d& q);
  /// Tangent constructions: not implemented ("set").
  ZaGeLineSeg2d& set(const ZaGeCurve2d& curve1, const ZaGeCurve2d& curve2, double& param1, double& param2,
                     bool& success);
  ZaGeLineSeg2d& set(const ZaGeCurve2d& curve, const ZaGePoint2d& point, double& param, bool& success);
  /// Sets `line` to the perpendicular bisector (unit direction).
  void getBisector(ZaGeLine2d& line) const;
  /// The point at `fraction` of the parameter interval.
  ZaGePoint2d baryComb(double fraction) const;
  ZaGePoint2d startPoint() const;
  ZaGePoint2d endPoint() const;
  /// Copies the fields in place when both are segments, else takes a copy of
  /// `other`'s implementation object.
  ZaGeLineSeg2d& operator=(const ZaGeLineSeg2d& other);
};
