// Small plane helpers of the linear layout engine.
#pragma once

#include <algorithm>
#include <cmath>

#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

namespace za_aligned_math {
inline bool zero(double v) { return !(std::fabs(v) > 1e-10); }
/// DIMTVP counts from 1e-5 on.
inline bool tvpSet(double tvp) { return tvp > 1e-5 || tvp < -1e-5; }
inline ZaGeVector3d unit(const ZaGeVector3d& v) {
  const double len = v.length();
  return len > 1e-300 && std::isfinite(len) ? v / len : v;
}
/// `v` of unit length, or `fallback` for a zero or non-finite `v`.
inline ZaGeVector3d unitOr(const ZaGeVector3d& v, const ZaGeVector3d& fallback) {
  const double len = v.length();
  return len > 1e-300 && std::isfinite(len) ? v / len : fallback;
}
/// A quarter turn counter-clockwise about Z, of unit length.
inline ZaGeVector3d perp(const ZaGeVector3d& v) { return unit(ZaGeVector3d(-v.y, v.x, 0.0)); }
inline ZaGeVector3d turned(ZaGeVector3d v, double angle) { return v.rotateBy(angle, ZaGeVector3d::kZAxis); }
inline bool codir(const ZaGeVector3d& a, const ZaGeVector3d& b) { return a.isCodirectionalTo(b); }
inline bool alongEither(const ZaGeVector3d& a, const ZaGeVector3d& b) { return codir(a, b) || codir(a, -b); }
/// `v` in the coordinate system of the orthonormal axes `x` and `y`.
inline ZaGeVector3d inAxes(const ZaGeVector3d& v, const ZaGeVector3d& x, const ZaGeVector3d& y) {
  return ZaGeVector3d(v.dotProduct(x), v.dotProduct(y), v.z);
}
inline ZaGePoint3d flat(const ZaGePoint3d& p) { return ZaGePoint3d(p.x, p.y, 0.0); }

/// Where the line through p along d meets the line through q along e
/// (x and y; z of p); false for parallel lines or a crossing out of range.
inline bool meet(const ZaGePoint3d& p, const ZaGeVector3d& d, const ZaGePoint3d& q, const ZaGeVector3d& e,
                 ZaGePoint3d& out, double tol = 1e-12) {
  const double dl = d.length(), el = e.length();
  const double c = e.x * d.y - e.y * d.x;
  if (!(std::fabs(c) > tol * dl * el)) return false;
  const double r = (q.y - p.y) * e.x - (q.x - p.x) * e.y;
  const ZaGePoint3d at = p + d * (r / c);
  if (!std::isfinite(at.x) || !std::isfinite(at.y)) return false;
  out = ZaGePoint3d(at.x, at.y, p.z);
  return true;
}

/// Where the segments a0-a1 and b0-b1 cross, ends included (within tol).
inline bool segmentsMeet(const ZaGePoint3d& a0, const ZaGePoint3d& a1, const ZaGePoint3d& b0, const ZaGePoint3d& b1,
                         ZaGePoint3d& out, double tol) {
  const ZaGeVector3d d = a1 - a0, e = b1 - b0;
  const double c = d.x * e.y - d.y * e.x;
  if (!(std::fabs(c) > 1e-300)) return false;
  const ZaGeVector3d w = b0 - a0;
  const double s = (w.x * e.y - w.y * e.x) / c, t = (w.x * d.y - w.y * d.x) / c;
  const double sl = tol / std::max(d.length(), 1e-300), tl = tol / std::max(e.length(), 1e-300);
  if (s < -sl || s > 1 + sl || t < -tl || t > 1 + tl) return false;
  out = ZaGePoint3d(a0.x + d.x * s, a0.y + d.y * s, 0.0);
  return std::isfinite(out.x) && std::isfinite(out.y);
}
}  // namespace za_aligned_math
