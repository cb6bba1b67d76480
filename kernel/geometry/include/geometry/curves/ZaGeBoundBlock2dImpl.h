// Implementation object of the 2D bound block: an axis-aligned box (minimum
// and maximum corners) or a parallelogram (base corner and two edges).
#pragma once

#include "geometry/basics/ZaGeEntity2dImpl.h"
#include "geometry/basics/ZaGeHeap.h"

/// In the box form `minOrBase` and `maxOrBase` are the corners and the edges
/// are unused (they keep whatever an earlier general form left); in the
/// general form both points hold the base corner and the edges are stored
/// unchanged (any length, zero included; not necessarily perpendicular).
/// The default is the box of the single point (0, 0). No setter rejects its
/// arguments. A zero-length edge of a general block is measured along the
/// perpendicular of the other edge (or along the coordinate axis when both
/// are zero) by `swell` and `contains`, so they never divide by zero.
/// `contains` of a parallelogram with skew edges measures the distances
/// perpendicular to its sides, so it answers for the parallelogram itself
/// rather than for the projections onto its edges. Pooled.
class ZaGeBoundBlock2dImpl : public ZaGeEntity2dImpl {
 public:
  ZA_GEHEAP_OPERATORS(ZaGeBoundBlock2dImpl)
  ZaGeBoundBlock2dImpl() = default;
  ZaGeBoundBlock2dImpl(const ZaGeBoundBlock2dImpl&) = default;
  ZaGeBoundBlock2dImpl& operator=(const ZaGeBoundBlock2dImpl&) = default;
  ~ZaGeBoundBlock2dImpl() override;

  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity2dImpl* copy() const override;
  /// Same kind and form, equal points, equal edges (also in the box form).
  bool isEqualTo(const ZaGeEntity2dImpl& other, const ZaGeTol& tol) const override;
  /// Carries the block as a general block; back to a box when edge1 ends
  /// parallel to an axis and perpendicular to edge2. A zero edge1 after the
  /// transformation reports eInvalidInput through the error hook (the block
  /// then stays general).
  ZaGeEntity2dImpl& transformBy(const ZaGeMatrix2d& m) override;
  ZaGeEntity2dImpl& translateBy(const ZaGeVector2d& v) override;

  void getMinMaxPoints(ZaGePoint2d& minPt, ZaGePoint2d& maxPt) const;
  void get(ZaGePoint2d& base, ZaGeVector2d& edge1, ZaGeVector2d& edge2) const;
  ZaGeBoundBlock2dImpl& set(const ZaGePoint2d& p1, const ZaGePoint2d& p2);
  ZaGeBoundBlock2dImpl& set(const ZaGePoint2d& base, const ZaGeVector2d& e1, const ZaGeVector2d& e2);
  ZaGeBoundBlock2dImpl& extend(const ZaGePoint2d& p);
  ZaGeBoundBlock2dImpl& swell(double distance);
  bool contains(const ZaGePoint2d& p, const ZaGeTol& tol) const;
  bool isDisjoint(const ZaGeBoundBlock2dImpl& other, const ZaGeTol& tol) const;
  bool isBox() const { return boxForm; }
  ZaGeBoundBlock2dImpl& setToBox(bool toBox);
  ZaGePoint2d center() const;

  ZaGePoint2d minOrBase;
  ZaGePoint2d maxOrBase;
  ZaGeVector2d edge1;
  ZaGeVector2d edge2;
  bool boxForm = true;

 private:
  bool isValidBox() const { return minOrBase.x <= maxOrBase.x && minOrBase.y <= maxOrBase.y; }
  void extendGeneral(const ZaGePoint2d& p);
  void halfEdges(ZaGeVector2d& a1, ZaGeVector2d& a2) const;
};
