// Implementation object of the 3D bound block: an axis-aligned box or a
// general parallelepiped (centre, three directions, half-lengths).
#pragma once

#include "geometry/basics/ZaGeEntity3dImpl.h"
#include "geometry/basics/ZaGeHeap.h"

class ZaGeExtents3d;

/// In the box form `minOrCenter` and `maxOrHalfLengths` are the corners and
/// the axes are X, Y, Z; in the general form they are the centre and the
/// half-lengths along `axis1`..`axis3` (unit vectors, or a filler direction
/// for a zero-length edge; not necessarily perpendicular). The default is the
/// empty box (1e20, 1e20, 1e20) to (-1e20, -1e20, -1e20). Pooled.
class ZaGeBoundBlock3dImpl : public ZaGeEntity3dImpl {
 public:
  ZA_GEHEAP_OPERATORS(ZaGeBoundBlock3dImpl)
  ZaGeBoundBlock3dImpl();
  ZaGeBoundBlock3dImpl(const ZaGeBoundBlock3dImpl&) = default;
  ZaGeBoundBlock3dImpl& operator=(const ZaGeBoundBlock3dImpl&) = default;
  ~ZaGeBoundBlock3dImpl() override;

  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity3dImpl* copy() const override;
  /// Same kind and form, equal triples as points, equal axes as vectors.
  bool isEqualTo(const ZaGeEntity3dImpl& other, const ZaGeTol& tol) const override;
  /// Carries the block as a general block, normalising its axes; back to a
  /// box when every axis stays parallel to a coordinate axis. A matrix that
  /// collapses an axis of non-zero length calls the error hook with
  /// eDegenerateGeometry and leaves the block unchanged.
  ZaGeEntity3dImpl& transformBy(const ZaGeMatrix3d& m) override;
  ZaGeEntity3dImpl& mirror(const ZaGePlane& plane) override;
  ZaGeEntity3dImpl& translateBy(const ZaGeVector3d& v) override;
  /// Always leaves a general block.
  ZaGeEntity3dImpl& rotateBy(double angle, const ZaGeVector3d& axis, const ZaGePoint3d& center) override;
  ZaGeEntity3dImpl& scaleBy(double factor, const ZaGePoint3d& center) override;

  virtual void getMinMaxPoints(ZaGePoint3d& minPt, ZaGePoint3d& maxPt) const;
  virtual void get(ZaGePoint3d& base, ZaGeVector3d& dir1, ZaGeVector3d& dir2, ZaGeVector3d& dir3) const;
  /// The box spanned by the two points.
  virtual ZaGeBoundBlock3dImpl& set(const ZaGePoint3d& p1, const ZaGePoint3d& p2);
  /// The general block with corner `base` and edges `dir1`..`dir3`; three
  /// zero edges give a one-point box. Throws ZaError(eInvalidInput), leaving
  /// the block unchanged, when the non-zero edges are parallel or coplanar.
  virtual ZaGeBoundBlock3dImpl& set(const ZaGePoint3d& base, const ZaGeVector3d& dir1, const ZaGeVector3d& dir2,
                                    const ZaGeVector3d& dir3);
  virtual ZaGeBoundBlock3dImpl& extend(const ZaGePoint3d& p);
  virtual ZaGeBoundBlock3dImpl& swell(double distance);
  virtual bool contains(const ZaGePoint3d& p, const ZaGeTol& tol) const;
  virtual bool isDisjoint(const ZaGeBoundBlock3dImpl& other, const ZaGeTol& tol) const;
  virtual bool isBox() const;
  virtual ZaGeBoundBlock3dImpl& setToBox(bool toBox);

  ZaGePoint3d minPoint() const;
  ZaGePoint3d maxPoint() const;
  ZaGePoint3d center() const;
  /// Moves centre and axes by `m` without normalising; stays general.
  void transformU(const ZaGeMatrix3d& m);
  /// The block of `extents` carried through `m`, as `set` with a corner and
  /// three edges; fails like it.
  void setFromTransformedExtents(const ZaGeMatrix3d& m, const ZaGeExtents3d& extents);

  bool boxForm = true;
  ZaGePoint3d minOrCenter;
  ZaGePoint3d maxOrHalfLengths;
  ZaGeVector3d axis1;
  ZaGeVector3d axis2;
  ZaGeVector3d axis3;

 private:
  double radiusAlong(const ZaGeVector3d& l, const ZaGeVector3d& h, const ZaGeVector3d* axes) const;
  bool separatedBy(const ZaGeBoundBlock3dImpl& other, const ZaGeTol& tol) const;
};
