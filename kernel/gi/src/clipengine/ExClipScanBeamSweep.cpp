// The sweep of the scan-beam polygon clipper: from the greatest y down,
// local minima enter the active edge list, winding counts decide which
// edges bound the result, and crossings, horizontals and maxima feed the
// output rings.
#include <cmath>

#include "gi/clipengine/ExClipPolyClip.h"

namespace ExClip {

// Each option is one bit, so values add up: 3 turns on reverseOutput and strictlySimple and leaves
// the other two off.
PolyClip::PolyClip(ClipContext* context, unsigned options) : PolyClipBase(context) {
  reverseOutput = (options & 1) != 0;
  strictlySimple = (options & 2) != 0;
  preserveCollinear = (options & 4) != 0;
  adaptiveTolerance = (options & 8) != 0;
}

// Seeds the queue with the y of the local minima. Edge tops are queued later, as edges enter the
// active list or replace the edge below them.
void PolyClip::reset() {
  PolyClipBase::reset();
  m_scanbeam = {};
  m_activeEdges = m_sortedEdges = nullptr;
  for (const LocalMinimum& lm : m_minima) insertScanbeam(lm.y);
}

// Needs a non-empty queue. Heights equal to y within tolerance are dropped with it, so one level
// is swept once. They are compared with the first value taken, so a run of close heights cannot
// drift.
double PolyClip::popScanbeam() {
  const double y = m_scanbeam.top();
  m_scanbeam.pop();
  while (!m_scanbeam.empty() && eq(m_scanbeam.top(), y)) m_scanbeam.pop();
  return y;
}

// Shared body of both execute overloads. The lock makes a nested execute return false, and build
// runs before disposeAll, while the output rings still exist. An exception from the sweep or from
// build unlocks the object and then travels on to the caller.
template <class Build>
bool PolyClip::run(ClipType clipType, PolyFillType subjFill, PolyFillType clipFill, bool tree, Build build) {
  m_executeLocked = true;
  m_subjFill = subjFill;
  m_clipFill = clipFill;
  m_clipType = clipType;
  usingPolyTree = tree;
  bool ok = false;
  try {
    ok = executeInternal();
    if (ok) build();
  } catch (...) {
    disposeAll();
    m_executeLocked = false;
    throw;
  }
  disposeAll();
  m_executeLocked = false;
  return ok;
}

// The checks run before the solution is emptied and before the lock is taken, so a refused call
// leaves both as they were.
bool PolyClip::execute(ClipType clipType, PolygonChainChain& solution, PolyFillType subjFill,
                       PolyFillType clipFill) {
  if (m_executeLocked) return false;
  if (hasOpenPaths) throwException("PolyTree structure required for open path clipping.");
  if (!m_context) throwException("A clip context is required for clipping results.");
  solution.removeAll();
  return run(clipType, subjFill, clipFill, false, [&] { buildResult(solution); });
}

// Open paths are accepted here, unlike in the flat overload.
bool PolyClip::execute(ClipType clipType, PolyTree& solution, PolyFillType subjFill, PolyFillType clipFill) {
  if (m_executeLocked) return false;
  if (!m_context) throwException("A clip context is required for clipping results.");
  return run(clipType, subjFill, clipFill, true, [&] { buildResult2(solution); });
}

bool PolyClip::simplifyPolygons(const PolygonChainChain& in, PolygonChainChain& out, PolyFillType fill) {
  const bool was = strictlySimple;
  strictlySimple = true;
  // The destructor puts the flag back after execute has returned and also when addPaths or execute
  // throws, so the forced setting does not leak into later calls.
  struct Restore {
    bool& flag;
    bool value;
    ~Restore() { flag = value; }
  } restore{strictlySimple, was};
  clear();
  addPaths(in, Subject, true);
  return execute(Union, out, fill, fill);
}

// Same scheme as simplifyPolygons for a single chain: a union of the chain with nothing else,
// under the given fill rule, with strictlySimple forced on for the call.
bool PolyClip::simplifyPolygon(const PolygonChain& in, PolygonChainChain& out, PolyFillType fill) {
  const bool was = strictlySimple;
  strictlySimple = true;
  struct Restore {
    bool& flag;
    bool value;
    ~Restore() { flag = value; }
  } restore{strictlySimple, was};
  clear();
  addPath(in, Subject, true);
  return execute(Union, out, fill, fill);
}

// Returns true with no output when there are no minima. A ZaError becomes false here, while other
// exceptions pass through to run.
bool PolyClip::sweep() {
  try {
    reset();
    if (m_minima.empty()) return true;
    double botY = popScanbeam();
    do {
      // The order matters. Minima at botY must be in the active list before horizontals at that
      // height are processed, crossings are resolved while edges still have their order at botY,
      // and only then are edges moved to topY.
      insertLocalMinimaIntoAEL(botY);
      m_ghostJoins.clear();
      processHorizontals(false);
      if (m_scanbeam.empty()) break;
      const double topY = popScanbeam();
      if (!processIntersections(topY)) return false;
      processEdgesAtTopOfScanbeam(topY);
      botY = topY;
    } while (!m_scanbeam.empty() || m_currentLM < m_minima.size());
  } catch (const ZaError&) {
    return false;
  }
  return true;
}

bool PolyClip::executeInternal() {
  const bool ok = sweep();
  if (ok) {
    for (OutRec* r : m_polyOuts) {
      if (!r->points || r->isOpen) continue;
      // With reverseOutput off, an outer ring gives false == (area > 0), so it is turned round
      // when its area is not positive; a hole is turned round when its area is positive.
      // reverseOutput swaps the two cases.
      if ((r->isHole != reverseOutput) == (area(r->points) > 0)) {
        OutPt* p = r->points;
        do {
          std::swap(p->next, p->prev);
          // The links have just been swapped, so prev is the old next and the walk still goes
          // forward through the ring.
          p = p->prev;
        } while (p != r->points);
      }
    }
    // Joins can alter rings, so fixupOutPolygon runs after them and sees their final points.
    if (!m_joins.empty()) joinCommonEdges();
    for (OutRec* r : m_polyOuts) {
      if (r->points && !r->isOpen) fixupOutPolygon(*r);
    }
    if (strictlySimple) doSimplePolygons();
  }
  // Done on failure too, because joins hold pointers to output points that disposeAll is about to
  // drop.
  m_joins.clear();
  m_ghostJoins.clear();
  return ok;
}

// ---- Local minima ----

void PolyClip::insertLocalMinimaIntoAEL(double botY) {
  // m_currentLM only moves forward, so the minima must be ordered by y in the same way as the
  // beams.
  while (m_currentLM < m_minima.size() && eq(m_minima[m_currentLM].y, botY)) {
    ClipEdge* lb = m_minima[m_currentLM].leftBound;
    ClipEdge* rb = m_minima[m_currentLM].rightBound;
    ++m_currentLM;
    OutPt* op1 = nullptr;
    // A minimum with one bound missing has no partner to form a ring with, so a contributing edge
    // just starts a line with addOutPt.
    if (!lb) {
      insertEdgeIntoAEL(rb, nullptr);
      setWindingCount(*rb);
      if (isContributing(*rb)) op1 = addOutPt(rb, rb->bot);
    } else if (!rb) {
      insertEdgeIntoAEL(lb, nullptr);
      setWindingCount(*lb);
      if (isContributing(*lb)) op1 = addOutPt(lb, lb->bot);
      insertScanbeam(lb->top.point.y);
      // rb is null here, and the code below the branches reads it.
      continue;
    } else {
      insertEdgeIntoAEL(lb, nullptr);
      insertEdgeIntoAEL(rb, lb);
      setWindingCount(*lb);
      // Both bounds leave the same point, so rb takes over lb's counts instead of computing its
      // own. If other edges lie between them, joinAtLocalMin corrects rb afterwards.
      rb->windCount = lb->windCount;
      rb->windCount2 = lb->windCount2;
      if (isContributing(*lb)) op1 = addLocalMinPoly(lb, rb, lb->bot);
      insertScanbeam(lb->top.point.y);
    }
    // A horizontal has no height to wait for, so it goes to the list that processHorizontals works
    // through instead of queueing its top.
    if (isHorizontal(*rb)) addEdgeToSEL(rb); else insertScanbeam(rb->top.point.y);
    if (!lb || !rb) continue;
    joinAtLocalMin(lb, rb, op1);
  }
}

// Records where the new bounds share an edge with existing output, then settles rb against edges
// standing between the two bounds.
void PolyClip::joinAtLocalMin(ClipEdge* lb, ClipEdge* rb, OutPt* op1) {
  if (op1 && isHorizontal(*rb) && !m_ghostJoins.empty() && rb->windDelta != 0) {
    for (const Join& g : m_ghostJoins) {
      const double a1 = std::fmin(g.outPt1->pt.point.x, g.offPt.point.x);
      const double a2 = std::fmax(g.outPt1->pt.point.x, g.offPt.point.x);
      const double b1 = std::fmin(rb->bot.point.x, rb->top.point.x);
      const double b2 = std::fmax(rb->bot.point.x, rb->top.point.x);
      // Strict comparison asks for a real overlap: spans 0..5 and 5..9 only touch and give no
      // join, while 0..5 and 4..9 do.
      if (a1 < b2 && b1 < a2) addJoin(g.outPt1, op1, g.offPt);
    }
  }
  // A left neighbour that passes through the minimum with the same slope runs along lb, so both
  // rings get a point there and a join.
  ClipEdge* p = lb->prevInAEL;
  if (lb->outIndex >= 0 && p && p->curr.point.x == lb->bot.point.x && p->outIndex >= 0 && slopesEqual(*p, *lb) &&
      lb->windDelta != 0 && p->windDelta != 0) {
    addJoin(op1, addOutPt(p, lb->bot), lb->top);
  }
  if (lb->nextInAEL == rb) return;
  // Cannot be null: rb was inserted to the right of lb.
  ClipEdge* q = rb->prevInAEL;
  if (rb->outIndex >= 0 && q->outIndex >= 0 && slopesEqual(*q, *rb) && rb->windDelta != 0 && q->windDelta != 0) {
    addJoin(op1, addOutPt(q, rb->bot), rb->top);
  }
  // rb copied its counts as if it stood next to lb, so it is crossed with each edge in between.
  // The argument order counts: the first edge is the one that ends up on the right.
  for (ClipEdge* e = lb->nextInAEL; e && e != rb; e = e->nextInAEL) intersectEdges(rb, e, lb->curr);
}

// With equal x, the edges are compared at whichever top is reached first, the one with the greater
// y. For e1 (0,10)-(0,0) and e2 (0,10)-(-2,4), the test is at y 4: -2 < 0, so e2 goes first. Full
// ties put e2 after e1.
bool PolyClip::e2InsertsBeforeE1(const ClipEdge& e1, const ClipEdge& e2) const {
  if (!eq(e2.curr.point.x, e1.curr.point.x)) return e2.curr.point.x < e1.curr.point.x;
  if (e2.top.point.y > e1.top.point.y) return e2.top.point.x < topX(e1, e2.top.point.y);
  return e1.top.point.x > topX(e2, e1.top.point.y);
}

// With a startEdge the search begins there and the edge cannot land before it, which keeps a right
// bound right of its left bound. Without one, the head of the list is a candidate too.
void PolyClip::insertEdgeIntoAEL(ClipEdge* edge, ClipEdge* startEdge) {
  if (!m_activeEdges) {
    edge->prevInAEL = edge->nextInAEL = nullptr;
    m_activeEdges = edge;
    return;
  }
  if (!startEdge && e2InsertsBeforeE1(*m_activeEdges, *edge)) {
    edge->prevInAEL = nullptr;
    edge->nextInAEL = m_activeEdges;
    m_activeEdges->prevInAEL = edge;
    m_activeEdges = edge;
    return;
  }
  if (!startEdge) startEdge = m_activeEdges;
  while (startEdge->nextInAEL && !e2InsertsBeforeE1(*startEdge->nextInAEL, *edge)) startEdge = startEdge->nextInAEL;
  edge->nextInAEL = startEdge->nextInAEL;
  if (startEdge->nextInAEL) startEdge->nextInAEL->prevInAEL = edge;
  edge->prevInAEL = startEdge;
  startEdge->nextInAEL = edge;
}

bool PolyClip::isEvenOddFillType(const ClipEdge& e) const {
  return (e.polyType == Subject ? m_subjFill : m_clipFill) == EvenOdd;
}

bool PolyClip::isEvenOddAltFillType(const ClipEdge& e) const {
  return (e.polyType == Subject ? m_clipFill : m_subjFill) == EvenOdd;
}

// windCount is for the edge's own polygon type, windCount2 for the other type. Both are derived
// from edges to the left, so the edge must already be in the active list.
void PolyClip::setWindingCount(ClipEdge& edge) {
  ClipEdge* e = edge.prevInAEL;
  while (e && (e->polyType != edge.polyType || e->windDelta == 0)) e = e->prevInAEL;
  if (!e) {
    edge.windCount = edge.windDelta == 0 ? 1 : edge.windDelta;
    edge.windCount2 = 0;
    // With no closed edge of the same type to the left, the other type has to be counted from the
    // head of the list.
    e = m_activeEdges;
  } else if (edge.windDelta == 0 && m_clipType != Union) {
    edge.windCount = 1;
    edge.windCount2 = e->windCount2;
    e = e->nextInAEL;
  } else if (isEvenOddFillType(edge)) {
    if (edge.windDelta == 0) {
      // Starts true because e itself has been crossed, and flips for each further closed edge of
      // that type. With two such edges to the left it ends false, giving windCount 1, the value
      // isContributing wants for an open edge.
      bool inside = true;
      for (ClipEdge* e2 = e->prevInAEL; e2; e2 = e2->prevInAEL) {
        if (e2->polyType == e->polyType && e2->windDelta != 0) inside = !inside;
      }
      edge.windCount = inside ? 0 : 1;
    } else {
      edge.windCount = edge.windDelta;
    }
    edge.windCount2 = e->windCount2;
    e = e->nextInAEL;
  } else {
    // A negative product means the winding moves toward zero when passing e. With e at count 2 and
    // delta -1, the region after it has 1: a new edge of delta -1 gets 2 - 1 = 1, one of delta +1
    // keeps 2.
    if (e->windCount * e->windDelta < 0) {
      if (std::abs(e->windCount) > 1) {
        edge.windCount = e->windDelta * edge.windDelta < 0 ? e->windCount : e->windCount + edge.windDelta;
      } else {
        // The region right of e has winding zero, so the edge counts as if it were the first.
        edge.windCount = edge.windDelta == 0 ? 1 : edge.windDelta;
      }
    } else if (edge.windDelta == 0) {
      // Reached by open edges in a Union. The count moves one step from zero, so 1 becomes 2 and
      // the NonZero test in isContributing rejects an edge inside its own polygon type.
      edge.windCount = e->windCount < 0 ? e->windCount - 1 : e->windCount + 1;
    } else {
      edge.windCount = e->windDelta * edge.windDelta < 0 ? e->windCount : e->windCount + edge.windDelta;
    }
    edge.windCount2 = e->windCount2;
    e = e->nextInAEL;
  }
  // The closed edges between e and this one are of the other type, so they alone change
  // windCount2; open ones have delta 0.
  const bool alt = isEvenOddAltFillType(edge);
  for (; e && e != &edge; e = e->nextInAEL) {
    if (alt) {
      if (e->windDelta != 0) edge.windCount2 = edge.windCount2 == 0 ? 1 : 0;
    } else {
      edge.windCount2 += e->windDelta;
    }
  }
}

// The first switch asks whether the edge separates filled from unfilled under its own rule, the
// second whether its place relative to the other polygon type suits the operation. Closed EvenOdd
// edges always pass the first.
bool PolyClip::isContributing(const ClipEdge& edge) const {
  const int pft = edge.polyType == Subject ? m_subjFill : m_clipFill;
  const int pft2 = edge.polyType == Subject ? m_clipFill : m_subjFill;
  switch (pft) {
    case EvenOdd:
      if (edge.windDelta == 0 && edge.windCount != 1) return false;
      break;
    case NonZero:
      if (std::abs(edge.windCount) != 1) return false;
      break;
    case Positive:
      if (edge.windCount != 1) return false;
      break;
    default:
      if (edge.windCount != -1) return false;
  }
  const int w2 = edge.windCount2;
  const bool inside = pft2 == Positive ? w2 > 0 : pft2 == Negative ? w2 < 0 : w2 != 0;
  switch (m_clipType) {
    case Intersection: return inside;
    case Union: return !inside;
    // Subject edges count where they lie outside the clip area, clip edges where they cut into the
    // subject.
    case Difference: return edge.polyType == Subject ? !inside : inside;
    case Xor: return edge.windDelta == 0 ? !inside : true;
    default: return true;
  }
}

// ---- Crossings ----

void PolyClip::setPointProps(ClipPoint& pt, const ClipEdge* e1, const ClipEdge* e2) const {
  // Between two clip edges nothing is interpolated; the point just takes over the scan data
  // pointer of e1's bottom.
  if (e1->polyType == Clip && e2->polyType == Clip) {
    pt.scanData = e1->bot.scanData;
    return;
  }
  const ClipEdge* e = e1->polyType == Subject ? e1 : e2;
  // A crossing at an end point takes the whole vertex with its data, and returns before the
  // crossing flag could be set on that vertex's scan data.
  if (ptEq(pt, e->bot)) {
    pt = e->bot;
    return;
  }
  if (ptEq(pt, e->top)) {
    pt = e->top;
    return;
  }
  const double bx = e->bot.point.x, by = e->bot.point.y, tx = e->top.point.x, ty = e->top.point.y;
  const double len2 = (tx - bx) * (tx - bx) + (ty - by) * (ty - by);
  // Fraction of the edge length from the bottom: for (0,10)-(0,0) and a point at (0,7), sqrt(9 /
  // 100) = 0.3. A zero-length edge gives 0.
  const double t = len2 > 0 ? std::sqrt(((pt.point.x - bx) * (pt.point.x - bx) + (pt.point.y - by) * (pt.point.y - by)) / len2)
                            : 0.0;
  if (m_context) {
    m_context->interpolate(pt, e->bot, e->top, t, false, true, true);
    if (!pt.scanData) pt.scanData = m_context->newScanData();
  } else {
    pt.point.z = e->bot.point.z + (e->top.point.z - e->bot.point.z) * t;
  }
  if (pt.scanData) pt.scanData->flags |= PolyScanData::kCrossing;
}

// Brings a count to a form where 1 marks the border of a filled area: -1 becomes 1 under Negative
// but stays -1 under Positive. With other set, the opposite polygon type's rule is used.
int PolyClip::fillWind(const ClipEdge& e, int count, bool other) const {
  const int fill = (e.polyType == Subject) != other ? m_subjFill : m_clipFill;
  if (fill == Positive) return count;
  if (fill == Negative) return -count;
  return std::abs(count);
}

// A crossing switches the open edge's output on or off: the point is added in both cases, and an
// edge that was already being output then loses its index.
void PolyClip::intersectOpen(ClipEdge* e1, ClipEdge* e2, const ClipPoint& pt, bool c1, bool c2) {
  if (e1->windDelta == 0 && e2->windDelta == 0) return;
  if (e1->polyType == e2->polyType) {
    if (m_clipType != Union) return;
    if (e1->windDelta == 0 && c2) {
      addOutPt(e1, pt);
      if (c1) e1->outIndex = -1;
    } else if (e2->windDelta == 0 && c1) {
      addOutPt(e2, pt);
      if (c2) e2->outIndex = -1;
    }
    return;
  }
  // Only a closed edge with count 1 or -1 is a real border. In a Union it must also lie outside
  // the other polygon type.
  if (e1->windDelta == 0 && std::abs(e2->windCount) == 1 && (m_clipType != Union || e2->windCount2 == 0)) {
    addOutPt(e1, pt);
    if (c1) e1->outIndex = -1;
  } else if (e2->windDelta == 0 && std::abs(e1->windCount) == 1 && (m_clipType != Union || e1->windCount2 == 0)) {
    addOutPt(e2, pt);
    if (c2) e2->outIndex = -1;
  }
}

void PolyClip::updateWindCounts(ClipEdge* e1, ClipEdge* e2) {
  if (e1->polyType == e2->polyType) {
    if (isEvenOddFillType(*e1)) {
      std::swap(e1->windCount, e2->windCount);
    } else {
      // Zero is skipped because a count describes the side farther from zero: 1 with delta -1
      // becomes -1. For two edges of delta 1 with counts 1 and 2, the crossing gives 2 and 1, so
      // the nesting changes over.
      e1->windCount = e1->windCount + e2->windDelta == 0 ? -e1->windCount : e1->windCount + e2->windDelta;
      e2->windCount = e2->windCount - e1->windDelta == 0 ? -e2->windCount : e2->windCount - e1->windDelta;
    }
    return;
  }
  if (!isEvenOddFillType(*e2)) e1->windCount2 += e2->windDelta; else e1->windCount2 = e1->windCount2 == 0 ? 1 : 0;
  if (!isEvenOddFillType(*e1)) e2->windCount2 -= e1->windDelta; else e2->windCount2 = e2->windCount2 == 0 ? 1 : 0;
}

// e1 must be the edge that lies to the right after the crossing, as the signs in updateWindCounts
// assume. pt is a copy because setPointProps changes it.
void PolyClip::intersectEdges(ClipEdge* e1, ClipEdge* e2, ClipPoint pt) {
  const bool c1 = e1->outIndex >= 0, c2 = e2->outIndex >= 0;
  setPointProps(pt, e1, e2);
  if (e1->windDelta == 0 || e2->windDelta == 0) return intersectOpen(e1, e2, pt, c1, c2);
  updateWindCounts(e1, e2);
  const int w1 = fillWind(*e1, e1->windCount, false), w2 = fillWind(*e2, e2->windCount, false);
  // These look at the counts after the crossing: 0 or 1 means the edge can still bound the result.
  const bool in01a = w1 == 0 || w1 == 1, in01b = w2 == 0 || w2 == 1;
  auto swapSidesAndIndex = [&] {
    std::swap(e1->side, e2->side);
    std::swap(e1->outIndex, e2->outIndex);
  };
  if (c1 && c2) {
    // Both edges carry output but cannot both go on, so their rings meet and end here. Otherwise
    // each gets the point and they trade sides and rings.
    if (!in01a || !in01b || (e1->polyType != e2->polyType && m_clipType != Xor)) {
      addLocalMaxPoly(e1, e2, pt);
    } else {
      addOutPt(e1, pt);
      addOutPt(e2, pt);
      swapSidesAndIndex();
    }
  } else if (c1) {
    if (in01b) {
      addOutPt(e1, pt);
      // e2's index is -1, so the swap hands the ring to e2 and ends e1's part in it.
      swapSidesAndIndex();
    }
  } else if (c2) {
    if (in01a) {
      addOutPt(e2, pt);
      swapSidesAndIndex();
    }
  } else if (in01a && in01b) {
    // Neither edge has output, so a new ring may start. For two subject edges in a Union it starts
    // with k1 = k2 = 0, but not with 1, where the clip area already covers the point.
    const int k1 = fillWind(*e1, e1->windCount2, true), k2 = fillWind(*e2, e2->windCount2, true);
    if (e1->polyType != e2->polyType) {
      addLocalMinPoly(e1, e2, pt);
    } else if (w1 == 1 && w2 == 1) {
      bool add = false;
      switch (m_clipType) {
        case Intersection: add = k1 > 0 && k2 > 0; break;
        case Union: add = k1 <= 0 && k2 <= 0; break;
        case Difference:
          add = (e1->polyType == Clip && k1 > 0 && k2 > 0) || (e1->polyType == Subject && k1 <= 0 && k2 <= 0);
          break;
        default: add = true;
      }
      if (add) addLocalMinPoly(e1, e2, pt);
    } else {
      std::swap(e1->side, e2->side);
    }
  }
}

// ---- Top of the scanbeam ----

ClipEdge* PolyClip::getMaximaPair(const ClipEdge* e) const {
  ClipEdge* r = nullptr;
  if (ptEq(e->next->top, e->top) && !e->next->nextInBound) r = e->next;
  else if (ptEq(e->prev->top, e->top) && !e->prev->nextInBound) r = e->prev;
  // A pair marked -2 is not usable, and the callers treat null as a bound that ends alone.
  if (!r || r->outIndex == -2) return nullptr;
  if (r->nextInAEL == r->prevInAEL && !isHorizontal(*r)) return nullptr;
  return r;
}

// Puts the next edge of the bound in the same place in the active list, with side, counts and
// output index carried over. e is a reference, so the caller goes on with the new edge.
void PolyClip::updateEdgeIntoAEL(ClipEdge*& e) {
  if (!e->nextInBound) throwException("updateEdgeIntoAEL invalid call.");
  ClipEdge* n = e->nextInBound;
  n->outIndex = e->outIndex;
  if (e->prevInAEL) e->prevInAEL->nextInAEL = n; else m_activeEdges = n;
  if (e->nextInAEL) e->nextInAEL->prevInAEL = n;
  n->side = e->side;
  n->windDelta = e->windDelta;
  n->windCount = e->windCount;
  n->windCount2 = e->windCount2;
  n->prevInAEL = e->prevInAEL;
  n->nextInAEL = e->nextInAEL;
  n->curr = n->bot;
  e = n;
  // A horizontal ends at the height now being processed, so there is no later beam to queue for
  // it.
  if (!isHorizontal(*n)) insertScanbeam(n->top.point.y);
}

void PolyClip::doMaxima(ClipEdge* e) {
  ClipEdge* m = getMaximaPair(e);
  if (!m) {
    if (e->outIndex >= 0) addOutPt(e, e->top);
    return deleteFromAEL(e);
  }
  // Edges between e and its partner are crossed at the top point, and e moves right past each one.
  // That is why n is read again from e. Afterwards e and m are neighbours and can close.
  for (ClipEdge* n = e->nextInAEL; n && n != m; n = e->nextInAEL) {
    intersectEdges(e, n, e->top);
    swapPositionsInAEL(e, n);
  }
  if (e->outIndex == -1 && m->outIndex == -1) {
    deleteFromAEL(e);
    deleteFromAEL(m);
  } else if (e->outIndex >= 0 && m->outIndex >= 0) {
    addLocalMaxPoly(e, m, e->top);
    deleteFromAEL(e);
    deleteFromAEL(m);
  } else if (e->windDelta == 0) {
    if (e->outIndex >= 0) {
      addOutPt(e, e->top);
      e->outIndex = -1;
    }
    deleteFromAEL(e);
    if (m->outIndex >= 0) {
      addOutPt(m, e->top);
      m->outIndex = -1;
    }
    deleteFromAEL(m);
  } else {
    // Closed edges meeting at a maximum must both have output or both have none; a mix means the
    // counts went wrong.
    throwException("Maxima calculation error.");
  }
}

void PolyClip::joinAtTop(ClipEdge*& e) {
  // The point must be added before updateEdgeIntoAEL moves e on to the next edge.
  OutPt* op = e->outIndex >= 0 ? addOutPt(e, e->top) : nullptr;
  updateEdgeIntoAEL(e);
  for (ClipEdge* s : {e->prevInAEL, e->nextInAEL}) {
    // The neighbour must pass through the new edge's bottom, run along it and still have height
    // left above. One join is enough, so the first match ends the search.
    if (s && ptEq(s->curr, e->bot) && op && s->outIndex >= 0 && s->curr.point.y > s->top.point.y &&
        slopesEqual(*e, *s) && e->windDelta != 0 && s->windDelta != 0) {
      addJoin(op, addOutPt(s, e->bot), e->top);
      return;
    }
  }
}

void PolyClip::processEdgesAtTopOfScanbeam(double topY) {
  for (ClipEdge* e = m_activeEdges; e;) {
    if (eq(e->top.point.y, topY) && !e->nextInBound) {
      ClipEdge* m = getMaximaPair(e);
      // A maximum whose partner is horizontal is left for processHorizontals.
      if (!m || !isHorizontal(*m)) {
        // doMaxima takes e out of the list, so the walk resumes from its left neighbour, or from
        // the head if there was none.
        ClipEdge* p = e->prevInAEL;
        doMaxima(e);
        e = p ? p->nextInAEL : m_activeEdges;
        continue;
      }
    }
    if (eq(e->top.point.y, topY) && e->nextInBound && isHorizontal(*e->nextInBound)) {
      updateEdgeIntoAEL(e);
      if (e->outIndex >= 0) addOutPt(e, e->bot);
      addEdgeToSEL(e);
    } else {
      e->curr.point.x = topX(*e, topY);
      e->curr.point.y = topY;
    }
    ClipEdge* p = e->prevInAEL;
    // Two output edges touching at one point each get that point and a join, so that strictly
    // simple output can part the rings there.
    if (strictlySimple && p && e->outIndex >= 0 && e->windDelta != 0 && p->outIndex >= 0 &&
        eq(p->curr.point.x, e->curr.point.x) && p->windDelta != 0) {
      ClipPoint pt = e->curr;
      setPointProps(pt, p, e);
      OutPt* a = addOutPt(p, pt);
      addJoin(a, addOutPt(e, pt), pt);
    }
    e = e->nextInAEL;
  }
  // Horizontals at topY come before the second pass, which moves the remaining edges ending here
  // on to their next edge.
  processHorizontals(true);
  for (ClipEdge* e = m_activeEdges; e; e = e->nextInAEL) {
    if (eq(e->top.point.y, topY) && e->nextInBound) joinAtTop(e);
    // joinAtTop replaced the edge in place; continue from its successor.
    if (e->nextInAEL == e) throwException("Hung up processEdgesAtTopOfScanbeam.");
  }
}

}  // namespace ExClip
