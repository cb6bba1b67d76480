// The public base of the 3D curves defined by knots and control points: the
// 3D polyline and the 3D NURBS curve.
#pragma once

#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/basics/ZaGeKnotVector.h"

class ZaGeSplineEnt3dImpl;

/// Handle over a ZaGeSplineEnt3dImpl; this class creates none itself, the
/// concrete kinds connect their own. Every operation forwards to the
/// implementation; see there for the failure of each (knot indexes outside
/// [0, numKnots) throw ZaError_InvalidIndex).
class ZaGeSplineEnt3d : public ZaGeCurve3d {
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
  ZaGePoint3d startPoint() const;
  ZaGePoint3d endPoint() const;
  bool hasFitData() const;
  double knotAt(int index) const;
  ZaGeSplineEnt3d& setKnotAt(int index, double value);
  ZaGePoint3d controlPointAt(int index) const;
  ZaGeSplineEnt3d& setControlPointAt(int index, const ZaGePoint3d& point);
  /// The fields in place when both hold the plain spline kind, else a copy
  /// of `other`'s implementation object.
  ZaGeSplineEnt3d& operator=(const ZaGeSplineEnt3d& other);

 protected:
  ZaGeSplineEnt3d() = default;
  ZaGeSplineEnt3d(const ZaGeSplineEnt3d& src) : ZaGeCurve3d(src) {}
  ZaGeSplineEnt3dImpl* splineImpl() const;
};
