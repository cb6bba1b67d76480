// Joins of the scan-beam polygon clipper: after the sweep, rings that run
// along a common edge are merged and a ring that touches itself is split,
// with hole states and owners recomputed.
#include <algorithm>

#include "gi/clipengine/ExClipPolyClip.h"

namespace ExClip {

// Applies the joins recorded in m_joins once the rings exist. joinCommonEdges looks up both
// records by index, and joinPoints chooses between sloped edges, overlapping horizontals and a
// single touching point. Each case doubles a vertex on either side with dupOutPt and crosses the
// links between the copies, which merges two rings or splits one. After a merge one record is
// emptied and forwards its index to the other; after a split splitJoined creates and relabels a
// record. Joins run in order, and later ones see the rings as earlier ones left them.
OutPt* PolyClip::dupOutPt(OutPt* op, bool insertAfter) {
  OutPt* r = newOutPt(op->index, op->pt);
  if (insertAfter) {
    r->prev = op;
    r->next = op->next;
    op->next->prev = r;
    op->next = r;
  } else {
    r->prev = op->prev;
    r->next = op;
    op->prev->next = r;
    op->prev = r;
  }
  return r;
}

// Expects op1 and op1b to be adjacent copies of one vertex, and op2 and op2b likewise, and cuts
// between the copies. With reverse1 the order becomes op2, op1 on one side and op1b, op2b on the
// other. Afterwards j holds both copies of the first vertex, which lie on separate rings if this
// was a split.
void PolyClip::spliceRings(Join& j, OutPt* op1, OutPt* op2, OutPt* op1b, OutPt* op2b, bool reverse1) {
  if (reverse1) {
    op1->prev = op2;
    op2->next = op1;
    op1b->next = op2b;
    op2b->prev = op1b;
  } else {
    op1->next = op2;
    op2->prev = op1;
    op1b->prev = op2b;
    op2b->next = op1b;
  }
  j.outPt1 = op1;
  j.outPt2 = op1b;
}

// Walks op along its horizontal run as far as pt and doubles the vertex there, so that the run can
// be cut at pt.
void PolyClip::moveHorzEnd(OutPt*& op, OutPt*& opb, const ClipPoint& pt, bool discardLeft, bool leftToRight) {
  const double tol = m_tol.tol;
  for (unsigned guard = 0; guard < (1u << 26); ++guard) {
    const OutPt* n = op->next;
    const bool onward = leftToRight
                            ? n->pt.point.x <= pt.point.x + tol && n->pt.point.x >= op->pt.point.x - tol
                            : n->pt.point.x >= pt.point.x - tol && n->pt.point.x <= op->pt.point.x + tol;
    // Stops at the first vertex beyond pt, at a turn back, where the run leaves its height, or on
    // a ring of one vertex.
    if (!onward || !eq(n->pt.point.y, pt.point.y) || n == op) break;
    op = op->next;
  }
  const bool after = leftToRight ? !discardLeft : discardLeft;
  if ((leftToRight ? discardLeft : !discardLeft) && !eq(op->pt.point.x, pt.point.x)) op = op->next;
  opb = dupOutPt(op, after);
  // No vertex sits at pt yet. For a run from x=0 to 10 cut at 4 from the left end, the copy of the
  // first vertex is moved to 4 and doubled again, giving 0, 4, 4, 10.
  if (!ptEq(opb->pt, pt)) {
    op = opb;
    op->pt = pt;
    opb = dupOutPt(op, after);
  }
}

bool PolyClip::joinHorz(OutPt* op1, OutPt* op1b, OutPt* op2, OutPt* op2b, const ClipPoint& pt, bool discardLeft) {
  const bool ltr1 = !(op1->pt.point.x > op1b->pt.point.x);
  const bool ltr2 = !(op2->pt.point.x > op2b->pt.point.x);
  // Runs along a shared edge must go opposite ways; otherwise nothing is changed.
  if (ltr1 == ltr2) return false;
  moveHorzEnd(op1, op1b, pt, discardLeft, ltr1);
  moveHorzEnd(op2, op2b, pt, discardLeft, ltr2);
  if (ltr1 == discardLeft) {
    op1->prev = op2;
    op2->next = op1;
    op1b->next = op2b;
    op2b->prev = op1b;
  } else {
    op1->next = op2;
    op2->prev = op1;
    op1b->prev = op2b;
    op2b->next = op1b;
  }
  return true;
}

bool PolyClip::joinHorizontal(Join& j, OutRec*, OutRec*) {
  OutPt *op1 = j.outPt1, *op2 = j.outPt2;
  OutPt *op1b = op1, *op2b = op2;
  auto sameY = [&](const OutPt* a, const OutPt* b) { return eq(a->pt.point.y, b->pt.point.y); };
  while (sameY(op1->prev, op1) && op1->prev != op1b && op1->prev != op2) op1 = op1->prev;
  while (sameY(op1b->next, op1b) && op1b->next != op1 && op1b->next != op2) op1b = op1b->next;
  // The run took in the whole ring or reached the other point, so there is no separate edge to
  // join.
  if (op1b->next == op1 || op1b->next == op2) return false;
  while (sameY(op2->prev, op2) && op2->prev != op2b && op2->prev != op1b) op2 = op2->prev;
  while (sameY(op2b->next, op2b) && op2b->next != op2 && op2b->next != op1) op2b = op2b->next;
  if (op2b->next == op2 || op2b->next == op1) return false;
  const double x1 = op1->pt.point.x, x1b = op1b->pt.point.x, x2 = op2->pt.point.x, x2b = op2b->pt.point.x;
  // The overlap goes from the larger of the left ends to the smaller of the right ends: 0 to 10
  // and 6 to 15 share 6 to 10. Runs that only touch at an end are refused.
  const double left = std::max(std::min(x1, x1b), std::min(x2, x2b));
  const double right = std::min(std::max(x1, x1b), std::max(x2, x2b));
  if (!(left < right)) return false;
  auto inRange = [&](double x) { return x >= left - m_tol.tol && x <= right + m_tol.tol; };
  // The cut is made at a run end inside the overlap, and discardLeft tells whether the rest of
  // that run lies to its left. With x1=0, x1b=10, x2=15 and x2b=6 the first match is x1b, so pt is
  // at 10 and discardLeft is true.
  ClipPoint pt;
  bool discardLeft = false;
  if (inRange(x1)) {
    pt = op1->pt;
    discardLeft = x1 > x1b;
  } else if (inRange(x2)) {
    pt = op2->pt;
    discardLeft = x2 > x2b;
  } else if (inRange(x1b)) {
    pt = op1b->pt;
    discardLeft = x1b > x1;
  } else {
    pt = op2b->pt;
    discardLeft = x2b > x2;
  }
  // joinHorz moves its own copies of these pointers, so j keeps the run ends, from which
  // splitJoined starts.
  j.outPt1 = op1;
  j.outPt2 = op2;
  return joinHorz(op1, op1b, op2, op2b, pt, discardLeft);
}

// Looks for a distinct neighbour of op that is not at larger y and lies on the line through op and
// off, first along next and then along prev. reverse tells which direction it ended with, and the
// result is false if neither fits.
bool PolyClip::findJoinNeighbour(OutPt* op, const ClipPoint& off, OutPt*& opb, bool& reverse) const {
  auto slopeOff = [&](const OutPt* b) {
    const ClipPoint &p1 = op->pt, &p2 = b->pt;
    return isZero((p1.point.y - p2.point.y) * (p2.point.x - off.point.x) -
                  (p1.point.x - p2.point.x) * (p2.point.y - off.point.y));
  };
  opb = op->next;
  while (ptEq(opb->pt, op->pt) && opb != op) opb = opb->next;
  reverse = opb->pt.point.y > op->pt.point.y || !slopeOff(opb);
  if (!reverse) return true;
  opb = op->prev;
  while (ptEq(opb->pt, op->pt) && opb != op) opb = opb->prev;
  return !(opb->pt.point.y > op->pt.point.y || !slopeOff(opb));
}

bool PolyClip::spliceNonHorizontal(Join& j, OutRec* r1, OutRec* r2) {
  OutPt *op1 = j.outPt1, *op2 = j.outPt2, *op1b = nullptr, *op2b = nullptr;
  bool reverse1 = false, reverse2 = false;
  if (!findJoinNeighbour(op1, j.offPt, op1b, reverse1)) return false;
  if (!findJoinNeighbour(op2, j.offPt, op2b, reverse2)) return false;
  // Rejects rings that collapse to one point and, within one ring, two edges followed in the same
  // direction. The checks come before any vertex is doubled, so a refused join leaves the rings as
  // they were.
  if (op1b == op1 || op2b == op2 || op1b == op2b || (r1 == r2 && reverse1 == reverse2)) return false;
  op1b = dupOutPt(op1, !reverse1);
  op2b = dupOutPt(op2, reverse1);
  spliceRings(j, op1, op2, op1b, op2b, reverse1);
  return true;
}

bool PolyClip::joinPoints(Join& j, OutRec* r1, OutRec* r2) {
  OutPt *op1 = j.outPt1, *op2 = j.outPt2;
  const bool horizontal = eq(op1->pt.point.y, j.offPt.point.y);
  if (!horizontal) return spliceNonHorizontal(j, r1, r2);
  if (!ptEq(j.offPt, op1->pt) || !ptEq(j.offPt, op2->pt)) return joinHorizontal(j, r1, r2);
  // Two separate rings that merely touch at a point stay separate; a ring that touches itself
  // there may be split.
  if (r1 != r2) return false;
  OutPt* op1b = op1->next;
  while (op1b != op1 && ptEq(op1b->pt, j.offPt)) op1b = op1b->next;
  const bool reverse1 = op1b->pt.point.y > j.offPt.point.y;
  OutPt* op2b = op2->next;
  while (op2b != op2 && ptEq(op2b->pt, j.offPt)) op2b = op2b->next;
  const bool reverse2 = op2b->pt.point.y > j.offPt.point.y;
  // One strand has to leave the point towards larger y and the other not, or the cut would not
  // separate them.
  if (reverse1 == reverse2) return false;
  op1b = dupOutPt(op1, !reverse1);
  op2b = dupOutPt(op2, reverse1);
  spliceRings(j, op1, op2, op1b, op2b, reverse1);
  return true;
}

namespace {

// Whether the ring through `a` is shorter than the one through `b`, in
// steps proportional to the shorter one.
bool exClipScanBeamShorterRing(const OutPt* a, const OutPt* b) {
  const OutPt* pa = a->next;
  const OutPt* pb = b->next;
  for (; pa != a && pb != b; pa = pa->next, pb = pb->next) {
  }
  return pa == a && pb != b;
}

}  // namespace

// The shorter of the two rings moves to the new record, and a piece of no
// area (the sliver that coincident edges leave) holds nothing and lies in
// nothing: relabelling the longer ring or testing containment against it
// for every join would make runs along long shared boundaries quadratic.
void PolyClip::splitJoined(Join& j, OutRec* r1) {
  if (exClipScanBeamShorterRing(j.outPt1, j.outPt2)) std::swap(j.outPt1, j.outPt2);
  r1->points = j.outPt1;
  // The cached bottom vertex may now belong to the other ring.
  r1->bottomPoint = nullptr;
  OutRec* r2 = createOutRec();
  r2->points = j.outPt2;
  OutPt* q = r2->points;
  do {
    q->index = r2->index;
    q = q->prev;
  } while (q != r2->points);
  if (area(r2->points) == 0.0) {
    r2->isHole = r1->isHole;
    r2->firstLeft = r1->firstLeft;
    return;
  }
  if (usingPolyTree) reassignHoles(r1, r2, j.outPt2);
  auto orient = [&](OutRec* r) {
    // Under this test outer rings get positive area and holes negative, with reverseOutput turning
    // that round. An outer ring of area -5 is reversed when reverseOutput is off.
    if ((r->isHole != reverseOutput) == (area(r->points) > 0)) {
      OutPt* p = r->points;
      do {
        std::swap(p->next, p->prev);
        p = p->prev;
      } while (p != r->points);
    }
  };
  // The new ring lies inside the old one, so it takes the opposite kind and r1 as its owner. Only
  // the ring whose kind changes is turned.
  if (poly2ContainsPoly1(r2->points, r1->points)) {
    r2->isHole = !r1->isHole;
    r2->firstLeft = r1;
    if (usingPolyTree) fixupFirstLefts2(r2, r1);
    orient(r2);
  } else if (poly2ContainsPoly1(r1->points, r2->points)) {
    r2->isHole = r1->isHole;
    r1->isHole = !r2->isHole;
    // The new ring encloses the old one and takes its place, so r1's owner must be copied before
    // it is overwritten.
    r2->firstLeft = r1->firstLeft;
    r1->firstLeft = r2;
    if (usingPolyTree) fixupFirstLefts2(r1, r2);
    orient(r1);
  } else {
    r2->isHole = r1->isHole;
    r2->firstLeft = r1->firstLeft;
    if (usingPolyTree) fixupFirstLefts1(r1, r2);
  }
}

// Records of the other kind owned by r1 that lie inside the ring split off
// as r2 belong to r2 now.
void PolyClip::reassignHoles(OutRec* r1, OutRec* r2, OutPt* ring2) const {
  if (m_polyOuts.size() < 2) return;
  // The last record is left out: splitJoined has just appended r2 there.
  for (std::size_t i = 0; i + 1 < m_polyOuts.size(); ++i) {
    OutRec* r = m_polyOuts[i];
    if (!r->points || !r->firstLeft || r->isHole == r1->isHole) continue;
    if (firstWithPoints(r->firstLeft) != r1) continue;
    if (poly2ContainsPoly1(r->points, ring2)) r->firstLeft = r2;
  }
}

void PolyClip::joinCommonEdges() {
  for (std::size_t i = 0; i < m_joins.size(); ++i) {
    Join& j = m_joins[i];
    OutRec* r1 = getOutRec(j.outPt1->index);
    OutRec* r2 = getOutRec(j.outPt2->index);
    if (!r1->points || !r2->points || r1->isOpen || r2->isOpen) continue;
    if (r1 == r2) {
      if (joinPoints(j, r1, r1)) splitJoined(j, r1);
      continue;
    }
    // Decided before the links are crossed, because the answer can depend on the bottom points of
    // the two separate rings.
    OutRec* holeRec = holeRecOf(r1, r2);
    if (!joinPoints(j, r1, r2)) continue;
    r2->points = r2->bottomPoint = nullptr;
    // Points of the old ring keep their index, and this forwarding lets getOutRec lead later joins
    // from them to r1.
    r2->index = r1->index;
    r1->isHole = holeRec->isHole;
    if (holeRec == r2) r1->firstLeft = r2->firstLeft;
    r2->firstLeft = r1;
    if (usingPolyTree) fixupFirstLefts2(r2, r1);
  }
}

}  // namespace ExClip
