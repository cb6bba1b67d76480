// Working parts of the loops builder: the loops graph (vertices at curve
// ends, edges over curve pieces), the curve preparation and splitting, the
// chain walk and the result contours.
#pragma once

#include <cstddef>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

#include "geometry/hatch/ZaGeLoopsBuilder.h"

class ZaGeInterval;
class ZaGeVector2d;

namespace ZaGeLoopsBuilderNamespace {

using OwnedCurves = std::unordered_set<const ZaGeCurve2d*>;

/// A graph over indices: removed edges and vertices stay in their slots,
/// marked dead, so indices held by chains stay valid.
struct LoopGraph {
  struct Vertex {
    LoopGraphVertexSource source;
    std::vector<int> edges;  // live and dead; `adjacent` filters
    bool alive = true;
  };
  struct Edge {
    CurveWithInfo source;
    int start = -1, end = -1;
    bool alive = true;
  };
  std::vector<Vertex> vertices;
  std::vector<Edge> edges;

  int addVertex(const ZaGePoint2d& p);
  int addEdge(int start, int end, const CurveWithInfo& rec);
  void removeEdge(int e);
  std::vector<int> adjacent(int v) const;
  int otherVertex(int e, int v) const { return edges[e].start == v ? edges[e].end : edges[e].start; }
  std::vector<int> liveEdges() const;
};

/// One step of a walk: the edge and whether it runs from its end vertex to
/// its start vertex. The vertices and the record are copied so that a
/// chain outlives the removal of its edges.
struct EdgeChainElement {
  int edge = -1;
  bool reversed = false;
  int start = -1, end = -1;  // the edge's own start and end vertex
  CurveWithInfo source;
  int walkStart() const { return reversed ? end : start; }
  int walkEnd() const { return reversed ? start : end; }
};
using Chain = std::vector<EdgeChainElement>;

// ---- curve preparation and splitting ----
bool validateLoopGraphInput(const LoopsBuilder::CurveArray& curves);
bool canCurveBeElongated(const ZaGeCurve2d* curve, bool ellipses);
/// The working records of the positive-length input curves, lengthened by
/// `g` (copies) or given tangent segments at their ends when they cannot
/// be lengthened. With curve `movements` elliptical arcs are lengthened too
/// and a curve's record comes before its segments; without, in the older
/// order, it lies between them.
std::vector<CurveWithInfo> getCurvesWithInfo(const LoopsBuilder::CurveArray& curves, double g, bool movements,
                                             OwnedCurves& owned);
/// What a cutting pass found besides the pieces: where each record's pieces
/// begin (one entry more than records) and the record pairs (i < j) that
/// meet.
struct SplitInfo {
  std::vector<std::size_t> firstPiece;
  std::set<std::pair<int, int>> meets;
};
/// Every record cut where it meets another record or itself; false when a
/// self-intersection search fails.
bool splitAllCurves(const std::vector<CurveWithInfo>& records, const ZaGeTol& tol, OwnedCurves& owned,
                    std::vector<CurveWithInfo>& pieces, SplitInfo* info = nullptr);
/// `t` moved by a turn towards the interval when it lies below or above it.
void moveToPeriodicInterval(double& t, const ZaGeInterval& i);
/// The circular arc from `p` leaving in direction `d` and ending at `q`;
/// null when `d` or the chord is too short or the two are parallel.
ZaGeCurve2d* createConnectiveArc(const ZaGePoint2d& p, const ZaGeVector2d& d, const ZaGePoint2d& q);
/// Whether a bridging curve stays within `g` of the two curves it joins
/// (an arc bridge next to an arc lying on that arc's circle).
bool isAuxiliaryCurveClose(const ZaGeCurve2d* c1, const ZaGeCurve2d* c2, const ZaGeCurve2d* bridge, double g);
/// Bridging records appended to `flat` for every pair of records closer
/// than `g` that does not meet; `pieces` and `info` are the cutting pass
/// over `records`.
void addAuxiliaryConnections(const std::vector<CurveWithInfo>& records, const std::vector<CurveWithInfo>& pieces,
                             const SplitInfo& info, double e, double g, OwnedCurves& owned,
                             std::vector<CurveWithInfo>& flat);
ZaGeCurve2d* copyWithInterval(const ZaGeCurve2d* curve, double lo, double hi);
ZaGeInterval curveInterval(const ZaGeCurve2d* curve);

// ---- graph and chains ----
void addCurvesToGraph(const std::vector<CurveWithInfo>& records, const ZaGeTol& tol, LoopGraph& graph,
                      OwnedCurves& owned);
void mergeCloseVertices(const ZaGeTol& tol, LoopGraph& graph);
void removeFreeEnds(LoopGraph& graph);
/// The live edges (of `subset` when given) grouped by connected component.
std::vector<std::vector<int>> splitIntoComponents(const LoopGraph& graph, const std::vector<int>* subset = nullptr);
ZaResult createClosestChain(const LoopGraph& graph, const std::vector<int>& edges, const ZaGePoint2d& point,
                            const ZaGeTol& tol, Chain& chain);
/// Whether `c1` lies on `c2` (its ends and two inner points within tol).
bool isContained(const ZaGeCurve2d* c1, const ZaGeCurve2d* c2, const ZaGeTol& tol);
/// Spikes and fans of overlapping edges replaced by joining segments.
void removeDegenerateAngles(const ZaGeTol& tol, LoopGraph& graph, OwnedCurves& owned);
/// Edge curves whose ends left their vertices by more than a thousandth
/// of the tolerance re-fitted to them (segments, arcs; other kinds copied).
void healGraph(const ZaGeTol& tol, LoopGraph& graph, OwnedCurves& owned);
ZaGeCurve2d* healCurve(const ZaGeCurve2d* curve, const ZaGePoint2d& p0, const ZaGePoint2d& p1);
bool areGeometricallyCoincident(const ZaGeCurve2d* c1, const ZaGeCurve2d* c2, const ZaGeTol& tol);
bool areCurvesCoincident(const ZaGeCurve2d* c1, bool start1, const ZaGeCurve2d* c2, bool start2,
                         const ZaGeTol& tol);

// ---- result contours ----
bool isPointInside(const Chain& chain, const ZaGePoint2d& point, const ZaGeTol& tol, bool& inside);
double chainDistance(const Chain& chain, const ZaGePoint2d& point, const ZaGeTol& tol);
void splitChainIntoValidSubchains(const Chain& chain, const ZaGeTol& tol, std::vector<Chain>& subchains);
void removeChainFromGraph(const Chain& chain, LoopGraph& graph);

/// Where result loops go: the builder's arrays and owned-curve set.
struct ResultSink {
  ZaArray<LoopsBuilder::CurveArray>& loops;
  ZaArray<ZaArray<int>>& indices;
  OwnedCurves& owned;
};
void addValidContourToResult(const Chain& subchain, ResultSink& sink);

struct ContourSettings {
  ZaGePoint2d point;
  ZaGeTol tol;
  double gapTol = 0.0;
  bool recurse = false;
  bool useCurveMovements = false;
};
/// Adds the chain's contours; with `recurse`, also those nested in what
/// is left of the component `component` (edge indices).
ZaResult getResultContours(const Chain& chain, const std::vector<int>& component, LoopGraph& graph,
                           const ContourSettings& s, ResultSink& sink, int depth);

}  // namespace ZaGeLoopsBuilderNamespace
