// Flat and Gouraud triangles filled into the bitmap device's buffer: the
// clip split, the fixed-point scan conversion with its flat-top, flat-bottom
// and sliver rules, the span fills and the precise spans.
#include "raster/GsTriangleRenderer.h"

#include "GsTriangleScan.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zaraster_tri {
/// Half up to a whole pixel, within what a 64-bit column can hold.
std::int64_t roundHalfUp(double v) {
  // Casting a double beyond the 64-bit range is undefined, so the value is limited first, with
  // room left for the added 1.
  v = std::clamp(v, -4.0e18, 4.0e18);
  const double f = std::floor(v);
  // Ties go upwards for negative values too: 2.5 gives 3, -2.5 gives -2 and -2.6 gives -3.
  return std::int64_t(f) + (v - f >= 0.5 ? 1 : 0);
}

/// The clip line of a side over the triangle's bounding box.
void clipLine(const R& r, int side, const std::int32_t* xs, const std::int32_t* ys, std::int32_t* line) {
  auto narrow = [](std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); };
  // Widening by one keeps the two x ends of a horizontal line apart even when the vertices share
  // one column; subdivideTriangle takes equal x ends to mean a vertical line. The 64-bit sums
  // cannot overflow before narrow limits them.
  const std::int64_t minX = std::int64_t(*std::min_element(xs, xs + 3)) - 1, maxX = *std::max_element(xs, xs + 3);
  const std::int64_t minY = std::int64_t(*std::min_element(ys, ys + 3)) - 1, maxY = std::int64_t(*std::max_element(ys, ys + 3)) + 2;
  if (side == 1 || side == 4) {
    // m_clipXMax is exclusive, so the right-hand line lies on the last column inside, one less.
    // With a maximum of 100 the cut is at column 99.
    const std::int32_t c = narrow(side == 1 ? r.m_clipXMin : r.m_clipXMax - 1);
    line[0] = line[2] = c, line[1] = narrow(minY), line[3] = narrow(maxY);
  } else {
    // m_clipYMax is used as it stands because outside counts that row as inside; x and y limits
    // follow different rules here.
    const std::int32_t c = narrow(side == 2 ? r.m_clipYMin : r.m_clipYMax);
    line[1] = line[3] = c, line[0] = narrow(minX), line[2] = narrow(maxX);
  }
}

/// The first side whose clip line cuts the triangle; false when none does.
bool splitFor(const R& r, const std::int32_t* xs, const std::int32_t* ys, R::rSubdivideInfo& info) {
  const int all = outcode(r, xs[0], ys[0]) | outcode(r, xs[1], ys[1]) | outcode(r, xs[2], ys[2]);
  // A zero union means that no vertex lies beyond a side. The depth limit ends the recursion
  // through the render methods; a triangle that reaches it is scanned whole and clampSpan still
  // cuts its columns.
  if (!all || r.m_splitDepth >= R::kMaxSplitDepth) return false;
  // One side is handled per call. The pieces go back through the render method, which comes here
  // again for the sides they still cross.
  for (int side : {1, 2, 4, 8}) {
    if (!(all & side)) continue;
    std::int32_t l[4];
    clipLine(r, side, xs, ys, l);
    // A failed attempt may already have written one cut into info, so info is meaningful only when
    // this function returns true.
    if (ZaGsTriangleClipper::subdivideTriangle(xs[0], ys[0], xs[1], ys[1], xs[2], ys[2], l[0], l[1], l[2], l[3],
                                               info.x0, info.y0, info.x1, info.y1, info.edge0, info.edge1)) {
      info.side = side;
      return true;
    }
  }
  return false;
}

/// The vertex shared by the two cut edges.
int loneVertex(const R::rSubdivideInfo& info) {
  // Edge 0 joins vertices 0 and 1, edge 1 joins 1 and 2, edge 2 joins 2 and 0. Edges 0 and 1 thus
  // share vertex 1. The test relies on edge0 being smaller than edge1, which the rising edge loop
  // in subdivideTriangle guarantees.
  return info.edge0 == 0 && info.edge1 == 1 ? 1 : info.edge0 == 0 && info.edge1 == 2 ? 0 : 2;
}
bool outside(const R& r, int side, std::int32_t x, std::int32_t y) {
  // Must agree with clipLine: x equal to m_clipXMax is outside, while y equal to m_clipYMax is
  // still inside.
  return side == 1 ? x < r.m_clipXMin : side == 2 ? y < r.m_clipYMin : side == 4 ? x >= r.m_clipXMax : y > r.m_clipYMax;
}
/// A cut point moved one pixel out of the clip rectangle.
void moveOut(int side, std::int32_t& x, std::int32_t& y) {
  // The side is a single bit, so just one coordinate changes.
  if (side == 1) --x;
  if (side == 2) --y;
  if (side == 4) ++x;
  if (side == 8) ++y;
}

/// The three pieces of a split, as vertex indices 0-2 and the cuts 3 and 4.
struct Pieces {
  // The indices address five-element arrays of points, colours or texture coordinates, so one
  // table serves flat, Gouraud and textured pieces alike.
  int tri[3][3];
};
// Row 0 is the lone vertex with both cuts; rows 1 and 2 divide the remaining quadrilateral. For
// lone vertex 2, cut 3 is on edge 1 and cut 4 on edge 2, leaving 0, 1, 3, 4, which becomes 0-1-3
// and 0-3-4. Swapping the cuts would make those two pieces overlap.
Pieces piecesOf(int lone) {
  if (lone == 2) return {{{3, 2, 4}, {0, 1, 3}, {0, 3, 4}}};
  if (lone == 0) return {{{3, 0, 4}, {1, 2, 4}, {1, 4, 3}}};
  return {{{3, 1, 4}, {2, 0, 3}, {2, 3, 4}}};
}

/// Drops a split triangle: the lone vertex's piece, then the two of the
/// other side, the outside ones with their cuts moved out.
template <class Draw>
void dropPieces(const R& r, const std::int32_t* xs, const std::int32_t* ys, const R::rSubdivideInfo& info, Draw draw) {
  const int lone = loneVertex(info);
  const bool loneOut = outside(r, info.side, xs[lone], ys[lone]);
  std::int32_t px[5] = {xs[0], xs[1], xs[2], info.x0, info.x1}, py[5] = {ys[0], ys[1], ys[2], info.y0, info.y1};
  std::int32_t mx[5] = {xs[0], xs[1], xs[2], info.x0, info.x1}, my[5] = {ys[0], ys[1], ys[2], info.y0, info.y1};
  // The cuts lie on the last line inside the clip rectangle. Inside pieces keep them there, while
  // outside pieces take the moved copies, so an outside piece does not reach back onto the cut
  // line.
  moveOut(info.side, mx[3], my[3]), moveOut(info.side, mx[4], my[4]);
  const Pieces p = piecesOf(lone);
  for (int k = 0; k < 3; ++k) {
    // Piece 0 is on the lone vertex's side and the other two are opposite. If the lone vertex is
    // outside only piece 0 uses moved cuts; otherwise only pieces 1 and 2 do.
    const bool moved = (k == 0) == loneOut;
    draw(p.tri[k], moved ? mx : px, moved ? my : py);
  }
}
}  // namespace zaraster_tri

// Rows are stored bottom up: with a height of 100, y = 0 is the last row in memory and y = 99 the
// first. Null means no buffer or a y outside it, and span fills must test for it because putPixel
// and putTexel add to the result unchecked.
std::uint8_t* ZaGsTriangleRenderer::rowOf(std::int64_t y) const {
  if (!m_pixels || y < 0 || y >= std::int64_t(m_height)) return nullptr;
  return m_pixels + (std::int64_t(m_height) - 1 - y) * m_pitch;
}

// The end is exclusive. A span wholly outside comes back with start at or past end, which the fill
// loops treat as empty.
void ZaGsTriangleRenderer::clampSpan(std::int64_t& start, std::int64_t& end) const {
  start = std::max({start, m_clipXMin, std::int64_t(0)});
  end = std::min({end, m_clipXMax, std::int64_t(m_width)});
}

// Expects x from a clamped span and y from a row that rowOf accepts.
void ZaGsTriangleRenderer::putPixel(std::int64_t x, std::int64_t y, std::uint8_t b0, std::uint8_t b1,
                                    std::uint8_t b2, std::uint8_t alpha) {
  if (alpha == 0) return;
  if (m_mask) {
    // The mask has one byte per pixel and its rows run top down, so y is flipped as in rowOf
    // before the origin is taken off. A zero byte blocks the pixel, and columns beyond the mask
    // are not drawn.
    const std::int64_t row = std::int64_t(m_height) - 1 - y - m_maskYOrigin, col = x - m_maskXOrigin;
    if (row < 0 || (m_maskHeight > 0 && row >= m_maskHeight) || col < 0 || col >= m_maskPitch) return;
    if (m_mask[row * m_maskPitch + col] == 0) return;
  }
  std::uint8_t* p = rowOf(y) + 3 * x;
  // Full alpha needs its own path: the blend below shifts by 8, so a destination of 255 and a
  // source of 0 would end at 1 instead of 0.
  if (alpha == 255) {
    p[0] = b0, p[1] = b1, p[2] = b2;
    return;
  }
  const std::uint8_t s[3] = {b0, b1, b2};
  for (int i = 0; i < 3; ++i) p[i] = std::uint8_t(p[i] - (((int(p[i]) - int(s[i])) * alpha) >> 8));
}

// Both edges are 16.16 fixed point and are changed in place, so on return they stand count scans
// further on.
void ZaGsTriangleRenderer::blitTriangleFlat(rEdgeFlat& l, rEdgeFlat& r, std::int64_t y, std::int64_t count,
                                            std::uint8_t b2, std::uint8_t b1, std::uint8_t b0, std::uint8_t alpha) {
  using zaraster_tri::wrap;
  for (std::int64_t i = 0; i < count; ++i, ++y) {
    // The right edge's column is included, hence the added 1 for the exclusive end. The shift
    // rounds negative positions down.
    std::int64_t start = l.x >> 16, column = r.x >> 16, end = column + 1;
    if (start == column) {  // one pixel: reach towards the next scan's run
      const std::int64_t nextL = wrap(std::int64_t(l.x) + l.dx) >> 16, nextR = wrap(std::int64_t(r.x) + r.dx) >> 16;
      // Closes gaps in thin, nearly level slivers. With both edges at 10.0 and a step of 3.0, the
      // next scan starts at column 13, so this one fills 10 to 12. With a step of -3.0 the next is
      // column 7, and this one fills 8 to 10.
      if (r.dx > 0x1FFFF && nextL == nextR) end = nextR;
      else if (r.dx < -0x10000 && nextL == nextR) start = nextR + 1;
    }
    clampSpan(start, end);
    if (rowOf(y))
      for (std::int64_t x = start; x < end; ++x) putPixel(x, y, b0, b1, b2, alpha);
    // The edges advance even when the row was skipped or the span was empty; otherwise they would
    // fall out of step with y.
    zaraster_tri::advance(l, 1), zaraster_tri::advance(r, 1);
  }
}

void ZaGsTriangleRenderer::blitTriangleFlatPrec(rEdgeFlatPrec& l, rEdgeFlatPrec& r, std::int64_t y,
                                                std::int64_t count, std::uint8_t b2, std::uint8_t b1, std::uint8_t b0,
                                                std::uint8_t alpha) {
  for (std::int64_t i = 0; i < count; ++i, ++y, l.x += l.dx, r.x += r.dx) {
    // Edges are rounded half up instead of floored: 2.5 and 6.4 fill columns 3 to 6. There is no
    // sliver rule on this path.
    std::int64_t start = zaraster_tri::roundHalfUp(l.x), end = zaraster_tri::roundHalfUp(r.x) + 1;
    clampSpan(start, end);
    if (rowOf(y))
      for (std::int64_t x = start; x < end; ++x) putPixel(x, y, b0, b1, b2, alpha);
  }
}

// Colour channels are 16.16 like the edge positions, and the byte stored is the integer part.
void ZaGsTriangleRenderer::blitTriangleGouraud(rEdgeGouraud& l, rEdgeGouraud& r, std::int64_t y, std::int64_t count,
                                               std::uint8_t alpha) {
  for (std::int64_t i = 0; i < count; ++i, ++y) {
    const std::int64_t first = l.x >> 16, last = (r.x >> 16) + 1, n = last - first;
    std::int64_t start = first, end = last;
    clampSpan(start, end);
    // Crossed edges give n of zero or less, so this test also guards the division.
    if (n > 0 && start < end && rowOf(y)) {
      // The division is done once per scan and shared by the channels. For n = 4, unit is 16384,
      // and a channel running from 0 to 200 steps by 50: the pixels get 0, 50, 100 and 150, and
      // the right edge's own value is not reached.
      const std::int64_t unit = 65536 / n;
      const std::int64_t s0 = (unit * (std::int64_t(r.c0) - l.c0)) >> 16, s1 = (unit * (std::int64_t(r.c1) - l.c1)) >> 16,
                         s2 = (unit * (std::int64_t(r.c2) - l.c2)) >> 16;
      // The slope comes from the unclipped span, so columns cut off at the left have to be stepped
      // over. Starting from the edge colour would shift the shading at the clip border.
      std::int64_t c0 = l.c0 + s0 * (start - first), c1 = l.c1 + s1 * (start - first), c2 = l.c2 + s2 * (start - first);
      for (std::int64_t x = start; x < end; ++x, c0 += s0, c1 += s1, c2 += s2)
        putPixel(x, y, std::uint8_t(c2 >> 16), std::uint8_t(c1 >> 16), std::uint8_t(c0 >> 16), alpha);
    }
    zaraster_tri::advance(l, 1), zaraster_tri::advance(r, 1);
  }
}

void ZaGsTriangleRenderer::blitTriangleGouraudPrec(rEdgeGouraudPrec& l, rEdgeGouraudPrec& r, std::int64_t y,
                                                   std::int64_t count, std::uint8_t alpha) {
  // The limit keeps the cast to an integer defined; the result is then reduced to its low eight
  // bits. Channels on this path are plain doubles, not 16.16.
  auto byte = [](double v) { return std::uint8_t(std::int64_t(std::clamp(v, -1.0e9, 1.0e9))); };
  for (std::int64_t i = 0; i < count; ++i, ++y) {
    const std::int64_t first = zaraster_tri::roundHalfUp(l.x), last = zaraster_tri::roundHalfUp(r.x) + 1;
    std::int64_t start = first, end = last;
    clampSpan(start, end);
    if (last > first && start < end && rowOf(y)) {
      const double inv = 1.0 / double(last - first);
      const double s0 = (r.c0 - l.c0) * inv, s1 = (r.c1 - l.c1) * inv, s2 = (r.c2 - l.c2) * inv;
      // Clipped columns are skipped in one multiplication, as in the fixed-point version.
      const double skip = double(start - first);
      double c0 = l.c0 + s0 * skip, c1 = l.c1 + s1 * skip, c2 = l.c2 + s2 * skip;
      for (std::int64_t x = start; x < end; ++x, c0 += s0, c1 += s1, c2 += s2) putPixel(x, y, byte(c2), byte(c1), byte(c0), alpha);
    }
    // Positions and colours must step together, also for scans that drew nothing.
    l.x += l.dx, r.x += r.dx, l.c0 += l.dc0, l.c1 += l.dc1, l.c2 += l.dc2, r.c0 += r.dc0, r.c1 += r.dc1, r.c2 += r.dc2;
  }
}

void ZaGsTriangleRenderer::renderTriangleFlat(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                              std::int32_t x2, std::int32_t y2, std::uint32_t color) {
  using namespace zaraster_tri;
  const std::int32_t xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
  // Rejection comes before splitting, so pieces that lie outside end here when they come back
  // through the recursion.
  if (rejected(*this, xs, ys)) return;
  rSubdivideInfo info;
  if (splitFor(*this, xs, ys, info)) return dropSubdividedTriangleFlat(x0, y0, x1, y1, x2, y2, info, color);
  // The low byte of the colour becomes the third byte of the pixel: 0x80102030 stores 10, 20, 30
  // in hex with an alpha of 0x80.
  const auto b2 = std::uint8_t(color), b1 = std::uint8_t(color >> 8), b0 = std::uint8_t(color >> 16);
  const auto alpha = std::uint8_t(color >> 24);
  // The scan conversion passes edge pairs with a first row and a scan count to the fill, which
  // captures the colour and so needs no per-vertex data.
  scanConvert<rEdgeFlat>(*this, flatVertex(x0, y0), flatVertex(x1, y1), flatVertex(x2, y2),
                         [&](rEdgeFlat& l, rEdgeFlat& r, std::int64_t y, std::int64_t n) {
                           blitTriangleFlat(l, r, y, n, b2, b1, b0, alpha);
                         });
}

// Alpha is passed separately, because interpolateGouraudColor returns colours with a zero top
// byte. The top bytes of the vertex colours cannot be relied on for opacity.
void ZaGsTriangleRenderer::renderTriangleGouraud(std::int32_t x0, std::int32_t y0, std::uint32_t c0, std::int32_t x1,
                                                 std::int32_t y1, std::uint32_t c1, std::int32_t x2, std::int32_t y2,
                                                 std::uint32_t c2, std::uint8_t alpha) {
  using namespace zaraster_tri;
  const std::int32_t xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
  if (rejected(*this, xs, ys)) return;
  rSubdivideInfo info;
  if (splitFor(*this, xs, ys, info)) return dropSubdividedTriangleGouraud(x0, y0, c0, x1, y1, c1, x2, y2, c2, alpha, info);
  scanConvert<rEdgeGouraud>(*this, gouraudVertex(x0, y0, c0), gouraudVertex(x1, y1, c1), gouraudVertex(x2, y2, c2),
                            [&](rEdgeGouraud& l, rEdgeGouraud& r, std::int64_t y, std::int64_t n) {
                              blitTriangleGouraud(l, r, y, n, alpha);
                            });
}

void ZaGsTriangleRenderer::dropSubdividedTriangleFlat(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                                                      std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                                      const rSubdivideInfo& info, std::uint32_t color) {
  const std::int32_t xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
  // The raised depth is what splitFor checks, so it has to cover the whole recursive drop and be
  // restored afterwards for the next triangle.
  ++m_splitDepth;
  zaraster_tri::dropPieces(*this, xs, ys, info, [&](const int* t, const std::int32_t* px, const std::int32_t* py) {
    renderTriangleFlat(px[t[0]], py[t[0]], px[t[1]], py[t[1]], px[t[2]], py[t[2]], color);
  });
  --m_splitDepth;
}

void ZaGsTriangleRenderer::dropSubdividedTriangleGouraud(std::int32_t x0, std::int32_t y0, std::uint32_t c0,
                                                         std::int32_t x1, std::int32_t y1, std::uint32_t c1,
                                                         std::int32_t x2, std::int32_t y2, std::uint32_t c2,
                                                         std::uint8_t alpha, const rSubdivideInfo& info) {
  const std::int32_t xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
  const int lone = zaraster_tri::loneVertex(info);
  // Slots 3 and 4 hold the cut colours, matching the point numbers in Pieces.
  std::uint32_t colors[5] = {c0, c1, c2, 0, 0};
  // The far end of a cut edge is the edge's vertex that is not the lone one.
  auto farEnd = [lone](int edge) { return edge == 0 ? (lone == 0 ? 1 : 0) : edge == 1 ? (lone == 1 ? 2 : 1) : (lone == 2 ? 0 : 2); };
  const int f0 = farEnd(info.edge0), f1 = farEnd(info.edge1);
  // Colours are taken at the true cut points. Pieces whose cuts are moved out by a pixel still use
  // them, so both sides of the cut share the same two colours.
  colors[3] = interpolateGouraudColor(xs[lone], ys[lone], colors[lone], xs[f0], ys[f0], colors[f0], info.x0, info.y0);
  colors[4] = interpolateGouraudColor(xs[lone], ys[lone], colors[lone], xs[f1], ys[f1], colors[f1], info.x1, info.y1);
  ++m_splitDepth;
  zaraster_tri::dropPieces(*this, xs, ys, info, [&](const int* t, const std::int32_t* px, const std::int32_t* py) {
    renderTriangleGouraud(px[t[0]], py[t[0]], colors[t[0]], px[t[1]], py[t[1]], colors[t[1]], px[t[2]], py[t[2]],
                          colors[t[2]], alpha);
  });
  --m_splitDepth;
}

std::uint32_t ZaGsTriangleRenderer::interpolateGouraudColor(std::int32_t x0, std::int32_t y0, std::uint32_t c0,
                                                            std::int32_t x1, std::int32_t y1, std::uint32_t c1,
                                                            std::int32_t x, std::int32_t y) {
  // Subtracting in double avoids the overflow that two distant 32-bit coordinates would cause.
  const double length = std::hypot(double(x1) - x0, double(y1) - y0);
  // Coinciding end points have no direction to measure along, so the first colour is returned
  // without its top byte.
  if (length <= 1e-10) return c0 & 0xFFFFFF;
  const double f = std::hypot(double(x) - x0, double(y) - y0) / length;
  std::uint32_t out = 0;
  for (int shift : {0, 8, 16}) {
    const int a = int((c0 >> shift) & 0xFF), b = int((c1 >> shift) & 0xFF);
    // Truncation always leans towards c0: at f = 0.25, 10 to 20 gives 12, and 20 to 10 gives 18.
    // The cap on f stops a rounded cut point from passing c1.
    const int v = a + int(std::trunc((b - a) * std::min(f, 1.0)));
    out |= std::uint32_t(std::clamp(v, 0, 255)) << shift;
  }
  return out;
}

namespace zaraster_tri {
/// The cut of one edge by the axis line at `c` (x when `vertical`).
bool cutEdge(bool vertical, std::int64_t c, std::int32_t ax, std::int32_t ay, std::int32_t bx, std::int32_t by,
             std::int32_t& cx, std::int32_t& cy, bool& onLine) {
  // p is the coordinate measured across the line and q the one along it, so one calculation serves
  // both orientations.
  std::int64_t pa = vertical ? ax : ay, pb = vertical ? bx : by, qa = vertical ? ay : ax, qb = vertical ? by : bx;
  if (pa == c && pb == c) return onLine = true, false;
  // Both ends count as cuts, so a vertex lying on the line is reported by each of the two edges
  // that meet there.
  if (c < std::min(pa, pb) || c > std::max(pa, pb)) return false;
  // Ordering the ends makes the cut independent of the edge's direction, so neighbouring triangles
  // agree on it. For p 0 to 4, q 0 to 10 and c = 1 the result is 2; computed from the other end,
  // truncation would give 3.
  if (pa > pb) std::swap(pa, pb), std::swap(qa, qb);
  // pa and pb differ here: equal values either matched c and returned above, or failed the range
  // test.
  const double q = double(qa) + std::trunc(double(qb - qa) * (double(c - pa) / double(pb - pa)));
  const auto cut = std::int32_t(std::clamp(q, double(INT32_MIN), double(INT32_MAX)));
  cx = vertical ? std::int32_t(c) : cut, cy = vertical ? cut : std::int32_t(c);
  return true;
}
}  // namespace zaraster_tri

// Succeeds only with two cuts, stored in rising edge order, on which loneVertex and piecesOf
// depend. The outputs may be partly written when it returns false.
bool ZaGsTriangleClipper::subdivideTriangle(std::int32_t tx0, std::int32_t ty0, std::int32_t tx1, std::int32_t ty1,
                                            std::int32_t tx2, std::int32_t ty2, std::int32_t lx0, std::int32_t ly0,
                                            std::int32_t lx1, std::int32_t ly1, std::int32_t& cx0, std::int32_t& cy0,
                                            std::int32_t& cx1, std::int32_t& cy1, std::int32_t& edge0,
                                            std::int32_t& edge1) {
  // Only the clip rectangle's own lines are split along: vertical or horizontal.
  const bool vertical = lx0 == lx1;
  if (!vertical && ly0 != ly1) return false;
  const std::int64_t c = vertical ? lx0 : ly0;
  const std::int32_t xs[3] = {tx0, tx1, tx2}, ys[3] = {ty0, ty1, ty2};
  for (int e = 0; e < 3; ++e) {
    const std::int64_t a = vertical ? xs[e] : ys[e], b = vertical ? xs[(e + 1) % 3] : ys[(e + 1) % 3];
    // An edge along the line means the triangle lies on one side of it and needs no split.
    if (a == c && b == c) return false;  // an edge on the line
  }
  int found = 0;
  bool onLine = false;
  // Stops at the second cut. With vertex 0 on the line and edge 1 crossed, all three edges would
  // report a cut; edges 0 and 1 are kept, and vertex 1 becomes the lone one.
  for (int e = 0; e < 3 && found < 2; ++e) {
    std::int32_t x = 0, y = 0;
    if (!zaraster_tri::cutEdge(vertical, c, xs[e], ys[e], xs[(e + 1) % 3], ys[(e + 1) % 3], x, y, onLine)) continue;
    (found == 0 ? cx0 : cx1) = x, (found == 0 ? cy0 : cy1) = y, (found == 0 ? edge0 : edge1) = e;
    ++found;
  }
  return found == 2;
}

bool ZaGsTriangleRenderer::hasTexture() const {
  // The palette is not checked here. The 24-bit and 32-bit blits do not read it, but a paletted
  // blit needs it set.
  return m_textureData && m_addressing && m_blit && m_textureWidth > 0 && m_textureHeight > 0;
}

void ZaGsTriangleRenderer::putTexel(std::int64_t x, std::int64_t y, double u, double v, std::uint8_t alpha) {
  if (alpha == 0) return;
  if (m_mask) {
    const std::int64_t row = std::int64_t(m_height) - 1 - y - m_maskYOrigin, col = x - m_maskXOrigin;
    if (row < 0 || (m_maskHeight > 0 && row >= m_maskHeight) || col < 0 || col >= m_maskPitch) return;
    if (m_mask[row * m_maskPitch + col] == 0) return;
  }
  // Texture coordinates arrive in texels and are rounded half up, then limited so that the
  // narrowing keeps their sign.
  auto texel = [](double t) { return std::int32_t(std::clamp<std::int64_t>(zaraster_tri::roundHalfUp(t), INT32_MIN, INT32_MAX)); };
  std::int32_t tx = texel(u), ty = texel(v);
  // Changes tx and ty in place to fall inside the texture. The blits index memory without a bounds
  // check, so this has to come first.
  m_addressing(tx, ty, m_textureWidth, m_textureHeight);
  std::uint8_t* p = rowOf(y) + 3 * x;
  if (alpha == 255) return m_blit(m_textureData, m_texturePalette, m_textureScanLineSize, tx, ty, p);
  // The copy starts as the destination pixel. If the blit skips a transparent texel, s still
  // equals p and the blend below changes nothing; a blit that blends by itself also finds the
  // right background.
  std::uint8_t s[3] = {p[0], p[1], p[2]};
  m_blit(m_textureData, m_texturePalette, m_textureScanLineSize, tx, ty, s);
  for (int i = 0; i < 3; ++i) p[i] = std::uint8_t(p[i] - (((int(p[i]) - int(s[i])) * alpha) >> 8));
}

void ZaGsTriangleRenderer::blitTriangleTextured(rEdgeTextured& l, rEdgeTextured& r, std::int64_t y, std::int64_t count,
                                                std::uint8_t alpha) {
  for (std::int64_t i = 0; i < count; ++i, ++y) {
    const std::int64_t first = l.x >> 16, last = (r.x >> 16) + 1, n = last - first;
    std::int64_t start = first, end = last;
    clampSpan(start, end);
    // hasTexture guards the null function pointers and the zero sizes that putTexel would
    // otherwise run into. The edges still advance without a texture.
    if (n > 0 && start < end && rowOf(y) && hasTexture()) {
      // Steps are per column over the unclipped width, so u from 0 to 8 over 4 columns samples 0,
      // 2, 4 and 6.
      const double du = (r.u - l.u) / double(n), dv = (r.v - l.v) / double(n);
      double u = l.u + du * double(start - first), v = l.v + dv * double(start - first);
      for (std::int64_t x = start; x < end; ++x, u += du, v += dv) putTexel(x, y, u, v, alpha);
    }
    zaraster_tri::advance(l, 1), zaraster_tri::advance(r, 1);
  }
}

void ZaGsTriangleRenderer::blitTriangleTexturedPrec(rEdgeTexturedPrec& l, rEdgeTexturedPrec& r, std::int64_t y,
                                                    std::int64_t count, std::uint8_t alpha) {
  for (std::int64_t i = 0; i < count; ++i, ++y) {
    const std::int64_t first = zaraster_tri::roundHalfUp(l.x), last = zaraster_tri::roundHalfUp(r.x) + 1;
    std::int64_t start = first, end = last;
    clampSpan(start, end);
    if (last > first && start < end && rowOf(y) && hasTexture()) {
      // Same stepping as the fixed-point fill, but the width comes from rounded edges and can
      // differ by a column.
      const double inv = 1.0 / double(last - first), du = (r.u - l.u) * inv, dv = (r.v - l.v) * inv;
      double u = l.u + du * double(start - first), v = l.v + dv * double(start - first);
      for (std::int64_t x = start; x < end; ++x, u += du, v += dv) putTexel(x, y, u, v, alpha);
    }
    zaraster_tri::advance(l, 1), zaraster_tri::advance(r, 1);
  }
}

void ZaGsTriangleRenderer::renderTriangleTextured(std::int32_t x0, std::int32_t y0, double u0, double v0,
                                                  std::int32_t x1, std::int32_t y1, double u1, double v1,
                                                  std::int32_t x2, std::int32_t y2, double u2, double v2,
                                                  std::uint8_t alpha) {
  const double w = m_textureWidth, h = m_textureHeight;
  // Scales normalised coordinates to texels once, at the outermost call. Pieces come back already
  // scaled: with a width of 64, 0.5 becomes 32, and a second pass would make it 2048.
  if (m_splitDepth == 0) u0 *= w, u1 *= w, u2 *= w, v0 *= h, v1 *= h, v2 *= h;
  using namespace zaraster_tri;
  const std::int32_t xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
  if (rejected(*this, xs, ys)) return;
  rSubdivideInfo info;
  if (splitFor(*this, xs, ys, info))
    return dropSubdividedTriangleTextured(x0, y0, u0, v0, x1, y1, u1, v1, x2, y2, u2, v2, alpha, info);
  scanConvert<rEdgeTextured>(*this, Vtx{x0, y0, {}, u0, v0}, Vtx{x1, y1, {}, u1, v1}, Vtx{x2, y2, {}, u2, v2},
                             [&](rEdgeTextured& l, rEdgeTextured& r, std::int64_t y, std::int64_t n) {
                               blitTriangleTextured(l, r, y, n, alpha);
                             });
}

void ZaGsTriangleRenderer::renderTriangleTexturedPrec(std::int32_t x0, std::int32_t y0, double u0, double v0,
                                                      std::int32_t x1, std::int32_t y1, double u1, double v1,
                                                      std::int32_t x2, std::int32_t y2, double u2, double v2,
                                                      std::uint8_t alpha) {
  using namespace zaraster_tri;
  const std::int32_t xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
  // There is no split on this path, so the coordinates can be scaled on every call; clampSpan
  // alone cuts the columns.
  if (rejected(*this, xs, ys)) return;
  const double w = m_textureWidth, h = m_textureHeight;
  auto precise = [&](rEdgeTexturedPrec& l, rEdgeTexturedPrec& r, std::int64_t y, std::int64_t n) {
    blitTriangleTexturedPrec(l, r, y, n, alpha);
  };
  // One-scan spans keep the fixed-point fill.
  auto fixed = spanFill<rEdgeTextured>([&](rEdgeTextured& l, rEdgeTextured& r, std::int64_t y, std::int64_t n) {
    blitTriangleTextured(l, r, y, n, alpha);
  });
  scanConvert<rEdgeTexturedPrec>(*this, Vtx{x0, y0, {}, u0 * w, v0 * h}, Vtx{x1, y1, {}, u1 * w, v1 * h},
                                 Vtx{x2, y2, {}, u2 * w, v2 * h}, precise, OneScan<decltype(fixed)>{fixed});
}

void ZaGsTriangleRenderer::dropSubdividedTriangleTextured(std::int32_t x0, std::int32_t y0, double u0, double v0,
                                                          std::int32_t x1, std::int32_t y1, double u1, double v1,
                                                          std::int32_t x2, std::int32_t y2, double u2, double v2,
                                                          std::uint8_t alpha, const rSubdivideInfo& info) {
  const std::int32_t xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
  const int lone = zaraster_tri::loneVertex(info);
  double us[5] = {u0, u1, u2, 0, 0}, vs[5] = {v0, v1, v2, 0, 0};
  auto farEnd = [lone](int edge) { return edge == 0 ? (lone == 0 ? 1 : 0) : edge == 1 ? (lone == 1 ? 2 : 1) : (lone == 2 ? 0 : 2); };
  auto at = [&](int far, std::int32_t cx, std::int32_t cy, double& u, double& v) {
    // Distances are measured from the lone vertex, the common end of both cut edges, so f is 0
    // there and 1 at the far end.
    const double length = std::hypot(double(xs[far]) - xs[lone], double(ys[far]) - ys[lone]);
    // An edge without length takes the lone vertex's coordinates instead of dividing by zero.
    const double f = length <= 1e-10 ? 0.0 : std::hypot(double(cx) - xs[lone], double(cy) - ys[lone]) / length;
    u = us[lone] + (us[far] - us[lone]) * f, v = vs[lone] + (vs[far] - vs[lone]) * f;
  };
  at(farEnd(info.edge0), info.x0, info.y0, us[3], vs[3]);
  at(farEnd(info.edge1), info.x1, info.y1, us[4], vs[4]);
  // Besides limiting the recursion, a depth above zero tells renderTriangleTextured that us and vs
  // are already in texels.
  ++m_splitDepth;
  zaraster_tri::dropPieces(*this, xs, ys, info, [&](const int* t, const std::int32_t* px, const std::int32_t* py) {
    renderTriangleTextured(px[t[0]], py[t[0]], us[t[0]], vs[t[0]], px[t[1]], py[t[1]], us[t[1]], vs[t[1]], px[t[2]],
                           py[t[2]], us[t[2]], vs[t[2]], alpha);
  });
  --m_splitDepth;
}
