/*
 * Shifts parameters by whole periods so that they land near a target, and decides which curves
 * have a period. The value helpers reduce to getClosestToPoint, with an interval represented by
 * its middle. The curve overloads unwrap the public handle and reach one shared rule, whose period
 * then feeds the shifting. Two further routines work on intervals modulo a period: one builds the
 * common part, the other finds the whole-period shifts that make two ranges meet.
 */
#include "geometry/curves/ZaGePeriodUtils.h"
#include "basics/ZaGeAngleConstants.h"

#include <algorithm>
#include <cmath>

#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/curves/ZaGeCurve2dImpl.h"
#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/curves/ZaGeCurve3dImpl.h"

namespace {

using za_ge_angles::k2Pi;

/// A result code with a text of its own.
class PeriodErrorContext : public ZaErrorContext {
 public:
  ZaString description() const override { return ZaString("Period must be positive"); }
  ZaResult code() const override { return eGeneralModelingFailure; }
};

bool isArcKind(ZaGe::EntityId k) {
  return k == ZaGe::kCircArc2d || k == ZaGe::kEllipArc2d || k == ZaGe::kCircArc3d || k == ZaGe::kEllipArc3d;
}

bool isLineKind(ZaGe::EntityId k) {
  switch (k) {
    case ZaGe::kLine2d: case ZaGe::kLinearEnt2d: case ZaGe::kLineSeg2d: case ZaGe::kRay2d:
    case ZaGe::kLine3d: case ZaGe::kLinearEnt3d: case ZaGe::kLineSeg3d: case ZaGe::kRay3d:
      return true;
    default:
      return false;
  }
}

}  // namespace

double ZaGePeriodUtils::getClosestToPoint(double value, double target, double period) {
  // The negated comparison also rejects a NaN period, which a plain "period <= 1e-50" test would
  // let through.
  if (!(period > 1e-50)) throw ZaError(zaNewErrorContext<PeriodErrorContext>().get());
  // A target so large that half a period does not move it cannot be
  // reached by whole-period steps; the value is left as it is.
  if (target + period / 2 == target || target - period / 2 == target) return value;
  // fmod brings a distant value within one period of the target at once, so the loops below take
  // only a few steps. With value 100, target 0 and period 6, fmod gives 4 and the first loop then
  // gives -2.
  if (std::fabs(value - target) > 5 * period) value = std::fmod(value - target, period) + target;
  while (value >= target + period / 2) value -= period;
  while (value < target - period / 2) value += period;
  // The result lies in the half-open range from target - period/2 up to target + period/2, so a
  // value exactly half a period above the target moves to the lower end.
  return value;
}

// The length of the range serves as the period: 7 in the range 0 to 6 becomes 1. An empty or
// reversed range gives a period that is not positive, and the call throws.
double ZaGePeriodUtils::getCanonical(double value, double lower, double upper) {
  return getClosestToPoint(value, (lower + upper) / 2, upper - lower);
}

double ZaGePeriodUtils::getClosestToInterval(double value, double lower, double upper, double period) {
  return getClosestToPoint(value, (lower + upper) / 2, period);
}

// Both ends move by the shift found for their midpoint, so the length is kept. For 13 to 15
// against 0 to 6 with period 6, the midpoint 14 goes to 2 and the result is 1 to 3.
void ZaGePeriodUtils::getClosestToInterval(double& start, double& end, double lower, double upper,
                                           double period) {
  const double m = (start + end) / 2;
  const double d = getClosestToInterval(m, lower, upper, period) - m;
  start += d;
  end += d;
}

namespace {

// Arcs by their kind, lines never, other curves by their own answer; the 2D
// and 3D implementation roots share the rule.
template <class Impl>
bool periodicByKind(const Impl* curve, double* period) {
  if (curve == nullptr) return false;
  const ZaGe::EntityId kind = curve->type();
  if (isArcKind(kind)) {
    if (period != nullptr) *period = k2Pi;
    return true;
  }
  if (isLineKind(kind)) return false;
  double p = 0;
  const bool periodic = curve->isPeriodic(p);
  // Written even when the answer is false, whereas a line or a null curve leaves the caller's
  // variable untouched. Use the period only after a true result.
  if (period != nullptr) *period = p;
  return periodic;
}

}  // namespace

bool ZaGePeriodUtils::isCurvePeriodic(const ZaGeCurve3dImpl* curve, double* period) {
  return periodicByKind(curve, period);
}

bool ZaGePeriodUtils::isCurvePeriodic(const ZaGeCurve3d* curve, double* period) {
  return isCurvePeriodic(curve == nullptr ? nullptr : static_cast<const ZaGeCurve3dImpl*>(ZaGeEntity3dImpl::getImpl(curve)), period);
}

bool ZaGePeriodUtils::isCurvePeriodic(const ZaGeCurve2dImpl* curve, double* period) {
  return periodicByKind(curve, period);
}

bool ZaGePeriodUtils::isCurvePeriodic(const ZaGeCurve2d* curve, double* period) {
  return isCurvePeriodic(
      curve == nullptr ? nullptr : static_cast<const ZaGeCurve2dImpl*>(ZaGeEntity2dImpl::getImpl(curve)), period);
}

double ZaGePeriodUtils::getClosestToPointOnCurve(double value, double target, const ZaGeCurve3d& curve, double) {
  double period = 0;
  return isCurvePeriodic(&curve, &period) ? getClosestToPoint(value, target, period) : value;
}

double ZaGePeriodUtils::getCanonicalOnCurve(double value, const ZaGeCurve3d& curve, double tol) {
  ZaGeInterval range;
  curve.getInterval(range);
  return getClosestToPointOnCurve(value, (range.lowerBound() + range.upperBound()) / 2, curve, tol);
}

bool ZaGePeriodUtils::intersectIntervals(const ZaGeInterval& a, double period, const ZaGeInterval& b,
                                         ZaGeInterval& result) {
  // Each interval is cut to at most one period from its lower end, so that no parameter is counted
  // twice modulo the period.
  const ZaGeInterval a1(a.lowerBound(), std::min(a.upperBound(), a.lowerBound() + period), 1e-12);
  const ZaGeInterval b1(b.lowerBound(), std::min(b.upperBound(), b.lowerBound() + period), 1e-12);
  // An interval as long as the period, within a's tolerance, covers every parameter, so the common
  // part is the other interval.
  if (a.length() >= period - a.tolerance()) {
    result = b1;
    return true;
  }
  if (b.length() >= period - a.tolerance()) {
    result = a1;
    return true;
  }
  const double h = (b1.upperBound() - b1.lowerBound()) / 2;
  const double mA = a1.middle();
  const double c = getClosestToPoint(b1.middle(), mA, period);
  const ZaGeInterval b2(c - h, c + h, 1e-12);
  if (!a1.finiteIntersectWith(b2, result)) return false;
  // The shifted b can meet a1 at both ends, and one interval cannot hold two pieces, so the whole
  // of a1 is returned. With period 10, a 0 to 8 and b 7 to 11, b2 is -3 to 1 and b3 is 7 to 11;
  // both overlap a1, and the result is 0 to 8.
  const double shift = mA > c ? period : -period;
  const ZaGeInterval b3(b2.lowerBound() + shift, b2.upperBound() + shift, 1e-12);
  ZaGeInterval other;
  if (a1.finiteIntersectWith(b3, other)) result = a1;
  return true;
}

bool ZaGePeriodUtils::findDisplacementsForIntersection(const ZaGeRange& a, const ZaGeRange& b, double period,
                                                       double tol, int& first, int& last) {
  // Without a positive period only the zero shift remains, and the gap between the ranges is
  // compared with tol.
  if (!(period > 0)) {
    first = last = 0;
    return std::max(a.lower, b.lower) - std::min(a.upper, b.upper) <= tol;
  }
  // first and last bound the whole numbers k for which a, moved by k periods, comes within tol of
  // b. For a 0 to 1, b 12 to 13, period 5 and zero tol, they are ceil(2.2) = 3 and floor(2.6) = 2,
  // so no shift works.
  first = int(std::ceil((b.lower - a.upper - tol) / period));
  last = int(std::floor((b.upper - a.lower + tol) / period));
  return last >= first;
}
