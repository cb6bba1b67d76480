// Trimming the joined raw offset: edges cut where offset pieces cross, the
// pieces whose outer side has winding number zero kept, the rest dropped,
// and the survivors grouped into components ordered head to tail.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

#include "geometry/nurbs/ZaGeNurbCurve2d.h"
#include "offset/ZaGeOffsetChain.h"

namespace ZaGeCurveChainOffsetBuilder2dNamespace {

namespace ZaGeOffsetTrimDetail {

// Cuts the joined offset at its crossings, discards the pieces that do not bound the result and
// collects the rest into components. The stages work on the chain's edge list and their order
// matters: testing one midpoint can speak for a whole piece because crossings have been cut
// before, and grouping reads the m_alive flags the test has set. Winding numbers come from a tree
// of boxes that refers to edges by index, so the list must not change while the tree is in use.
// Every edge must have geometry on entry.
constexpr double kPi = 3.14159265358979323846;

// The entries t[i] and p[i] belong together. The box encloses the samples, not necessarily the
// curve between them.
struct Sampled {
  std::vector<double> t;
  std::vector<ZaGePoint2d> p;
  ZaGePoint2d lo, hi;  // box
};

Sampled sample(const OffsetEdge& e) {
  Sampled s;
  int n = 1;
  if (e.m_geom->kind == OffsetGeom::kArc) {
    // Sixteen chords per half turn, so a quarter turn gets 8. A range that is not finite must not
    // reach the cast to int.
    const double steps = std::ceil(std::fabs(e.m_hi - e.m_lo) * 16 / kPi);
    n = std::isfinite(steps) ? static_cast<int>(std::clamp(steps, 2.0, 4000.0)) : 2;
  }
  if (e.m_geom->kind == OffsetGeom::kCubic) n = std::clamp(4 * e.m_geom->cubic->numControlPoints(), 16, 4000);
  s.lo.set(1e300, 1e300);
  s.hi.set(-1e300, -1e300);
  for (int i = 0; i <= n; ++i) {
    const double t = e.m_lo + (e.m_hi - e.m_lo) * i / n;
    const ZaGePoint2d p = e.m_geom->eval(t);
    s.t.push_back(t);
    s.p.push_back(p);
    s.lo.set(std::min(s.lo.x, p.x), std::min(s.lo.y, p.y));
    s.hi.set(std::max(s.hi.x, p.x), std::max(s.hi.y, p.y));
  }
  return s;
}

bool boxesMeet(const ZaGePoint2d& alo, const ZaGePoint2d& ahi, const ZaGePoint2d& blo, const ZaGePoint2d& bhi,
               double slack) {
  // The slack lets boxes that miss each other by no more than the tolerance count as meeting.
  return alo.x <= bhi.x + slack && blo.x <= ahi.x + slack && alo.y <= bhi.y + slack && blo.y <= ahi.y + slack;
}

// Crossing of segments ab and cd as fractions along each.
bool segmentsCross(const ZaGePoint2d& a, const ZaGePoint2d& b, const ZaGePoint2d& c, const ZaGePoint2d& d, double& u,
                   double& v) {
  const ZaGeVector2d r = b - a, s = d - c;
  const double den = r.crossProduct(s);
  // Parallel segments report no crossing, even if they overlap. For (0, 0)-(4, 0) and (1, -1)-(1,
  // 3), den is 16 and u = v = 0.25, the point (1, 0).
  if (den == 0) return false;
  const ZaGeVector2d w = c - a;
  u = w.crossProduct(s) / den;
  v = w.crossProduct(r) / den;
  return u >= 0 && u <= 1 && v >= 0 && v <= 1;
}

// Newton steps on A(s) = B(t) from a first guess.
void refine(const OffsetEdge& ea, const OffsetEdge& eb, double& s, double& t) {
  for (int it = 0; it < 8; ++it) {
    const ZaGeVector2d f = ea.m_geom->eval(s) - eb.m_geom->eval(t);
    const ZaGeVector2d da = ea.m_geom->deriv(s), db = eb.m_geom->deriv(t);
    const double det = -da.crossProduct(db);
    // With parallel tangents the step is undefined, and the values reached so far stay.
    if (det == 0) return;
    // [da -db] [ds dt]^T = -f
    const double ds = (-f.x * -db.y - -f.y * -db.x) / det;
    const double dt = (da.x * -f.y - da.y * -f.x) / det;
    // Clamping keeps the iteration on both edges, so a step past an end stops at that end.
    const double ns = std::clamp(s + ds, ea.m_lo, ea.m_hi), nt = std::clamp(t + dt, eb.m_lo, eb.m_hi);
    s = ns;
    t = nt;
    if (std::fabs(ds) + std::fabs(dt) < 1e-15) return;
  }
}

struct Trimmer {
  OffsetEdgeChain& chain;

  void addParam(std::vector<double>& params, const OffsetEdge& e, double t) const {
    // Cuts at an end would leave empty or tiny pieces. This also discards the joints where
    // neighbouring edges meet.
    if (t <= e.m_lo || t >= e.m_hi) return;
    const ZaGePoint2d p = e.m_geom->eval(t);
    if (p.isEqualTo(e.point(0), chain.m_tol) || p.isEqualTo(e.point(1), chain.m_tol)) return;
    params.push_back(t);
  }

  void crossings(const std::vector<Sampled>& s, size_t i, size_t j, std::vector<std::vector<double>>& params) const {
    const OffsetEdge& ea = *chain.m_offsetEdges[i];
    const OffsetEdge& eb = *chain.m_offsetEdges[j];
    const double slack = chain.m_tol.equalPoint();
    for (size_t a = 0; a + 1 < s[i].p.size(); ++a) {
      // Within one edge a chord is not tested against itself or the next chord, which shares a
      // point with it.
      const size_t bFirst = i == j ? a + 2 : 0;
      for (size_t b = bFirst; b + 1 < s[j].p.size(); ++b) {
        const ZaGePoint2d &a0 = s[i].p[a], &a1 = s[i].p[a + 1], &b0 = s[j].p[b], &b1 = s[j].p[b + 1];
        const ZaGePoint2d alo(std::min(a0.x, a1.x), std::min(a0.y, a1.y)), ahi(std::max(a0.x, a1.x), std::max(a0.y, a1.y));
        const ZaGePoint2d blo(std::min(b0.x, b1.x), std::min(b0.y, b1.y)), bhi(std::max(b0.x, b1.x), std::max(b0.y, b1.y));
        if (!boxesMeet(alo, ahi, blo, bhi, slack)) continue;
        double u = 0, v = 0;
        if (!segmentsCross(a0, a1, b0, b1, u, v)) continue;
        // The fraction along the chord gives a first guess for the parameter, which refine then
        // moves onto the true curves.
        double ta = s[i].t[a] + (s[i].t[a + 1] - s[i].t[a]) * u;
        double tb = s[j].t[b] + (s[j].t[b + 1] - s[j].t[b]) * v;
        refine(ea, eb, ta, tb);
        // Both edges are cut. For a self-crossing the two lists are the same one, which receives
        // both parameters.
        addParam(params[i], ea, ta);
        addParam(params[j], eb, tb);
      }
    }
  }

  void split() {
    auto& edges = chain.m_offsetEdges;
    std::vector<Sampled> s;
    s.reserve(edges.size());
    for (const auto& e : edges) s.push_back(sample(*e));
    std::vector<std::vector<double>> params(edges.size());
    const double slack = chain.m_tol.equalPoint();
    for (size_t i = 0; i < edges.size(); ++i) {
      // Lines and arcs are not tested against themselves; a cubic can form a loop.
      if (edges[i]->m_geom->kind == OffsetGeom::kCubic) crossings(s, i, i, params);
      for (size_t j = i + 1; j < edges.size(); ++j) {
        if (boxesMeet(s[i].lo, s[i].hi, s[j].lo, s[j].hi, slack)) crossings(s, i, j, params);
      }
    }
    std::vector<std::unique_ptr<OffsetEdge>> out;
    for (size_t i = 0; i < edges.size(); ++i) {
      auto& ps = params[i];
      std::sort(ps.begin(), ps.end());
      // Needs the sorted order. Cuts at 0.3, 0.3 and 0.7 of [0, 1] give the pieces [0, 0.3], [0.3,
      // 0.7] and [0.7, 1].
      ps.erase(std::unique(ps.begin(), ps.end(), [](double a, double b) { return b - a < 1e-10; }), ps.end());
      if (ps.empty()) {
        out.push_back(std::move(edges[i]));
        continue;
      }
      ps.insert(ps.begin(), edges[i]->m_lo);
      ps.push_back(edges[i]->m_hi);
      for (size_t k = 0; k + 1 < ps.size(); ++k) {
        // The copy shares the geometry pointer, by which mergePieces later recognises pieces of
        // one shape, and keeps the base mapping and flags.
        auto piece = std::make_unique<OffsetEdge>(*edges[i]);
        piece->m_lo = ps[k];
        piece->m_hi = ps[k + 1];
        piece->m_connected = true;
        out.push_back(std::move(piece));
      }
    }
    // Edges that were split are destroyed here, so raw pointers to them must not be held across
    // this call.
    edges = std::move(out);
  }

  // The angle the piece [a, b] of an edge subtends at p, its chords
  // refined where p comes near the curve.
  static double subtended(const OffsetEdge& e, double a, double b, const ZaGePoint2d& p, int depth) {
    const ZaGePoint2d pa = e.m_geom->eval(a), pb = e.m_geom->eval(b);
    const ZaGeVector2d ab = pb - pa;
    const double len2 = ab.dotProduct(ab);
    const double f = len2 > 0 ? std::clamp((p - pa).dotProduct(ab) / len2, 0.0, 1.0) : 0.0;
    const double dist = (pa + ab * f).distanceTo(p);
    // The chord's angle equals the curve's if p is farther from the chord than the curve can
    // bulge; the factor 2 adds margin. The depth limit ends the recursion for a point on the
    // curve.
    if (depth >= 40 || dist > 2 * e.m_geom->sagitta(a, b)) {
      const ZaGeVector2d u = pa - p, v = pb - p;
      return std::atan2(u.crossProduct(v), u.dotProduct(v));
    }
    const double m = 0.5 * (a + b);
    return subtended(e, a, m, p, depth + 1) + subtended(e, m, b, p, depth + 1);
  }

  // A box over a run of consecutive edges: the run's ends and whether it
  // is one unbroken curve, which from outside its box subtends the angle
  // between its ends.
  struct WindNode {
    ZaGePoint2d lo{1e300, 1e300}, hi{-1e300, -1e300};
    ZaGePoint2d start, end;
    bool unbroken = true;
    // At level 0, first is an edge index and count stays 0; higher up they select a run of nodes
    // in the level below.
    std::size_t first = 0, count = 0;  // children (edges at level 0)
  };
  std::vector<std::vector<WindNode>> windLevels;

  static void grow(WindNode& n, const ZaGePoint2d& lo, const ZaGePoint2d& hi) {
    n.lo.set(std::min(n.lo.x, lo.x), std::min(n.lo.y, lo.y));
    n.hi.set(std::max(n.hi.x, hi.x), std::max(n.hi.y, hi.y));
  }

  WindNode edgeNode(const OffsetEdge& e, std::size_t index) const {
    WindNode n;
    n.first = index;
    n.start = e.point(0);
    n.end = e.point(1);
    // The samples can miss the bulge between them, so the box is padded by the sagitta of one
    // eighth, which is the same for each eighth of a line or arc.
    const double pad = e.m_geom->sagitta(e.m_lo, e.m_lo + (e.m_hi - e.m_lo) / 8);
    for (int i = 0; i <= 8; ++i) {
      const ZaGePoint2d q = e.m_geom->eval(e.m_lo + (e.m_hi - e.m_lo) * i / 8);
      grow(n, ZaGePoint2d(q.x - pad, q.y - pad), ZaGePoint2d(q.x + pad, q.y + pad));
    }
    return n;
  }

  void buildWindTree() {
    windLevels.clear();
    std::vector<WindNode> level;
    for (std::size_t i = 0; i < chain.m_offsetEdges.size(); ++i) level.push_back(edgeNode(*chain.m_offsetEdges[i], i));
    const double gap = 10 * chain.m_tol.equalPoint();
    while (true) {
      windLevels.push_back(level);
      // Each round groups 16 nodes into one: 300 edges give levels of 300, 19 and 2 nodes. The top
      // level may hold several nodes, which winding adds up.
      if (level.size() <= 16) break;
      std::vector<WindNode> up;
      for (std::size_t i = 0; i < level.size(); i += 16) {
        WindNode n;
        n.first = i;
        n.count = std::min<std::size_t>(16, level.size() - i);
        n.start = level[i].start;
        n.end = level[i + n.count - 1].end;
        for (std::size_t k = i; k < i + n.count; ++k) {
          grow(n, level[k].lo, level[k].hi);
          // One gap between children, or inside one, makes the whole run broken, and windAngle
          // then has to descend into it.
          n.unbroken = n.unbroken && level[k].unbroken && (k == i || level[k - 1].end.distanceTo(level[k].start) <= gap);
        }
        up.push_back(n);
      }
      level = std::move(up);
    }
  }

  double windAngle(std::size_t depth, const WindNode& n, const ZaGePoint2d& p, double margin) const {
    const bool outside = p.x < n.lo.x - margin || p.x > n.hi.x + margin || p.y < n.lo.y - margin || p.y > n.hi.y + margin;
    if (outside && n.unbroken) {
      const ZaGeVector2d u = n.start - p, v = n.end - p;
      // The box is convex and p lies outside it, so the run cannot go round p and its angle stays
      // below half a turn, where atan2 is unambiguous.
      return std::atan2(u.crossProduct(v), u.dotProduct(v));
    }
    if (depth == 0) {
      const OffsetEdge& e = *chain.m_offsetEdges[n.first];
      return subtended(e, e.m_lo, e.m_hi, p, 0);
    }
    double total = 0;
    for (std::size_t k = n.first; k < n.first + n.count; ++k) total += windAngle(depth - 1, windLevels[depth - 1][k], p, margin);
    return total;
  }

  int winding(const ZaGePoint2d& p, double margin) const {
    double total = 0;
    const std::size_t top = windLevels.size() - 1;
    for (const WindNode& n : windLevels[top]) total += windAngle(top, n, p, margin);
    // One counter-clockwise turn around p adds up to 2 pi and gives 1; rounding absorbs numerical
    // error and small gaps between edges.
    return static_cast<int>(std::lround(total / (2 * kPi)));
  }

  bool keeps(const OffsetEdge& e) const {
    const double mid = 0.5 * (e.m_lo + e.m_hi);
    ZaGeVector2d t = e.m_geom->deriv(mid);
    const double len = t.length();
    if (!(len > 0)) return false;
    t = t / len;
    // To the right of travel if m_orientation is set, otherwise to the left: for t = (1, 0) that
    // is (0, -1) or (0, 1).
    const ZaGeVector2d out = chain.m_orientation ? ZaGeVector2d(t.y, -t.x) : ZaGeVector2d(-t.y, t.x);
    // The test point must leave the edge without stepping over a neighbour. With distance 5 and
    // length 2 it moves by min(0.005, 0.2) = 0.005; short edges use a tenth of their length.
    const double eps = std::max(1e-9, std::min(std::fabs(chain.m_offsetDist) * 1e-3, e.length() * 0.1));
    return winding(e.m_geom->eval(mid) + out * eps, 0.5 * eps) == 0;
  }

  void removeExtraEdges() {
    if (chain.m_offsetEdges.empty()) return;
    buildWindTree();
    std::vector<bool> alive;
    for (const auto& e : chain.m_offsetEdges) {
      // Edges running against their expected direction are dropped without a winding test, yet
      // they still count in the winding of the others.
      const bool skip = e->m_backward || e->isNormalChanged(0.5 * (e->m_lo + e->m_hi));
      alive.push_back(!skip && keeps(*e));
    }
    for (size_t i = 0; i < alive.size(); ++i) chain.m_offsetEdges[i]->m_alive = alive[i];
  }

  // Finds the representative of a merged set, which is its own parent, and shortens the path on
  // the way, so the array is modified even by a lookup.
  static int root(std::vector<int>& parent, int v) {
    while (parent[v] != v) v = parent[v] = parent[parent[v]];
    return v;
  }

  static double closedArea(const OffsetEdge& e) {
    double twice = 0;
    ZaGePoint2d prev = e.point(0);
    for (int i = 1; i <= 64; ++i) {
      const ZaGePoint2d p = e.m_geom->eval(e.m_lo + (e.m_hi - e.m_lo) * i / 64);
      // The shoelace sum over 64 chords omits the closing chord, so the result is an area just for
      // an edge whose ends meet; dropFromGraph tests that first.
      twice += prev.x * p.y - p.x * prev.y;
      prev = p;
    }
    return 0.5 * twice;
  }

  // Vertex of each end of the alive edges (start 2k, end 2k + 1), ends
  // within the tolerance merged.
  std::vector<int> vertices(const std::vector<OffsetEdge*>& alive) const {
    std::vector<ZaGePoint2d> pts;
    for (const OffsetEdge* e : alive) {
      pts.push_back(e->point(0));
      pts.push_back(e->point(1));
    }
    std::vector<int> parent(pts.size());
    std::iota(parent.begin(), parent.end(), 0);
    std::vector<int> order(pts.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return pts[a].x < pts[b].x; });
    const double r = chain.m_tol.equalPoint();
    for (size_t i = 0; i < order.size(); ++i) {
      // Sorting by x limits the comparison to points within r of each other in x. Merging carries
      // over: points at 0, 0.9 r and 1.8 r become one vertex.
      for (size_t j = i + 1; j < order.size() && pts[order[j]].x - pts[order[i]].x <= r; ++j) {
        if (pts[order[i]].distanceTo(pts[order[j]]) <= r) parent[root(parent, order[j])] = root(parent, order[i]);
      }
    }
    // After this pass, two ends share a vertex exactly when their numbers are equal.
    for (size_t v = 0; v < parent.size(); ++v) parent[v] = root(parent, static_cast<int>(v));
    return parent;
  }

  bool dropFromGraph(const OffsetEdge& e, bool closedEnds) const {
    // For an open input no edge is dropped here, however short.
    if (!chain.m_inputClosed) return false;
    const double r = chain.m_tol.equalPoint();
    const double len = e.length();
    if (len < r) return true;
    // Removes closed slivers: with length 10 and tolerance 0.01, a loop enclosing less than 0.05
    // goes.
    return closedEnds && len * r * 0.5 > std::fabs(closedArea(e));
  }

  int components() {
    std::vector<OffsetEdge*> alive;
    for (const auto& e : chain.m_offsetEdges) {
      if (e->m_alive) alive.push_back(e.get());
    }
    const std::vector<int> vertex = vertices(alive);
    std::vector<bool> used(alive.size(), true);
    for (size_t k = 0; k < alive.size(); ++k) {
      if (dropFromGraph(*alive[k], vertex[2 * k] == vertex[2 * k + 1])) used[k] = false;
      for (size_t m = 0; used[k] && m < k; ++m) {
        // Of edges with the same start and end vertex the first in chain order stays; one running
        // the opposite way is no duplicate.
        if (used[m] && vertex[2 * m] == vertex[2 * k] && vertex[2 * m + 1] == vertex[2 * k + 1]) used[k] = false;
      }
    }
    std::vector<int> parent(vertex.size());
    std::iota(parent.begin(), parent.end(), 0);
    for (size_t k = 0; k < alive.size(); ++k) {
      // Joining both ends of each used edge makes connected edges share a root, which is what
      // defines a group.
      if (used[k]) parent[root(parent, vertex[2 * k])] = root(parent, vertex[2 * k + 1]);
    }
    std::vector<int> groupOfRoot(vertex.size(), -1);
    std::vector<std::vector<OffsetEdge*>> groups;
    for (size_t k = 0; k < alive.size(); ++k) {
      if (!used[k]) {
        alive[k]->m_alive = false;
        continue;
      }
      // Groups are numbered as their first edge appears, so components follow the chain order.
      int& g = groupOfRoot[root(parent, vertex[2 * k])];
      if (g < 0) {
        g = static_cast<int>(groups.size());
        groups.emplace_back();
      }
      groups[g].push_back(alive[k]);
    }
    for (auto& group : groups) {
      // Such a group contains no offset of any input curve, so it is no result.
      if (std::all_of(group.begin(), group.end(), [](const OffsetEdge* e) { return e->m_connector; })) {
        for (OffsetEdge* e : group) e->m_alive = false;
        continue;
      }
      // Set before the push, so the index equals the component's position. Components are
      // appended, which calls for an empty list at the start.
      for (OffsetEdge* e : group) e->m_componentIndex = static_cast<int>(chain.m_components.size());
      chain.m_components.push_back(order(group));
    }
    return static_cast<int>(chain.m_components.size());
  }

  // Head to tail from the first edge in chain order; edges that cannot be
  // placed follow in chain order.
  std::vector<OffsetEdge*> order(std::vector<OffsetEdge*> rest) const {
    // Needs a non-empty group, which holds because a group is created together with its first
    // edge.
    std::vector<OffsetEdge*> ordered{rest.front()};
    rest.erase(rest.begin());
    while (!rest.empty()) {
      const ZaGePoint2d end = ordered.back()->point(1);
      auto next = std::find_if(rest.begin(), rest.end(),
                               [&](const OffsetEdge* e) { return e->point(0).isEqualTo(end, chain.m_tol); });
      // Nothing starts where the last edge ends, as at the end of an open component.
      if (next == rest.end()) break;
      ordered.push_back(*next);
      rest.erase(next);
    }
    ordered.insert(ordered.end(), rest.begin(), rest.end());
    return ordered;
  }

  // Pieces of one line or arc that follow each other become one edge again.
  void mergePieces() {
    const double tol = chain.m_tol.equalPoint();
    for (auto& comp : chain.m_components) {
      size_t j = 0;
      while (comp.size() > 1 && j < comp.size()) {
        OffsetEdge* e = comp[j];
        // Wraps around, so the last and first pieces of a ring can merge across its start.
        OffsetEdge* f = comp[(j + 1) % comp.size()];
        const bool mergeable = e != f && e->m_geom == f->m_geom && e->m_geom->kind != OffsetGeom::kCubic &&
                               (std::fabs(e->m_lo - f->m_hi) < tol || std::fabs(e->m_hi - f->m_lo) < tol);
        if (!mergeable) {
          ++j;
          continue;
        }
        // The follower absorbs e and moves into position j, where it is tested again: [0, 0.3],
        // [0.3, 0.7] and [0.7, 1] become [0, 0.7], [0.7, 1] and then [0, 1].
        f->m_lo = std::min(e->m_lo, f->m_lo);
        f->m_hi = std::max(e->m_hi, f->m_hi);
        e->m_alive = false;
        comp.erase(comp.begin() + static_cast<std::ptrdiff_t>(j));
        // The erased edge was the last, so its follower is at the front and the walk is over.
        if (j >= comp.size()) break;
      }
    }
  }
};

}  // namespace ZaGeOffsetTrimDetail

int zaGeOffsetTrimAndGroup(OffsetEdgeChain& chain) {
  // Aggregate initialisation goes by member order: the chain first, then the empty tree.
  ZaGeOffsetTrimDetail::Trimmer trimmer{chain, {}};
  trimmer.split();
  trimmer.removeExtraEdges();
  // The count stays valid after merging, which leaves at least one edge in each component.
  const int n = trimmer.components();
  trimmer.mergePieces();
  return n;
}

}  // namespace ZaGeCurveChainOffsetBuilder2dNamespace
