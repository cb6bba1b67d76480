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

// Parameter along p0-p1 (3D, measured in XY) where it crosses edge a-b, or
// nothing when it does not cross it within the segment.
bool crossEdge(const ZaGePoint3d& p0, const ZaGePoint3d& p1, const ZaGePoint2d& a, const ZaGePoint2d& b, double& t) {
  const double dx = p1.x - p0.x, dy = p1.y - p0.y, ex = b.x - a.x, ey = b.y - a.y;
  const double den = dx * ey - dy * ex;
  if (std::fabs(den) < 1e-300) return false;
  t = ((a.x - p0.x) * ey - (a.y - p0.y) * ex) / den;
  const double s = ((a.x - p0.x) * dy - (a.y - p0.y) * dx) / den;
  return t > 0.0 && t < 1.0 && s >= 0.0 && s <= 1.0;
}

// Every parameter in (0, 1) at which segment p0-p1 meets a boundary.
std::vector<double> splitParams(const std::vector<Stage>& stages, const ZaGePoint3d& p0, const ZaGePoint3d& p1) {
  std::vector<double> ts{0.0, 1.0};
  for (const Stage& st : stages) {
    if (!st.enabled) continue;
    for (const Plane& pl : st.planes) {
      const double d0 = pl.signedDistance(p0), d1 = pl.signedDistance(p1);
      if ((d0 < 0) != (d1 < 0) && d0 != d1) ts.push_back(d0 / (d0 - d1));
    }
    for (const Contour& c : st.contours)
      for (std::size_t i = 0; i < c.points.size(); ++i) {
        double t = 0;
        if (crossEdge(p0, p1, c.points[i], c.points[(i + 1) % c.points.size()], t)) ts.push_back(t);
      }
  }
  std::sort(ts.begin(), ts.end());
  ts.erase(std::unique(ts.begin(), ts.end()), ts.end());
  return ts;
}

bool allContain(const std::vector<Stage>& stages, const ZaGePoint3d& p) {
  for (const Stage& st : stages)
    if (st.enabled && !st.contains(p)) return false;
  return true;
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

namespace {
// How a box, given by its eight corners, lies against the planes of one stage.
BoxClass classifyByPlanes(const Stage& st, const ZaGePoint3d* corners) {
  BoxClass result = BoxClass::kInside;
  for (const Plane& pl : st.planes) {
    int kept = 0;
    for (int k = 0; k < 8; ++k) kept += pl.signedDistance(corners[k]) >= -kTol ? 1 : 0;
    if (kept == 0) return BoxClass::kOutside;
    if (kept < 8) result = BoxClass::kCrossing;
  }
  return result;
}

// The counter-clockwise convex hull of the corners seen along Z: the
// outline of the box on the boundaries' plane.
std::vector<ZaGePoint2d> projectedOutline(const ZaGePoint3d* corners) {
  std::vector<ZaGePoint2d> pts;
  for (int k = 0; k < 8; ++k) pts.emplace_back(corners[k].x, corners[k].y);
  std::sort(pts.begin(), pts.end(), [](const ZaGePoint2d& a, const ZaGePoint2d& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  std::vector<ZaGePoint2d> hull(2 * pts.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross2(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  for (std::size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross2(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  hull.resize(k > 1 ? k - 1 : k);
  return hull;
}

bool insideConvex(const std::vector<ZaGePoint2d>& outline, const ZaGePoint2d& p) {
  if (outline.size() < 3) return false;
  for (std::size_t i = 0; i < outline.size(); ++i)
    if (cross2(outline[i], outline[(i + 1) % outline.size()], p) <= 0) return false;
  return true;
}

// Whether a boundary edge or vertex lies within the box's outline.
bool boundaryTouches(const Stage& st, const std::vector<ZaGePoint2d>& outline) {
  for (const Contour& c : st.contours)
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      const ZaGePoint2d& a = c.points[i];
      if (insideConvex(outline, a)) return true;
      const ZaGePoint2d& b = c.points[(i + 1) % c.points.size()];
      const ZaGePoint3d p0(a.x, a.y, 0), p1(b.x, b.y, 0);
      for (std::size_t e = 0; e < outline.size(); ++e) {
        double t = 0;
        if (crossEdge(p0, p1, outline[e], outline[(e + 1) % outline.size()], t)) return true;
      }
    }
  return false;
}

// How the box's outline lies against the XY region of one stage.
BoxClass classifyByRegionExactly(const Stage& st, const ZaGePoint3d* corners) {
  const std::vector<ZaGePoint2d> outline = projectedOutline(corners);
  int inside = 0;
  for (const ZaGePoint2d& p : outline) inside += st.inRegion(p.x, p.y) ? 1 : 0;
  const bool touched = boundaryTouches(st, outline);
  if (inside == 0 && !touched) return BoxClass::kOutside;
  return inside == int(outline.size()) && !touched ? BoxClass::kInside : BoxClass::kCrossing;
}

// The quick form: the region stands for its bounding rectangle, which can
// only prove a box outside a plain (not inverted) region.
BoxClass classifyByRegionBounds(const Stage& st, const ZaGePoint3d* corners) {
  double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
  for (const Contour& c : st.contours)
    for (const ZaGePoint2d& p : c.points)
      lo[0] = std::min(lo[0], p.x), lo[1] = std::min(lo[1], p.y), hi[0] = std::max(hi[0], p.x),
      hi[1] = std::max(hi[1], p.y);
  double blo[2] = {1e300, 1e300}, bhi[2] = {-1e300, -1e300};
  for (int k = 0; k < 8; ++k)
    blo[0] = std::min(blo[0], corners[k].x), blo[1] = std::min(blo[1], corners[k].y),
    bhi[0] = std::max(bhi[0], corners[k].x), bhi[1] = std::max(bhi[1], corners[k].y);
  const bool apart = bhi[0] < lo[0] || blo[0] > hi[0] || bhi[1] < lo[1] || blo[1] > hi[1];
  return apart && !st.inverted ? BoxClass::kOutside : BoxClass::kCrossing;
}

BoxClass classifyByRegion(const Stage& st, const ZaGePoint3d* corners, bool exact) {
  if (st.contours.empty()) return BoxClass::kInside;
  return exact ? classifyByRegionExactly(st, corners) : classifyByRegionBounds(st, corners);
}

BoxClass classifyStages(const std::vector<Stage>& stages, const ZaGePoint3d* corners, unsigned flags,
                        bool (*take)(const Stage&)) {
  BoxClass result = BoxClass::kInside;
  for (const Stage& st : stages) {
    if (!st.enabled || !take(st)) continue;
    const BoxClass byPlanes = classifyByPlanes(st, corners);
    const BoxClass byRegion = classifyByRegion(st, corners, flags & kBoxExact);
    if (byPlanes == BoxClass::kOutside || byRegion == BoxClass::kOutside) return BoxClass::kOutside;
    if (byPlanes == BoxClass::kCrossing || byRegion == BoxClass::kCrossing) result = BoxClass::kCrossing;
  }
  return result;
}

bool anyStage(const Stage&) { return true; }
bool sectionStage(const Stage& st) { return st.sections; }
bool keptStage(const Stage& st) { return !st.cutting && st.hasShapes(); }
bool ghostStage(const Stage& st) { return st.cutting && st.hasShapes(); }

void boxCorners(const ZaGeExtents3d& box, ZaGePoint3d* corners) {
  const ZaGePoint3d lo = box.minPoint(), hi = box.maxPoint();
  for (int k = 0; k < 8; ++k) corners[k].set(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z);
}
}  // namespace

BoxClass classifyCorners(const std::vector<Stage>& stages, const ZaGePoint3d* corners, unsigned flags) {
  const BoxClass result = classifyStages(stages, corners, flags, flags & kBoxSections ? sectionStage : anyStage);
  if (result != BoxClass::kOutside || !(flags & kBoxGhosts)) return result;
  // Removed by cutting stages only, and kept by all the others: a ghost.
  const bool ghostsCut = std::any_of(stages.begin(), stages.end(), [](const Stage& s) {
    return s.enabled && ghostStage(s);
  });
  if (ghostsCut && classifyStages(stages, corners, flags, keptStage) == BoxClass::kInside) return BoxClass::kGhost;
  return result;
}

BoxClass classify(const std::vector<Stage>& stages, const ZaGeExtents3d& box, unsigned flags) {
  ZaGePoint3d corners[8];
  boxCorners(box, corners);
  return classifyCorners(stages, corners, flags);
}

BoxClass classifyOriented(const std::vector<Stage>& stages, const ZaGePoint3d& base, const ZaGeVector3d& d1,
                          const ZaGeVector3d& d2, const ZaGeVector3d& d3, unsigned flags) {
  ZaGePoint3d corners[8];
  for (int k = 0; k < 8; ++k) corners[k] = base + d1 * double(k & 1) + d2 * double((k >> 1) & 1) + d3 * double(k >> 2);
  return classifyCorners(stages, corners, flags);
}

std::vector<std::vector<ZaGePoint3d>> clipPolyline(const std::vector<Stage>& stages, const ZaGePoint3d* points,
                                                   std::int32_t count) {
  std::vector<std::vector<ZaGePoint3d>> runs;
  std::vector<ZaGePoint3d> run;
  auto flush = [&] {
    if (run.size() >= 2) runs.push_back(run);
    run.clear();
  };
  for (std::int32_t i = 0; i + 1 < count; ++i) {
    const ZaGePoint3d &p0 = points[i], &p1 = points[i + 1];
    const std::vector<double> ts = splitParams(stages, p0, p1);
    for (std::size_t k = 0; k + 1 < ts.size(); ++k) {
      if (!allContain(stages, lerp(p0, p1, (ts[k] + ts[k + 1]) / 2))) {
        flush();
        continue;
      }
      const ZaGePoint3d a = ts[k] == 0.0 ? p0 : lerp(p0, p1, ts[k]);
      const ZaGePoint3d b = ts[k + 1] == 1.0 ? p1 : lerp(p0, p1, ts[k + 1]);
      if (run.empty()) run.push_back(a);
      run.push_back(b);
    }
  }
  flush();
  if (count == 1 && allContain(stages, points[0])) runs.push_back({points[0]});
  return runs;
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
namespace clipspace_detail {
// Appends the runs of one segment to the chains, joining a run to the last
// one of its chain when it goes on from where that one stopped.
void addRun(std::vector<PolyInterval>& chain, const PolyParam& from, const PolyParam& to, bool continues) {
  if (continues && !chain.empty()) {
    chain.back().end = to;
    return;
  }
  chain.push_back({from, to});
}

constexpr double kTwoPi = 6.283185307179586476925286766559;

// Roots of A cos t + B sin t + C = 0 shifted into (t0, t1).
void addConicRoots(double A, double B, double C, double t0, double t1, std::vector<double>& ts) {
  const double r = std::hypot(A, B);
  if (!(r > 1e-300)) return;
  const double q = -C / r;
  if (!(q >= -1.0 && q <= 1.0)) return;
  const double phi = std::atan2(B, A), d = std::acos(q);
  for (double root : {phi + d, phi - d}) {
    double t = t0 + std::fmod(root - t0, kTwoPi);
    if (t < t0) t += kTwoPi;
    for (int k = 0; k < 3 && t < t1; ++k, t += kTwoPi)
      if (t > t0) ts.push_back(t);
  }
}

ZaGePoint3d conicAt(const ZaGePoint3d& c, const ZaGeVector3d& a, const ZaGeVector3d& b, double t) {
  return c + a * std::cos(t) + b * std::sin(t);
}
}  // namespace clipspace_detail

bool visible(const std::vector<Stage>& stages, const ZaGePoint3d& p) { return allContain(stages, p); }

ZaGePoint3d pointAtParam(const ZaGePoint3d* points, const PolyParam& param) {
  if (param.t == 0.0) return points[param.seg];
  if (param.t == 1.0) return points[param.seg + 1];
  return lerp(points[param.seg], points[param.seg + 1], param.t);
}

bool clipPolylineIntervals(const std::vector<Stage>& stages, const ZaGePoint3d* points, std::int32_t count,
                           std::vector<PolyInterval>& inside, std::vector<PolyInterval>& outside) {
  inside.clear();
  outside.clear();
  int last = -1;  // side of the previous run: 1 inside, 0 outside
  for (std::int32_t i = 0; i + 1 < count; ++i) {
    const std::vector<double> ts = splitParams(stages, points[i], points[i + 1]);
    for (std::size_t k = 0; k + 1 < ts.size(); ++k) {
      const int side = allContain(stages, lerp(points[i], points[i + 1], (ts[k] + ts[k + 1]) / 2)) ? 1 : 0;
      clipspace_detail::addRun(side ? inside : outside, {i, ts[k]}, {i, ts[k + 1]}, side == last);
      last = side;
    }
  }
  return !inside.empty() && !outside.empty();
}

bool clipConic(const std::vector<Stage>& stages, const ZaGePoint3d& c, const ZaGeVector3d& a, const ZaGeVector3d& b,
               double t0, double t1, std::vector<std::pair<double, double>>& inside) {
  inside.clear();
  if (!(t1 > t0) || !(t1 - t0 <= 2 * clipspace_detail::kTwoPi)) return false;
  std::vector<double> ts{t0, t1};
  for (const Stage& st : stages) {
    if (!st.enabled) continue;
    for (const Plane& pl : st.planes)
      clipspace_detail::addConicRoots(pl.normal.dotProduct(a), pl.normal.dotProduct(b),
                                      pl.normal.dotProduct(c - pl.origin), t0, t1, ts);
    for (const Contour& ct : st.contours)
      for (std::size_t i = 0; i < ct.points.size(); ++i) {
        // The vertical plane through the edge: n = (-ey, ex) in XY.
        const ZaGePoint2d& p = ct.points[i];
        const ZaGePoint2d& q = ct.points[(i + 1) % ct.points.size()];
        const double nx = p.y - q.y, ny = q.x - p.x;
        clipspace_detail::addConicRoots(nx * a.x + ny * a.y, nx * b.x + ny * b.y, nx * (c.x - p.x) + ny * (c.y - p.y),
                                        t0, t1, ts);
      }
  }
  std::sort(ts.begin(), ts.end());
  bool anyOutside = false;
  for (std::size_t k = 0; k + 1 < ts.size(); ++k) {
    if (!(ts[k + 1] > ts[k])) continue;
    const bool in = allContain(stages, clipspace_detail::conicAt(c, a, b, (ts[k] + ts[k + 1]) / 2));
    anyOutside = anyOutside || !in;
    if (!in) continue;
    if (!inside.empty() && inside.back().second == ts[k])
      inside.back().second = ts[k + 1];
    else
      inside.emplace_back(ts[k], ts[k + 1]);
  }
  const bool closed = t1 - t0 >= clipspace_detail::kTwoPi - 1e-12;
  if (closed && inside.size() > 1 && inside.front().first == t0 && inside.back().second == t1) {
    // The run through the seam of a closed conic is one piece.
    inside.back().second = inside.front().second + (t1 - t0);
    inside.erase(inside.begin());
  }
  return anyOutside && !inside.empty();
}

}  // namespace ZaGiClipSpace

namespace ZaGiClipSpace {

namespace {
// A stage without region that keeps the far side of `pl` and the near
// sides of `passed`.
Stage zaGiClipOutsidePlane(const std::vector<Plane>& passed, const Plane& pl) {
  Stage part;
  part.planes = passed;
  Plane flipped = pl;
  flipped.normal = -pl.normal;
  part.planes.push_back(flipped);
  return part;
}
}  // namespace

std::vector<std::vector<Stage>> removedRegions(const std::vector<Stage>& stages) {
  std::vector<Stage> prefix;
  for (const Stage& st : stages)
    if (st.enabled && !st.cutting && st.hasShapes()) prefix.push_back(st);
  std::vector<std::vector<Stage>> regions;
  // The complement of the cutting stages c1..cn is the union of the
  // disjoint parts c1..c(i-1) kept and ci removed; the complement of one
  // stage splits the same way over its planes and then its region.
  auto addPart = [&](Stage&& part) {
    regions.push_back(prefix);
    regions.back().push_back(std::move(part));
  };
  for (const Stage& st : stages) {
    if (!st.enabled || !st.cutting || !st.hasShapes()) continue;
    std::vector<Plane> passed;
    for (const Plane& pl : st.planes) {
      addPart(zaGiClipOutsidePlane(passed, pl));
      passed.push_back(pl);
    }
    if (!st.contours.empty()) {
      Stage part;
      part.planes = passed;
      part.contours = st.contours;
      part.inverted = !st.inverted;
      addPart(std::move(part));
    }
    Stage kept = st;
    kept.cutting = false;
    prefix.push_back(std::move(kept));
  }
  return regions;
}

bool visibleInAny(const std::vector<std::vector<Stage>>& regions, const ZaGePoint3d& p) {
  for (const std::vector<Stage>& r : regions)
    if (allContain(r, p)) return true;
  return false;
}

}  // namespace ZaGiClipSpace
