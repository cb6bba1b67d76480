// The 3D vector value type: arithmetic, tolerance tests, angles, rotation,
// projection and transformation by the linear part of a matrix.
#pragma once

#include <type_traits>

#include <cmath>

#include "runtime/base/ZaArray.h"
#include "geometry/basics/ZaGe.h"
#include "geometry/basics/ZaGeContext.h"

class ZaGeMatrix3d;
class ZaGePoint3d;
class ZaGeVector2d;
class ZaGePlanarEnt;

/// A 3D vector of three doubles, copied by value. Operations that cannot
/// proceed call the error hook (ZaGeContext::gErrorFunc) or, in their forms
/// with a ZaGe::ErrorCondition output, report a condition; a vector is left
/// unchanged when the hook returns.
class ZaGeVector3d {
 public:
  constexpr ZaGeVector3d() = default;
  constexpr ZaGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

  static const ZaGeVector3d kIdentity;
  static const ZaGeVector3d kXAxis;
  static const ZaGeVector3d kYAxis;
  static const ZaGeVector3d kZAxis;

  ZaGeVector3d& set(double xx, double yy, double zz) { x = xx; y = yy; z = zz; return *this; }
  double operator[](unsigned i) const { return i == 0 ? x : (i == 1 ? y : z); }
  double& operator[](unsigned i) { return i == 0 ? x : (i == 1 ? y : z); }

  ZaGeVector3d operator+(const ZaGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  ZaGeVector3d operator-(const ZaGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  ZaGeVector3d operator-() const { return {-x, -y, -z}; }
  ZaGeVector3d operator*(double f) const { return {x * f, y * f, z * f}; }
  ZaGeVector3d operator/(double f) const { return {x / f, y / f, z / f}; }
  friend ZaGeVector3d operator*(double f, const ZaGeVector3d& v) { return v * f; }
  ZaGeVector3d& operator+=(const ZaGeVector3d& v) { return *this = *this + v; }
  ZaGeVector3d& operator-=(const ZaGeVector3d& v) { return *this = *this - v; }
  ZaGeVector3d& operator*=(double f) { return *this = *this * f; }
  ZaGeVector3d& operator/=(double f) { return *this = *this / f; }
  ZaGeVector3d& negate() { return *this = -*this; }

  ZaGePoint3d asPoint() const;
  ZaGeVector2d convert2d() const;
  /// u * a1 + v * a2 with the plane's axes as stored (`get`).
  ZaGeVector3d(const ZaGePlanarEnt& plane, const ZaGeVector2d& uv);
  ZaGeVector3d& set(const ZaGePlanarEnt& plane, const ZaGeVector2d& uv);
  /// (v . a1, v . a2) with the plane's normalised axes; a zero axis calls
  /// the hook with eInvalidInput.
  ZaGeVector2d convert2d(const ZaGePlanarEnt& plane) const;
  /// The angle in [0, 2pi) of convert2d(plane).
  double angleOnPlane(const ZaGePlanarEnt& plane) const;
  /// The translation matrix by this vector.
  operator ZaGeMatrix3d() const;

  double dotProduct(const ZaGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
  ZaGeVector3d crossProduct(const ZaGeVector3d& v) const {
    return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
  }
  double lengthSqrd() const { return x * x + y * y + z * z; }
  /// One square root; the scaled form beyond 1e300 or for non-finite sums.
  double length() const {
    const double s = (x * x + y * y) + z * z;
    return s <= 1e300 ? std::sqrt(s) : ZaGeSlowVector3Length(*this);
  }

  /// Divides by the length when it exceeds tol.equalVector; otherwise calls
  /// the error hook with eInvalidInput and leaves the vector unchanged.
  ZaGeVector3d& normalize(const ZaGeTol& tol = ZaGeContext::gTol);
  /// As normalize, reporting kZeroLengthThis instead of calling the hook.
  ZaGeVector3d& normalize(const ZaGeTol& tol, ZaGe::ErrorCondition& flag);
  /// A normalised copy; the hook as in normalize.
  ZaGeVector3d normal(const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// Normalises and returns the old length when it exceeds `threshold`;
  /// otherwise returns 0 and leaves the vector unchanged.
  double normalizeGetLength(double threshold = 1e-300);
  /// Scales to length `l`; a vector not longer than 1e-300 is only multiplied.
  ZaGeVector3d& setLength(double l);

  bool isZeroLength(const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool isUnitLength(const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// Component-wise within tol.equalVector.
  bool isEqualTo(const ZaGeVector3d& v, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool operator==(const ZaGeVector3d& v) const { return isEqualTo(v); }
  bool operator!=(const ZaGeVector3d& v) const { return !isEqualTo(v); }

  bool isParallelTo(const ZaGeVector3d& v, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool isParallelTo(const ZaGeVector3d& v, const ZaGeTol& tol, ZaGe::ErrorCondition& flag) const;
  bool isCodirectionalTo(const ZaGeVector3d& v, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool isCodirectionalTo(const ZaGeVector3d& v, const ZaGeTol& tol, ZaGe::ErrorCondition& flag) const;
  /// A zero-length vector counts as perpendicular to everything.
  bool isPerpendicularTo(const ZaGeVector3d& v, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool isPerpendicularTo(const ZaGeVector3d& v, const ZaGeTol& tol, ZaGe::ErrorCondition& flag) const;

  /// The angle in [0, pi]; 0 when either vector is not longer than 1e-10.
  double angleTo(const ZaGeVector3d& v) const;
  /// The angle in [0, 2pi), measured right-handed about `reference`.
  double angleTo(const ZaGeVector3d& v, const ZaGeVector3d& reference) const;

  /// Right-handed rotation about `axis`. An angle beyond 1e10 in magnitude
  /// (or not a number) and a zero axis call the hook with eInvalidInput.
  ZaGeVector3d& rotateBy(double angle, const ZaGeVector3d& axis);
  /// Reflection in the plane through the origin with `normal`; a zero normal
  /// calls the hook with eInvalidInput.
  ZaGeVector3d& mirror(const ZaGeVector3d& normal);
  /// The point origin + this moved along `direction` onto the plane through
  /// the origin with `normal`. A direction in the plane calls the hook with
  /// eInvalidAxis and answers the zero vector if the hook returns.
  ZaGeVector3d project(const ZaGeVector3d& normal, const ZaGeVector3d& direction) const;
  ZaGeVector3d project(const ZaGeVector3d& normal, const ZaGeVector3d& direction,
                       const ZaGeTol& tol, ZaGe::ErrorCondition& flag) const;
  /// The component in the plane with `normal`; a zero normal calls the hook
  /// with eInvalidInput and answers this vector if the hook returns.
  ZaGeVector3d orthoProject(const ZaGeVector3d& normal) const;
  ZaGeVector3d orthoProject(const ZaGeVector3d& normal, const ZaGeTol& tol,
                            ZaGe::ErrorCondition& flag) const;
  /// A unit vector orthogonal to this one, from ZaGeContext::gOrthoVector.
  ZaGeVector3d perpVector() const;
  /// Index of the component of largest magnitude; ties go to the later index.
  unsigned largestElement() const;

  /// Applies the upper-left 3 x 3 block of `m`.
  ZaGeVector3d& transformBy(const ZaGeMatrix3d& m);
  ZaGeVector3d& setToProduct(const ZaGeMatrix3d& m, const ZaGeVector3d& v);
  friend ZaGeVector3d operator*(const ZaGeMatrix3d& m, const ZaGeVector3d& v);

  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

inline constexpr ZaGeVector3d ZaGeVector3d::kIdentity(0.0, 0.0, 0.0);
inline constexpr ZaGeVector3d ZaGeVector3d::kXAxis(1.0, 0.0, 0.0);
inline constexpr ZaGeVector3d ZaGeVector3d::kYAxis(0.0, 1.0, 0.0);
inline constexpr ZaGeVector3d ZaGeVector3d::kZAxis(0.0, 0.0, 1.0);

// Arrays copy these as raw memory and read them as packed doubles.
static_assert(sizeof(ZaGeVector3d) == 3 * sizeof(double) && std::is_trivially_copyable_v<ZaGeVector3d>);

using ZaGeVector3dArray = ZaArray<ZaGeVector3d, ZaMemoryAllocator<ZaGeVector3d>>;
