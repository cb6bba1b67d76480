// The rules by which periodic parameters (angles, parameters of closed
// curves) are brought into one agreed window before they are compared.
#pragma once

#include "ZaGeArrayView.h"
#include "ZaGeInterval.h"

class ZaGeCurve3d;
class ZaGeCurve3dImpl;

/// Static functions only. The window of a target c and a period P is
/// [c - P/2, c + P/2). Every function that needs a period throws
/// ZaError(eGeneralModelingFailure) "Period must be positive" when it is not
/// greater than 1e-50. A null curve is not periodic.
class ZaGePeriodUtils {
 public:
  /// `value` moved by whole periods into the window of `target`.
  static double getClosestToPoint(double value, double target, double period);
  /// `value` moved into [lower, upper), the period being upper - lower.
  static double getCanonical(double value, double lower, double upper);
  /// `value` moved into the window centred on (lower + upper)/2.
  static double getClosestToInterval(double value, double lower, double upper, double period);
  /// Shifts start and end by the same whole periods so that their middle
  /// lies in the window centred on (lower + upper)/2.
  static void getClosestToInterval(double& start, double& end, double lower, double upper, double period);

  /// Arcs: true with 2*pi; lines: false; other curves: their own answer.
  /// The period is written only when the answer says so.
  static bool isCurvePeriodic(const ZaGeCurve3dImpl* curve, double* period = nullptr);
  static bool isCurvePeriodic(const ZaGeCurve3d* curve, double* period = nullptr);
  /// `value` in the window of `target` when the curve is periodic.
  static double getClosestToPointOnCurve(double value, double target, const ZaGeCurve3d& curve, double tol);
  /// `value` in the window of the middle of the curve's interval.
  static double getCanonicalOnCurve(double value, const ZaGeCurve3d& curve, double tol);

  /// True when A meets B or a whole-period shift of B; `result` gets the
  /// common part (at most one period long).
  static bool intersectIntervals(const ZaGeInterval& a, double period, const ZaGeInterval& b,
                                 ZaGeInterval& result);
  /// The whole numbers k for which A shifted by k*period meets B within
  /// tol; false when there is none.
  static bool findDisplacementsForIntersection(const ZaGeRange& a, const ZaGeRange& b, double period, double tol,
                                               int& first, int& last);
};
