// The data and shared behaviour of circular and elliptical arcs: centre,
// unit axes, radii, parameter range and angular offset, with evaluation,
// ranges, bounding, sampling and the principal-axes repair.
#pragma once

#include "geometry/basics/ZaGe.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/curves/ZaGeCurve3dImpl.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaGeCircArc3d;
class ZaGeEllipArc3d;

/// The types one instance of EllipImpl works with.
struct ZaGeEllip3dTraits {
  using Point = ZaGePoint3d;
  using Vector = ZaGeVector3d;
  using PointArray = ZaGePoint3dArray;
  using CurveImpl = ZaGeCurve3dImpl;
  using Curve = ZaGeCurve3d;
  using CircArc = ZaGeCircArc3d;
  using EllipArc = ZaGeEllipArc3d;
};

/// The arc P(t) = C + R cos(t + phi) U + r sin(t + phi) V, t in [t0, t1],
/// shared by the circle and the ellipse: the circle keeps its one radius in
/// m_minorRadius, the ellipse its major radius in a field of its own, both
/// reached through getMjrRadius/setMjrRadius. The interval is always
/// bounded and t1 >= t0 (an end below the start is raised by whole turns;
/// more than one turn is allowed). U and V are unit vectors after every
/// setter but are perpendicular only after construction and
/// orthogonalizeAxes. Operations report failures as their comments say;
/// everything else has a defined answer.
template <class Traits>
class EllipImpl : public Traits::CurveImpl {
 public:
  using Point = typename Traits::Point;
  using Vector = typename Traits::Vector;
  using PointArray = typename Traits::PointArray;
  using Curve = typename Traits::Curve;

  EllipImpl() = default;
  EllipImpl(const EllipImpl&) = default;
  EllipImpl& operator=(const EllipImpl& o);

  // ---- slots added by the arc core ----
  /// The parameter of the point's angle, moved into the interval by whole
  /// turns when possible; 0 for a point on the axis. A zero radius reports
  /// eDegenerateGeometry through the error hook and answers 0.
  virtual double paramOf(const Point& p, const ZaGeTol& tol) const;
  virtual bool isOn(const Point& p, const ZaGeTol& tol) const;
  virtual bool isOn(const Point& p, double& param, const ZaGeTol& tol) const;
  /// Copies and normalises both axes; radii and angles stay.
  virtual void setAxes(const Vector& major, const Vector& minor);
  virtual double getMjrRadius() const = 0;
  virtual void setMjrRadius(double radius) = 0;

  // ---- overridden slots of the curve base ----
  bool isEqualTo(const ZaGeEntity3dImpl& other, const ZaGeTol& tol) const override;
  ZaGeEntity3dImpl& transformBy(const ZaGeMatrix3d& m) override;
  ZaGeEntity3dImpl& translateBy(const Vector& v) override;
  void getInterval(ZaGeInterval& range) const override;
  void getInterval(ZaGeInterval& range, Point& start, Point& end) const override;
  ZaGeCurve3dImpl& reverseParam() override;
  ZaGeCurve3dImpl& setInterval() override;
  bool setInterval(const ZaGeInterval& range) override;
  /// Throws ZaError(eInfinite) for a range not bounded on both sides.
  ZaGeBoundBlock3d boundBlock(const Curve& curve, const ZaGeInterval& range) const override;
  ZaGeBoundBlock3d orthoBoundBlock(const Curve& curve, const ZaGeInterval& range) const override;
  ZaGeExtents3d getGeomExtents(const ZaGeInterval& range, const ZaGeMatrix3d* m) const override;
  bool isOn(const Curve& curve, const Point& p, double& param, const ZaGeTol& tol) const override;
  bool isOn(double param, const ZaGeTol& tol) const override;
  double paramOf(const Curve& curve, const Point& p, const ZaGeTol& tol) const override;
  double paramOf(const Curve& curve, const Point& p, const ZaGeInterval* range, const ZaGeTol& tol) const override;
  bool isClosed(const ZaGeTol& tol) const override;
  bool isPlanar(ZaGePlane& plane, const ZaGeTol& tol) const override;
  /// Only an arc flattened onto one axis (the other radius within
  /// tol.equalPoint of 0) lies on a line, the line along that axis.
  bool isLinear(ZaGeLine3dImpl& line, const ZaGeTol& tol) const override;
  bool isPeriodic(double& period) const override;
  double length(double fromParam, double toParam, double tol) const override;
  /// False when |to - from| exceeds a full turn.
  bool area(const Curve& curve, double from, double to, double& value, const ZaGeTol& tol) const override;
  bool isDegenerate(ZaGe::EntityId& kind, const ZaGeTol& tol) const override;
  void getSplitCurves(double param, Curve*& piece1, Curve*& piece2) const override;
  bool hasStartPoint(Point& p) const override;
  bool hasEndPoint(Point& p) const override;
  void evaluate(double param, int order, Vector* values) const override;
  /// Non-finite parameters or a NaN deviation report eInvalidInput through
  /// the error hook and append nothing; at most 1501 points per call.
  void appendSamplePoints(double from, double to, double deviation, PointArray& points,
                          ZaGeDoubleArray* params) const override;

  using Traits::CurveImpl::appendSamplePoints;
  using Traits::CurveImpl::boundBlock;
  using Traits::CurveImpl::isOn;
  using Traits::CurveImpl::orthoBoundBlock;
  using Traits::CurveImpl::paramOf;

  // ---- plain members ----
  /// Turns the conjugate semi-diameters R U and r V into principal axes
  /// without moving any parameter's point; condition 13 (nothing changed)
  /// for degenerate axes, else 0.
  void orthogonalizeAxes(const ZaGeTol& tol, ZaGe::ErrorCondition& condition);
  /// The image of the arc projected onto `plane` along `dir`: a circular
  /// arc when the arc lies parallel to the plane (circle instance), a line
  /// segment when `dir` lies in the arc's plane or the image is degenerate,
  /// else an elliptical arc; every parameter keeps the image of its point.
  /// A new entity owned by the caller.
  ZaGeEntity3d* projectImpl(const ZaGePlane& plane, const Vector& dir, const ZaGeTol& tol) const;
  Vector normal() const { return m_majorAxis.crossProduct(m_minorAxis); }
  Point pointAt(double t) const;
  /// An angle moved into [t0, t1] by whole turns when a representative
  /// lies there, else to the nearer representative outside.
  double intoInterval(double x) const;

  Point m_center;
  Vector m_majorAxis = Vector::kXAxis;
  Vector m_minorAxis = Vector::kYAxis;
  double m_minorRadius = 1.0;
  double m_startParam = 0.0;
  double m_endParam = 6.283185307179586;
  double m_angleOffset = 0.0;

 protected:
  /// Number of segments for sampling [from, to]; the circle and the
  /// ellipse count differently.
  virtual int sampleSegments(double sweep, double deviation) const;
  /// Empty copy of the concrete kind, for temporaries.
  virtual EllipImpl* newSameKind() const = 0;
  /// A new public handle over `impl`.
  virtual Curve* newHandle(EllipImpl* impl) const = 0;

 private:
  void reducedRange(const ZaGeInterval& range, double& lo, double& hi) const;
  ZaGeBoundBlock3d skewedBoundBlock(const Curve& curve, const ZaGeInterval& range) const;
  void rebaseOffset(const Point& start, const ZaGeTol& tol);
  ZaGeBoundBlock3d circleBoundBlock(double w, const Point& p0, const Point& p1) const;
  ZaGeBoundBlock3d ellipseBoundBlock(double lo, double hi, const Point& p0, const Point& p1) const;
  double ellipseLength(double lo, double hi, double tol) const;
  ZaGeEntity3d* projectToArc(const ZaGePlane& plane, const Vector& dir, const ZaGeTol& tol) const;
  ZaGeEntity3d* projectToSegment(const ZaGePlane& plane, const Vector& dir) const;
};

/// Step angle of sampling a circle of relative chord deviation q.
double maxArcStepAngle(double q);

extern template class EllipImpl<ZaGeEllip3dTraits>;
