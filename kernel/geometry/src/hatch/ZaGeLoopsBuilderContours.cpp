// Loops builder: a walked chain turned into result loops. The chain is
// split into simple closed sub-chains, pieces of one input curve are joined
// back into one curve, and what is left of the graph is searched again for
// the contours nested inside.
#include <cmath>
#include <limits>

#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "hatch/ZaGeLoopsBuilderImpl.h"

namespace ZaGeLoopsBuilderNamespace {

namespace {
/// The chain as a closed polygon, each curve sampled in walking order.
std::vector<ZaGePoint2d> lbcPolygon(const Chain& chain, double eps) {
  // Neighbouring curves both contribute their common joint. The zero-length side this makes adds
  // nothing to the area or to the winding number.
  std::vector<ZaGePoint2d> poly;
  for (const EdgeChainElement& el : chain) {
    const ZaGeInterval i = curveInterval(el.source.curve);
    ZaGePoint2dArray pts;
    el.source.curve->getSamplePoints(i.lowerBound(), i.upperBound(), eps, pts, nullptr);
    if (el.reversed)
      for (int k = int(pts.length()) - 1; k >= 0; --k) poly.push_back(pts[k]);
    else
      poly.insert(poly.end(), pts.begin(), pts.end());
  }
  return poly;
}

// Positive for a counterclockwise polygon. The unit square walked that way sums to 2 and gives 1.
double lbcSignedArea(const std::vector<ZaGePoint2d>& poly) {
  double a = 0.0;
  for (std::size_t k = 0, n = poly.size(); k < n; ++k) {
    const ZaGePoint2d& p = poly[k];
    const ZaGePoint2d& q = poly[(k + 1) % n];
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2.0;
}

int lbcWinding(const std::vector<ZaGePoint2d>& poly, const ZaGePoint2d& p) {
  int w = 0;
  for (std::size_t k = 0, n = poly.size(); k < n; ++k) {
    const ZaGePoint2d& a = poly[k];
    const ZaGePoint2d& b = poly[(k + 1) % n];
    const double side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
    // One end of a side counts as on the level of p and the other does not, so a vertex exactly at
    // that height is counted once and not twice.
    if (a.y <= p.y && b.y > p.y && side > 0) ++w;
    if (a.y > p.y && b.y <= p.y && side < 0) --w;
  }
  return w;
}
}  // namespace

double chainDistance(const Chain& chain, const ZaGePoint2d& point, const ZaGeTol& tol) {
  // An empty chain answers infinity, which reads as nowhere near.
  double d = std::numeric_limits<double>::infinity();
  for (const EdgeChainElement& el : chain) d = std::min(d, el.source.curve->distanceTo(point, tol));
  return d;
}

bool isPointInside(const Chain& chain, const ZaGePoint2d& point, const ZaGeTol& tol, bool& inside) {
  // The return value tells whether the question could be answered, and `inside` holds the answer.
  // An empty chain and a point on the chain are both answered with false.
  inside = false;
  if (chain.empty() || chainDistance(chain, point, tol) <= tol.equalPoint()) return true;
  ZaGeExtents2d box;
  for (const EdgeChainElement& el : chain) box.addExt(el.source.curve->getGeomExtents(curveInterval(el.source.curve)));
  const double size = (box.maxPoint() - box.minPoint()).length();
  // A curve without finite extent cannot be sampled into a polygon.
  if (!std::isfinite(size)) return false;
  // Sampling scales with the loop: a diagonal of 100 gives 0.001, and it is never finer than the
  // point tolerance.
  const std::vector<ZaGePoint2d> poly = lbcPolygon(chain, std::max(size * 1e-5, tol.equalPoint()));
  // The loop is read in the direction that bounds the area it encloses.
  const int w = lbcWinding(poly, point) * (lbcSignedArea(poly) > 0.0 ? 1 : -1);
  // After the sign change a clockwise loop around the point also counts as 1. In a figure of
  // eight, the lobe that turns against the total area comes out negative, so outside.
  inside = w > 0;
  return true;
}

void splitChainIntoValidSubchains(const Chain& chain, const ZaGeTol& tol, std::vector<Chain>& subchains) {
  Chain stack;
  for (const EdgeChainElement& x : chain) {
    // Searching from the top finds the shortest closed part first. For edges 1-2, 2-3, 3-2, 2-1
    // the third closes {2-3, 3-2} and is cut out, then the fourth closes {1-2, 2-1}. Elements that
    // never close stay on the stack and are dropped.
    int p = int(stack.size()) - 1;
    while (p >= 0 && stack[p].walkStart() != x.walkEnd()) --p;
    if (p < 0) {
      stack.push_back(x);
      continue;
    }
    // Two edges lying on each other enclose nothing, so they are removed without making a loop.
    if (p == int(stack.size()) - 1 && areGeometricallyCoincident(stack[p].source.curve, x.source.curve, tol)) {
      stack.resize(p);  // x walks straight back along the top element
      continue;
    }
    Chain sub(stack.begin() + p, stack.end());
    sub.push_back(x);
    subchains.push_back(std::move(sub));
    stack.resize(p);
  }
}

void removeChainFromGraph(const Chain& chain, LoopGraph& graph) {
  for (const EdgeChainElement& el : chain) {
    // Other edges that touch the contour go too, not just its own, so what is searched afterwards
    // shares no vertex with it. adjacent returns a copy, which makes removing inside the loop
    // possible.
    for (int e : graph.adjacent(el.walkStart())) graph.removeEdge(e);
    graph.removeEdge(el.edge);
  }
}

namespace {
void lbcAddCurve(const ZaGeCurve2d* curve, bool owned, bool reversed, int index, ResultSink& sink,
                 LoopsBuilder::CurveArray& curves, ZaArray<int>& indices) {
  if (reversed) {
    // A curve that is not owned belongs to the input, so it is copied before being reversed; an
    // owned one is reversed in place.
    ZaGeCurve2d* c = owned ? const_cast<ZaGeCurve2d*>(curve) : static_cast<ZaGeCurve2d*>(curve->copy());
    c->reverseParam();
    if (!owned) owned = true, sink.owned.insert(c);
    curve = c;
  }
  // The result arrays now hold this curve, so it must leave the owned set.
  if (owned) sink.owned.erase(curve);
  curves.append(curve);
  indices.append(index);
}

bool lbcAbuts(double a, double b) { return std::fabs(a - b) <= 1e-10; }

bool lbcSame(const ZaGePoint2d& p, const ZaGePoint2d& q) {
  // The tolerance grows with the coordinates: 1e-9 at the origin, about 1e-6 at (1000, 0).
  return p.distanceTo(q) <= 1e-9 * (1.0 + std::fabs(p.x) + std::fabs(p.y));
}

/// Whether a piece still runs on its source curve, so that it can be
/// joined with its neighbours by parameter; a re-fitted piece does not.
bool lbcOnSource(const CurveWithInfo& x) {
  // A record that is the whole source curve has nothing to be joined to, and a bridge has no
  // source.
  if (!x.sourceCurve || x.sourceCurve == x.curve) return false;
  const ZaGeInterval i = curveInterval(x.curve);
  return lbcSame(x.curve->evalPoint(i.lowerBound()), x.sourceCurve->evalPoint(i.lowerBound())) &&
         lbcSame(x.curve->evalPoint(i.upperBound()), x.sourceCurve->evalPoint(i.upperBound()));
}
}  // namespace

void addValidContourToResult(const Chain& sub, ResultSink& sink) {
  LoopsBuilder::CurveArray curves;
  // Runs parallel to the curves: entry k is the source index of curve k.
  ZaArray<int> indices;
  int last = int(sub.size()) - 1;
  for (int b = 0; b <= last;) {
    const CurveWithInfo& x = sub[b].source;
    const bool r = sub[b].reversed;
    if (!lbcOnSource(x)) {
      // A curve that is its own source belongs to the input; a piece or a bridge is owned.
      lbcAddCurve(x.curve, x.sourceCurve != x.curve, r, x.sourceIndex, sink, curves, indices);
      ++b;
      continue;
    }
    const ZaGeInterval ci = curveInterval(x.curve);
    double lo = ci.lowerBound(), hi = ci.upperBound();
    int q = b;
    for (int i = b + 1; i <= last; ++i) {
      const ZaGeInterval ii = curveInterval(sub[i].source.curve);
      if (sub[i].source.sourceCurve != x.sourceCurve || sub[i].reversed != r || !lbcOnSource(sub[i].source)) break;
      // Walked forward, the next piece starts where this range ends; walked in reverse, it ends
      // where this range starts. Both [0, 2], [2, 5] forward and [2, 5], [0, 2] reversed become
      // [0, 5].
      if (!r && lbcAbuts(hi, ii.lowerBound())) hi = ii.upperBound();
      else if (r && lbcAbuts(lo, ii.upperBound())) lo = ii.lowerBound();
      else break;
      q = i;
    }
    // A closed sub-chain may begin in the middle of a curve, so the first run is also extended
    // backwards from the tail. Lowering `last` keeps those tail pieces from being added a second
    // time.
    if (b == 0 && q < last) {
      int j = last;
      for (; j > q; --j) {
        const ZaGeInterval ii = curveInterval(sub[j].source.curve);
        if (sub[j].source.sourceCurve != x.sourceCurve || sub[j].reversed != r || !lbcOnSource(sub[j].source)) break;
        if (!r && lbcAbuts(lo, ii.upperBound())) lo = ii.lowerBound();
        else if (r && lbcAbuts(hi, ii.lowerBound())) hi = ii.upperBound();
        else break;
      }
      last = j;
    }
    const ZaGeInterval si = curveInterval(x.sourceCurve);
    // Fully covered forward, the input curve itself goes into the result, without a copy.
    if (!r && lo == si.lowerBound() && hi == si.upperBound()) {
      lbcAddCurve(x.sourceCurve, false, false, x.sourceIndex, sink, curves, indices);
    } else if (lo == ci.lowerBound() && hi == ci.upperBound()) {
      lbcAddCurve(x.curve, true, r, x.sourceIndex, sink, curves, indices);
    } else {
      // The joined range is wider than any single piece, so a new curve is made. It goes straight
      // to the result and never enters the owned set.
      ZaGeCurve2d* c = copyWithInterval(x.curve, lo, hi);
      if (r) c->reverseParam();
      curves.append(c);
      indices.append(x.sourceIndex);
    }
    b = q + 1;
  }
  sink.loops.append(curves);
  sink.indices.append(indices);
}

namespace {
/// Maximum nesting followed; deeper contours are left out.
constexpr int kLbcMaxDepth = 256;

// Removes at most one edge, the first found close to the loop added last. The loop list must not
// be empty, which the caller checks.
void lbcDropEdgeNearLastLoop(LoopGraph& graph, const std::vector<int>& edges, const ContourSettings& s,
                             ResultSink& sink) {
  const double d = std::max(s.tol.equalPoint(), s.gapTol);
  const LoopsBuilder::CurveArray& loop = sink.loops.last();
  for (int e : edges)
    for (const ZaGeCurve2d* c : loop)
      if (graph.edges[e].alive && c->distanceTo(*graph.edges[e].source.curve, s.tol) < d) {
        graph.removeEdge(e);
        return;
      }
}
}  // namespace

ZaResult getResultContours(const Chain& chain, const std::vector<int>& component, LoopGraph& graph,
                           const ContourSettings& s, ResultSink& sink, int depth) {
  // The chain carries its own records, so it can still be split and added after its edges are gone
  // from the graph.
  removeChainFromGraph(chain, graph);
  std::vector<Chain> subs;
  splitChainIntoValidSubchains(chain, s.tol, subs);
  for (const Chain& sub : subs) addValidContourToResult(sub, sink);
  // Without recursion only the loops of this one chain are reported.
  if (!s.recurse || depth >= kLbcMaxDepth) return eOk;
  if (s.useCurveMovements && s.gapTol > 0.0 && !sink.loops.isEmpty())
    lbcDropEdgeNearLastLoop(graph, component, s, sink);
  // The other components have no free ends left, so this touches only
  // what the chain's removal left of this one.
  removeFreeEnds(graph);
  // `component` still lists edges that have since been removed; the split skips those.
  for (const std::vector<int>& comp : splitIntoComponents(graph, &component)) {
    Chain inner;
    // The same point is used at every depth. A failure ends the search, but loops already added
    // stay in the sink.
    if (ZaResult r = createClosestChain(graph, comp, s.point, s.tol, inner); r != eOk) return r;
    if (ZaResult r = getResultContours(inner, comp, graph, s, sink, depth + 1); r != eOk) return r;
  }
  return eOk;
}

}  // namespace ZaGeLoopsBuilderNamespace
