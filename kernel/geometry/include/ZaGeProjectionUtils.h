// Closest points on analytic curves given in their own frames.
#pragma once

#include "ZaGeVector2d.h"

/// Static functions only.
class ZaGeProjectionUtils {
 public:
  /// The angle in [start, end] of the point of the ellipse
  /// (axes.x cos t, axes.y sin t) nearest to `point`. Stateless; no failure
  /// is reported (a zero semi-axis is the caller's to avoid).
  static double findEllipseClosestPoint(const ZaGeVector2d& axes, const ZaGeVector2d& point, double start,
                                        double end);
};
