// The public base of the 2D curves defined by knots and control points: the
// 2D polyline, the segment chain and the 2D NURBS curve.
#pragma once

#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/basics/ZaGeKnotVector.h"

class ZaGeSplineEnt2dImpl;

/// Handle over a ZaGeSplineEnt2dImpl; this class creates none itself, the
/// concrete kinds connect their own. Every operation forwards to the
/// implementation; see there for the failure of each (knot indexes outside
/// [0, numKnots) throw ZaError_InvalidIndex).
class ZaGeSplineEnt2d : public ZaGeCurve2d {
 public:
  bool isRational() const;
  int degree() const;
  int order() const;
  int numKnots() const;
  const ZaGeKnotVector& knots() const;
  int numControlPoints() const;
  int continuityAtKnot(int index, const ZaGeTol& tol = ZaGeContext::gTol) const;
  double startParam() const;
  double endParam() const;
  ZaGePoint2d startPoint() const;
  ZaGePoint2d endPoint() const;
  bool hasFitData() const;
  double knotAt(int index) const;
  ZaGeSplineEnt2d& setKnotAt(int index, double value);
  ZaGePoint2d controlPointAt(int index) const;
  ZaGeSplineEnt2d& setControlPointAt(int index, const ZaGePoint2d& point);
  /// The fields in place when both hold the plain spline kind, else a copy
  /// of `other`'s implementation object.
  ZaGeSplineEnt2d& operator=(const ZaGeSplineEnt2d& other);

 protected:
  ZaGeSplineEnt2d() = default;
  ZaGeSplineEnt2d(const ZaGeSplineEnt2d& src) : ZaGeCurve2d(src) {}
  ZaGeSplineEnt2dImpl* splineImpl() const;
};
