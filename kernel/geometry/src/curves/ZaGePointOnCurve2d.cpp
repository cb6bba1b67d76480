// Points on 2D curves.
#include "geometry/curves/ZaGePointOnCurve2d.h"

#include <cmath>

#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/curves/ZaGePointOnCurve2dImpl.h"

// ---- implementation object ---------------------------------------------------

ZaGePointOnCurve2dImpl::~ZaGePointOnCurve2dImpl() = default;

bool ZaGePointOnCurve2dImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kPointOnCurve2d || ZaGePointEnt2dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGePointOnCurve2dImpl::type() const { return ZaGe::kPointOnCurve2d; }

ZaGeEntity2dImpl* ZaGePointOnCurve2dImpl::copy() const { return geHeapNew<ZaGePointOnCurve2dImpl>(*this); }

bool ZaGePointOnCurve2dImpl::isEqualTo(const ZaGeEntity2dImpl& other, const ZaGeTol& tol) const {
  if (other.type() != type()) return false;
  const auto& o = static_cast<const ZaGePointOnCurve2dImpl&>(other);
  // The point tolerance is applied to the parameter difference, so entities at the same place with
  // different parameters are unequal, as at the seam of a closed curve. The negated form also
  // makes a NaN parameter unequal.
  if (!(std::fabs(m_param - o.m_param) <= tol.equalPoint())) return false;
  // Two entities without a curve are equal once their parameters agree; one with a curve never
  // equals one without.
  if (m_curve == nullptr || o.m_curve == nullptr) return m_curve == o.m_curve;
  // The curves are compared through their own isEqualTo rather than by address, so two separate
  // curve objects can match.
  return m_curve->isEqualTo(*o.m_curve, tol);
}

ZaGePoint2d ZaGePointOnCurve2dImpl::point() const {
  // The point is evaluated on each call and not cached here, so a change to the curve shows in the
  // next result.
  if (m_curve) return m_curve->evalPoint(m_param);
  // Reached when no curve has been set. The origin below is just a fallback value, not a point on
  // a curve.
  GE_ERROR(eNotInitializedYet);
  return ZaGePoint2d::kOrigin;
}

// The parameter is stored before evaluation and stays stored, so this call also moves the entity
// for later calls to point().
ZaGePoint2d ZaGePointOnCurve2dImpl::point(double param) {
  m_param = param;
  return point();
}

ZaGePoint2d ZaGePointOnCurve2dImpl::point(const ZaGeCurve2d& curve, double param) {
  // Only the address is kept, so the curve must outlive this entity or be replaced before the next
  // evaluation.
  m_curve = &curve;
  return point(param);
}

ZaGeVector2d ZaGePointOnCurve2dImpl::deriv(int) const {
  notImplemented("deriv");
  return ZaGeVector2d::kIdentity;
}

ZaGeVector2d ZaGePointOnCurve2dImpl::deriv(int order, double param) {
  m_param = param;
  return deriv(order);
}

ZaGeVector2d ZaGePointOnCurve2dImpl::deriv(int order, const ZaGeCurve2d& curve, double param) {
  m_curve = &curve;
  return deriv(order, param);
}

bool ZaGePointOnCurve2dImpl::curvature(double&) {
  notImplemented("curvature");
  return false;
}

bool ZaGePointOnCurve2dImpl::curvature(double param, double& res) {
  m_param = param;
  return curvature(res);
}

// The parameter keeps its old value and is not checked against the new curve's interval, so a
// caller that switches curves usually has to set both.
ZaGePointOnCurve2dImpl& ZaGePointOnCurve2dImpl::setCurve(const ZaGeCurve2d& curve) {
  m_curve = &curve;
  return *this;
}

// Stored without a range check; the curve first sees the value at the next evaluation.
ZaGePointOnCurve2dImpl& ZaGePointOnCurve2dImpl::setParameter(double param) {
  m_param = param;
  return *this;
}

// ---- public object ---------------------------------------------------------------

ZaGePointOnCurve2d::ZaGePointOnCurve2d() { connectTo(geHeapNew<ZaGePointOnCurve2dImpl>()); }

ZaGePointOnCurve2d::ZaGePointOnCurve2d(const ZaGeCurve2d& curve, double param) {
  connectTo(geHeapNew<ZaGePointOnCurve2dImpl>(curve, param));
}

// Cloning through copy() carries over whatever kind the source holds, which after a generic
// assignment may not be a point on a curve.
ZaGePointOnCurve2d::ZaGePointOnCurve2d(const ZaGePointOnCurve2d& src) : ZaGePointEnt2d() {
  connectTo(src.m_pImpl->copy());
}

ZaGePointOnCurve2d& ZaGePointOnCurve2d::operator=(const ZaGePointOnCurve2d& other) {
  // With matching kinds the data is assigned into the existing implementation object; otherwise
  // the generic assignment takes over.
  if (type() == ZaGe::kPointOnCurve2d && other.type() == ZaGe::kPointOnCurve2d) {
    *impl() = *other.impl();
  } else {
    ZaGeEntity2d::operator=(other);
  }
  return *this;
}

// Gives changeable access even from a const handle, so the reading and the writing methods can
// share it. The cast is unchecked, so the handle must hold a point-on-curve implementation.
ZaGePointOnCurve2dImpl* ZaGePointOnCurve2d::impl() const { return static_cast<ZaGePointOnCurve2dImpl*>(m_pImpl); }

const ZaGeCurve2d* ZaGePointOnCurve2d::curve() const { return impl()->curve(); }
double ZaGePointOnCurve2d::parameter() const { return impl()->parameter(); }
ZaGePoint2d ZaGePointOnCurve2d::point() const { return impl()->point(); }
ZaGeVector2d ZaGePointOnCurve2d::deriv(int order) const { return impl()->deriv(order); }
bool ZaGePointOnCurve2d::curvature(double& res) { return impl()->curvature(res); }

// The forms with a parameter or a curve are composed here: store, then ask.
ZaGePoint2d ZaGePointOnCurve2d::point(double param) { return setParameter(param).point(); }

// The curve and the parameter are both in place before the evaluation, and both remain set on the
// entity afterwards.
ZaGePoint2d ZaGePointOnCurve2d::point(const ZaGeCurve2d& curve, double param) {
  return setCurve(curve).setParameter(param).point();
}

ZaGeVector2d ZaGePointOnCurve2d::deriv(int order, double param) { return setParameter(param).deriv(order); }

ZaGeVector2d ZaGePointOnCurve2d::deriv(int order, const ZaGeCurve2d& curve, double param) {
  return setCurve(curve).setParameter(param).deriv(order);
}

bool ZaGePointOnCurve2d::curvature(double param, double& res) { return setParameter(param).curvature(res); }

bool ZaGePointOnCurve2d::isSingular(const ZaGeTol& tol) const { return deriv(1).isZeroLength(tol); }

ZaGePointOnCurve2d& ZaGePointOnCurve2d::setCurve(const ZaGeCurve2d& curve) {
  impl()->setCurve(curve);
  return *this;
}

// Returns the handle itself, which is what lets the composed forms above store a value and ask for
// a result in one expression.
ZaGePointOnCurve2d& ZaGePointOnCurve2d::setParameter(double param) {
  impl()->setParameter(param);
  return *this;
}
