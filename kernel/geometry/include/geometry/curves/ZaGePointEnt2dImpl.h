// Implementation objects of the 2D point entities: the point-entity base,
// whose point is left to derived classes, and the plain position.
#pragma once

#include "geometry/basics/ZaGeEntity2dImpl.h"
#include "geometry/basics/ZaGeHeap.h"

/// Base of the implementation objects that stand for one point. `copy` and
/// `point2d` are not implemented here (geNotImplemented; with a returning
/// hook `copy` gives null and `point2d` the origin); `isEqualTo` (false) and
/// `transformBy` (not implemented) are the entity root's.
class ZaGePointEnt2dImpl : public ZaGeEntity2dImpl {
 public:
  ~ZaGePointEnt2dImpl() override;
  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity2dImpl* copy() const override;
  bool isEqualTo(const ZaGeEntity2dImpl& other, const ZaGeTol& tol) const override;
  ZaGeEntity2dImpl& transformBy(const ZaGeMatrix2d& m) override;
  virtual ZaGePoint2d point2d() const;
  /// The virtual point2d.
  operator ZaGePoint2d() const { return point2d(); }
};

/// A plain position: one point, (0, 0) by default. Pooled.
class ZaGePosition2dImpl : public ZaGePointEnt2dImpl {
 public:
  ZA_GEHEAP_OPERATORS(ZaGePosition2dImpl)
  ZaGePosition2dImpl() = default;
  explicit ZaGePosition2dImpl(const ZaGePoint2d& p) : point(p) {}
  ~ZaGePosition2dImpl() override;

  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity2dImpl* copy() const override;
  /// False for another kind, else the points within equalPoint.
  bool isEqualTo(const ZaGeEntity2dImpl& other, const ZaGeTol& tol) const override;
  ZaGeEntity2dImpl& transformBy(const ZaGeMatrix2d& m) override;
  ZaGePoint2d point2d() const override { return point; }
  virtual ZaGePosition2dImpl& set(const ZaGePoint2d& p);
  virtual ZaGePosition2dImpl& set(double x, double y);

  ZaGePoint2d point;
};
