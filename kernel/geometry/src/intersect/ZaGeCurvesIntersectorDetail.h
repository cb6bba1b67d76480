// Helpers shared by the sources of the curve-curve intersector.
#pragma once

#include "geometry/basics/ZaGe.h"
#include "geometry/basics/ZaGeArrayView.h"
#include "geometry/basics/ZaGeInterval.h"

class ZaGeCurve3d;

namespace za_ge_curves_intersector_detail {

/// The range as an interval; a bound beyond 1e99 leaves that side open.
ZaGeInterval toInterval(const ZaGeRange& r);
/// The interval as a range; an open side becomes -1e100 or 1e100.
ZaGeRange fromInterval(const ZaGeInterval& i);
/// (upper - lower) * 1e-12, at least the smallest normal double.
double parameterTolerance(const ZaGeRange& r);
/// Lines, segments, rays, circles and ellipses: kinds that cannot cross
/// themselves.
bool isStraightOrConic(ZaGe::EntityId t);
/// A range bound of 1e99 or more (either sign) is open.
inline bool isOpenRange(const ZaGeRange& r) { return r.lower <= -1e99 || r.upper >= 1e99; }

/// Polyline length of the curve over [a, b] (either order) with n chords.
double approxLength(const ZaGeCurve3d& curve, double a, double b, int n);

}  // namespace za_ge_curves_intersector_detail
