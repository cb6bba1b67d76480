#include "clip/GiClipSpace.h"

#include <algorithm>
#include <cmath>

namespace ZaGiClipSpace {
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

ZaGePoint3d lerp(const ZaGePoint3d& a, const ZaGePoint3d& b, double t) { return a + (b - a) * t; }

// Sutherland-Hodgman step: the part of `poly` where dist(p) >= 0.
template <class Dist>
std::vector<ZaGePoint3d> cutBy(const std::vector<ZaGePoint3d>& poly, const Dist& dist) {
  std::vector<ZaGePoint3d> out;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const ZaGePoint3d& a = poly[i];
    const ZaGePoint3d& b = poly[(i + 1) % poly.size()];
    const double da = dist(a), db = dist(b);
    if (da >= 0) out.push_back(a);
    if ((da >= 0) != (db >= 0)) out.push_back(lerp(a, b, da / (da - db)));
  }
  return out;
}

std::vector<ZaGePoint3d> cutByPlanes(std::vector<ZaGePoint3d> poly, const std::vector<Plane>& planes) {
  for (const Plane& pl : planes) {
    if (poly.size() < 3) break;
    poly = cutBy(poly, [&](const ZaGePoint3d& p) { return pl.signedDistance(p); });
  }
  return poly;
}

// The XY box of a polygon as its four corners.
void xyCorners(const std::vector<ZaGePoint3d>& poly, ZaGePoint2d* corners) {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (const ZaGePoint3d& p : poly) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  corners[0].set(x0, y0), corners[1].set(x1, y0), corners[2].set(x1, y1), corners[3].set(x0, y1);
}

// The part of `poly` inside a counter-clockwise convex contour. An edge
// whose kept side holds the polygon's whole box leaves it as it is, so a
// small polygon is cut only by the edges near it.
std::vector<ZaGePoint3d> cutByConvex(std::vector<ZaGePoint3d> poly, const std::vector<ZaGePoint2d>& convex) {
  ZaGePoint2d box[4];
  xyCorners(poly, box);
  for (std::size_t i = 0; i < convex.size() && poly.size() >= 3; ++i) {
    const ZaGePoint2d& a = convex[i];
    const ZaGePoint2d& b = convex[(i + 1) % convex.size()];
    if (std::all_of(box, box + 4, [&](const ZaGePoint2d& q) { return cross2(a, b, q) >= 0; })) continue;
    poly = cutBy(poly, [&](const ZaGePoint3d& p) { return cross2(a, b, ZaGePoint2d(p.x, p.y)); });
    xyCorners(poly, box);
  }
  return poly;
}

// The convex pieces of a contour, counter-clockwise: the contour itself
// when it is convex, else its triangles. Made once per contour.
const std::vector<std::vector<ZaGePoint2d>>& convexPieces(const Contour& c) {
  if (c.pieces && c.pieces->first == c.points.size()) return c.pieces->second;
  std::vector<ZaGePoint2d> ccw = c.points;
  if (signedArea(ccw) < 0) std::reverse(ccw.begin(), ccw.end());
  Stage probe;
  probe.contours.emplace_back().points = ccw;
  auto pieces = std::make_shared<Contour::Pieces>(c.points.size(), std::vector<std::vector<ZaGePoint2d>>());
  if (probe.convexRegion()) pieces->second.push_back(std::move(ccw));
  else pieces->second = triangulate(ccw);
  c.pieces = std::move(pieces);
  return c.pieces->second;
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

// An XY box.
struct Box2 {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  template <class P>
  void add(const P& p) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  template <class P>
  static Box2 of(const std::vector<P>& pts) {
    Box2 b;
    for (const P& p : pts) b.add(p);
    return b;
  }
  bool meets(const Box2& o) const {
    return !(x1 < o.x0 - kTol || x0 > o.x1 + kTol || y1 < o.y0 - kTol || y0 > o.y1 + kTol);
  }
};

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

// `pieces` minus the convex pieces of `contours`, each fragment cut in turn
// by the pieces its box meets. A fragment hands on to its parts only the
// pieces after the one that made them and that meet their boxes, so that
// many small holes are not each tried against every fragment.
std::vector<std::vector<ZaGePoint3d>> subtractContours(std::vector<std::vector<ZaGePoint3d>> pieces,
                                                       const std::vector<const Contour*>& contours) {
  std::vector<const std::vector<ZaGePoint2d>*> cuts;
  for (const Contour* c : contours)
    for (const auto& convex : convexPieces(*c)) cuts.push_back(&convex);
  std::vector<Box2> boxes;
  for (const auto* cut : cuts) boxes.push_back(Box2::of(*cut));
  struct Work {
    std::vector<ZaGePoint3d> poly;
    std::vector<std::size_t> cuts;  // in order
  };
  const auto meeting = [&](const Box2& box, const std::size_t* from, const std::size_t* to) {
    std::vector<std::size_t> out;
    for (const std::size_t* k = from; k != to; ++k)
      if (boxes[*k].meets(box)) out.push_back(*k);
    return out;
  };
  std::vector<std::size_t> all(cuts.size());
  for (std::size_t k = 0; k < all.size(); ++k) all[k] = k;
  std::vector<std::vector<ZaGePoint3d>> result;
  for (auto& piece : pieces) {
    std::vector<Work> stack;
    std::vector<std::size_t> first = meeting(Box2::of(piece), all.data(), all.data() + all.size());
    stack.push_back({std::move(piece), std::move(first)});
    while (!stack.empty()) {
      Work w = std::move(stack.back());
      stack.pop_back();
      if (w.cuts.empty()) {
        result.push_back(std::move(w.poly));
        continue;
      }
      std::vector<std::vector<ZaGePoint3d>> parts = subtractConvex(w.poly, *cuts[w.cuts.front()]);
      for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        std::vector<std::size_t> next = meeting(Box2::of(*it), w.cuts.data() + 1, w.cuts.data() + w.cuts.size());
        stack.push_back({std::move(*it), std::move(next)});
      }
    }
  }
  return result;
}

// The parts of a polygon inside the XY region of a stage.
std::vector<std::vector<ZaGePoint3d>> cutByRegion(const std::vector<ZaGePoint3d>& poly, const Stage& st) {
  std::vector<std::vector<ZaGePoint3d>> pieces;
  std::vector<const Contour*> outer, holes;
  for (const Contour& c : st.contours) (c.hole ? holes : outer).push_back(&c);
  if (st.inverted) return subtractContours({poly}, outer);
  for (const Contour& c : st.contours) {
    if (c.hole) continue;
    for (const auto& convex : convexPieces(c)) {
      std::vector<ZaGePoint3d> cut = cutByConvex(poly, convex);
      if (cut.size() >= 3) pieces.push_back(std::move(cut));
    }
  }
  return holes.empty() ? pieces : subtractContours(std::move(pieces), holes);
}
}  // namespace

bool Contour::contains(double x, double y) const {
  bool in = false;
  for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const ZaGePoint2d& a = points[i];
    const ZaGePoint2d& b = points[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

bool Stage::inRegion(double x, double y) const {
  if (contours.empty()) return true;
  bool inOuter = false, inHole = false;
  for (const Contour& c : contours) {
    if (!c.contains(x, y)) continue;
    (c.hole ? inHole : inOuter) = true;
  }
  return (inOuter && !inHole) != inverted;
}

bool Stage::contains(const ZaGePoint3d& p) const {
  for (const Plane& pl : planes)
    if (pl.signedDistance(p) < -kTol) return false;
  return inRegion(p.x, p.y);
}

bool Stage::convexRegion() const {
  if (contours.size() != 1 || contours[0].hole || inverted) return false;
  const std::vector<ZaGePoint2d>& c = contours[0].points;
  const double sign = signedArea(c) < 0 ? -1.0 : 1.0;
  for (std::size_t i = 0; i < c.size(); ++i)
    if (sign * cross2(c[i], c[(i + 1) % c.size()], c[(i + 2) % c.size()]) < -kTol) return false;
  return true;
}

std::vector<std::vector<ZaGePoint3d>> clipPolygon(const std::vector<Stage>& stages, const ZaGePoint3d* points,
                                                  std::int32_t count) {
  std::vector<std::vector<ZaGePoint3d>> pieces{std::vector<ZaGePoint3d>(points, points + count)};
  for (const Stage& st : stages) {
    if (!st.enabled) continue;
    std::vector<std::vector<ZaGePoint3d>> next;
    for (const auto& piece : pieces) {
      const std::vector<ZaGePoint3d> planar = cutByPlanes(piece, st.planes);
      if (planar.size() < 3) continue;
      if (st.contours.empty()) {
        next.push_back(planar);
        continue;
      }
      for (auto& part : cutByRegion(planar, st)) next.push_back(std::move(part));
    }
    pieces = std::move(next);
  }
  return pieces;
}

}  // namespace ZaGiClipSpace

namespace ZaGiClipSpace {
ZaGePoint3d pointAtParam(const ZaGePoint3d* points, const PolyParam& param) {
  if (param.t == 0.0) return points[param.seg];
  if (param.t == 1.0) return points[param.seg + 1];
  return lerp(points[param.seg], points[param.seg + 1], param.t);
}

}  // namespace ZaGiClipSpace
