// Loops builder driver: prepares and cuts the curves, builds and cleans the
// graph, picks the chain that encloses the point nearest to it as the outer
// contour and collects the islands (and, when asked, what lies nested in
// them). Ownership of the curves the builder makes is kept in one set.
#include "geometry/hatch/ZaGeLoopsBuilder.h"

#include <limits>

#include "geometry/curves/ZaGeCurve2d.h"
#include "hatch/ZaGeLoopsBuilderImpl.h"

namespace ZaGeLoopsBuilderNamespace {

LoopsBuilder::LoopsBuilder() = default;

// Also deletes result curves the builder made, unless releaseResult has handed them over. An
// exception must not leave a destructor, hence the catch.
LoopsBuilder::~LoopsBuilder() {
  try {
    cleanMemory();
  } catch (...) {
  }
}

// Copies the pointers only; the curves stay the caller's and have to live as long as the builder
// uses them.
LoopsBuilder& LoopsBuilder::setInputCurves(const CurveArray& curves) {
  m_inputCurves = curves;
  return *this;
}
LoopsBuilder& LoopsBuilder::setInputPoint(const ZaGePoint2d& point) {
  m_inputPoint = point;
  return *this;
}
LoopsBuilder& LoopsBuilder::setTolerance(const ZaGeTol& tol) {
  m_tolerance = tol;
  return *this;
}
LoopsBuilder& LoopsBuilder::setGapTolerance(double gap) {
  m_gapTolerance = gap;
  return *this;
}
LoopsBuilder& LoopsBuilder::setGetInnerRegions(bool on) {
  m_getInnerRegions = on;
  return *this;
}
LoopsBuilder& LoopsBuilder::setForceGapClosing(bool on) {
  m_forceGapClosing = on;
  return *this;
}
LoopsBuilder& LoopsBuilder::setUseCurveMovements(bool on) {
  m_useCurveMovements = on;
  return *this;
}
LoopsBuilder& LoopsBuilder::setRemoveDegenerateAngles(bool on) {
  m_removeDegenerateAngles = on;
  return *this;
}
LoopsBuilder& LoopsBuilder::setHealGraph(bool on) {
  m_healGraph = on;
  return *this;
}

// Tries without gap closing first and repeats with it only on failure, and only if the gap
// tolerance exceeds the point tolerance. runInternal clears earlier results, so the second try
// starts afresh. Exceptions become an error code.
ZaResult LoopsBuilder::run() {
  try {
    if (m_forceGapClosing) return runInternal(true);
    const ZaResult r = runInternal(false);
    if (r != eOk && m_gapTolerance > m_tolerance.equalPoint()) return runInternal(true);
    return r;
  } catch (...) {
    return eGeneralModelingFailure;
  }
}

// Passes the result curves that the builder made to the caller: they leave m_ownedCurves, so
// neither the next run nor the destructor deletes them. Owned curves outside the result stay with
// the builder.
void LoopsBuilder::releaseResult(ZaArray<CurveArray>& loops, ZaArray<ZaArray<int>>& indices) {
  m_resultToDelete = nullptr;
  loops = m_resultLoops;
  indices = m_resultIndices;
  m_resultLoops = ZaArray<CurveArray>();
  m_resultIndices = ZaArray<ZaArray<int>>();
  for (const CurveArray& loop : loops)
    for (const ZaGeCurve2d* c : loop) m_ownedCurves.erase(c);
}

void LoopsBuilder::cleanMemory() {
  if (m_resultToDelete != nullptr) {
    // Input curves are the caller's; every other curve is deleted once.
    std::unordered_set<const ZaGeCurve2d*> gone;
    for (int l = 0; l < int(m_resultLoops.length()); ++l) {
      for (int k = 0; k < int(m_resultLoops[l].length()); ++k) {
        const ZaGeCurve2d* c = m_resultLoops[l][k];
        const int i = m_resultIndices[l][k];
        if (c == nullptr || (i >= 0 && i < int(m_inputCurves.length()) && m_inputCurves[i] == c)) continue;
        // Owned curves are left to the loop at the end, and gone catches a curve that appears in
        // several loops; either would otherwise be deleted twice.
        if (gone.insert(c).second && m_ownedCurves.count(c) == 0) delete c;
      }
    }
  }
  // After a release this makes the next result the builder's to delete again.
  m_resultToDelete = &m_resultLoops;
  m_resultLoops = ZaArray<CurveArray>();
  m_resultIndices = ZaArray<ZaArray<int>>();
  for (const ZaGeCurve2d* c : m_ownedCurves) delete c;
  m_ownedCurves.clear();
}

namespace {
/// The graph's connected components with the chain walked in each.
struct LbdComponents {
  // The three vectors share one index, that of the component.
  std::vector<std::vector<int>> edges;
  std::vector<Chain> chains;
  std::vector<char> encloses;
};

// One vertex stands for the whole component in the inside tests. The component must have at least
// one edge.
int lbdFirstVertex(const LoopGraph& g, const std::vector<int>& comp) { return g.edges[comp.front()].start; }

bool lbdVertexInside(const LoopGraph& g, int v, const Chain& chain, const ZaGeTol& tol) {
  bool inside = false;
  // A test that fails counts as outside.
  return isPointInside(chain, g.vertices[v].source.point, tol, inside) && inside;
}

ZaResult lbdWalkComponents(LoopGraph& g, const ZaGePoint2d& p, const ZaGeTol& tol, LbdComponents& c) {
  c.edges = splitIntoComponents(g);
  if (c.edges.empty()) return eNoOuterContour;
  c.chains.resize(c.edges.size());
  for (std::size_t k = 0; k < c.edges.size(); ++k)
    if (ZaResult r = createClosestChain(g, c.edges[k], p, tol, c.chains[k]); r != eOk) return r;
  for (const Chain& chain : c.chains) {
    bool inside = false;
    // Here a failed test ends the run, since the choice of the outer contour depends on the
    // answer.
    if (!isPointInside(chain, p, tol, inside)) return eGeneralModelingFailure;
    c.encloses.push_back(inside ? 1 : 0);
  }
  return eOk;
}

// Of the chains around the point the nearest wins: at distances 1 and 5 the first is taken, and on
// a tie the earlier one. Returns -1 when none encloses the point.
int lbdOuterIndex(const LbdComponents& c, const ZaGePoint2d& p, const ZaGeTol& tol) {
  int outer = -1;
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t k = 0; k < c.chains.size(); ++k) {
    if (!c.encloses[k]) continue;
    const double d = chainDistance(c.chains[k], p, tol);
    if (outer < 0 || d < best) best = d, outer = int(k);
  }
  return outer;
}

ZaResult lbdAddOuterContour(const Chain& chain, LoopGraph& graph, const ContourSettings& s, ResultSink& sink,
                            Chain& outerContour) {
  // The chain's edges are taken out first, so that the later search for inner regions sees only
  // what is left of the component.
  removeChainFromGraph(chain, graph);
  std::vector<Chain> subs;
  splitChainIntoValidSubchains(chain, s.tol, subs);
  if (subs.empty()) return eOk;
  std::size_t pick = subs.size();
  // A lone part is taken without a test; of several, the first one that holds the point becomes
  // the outer contour. It goes to the sink before the others.
  for (std::size_t k = 0; k < subs.size() && pick == subs.size(); ++k) {
    bool inside = false;
    if (subs.size() == 1 || (isPointInside(subs[k], s.point, s.tol, inside) && inside)) pick = k;
  }
  if (pick == subs.size()) return eGeneralModelingFailure;
  outerContour = subs[pick];
  addValidContourToResult(subs[pick], sink);
  for (std::size_t k = 0; k < subs.size(); ++k)
    if (k != pick) addValidContourToResult(subs[k], sink);
  return eOk;
}

/// The components around which the point lies outside, nested ones left
/// out unless inner regions are asked for (`s.recurse`).
ZaResult lbdAddIslands(const LbdComponents& comps, int outer, const Chain& outerContour, LoopGraph& graph,
                       const ContourSettings& s, ResultSink& sink) {
  const std::size_t n = comps.chains.size();
  std::vector<char> candidate(n);
  for (std::size_t k = 0; k < n; ++k) candidate[k] = int(k) != outer && !comps.encloses[k];
  if (!s.recurse) {
    for (std::size_t k = 0; k < n; ++k) {
      if (int(k) == outer) continue;
      const int v = lbdFirstVertex(graph, comps.edges[k]);
      // The order of scanning does not matter: with C in B and B in A, C is still found in A after
      // B has been struck out.
      for (std::size_t l = 0; l < n; ++l)
        if (l != k && candidate[l] && lbdVertexInside(graph, v, comps.chains[l], s.tol)) {
          candidate[k] = 0;
          break;
        }
    }
  }
  for (std::size_t k = 0; k < n; ++k) {
    // An island must also lie inside the outer contour; components elsewhere among the input are
    // passed over.
    if (!candidate[k] || !lbdVertexInside(graph, lbdFirstVertex(graph, comps.edges[k]), outerContour, s.tol))
      continue;
    if (ZaResult r = getResultContours(comps.chains[k], comps.edges[k], graph, s, sink, 1); r != eOk) return r;
  }
  return eOk;
}

/// Bridges across the gaps lengthening left open, and the pieces cut again
/// where the bridges cross.
bool lbdBridgeGaps(const std::vector<CurveWithInfo>& records, const SplitInfo& split, double g, const ZaGeTol& tol,
                   OwnedCurves& owned, std::vector<CurveWithInfo>& pieces) {
  std::vector<CurveWithInfo> flat = pieces;
  addAuxiliaryConnections(records, pieces, split, tol.equalPoint(), g, owned, flat);
  // No bridge was added, so the pieces stand as they were cut. Otherwise everything is cut anew
  // with the bridges included, because they may cross other pieces.
  if (flat.size() == pieces.size()) return true;
  pieces.clear();
  return splitAllCurves(flat, tol, owned, pieces);
}

}  // namespace

ZaResult LoopsBuilder::runInternal(bool closeGaps) {
  // The previous run's curves and results go before anything new is made, as both runs use the
  // same members.
  cleanMemory();
  // A gap of zero also keeps the bridging step below from running.
  const double g = closeGaps ? m_gapTolerance : 0.0;
  if (m_inputCurves.isEmpty() || !validateLoopGraphInput(m_inputCurves)) return eInvalidInput;
  const std::vector<CurveWithInfo> records = getCurvesWithInfo(m_inputCurves, g, m_useCurveMovements, m_ownedCurves);
  std::vector<CurveWithInfo> pieces;
  SplitInfo split;
  if (records.empty() || !splitAllCurves(records, m_tolerance, m_ownedCurves, pieces, &split)) return eInvalidInput;
  if (g > 0.0 && m_useCurveMovements && !lbdBridgeGaps(records, split, g, m_tolerance, m_ownedCurves, pieces)) return eInvalidInput;
  LoopGraph graph;
  addCurvesToGraph(pieces, m_tolerance, graph, m_ownedCurves);
  // Vertices are merged before free ends are removed; ends that meet only within tolerance would
  // otherwise look free and lose their edges.
  mergeCloseVertices(m_tolerance, graph);
  removeFreeEnds(graph);
  if (m_useCurveMovements && m_removeDegenerateAngles) removeDegenerateAngles(m_tolerance, graph, m_ownedCurves);
  if (m_useCurveMovements && m_healGraph) healGraph(m_tolerance, graph, m_ownedCurves);
  LbdComponents comps;
  if (ZaResult r = lbdWalkComponents(graph, m_inputPoint, m_tolerance, comps); r != eOk) return r;
  const int outer = lbdOuterIndex(comps, m_inputPoint, m_tolerance);
  if (outer < 0) return eNoOuterContour;
  // The sink writes straight into the members, so an error return below can leave a partial result
  // there until the next cleanMemory.
  ResultSink sink{m_resultLoops, m_resultIndices, m_ownedCurves};
  ContourSettings s{m_inputPoint, m_tolerance, m_gapTolerance, true, m_useCurveMovements};
  Chain outerContour;
  if (ZaResult r = lbdAddOuterContour(comps.chains[outer], graph, s, sink, outerContour); r != eOk) return r;
  if (m_getInnerRegions) {
    // What remains of the outer component once its chain is gone is split again, and the parts
    // inside the contour are walked as inner regions.
    for (const std::vector<int>& comp : splitIntoComponents(graph, &comps.edges[outer])) {
      if (!lbdVertexInside(graph, lbdFirstVertex(graph, comp), outerContour, m_tolerance)) continue;
      removeFreeEnds(graph);
      Chain chain;
      if (ZaResult r = createClosestChain(graph, comp, m_inputPoint, m_tolerance, chain); r != eOk) return r;
      if (ZaResult r = getResultContours(chain, comp, graph, s, sink, 1); r != eOk) return r;
    }
  }
  // For the separate islands, the search for nested contours follows the caller's choice; when it
  // is off, lbdAddIslands also leaves out islands within islands.
  s.recurse = m_getInnerRegions;
  return lbdAddIslands(comps, outer, outerContour, graph, s, sink);
}

}  // namespace ZaGeLoopsBuilderNamespace
