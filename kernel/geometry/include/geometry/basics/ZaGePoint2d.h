// The 2D point value type: arithmetic with vectors, tolerance tests and
// affine transformation by 2D matrices.
#pragma once

#include <type_traits>

#include "runtime/base/ZaArray.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGeVector2d.h"

class ZaGeLine2d;
class ZaGeMatrix2d;

/// A 2D point of two doubles, copied by value.
class ZaGePoint2d {
 public:
  constexpr ZaGePoint2d() = default;
  constexpr ZaGePoint2d(double xx, double yy) : x(xx), y(yy) {}

  static const ZaGePoint2d kOrigin;

  ZaGePoint2d& set(double xx, double yy) { x = xx; y = yy; return *this; }
  double operator[](unsigned i) const { return i == 0 ? x : y; }
  double& operator[](unsigned i) { return i == 0 ? x : y; }

  ZaGePoint2d operator+(const ZaGeVector2d& v) const { return {x + v.x, y + v.y}; }
  ZaGePoint2d operator-(const ZaGeVector2d& v) const { return {x - v.x, y - v.y}; }
  ZaGeVector2d operator-(const ZaGePoint2d& p) const { return {x - p.x, y - p.y}; }
  ZaGePoint2d& operator+=(const ZaGeVector2d& v) { return *this = *this + v; }
  ZaGePoint2d& operator-=(const ZaGeVector2d& v) { return *this = *this - v; }
  ZaGePoint2d operator*(double f) const { return {x * f, y * f}; }
  ZaGePoint2d operator/(double f) const { return {x / f, y / f}; }

  ZaGeVector2d asVector() const { return {x, y}; }
  double distanceTo(const ZaGePoint2d& p) const { return (*this - p).length(); }
  double distanceSqrdTo(const ZaGePoint2d& p) const { return (*this - p).lengthSqrd(); }
  ZaGePoint2d& setToSum(const ZaGePoint2d& p, const ZaGeVector2d& v) { return *this = p + v; }
  void swapWithPoint(ZaGePoint2d& p) { const ZaGePoint2d t = p; p = *this; *this = t; }

  /// Squared distance within tol.equalPoint squared.
  bool isEqualTo(const ZaGePoint2d& p, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool operator==(const ZaGePoint2d& p) const { return isEqualTo(p); }
  bool operator!=(const ZaGePoint2d& p) const { return !isEqualTo(p); }

  /// Affine transformation; the last row of `m` is ignored.
  ZaGePoint2d& transformBy(const ZaGeMatrix2d& m);
  ZaGePoint2d& setToProduct(const ZaGeMatrix2d& m, const ZaGePoint2d& p);
  friend ZaGePoint2d operator*(const ZaGeMatrix2d& m, const ZaGePoint2d& p);

  /// Counter-clockwise rotation about `base`, no checks.
  ZaGePoint2d& rotateBy(double angle, const ZaGePoint2d& base = kOrigin);
  ZaGePoint2d& scaleBy(double factor, const ZaGePoint2d& base = kOrigin);
  /// Reflection in `line`. A line without direction calls the hook with
  /// eInvalidInput and leaves the point unchanged if the hook returns.
  ZaGePoint2d& mirror(const ZaGeLine2d& line);

  double x = 0.0;
  double y = 0.0;
};

inline constexpr ZaGePoint2d ZaGePoint2d::kOrigin(0.0, 0.0);

// Arrays copy these as raw memory and read them as packed doubles.
static_assert(sizeof(ZaGePoint2d) == 2 * sizeof(double) && std::is_trivially_copyable_v<ZaGePoint2d>);

using ZaGePoint2dArray = ZaArray<ZaGePoint2d, ZaMemoryAllocator<ZaGePoint2d>>;
