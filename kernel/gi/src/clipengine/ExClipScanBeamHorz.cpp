// Horizontal edges and the crossings inside a scanbeam of the scan-beam
// polygon clipper, and the edge list primitives of the sweep.
#include <algorithm>
#include <cmath>

#include "gi/clipengine/ExClipPolyClip.h"

namespace ExClip {

// ---- Lists ----

void PolyClip::addEdgeToSEL(ClipEdge* e) {
  // The edge goes in at the head, and processHorizontals takes edges from the head, so the last
  // one added is handled first.
  e->prevInSEL = nullptr;
  e->nextInSEL = m_sortedEdges;
  if (m_sortedEdges) m_sortedEdges->prevInSEL = e;
  m_sortedEdges = e;
}

// The copy lets fixupIntersectionOrder try out swaps on the SEL links while the AEL keeps its real
// order.
void PolyClip::copyAELToSEL() {
  m_sortedEdges = m_activeEdges;
  for (ClipEdge* e = m_activeEdges; e; e = e->nextInAEL) {
    e->prevInSEL = e->prevInAEL;
    e->nextInSEL = e->nextInAEL;
  }
}

void PolyClip::deleteFromAEL(ClipEdge* e) {
  // No neighbours and not the head means the edge is not in the list. Clearing both links below
  // keeps this test valid, so deleting twice does nothing.
  if (!e->prevInAEL && !e->nextInAEL && e != m_activeEdges) return;
  if (e->prevInAEL) e->prevInAEL->nextInAEL = e->nextInAEL; else m_activeEdges = e->nextInAEL;
  if (e->nextInAEL) e->nextInAEL->prevInAEL = e->prevInAEL;
  e->nextInAEL = e->prevInAEL = nullptr;
}

void PolyClip::deleteFromSEL(ClipEdge* e) {
  if (!e->prevInSEL && !e->nextInSEL && e != m_sortedEdges) return;
  if (e->prevInSEL) e->prevInSEL->nextInSEL = e->nextInSEL; else m_sortedEdges = e->nextInSEL;
  if (e->nextInSEL) e->nextInSEL->prevInSEL = e->prevInSEL;
  e->nextInSEL = e->prevInSEL = nullptr;
}

namespace {

// Exchanges the places of two edges of one intrusive list (adjacent or not).
template <class Next, class Prev>
void exClipScanBeamSwap(ClipEdge* a, ClipEdge* b, ClipEdge*& head, Next next, Prev prev) {
  // Adjacent edges need their own case because their links point at each other: p, a, b, n becomes
  // p, b, a, n.
  if (next(a) == b) {
    ClipEdge* n = next(b);
    if (n) prev(n) = a;
    ClipEdge* p = prev(a);
    if (p) next(p) = b;
    prev(b) = p;
    next(b) = a;
    prev(a) = b;
    next(a) = n;
  } else if (next(b) == a) {
    return exClipScanBeamSwap(b, a, head, next, prev);
  } else {
    // The old neighbours of a are saved first, since its links are overwritten before b takes them
    // over.
    ClipEdge* n = next(a);
    ClipEdge* p = prev(a);
    next(a) = next(b);
    if (next(a)) prev(next(a)) = a;
    prev(a) = prev(b);
    if (prev(a)) next(prev(a)) = a;
    next(b) = n;
    if (next(b)) prev(next(b)) = b;
    prev(b) = p;
    if (prev(b)) next(prev(b)) = b;
  }
  if (!prev(a)) head = a; else if (!prev(b)) head = b;
}

}  // namespace

void PolyClip::swapPositionsInAEL(ClipEdge* a, ClipEdge* b) {
  // In a linear list both links are equal only when both are null, so an edge that is detached or
  // alone is left as it is.
  if (a->nextInAEL == a->prevInAEL || b->nextInAEL == b->prevInAEL) return;
  exClipScanBeamSwap(a, b, m_activeEdges, [](ClipEdge* e) -> ClipEdge*& { return e->nextInAEL; },
                     [](ClipEdge* e) -> ClipEdge*& { return e->prevInAEL; });
}

void PolyClip::swapPositionsInSEL(ClipEdge* a, ClipEdge* b) {
  if ((!a->nextInSEL && !a->prevInSEL) || (!b->nextInSEL && !b->prevInSEL)) return;
  exClipScanBeamSwap(a, b, m_sortedEdges, [](ClipEdge* e) -> ClipEdge*& { return e->nextInSEL; },
                     [](ClipEdge* e) -> ClipEdge*& { return e->prevInSEL; });
}

// ---- Horizontals ----

void PolyClip::processHorizontals(bool isTopOfScanbeam) {
  while (ClipEdge* horz = m_sortedEdges) {
    // Removal comes before processing, so the loop advances and the scan of the remaining
    // horizontals for joins does not meet horz itself.
    deleteFromSEL(horz);
    processHorizontal(horz, isTopOfScanbeam);
  }
}

void PolyClip::processHorizontal(ClipEdge* horz, bool isTopOfScanbeam) {
  auto direction = [&](bool& leftToRight, double& left, double& right) {
    leftToRight = horz->bot.point.x < horz->top.point.x;
    left = leftToRight ? horz->bot.point.x : horz->top.point.x;
    right = leftToRight ? horz->top.point.x : horz->bot.point.x;
  };
  bool leftToRight = true;
  double horzLeft = 0.0, horzRight = 0.0;
  direction(leftToRight, horzLeft, horzRight);
  // Consecutive horizontals are walked as one chain. A maxima pair is looked up only when the
  // bound ends with the chain; otherwise maxPair is null and matches no edge.
  ClipEdge* last = horz;
  while (last->nextInBound && isHorizontal(*last->nextInBound)) last = last->nextInBound;
  ClipEdge* maxPair = last->nextInBound ? nullptr : getMaximaPair(last);
  for (;;) {
    const bool isLast = horz == last;
    ClipEdge* e = leftToRight ? horz->nextInAEL : horz->prevInAEL;
    while (e) {
      // Stops at the end of horz when the following edge belongs on the near side of e. Going left
      // to right, with y falling towards the top, a larger dx leans further left: from x = 5, one
      // unit up, dx 1 gives 4 and dx 0 gives 5, so the order already holds.
      if (eq(e->curr.point.x, horz->top.point.x) && horz->nextInBound && horz->nextInBound->dx > e->dx) break;
      // The successor is read before the swap below changes the links of e.
      ClipEdge* eNext = leftToRight ? e->nextInAEL : e->prevInAEL;
      const bool inRange =
          leftToRight ? e->curr.point.x <= horzRight + m_tol.tol : e->curr.point.x >= horzLeft - m_tol.tol;
      if (!inRange) break;
      if (e == maxPair && isLast) {
        if (horz->outIndex >= 0) {
          OutPt* op1 = addOutPt(horz, horz->top);
          for (ClipEdge* s = m_sortedEdges; s; s = s->nextInSEL) {
            if (s->outIndex < 0) continue;
            const double a1 = std::fmin(s->bot.point.x, s->top.point.x), a2 = std::fmax(s->bot.point.x, s->top.point.x);
            const double b1 = std::fmin(horz->bot.point.x, horz->top.point.x);
            const double b2 = std::fmax(horz->bot.point.x, horz->top.point.x);
            // Only a real overlap in x counts: 0..5 and 4..9 join, while 0..4 and 4..9 merely
            // touch and do not.
            if (a1 < b2 && b1 < a2) addJoin(addOutPt(s, s->bot), op1, s->top);
          }
          addGhostJoin(op1, horz->bot);
          addLocalMaxPoly(horz, maxPair, horz->top);
        }
        deleteFromAEL(horz);
        deleteFromAEL(maxPair);
        return;
      }
      ClipPoint pt;
      pt.point = ZaGePoint3d(e->curr.point.x, horz->curr.point.y, 0.0);
      // The edge that is on the left in the AEL is passed first, the same order in which
      // processIntersections passes its pairs.
      if (leftToRight) intersectEdges(horz, e, pt); else intersectEdges(e, horz, pt);
      swapPositionsInAEL(horz, e);
      e = eNext;
    }
    if (!horz->nextInBound || !isHorizontal(*horz->nextInBound)) break;
    updateEdgeIntoAEL(horz);
    if (horz->outIndex >= 0) addOutPt(horz, horz->bot);
    direction(leftToRight, horzLeft, horzRight);
  }
  finishHorizontal(horz, isTopOfScanbeam);
}

void PolyClip::finishHorizontal(ClipEdge* horz, bool isTopOfScanbeam) {
  if (!horz->nextInBound) {
    if (horz->outIndex >= 0) addOutPt(horz, horz->top);
    return deleteFromAEL(horz);
  }
  if (horz->outIndex < 0) return updateEdgeIntoAEL(horz);
  // The top point is emitted while horz still describes the horizontal, before updateEdgeIntoAEL
  // moves on to the next edge of the bound.
  OutPt* op1 = addOutPt(horz, horz->top);
  if (isTopOfScanbeam) addGhostJoin(op1, horz->bot);
  updateEdgeIntoAEL(horz);
  if (horz->windDelta == 0) return;
  // A neighbour that passes through the same point with the same slope, carries output and still
  // continues upwards shares a border with the new edge. At most one join is added, the left
  // neighbour being tried first.
  for (ClipEdge* s : {horz->prevInAEL, horz->nextInAEL}) {
    if (s && ptEq(s->curr, horz->bot) && s->windDelta != 0 && s->outIndex >= 0 &&
        s->curr.point.y > s->top.point.y && slopesEqual(*horz, *s)) {
      addJoin(op1, addOutPt(s, horz->bot), horz->top);
      return;
    }
  }
}

// ---- Crossings ----

bool PolyClip::processIntersections(double topY) {
  if (!m_activeEdges) return true;
  try {
    buildIntersectList(topY);
    if (m_intersects.empty()) return true;
    // A single crossing needs no reordering, because the sort in buildIntersectList only exchanges
    // edges that are adjacent at that moment.
    if (m_intersects.size() > 1 && !fixupIntersectionOrder()) {
      m_intersects.clear();
      return false;
    }
    for (IntersectNode& n : m_intersects) {
      intersectEdges(n.edge1, n.edge2, n.pt);
      swapPositionsInAEL(n.edge1, n.edge2);
    }
    m_intersects.clear();
    // The SEL may still hold the copy used for reordering, and processHorizontals would treat
    // whatever is in it as horizontals.
    m_sortedEdges = nullptr;
  } catch (const ZaError&) {
    m_sortedEdges = nullptr;
    m_intersects.clear();
    throwException("Intersections processing error.");
  }
  return true;
}

// Bubble-sorts the active edges by their x at topY, and each exchange is one crossing within the
// beam. With x values 7, 3, 5 the first edge passes 3 and then 5, which gives two nodes.
void PolyClip::buildIntersectList(double topY) {
  m_sortedEdges = m_activeEdges;
  for (ClipEdge* e = m_activeEdges; e; e = e->nextInAEL) {
    e->prevInSEL = e->prevInAEL;
    e->nextInSEL = e->nextInAEL;
    // Only x moves to topY. curr.point.y stays, and intersectPoint uses it as the lower limit of
    // the beam.
    e->curr.point.x = topX(*e, topY);
  }
  bool modified = true;
  while (modified && m_sortedEdges) {
    modified = false;
    ClipEdge* e = m_sortedEdges;
    while (e->nextInSEL) {
      ClipEdge* next = e->nextInSEL;
      if (e->curr.point.x > next->curr.point.x) {
        m_intersects.push_back({e, next, intersectPoint(*e, *next)});
        swapPositionsInSEL(e, next);
        modified = true;
      } else {
        e = next;
      }
    }
    // After a pass the edge with the largest x is last and final, so it is cut off and the next
    // pass is shorter.
    if (e->prevInSEL) e->prevInSEL->nextInSEL = nullptr; else break;
  }
  m_sortedEdges = nullptr;
}

bool PolyClip::fixupIntersectionOrder() {
  copyAELToSEL();
  // Crossings are taken from the bottom up, which is descending y. Each swap needs its two edges
  // adjacent, so a node that is not ready trades places with the next one that is; false means
  // none was left.
  std::stable_sort(m_intersects.begin(), m_intersects.end(),
                   [](const IntersectNode& a, const IntersectNode& b) { return a.pt.point.y > b.pt.point.y; });
  auto adjacent = [](const IntersectNode& n) { return n.edge1->nextInSEL == n.edge2 || n.edge1->prevInSEL == n.edge2; };
  for (std::size_t i = 0; i < m_intersects.size(); ++i) {
    if (!adjacent(m_intersects[i])) {
      std::size_t j = i + 1;
      while (j < m_intersects.size() && !adjacent(m_intersects[j])) ++j;
      if (j == m_intersects.size()) return false;
      std::swap(m_intersects[i], m_intersects[j]);
    }
    swapPositionsInSEL(m_intersects[i].edge1, m_intersects[i].edge2);
  }
  return true;
}

ClipPoint PolyClip::intersectPoint(const ClipEdge& e1, const ClipEdge& e2) const {
  ClipPoint ip;
  double x = 0.0, y = 0.0;
  // Edges of equal slope have no single crossing, so the point on e1 at its current y is used.
  if (eq(e1.dx, e2.dx)) {
    y = e1.curr.point.y;
    ip.point = ZaGePoint3d(topX(e1, y), y, 0.0);
    return ip;
  }
  if (eq(e1.delta.point.x, 0.0) || eq(e2.delta.point.x, 0.0)) {
    const ClipEdge& v = eq(e1.delta.point.x, 0.0) ? e1 : e2;
    const ClipEdge& o = &v == &e1 ? e2 : e1;
    // The vertical edge gives x directly, and y follows from the other edge. With bot (2, 10), dx
    // 0.5 and x = 1, y is 10 - 4 + 2 = 8.
    x = v.bot.point.x;
    y = isHorizontal(o) ? o.bot.point.y : o.bot.point.y - o.bot.point.x / o.dx + x / o.dx;
  } else {
    // Each edge is written as x = dx * y + b. For dx 1, b 0 and dx -1, b 10, y is 10 / 2 = 5 and x
    // is 5. The edge with the smaller |dx| supplies x, since an error in y shifts it least there.
    const double b1 = e1.bot.point.x - e1.bot.point.y * e1.dx, b2 = e2.bot.point.x - e2.bot.point.y * e2.dx;
    y = (b2 - b1) / (e1.dx - e2.dx);
    x = std::fabs(e1.dx) < std::fabs(e2.dx) ? e1.dx * y + b1 : e2.dx * y + b2;
  }
  // The crossing may not lie above the top of either edge, so y is limited to the lower of the two
  // tops, the larger y, and x is recomputed there.
  if (y < e1.top.point.y || y < e2.top.point.y) {
    y = std::fmax(e1.top.point.y, e2.top.point.y);
    x = std::fabs(e1.dx) < std::fabs(e2.dx) ? topX(e1, y) : topX(e2, y);
  }
  // Nor may it lie below the current y of the beam, otherwise the output would step back behind
  // the sweep.
  if (y > e1.curr.point.y) {
    y = e1.curr.point.y;
    x = std::fabs(e1.dx) > std::fabs(e2.dx) ? topX(e2, y) : topX(e1, y);
  }
  ip.point = ZaGePoint3d(x, y, 0.0);
  return ip;
}

}  // namespace ExClip
