// A planar parallelogram: a planar entity whose axis constructors bound the
// envelope to [0, 1] x [0, 1].
#pragma once

#include "geometry/surfaces/ZaGePlanarEnt.h"

class ZaGeLineSeg3d;
class ZaGePlane;

/// Implementation of ZaGeBoundedPlane; adds no data to the planar entity.
class ZaGeBoundedPlaneImpl : public ZaGePlanarEntImpl {
 public:
  ZA_GEHEAP_OPERATORS(ZaGeBoundedPlaneImpl)

  /// The XY frame with the planar entity's unbounded envelope.
  ZaGeBoundedPlaneImpl();
  ZaGeBoundedPlaneImpl(const ZaGePoint3d& origin, const ZaGeVector3d& uAxis, const ZaGeVector3d& vAxis);
  ZaGeBoundedPlaneImpl(const ZaGePoint3d& uPnt, const ZaGePoint3d& origin, const ZaGePoint3d& vPnt);
  ZaGeBoundedPlaneImpl(const ZaGeBoundedPlaneImpl&) = default;
  ZaGeBoundedPlaneImpl& operator=(const ZaGeBoundedPlaneImpl&) = default;
  ~ZaGeBoundedPlaneImpl() override;

  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity3dImpl* copy() const override;
};

/// The parallelogram O + u*U + v*V, 0 <= u, v <= 1 (unbounded by default).
class ZaGeBoundedPlane : public ZaGePlanarEnt {
 public:
  ZaGeBoundedPlane();
  ZaGeBoundedPlane(const ZaGePoint3d& origin, const ZaGeVector3d& uAxis, const ZaGeVector3d& vAxis);
  ZaGeBoundedPlane(const ZaGePoint3d& uPnt, const ZaGePoint3d& origin, const ZaGePoint3d& vPnt);
  ZaGeBoundedPlane(const ZaGeBoundedPlane& other);
  ZaGeBoundedPlane& operator=(const ZaGeBoundedPlane& other);

  /// Redefine the frame; the envelope stays as it was.
  ZaGeBoundedPlane& set(const ZaGePoint3d& origin, const ZaGeVector3d& uAxis, const ZaGeVector3d& vAxis);
  ZaGeBoundedPlane& set(const ZaGePoint3d& uPnt, const ZaGePoint3d& origin, const ZaGePoint3d& vPnt);

  /// ZaGePlane::intersectWith(bounded plane) with `plane` first.
  bool intersectWith(const ZaGePlane& plane, ZaGeLineSeg3d& segment,
                     const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// The piece of the common line inside both parallelograms; false, with
  /// `segment` unchanged, when there is none.
  bool intersectWith(const ZaGeBoundedPlane& plane, ZaGeLineSeg3d& segment,
                     const ZaGeTol& tol = ZaGeContext::gTol) const;
  using ZaGePlanarEnt::intersectWith;
};
