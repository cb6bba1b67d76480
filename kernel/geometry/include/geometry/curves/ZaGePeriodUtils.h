// The rules by which periodic parameters (angles, parameters of closed
// curves) are brought into one agreed window before they are compared.
#pragma once

#include "geometry/basics/ZaGeArrayView.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/basics/ZaGeTol.h"

class ZaGeCurve2d;
class ZaGeCurve2dImpl;
class ZaGeCurve3d;
class ZaGeCurve3dImpl;
class ZaGeSurface;
class ZaGeSurfaceImpl;
class ZaGeUvBox;
class ZaGePoint2d;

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
  static bool isCurvePeriodic(const ZaGeCurve2dImpl* curve, double* period = nullptr);
  static bool isCurvePeriodic(const ZaGeCurve2d* curve, double* period = nullptr);
  /// `value` in the window of `target` when the curve is periodic.
  static double getClosestToPointOnCurve(double value, double target, const ZaGeCurve3d& curve, double tol);
  /// `value` in the window of the middle of the curve's interval.
  static double getCanonicalOnCurve(double value, const ZaGeCurve3d& curve, double tol);

  /// Periodicity of a surface in u (`inU`) or v: spheres, cylinders and
  /// cones are periodic in v (2*pi), planes nowhere, other surfaces where
  /// they are closed (period: the envelope's length, -1 when unbounded).
  /// Tori, offset and ruled surfaces report through the not-implemented
  /// error until their classes answer the questions they need.
  static bool isSurfacePeriodic(bool inU, const ZaGeSurfaceImpl* surface, double tol, double* period = nullptr);
  static bool isSurfacePeriodic(bool inU, const ZaGeSurface* surface, double tol, double* period = nullptr);
  static bool isSurfaceClosed(bool inU, const ZaGeSurfaceImpl* surface, const ZaGeTol& tol);
  /// Each periodic direction of `uv` moved into the window of `target`.
  static ZaGePoint2d getClosestToPointOnSurface(const ZaGePoint2d& uv, const ZaGePoint2d& target,
                                                const ZaGeSurface& surface, double tol);
  /// `uv` moved into the windows of the middle of the surface's envelope.
  static ZaGePoint2d getCanonicalOnSurface(const ZaGePoint2d& uv, const ZaGeSurface& surface, double tol);
  /// The box of the surface's envelope that `box` (all of it when
  /// unbounded) covers, v taken modulo `vPeriod`; ZaError(eInvalidInput)
  /// when they do not meet.
  static ZaGeUvBox prepareDomVPeriodic(const ZaGeSurfaceImpl* surface, const ZaGeUvBox& box, double vPeriod);
  /// As prepareDomVPeriodic with u taken modulo `uPeriod` too.
  static ZaGeUvBox prepareDomUVPeriodic(const ZaGeSurfaceImpl* surface, const ZaGeUvBox& box, double uPeriod,
                                        double vPeriod);

  /// True when A meets B or a whole-period shift of B; `result` gets the
  /// common part (at most one period long).
  static bool intersectIntervals(const ZaGeInterval& a, double period, const ZaGeInterval& b,
                                 ZaGeInterval& result);
  /// The whole numbers k for which A shifted by k*period meets B within
  /// tol; false when there is none.
  static bool findDisplacementsForIntersection(const ZaGeRange& a, const ZaGeRange& b, double period, double tol,
                                               int& first, int& last);
};
