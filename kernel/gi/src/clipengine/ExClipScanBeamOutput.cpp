// Output rings of the scan-beam polygon clipper: points added at both ends
// of a ring, rings merged at local maxima, hole states and owners, the
// clean-up of finished rings, splitting of self-touching rings, and the
// result as contours.
#include <algorithm>
#include <cmath>
#include <vector>

#include "gi/clipengine/ExClipPolyClip.h"

namespace ExClip {

// Builds the output rings and turns them into contours. A ring is a circular list of points headed
// by a record in m_polyOuts, and an active edge names its record by outIndex and the end it
// extends by side. addLocalMinPoly starts a ring, addOutPt extends it, and addLocalMaxPoly closes
// it or has appendPolygon merge two. A merged record stays in place without points and forwards to
// the survivor through index and firstLeft. Finished rings can then be cleaned, split where they
// touch themselves, and copied out flat or as a tree.
double area(const OutPt* ring) {
  if (!ring) return 0.0;
  double a = 0.0;
  const OutPt* p = ring;
  do {
    // Sums signed trapezoids, so the sign shows the direction: (0,0), (10,0), (10,10), (0,10)
    // gives -100, and the reverse order 100.
    a += (p->prev->pt.point.x + p->pt.point.x) * (p->prev->pt.point.y - p->pt.point.y);
    p = p->next;
  } while (p != ring);
  return a * 0.5;
}

OutRec* PolyClip::createOutRec() {
  m_outRecStore.emplace_back();
  OutRec* r = &m_outRecStore.back();
  // Equals the position in m_polyOuts until a merge redirects it, which is how getOutRec
  // recognises a live record.
  r->index = int(m_polyOuts.size());
  m_polyOuts.push_back(r);
  return r;
}

OutPt* PolyClip::newOutPt(int index, const ClipPoint& pt) {
  m_outPtStore.emplace_back();
  OutPt* p = &m_outPtStore.back();
  p->index = index;
  p->pt = pt;
  return p;
}

void PolyClip::disposeAll() {
  m_polyOuts.clear();
  m_outRecStore.clear();
  m_outPtStore.clear();
  m_intersects.clear();
}

// Follows the forwarding left by merges until a record names itself. If record 3 was merged into
// 1, its index is 1 and record 1 is returned.
OutRec* PolyClip::getOutRec(int index) const {
  OutRec* r = m_polyOuts[std::size_t(index)];
  while (r != m_polyOuts[std::size_t(r->index)]) r = m_polyOuts[std::size_t(r->index)];
  return r;
}

// Counts the closed edges with output that precede e in the active list; an odd number makes the
// ring a hole. The nearest of them supplies the owner, unless one is already set.
void PolyClip::setHoleState(const ClipEdge* e, OutRec* r) const {
  bool hole = false;
  for (const ClipEdge* e2 = e->prevInAEL; e2; e2 = e2->prevInAEL) {
    if (e2->outIndex < 0 || e2->windDelta == 0) continue;
    hole = !hole;
    if (!r->firstLeft) r->firstLeft = m_polyOuts[std::size_t(e2->outIndex)];
  }
  if (hole) r->isHole = true;
}

// Since the ring is circular, both ends insert between the last point and the first; a left edge
// also makes the new point the head. A point equal to the one at that end is not added twice, and
// the existing one is returned.
OutPt* PolyClip::addOutPt(ClipEdge* e, const ClipPoint& pt) {
  const bool toFront = e->side == 1;
  if (e->outIndex < 0) {
    OutRec* r = createOutRec();
    r->isOpen = e->windDelta == 0;
    OutPt* p = newOutPt(r->index, pt);
    p->next = p->prev = p;
    r->points = p;
    if (!r->isOpen) setHoleState(e, r);
    e->outIndex = r->index;
    return p;
  }
  OutRec* r = m_polyOuts[std::size_t(e->outIndex)];
  OutPt* op = r->points;
  if (toFront && ptEq(pt, op->pt)) return op;
  if (!toFront && ptEq(pt, op->prev->pt)) return op->prev;
  OutPt* p = newOutPt(r->index, pt);
  p->next = op;
  p->prev = op->prev;
  p->prev->next = p;
  op->prev = p;
  if (toFront) r->points = p;
  return p;
}

OutPt* PolyClip::addLocalMinPoly(ClipEdge* e1, ClipEdge* e2, const ClipPoint& pt) {
  OutPt* result = nullptr;
  ClipEdge* e = nullptr;
  ClipEdge* prev = nullptr;
  // The edge with the larger dx leans further left on the way up and becomes the left side; a
  // horizontal e2 counts as the right one.
  if (isHorizontal(*e2) || e1->dx > e2->dx) {
    result = addOutPt(e1, pt);
    e2->outIndex = e1->outIndex;
    e1->side = 1;
    e2->side = 2;
    e = e1;
    // Finds the neighbour left of the pair, stepping over the partner if it stands in between.
    prev = e->prevInAEL == e2 ? e2->prevInAEL : e->prevInAEL;
  } else {
    result = addOutPt(e2, pt);
    e1->outIndex = e2->outIndex;
    e1->side = 2;
    e2->side = 1;
    e = e2;
    prev = e->prevInAEL == e1 ? e1->prevInAEL : e->prevInAEL;
  }
  // The left neighbour runs along the same line through this point, so the two rings share an
  // edge. The join is only recorded here, for joinCommonEdges to carry out.
  if (prev && prev->outIndex >= 0 && eq(topX(*prev, pt.point.y), topX(*e, pt.point.y)) && slopesEqual(*e, *prev) &&
      e->windDelta != 0 && prev->windDelta != 0) {
    addJoin(result, addOutPt(prev, pt), e->top);
  }
  return result;
}

void PolyClip::addLocalMaxPoly(ClipEdge* e1, ClipEdge* e2, const ClipPoint& pt) {
  addOutPt(e1, pt);
  if (e2->windDelta == 0) addOutPt(e2, pt);
  // Both edges belong to one ring, which is now complete. Otherwise two rings meet, and the lower
  // index survives: 2 and 5 merge into 2.
  if (e2->outIndex < 0 || e1->outIndex == e2->outIndex) {
    e1->outIndex = e2->outIndex = -1;
  } else if (e1->outIndex < e2->outIndex) {
    appendPolygon(e1, e2);
  } else {
    appendPolygon(e2, e1);
  }
}

namespace {

bool exClipScanBeamOwns(const OutRec* owner, const OutRec* r) {
  for (const OutRec* x = r->firstLeft; x; x = x->firstLeft) {
    if (x == owner) return true;
    if (x == r) return false;  // a loop of owners
  }
  return false;
}

void exClipScanBeamReverse(OutPt* pp) {
  if (!pp) return;
  OutPt* p = pp;
  do {
    std::swap(p->next, p->prev);
    // After the swap prev holds the old next, so this still advances in the original order.
    p = p->prev;
  } while (p != pp);
}

}  // namespace

// Chooses the record whose hole state and owner the merged ring takes: the one that owns the other
// directly or through a chain, or else the lowermost.
OutRec* PolyClip::holeRecOf(OutRec* r1, OutRec* r2) const {
  if (exClipScanBeamOwns(r2, r1)) return r2;
  if (exClipScanBeamOwns(r1, r2)) return r1;
  return getLowermostRec(r1, r2);
}

// Splices e2's ring into the one of e1 and empties its record. The ends that meet are given by the
// two sides; when the sides are equal, one ring has to be reversed first so that both run the same
// way.
void PolyClip::appendPolygon(ClipEdge* e1, ClipEdge* e2) {
  OutRec* r1 = m_polyOuts[std::size_t(e1->outIndex)];
  OutRec* r2 = m_polyOuts[std::size_t(e2->outIndex)];
  OutRec* holeRec = holeRecOf(r1, r2);
  OutPt *a = r1->points, *aLast = a->prev, *b = r2->points, *bLast = b->prev;
  int side = 1;
  if (e1->side == 1) {
    if (e2->side == 1) {
      exClipScanBeamReverse(b);
      b->next = a;
      a->prev = b;
      aLast->next = bLast;
      bLast->prev = aLast;
      r1->points = bLast;
    } else {
      bLast->next = a;
      a->prev = bLast;
      b->prev = aLast;
      aLast->next = b;
      r1->points = b;
    }
  } else {
    side = 2;
    if (e2->side == 2) {
      exClipScanBeamReverse(b);
      aLast->next = bLast;
      bLast->prev = aLast;
      b->next = a;
      a->prev = b;
    } else {
      aLast->next = b;
      b->prev = aLast;
      a->prev = bLast;
      bLast->next = a;
    }
  }
  r1->bottomPoint = nullptr;
  if (holeRec == r2) {
    // Keeps r1 from becoming its own owner.
    if (r2->firstLeft != r1) r1->firstLeft = r2->firstLeft;
    r1->isHole = r2->isHole;
  }
  r2->points = r2->bottomPoint = nullptr;
  r2->firstLeft = r1;
  const int keep = e1->outIndex, gone = e2->outIndex;
  // Cleared before the search, so that only the edge still building the absorbed ring's other end
  // matches. That edge takes over the kept index and the side of the end it now extends.
  e1->outIndex = e2->outIndex = -1;
  for (ClipEdge* e = m_activeEdges; e; e = e->nextInAEL) {
    if (e->outIndex == gone) {
      e->outIndex = keep;
      e->side = side;
      break;
    }
  }
  r2->index = r1->index;
}

// Removes duplicate and collinear vertices and empties the record if fewer than three remain.
void PolyClip::fixupOutPolygon(OutRec& r) {
  r.bottomPoint = nullptr;
  OutPt* pp = r.points;
  OutPt* lastOK = nullptr;
  for (;;) {
    if (pp->prev == pp || pp->prev == pp->next) {
      r.points = nullptr;
      return;
    }
    const ClipPoint &p = pp->prev->pt, &c = pp->pt, &n = pp->next->pt;
    const double cross = (p.point.y - c.point.y) * (c.point.x - n.point.x) -
                         (c.point.y - n.point.y) * (p.point.x - c.point.x);
    if (ptEq(c, n) || ptEq(c, p) || (isZero(cross) && (!preserveCollinear || !pt2IsBetweenPt1AndPt3(p, c, n)))) {
      lastOK = nullptr;
      OutPt* gone = pp;
      pp->prev->next = pp->next;
      pp->next->prev = pp->prev;
      // Goes back one vertex, whose neighbours have just changed; with lastOK cleared, a full
      // round without removals is needed before the loop ends.
      pp = gone->prev;
      if (r.points == gone) r.points = pp;
      continue;
    }
    if (pp == lastOK) {
      r.points = pp;
      return;
    }
    if (!lastOK) lastOK = pp;
    pp = pp->next;
  }
}

// Marks the points of a ring that coincide with another of its points, by
// a sweep over the points in x order: only they can split the ring, and
// splitting never makes new coincidences, so the search below skips the
// others. A point with a coordinate that is not finite touches nothing.
void PolyClip::markTouchingPoints(OutPt* ring) const {
  std::vector<OutPt*> pts;
  OutPt* p = ring;
  do {
    p->touches = false;
    // NaN would also break the ordering that the sort requires.
    if (std::isfinite(p->pt.point.x) && std::isfinite(p->pt.point.y)) pts.push_back(p);
    p = p->next;
  } while (p != ring);
  std::sort(pts.begin(), pts.end(), [](const OutPt* a, const OutPt* b) { return a->pt.point.x < b->pt.point.x; });
  for (std::size_t i = 0; i < pts.size(); ++i) {
    // The points are sorted by x, so the inner loop can stop at the first one beyond the
    // tolerance.
    for (std::size_t j = i + 1; j < pts.size() && pts[j]->pt.point.x - pts[i]->pt.point.x <= m_tol.tol; ++j) {
      if (!eq(pts[i]->pt.point.y, pts[j]->pt.point.y)) continue;
      pts[i]->touches = pts[j]->touches = true;
    }
  }
}

// Cuts a ring at two vertices in the same place: op, A, B, op2, C, D becomes op, A, B and op2, C,
// D. The second part gets a new record, and containment then decides kinds and owners.
void PolyClip::splitAtTouch(OutRec* r, OutPt* op, OutPt* op2) {
  OutPt *op3 = op->prev, *op4 = op2->prev;
  op->prev = op4;
  op4->next = op;
  op2->prev = op3;
  op3->next = op2;
  r->points = op;
  OutRec* r2 = createOutRec();
  r2->points = op2;
  OutPt* q = op2;
  do {
    q->index = r2->index;
    q = q->prev;
  } while (q != op2);
  if (poly2ContainsPoly1(r2->points, r->points)) {
    r2->isHole = !r->isHole;
    r2->firstLeft = r;
    if (usingPolyTree) fixupFirstLefts2(r2, r);
  } else if (poly2ContainsPoly1(r->points, r2->points)) {
    r2->isHole = r->isHole;
    r->isHole = !r2->isHole;
    r2->firstLeft = r->firstLeft;
    r->firstLeft = r2;
    if (usingPolyTree) fixupFirstLefts2(r, r2);
  } else {
    r2->isHole = r->isHole;
    r2->firstLeft = r->firstLeft;
    if (usingPolyTree) fixupFirstLefts1(r, r2);
  }
}

void PolyClip::doSimplePolygons() {
  // Rings made by the splits below take their points from marked rings.
  for (OutRec* r : m_polyOuts) {
    if (r->points && !r->isOpen) markTouchingPoints(r->points);
  }
  // Splits append records, so the size is read again each time and the new rings are searched too.
  for (std::size_t i = 0; i < m_polyOuts.size(); ++i) {
    OutRec* r = m_polyOuts[i];
    if (!r->points || r->isOpen) continue;
    OutPt* op = r->points;
    do {
      // A vertex that touches nothing starts at the stop mark, which skips the inner search.
      for (OutPt* op2 = op->touches ? op->next : r->points; op2 != r->points; op2 = op2->next) {
        // Adjacent vertices are passed over, since cutting there would leave a ring of one point.
        if (!op2->touches || !ptEq(op->pt, op2->pt) || op2->next == op || op2->prev == op) continue;
        splitAtTouch(r, op, op2);
        // The split made op the head of a shorter ring, so the search restarts just after it.
        op2 = op;
      }
      op = op->next;
    } while (op != r->points);
  }
}

// Returns 1 inside, 0 outside and -1 on the boundary, flipping the result at each edge crossed
// towards larger x.
int PolyClip::pointInRing(const ClipPoint& q, OutPt* ring) const {
  const double tol = m_tol.tol, qx = q.point.x, qy = q.point.y;
  int res = 0;
  OutPt* op = ring;
  do {
    const OutPt* n = op->next;
    const double ox = op->pt.point.x, oy = op->pt.point.y, nx = n->pt.point.x, ny = n->pt.point.y;
    if (eq(ny, qy) && (eq(nx, qx) || (eq(oy, qy) && ((nx > qx) == (ox < qx))))) return -1;
    // The test is one-sided, so a vertex level with q is not counted for both edges of a chain
    // that passes through it.
    if ((qy > oy) != (qy > ny)) {
      const double d = (ox - qx) * (ny - qy) - (nx - qx) * (oy - qy);
      if (ox >= qx - tol) {
        if (nx > qx) {
          // Both ends lie to the right, so the edge is crossed whatever its slope: q=(5,5) and the
          // edge (10,0) to (10,10). When the ends lie on different sides, the sign of d decides.
          res = 1 - res;
        } else {
          if (!(d > tol) && !(d < -tol)) return -1;
          if ((d > tol) == (ny > oy)) res = 1 - res;
        }
      } else if (nx > qx) {
        if (!(d > tol) && !(d < -tol)) return -1;
        if ((d > tol) == (ny > oy)) res = 1 - res;
      }
    }
    op = op->next;
  } while (op != ring);
  return res;
}

// The first vertex of ring1 that is off the boundary of ring2 settles the answer, which presumes
// that the rings do not cross. If all vertices lie on the boundary, ring1 counts as contained.
bool PolyClip::poly2ContainsPoly1(OutPt* ring1, OutPt* ring2) const {
  OutPt* q = ring1;
  do {
    const int res = pointInRing(q->pt, ring2);
    if (res >= 0) return res > 0;
    q = q->next;
  } while (q != ring1);
  return true;
}

// Looks for the vertex with the largest y and, at equal height, the smallest x. When several
// vertices share that place, firstIsBottomPt compares the slopes of their edges.
OutPt* PolyClip::getBottomPt(OutPt* pp) const {
  OutPt* dups = nullptr;
  for (OutPt* p = pp->next; p != pp; p = p->next) {
    if (p->pt.point.y > pp->pt.point.y) {
      pp = p;
      dups = nullptr;
    } else if (eq(p->pt.point.y, pp->pt.point.y) && p->pt.point.x <= pp->pt.point.x + m_tol.tol) {
      if (p->pt.point.x < pp->pt.point.x) {
        if (p->pt.point.y >= pp->pt.point.y) {
          dups = nullptr;
          pp = p;
        }
      } else if (p->next != pp && p->prev != pp) {
        dups = p;
      }
    }
  }
  if (!dups || dups == pp) return pp;
  OutPt* result = pp;
  for (unsigned guard = 0; dups != pp && guard < 1000000; ++guard) {
    if (!firstIsBottomPt(pp, dups)) result = dups;
    dups = dups->next;
    while (!ptEq(dups->pt, result->pt) && dups != pp) dups = dups->next;
  }
  return result;
}

// Compares the change of x per y on both sides of each point, so larger means flatter. p1 wins if
// one of its edges is at least as flat as both edges of p2: 1e40 and 0.5 beat 2 and 1.
bool PolyClip::firstIsBottomPt(const OutPt* p1, const OutPt* p2) const {
  auto slope = [&](const OutPt* a, const OutPt* b) {
    return eq(a->pt.point.y, b->pt.point.y) ? -1e40 : (b->pt.point.x - a->pt.point.x) / (b->pt.point.y - a->pt.point.y);
  };
  auto neighbour = [&](const OutPt* p, bool back) {
    const OutPt* n = back ? p->prev : p->next;
    while (ptEq(n->pt, p->pt) && n != p) n = back ? n->prev : n->next;
    return std::fabs(slope(p, n));
  };
  const double t = m_tol.tol;
  const double d1p = neighbour(p1, true), d1n = neighbour(p1, false);
  const double d2p = neighbour(p2, true), d2n = neighbour(p2, false);
  return (d1p >= d2p - t && d1p >= d2n - t) || (d1n >= d2p - t && d1n >= d2n - t);
}

OutRec* PolyClip::getLowermostRec(OutRec* r1, OutRec* r2) const {
  // Found on demand and cached, so code that changes a ring has to clear bottomPoint, as
  // appendPolygon does.
  if (!r1->bottomPoint) r1->bottomPoint = getBottomPt(r1->points);
  if (!r2->bottomPoint) r2->bottomPoint = getBottomPt(r2->points);
  const OutPt *b1 = r1->bottomPoint, *b2 = r2->bottomPoint;
  if (b1->pt.point.y > b2->pt.point.y) return r1;
  if (b1->pt.point.y < b2->pt.point.y) return r2;
  if (b1->pt.point.x < b2->pt.point.x) return r1;
  if (b1->pt.point.x > b2->pt.point.x) return r2;
  // Both bottoms coincide; a ring of a single point gives way to the other one.
  if (b1->next == b1) return r2;
  if (b2->next == b2) return r1;
  return firstIsBottomPt(b1, b2) ? r1 : r2;
}

OutRec* PolyClip::firstWithPoints(OutRec* r) {
  // Owner chains are short; the bound only stops a corrupted loop.
  for (unsigned guard = 0; r && !r->points && guard < (1u << 26); ++guard) r = r->firstLeft;
  return r && r->points ? r : nullptr;
}

// Used when a ring has been divided into two that lie apart: records owned by the old one move
// only if they lie inside the new one.
void PolyClip::fixupFirstLefts1(OutRec* oldRec, OutRec* newRec) const {
  for (OutRec* r : m_polyOuts) {
    if (!r->points || !r->firstLeft) continue;
    if (firstWithPoints(r->firstLeft) == oldRec && poly2ContainsPoly1(r->points, newRec->points)) r->firstLeft = newRec;
  }
}

// Moves records that name oldRec directly, with no containment test and without looking through
// emptied owners.
void PolyClip::fixupFirstLefts2(OutRec* oldRec, OutRec* newRec) const {
  for (OutRec* r : m_polyOuts) {
    if (r->firstLeft == oldRec) r->firstLeft = newRec;
  }
}

// A parent in the tree must have points and be of the other kind, a hole under an outer ring or
// the reverse. The owner chain is climbed until one fits; ending at null puts the ring at the top
// level.
void PolyClip::fixHoleLinkage(OutRec& r) const {
  if (!r.firstLeft || (r.isHole != r.firstLeft->isHole && r.firstLeft->points)) return;
  OutRec* owner = r.firstLeft;
  for (unsigned guard = 0; owner && (owner->isHole == r.isHole || !owner->points) && guard < (1u << 26); ++guard) {
    owner = owner->firstLeft;
  }
  r.firstLeft = owner;
}

namespace {

unsigned exClipScanBeamRingSize(const OutPt* p) {
  unsigned count = 0;
  const OutPt* q = p;
  do {
    ++count;
    q = q->prev;
  } while (q != p);
  return count;
}

// Copies a ring walking `prev` from `p` into `chain`.
void exClipScanBeamCopyRing(ClipContext& ctx, const OutPt* p, unsigned count, PolygonChain& chain) {
  for (unsigned i = 0; i < count; ++i, p = p->prev) {
    ChainElem<ClipPoint>* cp = ctx.newPoint();
    static_cast<ClipPoint&>(*cp) = p->pt;
    chain.append(cp);
  }
}

}  // namespace

void PolyClip::buildResult2(PolyTree& tree) {
  tree.clear();
  for (OutRec* r : m_polyOuts) {
    // Cleared first, since the second pass takes a node pointer as proof that the ring was
    // written.
    r->polyNode = nullptr;
    const unsigned count = r->points ? exClipScanBeamRingSize(r->points->prev) : 0;
    if (count < (r->isOpen ? 2u : 3u)) continue;
    fixHoleLinkage(*r);
    PolyNodeElem* node = m_context->newPolyNode();
    tree.adopt(node);
    r->polyNode = node;
    exClipScanBeamCopyRing(*m_context, r->points->prev, count, node->contour);
  }
  // Linking needs its own pass, because an owner may come later in m_polyOuts than the rings it
  // holds.
  for (OutRec* r : m_polyOuts) {
    if (!r->polyNode) continue;
    PolyNodeLink* link = m_context->newPolyNodeLink();
    link->node = r->polyNode;
    if (r->isOpen) {
      r->polyNode->open = true;
      tree.addChild(link);
    } else if (r->firstLeft && r->firstLeft->polyNode) {
      r->firstLeft->polyNode->addChild(link);
    } else {
      tree.addChild(link);
    }
  }
}

// Writes a flat list without hole or owner information. Open and closed rings share one limit
// here: two points are enough.
void PolyClip::buildResult(PolygonChainChain& solution) const {
  for (const OutRec* r : m_polyOuts) {
    if (!r->points) continue;
    const unsigned count = exClipScanBeamRingSize(r->points->prev);
    if (count < 2) continue;
    PolygonChainElem* chain = m_context->newPolygon();
    solution.append(chain);
    exClipScanBeamCopyRing(*m_context, r->points->prev, count, *chain);
  }
}

}  // namespace ExClip
