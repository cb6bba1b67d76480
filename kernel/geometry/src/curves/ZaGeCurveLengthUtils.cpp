// Arc lengths by adaptive Gauss quadrature and the parameter at an arc
// length: a bracketing secant search, Newton's method on the length, and a
// second, finer bracketing search when Newton does not settle.
#include "geometry/curves/ZaGeCurveLengthUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/basics/ZaGeContext.h"
#include "geometry/curves/ZaGeCurve2dImpl.h"
#include "geometry/curves/ZaGeCurve3dImpl.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/curves/ZaGeNmFunc.h"

namespace za_ge_curve_length_detail {

// The evaluator over a curve implementation it does not own.
template <class Impl, class Vector>
class CurveLengthEvaluator : public IntegralEvaluator {
 public:
  explicit CurveLengthEvaluator(const Impl& curve) : m_curve(curve) {}
  void getInterval(ZaGeInterval& range) const override { m_curve.getInterval(range); }
  // Speed at t, the length of the first derivative. The array needs two slots because the
  // evaluation fills the point first and the derivative second.
  double evaluateFunction(double t) const override {
    Vector values[2];
    m_curve.evaluate(t, 1, values);
    return values[1].length();
  }
  // Goes through the curve's own length(), so a curve type with a closed formula, such as a
  // segment, supplies it here.
  double evaluateIntegral(double from, double to, double tol) const override { return m_curve.length(from, to, tol); }

 private:
  // Held by reference: the curve must outlive the evaluator.
  const Impl& m_curve;
};

// State of a bracketing search over distances from the start. The default lower end is distance 0
// with length 0. Until `bracketed` is set, the target is not known to lie below the upper end.
struct BinarySearchResult {
  double lower = 0.0;
  double upper = 0.0;
  bool bracketed = false;
  double lowerLength = 0.0;
  double upperLength = 0.0;
  // Coarse width for the first search, in parameter units; phaseB replaces it with the tolerance
  // and refills stepsLeft.
  double minWidth = 0.01;
  int stepsLeft = 20;
  bool found = false;
  double solution = 0.0;
};

// One search for the parameter distance d >= 0 from the start whose arc
// length is the target.
class CurveLengthEquation {
 public:
  // Expects a positive target length; paramAtLength has already folded a negative one into the
  // direction. The evaluator is kept by address and must stay alive during solve().
  CurveLengthEquation(const IntegralEvaluator& e, double len, double start, double tol, bool fwd)
      : evaluator(&e), length(len), startParam(start), tolerance(tol), forward(fwd) {}

  double solve();

 private:
  // Integrates from the smaller to the larger parameter in both directions, so the length does not
  // turn negative. Backward from 5 with d = 2, it measures 3 to 5.
  double lengthAt(double d) const {
    return forward ? evaluator->evaluateIntegral(startParam, startParam + d, tolerance)
                   : evaluator->evaluateIntegral(startParam - d, startParam, tolerance);
  }
  double paramOf(double d) const { return forward ? startParam + d : startParam - d; }
  // Keeps trials inside what earlier steps have established; boundHigh stays infinite until some
  // trial reaches the target.
  double clampToBounds(double d) const {
    d = std::max(d, boundLow);
    return boundHigh < std::numeric_limits<double>::infinity() ? std::min(d, boundHigh) : d;
  }
  double firstTrial() const;
  void bracket(BinarySearchResult& r) const;
  bool bracketStep(BinarySearchResult& r) const;
  double closerEnd(const BinarySearchResult& r) const {
    return std::fabs(r.upperLength - length) < std::fabs(r.lowerLength - length) ? r.upper : r.lower;
  }
  bool newton(double x, double& best) const;
  double phaseB(BinarySearchResult& r, double best) const;

  const IntegralEvaluator* evaluator;
  double length;
  double startParam;
  double tolerance;
  bool forward;
  double boundLow = 0.0;
  double boundHigh = std::numeric_limits<double>::infinity();
};

// Starts at the range end in the direction of travel: for range [0, 10] and start 4, forward gives
// 6. With no end ahead, the target length itself serves, which is exact for a curve of unit speed.
double CurveLengthEquation::firstTrial() const {
  ZaGeInterval range;
  evaluator->getInterval(range);
  if (forward && range.isBoundedAbove() && range.upperBound() - startParam > 0.0) return range.upperBound() - startParam;
  if (!forward && range.isBoundedBelow() && startParam - range.lowerBound() > 0.0) return startParam - range.lowerBound();
  return length;
}

bool CurveLengthEquation::bracketStep(BinarySearchResult& r) const {
  const double width = r.upperLength - r.lowerLength;
  // Secant through both ends; before a bracket exists it extrapolates. With ends 0 and 2 of
  // lengths 0 and 4 and target 10, the trial is 5. If the lengths are too close to give a slope,
  // the upper distance is doubled.
  double d = std::fabs(width) > tolerance ? r.lower + (r.upper - r.lower) * (length - r.lowerLength) / width
                                          : 2.0 * r.upper;
  d = clampToBounds(d);
  const double L = lengthAt(d);
  if (std::fabs(L - length) <= tolerance) {
    r.found = true;
    r.solution = d;
    return false;
  }
  // Overshooting closes the bracket. Short trials inside it raise the lower end; short trials
  // beyond the upper end become the new upper end.
  if (L > length) {
    r.upper = d, r.upperLength = L, r.bracketed = true;
  } else if (d <= r.upper) {
    r.lower = d, r.lowerLength = L;
  } else {
    // Both old ends fall short here, so the one nearer the target is kept as the lower end for the
    // next secant.
    if (std::fabs(r.upperLength - length) < std::fabs(r.lowerLength - length)) {
      r.lower = r.upper, r.lowerLength = r.upperLength;
    }
    r.upper = d, r.upperLength = L;
  }
  return --r.stepsLeft > 0;
}

void CurveLengthEquation::bracket(BinarySearchResult& r) const {
  while (r.stepsLeft > 0) {
    // A narrow interval ends the search only once bracketed; before that, closeness of the ends
    // says nothing about where the target is.
    if (r.bracketed &&
        (std::fabs(r.upper - r.lower) <= r.minWidth || std::fabs(r.upperLength - r.lowerLength) <= tolerance)) {
      return;
    }
    if (!bracketStep(r)) return;
  }
}

// Newton's method on L(x) - target; false when it diverges or stalls.
bool CurveLengthEquation::newton(double x, double& best) const {
  double bestR = 1e200, previous = 1e200;
  int converged = 0;
  best = x;
  // The residual halves at least every few steps while Newton is useful,
  // so a few hundred steps end every search that is still worth running.
  for (int iteration = 1; iteration <= 200; ++iteration) {
    // The derivative of the length by distance is the speed at the far end, with the same positive
    // sign in both directions.
    const double F = lengthAt(x) - length, dF = evaluator->evaluateFunction(paramOf(x));
    // A vanishing speed gives a zero step, which ends the loop at the `next == x` test. r is the
    // squared residual, hence the comparison with tol2 below.
    const double step = std::fabs(dF) > 1e-20 ? F / dF : 0.0, r = F * F;
    // Written as a negation so that a NaN residual also counts as divergence.
    if (!(r <= (bestR + 1.0) * 1e10)) return false;
    // The best point is recorded even when the method fails, because phaseB continues from it.
    if (r <= bestR) best = x, bestR = r;
    if (r <= 0.0) return true;
    const double tol2 = tolerance * tolerance;
    // Takes three iterations within tolerance, not necessarily consecutive, to accept; the extra
    // steps polish the result.
    if (r <= tol2 && ++converged == 3) return true;
    // From the tenth step the residual must more than halve. Falling from 1 to 0.6 stops the
    // search, since 1 <= 4 * 0.36; falling to 0.4 continues.
    if (r > tol2 && iteration >= 10 && previous <= 4.0 * r) return false;
    const double next = clampToBounds(x - step);
    // No movement means a zero step or a bound holding the point in place, so the current residual
    // decides.
    if (next == x) return r <= tol2;
    previous = r;
    x = next;
  }
  return false;
}

// Tightens the bracket with Newton's best point, then searches again. Here length + s is the arc
// length at `best`.
double CurveLengthEquation::phaseB(BinarySearchResult& r, double best) const {
  if (best >= r.lower && best <= r.upper) {
    const double s = lengthAt(best) - length;
    if (s >= 0.0) {
      r.upper = best, r.upperLength = length + s, r.bracketed = true;
    } else if (best > 0.0) {
      if (best <= r.lower) r.lower = best, r.lowerLength = length + s;
      else if (best >= r.upper) r.upper = best, r.upperLength = length + s;
      else if (std::fabs(length + s - r.upperLength) > tolerance) r.lower = best, r.lowerLength = length + s;
    }
  }
  // Finer width and a fresh budget; the first search may have used up its steps.
  r.minWidth = tolerance;
  r.stepsLeft = 25;
  if (!r.bracketed || (std::fabs(r.upper - r.lower) > tolerance && std::fabs(r.upperLength - r.lowerLength) > tolerance)) {
    bracket(r);
  }
  // Without a trial inside the tolerance, the nearer end is the answer.
  return r.found ? r.solution : closerEnd(r);
}

// Runs the stages from cheap to costly: first trial, coarse bracket, Newton, fine bracket. Each
// later stage starts from the ends or best point left by the one before.
double CurveLengthEquation::solve() {
  const double d0 = firstTrial(), L0 = lengthAt(d0);
  if (std::fabs(L0 - length) <= tolerance) return d0;
  BinarySearchResult r;
  r.upper = d0;
  r.upperLength = L0;
  r.bracketed = L0 >= length;
  if (r.bracketed) boundHigh = d0;
  bracket(r);
  if (r.found) return r.solution;
  // Newton and the fine search must stay within the coarse result, so the bounds are set before
  // either runs.
  boundLow = r.lower;
  if (r.bracketed) boundHigh = r.upper;
  const double estimate = closerEnd(r);
  // Equal lengths at both ends, as on a curve of zero length, leave no slope to follow.
  if (!r.bracketed && r.lowerLength == r.upperLength) return estimate;
  double best = estimate;
  if (newton(clampToBounds(estimate), best)) return best;
  return phaseB(r, best);
}

}  // namespace za_ge_curve_length_detail

using namespace za_ge_curve_length_detail;

namespace za_ge_curve_length_detail {

// The result is read from the two sums that the quadrature leaves in `data`; `estimate` is merely
// a required output. `ok` passes on whether the quadrature succeeded.
template <class Impl>
double gaussCurveLength(const Impl* curve, double from, double to, double tol, bool exhaustive, bool& ok) {
  ZaGeNmFunc::GeGaussData data;
  data.tol = tol;
  data.startParam = from;
  data.paramLength = to - from;
  data.refineAll = exhaustive;
  double estimate = 0.0;
  ok = ZaGeNmFunc::gauss(curve, from, (from + to) * 0.5, to, estimate, data);
  return data.sum + data.correctionSum;
}

}  // namespace za_ge_curve_length_detail

double ZaGeCurveLengthUtils::length(const ZaGeCurve3dImpl* curve, double from, double to, double tol,
                                    bool exhaustive, bool& ok) {
  return gaussCurveLength(curve, from, to, tol, exhaustive, ok);
}

double ZaGeCurveLengthUtils::length(const ZaGeCurve2dImpl* curve, double from, double to, double tol,
                                    bool exhaustive, bool& ok) {
  return gaussCurveLength(curve, from, to, tol, exhaustive, ok);
}

double ZaGeCurveLengthUtils::paramAtLength(const IntegralEvaluator& evaluator, double startParam, double length,
                                           bool forward, double tol) {
  if (!std::isfinite(startParam) || !std::isfinite(length)) {
    GE_ERROR(eInvalidInput);
    return startParam;
  }
  // Zero, negative and non-finite tolerances all become 1e-15, so the searches have a positive
  // stopping width.
  const double tolerance = std::isfinite(tol) ? std::max(tol, 1e-15) : 1e-15;
  // A negative length means the other direction: -3 forward is 3 backward. This must come before
  // the test for a negligible length.
  if (length < 0.0) length = -length, forward = !forward;
  if (length <= tolerance) return startParam;
  CurveLengthEquation equation(evaluator, length, startParam, tolerance, forward);
  // If the curve's range is shorter than the length, the search extrapolates, so the parameter may
  // lie beyond the range.
  const double d = equation.solve();
  return forward ? startParam + d : startParam - d;
}

double ZaGeCurveLengthUtils::paramAtLength(const ZaGeCurve3dImpl* curve, double startParam, double length,
                                           bool forward, double tol) {
  // The evaluator lives for this call and dereferences the curve, so the pointer must not be null.
  const CurveLengthEvaluator<ZaGeCurve3dImpl, ZaGeVector3d> evaluator(*curve);
  return paramAtLength(evaluator, startParam, length, forward, tol);
}

double ZaGeCurveLengthUtils::paramAtLength(const ZaGeCurve2dImpl* curve, double startParam, double length,
                                           bool forward, double tol) {
  const CurveLengthEvaluator<ZaGeCurve2dImpl, ZaGeVector2d> evaluator(*curve);
  return paramAtLength(evaluator, startParam, length, forward, tol);
}
