// The scan conversion that the triangle renderer and the bitmap device
// share: vertex records, edge set-up in fixed point and in doubles, and the
// walk over a triangle's upper and lower parts with its one-scan rules.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

#include "raster/GsTriangleRenderer.h"

namespace zaraster_tri {
using R = ZaGsTriangleRenderer;
struct Vtx {
  std::int32_t x = 0, y = 0;
  std::int32_t c[3] = {0, 0, 0};
  double u = 0, v = 0;
};

inline Vtx flatVertex(std::int32_t x, std::int32_t y) { return Vtx{x, y, {0, 0, 0}}; }
/// Channel 0 from bits 0-7 of the colour word, 1 from 8-15, 2 from 16-23.
inline Vtx gouraudVertex(std::int32_t x, std::int32_t y, std::uint32_t c) {
  return Vtx{x, y, {std::int32_t(c & 0xFF), std::int32_t((c >> 8) & 0xFF), std::int32_t((c >> 16) & 0xFF)}};
}

/// Fixed-point arithmetic wraps as the 32-bit edges do, without overflow.
inline std::int32_t wrap(std::int64_t v) { return std::int32_t(std::uint32_t(std::uint64_t(v))); }
inline std::int32_t stepOf(std::int64_t from, std::int64_t to, std::int64_t dy) {
  return dy < 1 ? 0 : wrap((to - from) * (65536 / dy));
}
inline void makeEdge(const Vtx& a, const Vtx& b, R::rEdgeFlat& e) {
  const std::int64_t dy = std::int64_t(b.y) - a.y;
  e.x = wrap(std::int64_t(a.x) * 65536), e.dx = stepOf(a.x, b.x, dy);
}
inline void makeEdge(const Vtx& a, const Vtx& b, R::rEdgeGouraud& e) {
  const std::int64_t dy = std::int64_t(b.y) - a.y;
  e.x = wrap(std::int64_t(a.x) * 65536), e.dx = stepOf(a.x, b.x, dy);
  e.c0 = a.c[0] * 65536, e.dc0 = stepOf(a.c[0], b.c[0], dy);
  e.c1 = a.c[1] * 65536, e.dc1 = stepOf(a.c[1], b.c[1], dy);
  e.c2 = a.c[2] * 65536, e.dc2 = stepOf(a.c[2], b.c[2], dy);
}
inline void makeEdge(const Vtx& a, const Vtx& b, R::rEdgeTextured& e) {
  const std::int64_t dy = std::int64_t(b.y) - a.y;
  e.x = wrap(std::int64_t(a.x) * 65536), e.dx = stepOf(a.x, b.x, dy);
  e.u = a.u, e.v = a.v, e.du = dy < 1 ? 0 : (b.u - a.u) / double(dy), e.dv = dy < 1 ? 0 : (b.v - a.v) / double(dy);
}
/// Per-scan change of a precise edge: (b - a) * (1 / dy), 0 on one scan.
inline double inverseHeight(const Vtx& a, const Vtx& b) {
  const double dy = double(b.y) - a.y;
  return dy == 0 ? 0 : 1.0 / dy;
}
inline void makeEdge(const Vtx& a, const Vtx& b, R::rEdgeFlatPrec& e) {
  e.x = a.x, e.dx = (double(b.x) - a.x) * inverseHeight(a, b);
}
inline void makeEdge(const Vtx& a, const Vtx& b, R::rEdgeGouraudPrec& e) {
  const double inv = inverseHeight(a, b);
  e.x = a.x, e.dx = (double(b.x) - a.x) * inv;
  e.c0 = a.c[0], e.dc0 = double(b.c[0] - a.c[0]) * inv;
  e.c1 = a.c[1], e.dc1 = double(b.c[1] - a.c[1]) * inv;
  e.c2 = a.c[2], e.dc2 = double(b.c[2] - a.c[2]) * inv;
}
inline void makeEdge(const Vtx& a, const Vtx& b, R::rEdgeTexturedPrec& e) {
  const double inv = inverseHeight(a, b);
  e.x = a.x, e.dx = (double(b.x) - a.x) * inv, e.u = a.u, e.du = (b.u - a.u) * inv, e.v = a.v, e.dv = (b.v - a.v) * inv;
}
inline void advance(R::rEdgeTextured& e, std::int64_t n) {
  e.x = wrap(e.x + std::int64_t(e.dx) * n), e.u += e.du * double(n), e.v += e.dv * double(n);
}
inline void advance(R::rEdgeTexturedPrec& e, std::int64_t n) {
  e.x += e.dx * double(n), e.u += e.du * double(n), e.v += e.dv * double(n);
}
inline void advance(R::rEdgeFlat& e, std::int64_t n) { e.x = wrap(e.x + std::int64_t(e.dx) * n); }
inline void advance(R::rEdgeFlatPrec& e, std::int64_t n) { e.x += e.dx * double(n); }
inline void advance(R::rEdgeGouraud& e, std::int64_t n) {
  e.x = wrap(e.x + std::int64_t(e.dx) * n);
  e.c0 = wrap(e.c0 + std::int64_t(e.dc0) * n), e.c1 = wrap(e.c1 + std::int64_t(e.dc1) * n);
  e.c2 = wrap(e.c2 + std::int64_t(e.dc2) * n);
}
inline void advance(R::rEdgeGouraudPrec& e, std::int64_t n) {
  const double k = double(n);
  e.x += e.dx * k, e.c0 += e.dc0 * k, e.c1 += e.dc1 * k, e.c2 += e.dc2 * k;
}

/// Bits 1 left of, 4 right of, 2 below and 8 above the clip rectangle.
inline int outcode(const R& r, std::int64_t x, std::int64_t y) {
  return (x < r.m_clipXMin ? 1 : 0) | (x >= r.m_clipXMax ? 4 : 0) | (y < r.m_clipYMin ? 2 : 0) |
         (y > r.m_clipYMax ? 8 : 0);
}
inline bool rejected(const R& r, const std::int32_t* xs, const std::int32_t* ys) {
  return (outcode(r, xs[0], ys[0]) & outcode(r, xs[1], ys[1]) & outcode(r, xs[2], ys[2])) != 0;
}

/// One scan between two vertices, as the fixed-point span with zero steps.
template <class Fill>
struct OneScan {
  Fill& fill;
  void operator()(const Vtx& a, const Vtx& b) const {
    const Vtx& left = a.x <= b.x ? a : b;
    const Vtx& right = a.x <= b.x ? b : a;
    typename Fill::Edge l, r;
    makeEdge(left, left, l), makeEdge(right, right, r);
    fill(l, r, a.y, 1);
  }
};

/// Sorts the vertices by y and fills the upper part (first to middle) and
/// the lower part (middle to last) through `fill`, the last scan excluded
/// and scans limited to the clip rows; flat tops, flat bottoms and
/// zero-height triangles fill their one scan through `one(a, b)`.
template <class Edge, class Fill, class One>
void scanConvert(const R& r, Vtx a, Vtx b, Vtx c, Fill fill, One one) {
  if (a.y > b.y) std::swap(a, b);
  if (b.y > c.y) std::swap(b, c);
  if (a.y > b.y) std::swap(a, b);
  auto inRange = [&r](std::int64_t y) { return y >= r.m_clipYMin && y < r.m_clipYMax; };
  if (a.y == c.y) {
    if (inRange(a.y)) one(a, c);
    return;
  }
  if (a.y == b.y && inRange(a.y)) one(a, b);
  const std::int64_t from = std::max<std::int64_t>(a.y, r.m_clipYMin), to = std::min<std::int64_t>(b.y, r.m_clipYMax);
  if (from < to) {
    Edge longEdge, shortEdge;
    makeEdge(a, c, longEdge), makeEdge(a, b, shortEdge);
    advance(longEdge, from - a.y), advance(shortEdge, from - a.y);
    const bool longLeft = longEdge.dx <= shortEdge.dx;
    fill(longLeft ? longEdge : shortEdge, longLeft ? shortEdge : longEdge, from, to - from);
  }
  if (b.y == c.y) {
    if (a.y < b.y && inRange(b.y)) one(b, c);
    return;
  }
  const std::int64_t from2 = std::max<std::int64_t>(b.y, r.m_clipYMin), to2 = std::min<std::int64_t>(c.y, r.m_clipYMax);
  if (from2 >= to2) return;
  Edge longEdge, shortEdge;
  makeEdge(a, c, longEdge), makeEdge(b, c, shortEdge);
  advance(longEdge, from2 - a.y), advance(shortEdge, from2 - b.y);
  const bool longLeft = longEdge.x <= shortEdge.x;
  fill(longLeft ? longEdge : shortEdge, longLeft ? shortEdge : longEdge, from2, to2 - from2);
}

/// A span fill over edges of type `E` for `scanConvert`.
template <class E, class F>
struct SpanFill {
  using Edge = E;
  F f;
  void operator()(E& l, E& r, std::int64_t y, std::int64_t n) const { f(l, r, y, n); }
};
template <class E, class F>
SpanFill<E, F> spanFill(F f) {
  return SpanFill<E, F>{f};
}

/// Scan conversion whose one-scan spans use the same kind of edges.
template <class Edge, class F>
void scanConvert(const R& r, const Vtx& a, const Vtx& b, const Vtx& c, F f) {
  auto fill = spanFill<Edge>(f);
  scanConvert<Edge>(r, a, b, c, fill, OneScan<decltype(fill)>{fill});
}
}  // namespace zaraster_tri
