// Public 2D point entities: the base that answers one point, and the plain
// position that holds it.
#pragma once

#include "geometry/basics/ZaGeEntity2d.h"

/// Base of the public classes that stand for one point. Only derived classes
/// construct it; they connect their own implementation object.
class ZaGePointEnt2d : public ZaGeEntity2d {
 public:
  /// The point; a kind that lacks it raises the not-implemented error.
  ZaGePoint2d point2d() const;
  operator ZaGePoint2d() const;
  ZaGePointEnt2d& operator=(const ZaGePointEnt2d& other);

 protected:
  ZaGePointEnt2d() = default;
  ZaGePointEnt2d(const ZaGePointEnt2d& src) : ZaGeEntity2d(src) {}
};

/// A position: one point that can be set, compared and moved. Its
/// implementation object comes from the pool of ZaGePosition2dImpl; creating
/// one throws ZaError(eOutOfMemory) when no memory is left.
class ZaGePosition2d : public ZaGePointEnt2d {
 public:
  ZaGePosition2d();
  explicit ZaGePosition2d(const ZaGePoint2d& p);
  ZaGePosition2d(double x, double y);
  ZaGePosition2d(const ZaGePosition2d& src);
  ZaGePosition2d& set(const ZaGePoint2d& p);
  ZaGePosition2d& set(double x, double y);
  /// Copies the point when both are positions, else takes a copy of
  /// `other`'s implementation object.
  ZaGePosition2d& operator=(const ZaGePosition2d& other);
};
