// Where a point lies against one contour of a polygon clip shape, and
// whether a new contour lies inside an existing one or one of its siblings.
#include <cmath>

#include "gi/clipengine/ExClipPoly.h"

namespace ExClip {

namespace {

// One edge c -> n of the even-odd walk with a tolerance band: -1 when p
// lies on it, else the new parity.
int exClipPolyContainStep(const ZaGePoint3d& c, const ZaGePoint3d& n, const ZaGePoint3d& p, double tol, int w) {
  if (std::fabs(n.y - p.y) <= tol) {
    if (std::fabs(n.x - p.x) <= tol) return -1;
    if (std::fabs(c.y - p.y) <= tol && (n.x > p.x) == (p.x > c.x)) return -1;
  }
  if ((p.y > c.y) == (p.y > n.y)) return w;
  const double det = (c.x - p.x) * (n.y - p.y) - (n.x - p.x) * (c.y - p.y);
  auto decide = [&]() {
    if (std::fabs(det) <= tol) return -1;
    return (det > tol) == (n.y > c.y) ? 1 - w : w;
  };
  if (c.x >= p.x - tol) return n.x > p.x ? 1 - w : decide();
  return n.x > p.x ? decide() : w;
}

}  // namespace

int ClipPoly::ptInPoly(const ZaGePoint3d& p) const {
  const double tol = m_tol2d.tol;
  const double* e = m_localExtents;
  if (p.x < e[0] - tol || p.y < e[1] - tol || p.x > e[2] + tol || p.y > e[3] + tol || !m_edges.first) return 0;
  int w = 0;
  for (const ClipEdgeElem* c = m_edges.first; c; c = c->next) {
    const ClipEdgeElem* n = c->next ? c->next : m_edges.first;
    w = exClipPolyContainStep(c->localPoint.point, n->localPoint.point, p, tol, w);
    if (w < 0) return -1;
  }
  return w;
}

// A point of `other` clearly inside it: the middle of a triangle's median,
// or of the first chord between two vertices that lies inside.
bool ClipPoly::probePoint(ZaGePoint3d& probe) const {
  const ClipEdgeElem* a = m_edges.first;
  if (!a || !a->next || !a->next->next) return false;
  auto mid = [](const ZaGePoint3d& u, const ZaGePoint3d& v) { return u + (v - u) * 0.5; };
  if (!a->next->next->next) {
    probe = mid(mid(a->localPoint.point, a->next->localPoint.point), a->next->next->localPoint.point);
    return true;
  }
  for (const ClipEdgeElem* e = a; e; e = e->next) {
    const ClipEdgeElem* v1 = e->next ? e->next : a;
    const ClipEdgeElem* v2 = v1->next ? v1->next : a;
    if (std::fabs(e->sidePlane.dist(v2->start())) <= m_tol3d.tol) continue;
    const ZaGePoint3d m = mid(e->localPoint.point, v2->localPoint.point);
    if (ptInPoly(m) == 1) {
      probe = m;
      return true;
    }
  }
  return false;
}

// 1 when this contour claims `other`, 0 when the search ends here, -1 to go
// on with the next sibling.
int ClipPoly::claims(const ClipPoly* other, const ZaGePoint3d* probe) const {
  if (probe) {
    const int r = ptInPoly(*probe);
    if (r == 1) return 1;
    if (r == 0) return 0;
  }
  for (const ClipEdgeElem* v = other->m_edges.first; v; v = v->next) {
    const int r = ptInPoly(v->localPoint.point);
    if (r == 1) return 1;
    if (r == 0) return -1;
  }
  return -1;
}

bool ClipPoly::isChild(const ClipPoly* other) const {
  ZaGePoint3d probe;
  const bool hasProbe = other->probePoint(probe);
  for (const ClipPoly* c = this; c; c = c->m_nextSibling) {
    const int r = c->claims(other, hasProbe ? &probe : nullptr);
    if (r >= 0) return r == 1;
  }
  return false;
}

}  // namespace ExClip
