// The implementation object of the 2D polyline: vertices joined by straight
// segments, one knot per vertex giving that vertex's parameter.
#pragma once

#include "geometry/basics/ZaGeDoubleArray.h"
#include "geometry/curves/ZaGeSplineEnt2dImpl.h"

/// A polyline of kind kPolyline2d. Segment i joins V[i] and V[i+1] over
/// the knots [K[i], K[i+1]]; a span within 1e-10 is degenerate and skipped
/// by evaluation. Built from points or by sampling a curve, the knots are
/// cumulative chord lengths. Errors as the 3D polyline: evaluation without
/// vertices reports eDegenerateGeometry, outside a single vertex or a
/// degenerate end span eInvalidInput (error hook); bad indexes throw
/// ZaError_InvalidIndex; bound blocks over an unbounded interval throw
/// ZaError(eInfinite).
class ZaGePolyline2dImpl : public ZaGeSplineEnt2dImpl {
 public:
  ZA_GEHEAP_OPERATORS(ZaGePolyline2dImpl)

  ZaGePolyline2dImpl() = default;
  ZaGePolyline2dImpl(const ZaGePolyline2dImpl& source);
  explicit ZaGePolyline2dImpl(const ZaGePoint2dArray& points);
  ZaGePolyline2dImpl(const ZaGeKnotVector& knots, const ZaGePoint2dArray& points);
  ZaGePolyline2dImpl(const ZaGeCurve2dImpl& curve, double approxEps);
  ZaGePolyline2dImpl& operator=(const ZaGePolyline2dImpl& source);
  ~ZaGePolyline2dImpl() override;

  void updateLengths();
  ZaGePoint2dArray& vertices() { return m_points; }
  const ZaGePoint2dArray& getVertices() const { return m_points; }

  virtual int numFitPoints() const;
  virtual ZaGePoint2d fitPointAt(int index) const;
  virtual ZaGePolyline2dImpl& setFitPointAt(int index, const ZaGePoint2d& point);
  virtual ZaGePoint2d evalPointSeg(double param, int& segment) const;
  virtual void evaluateWithNumSeg(double param, int numDeriv, ZaGeVector2d* derivs, int& segment) const;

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
  ZaGePoint2d closestPointTo(const ZaGeCurve2d& curve, const ZaGePoint2d& p, double& param,
                             const ZaGeInterval* range, const ZaGeTol& tol) const override;
  using ZaGeSplineEnt2dImpl::closestPointTo;
  double paramOf(const ZaGeCurve2d& curve, const ZaGePoint2d& p, const ZaGeTol& tol) const override;
  double paramOf(const ZaGeCurve2d& curve, const ZaGePoint2d& p, const ZaGeInterval* range,
                 const ZaGeTol& tol) const override;
  bool isClosed(const ZaGeTol& tol) const override;
  bool isPeriodic(double& period) const override;
  bool isLinear(ZaGeLine2dImpl& line, const ZaGeTol& tol) const override;
  bool area(const ZaGeCurve2d& curve, double startParam, double endParam, double& value,
            const ZaGeTol& tol) const override;
  ZaGeBoundBlock2d boundBlock(const ZaGeCurve2d& curve, const ZaGeInterval& range) const override;
  ZaGeBoundBlock2d orthoBoundBlock(const ZaGeCurve2d& curve, const ZaGeInterval& range) const override;
  using ZaGeSplineEnt2dImpl::boundBlock;
  using ZaGeSplineEnt2dImpl::orthoBoundBlock;
  bool hasStartPoint(ZaGePoint2d& p) const override;
  bool hasEndPoint(ZaGePoint2d& p) const override;
  void evaluate(double param, int numDeriv, ZaGeVector2d* values) const override;
  void appendSamplePoints(double fromParam, double toParam, double approxEps, ZaGePoint2dArray& points,
                          ZaGeDoubleArray* params) const override;
  using ZaGeSplineEnt2dImpl::appendSamplePoints;
  ZaGeEntity3dImpl* convertTo3d() const override;
  void convertTo3d(ZaGeCurve3dImpl& target) const override;
  int numControlPoints() const override { return int(m_points.length()); }
  double startParam() const override;
  double endParam() const override;
  ZaGePoint2d startPoint() const override;
  ZaGePoint2d endPoint() const override;
  ZaGePoint2d controlPointAt(int index) const override;
  ZaGeSplineEnt2dImpl& setControlPointAt(int index, const ZaGePoint2d& point) override;

 private:
  void rangeEnds(const ZaGeInterval& range, ZaGePoint2d& a, int& s1, ZaGePoint2d& b, int& s2) const;

  ZaGePoint2dArray m_points;
};

/// The signed area (counter-clockwise positive) of the closed vertex list,
/// segment k an arc when bulges[k] is not 0.
double zagePolylineArea(const ZaGePoint2dArray& vertices, const ZaGeDoubleArray& bulges);
/// The piece of the open bulged vertex list between two arc lengths; false,
/// outputs untouched, for a range outside the list.
bool extractSegments(const ZaGePoint2dArray& vertices, const ZaGeDoubleArray& bulges, double from, double to,
                     ZaGePoint2dArray& outVertices, ZaGeDoubleArray& outBulges);
