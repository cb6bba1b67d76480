// Plane geometry of the angular layout engine: angles about the Z axis,
// turned vectors and points, chord angles and the crossings of segments
// with segments and with arcs (z is ignored and 0 in the results).
#pragma once

#include <cmath>

#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "runtime/base/ZaArray.h"

namespace za_angular_math {
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

inline bool zero(double v) { return !(std::fabs(v) > 1e-10); }
inline bool zeroLength(const ZaGeVector3d& v) { return !(std::hypot(v.x, v.y) > 1e-10); }
inline ZaGeVector3d flat(const ZaGeVector3d& v) { return ZaGeVector3d(v.x, v.y, 0.0); }
inline ZaGePoint3d flat(const ZaGePoint3d& p) { return ZaGePoint3d(p.x, p.y, 0.0); }
/// `v` of unit length in x and y; a vector of no length stays as it is.
inline ZaGeVector3d unit(const ZaGeVector3d& v) {
  const double len = std::hypot(v.x, v.y);
  return len > 1e-12 && std::isfinite(len) ? ZaGeVector3d(v.x / len, v.y / len, 0.0) : flat(v);
}
/// The angle from the X axis to `v`, in [0, 2pi); 0 for no length.
inline double angleOf(const ZaGeVector3d& v) {
  if (zeroLength(v)) return 0.0;
  double a = std::atan2(v.y, v.x);
  if (a < 0) a += kTwoPi;
  return a >= kTwoPi ? 0.0 : a;
}
/// The counter-clockwise angle from `a` to `b`, in [0, 2pi); 0 when either
/// has no length.
inline double ccw(const ZaGeVector3d& a, const ZaGeVector3d& b) {
  if (zeroLength(a) || zeroLength(b)) return 0.0;
  double d = angleOf(b) - angleOf(a);
  if (d < 0) d += kTwoPi;
  return d >= kTwoPi ? 0.0 : d;
}
/// The plain angle between `a` and `b`, in [0, pi].
inline double unsignedAngle(const ZaGeVector3d& a, const ZaGeVector3d& b) {
  if (zeroLength(a) || zeroLength(b)) return 0.0;
  const double c = (a.x * b.x + a.y * b.y) / (std::hypot(a.x, a.y) * std::hypot(b.x, b.y));
  return std::acos(c > 1 ? 1 : c < -1 ? -1 : c);
}
inline ZaGeVector3d rot(const ZaGeVector3d& v, double a) {
  const double c = std::cos(a), s = std::sin(a);
  return ZaGeVector3d(v.x * c - v.y * s, v.x * s + v.y * c, 0.0);
}
inline ZaGePoint3d rot(const ZaGePoint3d& p, double a, const ZaGePoint3d& c) {
  const ZaGeVector3d v = rot(ZaGeVector3d(p.x - c.x, p.y - c.y, 0.0), a);
  return ZaGePoint3d(c.x + v.x, c.y + v.y, 0.0);
}
/// `v` turned +90 degrees and normalised.
inline ZaGeVector3d perp(const ZaGeVector3d& v) { return unit(ZaGeVector3d(-v.y, v.x, 0.0)); }
/// v x Z: `v` turned -90 degrees, not normalised.
inline ZaGeVector3d crossZ(const ZaGeVector3d& v) { return ZaGeVector3d(v.y, -v.x, 0.0); }
/// Whether `a` and `b` point the same way.
inline bool sameWay(const ZaGeVector3d& a, const ZaGeVector3d& b) {
  if (zeroLength(a) || zeroLength(b)) return false;
  return unsignedAngle(a, b) <= 1e-10;
}
/// The angle a chord of `length` takes on a circle of `radius`.
inline double chordAngle(double length, double radius) {
  if (zero(radius)) return kPi;
  double c = 1.0 - length * length / (2.0 * radius * radius);
  if (!std::isfinite(c)) c = -0.9999999999;
  if (c > 1) c = 0.9999999999;
  if (c < -1) c = -0.9999999999;
  return std::acos(c);
}
/// Whether the angle `a` lies on the counter-clockwise sweep from `from` to
/// `to`.
inline bool onSweep(double a, double from, double to) {
  const auto norm = [](double x) {
    x = std::fmod(x, kTwoPi);
    return x < 0 ? x + kTwoPi : x;
  };
  const double span = norm(to - from), at = norm(a - from);
  return at <= span + 1e-10 || at >= kTwoPi - 1e-10;
}
/// Whether the segments `a`-`b` and `c`-`d` meet (touching counts).
inline bool segmentsMeet(const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaGePoint3d& c, const ZaGePoint3d& d) {
  const auto cross = [](const ZaGePoint3d& o, const ZaGePoint3d& p, const ZaGePoint3d& q) {
    return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
  };
  const auto within = [](const ZaGePoint3d& o, const ZaGePoint3d& p, const ZaGePoint3d& q) {
    return std::fmin(o.x, p.x) - 1e-10 <= q.x && q.x <= std::fmax(o.x, p.x) + 1e-10 &&
           std::fmin(o.y, p.y) - 1e-10 <= q.y && q.y <= std::fmax(o.y, p.y) + 1e-10;
  };
  const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
  const double tol = 1e-10;
  if (((d1 > tol && d2 < -tol) || (d1 < -tol && d2 > tol)) && ((d3 > tol && d4 < -tol) || (d3 < -tol && d4 > tol)))
    return true;
  return (std::fabs(d1) <= tol && within(c, d, a)) || (std::fabs(d2) <= tol && within(c, d, b)) ||
         (std::fabs(d3) <= tol && within(a, b, c)) || (std::fabs(d4) <= tol && within(a, b, d));
}
/// Appends where the segment `a`-`b` crosses the arc about `c` of `r` from
/// `from` to `to` (counter-clockwise): one or two points.
inline void segmentOnArc(const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaGePoint3d& c, double r, double from,
                         double to, ZaArray<ZaGePoint3d>& out) {
  const double dx = b.x - a.x, dy = b.y - a.y, fx = a.x - c.x, fy = a.y - c.y;
  const double qa = dx * dx + dy * dy, qb = 2 * (fx * dx + fy * dy), qc = fx * fx + fy * fy - r * r;
  if (!(qa > 1e-20) || !(r > 0)) return;
  const double disc = qb * qb - 4 * qa * qc;
  if (!(disc >= 0)) return;
  const double s = std::sqrt(disc);
  const double ts[2] = {(-qb - s) / (2 * qa), (-qb + s) / (2 * qa)};
  const int n = s > 1e-12 * qa ? 2 : 1;
  for (int i = 0; i < n; ++i) {
    const double t = ts[i];
    if (t < -1e-10 || t > 1 + 1e-10) continue;
    const ZaGePoint3d p(a.x + dx * t, a.y + dy * t, 0.0);
    if (onSweep(angleOf(ZaGeVector3d(p.x - c.x, p.y - c.y, 0.0)), from, to)) out.append(p);
  }
}
}  // namespace za_angular_math
