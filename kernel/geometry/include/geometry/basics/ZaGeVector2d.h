// The 2D vector value type: arithmetic, tolerance tests, angles and
// transformation by the linear part of a 2D matrix.
#pragma once

#include <type_traits>

#include <cmath>

#include "runtime/base/ZaArray.h"
#include "geometry/basics/ZaGe.h"
#include "geometry/basics/ZaGeContext.h"

class ZaGeMatrix2d;
class ZaGePoint2d;

/// A 2D vector of two doubles, copied by value. Failures call the error hook
/// or, in the forms with a ZaGe::ErrorCondition output, report a condition;
/// the vector is left unchanged when the hook returns. Unlike the 3D vector,
/// equality is Euclidean and perpendicularity is tested on the raw vectors.
class ZaGeVector2d {
 public:
  constexpr ZaGeVector2d() = default;
  constexpr ZaGeVector2d(double xx, double yy) : x(xx), y(yy) {}

  static const ZaGeVector2d kIdentity;
  static const ZaGeVector2d kXAxis;
  static const ZaGeVector2d kYAxis;

  ZaGeVector2d& set(double xx, double yy) { x = xx; y = yy; return *this; }
  double operator[](unsigned i) const { return i == 0 ? x : y; }
  double& operator[](unsigned i) { return i == 0 ? x : y; }

  ZaGeVector2d operator+(const ZaGeVector2d& v) const { return {x + v.x, y + v.y}; }
  ZaGeVector2d operator-(const ZaGeVector2d& v) const { return {x - v.x, y - v.y}; }
  ZaGeVector2d operator-() const { return {-x, -y}; }
  ZaGeVector2d operator*(double f) const { return {x * f, y * f}; }
  ZaGeVector2d operator/(double f) const { return {x / f, y / f}; }
  friend ZaGeVector2d operator*(double f, const ZaGeVector2d& v) { return v * f; }
  ZaGeVector2d& operator+=(const ZaGeVector2d& v) { return *this = *this + v; }
  ZaGeVector2d& operator-=(const ZaGeVector2d& v) { return *this = *this - v; }
  ZaGeVector2d& operator*=(double f) { return *this = *this * f; }
  ZaGeVector2d& operator/=(double f) { return *this = *this / f; }
  ZaGeVector2d& negate() { return *this = -*this; }

  ZaGePoint2d asPoint() const;
  /// The translation matrix by this vector.
  operator ZaGeMatrix2d() const;

  double dotProduct(const ZaGeVector2d& v) const { return x * v.x + y * v.y; }
  /// The scalar x1*y2 - y1*x2.
  double crossProduct(const ZaGeVector2d& v) const { return x * v.y - y * v.x; }
  double lengthSqrd() const { return x * x + y * y; }
  double length() const {
    const double s = x * x + y * y;
    return s <= 1e300 ? std::sqrt(s) : ZaGeSlowVector2Length(*this);
  }
  /// (-y, x).
  ZaGeVector2d perpVector() const { return {-y, x}; }

  /// Divides by the length when it exceeds tol.equalVector; otherwise calls
  /// the error hook with eInvalidInput and leaves the vector unchanged.
  ZaGeVector2d& normalize(const ZaGeTol& tol = ZaGeContext::gTol);
  ZaGeVector2d& normalize(const ZaGeTol& tol, ZaGe::ErrorCondition& flag);
  ZaGeVector2d normal(const ZaGeTol& tol = ZaGeContext::gTol) const;
  double normalizeGetLength(double threshold = 1e-300);

  bool isZeroLength(const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool isUnitLength(const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// The length of the difference within tol.equalVector.
  bool isEqualTo(const ZaGeVector2d& v, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool operator==(const ZaGeVector2d& v) const { return isEqualTo(v); }
  bool operator!=(const ZaGeVector2d& v) const { return !isEqualTo(v); }

  /// Two zero vectors are parallel; one zero vector calls the hook.
  bool isParallelTo(const ZaGeVector2d& v, const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// A zero vector calls the hook.
  bool isCodirectionalTo(const ZaGeVector2d& v, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool isPerpendicularTo(const ZaGeVector2d& v, const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// Condition forms: a zero vector reports kZeroLengthThis or
  /// kZeroLengthArg1 and answers false.
  bool isParallelTo(const ZaGeVector2d& v, const ZaGeTol& tol, ZaGe::ErrorCondition& flag) const;
  bool isCodirectionalTo(const ZaGeVector2d& v, const ZaGeTol& tol, ZaGe::ErrorCondition& flag) const;
  bool isPerpendicularTo(const ZaGeVector2d& v, const ZaGeTol& tol, ZaGe::ErrorCondition& flag) const;

  /// atan2(y, x) in [0, 2pi).
  double angle() const;
  /// The unsigned angle in [0, pi]; 0 when either is not longer than 1e-10.
  double angleTo(const ZaGeVector2d& v) const;
  /// The signed angle atan2(cross, dot), in (-pi, pi].
  double angleToCCW(const ZaGeVector2d& v) const { return std::atan2(crossProduct(v), dotProduct(v)); }

  /// Counter-clockwise rotation, no checks.
  ZaGeVector2d& rotateBy(double angle);
  /// Reflection across the direction `line`; only an exactly zero line
  /// vector calls the hook with eInvalidInput.
  ZaGeVector2d& mirror(const ZaGeVector2d& line);
  unsigned largestElement() const { return std::fabs(x) > std::fabs(y) ? 0 : 1; }

  /// Applies the upper-left 2 x 2 block of `m`.
  ZaGeVector2d& transformBy(const ZaGeMatrix2d& m);
  ZaGeVector2d& setToProduct(const ZaGeMatrix2d& m, const ZaGeVector2d& v);
  friend ZaGeVector2d operator*(const ZaGeMatrix2d& m, const ZaGeVector2d& v);

  double x = 0.0;
  double y = 0.0;
};

inline constexpr ZaGeVector2d ZaGeVector2d::kIdentity(0.0, 0.0);
inline constexpr ZaGeVector2d ZaGeVector2d::kXAxis(1.0, 0.0);
inline constexpr ZaGeVector2d ZaGeVector2d::kYAxis(0.0, 1.0);

// Arrays copy these as raw memory and read them as packed doubles.
static_assert(sizeof(ZaGeVector2d) == 2 * sizeof(double) && std::is_trivially_copyable_v<ZaGeVector2d>);

using ZaGeVector2dArray = ZaArray<ZaGeVector2d, ZaMemoryAllocator<ZaGeVector2d>>;
