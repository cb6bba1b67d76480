// A point on a 3D curve: what closest-point, normal-point and intersection
// queries hand back, so the caller gets the parameter with the position.
#pragma once

#include "geometry/curves/ZaGePointEnt3d.h"

class ZaGeCurve3d;
class ZaGePointOnCurve3dImpl;

/// A curve the caller owns (held by address; it must outlive this object and
/// its copies) and a parameter. Forwards to a pooled
/// ZaGePointOnCurve3dImpl; creation throws ZaError(eOutOfMemory) when no
/// memory is left. Failures are those of the implementation object: no
/// curve gives eNotInitializedYet through the error hook; derivatives,
/// curvature and isSingular raise the not-implemented error.
class ZaGePointOnCurve3d : public ZaGePointEnt3d {
 public:
  ZaGePointOnCurve3d();
  explicit ZaGePointOnCurve3d(const ZaGeCurve3d& curve);
  ZaGePointOnCurve3d(const ZaGeCurve3d& curve, double param);
  ZaGePointOnCurve3d(const ZaGePointOnCurve3d& src);
  /// Copies curve and parameter in place when both are points on curves,
  /// else takes a copy of `other`'s implementation object.
  ZaGePointOnCurve3d& operator=(const ZaGePointOnCurve3d& other);

  const ZaGeCurve3d* curve() const;
  double parameter() const;
  ZaGePoint3d point() const;
  ZaGePoint3d point(double param);
  ZaGePoint3d point(const ZaGeCurve3d& curve, double param);
  ZaGeVector3d deriv(int order) const;
  ZaGeVector3d deriv(int order, double param);
  ZaGeVector3d deriv(int order, const ZaGeCurve3d& curve, double param);
  bool isSingular(const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool curvature(double& res);
  bool curvature(double param, double& res);
  ZaGePointOnCurve3d& setCurve(const ZaGeCurve3d& curve);
  ZaGePointOnCurve3d& setParameter(double param);

 private:
  ZaGePointOnCurve3dImpl* impl() const;
};
