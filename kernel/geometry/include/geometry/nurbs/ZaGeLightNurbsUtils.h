// Operations on bare NURBS data (knot, control-point and weight arrays or
// views): span search, basis functions, blending, rational derivatives, de
// Boor splits, validation with exact messages, knot insertion, cutting,
// clamping and the repair of over-multiple knots.
#pragma once

#include "runtime/base/ZaArray.h"
#include "geometry/basics/ZaGeArrayView.h"
#include "geometry/basics/ZaGeDoubleArray.h"
#include "geometry/nurbs/ZaGeKnotParameterization.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"

class ZaGeAllocator;
class ZaGeLightNurbCurve;

/// Static functions over NURBS data. With n knots and m control points the
/// degree is p = n - m - 1 and the domain [t_p, t_(n-p-1)]; weights are kept
/// apart from the Cartesian points and an empty weight array or view means a
/// non-rational curve. Surface grids are row-major with rows along u.
///
/// The evaluation routines check nothing (validate first). Validation throws
/// the message error of ZaErrorByCodeAndMessageFormat with eInvalidInput
/// (code eExtendedError, previous error eInvalidInput) naming the first
/// offending element.
/// Knot operations report bad ranges by false and leave their inputs
/// unchanged; array indices out of range throw ZaError_InvalidIndex.
class ZaGeLightNurbsUtils {
 public:
  using KnotsView = ZaGeArrayView<const double>;
  using PointsView = ZaGeArrayView<const ZaGePoint3d>;
  using WeightsView = ZaGeArrayView<const double>;
  using PointGrid = ZaGeMatrixView<const ZaGePoint3d>;
  using WeightGrid = ZaGeMatrixView<const double>;

  /// One knot span met by a parameter range, clipped to it; `index` counts
  /// spans from the first span of the domain (zero-length spans included).
  struct SpanIndex {
    double lower = 0.0;
    double upper = 0.0;
    int index = 0;
  };
  using SpanIndexArray = ZaArray<SpanIndex>;

  // ---- evaluation and search ----
  /// C(n, k) in double precision (a table up to n = 6); 1 for k <= 0.
  static double getBinomialCoefficient(int n, int k);
  /// Index of the last element not greater than x; -1 when none.
  static int binarySearchLastLe(KnotsView sorted, double x);
  /// The span index s (p <= s <= n-p-2) whose interval holds u, a parameter
  /// less than tol below a knot counting as lying on it. Parameters outside
  /// the domain get the first or last span; `periodic` first wraps u into it.
  static int findSpan(double u, int degree, KnotsView knots, double tol, bool periodic);
  /// The span of u and the number of knots within tol of u.
  static void findSpanMult(double u, int degree, KnotsView knots, int& span, int& multiplicity, double tol);
  /// Start and end indices and multiplicities for cutting out `range`; true.
  static bool findSpansCutInterval(const ZaGeRange& range, int degree, KnotsView knots, int& startIndex,
                                   int& startMult, int& endIndex, int& endMult, double tol);
  /// Fills `basis` ((derivativeCount + 1) x (degree + 1) at least) with the
  /// basis functions of the span and their derivatives (row r: r-th).
  static void calcBasisFuncsDeBoor(double u, int degree, int derivativeCount, int span, KnotsView knots,
                                   ZaGeMatrixView<double> basis);
  /// Sum of basis x (weight x) control point over the span; the weight sum
  /// is 0 for a non-rational curve.
  static void blendControlPointsCurve(int span, int degree, PointsView points, WeightsView weights,
                                      ZaGeArrayView<const double> basisRow, ZaGeVector3d& sum, double& weightSum);
  static void blendControlPointsSurface(int spanU, int spanV, int degreeU, int degreeV, PointGrid points,
                                        WeightGrid weights, ZaGeArrayView<const double> basisU,
                                        ZaGeArrayView<const double> basisV, ZaGeVector3d& sum, double& weightSum);
  /// Turns derivatives of the weighted curve into those of the rational curve
  /// (a weight below 1e-20 in magnitude is replaced by +-1e-20).
  static void projectHomogeneousDerivativesCurve(ZaGeArrayView<ZaGeVector3d> derivatives,
                                                 ZaGeArrayView<const double> weightDerivatives);
  static void projectHomogeneousDerivativesSurface(ZaGeMatrixView<ZaGeVector3d> derivatives,
                                                   ZaGeMatrixView<const double> weightDerivatives);
  /// De Boor's insertion of u `levels` times into the levels + 1 points (and
  /// weights, may be null) after the knot pointer t_(span - degree). On return
  /// `points` holds the left piece's closing points, `right` the right piece's
  /// opening points.
  static void curveSplitEvalDeBoor(int order, int levels, double u, const double* knots, ZaGePoint3d* points,
                                   double* weights, ZaGePoint3d* rightPoints, double* rightWeights);
  /// curveSplitEvalDeBoor on `rowCount` rows of a grid at once: strides count
  /// elements and are shared by points and weights (weights may be null).
  /// Left receives the left piece's closing points, right the right piece's
  /// opening points, row by row.
  static void surfaceSplitEvalDeBoor(int order, int levels, double u, const double* knots, int rowCount,
                                     const ZaGePoint3d* srcPoints, const double* srcWeights, int srcStride,
                                     int srcRowStride, ZaGePoint3d* leftPoints, double* leftWeights, int leftStride,
                                     int leftRowStride, ZaGePoint3d* rightPoints, double* rightWeights,
                                     int rightStride, int rightRowStride);
  static bool isKnotsLeftClamped(KnotsView knots, int degree, double tol);
  static bool isKnotsRightClamped(KnotsView knots, int degree, double tol);
  static bool isKnotsClamped(KnotsView knots, int degree, double tol);
  /// u snapped to a knot within (last - first) x relTol; otherwise u.
  static double stabilizeParam(KnotsView knots, double u, double relTol);
  /// Index of the nearest point (first of equal ones); -1 when none.
  static int findClosestPoint(PointsView points, const ZaGePoint3d& target);
  /// A first guess of the parameter nearest to target; no usable control
  /// point throws ZaError(eInvalidInput, "Failed to find closest control point").
  static double guessClosestParamCurve(PointsView points, KnotsView knots, const ZaGePoint3d& target);
  static ZaGePoint2d guessClosestParamSurface(PointGrid points, KnotsView uKnots, KnotsView vKnots,
                                              const ZaGePoint3d& target);
  static double approximatePolylineLength(const ZaGePoint3d* points, int count, int stride);
  static double approximateCurveLength(PointsView points);
  static double approximateSurfaceLength(bool alongRows, PointGrid points);

  // ---- validation (flag bits as the NURBS curve's validationFlags) ----
  static void validateKnots(KnotsView knots, int degree, double tol, int flags);
  static void validateWeights(WeightsView weights, double positiveThreshold, int flags);
  static void validateCurve(PointsView points, WeightsView weights, KnotsView knots, double tol, int flags);
  static void validateSurface(PointGrid points, WeightGrid weights, KnotsView uKnots, KnotsView vKnots,
                              double uTol, double vTol, int flags);

  // ---- knot operations ----
  static void getSpansOnInterval(int degree, KnotsView knots, const ZaGeRange& range, SpanIndexArray& spans,
                                 double tol);
  static void reverseKnots(ZaGeDoubleArray& knots, int degree, double tol);
  /// Maps the domain linearly onto [newStart, newEnd], end knots exact. A
  /// domain of zero length, or newStart > newEnd, changes nothing.
  static void reparametrizeKnots(ZaGeDoubleArray& knots, int degree, double newStart, double newEnd, double tol);
  static void normalizeKnots(ZaGeDoubleArray& knots, int degree, double tol);
  /// Refines the curve by inserting each value up to its multiplicity (capped
  /// so that no interior knot exceeds the degree). False, nothing changed,
  /// when the two arrays differ in length.
  static bool insertMultipleKnotsCurve3d(int degree, ZaGeDoubleArray& knots, ZaGePoint3dArray& points,
                                         ZaGeDoubleArray& weights, const ZaGeDoubleArray& values,
                                         const ZaGeIntArray& multiplicities, double tol);
  /// Raises the degree of a clamped curve by t without changing its shape
  /// (knot values within `tol` count as one; 0 compares exactly). False,
  /// nothing changed, when t < 1; arrays that do not fit the degree throw
  /// ZaError(eInvalidIndex). A curve without weights stays without them.
  static bool elevateDegreeCurve3d(int& degree, ZaGeDoubleArray& knots, ZaGePoint3dArray& points,
                                   ZaGeDoubleArray& weights, int t, double tol = 0.0);
  /// elevateDegreeCurve3d on every column (inU: rows run along u) or row
  /// of a row-major grid with `otherCount` points in the other direction;
  /// the knots of the elevated direction are replaced. False when t < 1.
  static bool elevateDegreeSurface(bool inU, int t, int& degree, int otherCount, ZaGePoint3dArray& points,
                                   ZaGeDoubleArray& weights, ZaGeDoubleArray& knots);
  /// The length of a chain of Bezier pieces (every interior knot of
  /// multiplicity degree) by subdivision until chord and control polygon
  /// agree within relTol; a piece that cannot be split further (50 halvings
  /// deep, or a failed split) counts as the mean of the two.
  static double calcLengthBezier(int degree, const ZaGeLightNurbCurve& curve, ZaGeAllocator& alloc, double relTol,
                                 double knotTol);
  /// The length over [from, to] of a curve in arrays: clamped first, a
  /// polyline for degree 1, Gauss passes otherwise. 0 for a degree below 1
  /// or a failed clamp or cut.
  static double calculateCurveLength(double from, double to, const ZaGeKnotVector& knots,
                                     const ZaGePoint3dArray& points, const ZaGeDoubleArray& weights, double tol);
  /// The piece over [from, to], clamped. False, nothing changed, for a range
  /// shorter than the knot tolerance, reversed or outside the domain.
  static bool cutNurbCurve3d(int degree, ZaGeKnotVector& knots, ZaGePoint3dArray& points, ZaGeDoubleArray& weights,
                             double from, double to, bool unused = false);
  /// cutNurbCurve3d over the whole domain.
  static bool clampCurve3d(int degree, ZaGeKnotVector& knots, ZaGePoint3dArray& points, ZaGeDoubleArray& weights);
  /// Knot insertion into the u (inU) or v direction of a row-major grid; the
  /// count of that direction is updated. False, nothing changed, when the two
  /// value arrays differ in length.
  static bool insertMultipleKnotsSurface(int degreeU, int degreeV, ZaGeDoubleArray& uKnots, ZaGeDoubleArray& vKnots,
                                         ZaGePoint3dArray& points, ZaGeDoubleArray& weights,
                                         const ZaGeDoubleArray& values, const ZaGeIntArray& multiplicities,
                                         int& numU, int& numV, bool inU, double tol);
  /// The patch over [uStart, uEnd] x [vStart, vEnd]. False, nothing changed,
  /// for reversed ranges or ranges outside a domain beyond its tolerance.
  static bool cutNurbSurface(int degreeU, int degreeV, int& numU, int& numV, ZaGeKnotVector& uKnots,
                             ZaGeKnotVector& vKnots, ZaGePoint3dArray& points, ZaGeDoubleArray& weights,
                             double uStart, double uEnd, double vStart, double vEnd, bool unused1 = false,
                             bool unused2 = false);
  /// cutNurbSurface over the whole domain.
  static bool clampSurface(int degreeU, int degreeV, int& numU, int& numV, ZaGeKnotVector& uKnots,
                           ZaGeKnotVector& vKnots, ZaGePoint3dArray& points, ZaGeDoubleArray& weights);

  // ---- repair of over-multiple knots ----
  /// Removes surplus copies of interior knots of multiplicity above the
  /// degree with one control point each; points (weights) that differ call
  /// the error hook with eDiscontinuousCurve when reportErrors is set.
  static void fixOrderMultKnots(int degree, ZaGeKnotVector& knots, ZaGePoint3dArray& points,
                                ZaGeDoubleArray& weights, bool reportErrors, ZaGe::ZaGeKnotParameterization param);
  /// Removes surplus end knots with their end control points, then runs
  /// fixOrderMultKnots. Never shrinks below one Bezier segment.
  static void fixOverMultipleKnots(int degree, ZaGeKnotVector& knots, ZaGePoint3dArray& points,
                                   ZaGeDoubleArray& weights, bool reportErrors, ZaGe::ZaGeKnotParameterization param);
  /// Surface form: surplus start knots lose their rows (u) or columns (v); an
  /// over-multiple group ends the surface after its first degree + 1 knots.
  static void fixOverMultipleKnots(int degreeU, int degreeV, int& numU, int& numV, ZaGeKnotVector& uKnots,
                                   ZaGeKnotVector& vKnots, ZaGePoint3dArray& points, ZaGeDoubleArray& weights);
};

/// Throws ZaError(eInvalidInput) on the first NaN, infinite or huge point.
void validatePoints(ZaGeArrayView<const ZaGePoint3d> points);
/// Merges two sorted ranges into `out` (appended), then sorts all of `out`.
void mergeKnots(const double* first1, const double* last1, const double* first2, const double* last2,
                ZaGeDoubleArray& out);
/// The first index (after `degree`) of a knot group holding more than degree knots; -1 when none.
int findOverMultipleKnot(ZaGeArrayView<const double> knots, int degree, double tol);
/// The parameter guessed for control point `index` of an order-`order` curve.
double guessParamPostprocess(ZaGeArrayView<const double> knots, int order, int index);

/// A read-only view of any ZaArray (or knot vector array).
template <class T, class A>
ZaGeArrayView<const T> geConstView(const ZaArray<T, A>& a) {
  return ZaGeArrayView<const T>(a.data(), a.length());
}
