// Interval, end-point, evaluation and parameter-membership algorithms shared
// by the 2D and 3D curve implementation bases, written over the point type.
#pragma once

#include <algorithm>

#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeInterval.h"

namespace ZaGeCurveImplCommon {

// The parameter at `fraction` of the bounded range, measured from its lower end.
inline double paramAtFraction(const ZaGeInterval& range, double fraction) {
  return fraction * range.upperBound() + (1.0 - fraction) * range.lowerBound();
}

template <class Impl, class Point>
void getInterval(const Impl& curve, ZaGeInterval& range, Point& start, Point& end) {
  curve.getInterval(range);
  curve.hasStartPoint(start);
  curve.hasEndPoint(end);
}

template <class Impl, class Point>
bool hasStartPoint(const Impl& curve, Point& p) {
  ZaGeInterval range;
  curve.getInterval(range);
  if (range.isBoundedBelow()) p = curve.evalPoint(range.lowerBound());
  return range.isBoundedBelow();
}

template <class Impl, class Point>
bool hasEndPoint(const Impl& curve, Point& p) {
  ZaGeInterval range;
  curve.getInterval(range);
  if (range.isBoundedAbove()) p = curve.evalPoint(range.upperBound());
  return range.isBoundedAbove();
}

// A fraction that is not a number counts as outside [0, 1].
template <class Impl, class Point>
bool hasMidPoint(const Impl& curve, Point& p, double fraction) {
  if (!(fraction >= 0.0 && fraction <= 1.0)) return false;
  ZaGeInterval range;
  curve.getInterval(range);
  if (!range.isBounded()) return false;
  p = curve.evalPoint(paramAtFraction(range, fraction));
  return true;
}

// Throws eNotApplicable for a fraction outside [0, 1] and eCurveEndsMissed
// for an unbounded range.
template <class Impl>
auto midPoint(const Impl& curve, double fraction) {
  if (!(fraction >= 0.0 && fraction <= 1.0)) throw ZaError(eNotApplicable);
  ZaGeInterval range;
  curve.getInterval(range);
  if (!range.isBounded()) throw ZaError(eCurveEndsMissed);
  return curve.evalPoint(paramAtFraction(range, fraction));
}

template <class Point, class Vector, class Impl>
Point evalPoint(const Impl& curve, double param) {
  Vector value[1];
  curve.evaluate(param, 0, value);
  return Point::kOrigin + value[0];
}

// Derivatives beyond the third are not given; a negative count gives none.
template <class Point, class Vector, class Impl, class VectorArray>
Point evalPoint(const Impl& curve, double param, int numDeriv, VectorArray& derivs) {
  derivs.clear();
  const int n = std::clamp(numDeriv, 0, 3);
  Vector values[4];
  curve.evaluate(param, n, values);
  for (int i = 1; i <= n; ++i) derivs.append(values[i]);
  return Point::kOrigin + values[0];
}

// Inside the range widened by its tolerance, or at an end point within `tol`.
template <class Impl, class Tol>
bool isOnParam(const Impl& curve, double param, const Tol& tol) {
  ZaGeInterval range;
  curve.getInterval(range);
  const bool aboveLower = !range.isBoundedBelow() || param >= range.lowerBound() - range.tolerance();
  const bool belowUpper = !range.isBoundedAbove() || param <= range.upperBound() + range.tolerance();
  if (aboveLower && belowUpper) return true;
  const auto p = curve.evalPoint(param);
  auto end = p;
  if (curve.hasStartPoint(end) && end.isEqualTo(p, tol)) return true;
  if (curve.hasEndPoint(end)) return end.isEqualTo(p, tol);
  return false;
}

}  // namespace ZaGeCurveImplCommon
