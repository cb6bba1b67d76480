// Implementation base of the 3D curves defined by knots and control points
// (3D polylines and NURBS curves): the knot vector, the parameter interval
// and the periodic flag, with the queries answered from them.
#pragma once

#include "geometry/curves/ZaGeCurve3dImpl.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/basics/ZaGeKnotVector.h"

/// Shared Impl of the 3D spline kinds. It answers knot access, the knot
/// domain, the interval, periodicity, end points (through the kind's
/// evaluation) and linearity of the control polygon; the kinds supply
/// degree, control points, fit data, evaluation and sampling. Operations a
/// kind does not override report the not-implemented error (neutral answer
/// false, 0, the origin or null when the hook returns). Knot indexes outside
/// [0, numKnots) throw ZaError_InvalidIndex before anything changes.
class ZaGeSplineEnt3dImpl : public ZaGeCurve3dImpl {
 public:
  ZA_GEHEAP_OPERATORS(ZaGeSplineEnt3dImpl)
  ZaGeSplineEnt3dImpl() = default;
  ZaGeSplineEnt3dImpl(const ZaGeSplineEnt3dImpl& src);
  /// Copies the flag and the interval; the knot array is shared.
  ZaGeSplineEnt3dImpl& operator=(const ZaGeSplineEnt3dImpl& src);
  ~ZaGeSplineEnt3dImpl() override;

  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity3dImpl* copy() const override;
  /// The stored interval with its flags and tolerance.
  void getInterval(ZaGeInterval& range) const override;
  /// The interval, then startPoint and endPoint.
  void getInterval(ZaGeInterval& range, ZaGePoint3d& start, ZaGePoint3d& end) const override;
  /// False when not periodic (period untouched); else end - start.
  bool isPeriodic(double& period) const override;
  /// The inner control points within tol of the line from the first to the
  /// last one; false for fewer than two points and for a closed polygon of
  /// three or more (first equals last by gTol). `line` is set on success only.
  bool isLinear(ZaGeLine3dImpl& line, const ZaGeTol& tol) const override;

  virtual bool isRational() const;
  virtual int degree() const;
  /// degree() + 1.
  virtual int order() const;
  virtual int numKnots() const;
  virtual const ZaGeKnotVector& knots() const;
  virtual int numControlPoints() const;
  virtual int continuityAtKnot(int index, const ZaGeTol& tol) const;
  virtual double startParam() const;
  virtual double endParam() const;
  virtual ZaGePoint3d startPoint() const;
  virtual ZaGePoint3d endPoint() const;
  /// The first and last knot when periodic or of order below 1, else the
  /// knots at order - 1 and numKnots - order. Throws ZaError_InvalidIndex
  /// when the knots are too few for the order.
  virtual double startDomain() const;
  virtual double endDomain() const;
  virtual bool hasFitData() const;
  /// Throws ZaError_InvalidIndex outside [0, numKnots).
  virtual double knotAt(int index) const;
  /// Writes the value as given (no reordering); the shared array is copied
  /// first. Throws ZaError_InvalidIndex outside [0, numKnots).
  virtual ZaGeSplineEnt3dImpl& setKnotAt(int index, double value);
  virtual ZaGePoint3d controlPointAt(int index) const;
  virtual ZaGeSplineEnt3dImpl& setControlPointAt(int index, const ZaGePoint3d& point);

  bool getIsPeriodic() const { return m_periodic; }
  void setIsPeriodic(bool periodic) { m_periodic = periodic; }

 protected:
  void checkKnotIndex(int index) const;

  ZaGeKnotVector m_knots;
  ZaGeInterval m_interval;
  bool m_periodic = false;
};
