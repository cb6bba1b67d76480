// Extreme points of curves: the tight axis-aligned box of a curve piece.
#pragma once

#include "geometry/basics/ZaGePoint3d.h"

class ZaGeCurve3d;
class ZaGeInterval;

/// MINIMAL VERSION: a curve is sampled at 256 equal parameter steps (a
/// spline with at most 65536 knots also at its knots and at quarters of
/// each knot span) and every coordinate's local extremes are refined by a
/// golden-section search in the neighbouring steps (at most 100 steps
/// each), so an extreme between two samples that the samples do not show
/// is missed. Non-finite values
/// end the searches early and give a non-finite box, never a hang.
class ZaGeExtremaUtils {
 public:
  /// The smallest and largest coordinates of the curve over `range`, found
  /// to `tol` (a distance). A range not bounded on both sides throws the
  /// ZaGe::ErrorCondition 465 (eInfinite).
  static void findOrthoBoundingBox(const ZaGeCurve3d& curve, const ZaGeInterval& range, double tol,
                                   ZaGePoint3d& minPoint, ZaGePoint3d& maxPoint);
};
