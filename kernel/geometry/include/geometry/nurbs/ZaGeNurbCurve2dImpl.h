// The implementation object of the 2D NURBS curve: a 3D NURBS curve of
// dimension 2 in the plane z = 0 does the B-spline work; this object lifts
// 2D arguments into that plane and drops z from the results.
#pragma once

#include "geometry/basics/ZaGeDoubleArray.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/curves/ZaGeSplineEnt2dImpl.h"

class ZaGeEllipArc2d;
class ZaGeLine2d;
class ZaGeLineSeg2d;
class ZaGePolyline2d;

/// A curve of kind kNurbCurve2d. Definition data, fit data, knot
/// insertion, degree elevation, trimming, reversal, lengths and their
/// failures are those of the embedded 3D curve (ZaGeNurbCurve3dImpl).
class ZaGeNurbCurve2dImpl : public ZaGeSplineEnt2dImpl {
 public:
  ZA_GEHEAP_OPERATORS(ZaGeNurbCurve2dImpl)

  ZaGeNurbCurve2dImpl();
  ZaGeNurbCurve2dImpl(const ZaGeNurbCurve2dImpl& other);
  ZaGeNurbCurve2dImpl(int degree, const ZaGeKnotVector& knots, const ZaGePoint2dArray& points,
                      const ZaGeDoubleArray& weights, bool periodic);
  /// Fit points interpolated on first use, within `tol`.
  ZaGeNurbCurve2dImpl(const ZaGePoint2dArray& fitPoints, const ZaGeTol& tol);
  /// The exact rational form of the arc, over its angles.
  explicit ZaGeNurbCurve2dImpl(const ZaGeEllipArc2d& arc);
  /// Degree 1 over the segment's interval.
  explicit ZaGeNurbCurve2dImpl(const ZaGeLineSeg2d& segment);
  /// The polyline's vertices as fit points, the periodic flag stored.
  ZaGeNurbCurve2dImpl(const ZaGePolyline2d& polyline, bool periodic);
  /// Fit data with the tangents' defined flags as given.
  ZaGeNurbCurve2dImpl(const ZaGePoint2dArray& fitPoints, const ZaGeVector2d& start, const ZaGeVector2d& end,
                      bool startDefined, bool endDefined, ZaGe::ZaGeKnotParameterization kp, const ZaGeTol& tol);
  ZaGeNurbCurve2dImpl& operator=(const ZaGeNurbCurve2dImpl& other);
  ~ZaGeNurbCurve2dImpl() override;

  ZaGeNurbCurve2dImpl& set(int degree, const ZaGeKnotVector& knots, const ZaGePoint2dArray& points,
                           const ZaGeDoubleArray& weights, bool periodic);
  /// set with the first five, then the fit points as passed and the tangents.
  ZaGeNurbCurve2dImpl& setData(int degree, const ZaGeKnotVector& knots, const ZaGePoint2dArray& points,
                               const ZaGeDoubleArray& weights, bool periodic, const ZaGePoint2dArray& fitPoints,
                               const ZaGeVector2d& startTangent, const ZaGeVector2d& endTangent);
  void getDefinitionData(int& degree, bool& rational, bool& periodic, ZaGeKnotVector& knots,
                         ZaGePoint2dArray& points, ZaGeDoubleArray& weights) const;
  int numFitPoints() const;
  bool getFitPointAt(int index, ZaGePoint2d& point) const;
  int numWeights() const;
  double weightAt(int index) const;
  ZaGeNurbCurve2dImpl& insertKnot(double t);
  ZaGeNurbCurve2dImpl& addKnot(double t);
  ZaGeNurbCurve2dImpl& elevateDegree(int t);
  ZaGeNurbCurve2dImpl& hardTrimByParams(double t0, double t1);
  /// The single-item edits of the 3D curve, with z = 0 for new points.
  ZaGeNurbCurve2dImpl& setWeightAt(int index, double weight);
  ZaGeNurbCurve2dImpl& makeRational(double weight);
  ZaGeSplineEnt2dImpl& setKnotAt(int index, double value) override;
  ZaGeSplineEnt2dImpl& setControlPointAt(int index, const ZaGePoint2d& point) override;
  bool addControlPointAt(double t, const ZaGePoint2d& point, double weight);
  bool deleteControlPointAt(int index);
  const ZaGeNurbCurve3d& curve3d() const { return m_curve; }
  /// Fit tangents with z dropped; true when either is defined.
  bool getFitTangents(ZaGeVector2d& start, ZaGeVector2d& end) const;
  /// Each tangent counts as defined when it is not of zero length.
  bool setFitTangents(const ZaGeVector2d& start, const ZaGeVector2d& end);
  /// The fit tolerance; true when there are fit data.
  bool getFitTolerance(ZaGeTol& tol) const;
  ZaGeNurbCurve2dImpl& setFitTolerance(const ZaGeTol& tol);
  ZaGeNurbCurve2dImpl& purgeFitData();
  bool setFitPointAt(int index, const ZaGePoint2d& point);
  bool addFitPointAt(int index, const ZaGePoint2d& point);
  bool deleteFitPointAt(int index);

  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity2dImpl* copy() const override;
  bool isEqualTo(const ZaGeEntity2dImpl& other, const ZaGeTol& tol) const override;
  ZaGeEntity2dImpl& transformBy(const ZaGeMatrix2d& m) override;
  void getInterval(ZaGeInterval& range) const override;
  using ZaGeSplineEnt2dImpl::getInterval;
  ZaGeCurve2dImpl& reverseParam() override;
  bool setInterval(const ZaGeInterval& range) override;
  using ZaGeSplineEnt2dImpl::setInterval;
  bool isClosed(const ZaGeTol& tol) const override;
  bool isPeriodic(double& period) const override;
  double length(double fromParam, double toParam, double tol) const override;
  using ZaGeSplineEnt2dImpl::length;
  bool hasStartPoint(ZaGePoint2d& p) const override;
  bool hasEndPoint(ZaGePoint2d& p) const override;
  void evaluate(double param, int numDeriv, ZaGeVector2d* values) const override;
  void appendSamplePoints(double fromParam, double toParam, double approxEps, ZaGePoint2dArray& points,
                          ZaGeDoubleArray* params) const override;
  using ZaGeSplineEnt2dImpl::appendSamplePoints;
  bool isRational() const override;
  int degree() const override;
  int order() const override;
  int numKnots() const override;
  const ZaGeKnotVector& knots() const override;
  int numControlPoints() const override;
  double startParam() const override;
  double endParam() const override;
  ZaGePoint2d startPoint() const override;
  ZaGePoint2d endPoint() const override;
  bool hasFitData() const override;
  double knotAt(int index) const override;
  ZaGePoint2d controlPointAt(int index) const override;
  double paramOf(const ZaGeCurve2d& curve, const ZaGePoint2d& p, const ZaGeTol& tol) const override;
  double paramOf(const ZaGeCurve2d& curve, const ZaGePoint2d& p, const ZaGeInterval* range,
                 const ZaGeTol& tol) const override;
  ZaGePoint2d closestPointTo(const ZaGeCurve2d& curve, const ZaGePoint2d& p, const ZaGeTol& tol) const override;
  ZaGePoint2d closestPointTo(const ZaGeCurve2d& curve, const ZaGePoint2d& p, double& param,
                             const ZaGeInterval* range, const ZaGeTol& tol) const override;
  using ZaGeSplineEnt2dImpl::closestPointTo;
  /// The signed area of the polygon through samples of [from, to] within
  /// tol.equalPoint; false, value untouched, for a curve without knots.
  bool area(const ZaGeCurve2d& curve, double startParam, double endParam, double& value,
            const ZaGeTol& tol) const override;
  /// The 3D split (no first piece at the start, no second at the end) as
  /// new 2D NURBS curves the caller owns.
  void getSplitCurves(double param, ZaGeCurve2d*& piece1, ZaGeCurve2d*& piece2) const override;
  /// Fit points (rebuilt when dropped with the rebuild mark), tolerance and
  /// tangents; `tangentsExist` is set to true. True when there are fit
  /// points.
  bool getFitData(ZaGePoint2dArray& points, ZaGeTol& tol, bool& tangentsExist, ZaGeVector2d& start,
                  ZaGeVector2d& end) const;
  /// As above with the parameterization; false, nothing filled, without fit
  /// points; `tangentsExist` tells whether either tangent is defined.
  bool getFitData(ZaGePoint2dArray& points, ZaGeTol& tol, bool& tangentsExist, ZaGeVector2d& start,
                  ZaGeVector2d& end, ZaGe::ZaGeKnotParameterization& kp) const;
  ZaGeNurbCurve2dImpl& setFitData(const ZaGePoint2dArray& points, const ZaGeVector2d& start, const ZaGeVector2d& end,
                                  const ZaGeTol& tol);
  ZaGeNurbCurve2dImpl& setFitData(const ZaGePoint2dArray& points, const ZaGeVector2d& start, const ZaGeVector2d& end,
                                  ZaGe::ZaGeKnotParameterization kp, const ZaGeTol& tol);
  ZaGeNurbCurve2dImpl& setFitData(const ZaGeKnotVector& knots, const ZaGePoint2dArray& points,
                                  const ZaGeVector2d& start, const ZaGeVector2d& end, const ZaGeTol& tol,
                                  bool periodic);
  ZaGeNurbCurve2dImpl& setFitData(int degree, const ZaGePoint2dArray& points, const ZaGeTol& tol);
  bool setFitKnotParameterization(ZaGe::ZaGeKnotParameterization kp);
  bool getFitKnotParameterization(ZaGe::ZaGeKnotParameterization& kp) const;
  ZaGeNurbCurve2dImpl& makeClosed();
  ZaGeNurbCurve2dImpl& makeOpen();
  /// Not implemented (the 3D curve's not-implemented error).
  ZaGeNurbCurve2dImpl& makeNonPeriodic();
  ZaGeNurbCurve2dImpl& setEvalMode(bool on);
  bool evalMode() const;
  ZaGeNurbCurve2dImpl& joinWith(const ZaGeNurbCurve2dImpl& other, const ZaGeTol& tol);
  /// The 3D answer, a point named kPosition2d.
  bool isDegenerate(ZaGe::EntityId& degenerateType, const ZaGeTol& tol) const override;
  /// The 3D answer; a degenerate point comes back as a new ZaGePosition2d.
  bool isDegenerate(ZaGeEntity2d*& degenerateEntity, const ZaGeTol& tol) const override;
  /// Meeting points with `line` in parameter order (a piece lying on the
  /// line gives its ends); `params`, when given, gets their parameters.
  /// True when there is at least one.
  bool intersectWith(const ZaGeLine2d& line, ZaGePoint2dArray& points, const ZaGeTol& tol,
                     ZaGeDoubleArray* params) const;
  /// The 3D curve's explode, its pieces converted to 2D.
  bool explode(ZaGeCurve2dPtrArray& curves, ZaGeIntArray& isNewCurve, const ZaGeInterval* range) const override;
  /// A copy of the embedded curve as a 3D NURBS curve (the caller owns it).
  ZaGeEntity3dImpl* convertTo3d() const override;
  /// ZaError(eNotThatKindOfClass) unless `target` is a 3D NURBS curve.
  void convertTo3d(ZaGeCurve3dImpl& target) const override;

 private:
  ZaGeNurbCurve3dImpl& impl3d() const { return m_curve.nurbImpl(); }

  ZaGeNurbCurve3d m_curve;
};
