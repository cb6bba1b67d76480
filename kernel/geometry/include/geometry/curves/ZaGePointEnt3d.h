// Public 3D point entities: the base that answers one point, and the plain
// position that holds it.
#pragma once

#include "geometry/basics/ZaGeEntity3d.h"

/// Base of the public classes that stand for one point. Only derived classes
/// construct it; they connect their own implementation object.
class ZaGePointEnt3d : public ZaGeEntity3d {
 public:
  /// The point; a kind that lacks it raises the not-implemented error.
  ZaGePoint3d point3d() const;
  operator ZaGePoint3d() const;
  ZaGePointEnt3d& operator=(const ZaGePointEnt3d& other);

 protected:
  ZaGePointEnt3d() = default;
  ZaGePointEnt3d(const ZaGePointEnt3d& src) : ZaGeEntity3d(src) {}
};

/// A position: one point that can be set, compared and moved. Its
/// implementation object comes from the pool of ZaGePosition3dImpl; creating
/// one throws ZaError(eOutOfMemory) when no memory is left.
class ZaGePosition3d : public ZaGePointEnt3d {
 public:
  ZaGePosition3d();
  explicit ZaGePosition3d(const ZaGePoint3d& p);
  ZaGePosition3d(double x, double y, double z);
  ZaGePosition3d(const ZaGePosition3d& src);
  ZaGePosition3d& set(const ZaGePoint3d& p);
  ZaGePosition3d& set(double x, double y, double z);
  /// Copies the point when both are positions, else takes a copy of
  /// `other`'s implementation object.
  ZaGePosition3d& operator=(const ZaGePosition3d& other);
};
