// Implementation object of a point on a 3D curve: a curve the caller owns
// plus a parameter.
#pragma once

#include "geometry/curves/ZaGePointEnt3dImpl.h"

class ZaGeCurve3d;

/// A curve pointer (not owned, never copied or freed; the curve must outlive
/// every copy) and a parameter, stored unchanged. `point` evaluates the curve;
/// derivatives, curvature and the singularity test are not implemented. The
/// forms that take a parameter or curve store them before delegating and
/// keep them when the delegate fails. Pooled.
class ZaGePointOnCurve3dImpl : public ZaGePointEnt3dImpl {
 public:
  ZA_GEHEAP_OPERATORS(ZaGePointOnCurve3dImpl)
  ZaGePointOnCurve3dImpl() = default;
  explicit ZaGePointOnCurve3dImpl(const ZaGeCurve3d& curve) : m_curve(&curve) {}
  ZaGePointOnCurve3dImpl(const ZaGeCurve3d& curve, double param) : m_curve(&curve), m_param(param) {}
  ZaGePointOnCurve3dImpl(const ZaGePointOnCurve3dImpl&) = default;
  ZaGePointOnCurve3dImpl& operator=(const ZaGePointOnCurve3dImpl&) = default;
  ~ZaGePointOnCurve3dImpl() override;

  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity3dImpl* copy() const override;
  /// Same kind, parameters within equalPoint, then the curves' isEqualTo.
  /// A missing curve on either side compares equal only to a missing curve.
  bool isEqualTo(const ZaGeEntity3dImpl& other, const ZaGeTol& tol) const override;
  ZaGePoint3d point3d() const override { return point(); }

  virtual const ZaGeCurve3d* curve() const { return m_curve; }
  virtual double parameter() const { return m_param; }
  /// The curve's evalPoint at the parameter. Without a curve the error hook
  /// gets eNotInitializedYet; if it returns, the origin.
  virtual ZaGePoint3d point() const;
  virtual ZaGePoint3d point(double param);
  virtual ZaGePoint3d point(const ZaGeCurve3d& curve, double param);
  /// Not implemented; with a returning hook the zero vector.
  virtual ZaGeVector3d deriv(int order) const;
  virtual ZaGeVector3d deriv(int order, double param);
  virtual ZaGeVector3d deriv(int order, const ZaGeCurve3d& curve, double param);
  /// Not implemented; false with a returning hook.
  virtual bool isSingular(const ZaGeTol& tol) const;
  /// Not implemented; false with a returning hook, `res` untouched.
  virtual bool curvature(double& res);
  virtual bool curvature(double param, double& res);
  virtual ZaGePointOnCurve3dImpl& setCurve(const ZaGeCurve3d& curve);
  virtual ZaGePointOnCurve3dImpl& setParameter(double param);

 private:
  const ZaGeCurve3d* m_curve = nullptr;
  double m_param = 0.0;
};
