// Implementation base of the 2D curves defined by knots and control points
// (polylines, segment chains, NURBS curves): the knot vector, the parameter
// range and the periodic flag, with the queries answered from them.
#pragma once

#include "geometry/curves/ZaGeCurve2dImpl.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/basics/ZaGeKnotVector.h"

/// Shared Impl of the 2D spline kinds. It answers knot access, the range,
/// periodicity, end points (through the kind's evaluation) and linearity of
/// the control polygon; the kinds supply degree, control points, fit data,
/// evaluation and sampling. Operations a kind does not override report the
/// not-implemented error (neutral answer false, 0, the origin or null when
/// the hook returns). Knot indexes outside [0, numKnots) throw
/// ZaError_InvalidIndex before anything changes.
class ZaGeSplineEnt2dImpl : public ZaGeCurve2dImpl {
 public:
  ZA_GEHEAP_OPERATORS(ZaGeSplineEnt2dImpl)
  ZaGeSplineEnt2dImpl() = default;
  ZaGeSplineEnt2dImpl(const ZaGeSplineEnt2dImpl& src);
  /// Copies the flag and the range; the knot array is shared.
  ZaGeSplineEnt2dImpl& operator=(const ZaGeSplineEnt2dImpl& src);
  ~ZaGeSplineEnt2dImpl() override;

  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity2dImpl* copy() const override;
  /// The stored range with its flags and tolerance.
  void getInterval(ZaGeInterval& range) const override;
  /// False when not periodic (period untouched); else end - start.
  bool isPeriodic(double& period) const override;
  /// All control points within tol of the line from the first to the last
  /// one; false for fewer than two points or a curve closed by gTol.
  bool isLinear(ZaGeLine2dImpl& line, const ZaGeTol& tol) const override;
  using ZaGeCurve2dImpl::getInterval;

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
  virtual ZaGePoint2d startPoint() const;
  virtual ZaGePoint2d endPoint() const;
  virtual bool hasFitData() const;
  /// Throws ZaError_InvalidIndex outside [0, numKnots).
  virtual double knotAt(int index) const;
  /// Writes the value as given (no reordering); the shared array is copied
  /// first. Throws ZaError_InvalidIndex outside [0, numKnots).
  virtual ZaGeSplineEnt2dImpl& setKnotAt(int index, double value);
  virtual ZaGePoint2d controlPointAt(int index) const;
  virtual ZaGeSplineEnt2dImpl& setControlPointAt(int index, const ZaGePoint2d& point);

 protected:
  void checkKnotIndex(int index) const;

  ZaGeKnotVector m_knots;
  ZaGeInterval m_range;
  bool m_periodic = false;
};
