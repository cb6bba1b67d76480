// The public 2D NURBS curve.
#pragma once

#include "geometry/basics/ZaGeDoubleArray.h"
#include "geometry/nurbs/ZaGeKnotParameterization.h"
#include "geometry/curves/ZaGeSplineEnt2d.h"

class ZaGeEllipArc2d;
class ZaGeLine2d;
class ZaGeLineSeg2d;
class ZaGePolyline2d;
class ZaGeNurbCurve2dImpl;

/// Handle over a ZaGeNurbCurve2dImpl from its pool; every operation
/// forwards to it, see there for failures.
class ZaGeNurbCurve2d : public ZaGeSplineEnt2d {
 public:
  ZaGeNurbCurve2d();
  ZaGeNurbCurve2d(const ZaGeNurbCurve2d& other);
  ZaGeNurbCurve2d(int degree, const ZaGeKnotVector& knots, const ZaGePoint2dArray& points, bool periodic = false);
  ZaGeNurbCurve2d(int degree, const ZaGeKnotVector& knots, const ZaGePoint2dArray& points,
                  const ZaGeDoubleArray& weights, bool periodic = false);
  ZaGeNurbCurve2d(const ZaGePoint2dArray& fitPoints, const ZaGeTol& tol = ZaGeContext::gTol);
  explicit ZaGeNurbCurve2d(const ZaGeEllipArc2d& arc);
  explicit ZaGeNurbCurve2d(const ZaGeLineSeg2d& segment);
  /// The polyline's vertices as fit points; the degree has no effect.
  ZaGeNurbCurve2d(int degree, const ZaGePolyline2d& polyline, bool periodic = false);
  ZaGeNurbCurve2d(const ZaGePoint2dArray& fitPoints, const ZaGeVector2d& startTangent, const ZaGeVector2d& endTangent,
                  bool startTangentDefined = true, bool endTangentDefined = true,
                  const ZaGeTol& fitTolerance = ZaGeContext::gTol);
  ZaGeNurbCurve2d(const ZaGePoint2dArray& fitPoints, const ZaGeVector2d& startTangent, const ZaGeVector2d& endTangent,
                  bool startTangentDefined, bool endTangentDefined, ZaGe::ZaGeKnotParameterization knotParam,
                  const ZaGeTol& fitTolerance = ZaGeContext::gTol);
  ZaGeNurbCurve2d& operator=(const ZaGeNurbCurve2d& other);

  void getDefinitionData(int& degree, bool& rational, bool& periodic, ZaGeKnotVector& knots,
                         ZaGePoint2dArray& points, ZaGeDoubleArray& weights) const;
  int numFitPoints() const;
  bool getFitPointAt(int index, ZaGePoint2d& point) const;
  int numWeights() const;
  double weightAt(int index) const;
  ZaGeNurbCurve2d& set(int degree, const ZaGeKnotVector& knots, const ZaGePoint2dArray& points,
                       const ZaGeDoubleArray& weights, bool periodic = false);
  ZaGeNurbCurve2d& setData(int degree, const ZaGeKnotVector& knots, const ZaGePoint2dArray& points,
                           const ZaGeDoubleArray& weights, bool periodic, const ZaGePoint2dArray& fitPoints,
                           const ZaGeVector2d& startTangent, const ZaGeVector2d& endTangent);
  ZaGeNurbCurve2d& insertKnot(double t);
  ZaGeNurbCurve2d& addKnot(double t);
  ZaGeNurbCurve2d& elevateDegree(int t);
  ZaGeNurbCurve2d& hardTrimByParams(double t0, double t1);
  /// Sets one weight, making the curve rational (weight 1) first; the fit
  /// data go for good. An index out of range throws ZaError_InvalidIndex.
  ZaGeNurbCurve2d& setWeightAt(int index, double weight);
  /// Gives a non-rational curve the weight everywhere; a rational one keeps
  /// its weights. Fit data are derived again from the control points.
  ZaGeNurbCurve2d& makeRational(double weight = 1.0);
  /// Inserts a control point (and knot t) strictly inside the knot range;
  /// the curve changes shape near t. False, nothing changed, otherwise.
  bool addControlPointAt(double t, const ZaGePoint2d& point, double weight = 1.0);
  /// Removes a control point and one knot; false for a bad index or when
  /// fewer than degree + 1 points would remain.
  bool deleteControlPointAt(int index);
  /// Those of the 3D curve: not available (the not-implemented error).
  bool getParamsOfC1Discontinuity(ZaGeDoubleArray& params, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool getParamsOfG1Discontinuity(ZaGeDoubleArray& params, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool getFitTangents(ZaGeVector2d& start, ZaGeVector2d& end) const;
  bool setFitTangents(const ZaGeVector2d& start, const ZaGeVector2d& end);
  bool getFitTolerance(ZaGeTol& tol) const;
  ZaGeNurbCurve2d& setFitTolerance(const ZaGeTol& tol);
  ZaGeNurbCurve2d& purgeFitData();
  bool setFitPointAt(int index, const ZaGePoint2d& point);
  bool addFitPointAt(int index, const ZaGePoint2d& point);
  bool deleteFitPointAt(int index);
  bool getFitData(ZaGePoint2dArray& points, ZaGeTol& tol, bool& tangentsExist, ZaGeVector2d& start,
                  ZaGeVector2d& end) const;
  bool getFitData(ZaGePoint2dArray& points, ZaGeTol& tol, bool& tangentsExist, ZaGeVector2d& start,
                  ZaGeVector2d& end, ZaGe::ZaGeKnotParameterization& kp) const;
  ZaGeNurbCurve2d& setFitData(const ZaGePoint2dArray& points, const ZaGeVector2d& start, const ZaGeVector2d& end,
                              const ZaGeTol& tol = ZaGeContext::gTol);
  ZaGeNurbCurve2d& setFitData(const ZaGePoint2dArray& points, const ZaGeVector2d& start, const ZaGeVector2d& end,
                              ZaGe::ZaGeKnotParameterization kp, const ZaGeTol& tol = ZaGeContext::gTol);
  ZaGeNurbCurve2d& setFitData(const ZaGeKnotVector& knots, const ZaGePoint2dArray& points, const ZaGeVector2d& start,
                              const ZaGeVector2d& end, const ZaGeTol& tol = ZaGeContext::gTol, bool periodic = false);
  ZaGeNurbCurve2d& setFitData(int degree, const ZaGePoint2dArray& points, const ZaGeTol& tol = ZaGeContext::gTol);
  bool setFitKnotParameterization(ZaGe::ZaGeKnotParameterization kp);
  bool getFitKnotParameterization(ZaGe::ZaGeKnotParameterization& kp) const;
  ZaGeNurbCurve2d& makeClosed();
  ZaGeNurbCurve2d& makePeriodic();
  ZaGeNurbCurve2d& makeOpen();
  ZaGeNurbCurve2d& makeNonPeriodic();
  ZaGeNurbCurve2d& setEvalMode(bool on);
  bool evalMode() const;
  ZaGeNurbCurve2d& joinWith(const ZaGeNurbCurve2d& other, const ZaGeTol& tol = ZaGeContext::gTol);
  /// Meeting points with `line` in parameter order, with their parameters
  /// when `params` is given; true when there is at least one.
  bool intersectWith(const ZaGeLine2d& line, ZaGePoint2dArray& points, const ZaGeTol& tol = ZaGeContext::gTol,
                     ZaGeDoubleArray* params = nullptr) const;
  /// Isolated meeting points with any 2D curve over both curves' intervals,
  /// in the curve-curve intersector's order, with their parameters on this
  /// curve when `params` is given; true when there is at least one. A failed
  /// search raises eGeneralModelingFailure through the error hook.
  bool intersectWith(const ZaGeCurve2d& curve, ZaGePoint2dArray& points, const ZaGeTol& tol = ZaGeContext::gTol,
                     ZaGeDoubleArray* params = nullptr) const;
  /// A new NURBS form of `source` (over `range`), owned by the caller, as
  /// ZaGeNurbsBuilder::convert makes it; null when there is none.
  static ZaGeNurbCurve2d* convertFrom(const ZaGeCurve2d* source, const ZaGeInterval& range, const ZaGeTol& tol,
                                      bool sameParametrization);
  static ZaGeNurbCurve2d* convertFrom(const ZaGeCurve2d* source, const ZaGeTol& tol, bool sameParametrization);

  ZaGeNurbCurve2dImpl& nurbImpl() const;
};
