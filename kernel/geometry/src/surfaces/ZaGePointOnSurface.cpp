/*
 * Represents a point by a surface and a parameter pair, and works out the 3D position on request
 * instead of storing it. The implementation keeps the address of the caller's surface, not a copy,
 * so that surface has to stay alive while the point is used. A surface must be set before the
 * position is asked for; the handle's setters may be called in either order.
 */
#include "geometry/surfaces/ZaGePointOnSurface.h"

#include "geometry/surfaces/ZaGeSurface.h"

ZaGePointOnSurfaceImpl::~ZaGePointOnSurfaceImpl() = default;

bool ZaGePointOnSurfaceImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kPointOnSurface || ZaGePointEnt3dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGePointOnSurfaceImpl::type() const { return ZaGe::kPointOnSurface; }

ZaGeEntity3dImpl* ZaGePointOnSurfaceImpl::copy() const { return geHeapNew<ZaGePointOnSurfaceImpl>(*this); }

bool ZaGePointOnSurfaceImpl::isEqualTo(const ZaGeEntity3dImpl& other, const ZaGeTol& tol) const {
  if (other.type() != type()) return false;
  const auto& o = static_cast<const ZaGePointOnSurfaceImpl&>(other);
  // Parameters are compared, not positions, so two different pairs that meet at one 3D point, as
  // on a seam, count as unequal.
  if (!m_param.isEqualTo(o.m_param, tol)) return false;
  // Two points without a surface are equal once their parameters agree; if just one lacks it they
  // differ, and no null pointer is followed.
  if (m_surface == nullptr || o.m_surface == nullptr) return m_surface == o.m_surface;
  return m_surface->isEqualTo(*o.m_surface, ZaGeContext::gTol);
}

ZaGePoint3d ZaGePointOnSurfaceImpl::point() const {
  if (m_surface) return m_surface->evalPoint(m_param);
  GE_ERROR(eNotInitializedYet);
  return ZaGePoint3d::kOrigin;
}

// This overload stores the parameter before evaluating, so it moves the point permanently.
ZaGePoint3d ZaGePointOnSurfaceImpl::point(const ZaGePoint2d& param) {
  m_param = param;
  return point();
}

ZaGePoint3d ZaGePointOnSurfaceImpl::point(const ZaGeSurface& surface, const ZaGePoint2d& param) {
  m_surface = &surface;
  return point(param);
}

ZaGePointOnSurfaceImpl& ZaGePointOnSurfaceImpl::setSurface(const ZaGeSurface& surface) {
  m_surface = &surface;
  return *this;
}

ZaGePointOnSurfaceImpl& ZaGePointOnSurfaceImpl::setParameter(const ZaGePoint2d& param) {
  m_param = param;
  return *this;
}

ZaGePointOnSurface::ZaGePointOnSurface() { connectTo(geHeapNew<ZaGePointOnSurfaceImpl>()); }

ZaGePointOnSurface::ZaGePointOnSurface(const ZaGeSurface& surface) {
  connectTo(geHeapNew<ZaGePointOnSurfaceImpl>(&surface));
}

ZaGePointOnSurface::ZaGePointOnSurface(const ZaGeSurface& surface, const ZaGePoint2d& param) {
  connectTo(geHeapNew<ZaGePointOnSurfaceImpl>(&surface, param));
}

ZaGePointOnSurface::ZaGePointOnSurface(const ZaGePointOnSurface& src) : ZaGePointEnt3d(src) {
  connectTo(geHeapNew<ZaGePointOnSurfaceImpl>(*src.impl()));
}

ZaGePointOnSurface& ZaGePointOnSurface::operator=(const ZaGePointOnSurface& other) {
  if (this == &other) return *this;
  if (impl()->type() == ZaGe::kPointOnSurface && other.impl()->type() == ZaGe::kPointOnSurface) {
    *impl() = *other.impl();
  } else {
    ZaGeEntity3d::operator=(other);
  }
  return *this;
}

ZaGePointOnSurface& ZaGePointOnSurface::setSurface(const ZaGeSurface& surface) {
  impl()->setSurface(surface);
  return *this;
}

ZaGePointOnSurface& ZaGePointOnSurface::setParameter(const ZaGePoint2d& param) {
  impl()->setParameter(param);
  return *this;
}
