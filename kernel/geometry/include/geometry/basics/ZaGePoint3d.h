// The 3D point value type: arithmetic with vectors, tolerance tests and
// projective transformation by matrices.
#pragma once

#include <type_traits>

#include "runtime/base/ZaArray.h"
#include "geometry/basics/ZaGe.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaGeMatrix3d;
class ZaGePoint2d;
class ZaGePlanarEnt;
class ZaGePlane;

/// A 3D point of three doubles, copied by value. A point takes the full
/// matrix when transformed (translation and projective row); a vector only
/// the linear part.
class ZaGePoint3d {
 public:
  constexpr ZaGePoint3d() = default;
  constexpr ZaGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

  static const ZaGePoint3d kOrigin;

  ZaGePoint3d& set(double xx, double yy, double zz) { x = xx; y = yy; z = zz; return *this; }
  /// The 2D point with `zz` as third coordinate.
  ZaGePoint3d& set(const ZaGePoint2d& p, double zz);
  double operator[](unsigned i) const { return i == 0 ? x : (i == 1 ? y : z); }
  double& operator[](unsigned i) { return i == 0 ? x : (i == 1 ? y : z); }

  ZaGePoint3d operator+(const ZaGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  ZaGePoint3d operator-(const ZaGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  ZaGeVector3d operator-(const ZaGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
  ZaGePoint3d& operator+=(const ZaGeVector3d& v) { return *this = *this + v; }
  ZaGePoint3d& operator-=(const ZaGeVector3d& v) { return *this = *this - v; }
  ZaGePoint3d operator*(double f) const { return {x * f, y * f, z * f}; }
  ZaGePoint3d operator/(double f) const { return {x / f, y / f, z / f}; }

  ZaGeVector3d asVector() const { return {x, y, z}; }
  ZaGePoint2d convert2d() const;
  /// o + u * a1 + v * a2 with the plane's origin and axes as stored.
  ZaGePoint3d(const ZaGePlanarEnt& plane, const ZaGePoint2d& uv);
  ZaGePoint3d& set(const ZaGePlanarEnt& plane, const ZaGePoint2d& uv);
  /// ((p - o) . a1, (p - o) . a2) with the plane's axes as stored.
  ZaGePoint2d convert2d(const ZaGePlanarEnt& plane) const;
  /// The point moved along `direction` onto the plane. A direction parallel
  /// to the plane calls the hook with eInvalidAxis; the answer is then the
  /// origin.
  ZaGePoint3d project(const ZaGePlanarEnt& plane, const ZaGeVector3d& direction) const;
  /// The plane's orthogonal projection of this point.
  ZaGePoint3d orthoProject(const ZaGePlane& plane) const;
  /// Reflection in the plane.
  ZaGePoint3d& mirror(const ZaGePlane& plane);
  double distanceTo(const ZaGePoint3d& p) const { return (*this - p).length(); }
  ZaGePoint3d& setToSum(const ZaGePoint3d& p, const ZaGeVector3d& v) { return *this = p + v; }
  void swapWithPoint(ZaGePoint3d& p) { const ZaGePoint3d t = p; p = *this; *this = t; }

  /// Squared distance within tol.equalPoint squared.
  bool isEqualTo(const ZaGePoint3d& p, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool operator==(const ZaGePoint3d& p) const { return isEqualTo(p); }
  bool operator!=(const ZaGePoint3d& p) const { return !isEqualTo(p); }

  /// Projective transformation without a test of the homogeneous weight: a
  /// zero weight gives non-finite coordinates.
  ZaGePoint3d& transformBy(const ZaGeMatrix3d& m);
  /// As transformBy, but a weight within 1e-100 of zero reports
  /// kDegenerateResult and leaves the point unchanged.
  ZaGePoint3d& transformBy(const ZaGeMatrix3d& m, ZaGe::ErrorCondition& flag);
  ZaGePoint3d& setToProduct(const ZaGeMatrix3d& m, const ZaGePoint3d& p);
  friend ZaGePoint3d operator*(const ZaGeMatrix3d& m, const ZaGePoint3d& p);

  /// Rotation about the axis through `base`, with the angle limits of
  /// ZaGeMatrix3d::setToRotation (hook on an angle beyond 1e10 or a zero axis).
  ZaGePoint3d& rotateBy(double angle, const ZaGeVector3d& axis, const ZaGePoint3d& base = kOrigin);
  ZaGePoint3d& scaleBy(double factor, const ZaGePoint3d& base = kOrigin);

  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

inline constexpr ZaGePoint3d ZaGePoint3d::kOrigin(0.0, 0.0, 0.0);

// Arrays copy these as raw memory and read them as packed doubles.
static_assert(sizeof(ZaGePoint3d) == 3 * sizeof(double) && std::is_trivially_copyable_v<ZaGePoint3d>);

using ZaGePoint3dArray = ZaArray<ZaGePoint3d, ZaMemoryAllocator<ZaGePoint3d>>;
