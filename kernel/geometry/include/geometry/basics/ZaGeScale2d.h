// Per-axis 2D scale factors that convert to and from 2D matrices.
#pragma once

#include "geometry/basics/ZaGeContext.h"

class ZaGeMatrix2d;

/// Two scale factors; default (1, 1). Products are component-wise.
class ZaGeScale2d {
 public:
  constexpr ZaGeScale2d() = default;
  constexpr explicit ZaGeScale2d(double factor) : sx(factor), sy(factor) {}
  constexpr ZaGeScale2d(double x, double y) : sx(x), sy(y) {}

  ZaGeScale2d& set(double x, double y) { sx = x; sy = y; return *this; }
  double operator[](unsigned i) const { return i == 0 ? sx : sy; }
  double& operator[](unsigned i) { return i == 0 ? sx : sy; }

  ZaGeScale2d operator*(const ZaGeScale2d& s) const { return {sx * s.sx, sy * s.sy}; }
  ZaGeScale2d operator*(double f) const { return {sx * f, sy * f}; }
  friend ZaGeScale2d operator*(double f, const ZaGeScale2d& s) { return s * f; }
  ZaGeScale2d& operator*=(const ZaGeScale2d& s) { return *this = *this * s; }
  ZaGeScale2d& operator*=(double f) { return *this = *this * f; }
  ZaGeScale2d& setToProduct(const ZaGeScale2d& a, const ZaGeScale2d& b) { return *this = a * b; }
  ZaGeScale2d& setToProduct(const ZaGeScale2d& a, double f) { return *this = a * f; }
  ZaGeScale2d& preMultBy(const ZaGeScale2d& l) { return *this = l * *this; }
  ZaGeScale2d& postMultBy(const ZaGeScale2d& r) { return *this = *this * r; }
  /// 1/s per component, without a check.
  ZaGeScale2d inverse() const { return {1.0 / sx, 1.0 / sy}; }
  ZaGeScale2d& invert() { return *this = inverse(); }

  bool isEqualTo(const ZaGeScale2d& s, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool operator==(const ZaGeScale2d& s) const { return isEqualTo(s); }
  bool operator!=(const ZaGeScale2d& s) const { return !isEqualTo(s); }
  bool isProportional(const ZaGeTol& tol = ZaGeContext::gTol) const;

  /// The scaling about the origin.
  operator ZaGeMatrix2d() const;
  ZaGeMatrix2d& getMatrix(ZaGeMatrix2d& m) const;
  /// The two axis lengths of `m`, without sign.
  ZaGeScale2d& extractScale(const ZaGeMatrix2d& m);
  /// The axis lengths, sx negated when det(m) <= 0; then divides the axes of
  /// `m` by them. A zero axis calls the hook with eDegenerateGeometry and
  /// leaves `m` unchanged.
  ZaGeScale2d& removeScale(ZaGeMatrix2d& m);

  double sx = 1.0;
  double sy = 1.0;
};
