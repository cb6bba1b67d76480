// Point-in-contour and contour-in-contour tests of the clipping engine and
// the squared distance between two segments.
#include "gi/clipengine/ExClipContainment.h"

#include <algorithm>
#include <cmath>

namespace ExClip {

namespace {

using PointElem = ChainElem<ClipPoint>;

// Wraps from the last vertex to the first, so a loop over the vertices also visits the closing
// edge.
const PointElem* exClipContainmentNext(const PolygonChain& c, const PointElem* p) {
  return p->next ? p->next : c.first;
}

bool exClipContainmentIsHole(const PolygonChain& c) { return (c.flags & PolygonChain::kFurtherContour) != 0; }

// Counts outer contours minus holes of first..last that pass `test`.
template <class Test>
bool exClipContainmentChainCount(const PolygonChain* first, const PolygonChain* last, Test test) {
  int balance = 0;
  // The walk includes `last`; a null `last` runs it to the end of the list. Only contours before
  // `last` are cast, so a lone contour given as both ends need not be a list element. In an outer
  // contour and its hole the balance is 1 - 1 = 0, so outside; an island in that hole brings it
  // back to 1.
  for (const PolygonChain* c = first; c; c = c == last ? nullptr : static_cast<const PolygonChainElem*>(c)->next) {
    if (test(*c)) balance += exClipContainmentIsHole(*c) ? -1 : 1;
  }
  return balance > 0;
}

}  // namespace

void PolyBasis::setFor(const PolygonChain* contour) {
  if (contour == nullptr) {
    xAxis = yAxis = ZaGeVector3d(0.0, 0.0, 0.0);
    return;
  }
  if (!(contour->flags & PolygonChain::kNormalValid)) contour->computeNormal();
  // Projections on these axes are measured from the world origin, so a point and a contour compare
  // only when both go through the same basis.
  xAxis = contour->normal.perpVector();
  yAxis = contour->normal.crossProduct(xAxis);
}

bool isPointInsidePolygon(const PolygonChain* contour, const ZaGePoint3d& p, const PolyBasis* basis, double) {
  PolyBasis own;
  if (basis == nullptr) {
    own.setFor(contour);
    basis = &own;
  }
  if (contour == nullptr || contour->first == nullptr) return false;
  const ZaGeVector3d pv = p.asVector();
  const double x = pv.dotProduct(basis->xAxis), y = pv.dotProduct(basis->yAxis);
  bool inside = false;
  for (const PointElem* i = contour->first; i; i = i->next) {
    const ZaGeVector3d a = i->point.asVector(), b = exClipContainmentNext(*contour, i)->point.asVector();
    const double xi = a.dotProduct(basis->xAxis), yi = a.dotProduct(basis->yAxis);
    const double xj = b.dotProduct(basis->xAxis), yj = b.dotProduct(basis->yAxis);
    // The half-open range counts a vertex shared by two edges once, and an edge with xi == xj
    // never passes, so the division below has no zero divisor.
    if (!((xi <= x && x < xj) || (xj <= x && x < xi))) continue;
    if (yi + (yj - yi) * (x - xi) / (xj - xi) > y) inside = !inside;
  }
  return inside;
}

// Gives 1 inside, 0 outside and -1 on the boundary within tolerance, by the parity of the edges
// that cross the ray from p towards +x.
int pointInsidePolygon2d(const PolygonChain& contour, const ZaGePoint3d& p, double tol) {
  int parity = 0;
  for (const PointElem* ce = contour.first; ce; ce = ce->next) {
    const ZaGePoint3d& c = ce->point;
    const ZaGePoint3d& n = exClipContainmentNext(contour, ce)->point;
    if (std::fabs(n.y - p.y) <= tol) {
      if (std::fabs(n.x - p.x) <= tol) return -1;
      if (std::fabs(c.y - p.y) <= tol && (n.x > p.x) == (p.x > c.x)) return -1;
    }
    if ((p.y > c.y) == (p.y > n.y)) continue;
    if (c.x >= p.x - tol && n.x > p.x) {
      parity ^= 1;
    } else if (!(c.x < p.x - tol && n.x <= p.x)) {
      // The edge straddles p in x as well, so the side decides. With p = (0,0), c = (-1,-1), n =
      // (3,1) the cross product is -1 + 3 = 2 on a rising edge: it meets the ray at x = 1 and
      // toggles the parity. A falling edge needs the opposite sign.
      const double cross = (c.x - p.x) * (n.y - p.y) - (n.x - p.x) * (c.y - p.y);
      if (std::fabs(cross) <= 4.0 * tol) return -1;
      if ((n.y > c.y) == (cross > tol)) parity ^= 1;
    }
  }
  return parity;
}

// The boundary result -1 counts as contained: a point on an outer contour is in, one on the edge
// of a hole is out.
bool pointInsideChain2d(const PolygonChain* first, const PolygonChain* last, const ZaGePoint3d& p, double tol) {
  return exClipContainmentChainCount(first, last,
                                     [&](const PolygonChain& c) { return pointInsidePolygon2d(c, p, tol) != 0; });
}

namespace {

bool exClipContainmentAreaFits(const PolygonChain& outer, const PolygonChain& inner, double areaTol, bool force) {
  if (!(inner.flags & PolygonChain::kAreaValid) || force) inner.computeArea();
  if (!(outer.flags & PolygonChain::kAreaValid)) outer.computeArea();
  return inner.area - areaTol <= outer.area;
}

void exClipContainmentCentroid(const PolygonChain& inner, bool force) {
  if (!(inner.flags & PolygonChain::kCentroidValid) || force) inner.computeCentroid();
}

}  // namespace

// The area test separates contours that hold each other's centroid. For concentric squares of side
// 4 and 2, 4 <= 16 passes one way and 16 <= 4 fails the other.
bool isPolygonInsidePolygon(const PolygonChain& outer, const PolygonChain& inner, const PolyBasis* basis, double tol,
                            double areaTol, bool force) {
  exClipContainmentCentroid(inner, force);
  if (!isPointInsidePolygon(&outer, inner.centroid, basis, tol)) return false;
  return exClipContainmentAreaFits(outer, inner, areaTol, force);
}

bool isPolygonInsidePolygon2d(const PolygonChain& outer, const PolygonChain& inner, double tol, double areaTol,
                              bool force) {
  exClipContainmentCentroid(inner, force);
  if (pointInsidePolygon2d(outer, inner.centroid, tol) == 0) return false;
  return exClipContainmentAreaFits(outer, inner, areaTol, force);
}

bool isPolygonInsideChain2d(const PolygonChain* first, const PolygonChain* last, const PolygonChain& inner,
                            double tol, double areaTol, bool force) {
  // The centroid of `inner` is the same for every contour tested, so a forced refresh happens once
  // here and not in the count.
  if (force) inner.computeCentroid();
  return exClipContainmentChainCount(first, last, [&](const PolygonChain& c) {
    return isPolygonInsidePolygon2d(c, inner, tol, areaTol, false);
  });
}

namespace {

// The closest parameter on q0 + t·v to the point, clamped to the segment.
double exClipContainmentClampedFoot(const ZaGePoint3d& p, const ZaGePoint3d& q0, const ZaGeVector3d& v, double c) {
  // A segment of zero length has no direction to project on; its start stands for it.
  if (!(c > 0.0)) return 0.0;
  return std::clamp((p - q0).dotProduct(v) / c, 0.0, 1.0);
}

}  // namespace

// The minimum over the square [0,1]² lies inside it or on one of its edges;
// an edge minimum is the foot of an end point on the other segment, so the
// closed form reduces to the unconstrained solution and four edge candidates.
double closestLineSegsDistance(const ZaGePoint3d& p0, const ZaGePoint3d& p1, const ZaGePoint3d& q0,
                               const ZaGePoint3d& q1, double eps) {
  const ZaGeVector3d u = p1 - p0, v = q1 - q0, w = p0 - q0;
  const double a = u.dotProduct(u), b = u.dotProduct(v), c = v.dotProduct(v);
  const double d = u.dotProduct(w), e = v.dotProduct(w);
  const double det = a * c - b * b;
  auto dist2 = [&](double s, double t) { return ((p0 + u * s) - (q0 + v * t)).lengthSqrd(); };
  double best = std::fabs(dist2(0.0, exClipContainmentClampedFoot(p0, q0, v, c)));
  best = std::min(best, std::fabs(dist2(1.0, exClipContainmentClampedFoot(p1, q0, v, c))));
  best = std::min(best, std::fabs(dist2(exClipContainmentClampedFoot(q0, p0, u, a), 0.0)));
  best = std::min(best, std::fabs(dist2(exClipContainmentClampedFoot(q1, p0, u, a), 1.0)));
  // Near-parallel segments have no stable inner solution, and the end point candidates already
  // reach their minimum. Otherwise this is where both derivatives vanish: (0,0,0)-(2,0,0) against
  // (1,-1,1)-(1,1,1) gives det = 16 and s = t = 0.5, so 1, below the 2 of each edge candidate.
  if (std::fabs(det) >= eps) {
    const double s = (b * e - c * d) / det, t = (a * e - b * d) / det;
    if (s >= 0.0 && s <= 1.0 && t >= 0.0 && t <= 1.0) best = std::min(best, std::fabs(dist2(s, t)));
  }
  return best;
}

}  // namespace ExClip
