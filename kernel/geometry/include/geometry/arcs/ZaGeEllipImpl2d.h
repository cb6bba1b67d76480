// The data and shared behaviour of the 2D circular and elliptic arcs:
// centre, unit axes, radii, parameter range and angular offset, with
// evaluation, parameters, on-tests, ranges, reversal, measures, extents,
// bounding blocks, sampling, splitting, degeneracy and conversion to 3D.
#pragma once

#include "geometry/curves/ZaGeBoundBlock2d.h"
#include "geometry/curves/ZaGeCurve2dImpl.h"
#include "geometry/arcs/ZaGeEllipImpl.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeInterval.h"

class ZaGeCurve2d;

/// The types of the 2D instance of EllipImpl.
struct ZaGeEllip2dTraits {
  using Point = ZaGePoint2d;
  using Vector = ZaGeVector2d;
  using PointArray = ZaGePoint2dArray;
  using CurveImpl = ZaGeCurve2dImpl;
  using Curve = ZaGeCurve2d;
};

/// The 2D arc P(t) = C + R cos(t + phi) X + r sin(t + phi) Y, t in [s, e],
/// shared by the circle (R is its one radius) and the ellipse (R a field
/// of its own), both reached through getMjrRadius/setMjrRadius. The sense
/// of rotation is that of the axes (clockwise when X x Y < 0). The setters
/// keep the axes of unit length and e >= s; the axes are perpendicular
/// after construction but may be conjugate after a shearing transformBy.
///
/// Failures: non-finite sampling input reports eInvalidInput through the
/// error hook and appends nothing; a call never appends more than 1501
/// points. A zero radius makes paramOf report eDegenerateGeometry and
/// answer 0. boundBlock of a range not bounded on both sides throws the
/// ZaGe::ErrorCondition 465.
template <>
class EllipImpl<ZaGeEllip2dTraits> : public ZaGeCurve2dImpl {
 public:
  using Point = ZaGePoint2d;
  using Vector = ZaGeVector2d;

  EllipImpl() = default;
  EllipImpl(const EllipImpl&) = default;
  EllipImpl& operator=(const EllipImpl& o);

  // ---- entity and curve slots ----
  bool isEqualTo(const ZaGeEntity2dImpl& other, const ZaGeTol& tol) const override;
  ZaGeEntity2dImpl& transformBy(const ZaGeMatrix2d& m) override;
  ZaGeEntity2dImpl& translateBy(const ZaGeVector2d& v) override;
  void getInterval(ZaGeInterval& range) const override;
  void getInterval(ZaGeInterval& range, ZaGePoint2d& start, ZaGePoint2d& end) const override;
  /// The same points traversed the other way over the same range.
  ZaGeCurve2dImpl& reverseParam() override;
  ZaGeCurve2dImpl& setInterval() override;
  /// False, unchanged, unless bounded on both sides; the end is raised by
  /// whole turns up to the start.
  bool setInterval(const ZaGeInterval& range) override;
  bool isOn(const ZaGeCurve2d& curve, const ZaGePoint2d& p, double& param, const ZaGeTol& tol) const override;
  bool isOn(double param, const ZaGeTol& tol) const override;
  double paramOf(const ZaGeCurve2d& curve, const ZaGePoint2d& p, const ZaGeTol& tol) const override;
  /// The parameter of the point nearest to the range (own when null),
  /// clamped into it.
  double paramOf(const ZaGeCurve2d& curve, const ZaGePoint2d& p, const ZaGeInterval* range,
                 const ZaGeTol& tol) const override;
  bool isClosed(const ZaGeTol& tol) const override;
  bool isPeriodic(double& period) const override;
  double length(double fromParam, double toParam, double tol) const override;
  /// Signed segment area between arc and chord; false beyond a full turn.
  bool area(const ZaGeCurve2d& curve, double from, double to, double& value, const ZaGeTol& tol) const override;
  bool isDegenerate(ZaGe::EntityId& kind, const ZaGeTol& tol) const override;
  /// Two new arcs owned by the caller, or two nulls at an end or outside.
  void getSplitCurves(double param, ZaGeCurve2d*& piece1, ZaGeCurve2d*& piece2) const override;
  ZaGeBoundBlock2d boundBlock(const ZaGeCurve2d& curve, const ZaGeInterval& range) const override;
  ZaGeBoundBlock2d orthoBoundBlock(const ZaGeCurve2d& curve, const ZaGeInterval& range) const override;
  ZaGeExtents2d getGeomExtents(const ZaGeInterval& range, const ZaGeMatrix2d* m) const override;
  bool hasStartPoint(ZaGePoint2d& p) const override;
  bool hasEndPoint(ZaGePoint2d& p) const override;
  void evaluate(double param, int numDeriv, ZaGeVector2d* values) const override;
  void appendSamplePoints(double from, double to, double deviation, ZaGePoint2dArray& points,
                          ZaGeDoubleArray* params) const override;
  /// A new 3D arc of the matching kind owned by the caller.
  ZaGeEntity3dImpl* convertTo3d() const override;
  /// Throws ZaError(eNotThatKindOfClass) unless the target is the 3D twin
  /// (or a 3D ellipse for a circle).
  void convertTo3d(ZaGeCurve3dImpl& target) const override;

  using ZaGeCurve2dImpl::appendSamplePoints;
  using ZaGeCurve2dImpl::boundBlock;
  using ZaGeCurve2dImpl::isOn;
  using ZaGeCurve2dImpl::orthoBoundBlock;
  using ZaGeCurve2dImpl::paramOf;

  // ---- slots added by the arc core ----
  virtual double paramOf(const ZaGePoint2d& p, const ZaGeTol& tol) const;
  virtual bool isOn(const ZaGePoint2d& p, const ZaGeTol& tol) const;
  virtual bool isOn(const ZaGePoint2d& p, double& param, const ZaGeTol& tol) const;
  /// Normalised copies of both axes; radii and angles stay.
  virtual void setAxes(const ZaGeVector2d& major, const ZaGeVector2d& minor);
  virtual double getMjrRadius() const = 0;
  virtual void setMjrRadius(double radius) = 0;

  // ---- plain members ----
  ZaGePoint2d pointAt(double t) const;
  bool isClockWise() const { return m_majorAxis.crossProduct(m_minorAxis) < 0; }
  /// An angle moved into [s, e] by whole turns when a representative lies
  /// there, else to the nearer representative outside.
  double intoInterval(double a) const;
  /// Whether the point lies inside the full circle or ellipse (within
  /// tol.equalPoint).
  bool isInside(const ZaGePoint2d& p, const ZaGeTol& tol) const;

  ZaGePoint2d m_center;
  ZaGeVector2d m_majorAxis = ZaGeVector2d::kXAxis;
  ZaGeVector2d m_minorAxis = ZaGeVector2d::kYAxis;
  double m_minorRadius = 1.0;
  double m_startParam = 0.0;
  double m_endParam = 6.283185307179586;
  double m_angleOffset = 0.0;

 protected:
  /// An empty Impl of the concrete kind (pooled), for temporaries.
  virtual EllipImpl* newSameKind() const = 0;
  /// A new public handle owning `impl`.
  virtual ZaGeCurve2d* newHandle(EllipImpl* impl) const = 0;
  /// The 3D kind the arc converts to by default.
  virtual ZaGeCurve3dImpl* newTwin3d() const = 0;

 private:
  void reducedRange(const ZaGeInterval& range, double& lo, double& hi) const;
  ZaGeBoundBlock2d skewedBoundBlock(const ZaGeInterval& range) const;
  ZaGeBoundBlock2d alignedBoundBlock(const ZaGeInterval& range) const;
  ZaGeBoundBlock2d ellipseBoundBlock(double lo, double hi, const ZaGePoint2d& p0, const ZaGePoint2d& p1) const;
  ZaGeBoundBlock2d circleBoundBlock(double sweep, const ZaGePoint2d& p0, const ZaGePoint2d& p1) const;
  int sampleSegments(double sweep, double deviation) const;
};

using ZaGeEllipImpl2d = EllipImpl<ZaGeEllip2dTraits>;

/// The end angle raised by whole turns until it is not below the start (a
/// fractional remainder counts one more turn); non-finite pairs unchanged.
double zaGeRaisedEndAngle(double start, double end);
