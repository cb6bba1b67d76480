// Implementation object of a point on a 2D curve: a curve the caller owns
// plus a parameter.
#pragma once

#include "geometry/basics/ZaGeHeap.h"
#include "geometry/curves/ZaGePointEnt2dImpl.h"

class ZaGeCurve2d;

/// A curve pointer (not owned, never copied or freed; the curve must outlive
/// every copy) and a parameter, stored unchanged. `point` (and `point2d`)
/// evaluate the curve; derivatives and curvature are not implemented. The
/// forms that take a parameter or curve store them before delegating and
/// keep them when the delegate fails. Pooled.
class ZaGePointOnCurve2dImpl : public ZaGePointEnt2dImpl {
 public:
  ZA_GEHEAP_OPERATORS(ZaGePointOnCurve2dImpl)
  ZaGePointOnCurve2dImpl() = default;
  ZaGePointOnCurve2dImpl(const ZaGeCurve2d& curve, double param) : m_curve(&curve), m_param(param) {}
  ZaGePointOnCurve2dImpl(const ZaGePointOnCurve2dImpl&) = default;
  ZaGePointOnCurve2dImpl& operator=(const ZaGePointOnCurve2dImpl&) = default;
  ~ZaGePointOnCurve2dImpl() override;

  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity2dImpl* copy() const override;
  /// Same kind, parameters within equalPoint, then the curves' isEqualTo.
  /// A missing curve on either side compares equal only to a missing curve.
  bool isEqualTo(const ZaGeEntity2dImpl& other, const ZaGeTol& tol) const override;
  /// The curve point, as `point`.
  ZaGePoint2d point2d() const override { return point(); }

  virtual const ZaGeCurve2d* curve() const { return m_curve; }
  virtual double parameter() const { return m_param; }
  /// The curve's evalPoint at the parameter. Without a curve the error hook
  /// gets eNotInitializedYet; if it returns, the origin.
  virtual ZaGePoint2d point() const;
  virtual ZaGePoint2d point(double param);
  virtual ZaGePoint2d point(const ZaGeCurve2d& curve, double param);
  /// Not implemented; with a returning hook the zero vector.
  virtual ZaGeVector2d deriv(int order) const;
  virtual ZaGeVector2d deriv(int order, double param);
  virtual ZaGeVector2d deriv(int order, const ZaGeCurve2d& curve, double param);
  /// Not implemented; false with a returning hook, `res` untouched.
  virtual bool curvature(double& res);
  virtual bool curvature(double param, double& res);
  virtual ZaGePointOnCurve2dImpl& setCurve(const ZaGeCurve2d& curve);
  virtual ZaGePointOnCurve2dImpl& setParameter(double param);

 private:
  const ZaGeCurve2d* m_curve = nullptr;
  double m_param = 0.0;
};
