// The geometry library's bounding block in the plane: an axis-aligned box or
// a parallelogram, with extreme points, containment and disjointness.
#pragma once

#include "geometry/basics/ZaGeEntity2d.h"

class ZaGeBoundBlock2dImpl;

/// Handle over a pooled ZaGeBoundBlock2dImpl; every operation forwards to it
/// (see there for the rules of each form). Creation throws
/// ZaError(eOutOfMemory) when no memory is left.
///
/// Example: the constructor with (3, 1) and (1, 2) gives the box (1, 1)-(3, 2),
/// while set with the same points stores them unordered (an invalid box).
class ZaGeBoundBlock2d : public ZaGeEntity2d {
 public:
  /// The box of the single point (0, 0).
  ZaGeBoundBlock2d();
  /// The box of the two points, coordinates ordered.
  ZaGeBoundBlock2d(const ZaGePoint2d& p1, const ZaGePoint2d& p2);
  /// The parallelogram base + s * edge1 + u * edge2, s and u in [0, 1].
  ZaGeBoundBlock2d(const ZaGePoint2d& base, const ZaGeVector2d& edge1, const ZaGeVector2d& edge2);
  ZaGeBoundBlock2d(const ZaGeBoundBlock2d& src);
  ZaGeBoundBlock2d& operator=(const ZaGeBoundBlock2d& other);

  ZaGeBoundBlock2d& transformBy(const ZaGeMatrix2d& m);
  ZaGeBoundBlock2d& translateBy(const ZaGeVector2d& v);
  ZaGeBoundBlock2d& rotateBy(double angle, const ZaGePoint2d& center = ZaGePoint2d::kOrigin);
  ZaGeBoundBlock2d& mirror(const ZaGeLine2d& line);
  ZaGeBoundBlock2d& scaleBy(double factor, const ZaGePoint2d& center = ZaGePoint2d::kOrigin);

  void getMinMaxPoints(ZaGePoint2d& minPt, ZaGePoint2d& maxPt) const;
  void get(ZaGePoint2d& base, ZaGeVector2d& edge1, ZaGeVector2d& edge2) const;
  /// Stores the points unchanged as minimum and maximum.
  ZaGeBoundBlock2d& set(const ZaGePoint2d& p1, const ZaGePoint2d& p2);
  ZaGeBoundBlock2d& set(const ZaGePoint2d& base, const ZaGeVector2d& edge1, const ZaGeVector2d& edge2);
  ZaGeBoundBlock2d& extend(const ZaGePoint2d& p);
  ZaGeBoundBlock2d& swell(double distance);
  bool contains(const ZaGePoint2d& p, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool isDisjoint(const ZaGeBoundBlock2d& other, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool isBox() const;
  ZaGeBoundBlock2d& setToBox(bool toBox);

 private:
  ZaGeBoundBlock2dImpl* impl() const;
};
