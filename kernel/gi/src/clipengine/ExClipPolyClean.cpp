// Cleaning of contours: a ring of point copies from which vertices too
// close to a neighbour, spikes and near-collinear vertices are unlinked
// until a whole turn finds nothing more to drop.
#include <cmath>
#include <vector>

#include "gi/clipengine/ExClipPolyClip.h"

namespace ExClip {

namespace {

struct ExClipPolyCleanEntry {
  int visited = 0;
  ClipPoint point;
  ExClipPolyCleanEntry* next = nullptr;
  ExClipPolyCleanEntry* prev = nullptr;
};

double exClipPolyCleanDist2(const ZaGePoint3d& a, const ZaGePoint3d& b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// Squared distance of p from the line through a and b.
double exClipPolyCleanLineDist2(const ZaGePoint3d& p, const ZaGePoint3d& a, const ZaGePoint3d& b) {
  const double A = a.y - b.y, B = b.x - a.x;
  const double C = A * p.x + B * p.y - (A * a.x + B * a.y);
  return C * C / (A * A + B * B);
}

// The point lying between the other two along the dominant axis is measured
// against the line through them.
bool exClipPolyCleanCollinear(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3, double d2) {
  const bool byX = std::fabs(p1.x - p2.x) > std::fabs(p1.y - p2.y);
  const double v1 = byX ? p1.x : p1.y, v2 = byX ? p2.x : p2.y, v3 = byX ? p3.x : p3.y;
  if ((v1 > v2) == (v1 < v3)) return exClipPolyCleanLineDist2(p1, p2, p3) < d2;
  if ((v2 > v1) == (v2 < v3)) return exClipPolyCleanLineDist2(p2, p1, p3) < d2;
  return exClipPolyCleanLineDist2(p3, p1, p2) < d2;
}

void exClipPolyCleanExclude(ExClipPolyCleanEntry* e) {
  e->prev->next = e->next;
  e->next->prev = e->prev;
  e->prev->visited = 0;
}

// Unlinks what cleaning drops; returns the entry where the walk stopped and
// the number of entries left. Every step either marks an entry or unlinks
// one, so the walk ends.
ExClipPolyCleanEntry* exClipPolyCleanRing(ExClipPolyCleanEntry* cur, unsigned& count, double d2) {
  while (!cur->visited && cur->next != cur->prev) {
    ExClipPolyCleanEntry* prev = cur->prev;
    ExClipPolyCleanEntry* next = cur->next;
    if (exClipPolyCleanDist2(cur->point.point, prev->point.point) <= d2) {
      exClipPolyCleanExclude(cur);
      --count;
      cur = prev;
    } else if (exClipPolyCleanDist2(prev->point.point, next->point.point) <= d2) {
      exClipPolyCleanExclude(next);
      exClipPolyCleanExclude(cur);
      count -= 2;
      cur = prev;
    } else if (exClipPolyCleanCollinear(prev->point.point, cur->point.point, next->point.point, d2)) {
      exClipPolyCleanExclude(cur);
      --count;
      cur = prev;
    } else {
      cur->visited = 1;
      cur = next;
    }
  }
  return cur;
}

}  // namespace

void PolyClip::cleanPolygon(const PolygonChain& in, PolygonChain& out, double distance) {
  const unsigned n = in.size();
  if (n == 0) return out.removeAll();
  std::vector<ExClipPolyCleanEntry> ring(n);
  unsigned i = 0;
  for (const ChainElem<ClipPoint>* p = in.first; p; p = p->next, ++i) {
    ring[i].point = *p;
    ring[i].next = &ring[(i + 1) % n];
    ring[i].prev = &ring[(i + n - 1) % n];
  }
  unsigned count = n;
  ExClipPolyCleanEntry* cur = exClipPolyCleanRing(&ring[0], count, distance * distance);
  if (count < 3) count = 0;
  out.removeAll();
  for (unsigned k = 0; k < count; ++k, cur = cur->next) {
    ChainElem<ClipPoint>* p = m_context->newPoint();
    static_cast<ClipPoint&>(*p) = cur->point;
    out.append(p);
  }
}

void PolyClip::cleanPolygons(const PolygonChainChain& in, PolygonChainChain& out, double distance) {
  out.removeAll();
  for (const PolygonChainElem* poly = in.first; poly; poly = poly->next) {
    PolygonChainElem* cleaned = m_context->newPolygon();
    cleaned->setInfo(*poly, PolygonChain::kGhostMarked);
    cleanPolygon(*poly, *cleaned, distance);
    out.append(cleaned);
  }
}

void PolyClip::cleanPolygons(PolygonChainChain& list, double distance) {
  PolygonChainChain cleaned;
  cleanPolygons(list, cleaned, distance);
  list.removeAll();
  list.splice(cleaned);
}

}  // namespace ExClip
