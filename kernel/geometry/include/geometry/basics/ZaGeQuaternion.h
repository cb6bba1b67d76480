// A rotation as a unit quaternion, with conversion from matrices and
// spherical interpolation.
#pragma once

#include "geometry/basics/ZaGeContext.h"

class ZaGeMatrix3d;

/// Quaternion (w, x, y, z); default the identity rotation (1, 0, 0, 0).
class ZaGeQuaternion {
 public:
  constexpr ZaGeQuaternion() = default;
  constexpr ZaGeQuaternion(double ww, double xx, double yy, double zz) : w(ww), x(xx), y(yy), z(zz) {}

  static const ZaGeQuaternion kIdentity;

  ZaGeQuaternion& set(double ww, double xx, double yy, double zz);
  /// The rotation held in the upper 3 x 3 block of `m`.
  ZaGeQuaternion& set(const ZaGeMatrix3d& m);

  /// this = a * b (Hamilton product).
  ZaGeQuaternion& setToProduct(const ZaGeQuaternion& a, const ZaGeQuaternion& b);
  ZaGeQuaternion operator*(const ZaGeQuaternion& r) const;
  ZaGeQuaternion& operator*=(const ZaGeQuaternion& r) { return setToProduct(*this, r); }
  ZaGeQuaternion& postMultBy(const ZaGeQuaternion& r) { return setToProduct(*this, r); }
  ZaGeQuaternion& preMultBy(const ZaGeQuaternion& l) { return setToProduct(l, *this); }

  /// Each component within tol.equalVector.
  bool isEqualTo(const ZaGeQuaternion& q, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool operator==(const ZaGeQuaternion& q) const { return isEqualTo(q); }
  bool operator!=(const ZaGeQuaternion& q) const { return !isEqualTo(q); }

  /// Length of the four components, free of overflow.
  double norm() const;
  /// Divides by norm when it exceeds tol.equalVector; otherwise unchanged.
  ZaGeQuaternion& normalize(const ZaGeTol& tol = ZaGeContext::gTol);
  /// Spherical interpolation from this (t = 0) to `other` (t = 1). Both are
  /// normalised in place first; with `shortestPath`, `other` is negated in
  /// place when that shortens the path.
  ZaGeQuaternion slerp(ZaGeQuaternion& other, double t, bool shortestPath);

  double w = 1.0;
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

inline constexpr ZaGeQuaternion ZaGeQuaternion::kIdentity(1.0, 0.0, 0.0, 0.0);
