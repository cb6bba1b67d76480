// A point on a surface: what closest-point queries on surfaces hand back,
// so the caller gets the (u, v) parameter with the position.
//
// MINIMAL VERSION: position only (surface, parameter and point). The
// normal, partial derivatives and tangent mappings are left to the full
// class.
#pragma once

#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/curves/ZaGePointEnt3d.h"
#include "geometry/curves/ZaGePointEnt3dImpl.h"

class ZaGeSurface;

/// Implementation of ZaGePointOnSurface: a surface held by address (the
/// caller owns it) and a parameter, (0, 0) by default. Pooled.
class ZaGePointOnSurfaceImpl : public ZaGePointEnt3dImpl {
 public:
  ZA_GEHEAP_OPERATORS(ZaGePointOnSurfaceImpl)

  ZaGePointOnSurfaceImpl() = default;
  explicit ZaGePointOnSurfaceImpl(const ZaGeSurface* surface, const ZaGePoint2d& param = ZaGePoint2d(0, 0))
      : m_surface(surface), m_param(param) {}
  ~ZaGePointOnSurfaceImpl() override;

  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity3dImpl* copy() const override;
  /// Same kind, parameters within equalPoint, surfaces equal under gTol.
  bool isEqualTo(const ZaGeEntity3dImpl& other, const ZaGeTol& tol) const override;
  ZaGePoint3d point3d() const override { return point(); }

  const ZaGeSurface* surface() const { return m_surface; }
  ZaGePoint2d parameter() const { return m_param; }
  /// The surface point at the parameter; no surface reports
  /// eNotInitializedYet through the error hook and answers the origin.
  ZaGePoint3d point() const;
  ZaGePoint3d point(const ZaGePoint2d& param);
  ZaGePoint3d point(const ZaGeSurface& surface, const ZaGePoint2d& param);
  ZaGePointOnSurfaceImpl& setSurface(const ZaGeSurface& surface);
  ZaGePointOnSurfaceImpl& setParameter(const ZaGePoint2d& param);

 private:
  const ZaGeSurface* m_surface = nullptr;
  ZaGePoint2d m_param{0, 0};
};

/// A surface the caller owns (it must outlive this object and its copies)
/// and a (u, v) parameter. Creation throws ZaError(eOutOfMemory) when no
/// memory is left.
class ZaGePointOnSurface : public ZaGePointEnt3d {
 public:
  ZaGePointOnSurface();
  explicit ZaGePointOnSurface(const ZaGeSurface& surface);
  ZaGePointOnSurface(const ZaGeSurface& surface, const ZaGePoint2d& param);
  ZaGePointOnSurface(const ZaGePointOnSurface& src);
  /// Copies surface and parameter in place when both are points on
  /// surfaces, else takes a copy of `other`'s implementation object.
  ZaGePointOnSurface& operator=(const ZaGePointOnSurface& other);

  const ZaGeSurface* surface() const { return impl()->surface(); }
  ZaGePoint2d parameter() const { return impl()->parameter(); }
  ZaGePoint3d point() const { return impl()->point(); }
  ZaGePoint3d point(const ZaGePoint2d& param) { return impl()->point(param); }
  ZaGePoint3d point(const ZaGeSurface& surface, const ZaGePoint2d& param) { return impl()->point(surface, param); }
  ZaGePointOnSurface& setSurface(const ZaGeSurface& surface);
  ZaGePointOnSurface& setParameter(const ZaGePoint2d& param);

 private:
  ZaGePointOnSurfaceImpl* impl() const { return static_cast<ZaGePointOnSurfaceImpl*>(m_pImpl); }
};
