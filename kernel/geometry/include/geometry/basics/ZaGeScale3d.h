// Per-axis 3D scale factors that convert to and from matrices.
#pragma once

#include "geometry/basics/ZaGeContext.h"

class ZaGeMatrix3d;

/// Three scale factors; default (1, 1, 1). Products with a scale or a double
/// are component-wise.
class ZaGeScale3d {
 public:
  constexpr ZaGeScale3d() = default;
  constexpr explicit ZaGeScale3d(double factor) : sx(factor), sy(factor), sz(factor) {}
  constexpr ZaGeScale3d(double x, double y, double z) : sx(x), sy(y), sz(z) {}

  static const ZaGeScale3d kIdentity;

  ZaGeScale3d& set(double x, double y, double z) { sx = x; sy = y; sz = z; return *this; }
  double operator[](unsigned i) const { return i == 0 ? sx : (i == 1 ? sy : sz); }
  double& operator[](unsigned i) { return i == 0 ? sx : (i == 1 ? sy : sz); }

  ZaGeScale3d operator*(const ZaGeScale3d& s) const { return {sx * s.sx, sy * s.sy, sz * s.sz}; }
  ZaGeScale3d operator*(double f) const { return {sx * f, sy * f, sz * f}; }
  friend ZaGeScale3d operator*(double f, const ZaGeScale3d& s) { return s * f; }
  ZaGeScale3d& operator*=(const ZaGeScale3d& s) { return *this = *this * s; }
  ZaGeScale3d& operator*=(double f) { return *this = *this * f; }
  ZaGeScale3d& setToProduct(const ZaGeScale3d& a, const ZaGeScale3d& b) { return *this = a * b; }
  ZaGeScale3d& setToProduct(const ZaGeScale3d& a, double f) { return *this = a * f; }
  ZaGeScale3d& preMultBy(const ZaGeScale3d& l) { return *this = l * *this; }
  ZaGeScale3d& postMultBy(const ZaGeScale3d& r) { return *this = *this * r; }
  /// 1/s per component, without a check (a zero factor gives infinity).
  ZaGeScale3d inverse() const { return {1.0 / sx, 1.0 / sy, 1.0 / sz}; }
  ZaGeScale3d& invert() { return *this = inverse(); }

  /// Each component within tol.equalVector.
  bool isEqualTo(const ZaGeScale3d& s, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool operator==(const ZaGeScale3d& s) const { return isEqualTo(s); }
  bool operator!=(const ZaGeScale3d& s) const { return !isEqualTo(s); }
  /// The magnitudes agree within tol.equalVector.
  bool isProportional(const ZaGeTol& tol = ZaGeContext::gTol) const;

  /// The scaling about the origin.
  operator ZaGeMatrix3d() const;
  ZaGeMatrix3d& getMatrix(ZaGeMatrix3d& m) const;
  /// The axis lengths of `m`; sz negated when det(m) <= 0.
  ZaGeScale3d& extractScale(const ZaGeMatrix3d& m);
  /// As extractScale (negating sx instead of sz when `negateX`), then divides
  /// the axes of `m` by the factors. A zero axis calls the hook with
  /// eDegenerateGeometry and leaves `m` unchanged.
  ZaGeScale3d& removeScale(ZaGeMatrix3d& m, bool negateX = false);

  double sx = 1.0;
  double sy = 1.0;
  double sz = 1.0;
};

inline constexpr ZaGeScale3d ZaGeScale3d::kIdentity(1.0, 1.0, 1.0);
