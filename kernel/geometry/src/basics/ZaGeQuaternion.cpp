// Quaternions: conversion from a rotation matrix, products and slerp.
#include "geometry/basics/ZaGeQuaternion.h"
#include "basics/ZaGeAngleConstants.h"

#include <algorithm>
#include <cmath>

#include "geometry/basics/ZaGeMatrix3d.h"

namespace {
using za_ge_angles::kPi;
}  // namespace

ZaGeQuaternion& ZaGeQuaternion::set(double ww, double xx, double yy, double zz) {
  w = ww, x = xx, y = yy, z = zz;
  return *this;
}

ZaGeQuaternion& ZaGeQuaternion::set(const ZaGeMatrix3d& m) {
  const auto& e = m.entry;
  const double trace = e[0][0] + e[1][1] + e[2][2];
  if (trace >= 0.0) {
    // For a rotation matrix the trace is 4w^2 - 1, so w is at least 0.5 here and can divide the
    // off-diagonal differences.
    w = std::sqrt(trace + 1.0) / 2.0;
    const double f = 1.0 / (4.0 * w);
    return set(w, (e[2][1] - e[1][2]) * f, (e[0][2] - e[2][0]) * f, (e[1][0] - e[0][1]) * f);
  }
  int i = 0;
  if (e[1][1] > e[0][0]) i = 1;
  if (e[2][2] > e[i][i]) i = 2;
  // j and k follow i cyclically, which keeps the sign of w right. A half turn about z has diagonal
  // -1, -1, 1: i = 2, s = 2, and the result is w = 0, z = 1.
  const int j = (i + 1) % 3, k = (i + 2) % 3;
  // The largest diagonal entry keeps the root above 1 for any trace below 0.
  const double s = std::sqrt(e[i][i] - (e[j][j] + e[k][k]) + 1.0);
  double v[3];
  v[i] = s / 2.0;
  v[j] = (e[i][j] + e[j][i]) * 0.5 / s;
  v[k] = (e[i][k] + e[k][i]) * 0.5 / s;
  return set((e[k][j] - e[j][k]) * 0.5 / s, v[0], v[1], v[2]);
}

ZaGeQuaternion& ZaGeQuaternion::setToProduct(const ZaGeQuaternion& a, const ZaGeQuaternion& b) {
  // Factor order matters. The components are passed by value, so a or b may be this object.
  return set(a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
             a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
             a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
             a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w);
}

ZaGeQuaternion ZaGeQuaternion::operator*(const ZaGeQuaternion& r) const {
  ZaGeQuaternion q;
  return q.setToProduct(*this, r);
}

bool ZaGeQuaternion::isEqualTo(const ZaGeQuaternion& q, const ZaGeTol& tol) const {
  const double t = tol.equalVector();
  // Compares components, not rotations: q and -q differ here although they turn space alike.
  return std::fabs(w - q.w) <= t && std::fabs(x - q.x) <= t && std::fabs(y - q.y) <= t &&
         std::fabs(z - q.z) <= t;
}

double ZaGeQuaternion::norm() const {
  // Dividing by the largest component first keeps the squares from overflowing or underflowing.
  const double m = std::max({std::fabs(w), std::fabs(x), std::fabs(y), std::fabs(z)});
  if (m == 0.0) return 0.0;
  const double a = w / m, b = x / m, c = y / m, d = z / m;
  return m * std::sqrt(a * a + b * b + c * c + d * d);
}

ZaGeQuaternion& ZaGeQuaternion::normalize(const ZaGeTol& tol) {
  const double n = norm();
  // A quaternion no longer than the tolerance is left as it is.
  if (n > tol.equalVector()) set(w / n, x / n, y / n, z / n);
  return *this;
}

namespace {

ZaGeQuaternion blend(const ZaGeQuaternion& a, double fa, const ZaGeQuaternion& b, double fb) {
  return {a.w * fa + b.w * fb, a.x * fa + b.x * fb, a.y * fa + b.y * fb, a.z * fa + b.z * fb};
}

}  // namespace

// Changes both operands: each is normalized in place, and shortestPath may negate other, which is
// the same rotation reached by the shorter arc.
ZaGeQuaternion ZaGeQuaternion::slerp(ZaGeQuaternion& other, double t, bool shortestPath) {
  normalize(ZaGeContext::gTol);
  other.normalize(ZaGeContext::gTol);
  double c = w * other.w + x * other.x + y * other.y + z * other.z;
  if (shortestPath && c < 0.0) {
    other.set(-other.w, -other.x, -other.y, -other.z);
    c = -c;
  }
  ZaGeQuaternion r;
  // Reached only with shortestPath off, since c is not negative otherwise.
  if (c + 1.0 < 1e-6) {
    const double a = std::sin((1.0 - t) * kPi / 2.0), b = std::sin(t * kPi / 2.0);
    r.set(w * a + z * b, x * a - y * b, y * a + x * b, z * a - w * b);
  } else if (1.0 - c < 1e-6) {
    r = blend(*this, 1.0 - t, other, t);
  } else {
    const double theta = std::acos(c), s = std::sin(theta);
    r = blend(*this, std::sin((1.0 - t) * theta) / s, other, std::sin(t * theta) / s);
  }
  return r.normalize(ZaGeContext::gTol);
}
