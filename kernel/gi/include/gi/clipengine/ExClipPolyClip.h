// The clipping engine's scan-beam polygon clipper: a Vatti sweep over double
// coordinates that compares them within a tolerance and carries every
// vertex's z and attributes to the output; boolean operations of subject and
// clip contours under four fill rules, and the cleaning of contours.
#pragma once

#include <deque>
#include <memory>
#include <queue>
#include <vector>

#include "gi/clipengine/ExClipContext.h"
#include "gi/clipengine/ExClipPolyTree.h"
#include "gi/clipengine/ExClipShape.h"

namespace ExClip {

enum PolyType { Subject = 0, Clip = 1 };
enum ClipType { Intersection = 0, Union = 1, Difference = 2, Xor = 3 };
enum PolyFillType { EvenOdd = 0, NonZero = 1, Positive = 2, Negative = 3 };

/// Coordinate tolerance, twice it, the tolerance of cross products and the
/// coordinate tolerance clamped to [1e-10, 0.001]; `tolOut` publishes `tol`.
struct Tolerance {
  double tol = 1e-10;
  double tol2 = 2e-10;
  double crossTol = 8e-10;
  double clampedTol = 1e-10;
  double* tolOut = nullptr;
  /// Derives the record from the magnitude `m` of the coordinates: the
  /// context tolerance of m as `override` changes it, times `factor`.
  void set(double m, const ClipContext* ctx, const TolOverride& override, double factor);
};

/// One vertex of an added path as an edge to the next vertex.
struct ClipEdge {
  ClipPoint bot, curr, top, delta;
  double dx = 0.0;
  int polyType = Subject;
  int side = 0;  // 1 left, 2 right
  int windDelta = 0, windCount = 0, windCount2 = 0;
  int outIndex = -1;  // -2: the skip edge of an open path
  ClipEdge* next = nullptr;
  ClipEdge* prev = nullptr;
  ClipEdge* nextInBound = nullptr;
  ClipEdge* nextInAEL = nullptr;
  ClipEdge* prevInAEL = nullptr;
  ClipEdge* nextInSEL = nullptr;
  ClipEdge* prevInSEL = nullptr;
};

struct LocalMinimum {
  double y = 0.0;
  ClipEdge* leftBound = nullptr;
  ClipEdge* rightBound = nullptr;
};

struct OutPt {
  int index = 0;
  bool touches = false;  // another point of its ring coincides with it
  ClipPoint pt;
  OutPt* next = nullptr;
  OutPt* prev = nullptr;
};

struct OutRec {
  int index = 0;
  bool isHole = false, isOpen = false;
  OutRec* firstLeft = nullptr;
  PolyNodeElem* polyNode = nullptr;
  OutPt* points = nullptr;
  OutPt* bottomPoint = nullptr;
};

struct Join {
  OutPt* outPt1 = nullptr;
  OutPt* outPt2 = nullptr;
  ClipPoint offPt;
};

struct IntersectNode {
  ClipEdge* edge1 = nullptr;
  ClipEdge* edge2 = nullptr;
  ClipPoint pt;
};

/// Smallest x, smallest y, largest x, largest y.
struct ClipRect {
  double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
};

class PolyClipBase;

/// Prepared edges and local minima of a clipper's input kept by the caller,
/// so that a clip polygon is built once and attached to many runs.
class PolyClipData {
 public:
  PolyClipData() = default;
  PolyClipData(const PolyClipData&) = delete;
  PolyClipData& operator=(const PolyClipData&) = delete;
  bool isEmpty() const { return m_edgeLists.empty() && m_minima.empty(); }
  double tol = 1e-10, tol2 = 2e-10, crossTol = 8e-10, clampedTol = 1e-10;
  double* tolOut = nullptr;

 private:
  friend class PolyClipBase;
  struct EdgeList {
    std::unique_ptr<ClipEdge[]> edges;
    int polyType;
  };
  std::vector<EdgeList> m_edgeLists;
  std::vector<LocalMinimum> m_minima;
};

/// The input half of the clipper: paths trimmed, turned into edges and
/// grouped into bounds rising from local minima. y is the scan direction:
/// an edge's bottom is its end of greater y.
class PolyClipBase {
 public:
  explicit PolyClipBase(ClipContext* context) : m_context(context) {}
  virtual ~PolyClipBase() = default;
  PolyClipBase(const PolyClipBase&) = delete;
  PolyClipBase& operator=(const PolyClipBase&) = delete;

  /// True when the path gave at least one local minimum; false when it was
  /// dropped (too few distinct vertices, or flat and closed). An open clip
  /// path throws "Open paths must be a subject.".
  bool addPath(const PolygonChain& path, PolyType type, bool closed);
  bool addPaths(const PolygonChainChain& paths, PolyType type, bool closed);
  /// Drops every local minimum and edge list of paths of `type`.
  void removePaths(PolyType type);
  /// Drops all input; tolerance and options stay.
  virtual void clear();
  void resetTolerance();
  /// Moves the data's edges and minima behind the clipper's own (the data
  /// ends empty) and takes its tolerances.
  void attachClipData(PolyClipData& data);
  /// Moves the clipper's edges and minima behind the data's (the clipper
  /// ends without input) and hands over its tolerances.
  void detachClipData(PolyClipData& data);
  /// The box of every bound's edges; all zeros without input.
  ClipRect getBounds() const;
  /// The sweep's next local minimum moves on (nothing at the end).
  void popLocalMinima() {
    if (m_currentLM < m_minima.size()) ++m_currentLM;
  }
  Tolerance& tolerance() { return m_tol; }
  const Tolerance& tolerance() const { return m_tol; }
  ClipContext* context() const { return m_context; }
  unsigned localMinimaCount() const { return unsigned(m_minima.size()); }
  bool preserveCollinear = false;
  bool adaptiveTolerance = false;
  TolOverride tolOverride;

 protected:
  virtual void reset();
  [[noreturn]] void throwException(const char* text) const;
  bool eq(double a, double b) const { return !(a - b > m_tol.tol) && !(a - b < -m_tol.tol); }
  bool ptEq(const ClipPoint& a, const ClipPoint& b) const {
    return eq(a.point.x, b.point.x) && eq(a.point.y, b.point.y);
  }
  bool isZero(double v) const { return !(v > m_tol.crossTol) && !(v < -m_tol.crossTol); }
  bool isHorizontal(const ClipEdge& e) const { return eq(e.delta.point.y, 0.0); }
  bool slopesEqual(const ClipEdge& a, const ClipEdge& b) const {
    return isZero(a.delta.point.y * b.delta.point.x - a.delta.point.x * b.delta.point.y);
  }
  double topX(const ClipEdge& e, double y) const {
    return y == e.top.point.y ? e.top.point.x : e.bot.point.x + e.dx * (y - e.bot.point.y);
  }
  void reverseHorizontal(ClipEdge& e) const;
  bool pt2IsBetweenPt1AndPt3(const ClipPoint& a, const ClipPoint& b, const ClipPoint& c) const;

  std::vector<LocalMinimum> m_minima;
  std::size_t m_currentLM = 0;
  bool hasOpenPaths = false;
  Tolerance m_tol;
  double m_maxCoord = 0.0;
  ClipContext* m_context;

 private:
  bool trim(const PolygonChain& path, bool closed, const ChainElem<ClipPoint>*& tail) const;
  ClipEdge* removeDuplicates(ClipEdge* start, bool closed);
  void initBounds(ClipEdge* start);
  bool addFlatOpen(ClipEdge* start);
  void addBounds(ClipEdge* start, bool closed);
  ClipEdge* findNextLocMin(ClipEdge* e, std::size_t ringEdges) const;
  ClipEdge* processBound(ClipEdge* e, bool forward);
  void unlinkEdge(ClipEdge* e, ClipEdge*& start) const;

  using EdgeList = PolyClipData::EdgeList;
  std::vector<EdgeList> m_edgeLists;
};

/// The boolean operation over the prepared input, and cleaning of contours.
/// A run that meets an impossible state fails (false, no result); the input
/// stays for another run.
class PolyClip : public PolyClipBase {
 public:
  /// Options: 1 reversed output, 2 strictly simple, 4 preserve collinear
  /// vertices, 8 adaptive tolerance.
  explicit PolyClip(ClipContext* context, unsigned options = 0);

  /// Replaces the contours of `solution` by the result rings; outer rings
  /// counter-clockwise with y up, holes clockwise. False when the run failed
  /// or one is already running; open input throws.
  bool execute(ClipType clipType, PolygonChainChain& solution, PolyFillType subjFill, PolyFillType clipFill);
  /// The same into an outer/hole tree (cleared first); open subject paths
  /// are clipped too and hang under the tree.
  bool execute(ClipType clipType, PolyTree& solution, PolyFillType subjFill, PolyFillType clipFill);
  /// Lists the closed polygons of `tree`: each outer polygon, then its holes,
  /// then what lies inside those holes. The tree keeps the nodes (and must
  /// outlive `out`); its nodes end without children.
  static void sortPolyTree(PolyTree& tree, PolyNodeLinkChain& out);
  /// The union of the contours with themselves in strictly simple mode.
  /// Earlier input of the clipper is dropped.
  bool simplifyPolygons(const PolygonChainChain& in, PolygonChainChain& out, PolyFillType fill);
  bool simplifyPolygon(const PolygonChain& in, PolygonChainChain& out, PolyFillType fill);
  bool strictlySimple = false;
  bool reverseOutput = false;
  bool usingPolyTree = false;

  void cleanPolygon(const PolygonChain& in, PolygonChain& out, double distance);
  void cleanPolygon(PolygonChain& poly, double distance) { cleanPolygon(poly, poly, distance); }
  void cleanPolygons(const PolygonChainChain& in, PolygonChainChain& out, double distance);
  void cleanPolygons(PolygonChainChain& list, double distance);

 protected:
  void reset() override;

 private:
  bool executeInternal();
  bool sweep();
  void insertLocalMinimaIntoAEL(double botY);
  void joinAtLocalMin(ClipEdge* lb, ClipEdge* rb, OutPt* op1);
  void insertEdgeIntoAEL(ClipEdge* edge, ClipEdge* startEdge);
  bool e2InsertsBeforeE1(const ClipEdge& e1, const ClipEdge& e2) const;
  void setWindingCount(ClipEdge& edge);
  bool isEvenOddFillType(const ClipEdge& e) const;
  bool isEvenOddAltFillType(const ClipEdge& e) const;
  bool isContributing(const ClipEdge& edge) const;
  void intersectEdges(ClipEdge* e1, ClipEdge* e2, ClipPoint pt);
  void intersectOpen(ClipEdge* e1, ClipEdge* e2, const ClipPoint& pt, bool c1, bool c2);
  void updateWindCounts(ClipEdge* e1, ClipEdge* e2);
  int fillWind(const ClipEdge& e, int count, bool other) const;
  void setPointProps(ClipPoint& pt, const ClipEdge* e1, const ClipEdge* e2) const;
  void processEdgesAtTopOfScanbeam(double topY);
  void joinAtTop(ClipEdge*& e);
  void doMaxima(ClipEdge* e);
  ClipEdge* getMaximaPair(const ClipEdge* e) const;
  void updateEdgeIntoAEL(ClipEdge*& e);
  void processHorizontals(bool isTopOfScanbeam);
  void processHorizontal(ClipEdge* horz, bool isTopOfScanbeam);
  void finishHorizontal(ClipEdge* horz, bool isTopOfScanbeam);
  bool processIntersections(double topY);
  void buildIntersectList(double topY);
  bool fixupIntersectionOrder();
  ClipPoint intersectPoint(const ClipEdge& e1, const ClipEdge& e2) const;
  void insertScanbeam(double y) { m_scanbeam.push(y); }
  double popScanbeam();
  void addEdgeToSEL(ClipEdge* e);
  void copyAELToSEL();
  void deleteFromAEL(ClipEdge* e);
  void deleteFromSEL(ClipEdge* e);
  void swapPositionsInAEL(ClipEdge* a, ClipEdge* b);
  void swapPositionsInSEL(ClipEdge* a, ClipEdge* b);

  // Output records (ExClipScanBeamOutput.cpp).
  OutRec* createOutRec();
  OutPt* newOutPt(int index, const ClipPoint& pt);
  OutPt* addOutPt(ClipEdge* e, const ClipPoint& pt);
  OutPt* addLocalMinPoly(ClipEdge* e1, ClipEdge* e2, const ClipPoint& pt);
  void addLocalMaxPoly(ClipEdge* e1, ClipEdge* e2, const ClipPoint& pt);
  void appendPolygon(ClipEdge* e1, ClipEdge* e2);
  void setHoleState(const ClipEdge* e, OutRec* r) const;
  OutRec* getOutRec(int index) const;
  void fixupOutPolygon(OutRec& r);
  void doSimplePolygons();
  void markTouchingPoints(OutPt* ring) const;
  void splitAtTouch(OutRec* r, OutPt* op, OutPt* op2);
  void buildResult(PolygonChainChain& solution) const;
  void buildResult2(PolyTree& tree);
  void fixHoleLinkage(OutRec& r) const;
  void fixupFirstLefts1(OutRec* oldRec, OutRec* newRec) const;
  void fixupFirstLefts2(OutRec* oldRec, OutRec* newRec) const;
  void reassignHoles(OutRec* r1, OutRec* r2, OutPt* ring2) const;
  static OutRec* firstWithPoints(OutRec* r);
  template <class Build>
  bool run(ClipType clipType, PolyFillType subjFill, PolyFillType clipFill, bool tree, Build build);
  void disposeAll();
  OutPt* getBottomPt(OutPt* pp) const;
  bool firstIsBottomPt(const OutPt* p1, const OutPt* p2) const;
  OutRec* getLowermostRec(OutRec* r1, OutRec* r2) const;
  bool poly2ContainsPoly1(OutPt* ring1, OutPt* ring2) const;
  int pointInRing(const ClipPoint& q, OutPt* ring) const;
  OutRec* holeRecOf(OutRec* r1, OutRec* r2) const;

  // Joins (ExClipScanBeamJoins.cpp).
  void addJoin(OutPt* op1, OutPt* op2, const ClipPoint& offPt) { m_joins.push_back({op1, op2, offPt}); }
  void addGhostJoin(OutPt* op, const ClipPoint& offPt) { m_ghostJoins.push_back({op, nullptr, offPt}); }
  void joinCommonEdges();
  void splitJoined(Join& j, OutRec* r1);
  bool joinPoints(Join& j, OutRec* r1, OutRec* r2);
  bool joinHorizontal(Join& j, OutRec* r1, OutRec* r2);
  bool joinHorz(OutPt* op1, OutPt* op1b, OutPt* op2, OutPt* op2b, const ClipPoint& pt, bool discardLeft);
  void moveHorzEnd(OutPt*& op, OutPt*& opb, const ClipPoint& pt, bool discardLeft, bool leftToRight);
  OutPt* dupOutPt(OutPt* op, bool insertAfter);
  bool spliceNonHorizontal(Join& j, OutRec* r1, OutRec* r2);
  bool findJoinNeighbour(OutPt* op, const ClipPoint& off, OutPt*& opb, bool& reverse) const;
  static void spliceRings(Join& j, OutPt* op1, OutPt* op2, OutPt* op1b, OutPt* op2b, bool reverse1);

  std::vector<OutRec*> m_polyOuts;
  std::deque<OutRec> m_outRecStore;
  std::deque<OutPt> m_outPtStore;
  std::vector<Join> m_joins, m_ghostJoins;
  std::vector<IntersectNode> m_intersects;
  std::priority_queue<double> m_scanbeam;
  ClipEdge* m_activeEdges = nullptr;
  ClipEdge* m_sortedEdges = nullptr;
  int m_clipType = Intersection;
  int m_subjFill = EvenOdd, m_clipFill = EvenOdd;
  bool m_executeLocked = false;
};

/// Area of a ring of output points following `next` (positive for an outer
/// ring as the sweep leaves it).
double area(const OutPt* ring);

}  // namespace ExClip
