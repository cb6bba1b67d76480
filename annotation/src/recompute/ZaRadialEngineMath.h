// Plane geometry of the radial layout engine: tolerances, unit and turned
// vectors, and the crossings of lines and segments (z is ignored and 0 in
// the results).
#pragma once

#include <cmath>

#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

namespace za_radial_math {
constexpr double kHalfPi = 1.5707963267948966;

inline bool zero(double v) { return !(std::fabs(v) > 1e-10); }
/// Within the geometry tolerance of zero, for lengths.
inline bool near0(double v) { return !(std::fabs(v) > 1e-9); }

/// `v` of unit length; a vector of no length stays as it is.
inline ZaGeVector3d unit(const ZaGeVector3d& v) {
  const double len = v.length();
  return len > 1e-12 && std::isfinite(len) ? v / len : v;
}
/// `v` turned by `angle` about the Z axis.
inline ZaGeVector3d turned(ZaGeVector3d v, double angle) { return v.rotateBy(angle, ZaGeVector3d::kZAxis); }
/// The perpendicular of `v` in the plane, turned a quarter counter-clockwise.
inline ZaGeVector3d perp(const ZaGeVector3d& v) { return ZaGeVector3d(-v.y, v.x, 0.0); }

/// Whether the foot of the perpendicular from `p` on the line through `a`
/// and `b` lies between them.
inline bool footOnSegment(const ZaGePoint3d& p, const ZaGePoint3d& a, const ZaGePoint3d& b) {
  const ZaGeVector3d s(b.x - a.x, b.y - a.y, 0.0);
  const double len2 = s.x * s.x + s.y * s.y;
  if (!(len2 > 0)) return false;
  const double t = ((p.x - a.x) * s.x + (p.y - a.y) * s.y) / len2;
  const double tol = 1e-10 / std::sqrt(len2);
  return t >= -tol && t <= 1 + tol;
}
/// The foot of the perpendicular from `p` on the line through `a` along `d`.
inline ZaGePoint3d foot(const ZaGePoint3d& p, const ZaGePoint3d& a, const ZaGeVector3d& d) {
  const double len2 = d.x * d.x + d.y * d.y;
  if (!(len2 > 0)) return ZaGePoint3d(a.x, a.y, 0.0);
  const double t = ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2;
  return ZaGePoint3d(a.x + d.x * t, a.y + d.y * t, 0.0);
}
/// The crossing of the lines through `p` along `d` and through `q` along
/// `e`; false for parallel lines.
inline bool lineMeetsLine(const ZaGePoint3d& p, const ZaGeVector3d& d, const ZaGePoint3d& q, const ZaGeVector3d& e,
                          ZaGePoint3d& at) {
  const double c = d.x * e.y - d.y * e.x;
  if (!(std::fabs(c) > 1e-12 * (std::hypot(d.x, d.y) * std::hypot(e.x, e.y)))) return false;
  const double t = ((q.x - p.x) * e.y - (q.y - p.y) * e.x) / c;
  at = ZaGePoint3d(p.x + d.x * t, p.y + d.y * t, 0.0);
  return std::isfinite(at.x) && std::isfinite(at.y);
}
/// Where the line through `p` along `d` crosses the segment `a`-`b`.
inline bool lineMeetsSegment(const ZaGePoint3d& p, const ZaGeVector3d& d, const ZaGePoint3d& a, const ZaGePoint3d& b,
                             ZaGePoint3d& at) {
  if (!lineMeetsLine(p, d, a, b - a, at)) return false;
  return footOnSegment(at, a, b) && foot(at, a, b - a).distanceTo(at) < 1e-9;
}
}  // namespace za_radial_math
