// Repair of self-crossing glyph contours: each crossing contour is cut at
// its crossings into simple loops that keep its orientation.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stack>

#include "geometry/basics/ZaGeContext.h"
#include "database/fonts/ZaTrueTypeGlyph.h"

namespace SrfTess {

/// A crossing on one segment: its parameter there, point, vertex id and
/// the other segment through it.
struct IntPoint {
  double param;
  ZaGePoint2d point;
  unsigned id;
  unsigned other;
  mutable bool visited = false;
  bool operator<(const IntPoint& o) const { return param < o.param; }
};

using IntSet = std::set<IntPoint>;
using IntMap = std::map<unsigned, IntSet>;

/// A branch still to be traced: segment, vertex id and point.
struct HistoryRecord {
  unsigned segment;
  unsigned id;
  ZaGePoint2d point;
};

namespace {

// Intersection of segments ab and cd within `tol`: parameters on each.
bool segmentsCross(const ZaGePoint2d& a, const ZaGePoint2d& b, const ZaGePoint2d& c, const ZaGePoint2d& d, double tol,
                   double& t, double& u) {
  const double rx = b.x - a.x, ry = b.y - a.y, sx = d.x - c.x, sy = d.y - c.y;
  const double den = rx * sy - ry * sx;
  const double scale = std::hypot(rx, ry) * std::hypot(sx, sy);
  if (scale == 0.0 || std::fabs(den) <= tol * scale) return false;  // parallel or a point
  const double qx = c.x - a.x, qy = c.y - a.y;
  t = (qx * sy - qy * sx) / den;
  u = (qx * ry - qy * rx) / den;
  return t >= -tol && t <= 1.0 + tol && u >= -tol && u <= 1.0 + tol;
}

/// Finds the crossings of one contour and files them per segment.
class SegIntersectionFinder {
 public:
  explicit SegIntersectionFinder(const std::vector<ZaGePoint2d>& pts) : m_pts(pts), m_n(unsigned(pts.size())) {}

  const ZaGePoint2d& start(unsigned s) const { return m_pts[s]; }
  const ZaGePoint2d& end(unsigned s) const { return m_pts[(s + 1) % m_n]; }

  void record(unsigned i, double ti, unsigned j, double tj, const ZaGePoint2d& p) {
    const unsigned id = m_n + m_count++;
    m_map[i].insert({ti, p, id, j});
    m_map[j].insert({tj, p, id, i});
  }

  // Every pair of non-adjacent segments; a crossing at a segment end is none.
  void findPairwise() {
    for (unsigned i = 0; i + 3 <= m_n; ++i) {
      for (unsigned j = i + 2; j < (i == 0 ? m_n - 1 : m_n); ++j) {
        double t = 0, u = 0;
        if (!segmentsCross(start(i), end(i), start(j), end(j), 1e-10, t, u)) continue;
        const ZaGePoint2d p(start(i).x + t * (end(i).x - start(i).x), start(i).y + t * (end(i).y - start(i).y));
        if (p.isEqualTo(start(i)) || p.isEqualTo(end(i)) || p.isEqualTo(start(j)) || p.isEqualTo(end(j))) continue;
        record(i, t, j, u, p);
      }
    }
  }

  // Segments whose boxes overlap, found by a sweep over their x ranges.
  void findSpatial() {
    std::vector<unsigned> order(m_n);
    for (unsigned i = 0; i < m_n; ++i) order[i] = i;
    auto minX = [&](unsigned s) { return std::min(start(s).x, end(s).x); };
    auto maxX = [&](unsigned s) { return std::max(start(s).x, end(s).x); };
    std::sort(order.begin(), order.end(), [&](unsigned a, unsigned b) { return minX(a) < minX(b); });
    for (std::size_t k = 0; k < order.size(); ++k) {
      for (std::size_t l = k + 1; l < order.size() && minX(order[l]) <= maxX(order[k]) + 1e-10; ++l) {
        const unsigned a = std::min(order[k], order[l]), b = std::max(order[k], order[l]);
        if (boxesOverlap(a, b)) visit(a, b);
      }
    }
  }

  bool boxesOverlap(unsigned a, unsigned b) const {
    const double tol = 1e-10;
    return std::min(start(a).y, end(a).y) <= std::max(start(b).y, end(b).y) + tol &&
           std::min(start(b).y, end(b).y) <= std::max(start(a).y, end(a).y) + tol;
  }

  // Records the crossing of the current segment `c` with segment `b`.
  void visit(unsigned c, unsigned b) {
    if (b == c || b == (c + 1) % m_n || c == (b + 1) % m_n) return;
    const ZaGePoint2d ends[4] = {start(c), end(c), start(b), end(b)};
    for (int i = 0; i < 2; ++i)
      for (int j = 2; j < 4; ++j)
        if (ends[i].isEqualTo(ends[j])) return;
    double t = 0, u = 0;
    if (!segmentsCross(start(c), end(c), start(b), end(b), ZaGeContext::gTol.equalPoint(), t, u)) return;
    const ZaGePoint2d p(start(c).x + t * (end(c).x - start(c).x), start(c).y + t * (end(c).y - start(c).y));
    record(c, t, b, u, p);
  }

  IntMap& crossings() { return m_map; }

 private:
  const std::vector<ZaGePoint2d>& m_pts;
  unsigned m_n;
  unsigned m_count = 0;
  IntMap m_map;
};

// The distinct points of a loop, sorted.
std::vector<ZaGePoint2d> pointSet(std::vector<ZaGePoint2d> a) {
  std::sort(a.begin(), a.end(), [](const ZaGePoint2d& p, const ZaGePoint2d& q) {
    return p.x < q.x || (p.x == q.x && p.y < q.y);
  });
  a.erase(std::unique(a.begin(), a.end(), [](const ZaGePoint2d& p, const ZaGePoint2d& q) { return p.isEqualTo(q); }),
          a.end());
  return a;
}

// Whether two loops pass through the same points (in any order or start).
bool sameLoop(const std::vector<ZaGePoint2d>& a, const std::vector<ZaGePoint2d>& b) {
  const std::vector<ZaGePoint2d> pa = pointSet(a), pb = pointSet(b);
  if (pa.size() != pb.size()) return false;
  for (std::size_t i = 0; i < pa.size(); ++i)
    if (!pa[i].isEqualTo(pb[i])) return false;
  return true;
}

void markVisited(IntMap& map, unsigned segment, unsigned id) {
  auto it = map.find(segment);
  if (it == map.end()) return;
  for (const IntPoint& p : it->second)
    if (p.id == id) p.visited = true;
}

}  // namespace

/// The next point of a loop from vertex `id` on `segment`: turn at the next
/// crossing of the segment, or go on to its end.
ZaGePoint2d getNextPoint(const std::vector<ZaGePoint2d>& pts, IntMap& map, std::stack<HistoryRecord>& branches,
                         unsigned& id, unsigned& segment) {
  const unsigned n = unsigned(pts.size());
  auto found = map.find(segment);
  if (found != map.end() && !found->second.empty()) {
    IntSet& set = found->second;
    auto at = std::find_if(set.begin(), set.end(), [&](const IntPoint& p) { return p.id == id; });
    auto candidate = at == set.end() ? set.begin() : std::next(at);
    if (candidate != set.end()) {
      const unsigned old = segment;
      segment = candidate->other;
      id = candidate->id;
      if (!candidate->visited) branches.push({old, candidate->id, candidate->point});
      candidate->visited = true;
      markVisited(map, segment, id);
      return candidate->point;
    }
  }
  segment = (segment + 1) % n;
  id = segment;
  return pts[segment];
}

bool splitContourIntersections(const std::vector<ZaGePoint2d>& contour,
                               std::vector<std::vector<ZaGePoint2d>>& pieces) {
  if (contour.size() < 4) return false;
  SegIntersectionFinder finder(contour);
  if (contour.size() > 99) finder.findSpatial();
  else finder.findPairwise();
  IntMap& map = finder.crossings();
  if (map.empty()) return false;
  pieces.clear();
  std::stack<HistoryRecord> branches;
  branches.push({0, 0, contour[0]});
  while (!branches.empty()) {
    HistoryRecord branch = branches.top();
    branches.pop();
    std::vector<ZaGePoint2d> piece;
    std::set<unsigned> seen;
    ZaGePoint2d point = branch.point;
    while (true) {
      piece.push_back(point);
      seen.insert(branch.id);
      point = getNextPoint(contour, map, branches, branch.id, branch.segment);
      if (seen.count(branch.id)) break;
    }
    // Two crossings at one point of a segment (a vertex touching it) can
    // lead round the same loop twice; a copy would later cancel its fill.
    const bool copy = std::any_of(pieces.begin(), pieces.end(), [&](const auto& p) { return sameLoop(p, piece); });
    if (!copy) pieces.push_back(std::move(piece));
  }
  return true;
}

}  // namespace SrfTess

namespace {

double twiceArea2d(const std::vector<ZaGePoint2d>& p) {
  if (p.empty()) return 0.0;
  double a = 0.0;
  for (std::size_t i = 0; i + 1 < p.size(); ++i) a += p[i + 1].x * p[i].y - p[i].x * p[i + 1].y;
  return a + (p[0].x * p.back().y - p.back().x * p[0].y);
}

}  // namespace

void fixPolygonSelfIntersectionsAndOverlaps(ZaPolyPolygon3d& polygon) {
  std::size_t first = 0;
  for (std::size_t c = 0; c < polygon.counts.size();) {
    const std::int32_t count = polygon.counts[c];
    if (count < 0 || first + std::size_t(count) > polygon.vertices.size()) return;  // inconsistent counts
    std::vector<ZaGePoint2d> pts;
    for (std::int32_t i = 0; i < count; ++i) pts.emplace_back(polygon.vertices[first + i].x, polygon.vertices[first + i].y);
    const double area = twiceArea2d(pts);
    std::vector<std::vector<ZaGePoint2d>> pieces;
    if (count <= 3 || std::fabs(area) <= 1e-8 || !SrfTess::splitContourIntersections(pts, pieces)) {
      first += std::size_t(count);
      ++c;
      continue;
    }
    std::vector<ZaGePoint3d> points;
    std::vector<std::int32_t> counts;
    for (auto& piece : pieces) {
      if (!piece.front().isEqualTo(piece.back())) piece.push_back(piece.front());
      if ((twiceArea2d(piece) < 0) != (area < 0)) std::reverse(piece.begin(), piece.end());
      for (const ZaGePoint2d& p : piece) points.emplace_back(p.x, p.y, 0.0);
      counts.push_back(std::int32_t(piece.size()));
    }
    auto at = polygon.vertices.begin() + std::ptrdiff_t(first);
    polygon.vertices.erase(at, at + count);
    polygon.vertices.insert(polygon.vertices.begin() + std::ptrdiff_t(first), points.begin(), points.end());
    polygon.counts.erase(polygon.counts.begin() + std::ptrdiff_t(c));
    polygon.counts.insert(polygon.counts.begin() + std::ptrdiff_t(c), counts.begin(), counts.end());
    first += points.size();
    c += counts.size();
  }
}
