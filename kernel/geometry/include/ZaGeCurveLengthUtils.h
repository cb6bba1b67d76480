// Arc lengths of curves and the parameter at a given arc length.
#pragma once

class ZaGeCurve3dImpl;

/// MINIMAL VERSION: the 3D forms only (the 2D forms come with the 2D curve
/// implementations).
class ZaGeCurveLengthUtils {
 public:
  /// The integral of the speed over [from, to] (negative when to < from) by
  /// ZaGeNmFunc::gauss with relative tolerance `tol` and a budget of 500000
  /// speed evaluations; `converged` tells whether the tolerance was met.
  static double length(const ZaGeCurve3dImpl& curve, double from, double to, double tol, bool refineAll,
                       bool& converged);
  /// The parameter at arc length `length` from `datum`, forwards or
  /// backwards, by Newton steps on the arc length (at most 64; a point of
  /// zero speed ends the search where it stands).
  static double paramAtLength(const ZaGeCurve3dImpl& curve, double datum, double length, bool forward, double tol);
};
