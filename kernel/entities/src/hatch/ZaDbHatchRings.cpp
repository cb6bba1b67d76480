// Flattening, nesting and area of the hatch's loops.
#include "entities/hatch/ZaDbHatchRings.h"

#include <algorithm>
#include <cmath>

#include "runtime/base/ZaCheckedMath.h"
#include "entities/hatch/ZaDbHatchImpl.h"
#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/clip/ZaGePolygonClipper.h"
#include "geometry/polylines/ZaGeSegmentChain2d.h"

namespace ZaDbHatchRingsDetail {
/// Ring points walked by the nesting tests of one call at most.
constexpr std::uint64_t kMaxNestingWork = 200000000;
/// Gaps between the edges of a loop closed by snapping: above ten times
/// the point tolerance, at most a millionth.
constexpr double kEdgeSnapCoarse = 1e-9, kEdgeSnapFine = 1e-6;

bool finitePoint(const ZaGePoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

/// Appends `p` unless it repeats the last point.
void add(std::vector<ZaGePoint2d>& out, const ZaGePoint2d& p) {
  if (out.empty() || out.back() != p) out.push_back(p);
}

/// The points of the bulged segment a→b after a (b included).
void addBulge(std::vector<ZaGePoint2d>& out, const ZaGePoint2d& a, const ZaGePoint2d& b, double bulge,
              double deviation) {
  const double chord = a.distanceTo(b);
  if (std::fabs(bulge) < 1e-10 || chord < 1e-12 || !std::isfinite(bulge)) return add(out, b);
  const double sweep = 4.0 * std::atan(bulge);
  const double radius = chord / (2.0 * std::sin(std::fabs(sweep) / 2.0));
  const ZaGeVector2d ab = b - a;
  const double h = radius * std::cos(sweep / 2.0) * (bulge > 0 ? 1.0 : -1.0);
  const ZaGePoint2d mid = a + ab / 2.0;
  const ZaGePoint2d center = mid + ZaGeVector2d(-ab.y, ab.x) / chord * h;
  const double step = 2.0 * std::acos(std::clamp(1.0 - deviation / radius, -1.0, 1.0));
  // A NaN step (a damaged deviation or radius) must not reach the cast.
  const int n = std::clamp(zaClampToInt<int>(std::ceil(std::fabs(sweep) / std::max(step, 1e-3))), 1, 1024);
  const double a0 = std::atan2(a.y - center.y, a.x - center.x);
  for (int i = 1; i < n; ++i) {
    const double t = a0 + sweep * i / n;
    add(out, ZaGePoint2d(center.x + radius * std::cos(t), center.y + radius * std::sin(t)));
  }
  add(out, b);
}

bool flattenChain(ZaGeSegmentChain2d& chain, double deviation, std::vector<ZaGePoint2d>& out) {
  const ZaGePoint2dArray& v = chain.vertices();
  const unsigned n = v.length();
  if (n == 0) return false;
  out.push_back(v[0]);
  for (unsigned i = 0; i < n; ++i) {
    const double bulge = i < chain.bulges().length() ? chain.bulges()[i] : 0.0;
    addBulge(out, v[i], v[(i + 1) % n], bulge, deviation);
    if (out.size() > ZaDbHatchRings::kMaxPoints) return false;
  }
  return true;
}

/// Whether the end of one edge and the start of the next, apart by more
/// than ten times the point tolerance, lie within a millionth: such a gap
/// is closed by moving the end onto the start.
bool snapsOnto(const ZaGePoint2d& end, const ZaGePoint2d& start) {
  const double d = end.distanceTo(start);
  return d > kEdgeSnapCoarse && d <= kEdgeSnapFine;
}

bool flattenEdges(const ZaArray<ZaGeCurve2d*>& edges, double deviation, std::vector<ZaGePoint2d>& out) {
  for (const ZaGeCurve2d* c : edges) {
    if (!c) continue;
    ZaGePoint2dArray pts;
    try {
      ZaGeInterval range;
      c->getInterval(range);
      c->getSamplePoints(range.lowerBound(), range.upperBound(), deviation, pts, nullptr);
    } catch (const ZaError&) {
      return false;
    }
    if (!pts.isEmpty() && !out.empty() && snapsOnto(out.back(), pts[0])) out.back() = pts[0];
    for (const ZaGePoint2d& p : pts) add(out, p);
    if (out.size() > ZaDbHatchRings::kMaxPoints) return false;
  }
  if (out.size() > 1 && snapsOnto(out.back(), out.front())) out.back() = out.front();
  return true;
}

double signedArea(const std::vector<ZaGePoint2d>& pts) {
  double a = 0.0;
  for (std::size_t i = 0, n = pts.size(); i < n; ++i) {
    const ZaGePoint2d& p = pts[i];
    const ZaGePoint2d& q = pts[(i + 1) % n];
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2.0;
}

bool usable(std::vector<ZaGePoint2d>& pts) {
  if (pts.size() > 1 && pts.front() == pts.back()) pts.pop_back();
  if (pts.size() < 3) return false;
  return std::all_of(pts.begin(), pts.end(), finitePoint);
}

/// Even-odd point-in-polygon.
bool inside(const std::vector<ZaGePoint2d>& pts, const ZaGePoint2d& p) {
  bool in = false;
  for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    const ZaGePoint2d& a = pts[i];
    const ZaGePoint2d& b = pts[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}
}  // namespace ZaDbHatchRingsDetail

using namespace ZaDbHatchRingsDetail;

std::vector<ZaDbHatchRings::Ring> ZaDbHatchRings::flatten(const ZaDbHatchImpl& hatch, double deviation) {
  std::vector<const ZaDbHatchImpl::Loop*> loops;
  for (const ZaDbHatchImpl::Loop& loop : hatch.m_loops) loops.push_back(&loop);
  return flatten(loops, deviation);
}

std::vector<ZaDbHatchRings::Ring> ZaDbHatchRings::flatten(const std::vector<const ZaDbHatchImpl::Loop*>& loops,
                                                          double deviation) {
  std::vector<Ring> rings;
  std::size_t total = 0;
  for (unsigned i = 0; i < loops.size(); ++i) {
    const ZaDbHatchImpl::Loop& loop = *loops[i];
    if (loop.isDuplicate()) continue;
    Ring ring;
    ring.loop = int(i);
    bool ok = loop.isPolyline() ? (loop.chain() && flattenChain(*loop.chain(), deviation, ring.points))
                                : (loop.edges() && flattenEdges(*loop.edges(), deviation, ring.points));
    if (!ok || !usable(ring.points)) continue;
    if (rings.size() >= kMaxRings) break;
    total += ring.points.size();
    if (total > kMaxPoints) break;
    ring.area = signedArea(ring.points);
    rings.push_back(std::move(ring));
  }
  return rings;
}

void ZaDbHatchRings::nest(std::vector<Ring>& rings) {
  std::vector<ZaGeExtents2d> boxes;
  for (const Ring& r : rings) {
    ZaGeExtents2d box;
    for (const ZaGePoint2d& p : r.points) box.addPoint(p);
    boxes.push_back(box);
  }
  // Point-in-ring tests walk ring points; past this many, a ring whose box
  // holds the point counts as holding it, so many nested rings stay fast.
  std::uint64_t budget = kMaxNestingWork;
  for (std::size_t i = 0; i < rings.size(); ++i) {
    Ring& r = rings[i];
    r.depth = 0;
    r.parent = -1;
    for (std::size_t j = 0; j < rings.size(); ++j) {
      const Ring& o = rings[j];
      // Of two rings of one size only the earlier can hold the later.
      const bool sameSizeLater = std::fabs(o.area) == std::fabs(r.area) && j > i;
      if (j == i || sameSizeLater || std::fabs(o.area) < std::fabs(r.area) || !boxes[j].contains(r.points.front()))
        continue;
      const bool tested = budget >= o.points.size();
      if (tested) budget -= o.points.size();
      if (tested && !inside(o.points, r.points.front())) continue;
      ++r.depth;
      if (r.parent < 0 || std::fabs(o.area) < std::fabs(rings[std::size_t(r.parent)].area)) r.parent = int(j);
    }
  }
}

std::vector<ZaDbHatchRings::Ring> ZaDbHatchRings::selectByStyle(std::vector<Ring> rings, int hatchStyle) {
  nest(rings);
  const int maxDepth = hatchStyle == 2 ? 0 : hatchStyle == 1 ? 1 : -1;
  if (maxDepth < 0) return rings;
  std::vector<Ring> kept;
  for (Ring& r : rings)
    if (r.depth <= maxDepth) kept.push_back(std::move(r));
  nest(kept);
  return kept;
}

double ZaDbHatchRings::area(const std::vector<Ring>& rings) {
  double sum = 0.0;
  for (const Ring& r : rings) sum += (r.depth % 2 == 0 ? 1.0 : -1.0) * std::fabs(r.area);
  return sum;
}

namespace ZaDbHatchRingsDetail {
/// The largest coordinate of a few evenly spread points of each edge: a
/// boundary of one closed curve (a circle, a closed spline) flattens to no
/// ring at all with no chord height to go by, yet it has a size.
double sampledSize(const ZaDbHatchImpl& hatch) {
  double size = 0.0;
  for (const ZaDbHatchImpl::Loop& loop : hatch.m_loops) {
    if (loop.isPolyline() || !loop.edges()) continue;
    for (const ZaGeCurve2d* c : *loop.edges()) {
      ZaGePoint2dArray pts;
      try {
        if (c) c->getSamplePoints(9, pts);
      } catch (const ZaError&) {
        continue;
      }
      for (const ZaGePoint2d& p : pts)
        if (finitePoint(p)) size = std::max({size, std::fabs(p.x), std::fabs(p.y)});
    }
  }
  return size;
}
}  // namespace ZaDbHatchRingsDetail

double ZaDbHatchRings::defaultDeviation(const ZaDbHatchImpl& hatch) {
  std::vector<Ring> coarse = flatten(hatch, 1e300);
  double size = 0.0;
  for (const Ring& r : coarse)
    for (const ZaGePoint2d& p : r.points) size = std::max({size, std::fabs(p.x), std::fabs(p.y)});
  if (size == 0.0) size = ZaDbHatchRingsDetail::sampledSize(hatch);
  return size > 0.0 ? size * 1e-4 : 1e-6;
}

namespace ZaDbHatchRingsCrossDetail {
/// Edge pairs tested at most; a boundary that needs more is not checked.
constexpr std::uint64_t kMaxPairTests = 50000000;

struct Edge {
  ZaGePoint2d a, b;
  double minX, maxX, minY, maxY;
  int ring, index, count;  // count: the edges of its ring
};

/// True when the edges cross at a point strictly inside both.
bool properCrossing(const Edge& p, const Edge& q) {
  const ZaGeVector2d r = p.b - p.a, s = q.b - q.a, w = q.a - p.a;
  const double denom = r.crossProduct(s);
  const double scale = r.length() * s.length();
  if (!(std::fabs(denom) > 1e-12 * scale)) return false;  // parallel or degenerate
  const double t = w.crossProduct(s) / denom, u = w.crossProduct(r) / denom;
  constexpr double d = 1e-9;
  return t > d && t < 1.0 - d && u > d && u < 1.0 - d;
}

bool neighbours(const Edge& p, const Edge& q) {
  if (p.ring != q.ring) return false;
  const int gap = std::abs(p.index - q.index);
  return gap == 1 || gap == p.count - 1;
}

std::vector<Edge> edgesOf(const std::vector<ZaDbHatchRings::Ring>& rings) {
  std::vector<Edge> edges;
  for (std::size_t k = 0; k < rings.size(); ++k) {
    const std::vector<ZaGePoint2d>& pts = rings[k].points;
    for (std::size_t i = 0, n = pts.size(); i < n; ++i) {
      const ZaGePoint2d& a = pts[i];
      const ZaGePoint2d& b = pts[(i + 1) % n];
      edges.push_back({a, b, std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y), int(k),
                       int(i), int(n)});
    }
  }
  std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.minX < r.minX; });
  return edges;
}
}  // namespace ZaDbHatchRingsCrossDetail

bool ZaDbHatchRings::checkCrossings(const std::vector<Ring>& rings, bool& crossing) {
  using namespace ZaDbHatchRingsCrossDetail;
  crossing = false;
  const std::vector<Edge> edges = edgesOf(rings);
  std::uint64_t tests = 0;
  bool selfCrossing = false;
  for (std::size_t i = 0; i < edges.size() && !selfCrossing; ++i) {
    for (std::size_t j = i + 1; j < edges.size() && edges[j].minX <= edges[i].maxX; ++j) {
      if (++tests > kMaxPairTests) {
        crossing = false;
        return true;
      }
      const Edge& p = edges[i];
      const Edge& q = edges[j];
      if (q.minY > p.maxY || p.minY > q.maxY || neighbours(p, q) || !properCrossing(p, q)) continue;
      if (p.ring == q.ring) selfCrossing = true;
      crossing = true;
    }
  }
  return !selfCrossing;
}

double ZaDbHatchRings::evenOddArea(const std::vector<Ring>& rings) {
  gpc_polygon subject{0, nullptr, nullptr}, empty{0, nullptr, nullptr}, result{0, nullptr, nullptr};
  for (const Ring& r : rings) {
    std::vector<gpc_vertex> v;
    for (const ZaGePoint2d& p : r.points) v.push_back({p.x, p.y});
    gpc_vertex_list list{int(v.size()), v.data()};
    gpc_add_contour(&subject, &list, 0);
  }
  double total = 0.0;
  try {
    gpc_polygon_clip(GPC_CLIP_UNION, &subject, &empty, &result);
    for (int c = 0; c < result.num_contours; ++c) {
      std::vector<ZaGePoint2d> pts;
      for (int k = 0; k < result.contour[c].num_vertices; ++k)
        pts.emplace_back(result.contour[c].vertex[k].x, result.contour[c].vertex[k].y);
      total += (result.hole[c] ? -1.0 : 1.0) * std::fabs(signedArea(pts));
    }
  } catch (...) {
    gpc_free_polygon(&subject);
    gpc_free_polygon(&result);
    throw;
  }
  gpc_free_polygon(&subject);
  gpc_free_polygon(&result);
  return total;
}
