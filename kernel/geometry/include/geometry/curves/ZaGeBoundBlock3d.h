// The geometry library's bounding block in space: an axis-aligned box or a
// general parallelepiped, with extreme points, containment and disjointness.
#pragma once

#include "geometry/basics/ZaGeEntity3d.h"

class ZaGeBoundBlock3dImpl;
class ZaGeExtents3d;

/// Handle over a pooled ZaGeBoundBlock3dImpl; every operation forwards to it
/// (see there for the rules of each form). Creation throws
/// ZaError(eOutOfMemory) when no memory is left.
///
/// Example: set((5, 0, 2), (1, 3, 0)) is the box (1, 0, 0)-(5, 3, 2);
/// rotating it by 90 degrees about Z with rotateBy keeps a general block,
/// with transformBy it becomes a box again.
class ZaGeBoundBlock3d : public ZaGeEntity3d {
 public:
  /// The empty box.
  ZaGeBoundBlock3d();
  ZaGeBoundBlock3d(const ZaGePoint3d& p1, const ZaGePoint3d& p2);
  /// Throws ZaError(eInvalidInput) for parallel or coplanar edges.
  ZaGeBoundBlock3d(const ZaGePoint3d& base, const ZaGeVector3d& dir1, const ZaGeVector3d& dir2,
                   const ZaGeVector3d& dir3);
  /// The extents carried through `m`; fails like the corner-and-edges form.
  ZaGeBoundBlock3d(const ZaGeMatrix3d& m, const ZaGeExtents3d& extents);
  ZaGeBoundBlock3d(const ZaGeBoundBlock3d& src);
  ZaGeBoundBlock3d& operator=(const ZaGeBoundBlock3d& other);

  ZaGeBoundBlock3d& transformBy(const ZaGeMatrix3d& m);
  ZaGeBoundBlock3d& translateBy(const ZaGeVector3d& v);
  ZaGeBoundBlock3d& rotateBy(double angle, const ZaGeVector3d& axis, const ZaGePoint3d& center = ZaGePoint3d::kOrigin);
  ZaGeBoundBlock3d& mirror(const ZaGePlane& plane);
  ZaGeBoundBlock3d& scaleBy(double factor, const ZaGePoint3d& center = ZaGePoint3d::kOrigin);

  void getMinMaxPoints(ZaGePoint3d& minPt, ZaGePoint3d& maxPt) const;
  ZaGePoint3d minPoint() const;
  ZaGePoint3d maxPoint() const;
  ZaGePoint3d center() const;
  void get(ZaGePoint3d& base, ZaGeVector3d& dir1, ZaGeVector3d& dir2, ZaGeVector3d& dir3) const;
  ZaGeBoundBlock3d& set(const ZaGePoint3d& p1, const ZaGePoint3d& p2);
  ZaGeBoundBlock3d& set(const ZaGePoint3d& base, const ZaGeVector3d& dir1, const ZaGeVector3d& dir2,
                        const ZaGeVector3d& dir3);
  ZaGeBoundBlock3d& extend(const ZaGePoint3d& p);
  ZaGeBoundBlock3d& swell(double distance);
  bool contains(const ZaGePoint3d& p, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool isDisjoint(const ZaGeBoundBlock3d& other, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool isBox() const;
  ZaGeBoundBlock3d& setToBox(bool toBox);

 private:
  ZaGeBoundBlock3dImpl* impl() const;
};
