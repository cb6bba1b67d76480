// Point queries and the tight box of the NURBS curve: the on-curve test with
// its parameter (closed curves searched across the seam), parameters of
// points and the ortho bound block.
#include <cmath>

#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/curves/ZaGeExtremaUtils.h"
#include "geometry/nurbs/ZaGeNurbCurve3dImpl.h"
#include "geometry/curves/ZaGePeriodUtils.h"
#include "geometry/curves/ZaGeProjectionUtils.h"

// Searches within the knot range [s, e], then moves the parameter by whole periods towards the
// requested range. A range at least one period long, or none, means a search of the whole curve.
bool ZaGeNurbCurve3dImpl::isOn(const ZaGeCurve3d& curve, const ZaGePoint3d& p, double& param,
                               const ZaGeInterval* range, const ZaGeTol& tol) const {
  current();
  lazyValidation();
  const double s = startKnotParam(), e = endKnotParam(), P = e - s, ktol = m_knots.tolerance();
  ZaGeInterval search(s, e), reference;
  if (range == nullptr) {
    getInterval(reference);
  } else {
    if (!range->isBounded()) {
      GE_ERROR(eInvalidInput);
      return false;
    }
    reference = *range;
    if (range->length() < P) {
      const double lower = getClosedParam(range->lowerBound()), upper = getClosedParam(range->upperBound());
      // Mapping both bounds into [s, e] can reverse them. On a closed curve over [0, 10] the range
      // [8, 12] gives lower 8 and upper 2, so it has to be searched as two stretches, [0, 2] and
      // [8, 10].
      if (upper < lower) return isOnAcrossSeam(curve, p, param, *range, lower, upper, tol);
      search.set(lower, upper);
    }
  }
  const bool result = ZaGeProjectionUtils::isOnGeneric(curve, p, param, &search, tol);
  const bool beyond = reference.lowerBound() < s - ktol || reference.upperBound() > e + ktol;
  // The shift makes sense only where the curve closes. For the domain [0, 10] and the range [5,
  // 20], a hit at 1 is reported as 11.
  if (beyond && P > 0.0 && isClosedInGeneral(m_fitTolerance)) {
    param = ZaGePeriodUtils::getClosestToInterval(param, reference.lowerBound(), reference.upperBound(), P);
  }
  return result;
}

// The range runs across the seam: [s, upper] is tried first, then
// [lower, e]; the nearer of two misses keeps its parameter.
bool ZaGeNurbCurve3dImpl::isOnAcrossSeam(const ZaGeCurve3d& curve, const ZaGePoint3d& p, double& param,
                                         const ZaGeInterval& range, double lower, double upper,
                                         const ZaGeTol& tol) const {
  const double s = startKnotParam(), e = endKnotParam(), P = e - s;
  // Distances are compared as squares, so the tolerance is squared too.
  const double e2 = tol.equalPoint() * tol.equalPoint();
  double param1 = 0.0, param2 = 0.0;
  const ZaGeInterval head(s, upper), tail(lower, e);
  const double d1 = (ZaGeProjectionUtils::closestPointToGeneric(curve, p, param1, &head, true, tol) - p).lengthSqrd();
  const bool on1 = d1 < e2;
  bool on2 = false;
  double kept = param1;
  if (!on1) {
    const double d2 =
        (ZaGeProjectionUtils::closestPointToGeneric(curve, p, param2, &tail, true, tol) - p).lengthSqrd();
    on2 = d2 < e2;
    // The tail's parameter is kept on a hit there, or when it is no farther than the head; a tie
    // goes to the tail.
    if (on2 || !(d1 < d2)) kept = param2;
  }
  param = P > 0.0 ? ZaGePeriodUtils::getClosestToInterval(kept, range.lowerBound(), range.upperBound(), P) : kept;
  return on1 || on2;
}

bool ZaGeNurbCurve3dImpl::isOn(const ZaGeCurve3d& curve, const ZaGePoint3d& p, double& param,
                               const ZaGeTol& tol) const {
  ZaGeInterval own;
  getInterval(own);
  return isOn(curve, p, param, &own, tol);
}

// The closest parameter found is returned whether or not the point is on the curve, as the result
// of isOn is dropped. Passing null searches the whole knot range, while the overload below
// substitutes the curve's own interval, which limits the search when it is shorter.
double ZaGeNurbCurve3dImpl::paramOf(const ZaGeCurve3d& curve, const ZaGePoint3d& p, const ZaGeTol& tol) const {
  double param = 0.0;
  isOn(curve, p, param, nullptr, tol);
  return param;
}

double ZaGeNurbCurve3dImpl::paramOf(const ZaGeCurve3d& curve, const ZaGePoint3d& p, const ZaGeInterval* range,
                                    const ZaGeTol& tol) const {
  ZaGeInterval own;
  if (range == nullptr) getInterval(own);
  double param = 0.0;
  isOn(curve, p, param, range ? range : &own, tol);
  return param;
}

ZaGeBoundBlock3d ZaGeNurbCurve3dImpl::orthoBoundBlock(const ZaGeCurve3d& curve, const ZaGeInterval& range) const {
  // An unbounded range throws a ZaGe::ErrorCondition value, not a ZaError, so callers have to
  // catch that type.
  if (!range.isBounded()) throw static_cast<ZaGe::ErrorCondition>(465);
  ZaGePoint3d lo, hi;
  ZaGeExtremaUtils::findOrthoBoundingBox(curve, range, 1e-10, lo, hi);
  return ZaGeBoundBlock3d(lo, hi);
}
