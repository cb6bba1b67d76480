#include "gi/clipengine/ExClipHoleCut.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace ExClip {
namespace {
constexpr double kTol = 1e-10;

double cross2(const ZaGePoint2d& o, const ZaGePoint2d& a, const ZaGePoint2d& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double signedArea(const std::vector<ZaGePoint2d>& c) {
  double a = 0.0;
  for (std::size_t i = 0; i < c.size(); ++i) {
    const ZaGePoint2d& p = c[i];
    const ZaGePoint2d& q = c[(i + 1) % c.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2;
}

// Whether a counter-clockwise contour turns left (or runs straight) at
// every corner.
bool isConvex(const std::vector<ZaGePoint2d>& c) {
  for (std::size_t i = 0; i < c.size(); ++i)
    if (cross2(c[i], c[(i + 1) % c.size()], c[(i + 2) % c.size()]) < -kTol) return false;
  return true;
}

// Sutherland-Hodgman step: the part of `poly` where dist(p) >= 0.
template <class Dist>
std::vector<ZaGePoint3d> cutBy(const std::vector<ZaGePoint3d>& poly, const Dist& dist) {
  std::vector<ZaGePoint3d> out;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const ZaGePoint3d& a = poly[i];
    const ZaGePoint3d& b = poly[(i + 1) % poly.size()];
    const double da = dist(a), db = dist(b);
    if (da >= 0) out.push_back(a);
    if ((da >= 0) != (db >= 0)) out.push_back(a + (b - a) * (da / (da - db)));
  }
  return out;
}

// Whether a part of a cut has area in XY: a part that only runs along the
// cutting line (its points all on it) has none and is left out, or pieces
// sharing that line would multiply with every cut.
bool hasArea(const std::vector<ZaGePoint3d>& poly) {
  if (poly.size() < 3) return false;
  double a = 0.0, lo[2] = {poly[0].x, poly[0].y}, hi[2] = {lo[0], lo[1]};
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const ZaGePoint3d &p = poly[i], &q = poly[(i + 1) % poly.size()];
    a += p.x * q.y - q.x * p.y;
    lo[0] = std::min(lo[0], p.x), lo[1] = std::min(lo[1], p.y);
    hi[0] = std::max(hi[0], p.x), hi[1] = std::max(hi[1], p.y);
  }
  const double size = std::max(hi[0] - lo[0], hi[1] - lo[1]);
  return std::fabs(a) / 2 > kTol * size * size;
}

// `poly` minus a counter-clockwise convex piece, as disjoint parts: the
// part outside each edge that lies inside all edges before it.
std::vector<std::vector<ZaGePoint3d>> subtractConvex(const std::vector<ZaGePoint3d>& poly,
                                                     const std::vector<ZaGePoint2d>& convex) {
  std::vector<std::vector<ZaGePoint3d>> parts;
  std::vector<ZaGePoint3d> rest = poly;
  for (std::size_t i = 0; i < convex.size() && rest.size() >= 3; ++i) {
    const ZaGePoint2d& a = convex[i];
    const ZaGePoint2d& b = convex[(i + 1) % convex.size()];
    auto inside = [&](const ZaGePoint3d& p) { return cross2(a, b, ZaGePoint2d(p.x, p.y)); };
    std::vector<ZaGePoint3d> outside = cutBy(rest, [&](const ZaGePoint3d& p) { return -inside(p); });
    if (hasArea(outside)) parts.push_back(std::move(outside));
    rest = cutBy(rest, inside);
  }
  return parts;
}

template <class Box, class P>
Box boxOf(const std::vector<P>& pts) {
  Box b;
  for (const P& p : pts) b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y), b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
  return b;
}

template <class Box>
bool meets(const Box& a, const Box& b) {
  return !(a.x1 < b.x0 - kTol || a.x0 > b.x1 + kTol || a.y1 < b.y0 - kTol || a.y0 > b.y1 + kTol);
}
}  // namespace

void HoleCutter::addHoles(const std::vector<std::vector<ZaGePoint2d>>& contours) {
  for (const auto& c : contours) addHole(c);
}

void HoleCutter::addHole(const std::vector<ZaGePoint2d>& contour) {
  if (contour.size() < 3) return;
  std::vector<ZaGePoint2d> ccw = contour;
  if (signedArea(ccw) < 0) std::reverse(ccw.begin(), ccw.end());
  std::vector<std::vector<ZaGePoint2d>> pieces;
  if (isConvex(ccw)) pieces.push_back(std::move(ccw));
  else pieces = triangulate(ccw);
  for (auto& piece : pieces) {
    m_boxes.push_back(boxOf<Box>(piece));
    m_pieces.push_back(std::move(piece));
  }
}

// Each fragment is cut in turn by the pieces its box meets, and hands on to
// its parts only the pieces after the one that made them and that meet
// their boxes, so that many small holes are not each tried against every
// fragment.
std::vector<std::vector<ZaGePoint3d>> HoleCutter::cut(const std::vector<ZaGePoint3d>& polygon) const {
  if (polygon.size() < 3) return {};
  struct Work {
    std::vector<ZaGePoint3d> poly;
    std::vector<std::size_t> cuts;  // in order
  };
  const auto meeting = [&](const Box& box, const std::size_t* from, const std::size_t* to) {
    std::vector<std::size_t> out;
    for (const std::size_t* k = from; k != to; ++k)
      if (meets(m_boxes[*k], box)) out.push_back(*k);
    return out;
  };
  std::vector<std::size_t> all(m_pieces.size());
  for (std::size_t k = 0; k < all.size(); ++k) all[k] = k;
  std::vector<std::vector<ZaGePoint3d>> result;
  std::vector<Work> stack;
  stack.push_back({polygon, meeting(boxOf<Box>(polygon), all.data(), all.data() + all.size())});
  while (!stack.empty()) {
    Work w = std::move(stack.back());
    stack.pop_back();
    if (w.cuts.empty()) {
      result.push_back(std::move(w.poly));
      continue;
    }
    std::vector<std::vector<ZaGePoint3d>> parts = subtractConvex(w.poly, m_pieces[w.cuts.front()]);
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
      std::vector<std::size_t> next = meeting(boxOf<Box>(*it), w.cuts.data() + 1, w.cuts.data() + w.cuts.size());
      stack.push_back({std::move(*it), std::move(next)});
    }
  }
  return result;
}

}  // namespace ExClip
