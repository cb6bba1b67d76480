// A point on a 2D curve: what closest-point, normal-point and intersection
// queries hand back, so the caller gets the parameter with the position.
#pragma once

#include "geometry/curves/ZaGePointEnt2d.h"

class ZaGeCurve2d;
class ZaGePointOnCurve2dImpl;

/// A curve the caller owns (held by address; it must outlive this object and
/// its copies) and a parameter. Forwards to a pooled
/// ZaGePointOnCurve2dImpl; creation throws ZaError(eOutOfMemory) when no
/// memory is left. Failures are those of the implementation object: no
/// curve gives eNotInitializedYet through the error hook; derivatives and
/// curvature raise the not-implemented error, and so does isSingular (it
/// asks for the first derivative).
class ZaGePointOnCurve2d : public ZaGePointEnt2d {
 public:
  ZaGePointOnCurve2d();
  ZaGePointOnCurve2d(const ZaGeCurve2d& curve, double param);
  ZaGePointOnCurve2d(const ZaGePointOnCurve2d& src);
  /// Copies curve and parameter in place when both are points on curves,
  /// else takes a copy of `other`'s implementation object.
  ZaGePointOnCurve2d& operator=(const ZaGePointOnCurve2d& other);

  const ZaGeCurve2d* curve() const;
  double parameter() const;
  ZaGePoint2d point() const;
  /// Stores `param` (and `curve`), then evaluates.
  ZaGePoint2d point(double param);
  ZaGePoint2d point(const ZaGeCurve2d& curve, double param);
  ZaGeVector2d deriv(int order) const;
  /// Stores `param` (and `curve`) first; they stay when the derivative fails.
  ZaGeVector2d deriv(int order, double param);
  ZaGeVector2d deriv(int order, const ZaGeCurve2d& curve, double param);
  /// Whether the first derivative is of zero length within tol.
  bool isSingular(const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool curvature(double& res);
  bool curvature(double param, double& res);
  ZaGePointOnCurve2d& setCurve(const ZaGeCurve2d& curve);
  ZaGePointOnCurve2d& setParameter(double param);

 private:
  ZaGePointOnCurve2dImpl* impl() const;
};
