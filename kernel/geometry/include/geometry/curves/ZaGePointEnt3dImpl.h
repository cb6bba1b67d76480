// Implementation objects of the 3D point entities: the point-entity base,
// whose point is left to derived classes, and the plain position.
#pragma once

#include "geometry/basics/ZaGeEntity3dImpl.h"
#include "geometry/basics/ZaGeHeap.h"

/// Base of the implementation objects that stand for one point. `copy` and
/// `point3d` are not implemented here (geNotImplemented; with a returning
/// hook `copy` gives null and `point3d` the origin); `isEqualTo` and
/// `transformBy` are the entity root's.
class ZaGePointEnt3dImpl : public ZaGeEntity3dImpl {
 public:
  ~ZaGePointEnt3dImpl() override;
  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity3dImpl* copy() const override;
  bool isEqualTo(const ZaGeEntity3dImpl& other, const ZaGeTol& tol) const override;
  ZaGeEntity3dImpl& transformBy(const ZaGeMatrix3d& m) override;
  virtual ZaGePoint3d point3d() const;
  /// The virtual point3d.
  virtual operator ZaGePoint3d() const;
};

/// A plain position: one point, (0, 0, 0) by default. Pooled.
class ZaGePosition3dImpl : public ZaGePointEnt3dImpl {
 public:
  ZA_GEHEAP_OPERATORS(ZaGePosition3dImpl)
  ZaGePosition3dImpl() = default;
  explicit ZaGePosition3dImpl(const ZaGePoint3d& p) : point(p) {}
  ~ZaGePosition3dImpl() override;

  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity3dImpl* copy() const override;
  /// False for another kind, else the points within equalPoint.
  bool isEqualTo(const ZaGeEntity3dImpl& other, const ZaGeTol& tol) const override;
  ZaGeEntity3dImpl& transformBy(const ZaGeMatrix3d& m) override;
  ZaGePoint3d point3d() const override { return point; }
  virtual ZaGePosition3dImpl& set(const ZaGePoint3d& p);
  virtual ZaGePosition3dImpl& set(double x, double y, double z);

  ZaGePoint3d point;
};
