// The implementation object of the 3D polyline: vertices joined by straight
// segments, one knot per vertex giving that vertex's parameter.
#pragma once

#include "geometry/curves/ZaGeSplineEnt3dImpl.h"

class ZaGeExtents3d;

/// A polyline of kind kPolyline3d. Segment i joins v[i] and v[i+1] and runs
/// linearly from knot[i] to knot[i+1]; a span of at most 1e-10 is a
/// degenerate segment that evaluation skips. Built from points, the knots
/// are the cumulative chord lengths from 0 (`knotsAreLengths`), so lengths
/// and parameters at a length are plain sums. The vertex array is shared
/// with the caller's and copied before any write.
///
/// Errors: evaluating an empty polyline reports eDegenerateGeometry, a
/// parameter outside the parametrised range eInvalidInput (both through the
/// error hook); bad vertex and knot indexes throw ZaError_InvalidIndex.
/// `isRational`, `degree`, `continuityAtKnot`, `hasFitData` and the
/// argument-less `setInterval` report not-implemented.
class ZaGePolyline3dImpl : public ZaGeSplineEnt3dImpl {
 public:
  ZA_GEHEAP_OPERATORS(ZaGePolyline3dImpl)

  ZaGePolyline3dImpl() = default;
  ZaGePolyline3dImpl(const ZaGePolyline3dImpl& source);
  ZaGePolyline3dImpl(int count, const ZaGePoint3d* points);
  explicit ZaGePolyline3dImpl(const ZaGePoint3dArray& points);
  /// Knots taken as given; a count that differs from the points' reports
  /// eInvalidInput and leaves the knots empty.
  ZaGePolyline3dImpl(const ZaGeKnotVector& knots, const ZaGePoint3dArray& points);
  /// The curve sampled within approxEps; a curve not bounded on both sides
  /// reports eInvalidInput and leaves the polyline empty.
  ZaGePolyline3dImpl(const ZaGeCurve3dImpl& curve, double approxEps);
  ZaGePolyline3dImpl& operator=(const ZaGePolyline3dImpl& source);
  ~ZaGePolyline3dImpl() override;

  /// Rebuilds the chord-length knots and the interval [0, total length].
  void updateLengths();
  bool knotsAreLengths() const { return m_knotsAreLengths; }
  const ZaGePoint3dArray& vertices() const { return m_points; }

  virtual int numFitPoints() const;
  virtual ZaGePoint3d fitPointAt(int index) const;
  virtual ZaGePolyline3dImpl& setFitPointAt(int index, const ZaGePoint3d& point);
  /// The extents over `range` (useGivenInterval) or over the own interval
  /// cut by `range` (ZaError(eInvalidInput) when they do not meet), in the
  /// frame `matrix` describes.
  virtual ZaGeExtents3d getGeomExtentsImpl(const ZaGeInterval& range, const ZaGeMatrix3d* matrix,
                                           bool useGivenInterval) const;
  /// derivs[0] the point, derivs[1] the first derivative, the rest zero;
  /// `segment` the index of the segment that holds the parameter.
  virtual void evaluateWithNumSeg(double param, int numDeriv, ZaGeVector3d* derivs, int& segment) const;
  ZaGePoint3d evalPointSeg(double param, int& segment) const;

  // ---- entity and curve slots ----
  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity3dImpl* copy() const override;
  bool isEqualTo(const ZaGeEntity3dImpl& other, const ZaGeTol& tol) const override;
  ZaGeEntity3dImpl& transformBy(const ZaGeMatrix3d& m) override;
  ZaGeCurve3dImpl& reverseParam() override;
  ZaGeCurve3dImpl& setInterval() override;
  bool setInterval(const ZaGeInterval& range) override;
  ZaGePoint3d closestPointTo(const ZaGeCurve3d& curve, const ZaGePoint3d& p, double& param,
                             const ZaGeInterval* range, const ZaGeTol& tol) const override;
  using ZaGeCurve3dImpl::closestPointTo;
  ZaGeBoundBlock3d boundBlock(const ZaGeCurve3d& curve, const ZaGeInterval& range) const override;
  ZaGeBoundBlock3d orthoBoundBlock(const ZaGeCurve3d& curve, const ZaGeInterval& range) const override;
  using ZaGeCurve3dImpl::boundBlock;
  using ZaGeCurve3dImpl::orthoBoundBlock;
  ZaGeExtents3d getGeomExtents(const ZaGeInterval& range, const ZaGeMatrix3d* transform) const override;
  bool isOn(double param, const ZaGeTol& tol) const override;
  using ZaGeCurve3dImpl::isOn;
  double paramOf(const ZaGeCurve3d& curve, const ZaGePoint3d& p, const ZaGeTol& tol) const override;
  double paramOf(const ZaGeCurve3d& curve, const ZaGePoint3d& p, const ZaGeInterval* range,
                 const ZaGeTol& tol) const override;
  bool isClosed(const ZaGeTol& tol) const override;
  bool isPlanar(ZaGePlane& plane, const ZaGeTol& tol) const override;
  bool isLinear(ZaGeLine3dImpl& line, const ZaGeTol& tol) const override;
  bool isPeriodic(double& period) const override;
  double length(double fromParam, double toParam, double tol) const override;
  using ZaGeCurve3dImpl::length;
  double paramAtLength(double datumParam, double length, bool forward, double tol) const override;
  bool area(const ZaGeCurve3d& curve, double startParam, double endParam, double& value,
            const ZaGeTol& tol) const override;
  void getSplitCurves(double param, ZaGeCurve3d*& piece1, ZaGeCurve3d*& piece2) const override;
  bool hasStartPoint(ZaGePoint3d& p) const override;
  bool hasEndPoint(ZaGePoint3d& p) const override;
  void evaluate(double param, int order, ZaGeVector3d* values) const override;
  void appendSamplePoints(double fromParam, double toParam, double approxEps, ZaGePoint3dArray& points,
                          ZaGeDoubleArray* params) const override;
  using ZaGeCurve3dImpl::appendSamplePoints;
  int order() const override { return 1; }
  int numControlPoints() const override { return int(m_points.length()); }
  ZaGePoint3d startPoint() const override;
  ZaGePoint3d endPoint() const override;
  ZaGeSplineEnt3dImpl& setKnotAt(int index, double value) override;
  ZaGePoint3d controlPointAt(int index) const override;
  ZaGeSplineEnt3dImpl& setControlPointAt(int index, const ZaGePoint3d& point) override;

 private:
  void chooseWholeOrEnds(const ZaGeInterval& range, ZaGePoint3d& a, int& s1, ZaGePoint3d& b, int& s2) const;

  ZaGePoint3dArray m_points;
  bool m_knotsAreLengths = true;
};
