// The contour triangulator's decomposition: orientation and hole bridging
// (normalize), then splits along diagonals from reflex vertices until
// every piece is convex.
#include <algorithm>
#include <cmath>

#include "geometry/basics/ZaGeContext.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/tessellate/ZaGeTess.h"
#include "geometry/basics/ZaGeTol.h"

namespace ZaGeTess {
namespace tess_convex_detail {

double tessCrossOf(const ZaGeVector2d& a, const ZaGeVector2d& b) { return a.x * b.y - a.y * b.x; }

// Whether v needs a diagonal (reflex, or its edges nearly in line with an
// obtuse angle); `probe` receives the far end of the probe to cast.
bool needsDiagonal(const Vertex* v, double tau, double reach, LocalVert& probe) {
  const ZaGePoint2d p = v->point();
  const ZaGeVector2d e1 = p - v->prev->point(), e2 = p - v->next->point();
  const double l1 = e1.lengthSqrd(), l2 = e2.lengthSqrd();
  if (!(l1 > tau * tau && l2 > tau * tau)) return false;
  const double k = tessCrossOf(e1, e2) / std::sqrt(l1 * l2);
  if (!(k <= 0.1 && (k <= 0.0 || e1.dotProduct(e2) <= 0.0))) return false;
  ZaGeVector2d dir = e1 + e2;
  if (k < -0.2 && dir.length() > tau) {
    dir /= dir.length();
    probe = LocalVert{p.x + reach * dir.x, p.y + reach * dir.y};
  } else {
    const double f = reach / std::sqrt(l1);
    probe = LocalVert{p.x + f * e1.y, p.y - f * e1.x};
  }
  return true;
}

double distance2(const Vertex* a, const Vertex* b) { return (a->point() - b->point()).lengthSqrd(); }

// The candidate end of a diagonal from v on the crossed edge e-n; null
// when neither end sees v.
Vertex* nearerCandidate(Vertex* v, Vertex* e) {
  Vertex* n = e->next;
  const bool eOk = e != v->next && Contour::isIncomming(e, v) && Contour::isIncomming(v, e);
  const bool nOk = n->next != v && Contour::isIncomming(n, v) && Contour::isIncomming(v, n);
  if (eOk && nOk) return distance2(e, v) < distance2(n, v) ? e : n;
  return eOk ? e : nOk ? n : nullptr;
}

// Drops the first crossing when the first two are the two sides of one
// bridge; false when the search has nothing left to try.
bool skipBridge(IntersectionArray& list) {
  if (list.length() < 2) return false;
  const Vertex *a = list[0].vertex, *b = list[1].vertex;
  if (a->index != b->next->index || a->next->index != b->index) return false;
  list.removeAt(0);
  return true;
}

}  // namespace tess_convex_detail

using namespace tess_convex_detail;

Vertex* chooseEndVertex(const Contour& contour, Vertex* v, IntersectionArray& list, bool all) {
  double bound = 1e300;
  const double tau = contour.tolerance();
  // Each round either shrinks `bound` or drops a crossing, so the search
  // ends; the cap guards against distances that do not shrink.
  for (int round = 0; round < 100000 && !list.isEmpty(); ++round) {
    Vertex* e = list[0].vertex;
    if (all && e->contour == v->contour) return nullptr;
    Vertex* cand = (e == v->next && e->next->next == v) ? nullptr : nearerCandidate(v, e);
    if (!cand) {
      if (!skipBridge(list)) return nullptr;
      continue;
    }
    const double u = distance2(cand, v);
    if (u >= bound || std::fabs(u) <= tau) return nullptr;
    if (!contour.intersections(v, cand, list, all)) return cand;
    bound = u;
  }
  return nullptr;
}

// ---- normalize ---------------------------------------------------------------------

bool Contour::joinFirstHole(double size, IntersectionArray& list) {
  Contour* hole = m_next.get();
  const double tau = m_tolerance, reach = 1.1 * size;
  bool inverted = false;
  Vertex* start = hole->m_head;
  for (;;) {
    Vertex* v = start;
    do {
      LocalVert probe{};
      if (needsDiagonal(v, tau, reach, probe) && intersections_lv(v, probe, list, true) &&
          list[0].vertex->contour != hole) {
        Vertex* end = chooseEndVertex(*this, v, list, true);
        if (end && end->contour == this) {
          concatContours(end, hole, v);
          m_next = hole->m_next;
          return true;
        }
        if (end) {
          Contour* other = end->contour;
          hole->concatContours(v, other, end);
          for (Contour* c = this; c; c = c->m_next.get()) {
            if (c->m_next.get() == other) {
              c->m_next = other->m_next;
              break;
            }
          }
          return true;
        }
      }
      v = v->next;
    } while (v != start);
    m_flags |= kHoleRetried;
    int onHole = 0;
    for (unsigned i = 1; i < list.length(); ++i) onHole += list[i].vertex->contour == hole ? 1 : 0;
    if (onHole % 2 == 1 || inverted) {
      m_next = hole->m_next;
      return false;
    }
    hole->inverse();
    inverted = true;
    start = hole->m_head->next;
  }
}

bool Contour::normalize(double size, double tol) {
  const double tau = m_tolerance;
  removeEqualVertexes(ZaGeTol(tau, tau));
  checkClockwiseOriented(false, tol);
  if (m_flags & kUnresolved) return false;
  if (!(m_flags & kClockwise)) inverse();
  for (Contour* h = m_next.get(); h; h = h->m_next.get()) {
    h->checkClockwiseOriented(false, tol);
    if (h->m_flags & kClockwise) h->inverse();
  }
  IntersectionArray list;
  list.reserve(30);
  while (m_next) {
    if (m_next->numVertices() < 3) {
      m_next = m_next->m_next;
      continue;
    }
    joinFirstHole(size, list);
  }
  return true;
}

// ---- convex pieces -----------------------------------------------------------------

// One split of this contour along a diagonal; false when no vertex that
// needs one found its end.
bool Contour::splitOnce(double size, IntersectionArray& list) {
  Vertex* v = m_head;
  do {
    LocalVert probe{};
    if (needsDiagonal(v, m_tolerance, 1.1 * size, probe)) {
      m_flags |= kUnresolved;
      if (intersections_lv(v, probe, list, false)) {
        if (Vertex* end = chooseEndVertex(*this, v, list, false)) {
          m_flags &= ~kUnresolved;
          splitPolygon(v, end);
          return true;
        }
      }
    }
    v = v->next;
  } while (v != m_head);
  return false;
}

void Contour::breakToConvex2(double size) {
  IntersectionArray list;
  list.reserve(30);
  const double tau = m_tolerance;
  // Every split leaves two pieces each smaller than the one split; the
  // budget only guards against a degenerate diagonal that does not.
  long budget = 8L * numVertices() + 64;
  for (Contour* c = this; c; c = c->m_next.get()) {
    c->m_tolerance = tau;
    while (c->numVertices() > 3 && budget-- > 0) {
      if (c->splitOnce(size, list)) continue;
      if (!(c->m_flags & kUnresolved) || !c->splitOnCoincidentPoint()) break;
    }
    if (budget <= 0 && c->numVertices() > 3) c->m_flags |= kUnresolved;
  }
}

bool Contour::splitOnCoincidentPoint() {
  if (numVertices() < 4) return false;
  Vertex* v = m_head;
  do {
    const ZaGePoint2d p = v->point();
    for (Vertex* a = v->next->next; a != v->prev && a != v; a = a->next) {
      Vertex* b = a->next;
      const ZaGeLineSeg2d seg(a->point(), b->point());
      if (!seg.isOn(p, ZaGeContext::gTol)) continue;
      m_flags &= ~kUnresolved;
      const ZaGeVector2d d = b->point() - a->point();
      const double t = d.lengthSqrd() > 0 ? (p - a->point()).dotProduct(d) / d.lengthSqrd() : 0.0;
      if (std::fabs(t - 1.0) > 1e-10) {
        auto* c = new Vertex{this, b, a, v->index, b->data};
        a->next = c, b->prev = c;
        b = c;
      }
      Vertex* vPrev = v->prev;
      a->next = v, v->prev = a;
      vPrev->next = b, b->prev = vPrev;
      ContourPtr piece = create(m_points, (m_flags & kPoints2d) != 0);
      piece->m_head = v;
      piece->m_next = m_next;
      m_next = piece;
      m_head = vPrev;
      return true;
    }
    v = v->next;
  } while (v != m_head);
  return false;
}

ContourPtr Contour::breakToConvex(int options, double tol) {
  ContourPtr result = (options & 1) ? copy(true) : ContourPtr(this);
  double size = 0.0;
  calcMaxCoordValue(size);
  m_tolerance = tol < 0 ? std::min(1e-9 * size, -tol) : tol > 0 ? tol * size : 1e-9 * size;
  result->m_tolerance = m_tolerance;
  if (!(options & 4) && !result->normalize(size, tol)) return result;
  result->breakToConvex2(size);
  return result;
}

}  // namespace ZaGeTess
