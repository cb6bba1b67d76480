// Points on 3D curves.
#include "geometry/curves/ZaGePointOnCurve3d.h"

#include <cmath>

#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/curves/ZaGePointOnCurve3dImpl.h"

// ---- implementation object ---------------------------------------------------

ZaGePointOnCurve3dImpl::~ZaGePointOnCurve3dImpl() = default;

bool ZaGePointOnCurve3dImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kPointOnCurve3d || ZaGePointEnt3dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGePointOnCurve3dImpl::type() const { return ZaGe::kPointOnCurve3d; }

ZaGeEntity3dImpl* ZaGePointOnCurve3dImpl::copy() const { return geHeapNew<ZaGePointOnCurve3dImpl>(*this); }

bool ZaGePointOnCurve3dImpl::isEqualTo(const ZaGeEntity3dImpl& other, const ZaGeTol& tol) const {
  if (other.type() != type()) return false;
  const auto& o = static_cast<const ZaGePointOnCurve3dImpl&>(other);
  if (!(std::fabs(m_param - o.m_param) <= tol.equalPoint())) return false;
  if (m_curve == nullptr || o.m_curve == nullptr) return m_curve == o.m_curve;
  return m_curve->isEqualTo(*o.m_curve, tol);
}

ZaGePoint3d ZaGePointOnCurve3dImpl::point() const {
  if (m_curve) return m_curve->evalPoint(m_param);
  GE_ERROR(eNotInitializedYet);
  return ZaGePoint3d::kOrigin;
}

ZaGePoint3d ZaGePointOnCurve3dImpl::point(double param) {
  m_param = param;
  return point();
}

ZaGePoint3d ZaGePointOnCurve3dImpl::point(const ZaGeCurve3d& curve, double param) {
  m_curve = &curve;
  return point(param);
}

ZaGeVector3d ZaGePointOnCurve3dImpl::deriv(int) const {
  notImplemented("deriv");
  return ZaGeVector3d::kIdentity;
}

ZaGeVector3d ZaGePointOnCurve3dImpl::deriv(int order, double param) {
  m_param = param;
  return deriv(order);
}

ZaGeVector3d ZaGePointOnCurve3dImpl::deriv(int order, const ZaGeCurve3d& curve, double param) {
  m_curve = &curve;
  return deriv(order, param);
}

bool ZaGePointOnCurve3dImpl::isSingular(const ZaGeTol&) const {
  notImplemented("isSingular");
  return false;
}

bool ZaGePointOnCurve3dImpl::curvature(double&) {
  notImplemented("curvature");
  return false;
}

bool ZaGePointOnCurve3dImpl::curvature(double param, double& res) {
  m_param = param;
  return curvature(res);
}

ZaGePointOnCurve3dImpl& ZaGePointOnCurve3dImpl::setCurve(const ZaGeCurve3d& curve) {
  m_curve = &curve;
  return *this;
}

ZaGePointOnCurve3dImpl& ZaGePointOnCurve3dImpl::setParameter(double param) {
  m_param = param;
  return *this;
}

// ---- public object ---------------------------------------------------------------

ZaGePointOnCurve3d::ZaGePointOnCurve3d() { connectTo(geHeapNew<ZaGePointOnCurve3dImpl>()); }

ZaGePointOnCurve3d::ZaGePointOnCurve3d(const ZaGeCurve3d& curve) {
  connectTo(geHeapNew<ZaGePointOnCurve3dImpl>(curve));
}

ZaGePointOnCurve3d::ZaGePointOnCurve3d(const ZaGeCurve3d& curve, double param) {
  connectTo(geHeapNew<ZaGePointOnCurve3dImpl>(curve, param));
}

ZaGePointOnCurve3d::ZaGePointOnCurve3d(const ZaGePointOnCurve3d& src) : ZaGePointEnt3d() {
  connectTo(src.m_pImpl->copy());
}

ZaGePointOnCurve3d& ZaGePointOnCurve3d::operator=(const ZaGePointOnCurve3d& other) {
  if (type() == ZaGe::kPointOnCurve3d && other.type() == ZaGe::kPointOnCurve3d) {
    *impl() = *other.impl();
  } else {
    ZaGeEntity3d::operator=(other);
  }
  return *this;
}

ZaGePointOnCurve3dImpl* ZaGePointOnCurve3d::impl() const { return static_cast<ZaGePointOnCurve3dImpl*>(m_pImpl); }

const ZaGeCurve3d* ZaGePointOnCurve3d::curve() const { return impl()->curve(); }
double ZaGePointOnCurve3d::parameter() const { return impl()->parameter(); }
ZaGePoint3d ZaGePointOnCurve3d::point() const { return impl()->point(); }
ZaGePoint3d ZaGePointOnCurve3d::point(double param) { return impl()->point(param); }
ZaGePoint3d ZaGePointOnCurve3d::point(const ZaGeCurve3d& curve, double param) { return impl()->point(curve, param); }
ZaGeVector3d ZaGePointOnCurve3d::deriv(int order) const { return impl()->deriv(order); }
ZaGeVector3d ZaGePointOnCurve3d::deriv(int order, double param) { return impl()->deriv(order, param); }
ZaGeVector3d ZaGePointOnCurve3d::deriv(int order, const ZaGeCurve3d& curve, double param) {
  return impl()->deriv(order, curve, param);
}
bool ZaGePointOnCurve3d::isSingular(const ZaGeTol& tol) const { return impl()->isSingular(tol); }
bool ZaGePointOnCurve3d::curvature(double& res) { return impl()->curvature(res); }
bool ZaGePointOnCurve3d::curvature(double param, double& res) { return impl()->curvature(param, res); }

ZaGePointOnCurve3d& ZaGePointOnCurve3d::setCurve(const ZaGeCurve3d& curve) {
  impl()->setCurve(curve);
  return *this;
}

ZaGePointOnCurve3d& ZaGePointOnCurve3d::setParameter(double param) {
  impl()->setParameter(param);
  return *this;
}
