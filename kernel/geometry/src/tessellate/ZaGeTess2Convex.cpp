// The pooled contour triangulator's decomposition: holes joined by
// bridges, then splits along diagonals from the corners that need them.
#include <algorithm>
#include <cmath>

#include "geometry/basics/ZaGeContext.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/tessellate/ZaGeTess2.h"
#include "geometry/basics/ZaGeTol.h"

namespace ZaGeTess2 {
namespace tess2_convex_detail {

// Cuts a polygon with holes into pieces without reflex corners as far as it finds usable
// diagonals. breakToConvex picks the working chain and the tolerance, normalize orients the rings
// and merges the holes into the outer one through bridges, and breakToConvex2 then splits ring
// after ring. Both stages shoot a probe from a corner into the interior, collect the crossed edges
// sorted by distance, and let chooseEndVertex turn the nearest one into a visible end vertex. The
// corner tests rely on the interior lying to the right of each edge, so orientation has to be
// settled first.
double t2CrossOf(const ZaGeVector2d& a, const ZaGeVector2d& b) { return a.x * b.y - a.y * b.x; }

// Whether t (the position along a segment of squared length L) counts.
bool t2Along(double t, double L, double e) {
  // With L = 100 and e = 0.01, t = 0.5 counts, t = -0.005 counts because it is only 0.05 before
  // the start, and t = 0.995 does not because it is 0.05 from the end.
  if (t < 0.0) return t * t * L <= e;
  if (t < 1.0) return L * (1.0 - t) * (1.0 - t) > e;
  return false;
}

// Whether v gets a probe; `far` receives the probe's far end.
bool t2Probe(const Vertex* v, double tol, double reach, LocalVert& far) {
  const ZaGePoint2d P = v->point();
  const ZaGeVector2d d1 = P - v->prev->point(), d2 = P - v->next->point();
  const double l1 = d1.lengthSqrd(), l2 = d2.lengthSqrd();
  if (!(l1 > tol * tol) || !(l2 > tol * tol)) return false;
  // s is the sine of the corner angle, positive at a convex corner of a clockwise ring. Clearly
  // convex corners and narrow convex spikes get no probe.
  const double s = t2CrossOf(d1, d2) / std::sqrt(l1 * l2);
  if (s > 0.1 || (s > 0 && d1.dotProduct(d2) > 0)) return false;
  if (s >= -0.2) {
    // On a nearly straight corner the sum of the edge vectors could almost cancel, so the probe
    // uses the right-hand normal of the incoming edge. For d1 = (2,0) and reach 11, f is 5.5 and
    // the far end lies 11 below P.
    const double f = reach / std::sqrt(l1);
    far = LocalVert{P.x + f * d1.y, P.y - f * d1.x};
    return true;
  }
  // Both vectors run from a neighbour through P and beyond, so their sum points between the
  // extensions of the two edges, which is interior at a reflex corner.
  ZaGeVector2d dir = d1 + d2;
  dir.normalize(ZaGeTol(tol, tol));
  far = LocalVert{P.x + reach * dir.x, P.y + reach * dir.y};
  return true;
}

// Both ends must agree, since a segment can enter the corner at one end and still arrive from
// outside at the other.
bool t2Sees(const Vertex* x, const Vertex* v) { return Contour::isIncomming(x, v) && Contour::isIncomming(v, x); }

double t2Dist2(const Vertex* a, const Vertex* b) { return (a->point() - b->point()).lengthSqrd(); }

// The candidate end of a diagonal from v on the crossed edge a-b.
Vertex* t2Candidate(Vertex* v, Vertex* a) {
  Vertex* b = a->next;
  // A neighbour of v is no use as an end, because that diagonal would repeat an existing edge. The
  // test below treats a the same way.
  const bool bUsable = b != v->prev && t2Sees(b, v);
  if (a == v->next) return bUsable ? b : nullptr;
  if (t2Sees(a, v)) return bUsable && t2Dist2(b, v) <= t2Dist2(a, v) ? b : a;
  return bUsable ? b : nullptr;
}

Vertex* chooseEndVertex(const Contour& contour, Vertex* v, IntersectionArray& list, bool all) {
  double best = 1e300;
  const double tol = contour.tolerance;
  while (!list.isEmpty()) {
    Vertex* a = const_cast<Vertex*>(list[0].vertex);
    // When bridging, a nearest edge on v's own ring means that no other ring can be reached this
    // way.
    if (all && a->owner == v->owner) return nullptr;
    Vertex* cand = t2Candidate(v, a);
    if (!cand) {
      if (list.length() < 2) return nullptr;
      const Vertex *e0 = list[0].vertex, *e1 = list[1].vertex;
      // Two hits on the same segment run in opposite directions are the two sides of a bridge.
      // Only the side facing v can offer a visible end, so the first is dropped and its twin is
      // tried.
      if (e1->next->index != e0->index || e1->index != e0->next->index) return nullptr;
      list.removeAt(0);
      continue;
    }
    const double dist = t2Dist2(cand, v);
    // Each new candidate must be strictly nearer than the last, which makes the loop end.
    if (dist >= best || (-tol <= dist && dist <= tol)) return nullptr;
    // A blocked diagonal refills list with the edges that block it, and the nearest of those
    // supplies the next candidate.
    if (!contour.intersections(v, cand, list, all)) return cand;
    best = dist;
  }
  return nullptr;
}

}  // namespace tess2_convex_detail

using namespace tess2_convex_detail;

bool intersection(const ZaGePoint2d& A, const ZaGePoint2d& B, const ZaGePoint2d& C, const ZaGePoint2d& D, double& t,
                  double L, double e) {
  const ZaGeVector2d u = B - A, w = C - A, v = D - C;
  const double cw = t2CrossOf(u, w);
  // C counts as lying on the line A-B, so the hit is placed at its projection and the rest of C-D
  // is not looked at.
  if (cw * cw <= e) {
    t = u.dotProduct(w) / L;
    return t2Along(t, L, e);
  }
  const double den = t2CrossOf(v, u);
  if (den * den <= e) return false;
  // s is the position along C-D and t the one along A-B. For A (0,0), B (4,0), C (1,-1), D (1,3),
  // cw is -4 and den is -16, so s and t are both 0.25.
  const double s = cw / den, v2 = v.lengthSqrd();
  t = t2CrossOf(v, w) / den;
  if (s < 0 && s * s * v2 > e) return false;
  // The D end is left out and the C end included, so a ring vertex on the probe is reported by the
  // edge that starts there and not twice.
  if (s >= 0 && (s >= 1 || v2 * (1 - s) * (1 - s) <= e)) return false;
  return t2Along(t, L, e);
}

bool Contour::crossings(const Vertex* a, const ZaGePoint2d& far, int farIndex, IntersectionArray& list,
                        bool all) const {
  const ZaGePoint2d A = a->point();
  const double tol = tolerance, L = (far - A).lengthSqrd(), e = tol * tol;
  const double lx = std::min(A.x, far.x) - tol, hx = std::max(A.x, far.x) + tol;
  const double ly = std::min(A.y, far.y) - tol, hy = std::max(A.y, far.y) + tol;
  bool found = false;
  for (const Contour* c = this; c; c = all ? c->nextContour : nullptr) {
    const Vertex* cv = c->head;
    if (!cv) continue;
    do {
      const Vertex* dv = cv->next;
      const ZaGePoint2d C = cv->point(), D = dv->point();
      // Comparing indices instead of pointers also skips edges at the copies of a vertex that
      // bridges and splits have made.
      const bool shares = cv->index == a->index || dv->index == a->index || cv->index == farIndex ||
                          dv->index == farIndex;
      const bool apart = (C.x < lx && D.x < lx) || (C.x > hx && D.x > hx) || (C.y < ly && D.y < ly) ||
                         (C.y > hy && D.y > hy);
      double t = 0.0;
      if (!shares && !apart && intersection(A, far, C, D, t, L, e)) {
        if (!found) list.setLogicalLength(0);
        found = true;
        list.append(Intersection{cv, t});
      }
      cv = dv;
    } while (cv != c->head);
  }
  if (!found) list.setLogicalLength(0);
  // Callers take list[0] as the nearest crossing, so the order matters.
  std::sort(list.begin(), list.end(), [](const Intersection& x, const Intersection& y) { return x.param < y.param; });
  return found;
}

bool Contour::intersections(const Vertex* a, const Vertex* b, IntersectionArray& list, bool all) const {
  return crossings(a, b->point(), b->index, list, all);
}

bool Contour::intersections_lv(const Vertex* a, const LocalVert& p, IntersectionArray& list, bool all) const {
  return crossings(a, ZaGePoint2d(p.x, p.y), a->index, list, all);
}

// ---- normalize ---------------------------------------------------------------------------

void Contour::unlink(Contour* c) {
  // The search looks at successors only, so the contour it is called on cannot be removed. Nothing
  // is freed here.
  for (Contour* p = this; p; p = p->nextContour) {
    if (p->nextContour == c) {
      p->nextContour = c->nextContour;
      return;
    }
  }
}

// Joins or drops the first hole; true when it was joined.
bool Contour::joinFirstHole(double reach, IntersectionArray& list) {
  Contour* H = nextContour;
  bool inverted = false;
  Vertex* start = H->head;
  for (;;) {
    Vertex* v = start;
    do {
      LocalVert far{};
      if (t2Probe(v, tolerance, reach, far) && intersections_lv(v, far, list, true) &&
          list[0].vertex->owner != H) {
        if (Vertex* e = chooseEndVertex(*this, v, list, true)) {
          // The ring that absorbs must own the first argument. If the bridge reaches another hole
          // G instead, H swallows G and stays in the chain to be joined later.
          if (e->owner == this) {
            concatContours(e, H, v);
            unlink(H);
          } else {
            Contour* G = e->owner;
            H->concatContours(v, G, e);
            unlink(G);
          }
          return true;
        }
      }
      v = v->next;
    } while (v != H->head);
    // No vertex gave a bridge. An odd count, which includes an empty list, has the hole reversed
    // and tried once more. An even count, or a second failure, drops it from the chain.
    int c = 1;
    for (unsigned i = 1; i < list.length(); ++i) c += list[i].vertex->owner == H ? 1 : 0;
    if (c % 2 == 0 || inverted) {
      unlink(H);
      return false;
    }
    H->inverse();
    inverted = true;
    start = H->head->next;
  }
}

bool Contour::normalize(double size, double value) {
  IntersectionArray list;
  list.reserve(30);
  // Equal neighbours go first, because t2Probe rejects corners with an edge no longer than the
  // tolerance.
  removeEqualVertexes(ZaGeTol(tolerance, tolerance));
  checkClockwiseOriented(0, value);
  if (undecided) return false;
  // The outer ring is made clockwise and the holes counterclockwise, which puts the interior on
  // the right of both.
  if (!clockwise) inverse();
  for (Contour* h = nextContour; h; h = h->nextContour) {
    h->checkClockwiseOriented(0, value);
    if (h->clockwise && !h->undecided) h->inverse();
  }
  while (nextContour) {
    if (nextContour->numVertices() < 3) {
      unlink(nextContour);
      continue;
    }
    // Joined or dropped, one ring leaves the chain per call, so the loop ends. The reach exceeds
    // the diagonal of the outer box, so a probe starting inside that box leaves it.
    joinFirstHole(1.1 * size, list);
  }
  return true;
}

// ---- splitting ---------------------------------------------------------------------------

bool Contour::splitOnce(double reach, IntersectionArray& list) {
  Vertex* v = head;
  do {
    LocalVert far{};
    if (t2Probe(v, tolerance, reach, far)) {
      // Left set when a corner wanted a diagonal and none was found, which tells breakToConvex2 to
      // try splitOnCoincidentPoint. A successful split clears it.
      undecided = true;
      if (intersections_lv(v, far, list, false)) {
        if (Vertex* e = chooseEndVertex(*this, v, list, false)) {
          undecided = false;
          splitPolygon(v, e);
          return true;
        }
      }
    }
    v = v->next;
  } while (v != head);
  return false;
}

void Contour::breakToConvex2(double size) {
  IntersectionArray list;
  list.reserve(30);
  const double tol = tolerance;
  // Each split leaves two smaller rings; the budget only guards against a
  // diagonal that does not.
  long budget = 8L * numVertices() + 64;
  for (Contour* C = this; C; C = C->nextContour) {
    // Pieces made by a split do not inherit the tolerance, so it is set as the loop reaches each
    // one.
    C->tolerance = tol;
    while (C->head && C->numVertices() > 3 && budget-- > 0) {
      if (C->splitOnce(1.1 * size, list)) continue;
      if (!C->undecided || !C->splitOnCoincidentPoint()) break;
    }
  }
}

bool Contour::splitOnCoincidentPoint() {
  if (numVertices() < 4) return false;
  Vertex* v = head;
  do {
    const ZaGePoint2d P = v->point();
    // Looks for a vertex lying on an edge that does not touch it, where the ring can be cut
    // without a diagonal.
    for (Vertex* a = v->next->next; a != v->prev && a != v; a = a->next) {
      Vertex* b = a->next;
      if (!ZaGeLineSeg2d(a->point(), b->point()).isOn(P, ZaGeContext::gTol)) continue;
      undecided = false;
      const ZaGeVector2d d = b->point() - a->point();
      const double t = d.lengthSqrd() > 0 ? (P - a->point()).dotProduct(d) / d.lengthSqrd() : 0.0;
      // At t = 1 the point coincides with b, which can serve as the cut end. Otherwise a vertex
      // with v's index is inserted on the edge.
      if (std::fabs(t - 1.0) > 1e-10) {
        Vertex* u = holder->newVertex();
        *u = Vertex{v->owner, b, a, v->index, b->edgeWord};
        a->next = u, b->prev = u;
        b = u;
      }
      Contour* piece = create(points, is2d, *holder);
      Vertex* vPrev = v->prev;
      // With v on edge 2-3 of the ring v 1 2 3 4 and u inserted there, this ring becomes 4 u 3 and
      // the piece v 1 2.
      vPrev->next = b, b->prev = vPrev;
      a->next = v, v->prev = a;
      head = vPrev;
      piece->head = v;
      piece->nextContour = nextContour;
      nextContour = piece;
      return true;
    }
    v = v->next;
  } while (v != head);
  return false;
}

Contour* Contour::breakToConvex(unsigned flags, double value) {
  // Bit 1 works on a copy of the whole chain and leaves this one untouched. Bit 4 skips normalize,
  // so the rings must already be joined and clockwise.
  Contour* work = (flags & 1) ? copy(1) : this;
  double D = 0.0;
  calcMaxCoordValue(D);
  // For D = 1000, a value of 0 gives 1e-6, a value of 1e-6 gives 1e-3, and -1e-4 gives 1e-6,
  // because a negative value is an absolute upper limit.
  work->tolerance = value < 0 ? std::min(1e-9 * D, -value) : value > 0 ? value * D : 1e-9 * D;
  if (!(flags & 4) && !work->normalize(D, value)) return work;
  work->breakToConvex2(D);
  return work;
}

}  // namespace ZaGeTess2
