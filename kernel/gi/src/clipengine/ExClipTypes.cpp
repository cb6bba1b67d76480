// Cached properties of the engine's contours (normal, extents, orientation,
// convexity, interior point, area) and the interval's position test.
#include "gi/clipengine/ExClipTypes.h"

#include <cmath>

#include "gi/clipengine/ExClipContainment.h"

namespace ExClip {

// Answers -1 for a parameter before `from`, 1 for one past `to` and 0 otherwise, with both ends
// included. A null end leaves that side unbounded.
int ClipInterval::intersects(const ClipParam& p) const {
  if (from && p < *from.get()) return -1;
  if (to && *to.get() < p) return 1;
  return 0;
}

PolygonChain::~PolygonChain() {
  ghostData = nullptr;
  removeAll();
}

namespace {

using PointElem = ChainElem<ClipPoint>;

// Closes the null-terminated chain into a ring: after the last element comes the first.
const PointElem* exClipTypesNext(const PolygonChain& poly, const PointElem* p) {
  return p->next ? p->next : poly.first;
}

const PointElem* exClipTypesPrev(const PolygonChain& poly, const PointElem* p) {
  return p->prev ? p->prev : poly.last;
}

// Newell's sum relative to the first point, which keeps the products small
// for contours far from the origin.
ZaGeVector3d exClipTypesNewell(const PolygonChain& poly) {
  // The chain must not be empty, since `first` is read at once. The sum has twice the contour's
  // area as its length: the square (0,0), (1,0), (1,1), (0,1) gives n.z = 2.
  const ZaGePoint3d& o = poly.first->point;
  ZaGeVector3d n(0.0, 0.0, 0.0);
  const PointElem* p = poly.last;
  do {
    const ZaGePoint3d& c = p->point;
    const ZaGePoint3d& a = exClipTypesPrev(poly, p)->point;
    const ZaGePoint3d& b = exClipTypesNext(poly, p)->point;
    n.x += (c.y - o.y) * (b.z - a.z);
    n.y += (c.z - o.z) * (b.x - a.x);
    n.z += (c.x - o.x) * (b.y - a.y);
    p = p->prev;
  } while (p != nullptr);
  return n;
}

// Crosses the edge arriving at p with the edge leaving it, so the direction tells which way the
// contour turns there; collinear edges give zero.
ZaGeVector3d exClipTypesTurn(const PolygonChain& poly, const PointElem* p) {
  const ZaGePoint3d& c = p->point;
  return (c - exClipTypesPrev(poly, p)->point).crossProduct(exClipTypesNext(poly, p)->point - c);
}

}  // namespace

// Each branch builds a vector as long as twice the area, so the area can be cached along with the
// normal. A contour without area gets the Z axis, and its normal is flagged valid all the same.
void PolygonChain::computeNormal() const {
  const unsigned n = size();
  ZaGeVector3d N = ZaGeVector3d::kZAxis;
  double L = -1.0;  // no area from fewer than three points
  if (n == 3) {
    N = (first->next->point - first->point).crossProduct(last->point - first->point);
  } else if (n == 4) {
    const PointElem* p1 = first->next;
    // The diagonals' cross product also has twice the area as its length: the unit square gives
    // (-1,-1,0) x (1,-1,0) = (0,0,2).
    N = (first->point - p1->next->point).crossProduct(p1->point - last->point);
  } else if (n > 4) {
    N = exClipTypesNewell(*this);
  }
  if (n >= 3) {
    L = N.normalizeGetLength(1e-300);
    if (L == 0.0) N = ZaGeVector3d::kZAxis;
  }
  // L is still -1 below three points, which leaves the area unflagged; an area that is already
  // valid is kept.
  if (L >= 0.0 && !(flags & kAreaValid)) {
    area = 0.5 * L;
    flags |= kAreaValid;
  }
  normal = N;
  flags |= kNormalValid;
}

// An empty chain keeps its previous extents but is flagged as computed.
void PolygonChain::computeExtents() const {
  if (first) {
    extents = ZaGeExtents3d();
    for (const PointElem* p = first; p; p = p->next) extents.addPoint(p->point);
  }
  flags |= kExtentsValid;
}

// Without a reference the sign comes from the normal's largest component, with Z kept on a tie
// with X or Y. A normal of (0.6, -0.8, 0) first picks 0.6, then -0.8, and sets kNegativeOrder.
double PolygonChain::computeOrder(const ZaGeVector3d* reference) const {
  if (!(flags & kNormalValid)) computeNormal();
  double measure = 0.0;
  if (reference) {
    measure = normal.dotProduct(*reference);
  } else {
    measure = normal.z;
    if (std::fabs(normal.x) > std::fabs(normal.z)) measure = normal.x;
    if (std::fabs(normal.y) > std::fmax(std::fabs(normal.x), std::fabs(normal.z))) measure = normal.y;
  }
  if (measure < 0.0) flags |= kNegativeOrder; else flags &= ~std::uint32_t(kNegativeOrder);
  flags |= kOrderComputed;
  return measure;
}

// Looks for a point inside the contour, not a centre of mass: the first chord midpoint between a
// vertex and the second one after it that tests as inside. If none does, the first vertex stands.
void PolygonChain::computeCentroid() const {
  flags |= kCentroidValid;
  if (!first) return;
  centroid = first->point;
  for (const PointElem* p = first; p; p = p->next) {
    const ZaGePoint3d& q = exClipTypesNext(*this, exClipTypesNext(*this, p))->point;
    const ZaGePoint3d mid((p->point.x + q.x) * 0.5, (p->point.y + q.y) * 0.5, (p->point.z + q.z) * 0.5);
    if (isPointInsidePolygon(this, mid, nullptr, 0.0)) {
      centroid = mid;
      return;
    }
  }
}

void PolygonChain::computeArea() const {
  area = 0.0;
  // Must be read before computeNormal, which may fill in the area itself; in that case the sum
  // below is not needed.
  const bool hadArea = (flags & kAreaValid) != 0;
  if (!(flags & kNormalValid)) computeNormal();
  if (!hadArea && (flags & kAreaValid)) return;
  // u and v span the contour's plane, so the shoelace sum works for any orientation in space. One
  // or two points cancel out to zero.
  const ZaGeVector3d u = normal.perpVector();
  const ZaGeVector3d v = normal.crossProduct(u);
  double sum = 0.0;
  for (const PointElem* p = first; p; p = p->next) {
    const ZaGeVector3d a = p->point.asVector(), b = exClipTypesNext(*this, p)->point.asVector();
    sum += u.dotProduct(a) * v.dotProduct(b) - u.dotProduct(b) * v.dotProduct(a);
  }
  area = std::fabs(0.5 * sum);
  flags |= kAreaValid;
}

// Compares each turn with the one before it, from the second vertex round to the first, and gives
// up when two point opposite ways. Triangles are convex without a test; fewer points are not.
void PolygonChain::checkConvexity() const {
  const unsigned n = size();
  bool convex = n == 3;
  if (n > 3) {
    convex = true;
    ZaGeVector3d c = exClipTypesTurn(*this, first->next);
    for (const PointElem* p = first->next->next;; p = p->next ? p->next : first) {
      const ZaGeVector3d c2 = exClipTypesTurn(*this, p);
      if (c.dotProduct(c2) < 0.0) {
        convex = false;
        break;
      }
      c = c2;
      if (p == first) break;
    }
  }
  flags |= kConvexityChecked;
  if (convex) flags |= kConvex; else flags &= ~std::uint32_t(kConvex);
}

void PolygonChain::checkSimplicity() const { flags |= kSimplicityChecked | kSimple; }

// Takes over the cached properties but not the points. Bits in `mask` are cleared, so those
// properties count as not computed although their old values are copied too.
void PolygonChain::setInfo(const PolygonChain& source, std::uint32_t mask) {
  id = source.id;
  flags = source.flags & ~mask;
  normal = source.normal;
  extents = source.extents;
  centroid = source.centroid;
  area = source.area;
  ghostData = source.ghostData;
}

// As above, but ghostData points at the record itself, which therefore has to outlive this use.
void PolygonChain::setInfo(ExClip::ChainElem<GhostPolyDataImpl<PolygonChain>>* record, std::uint32_t mask) {
  id = record->id;
  flags = record->flags & ~mask;
  normal = record->normal;
  extents = record->extents;
  centroid = record->centroid;
  area = record->area;
  ghostData = record;
}

void PolygonChain::reverse() {
  for (PointElem* p = first; p;) {
    // The swap overwrites p->next, so the way forward is saved first.
    PointElem* next = p->next;
    std::swap(p->next, p->prev);
    p = next;
  }
  std::swap(first, last);
  // Cached direction data is flipped rather than recomputed; extents and area do not depend on the
  // direction and stay valid.
  if (flags & kOrderComputed) flags ^= kNegativeOrder;
  if (flags & kNormalValid) normal = -normal;
  flags ^= kReversed;
}

void PolygonChain::deref() {
  removeAll();
  id = -1;
  // Clearing the flags is what invalidates the cached values, which are themselves left in place.
  flags = 0;
  ghostData = nullptr;
}

void OpenPolygonalChain::computeExtents() const {
  if (first) {
    extents = ZaGeExtents3d();
    for (const ChainElem* p = first; p; p = p->next) extents.addPoint(p->point);
  }
  flags |= kExtentsValid;
}

}  // namespace ExClip
