// Loops builder graph repairs: spikes (an edge running out and back along
// another) and fans of overlapping edges replaced by the segments joining
// their far ends, and edge curves re-fitted to vertices that merging moved.
#include <cmath>

#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "hatch/ZaGeLoopsBuilderImpl.h"
#include "geometry/basics/ZaGeVector2d.h"

namespace ZaGeLoopsBuilderNamespace {

bool isContained(const ZaGeCurve2d* c1, const ZaGeCurve2d* c2, const ZaGeTol& tol) {
  const ZaGeInterval i = curveInterval(c1);
  for (double f : {0.0, 0.3785167823013434, 0.6123112205345345, 1.0})
    if (!(c2->distanceTo(c1->evalPoint(i.eval(f)), ZaGeContext::gTol) <= tol.equalPoint())) return false;
  return true;
}

namespace {
void lbrAddSegment(LoopGraph& g, int from, int to, OwnedCurves& owned) {
  auto* seg = new ZaGeLineSeg2d(g.vertices[from].source.point, g.vertices[to].source.point);
  owned.insert(seg);
  g.addEdge(from, to, {seg, nullptr, -1});
}

const ZaGeCurve2d* lbrCurve(const LoopGraph& g, int e) { return g.edges[e].source.curve; }

bool lbrEitherContained(const LoopGraph& g, int a, int b, const ZaGeTol& tol) {
  return isContained(lbrCurve(g, a), lbrCurve(g, b), tol) || isContained(lbrCurve(g, b), lbrCurve(g, a), tol);
}

/// A vertex of degree 2: two edges back to one vertex lying on each other
/// go; a spike becomes the segment between its far ends.
bool lbrDegreeTwo(LoopGraph& g, int v, const std::vector<int>& adj, const ZaGeTol& tol, OwnedCurves& owned) {
  const int a = adj[0], b = adj[1];
  const int oa = g.otherVertex(a, v), ob = g.otherVertex(b, v);
  if (oa == ob) {
    if (!areGeometricallyCoincident(lbrCurve(g, a), lbrCurve(g, b), tol)) return false;
    g.removeEdge(a);
    g.removeEdge(b);
    return true;
  }
  if (!lbrEitherContained(g, a, b, tol)) return false;
  g.removeEdge(a);
  g.removeEdge(b);
  lbrAddSegment(g, oa, ob, owned);
  return true;
}

/// A vertex whose edges all lie on one another: its edges give way to the
/// segments joining their far ends pairwise.
bool lbrFan(LoopGraph& g, int v, const std::vector<int>& adj, const ZaGeTol& tol, OwnedCurves& owned) {
  for (std::size_t i = 0; i < adj.size(); ++i)
    for (std::size_t j = i + 1; j < adj.size(); ++j)
      if (!lbrEitherContained(g, adj[i], adj[j], tol)) return false;
  for (std::size_t i = 0; i < adj.size(); ++i)
    for (std::size_t j = i + 1; j < adj.size(); ++j) {
      const int fi = g.otherVertex(adj[i], v), fj = g.otherVertex(adj[j], v);
      if (fi != fj) lbrAddSegment(g, fi, fj, owned);
    }
  for (int e : adj) g.removeEdge(e);
  return true;
}
}  // namespace

void removeDegenerateAngles(const ZaGeTol& tol, LoopGraph& g, OwnedCurves& owned) {
  // Every change removes the edges at one vertex; the pass count is capped
  // all the same, since fans add segments.
  const std::size_t maxPasses = g.edges.size() + 16;
  bool changed = true;
  for (std::size_t pass = 0; changed && pass < maxPasses; ++pass) {
    changed = false;
    for (int v = 0; v < int(g.vertices.size()); ++v) {
      if (!g.vertices[v].alive) continue;
      const std::vector<int> adj = g.adjacent(v);
      if (adj.size() == 2) changed = lbrDegreeTwo(g, v, adj, tol, owned) || changed;
      else if (adj.size() >= 3) changed = lbrFan(g, v, adj, tol, owned) || changed;
    }
  }
}

ZaGeCurve2d* healCurve(const ZaGeCurve2d* curve, const ZaGePoint2d& p0, const ZaGePoint2d& p1) {
  if (curve->type() == ZaGe::kLineSeg2d) return new ZaGeLineSeg2d(p0, p1);
  if (curve->type() != ZaGe::kCircArc2d) return static_cast<ZaGeCurve2d*>(curve->copy());
  ZaGeVector2dArray d;
  curve->evalPoint(curveInterval(curve).lowerBound(), 1, d);
  if (ZaGeCurve2d* arc = d.isEmpty() ? nullptr : createConnectiveArc(p0, d[0], p1)) return arc;
  return new ZaGeLineSeg2d(p0, p1);
}

void healGraph(const ZaGeTol& tol, LoopGraph& g, OwnedCurves& owned) {
  const double h = 0.001 * tol.equalPoint();
  for (LoopGraph::Edge& e : g.edges) {
    if (!e.alive) continue;
    const ZaGeInterval i = curveInterval(e.source.curve);
    const ZaGePoint2d& p0 = g.vertices[e.start].source.point;
    const ZaGePoint2d& p1 = g.vertices[e.end].source.point;
    if (!(e.source.curve->evalPoint(i.lowerBound()).distanceTo(p0) > h ||
          e.source.curve->evalPoint(i.upperBound()).distanceTo(p1) > h))
      continue;
    ZaGeCurve2d* healed = healCurve(e.source.curve, p0, p1);
    owned.insert(healed);
    e.source.curve = healed;
  }
}

}  // namespace ZaGeLoopsBuilderNamespace
