// Loops builder: the graph over the cut curve pieces, its cleaning (close
// vertices merged, free ends dropped), its connected components, and the
// walk that traces the smallest face with the point on its left.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/intersect/ZaGeCurveCurveInt2d.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "hatch/ZaGeLoopsBuilderImpl.h"
#include "geometry/basics/ZaGeVector2d.h"

namespace ZaGeLoopsBuilderNamespace {

int LoopGraph::addVertex(const ZaGePoint2d& p) {
  vertices.push_back(Vertex{{p}, {}, true});
  return int(vertices.size()) - 1;
}

// An edge that starts and ends at one vertex is listed there once, so that adjacent does not
// report it twice.
int LoopGraph::addEdge(int start, int end, const CurveWithInfo& rec) {
  edges.push_back(Edge{rec, start, end, true});
  const int e = int(edges.size()) - 1;
  vertices[start].edges.push_back(e);
  if (end != start) vertices[end].edges.push_back(e);
  return e;
}

// The edge is only marked, never erased, because chains and components refer to edges by index.
void LoopGraph::removeEdge(int e) { edges[e].alive = false; }

// Vertex lists keep removed edges, so they are filtered here. The answer is a copy, and callers
// may remove edges while going through it.
std::vector<int> LoopGraph::adjacent(int v) const {
  std::vector<int> out;
  for (int e : vertices[v].edges)
    if (edges[e].alive && (edges[e].start == v || edges[e].end == v)) out.push_back(e);
  return out;
}

std::vector<int> LoopGraph::liveEdges() const {
  std::vector<int> out;
  for (int e = 0; e < int(edges.size()); ++e)
    if (edges[e].alive) out.push_back(e);
  return out;
}

namespace {
ZaGePoint2d lbgStart(const ZaGeCurve2d* c) { return c->evalPoint(curveInterval(c).lowerBound()); }
ZaGePoint2d lbgEnd(const ZaGeCurve2d* c) { return c->evalPoint(curveInterval(c).upperBound()); }
ZaGePoint2d lbgAt(const ZaGeCurve2d* c, double f) { return c->evalPoint(curveInterval(c).eval(f)); }
}  // namespace

void addCurvesToGraph(const std::vector<CurveWithInfo>& records, const ZaGeTol& tol, LoopGraph& graph,
                      OwnedCurves& owned) {
  const double e = tol.equalPoint();
  for (const CurveWithInfo& r : records) {
    // Written as a negated comparison so that a length that is not a number is refused along with
    // zero.
    if (!(r.curve->length(ZaGeContext::gTol.equalPoint()) > 0.0)) continue;
    // Each curve gets end vertices of its own, even where curves touch. Nothing is connected until
    // mergeCloseVertices has run.
    const int v0 = graph.addVertex(lbgStart(r.curve));
    const int v1 = graph.addVertex(lbgEnd(r.curve));
    if (!r.curve->isClosed(tol)) {
      graph.addEdge(v0, v1, r);
      continue;
    }
    // A closed curve becomes two halves, so that a walk can tell its sides.
    const ZaGeInterval i = curveInterval(r.curve);
    ZaGeCurve2d* a = copyWithInterval(r.curve, i.lowerBound(), i.middle());
    ZaGeCurve2d* b = copyWithInterval(r.curve, i.middle(), i.upperBound());
    // Halves this short would have both ends merged into one vertex and be lost, so the curve is
    // left out and the copies are freed here.
    if (!(a->length() > e && b->length() > e)) {
      delete a;
      delete b;
      continue;
    }
    owned.insert(a);
    owned.insert(b);
    const int vm = graph.addVertex(lbgEnd(a));
    // Both halves keep the source curve and index, which lets the contour code join them into one
    // curve again. v0 and v1 lie at the same place and are merged later.
    graph.addEdge(v0, vm, {a, r.sourceCurve, r.sourceIndex});
    graph.addEdge(vm, v1, {b, r.sourceCurve, r.sourceIndex});
  }
}

void mergeCloseVertices(const ZaGeTol& tol, LoopGraph& graph) {
  const double e = tol.equalPoint();
  const int n = int(graph.vertices.size());
  std::vector<int> order(n), rep(n, -1);
  std::iota(order.begin(), order.end(), 0);
  auto px = [&](int v) { return graph.vertices[v].source.point; };
  // Sorted by x, the candidates for one vertex are its neighbours in the order, and the scan can
  // stop at the first one farther than e.
  std::sort(order.begin(), order.end(), [&](int a, int b) { return px(a).x < px(b).x; });
  std::vector<int> pos(n);
  for (int k = 0; k < n; ++k) pos[order[k]] = k;
  for (int v = 0; v < n; ++v) {
    // A vertex already taken does not gather others, so merging does not spread along a row. With
    // points at 0, 0.8e and 1.6e in that order, the first takes the second and the third stays
    // separate.
    if (rep[v] >= 0) continue;
    rep[v] = v;
    const ZaGePoint2d p = px(v);
    for (int dir : {-1, 1})
      for (int k = pos[v] + dir; k >= 0 && k < n && std::fabs(px(order[k]).x - p.x) <= e; k += dir)
        if (rep[order[k]] < 0 && std::fabs(px(order[k]).y - p.y) <= e) rep[order[k]] = v;
  }
  for (int v = 0; v < n; ++v) {
    if (rep[v] == v) continue;
    graph.vertices[v].alive = false;
    // Representatives stand for themselves, so one step reaches the final vertex. If both ends of
    // an edge land in the same list, that edge is marked dead below.
    for (int ed : graph.vertices[v].edges) graph.vertices[rep[v]].edges.push_back(ed);
    graph.vertices[v].edges.clear();
  }
  for (LoopGraph::Edge& ed : graph.edges) {
    ed.start = rep[ed.start];
    ed.end = rep[ed.end];
    // Both ends fell together, so the edge is shorter than the walk can use or closes on itself.
    if (ed.start == ed.end) ed.alive = false;
  }
}

void removeFreeEnds(LoopGraph& graph) {
  std::vector<int> work;
  for (int v = 0; v < int(graph.vertices.size()); ++v)
    if (graph.vertices[v].alive) work.push_back(v);
  // Each pass removes at least one edge per vertex it revisits, so the
  // work list is bounded by vertices plus edges.
  while (!work.empty()) {
    const int v = work.back();
    work.pop_back();
    const std::vector<int> adj = graph.adjacent(v);
    // Vertices with no edge are finished, and those with two or more may lie on a loop.
    if (adj.size() != 1) continue;
    graph.removeEdge(adj[0]);
    // The other end may have become free through this removal, so a tail of several edges is eaten
    // back to the loop it hangs on.
    work.push_back(graph.otherVertex(adj[0], v));
  }
}

std::vector<std::vector<int>> splitIntoComponents(const LoopGraph& graph, const std::vector<int>* subset) {
  // Disjoint sets over vertices: each live edge joins the sets of its two ends, and edges whose
  // sets share a root form one component.
  std::vector<int> parent(graph.vertices.size());
  std::iota(parent.begin(), parent.end(), 0);
  auto find = [&](int v) {
    while (parent[v] != v) v = parent[v] = parent[parent[v]];
    return v;
  };
  std::vector<int> live;
  // The subset may name edges removed since it was made. Without one, the whole graph is split.
  for (int e : subset ? *subset : graph.liveEdges())
    if (graph.edges[e].alive) live.push_back(e);
  for (int e : live) parent[find(graph.edges[e].start)] = find(graph.edges[e].end);
  std::vector<std::vector<int>> comps;
  // Maps a root vertex to its place in the result, so components appear in the order of their
  // first edge.
  std::vector<int> slot(graph.vertices.size(), -1);
  for (int e : live) {
    const int root = find(graph.edges[e].start);
    if (slot[root] < 0) {
      slot[root] = int(comps.size());
      comps.emplace_back();
    }
    comps[slot[root]].push_back(e);
  }
  return comps;
}

// start1 and start2 name the end of each curve at the common vertex, so curves running in opposite
// parameter directions can still match.
bool areCurvesCoincident(const ZaGeCurve2d* c1, bool start1, const ZaGeCurve2d* c2, bool start2,
                         const ZaGeTol& tol) {
  const double e = tol.equalPoint();
  if ((start1 ? lbgStart(c1) : lbgEnd(c1)).distanceTo(start2 ? lbgStart(c2) : lbgEnd(c2)) > e) return false;
  if ((start1 ? lbgEnd(c1) : lbgStart(c1)).distanceTo(start2 ? lbgEnd(c2) : lbgStart(c2)) > e) return false;
  // Equal ends do not suffice: an arc and its chord share both. One inner point of each curve is
  // therefore tested against the other.
  return c2->distanceTo(lbgAt(c1, 0.6283185307179586)) <= e && c1->distanceTo(lbgAt(c2, 0.4487989505128276)) <= e;
}

bool areGeometricallyCoincident(const ZaGeCurve2d* c1, const ZaGeCurve2d* c2, const ZaGeTol& tol) {
  const double e = tol.equalPoint();
  // Only points of c1 are measured against c2, and ends are not compared, so the order of the
  // arguments matters: c1 may cover just a part of c2.
  return c2->distanceTo(lbgAt(c1, 0.3785167823013434)) <= e && c2->distanceTo(lbgAt(c1, 0.6123112205345345)) <= e;
}

namespace {
/// The direction and signed curvature of an edge leaving vertex v.
struct LbgLeaving {
  double angle = 0.0;
  double curvature = 0.0;
};

LbgLeaving lbgLeaving(const LoopGraph& g, int e, int v) {
  const ZaGeCurve2d* c = g.edges[e].source.curve;
  const ZaGeInterval i = curveInterval(c);
  // An edge walked from its end leaves against its parameter, so the tangent has to be negated.
  const bool fromStart = g.edges[e].start == v;
  ZaGeVector2dArray d;
  c->evalPoint(fromStart ? i.lowerBound() : i.upperBound(), 2, d);
  // Without a second derivative, direction and curvature are both reported as zero.
  if (d.length() < 2) return {};
  ZaGeVector2d t = fromStart ? d[0] : -d[0];
  const double len = t.length();
  if (!(len > 0.0)) return {};
  // Walking a curve backwards turns its curvature the other way.
  const double k = d[0].crossProduct(d[1]) / (len * len * len);
  // Positive means bending left as seen when leaving v. A counterclockwise arc of radius 2 gives
  // 0.5 from its start and -0.5 from its end.
  return {std::atan2(t.y, t.x), fromStart ? k : -k};
}

/// How far the walker turns clockwise from the arriving edge to edge k:
/// in (0, 2 pi]; equal tangents are ordered by curvature.
double lbgClockwiseTurn(const LbgLeaving& arr, const LbgLeaving& k, double angTol) {
  constexpr double kTwoPi = 6.283185307179586;
  // Two turns are added so that fmod gets no negative value. Arriving eastwards, the arriving edge
  // leaves v to the west at pi; an edge to the north then has turn pi / 2 and one to the south 3 *
  // pi / 2, so the left one comes first.
  double cw = std::fmod(arr.angle - k.angle + 2.0 * kTwoPi, kTwoPi);
  if (cw > angTol && cw < kTwoPi - angTol) return cw;
  const double dk = arr.curvature - k.curvature;
  const double scale = 1e-9 * (1.0 + std::fabs(arr.curvature) + std::fabs(k.curvature));
  // The tangents agree, so the edge that bends more to the right lies just clockwise and gets a
  // tiny turn. One that bends more to the left gets almost a full turn. atan keeps several such
  // edges in order of curvature.
  if (dk > scale) return std::min(angTol, 1e-9 * std::atan(dk) + 1e-12);
  if (dk < -scale) return kTwoPi - std::min(angTol, 1e-9 * std::atan(-dk) + 1e-12);
  // Neither direction nor curvature tells the edges apart, which counts as a full turn, the last
  // choice.
  return kTwoPi;
}
}  // namespace

namespace {
/// The edges to walk on from vertex v after arriving along `arriving`: the
/// first edge clockwise from it and the edges lying on that one.
bool lbgNextEdges(const LoopGraph& g, int arriving, int v, const ZaGeTol& tol, std::vector<int>& out) {
  const std::vector<int> adj = g.adjacent(v);
  // A dead end. The walk fails here, so removeFreeEnds has to run before it.
  if (adj.size() <= 1) return false;
  // Measured as leaving v, so its direction points back along the way the walker came.
  const LbgLeaving arr = lbgLeaving(g, arriving, v);
  const bool arrStart = g.edges[arriving].start == v;
  int best = -1;
  double bestTurn = 1e300;
  for (int k : adj) {
    if (g.edges[k].start == g.edges[k].end) return false;
    if (k == arriving) continue;
    double turn = lbgClockwiseTurn(arr, lbgLeaving(g, k, v), tol.equalVector());
    if (turn >= 6.283185307179586 &&
        areCurvesCoincident(g.edges[arriving].source.curve, arrStart, g.edges[k].source.curve, g.edges[k].start == v,
                            tol))
      turn = 1e200;  // runs straight back along the arriving edge
    if (turn < bestTurn) bestTurn = turn, best = k;
  }
  // The only ways on lead back along the arriving edge, so all edges at v are offered, that edge
  // included.
  if (best < 0 || bestTurn >= 1e200) {
    out = adj;
    return true;
  }
  const LbgLeaving chosen = lbgLeaving(g, best, v);
  const bool bestStart = g.edges[best].start == v;
  for (int k : adj) {
    if (k == best) {
      out.push_back(k);
      continue;
    }
    const LbgLeaving other = lbgLeaving(g, k, v);
    // Edges lying on the chosen one are equally good for the face, so they are returned too and
    // the caller picks among them.
    if (k != arriving && std::fabs(other.angle - chosen.angle) <= 1e-10 &&
        areCurvesCoincident(g.edges[best].source.curve, bestStart, g.edges[k].source.curve, g.edges[k].start == v,
                            tol))
      out.push_back(k);
  }
  return true;
}

ZaGeExtents2d lbgBox(const ZaGeCurve2d* c) { return c->getGeomExtents(curveInterval(c)); }

/// The edge a probe from a point on some edge towards `p` meets nearest
/// to `p`; used when `p` lies on a curve or between two equally near ones.
bool lbgClosestEdgeInDirection(const LoopGraph& g, const std::vector<int>& edges, const ZaGePoint2d& p,
                               const ZaGeTol& tol, int& result) {
  const double e = tol.equalPoint();
  for (int probeEdge : edges) {
    const ZaGePoint2d q = lbgAt(g.edges[probeEdge].source.curve, 0.43262798971);
    // The probe would be too short to have a direction, so a point on another edge is tried.
    if (q.distanceTo(p) <= e) continue;
    const ZaGeLineSeg2d probe(q, p);
    const ZaGeExtents2d pb = lbgBox(&probe);
    bool valid = true;
    double best = std::numeric_limits<double>::infinity();
    int found = -1;
    for (int k : edges) {
      const ZaGeCurve2d* c = g.edges[k].source.curve;
      if (pb.isDisjoint(lbgBox(c), ZaGeTol(e))) continue;
      ZaGeCurveCurveInt2d x(probe, *c, curveInterval(&probe), curveInterval(c), tol);
      // A probe running along a curve has no single crossing to compare, so it is given up and the
      // next edge supplies a new one.
      if (x.overlapCount() > 0) valid = false;
      for (int n = 0; n < x.numIntPoints(); ++n) {
        // Measured from p and not from the probe's start, since the wanted edge is the last one
        // met on the way to p.
        const double d = x.intPoint(n).distanceTo(p);
        if (d < best) best = d, found = k;
      }
    }
    if (valid && found >= 0) {
      result = found;
      return true;
    }
  }
  return false;
}

ZaResult lbgStartEdge(const LoopGraph& g, const std::vector<int>& edges, const ZaGePoint2d& p, const ZaGeTol& tol,
                      int& start) {
  const double e = tol.equalPoint();
  double best = std::numeric_limits<double>::infinity(), second = best;
  for (int k : edges) {
    const double d = g.edges[k].source.curve->distanceTo(p, tol);
    // With the point on a curve, distance cannot tell which edge to start on, so a probe decides.
    if (d <= e) return lbgClosestEdgeInDirection(g, edges, p, tol, start) ? eOk : ePointIsOnCurve;
    if (d <= best) second = best, best = d, start = k;
  }
  // The two nearest edges differ by less than the tolerance, as happens when the nearest place is
  // a common vertex. With a single edge `second` stays infinite and this does not apply.
  if (e > second - best) return lbgClosestEdgeInDirection(g, edges, p, tol, start) ? eOk : ePointIsOnCurve;
  return start < 0 ? ePointIsOnCurve : eOk;
}
}  // namespace

// The walk needs merged vertices and no free ends. Use the chain only when eOk is returned.
ZaResult createClosestChain(const LoopGraph& g, const std::vector<int>& edges, const ZaGePoint2d& p,
                            const ZaGeTol& tol, Chain& chain) {
  chain.clear();
  if (edges.empty()) return ePointIsOnCurve;
  int edge = -1;
  if (ZaResult r = lbgStartEdge(g, edges, p, tol, edge); r != eOk) return r;
  const ZaGeCurve2d* c = g.edges[edge].source.curve;
  double t = 0.0;
  const ZaGePoint2d f = c->closestPointTo(p, t, nullptr, tol);
  ZaGeVector2dArray d;
  c->evalPoint(t, 1, d);
  if (p.distanceTo(f) < tol.equalPoint() || d.isEmpty()) return ePointIsOnCurve;
  // Chooses the direction that has p on the left. For a tangent (1, 0), a point above the foot
  // gives a positive product and a forward walk; a point below gives a reversed one.
  bool reversed = d[0].crossProduct(p - f) < 0.0;
  // Each edge can be walked once in either direction, so a longer walk is going round without
  // meeting its start.
  for (std::size_t step = 0; step < 2 * edges.size(); ++step) {
    const LoopGraph::Edge& ed = g.edges[edge];
    chain.push_back({edge, reversed, ed.start, ed.end, ed.source});
    const int v = reversed ? ed.start : ed.end;
    std::vector<int> next;
    if (!lbgNextEdges(g, edge, v, tol, next) || next.empty()) {
      chain.clear();
      return eGeneralModelingFailure;
    }
    const EdgeChainElement& first = chain.front();
    for (int k : next)
      if (k == first.edge && (g.edges[k].end == v) == first.reversed) return eOk;
    // Among edges lying on each other, one from the same source curve is preferred, so that
    // addValidContourToResult can join the pieces.
    int pick = next[0];
    for (int k : next)
      if (g.edges[k].source.sourceCurve == ed.source.sourceCurve) {
        pick = k;
        break;
      }
    edge = pick;
    // If the picked edge ends at v, it is walked from its end to its start.
    reversed = g.edges[pick].end == v;
  }
  return eCannotCreateContour;
}

}  // namespace ZaGeLoopsBuilderNamespace
