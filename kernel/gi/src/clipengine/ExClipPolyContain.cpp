// Where a point lies against one contour of a polygon clip shape, and
// whether a new contour lies inside an existing one or one of its siblings.
#include <cmath>

#include "gi/clipengine/ExClipContainment.h"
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

namespace {

bool exClipPolyContainSide(const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaGePoint3d& v) {
  return (b.y - v.y) * (a.x - v.x) - (b.x - v.x) * (a.y - v.y) >= 0.0;
}

bool exClipPolyContainCrosses(const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaGePoint3d& u, const ZaGePoint3d& w) {
  const double c1 = (u.x - a.x) * (w.y - a.y) - (w.x - a.x) * (u.y - a.y);
  const double c2 = (u.x - b.x) * (w.y - b.y) - (u.y - b.y) * (w.x - b.x);
  return (c1 < 0.0) != (c2 < 0.0);
}

}  // namespace

// Only the contour edges whose ends lie on both sides of a segment's line
// are tested against it.
int ClipPoly::polyInPoly(const PolygonChain& chain) const {
  const ClipEdgeElem* first = m_edges.first;
  for (const ClipPointElem* pa = chain.first; pa && first; pa = pa->next) {
    const ZaGePoint3d& a = pa->point;
    const ZaGePoint3d& b = (pa->next ? pa->next : chain.first)->point;
    const bool firstSide = exClipPolyContainSide(a, b, first->localPoint.point);
    bool prevSide = firstSide;
    for (const ClipEdgeElem* u = first; u; u = u->next) {
      const ClipEdgeElem* w = u->next ? u->next : first;
      const bool side = exClipPolyContainSide(a, b, w->localPoint.point);
      if (side != prevSide && exClipPolyContainCrosses(a, b, u->localPoint.point, w->localPoint.point)) return -1;
      prevSide = side;
    }
  }
  if (!chain.first) return 0;
  if (ptInPoly(chain.first->point) == 1) return 1;
  if (!first) return 0;
  return pointInsidePolygon2d(chain, first->localPoint.point, m_tol2d.tol) != 0 ? -1 : 0;
}

int ClipPoly::sphereInPoly(const ClipSphere& s) const {
  const double r = s.radius;
  for (const ClipEdgeElem* e = m_edges.first; e; e = e->next) {
    const double d = e->sidePlane.dist(s.center);
    if (std::fabs(d) > r + m_tol3d.tol) continue;
    const double rho = r * std::sin(std::acos(std::fabs(d) / r));
    if (!std::isfinite(rho)) return -1;
    const double t = (s.center - e->start()).dotProduct(e->direction);
    if (t - rho > e->length || t + rho < 0.0) continue;
    return -1;
  }
  ZaGePoint3d q;
  toLocal(s.center, q);
  return ptInPoly(q);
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
