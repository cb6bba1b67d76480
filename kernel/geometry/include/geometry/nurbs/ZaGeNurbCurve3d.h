// The public 3D NURBS curve: a handle over ZaGeNurbCurve3dImpl made from
// degree, knots, control points and weights, or from fit points that are
// interpolated on first use.
#pragma once

#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/basics/ZaGeDoubleArray.h"
#include "geometry/nurbs/ZaGeKnotParameterization.h"
#include "geometry/basics/ZaGeKnotVector.h"

class ZaGeEllipArc3d;
class ZaGeLineSeg3d;
class ZaGeNurbCurve3dImpl;

/// A NURBS curve. Every operation forwards to the implementation object,
/// which is taken from its pool (ZaError(eOutOfMemory) when none is had).
/// Bad NURBS input reaches the error hook with eInvalidInput before the curve
/// changes (the default hook throws ZaError); values that no curve can hold
/// (NaN, infinite or huge knots, points and weights, weights not above 1e-9)
/// throw ZaError(eInvalidInput) with a message naming the first of them.
class ZaGeNurbCurve3d : public ZaGeCurve3d {
 public:
  ZaGeNurbCurve3d();
  ZaGeNurbCurve3d(const ZaGeNurbCurve3d& source);
  ZaGeNurbCurve3d(int degree, const ZaGeKnotVector& knots, const ZaGePoint3dArray& controlPoints,
                  bool periodic = false);
  ZaGeNurbCurve3d(int degree, const ZaGeKnotVector& knots, const ZaGePoint3dArray& controlPoints,
                  const ZaGeDoubleArray& weights, bool periodic = false);
  /// More points than weights (when weights are given) throws ZaError_InvalidIndex.
  ZaGeNurbCurve3d(int degree, const ZaGeKnotVector& knots, const ZaGePoint3d* points, unsigned numPoints,
                  const double* weights, unsigned numWeights, bool periodic = false);
  ZaGeNurbCurve3d(const ZaGePoint3dArray& fitPoints, const ZaGeVector3d& startTangent,
                  const ZaGeVector3d& endTangent, bool startTangentDefined, bool endTangentDefined,
                  const ZaGeTol& fitTolerance = ZaGeContext::gTol);
  ZaGeNurbCurve3d(const ZaGePoint3dArray& fitPoints, const ZaGeTol& fitTolerance = ZaGeContext::gTol);
  /// The C1 cubic Hermite curve through the points with these tangents
  /// (double interior knots, chord-length parameters). Fewer tangents than
  /// points throw ZaError_InvalidIndex.
  ZaGeNurbCurve3d(const ZaGePoint3dArray& fitPoints, const ZaGeVector3dArray& tangents, const ZaGeTol& tol,
                  bool unused);
  explicit ZaGeNurbCurve3d(const ZaGeLineSeg3d& segment);
  /// The exact rational form of the arc with at least `segments` rational
  /// pieces (more for sweeps above a quarter turn each); its parameter range
  /// is the arc's angle range.
  ZaGeNurbCurve3d(const ZaGeEllipArc3d& arc, int segments = 1);
  ZaGeNurbCurve3d(const ZaGePoint3dArray& fitPoints, const ZaGeVector3d& startTangent,
                  const ZaGeVector3d& endTangent, bool startTangentDefined, bool endTangentDefined,
                  ZaGe::ZaGeKnotParameterization knotParam, const ZaGeTol& fitTolerance);

  ZaGeNurbCurve3d& operator=(const ZaGeNurbCurve3d& other);

  // ---- fit data ----
  int numFitPoints() const;
  bool getFitPointAt(int i, ZaGePoint3d& p) const;
  bool getFitTolerance(ZaGeTol& tol) const;
  bool getFitTangents(ZaGeVector3d& start, ZaGeVector3d& end) const;
  bool getFitTangents(ZaGeVector3d& start, ZaGeVector3d& end, bool& startDefined, bool& endDefined) const;
  bool getFitKnotParameterization(ZaGe::ZaGeKnotParameterization& knotParam) const;
  bool setFitKnotParameterization(ZaGe::ZaGeKnotParameterization knotParam);
  bool setFitPointAt(int i, const ZaGePoint3d& p);
  bool addFitPointAt(int i, const ZaGePoint3d& p);
  bool deleteFitPointAt(int i);
  bool setFitTangents(const ZaGeVector3d& start, const ZaGeVector3d& end);
  bool setFitTangents(const ZaGeVector3d& start, const ZaGeVector3d& end, bool startDefined, bool endDefined);
  ZaGeNurbCurve3d& setFitData(const ZaGePoint3dArray& points, const ZaGeVector3d& start, const ZaGeVector3d& end,
                              const ZaGeTol& tol = ZaGeContext::gTol);
  ZaGeNurbCurve3d& setFitData(const ZaGeKnotVector& knots, const ZaGePoint3dArray& points,
                              const ZaGeVector3d& start, const ZaGeVector3d& end, const ZaGeTol& tol, bool periodic);
  ZaGeNurbCurve3d& setFitData(const ZaGePoint3dArray& points, const ZaGeVector3d& start, const ZaGeVector3d& end,
                              ZaGe::ZaGeKnotParameterization knotParam, const ZaGeTol& tol = ZaGeContext::gTol);
  ZaGeNurbCurve3d& setFitData(int degree, const ZaGePoint3dArray& points, const ZaGeTol& tol = ZaGeContext::gTol);
  bool hasFitKinks() const;

  // ---- NURBS data ----
  void getDefinitionData(int& degree, bool& rational, bool& periodic, ZaGeKnotVector& knots,
                         ZaGePoint3dArray& controlPoints, ZaGeDoubleArray& weights) const;
  int numWeights() const;
  double weightAt(int i) const;
  ZaGeNurbCurve3d& set(int degree, const ZaGeKnotVector& knots, const ZaGePoint3dArray& controlPoints,
                       const ZaGeDoubleArray& weights, bool periodic = false);
  ZaGeNurbCurve3d& setData(int degree, const ZaGePoint3dArray& controlPoints, const ZaGeKnotVector& knots,
                           const ZaGeDoubleArray& weights, const ZaGePoint3dArray& fitPoints,
                           const ZaGeVector3d& start, const ZaGeVector3d& end, bool startDefined, bool endDefined,
                           bool periodic, const ZaGeTol& fitTolerance);
  static void setupCurve(ZaGeNurbCurve3d& curve, int degree, const ZaGeKnotVector& knots,
                         const ZaGePoint3dArray& points, const ZaGeDoubleArray& weights, bool periodic,
                         bool reportDiscontinuities);
  void setKnotTolerance(double tol);
  bool evalMode() const;
  ZaGeNurbCurve3d& setEvalMode(bool on);
  ZaGeNurbCurve3d& makeOpen();
  /// The single-item edits of ZaGeNurbCurve3dImpl (see there).
  ZaGeNurbCurve3d& setWeightAt(int i, double w);
  ZaGeNurbCurve3d& setKnotAt(int i, double v);
  ZaGeNurbCurve3d& setControlPointAt(int i, const ZaGePoint3d& p);
  ZaGeNurbCurve3d& makeRational(double w = 1.0);
  bool addControlPointAt(double t, const ZaGePoint3d& p, double w = 1.0);
  /// Moves the control points of the span of t by the least change that
  /// puts C(t) at p and, with d, makes C'(t) equal d. False (curve
  /// unchanged) when the curve is not valid, its degree cannot carry a
  /// derivative, t lies outside the knots or the input is not finite.
  bool modifyPositionAndTangent(double t, const ZaGePoint3d& p, const ZaGeVector3d* d = nullptr);
  bool deleteControlPointAt(int i);
  bool getParamsOfC1Discontinuity(ZaGeDoubleArray& params, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool getParamsOfG1Discontinuity(ZaGeDoubleArray& params, const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// Knot insertion, degree elevation, reversal, hard trim and joining as
  /// ZaGeNurbCurve3dImpl describes them (errors through the error hook).
  ZaGeNurbCurve3d& insertKnot(double t);
  ZaGeNurbCurve3d& addKnot(double t);
  ZaGeNurbCurve3d& elevateDegree(int t);
  ZaGeNurbCurve3d& reverseParam();
  ZaGeNurbCurve3d& hardTrimByParams(double t0, double t1);
  ZaGeNurbCurve3d& joinWith(const ZaGeNurbCurve3d& other, const ZaGeTol& tol = ZaGeContext::gTol);
  ZaGeNurbCurve3d& makeClosed();
  /// makeClosed2013 of the implementation.
  ZaGeNurbCurve3d& makeClosedFit();
  using ZaGeCurve3d::evalPoint;
  /// The point at t; the int is not used.
  ZaGePoint3d evalPoint(double t, int unused) const;
  /// Returns t; writes nothing.
  double evalPointDivider(double t, ZaGePoint3d& point, double& divider, int unused) const;

  int degree() const;
  int order() const;
  int numKnots() const;
  const ZaGeKnotVector& knots() const;
  int numControlPoints() const;
  bool isRational() const;
  double knotAt(int i) const;
  ZaGePoint3d controlPointAt(int i) const;
  ZaGePoint3d startPoint() const;
  ZaGePoint3d endPoint() const;
  double startParam() const;
  double endParam() const;

  /// A new NURBS form of `source` (over `range`), owned by the caller, as
  /// ZaGeNurbsBuilder::convert makes it; null when there is none.
  static ZaGeNurbCurve3d* convertFrom(const ZaGeCurve3d* source, const ZaGeInterval& range, const ZaGeTol& tol,
                                      bool sameParametrization);
  static ZaGeNurbCurve3d* convertFrom(const ZaGeCurve3d* source, const ZaGeTol& tol, bool sameParametrization);

  ZaGeNurbCurve3dImpl& nurbImpl() const;
};
