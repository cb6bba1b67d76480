// Arc lengths of 2D and 3D curves and the parameter at a given arc length.
#pragma once

class ZaGeCurve2dImpl;
class ZaGeCurve3dImpl;
class ZaGeInterval;

/// The view of a curve that the search for a parameter at a length needs.
class IntegralEvaluator {
 public:
  virtual ~IntegralEvaluator() = default;
  virtual void getInterval(ZaGeInterval& range) const = 0;
  /// The speed |C'(t)|.
  virtual double evaluateFunction(double t) const = 0;
  /// The arc length over [from, to].
  virtual double evaluateIntegral(double from, double to, double tol) const = 0;
};

class ZaGeCurveLengthUtils {
 public:
  /// The integral of the speed over [from, to] (negative when to < from) by
  /// ZaGeNmFunc::gauss with relative tolerance `tol` and a budget of 500000
  /// speed evaluations (ignored when `exhaustive`); `ok` tells whether the
  /// tolerance was met. The sum is returned either way.
  static double length(const ZaGeCurve3dImpl* curve, double from, double to, double tol, bool exhaustive, bool& ok);
  static double length(const ZaGeCurve2dImpl* curve, double from, double to, double tol, bool exhaustive, bool& ok);
  /// The parameter at arc length `length` from `startParam`, forwards or
  /// backwards (a negative length turns the direction), measured by the
  /// curve's own `length`: a bracketing secant search, Newton steps, and a
  /// second bracketing search when Newton fails. It returns its best
  /// estimate; a length beyond the curve's end gives a parameter beyond it.
  /// A non-finite start or length reports eInvalidInput through the error
  /// hook and returns startParam.
  static double paramAtLength(const ZaGeCurve3dImpl* curve, double startParam, double length, bool forward,
                              double tol);
  static double paramAtLength(const ZaGeCurve2dImpl* curve, double startParam, double length, bool forward,
                              double tol);
  /// The search itself over any evaluator.
  static double paramAtLength(const IntegralEvaluator& evaluator, double startParam, double length, bool forward,
                              double tol);
};
