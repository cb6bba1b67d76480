// The 2D bound block: box and general forms, conversion, growth, tests.
#include "geometry/curves/ZaGeBoundBlock2d.h"

#include <cmath>

#include "geometry/curves/ZaGeBoundBlock2dImpl.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeMatrix2d.h"

namespace {

// The unit direction of `edge` and its length. A zero edge is measured along
// the perpendicular of `other`, or along `axis` when both are zero, with
// length 0, so callers that divide by edge lengths never divide by zero.
ZaGeVector2d unitEdge(const ZaGeVector2d& edge, const ZaGeVector2d& other, const ZaGeVector2d& axis,
                      double& length) {
  ZaGeVector2d u = edge;
  // The tiny limit lets all but practically zero edges keep their own direction.
  length = u.normalizeGetLength(1e-300);
  if (length > 0.0) return u;
  ZaGeVector2d w = other.perpVector();
  return w.normalizeGetLength(1e-300) > 0.0 ? w : axis;
}

// Whether d lies within t of the strip between the line along `along`
// through the base and its copy moved by `across`, measured perpendicular
// to the strip.
bool withinSlab(const ZaGeVector2d& d, const ZaGeVector2d& across, const ZaGeVector2d& along, double t) {
  // The normal is turned towards `across`, so the allowed range runs from 0 upwards. For along (1,
  // 0) and across (3, 2) it is 0 to 2, widened by t at both ends. `along` must have unit length
  // for t to be a distance.
  ZaGeVector2d n = along.perpVector();
  if (n.dotProduct(across) < 0.0) n.negate();
  const double h = d.dotProduct(n);
  return -t <= h && h <= across.dotProduct(n) + t;
}

// |v . l| for the separating-axis test.
double reach(const ZaGeVector2d& v, const ZaGeVector2d& l) { return std::fabs(v.dotProduct(l)); }

}  // namespace

// ---- implementation object: identity, copy, comparison ---------------------------

ZaGeBoundBlock2dImpl::~ZaGeBoundBlock2dImpl() = default;

bool ZaGeBoundBlock2dImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kBoundBlock2d || ZaGeEntity2dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGeBoundBlock2dImpl::type() const { return ZaGe::kBoundBlock2d; }

ZaGeEntity2dImpl* ZaGeBoundBlock2dImpl::copy() const { return geHeapNew<ZaGeBoundBlock2dImpl>(*this); }

// The form counts too: a box and a general block with the same outline are not equal.
bool ZaGeBoundBlock2dImpl::isEqualTo(const ZaGeEntity2dImpl& other, const ZaGeTol& tol) const {
  if (other.type() != type()) return false;
  const auto& o = static_cast<const ZaGeBoundBlock2dImpl&>(other);
  return boxForm == o.boxForm && minOrBase.isEqualTo(o.minOrBase, tol) && maxOrBase.isEqualTo(o.maxOrBase, tol) &&
         edge1.isEqualTo(o.edge1, tol) && edge2.isEqualTo(o.edge2, tol);
}

// ---- extreme points, corner and edges, form --------------------------------------

void ZaGeBoundBlock2dImpl::getMinMaxPoints(ZaGePoint2d& minPt, ZaGePoint2d& maxPt) const {
  if (boxForm) {
    minPt = minOrBase;
    maxPt = maxOrBase;
    return;
  }
  // Takes the extents of all four corners, since a slanted edge can put any of them outermost.
  // Base (0, 0) with edges (2, 1) and (-1, 2) gives (-1, 0) and (2, 3).
  ZaGeExtents2d ext(minOrBase, minOrBase);
  ext.addPoint(minOrBase + edge1).addPoint(minOrBase + edge2).addPoint(minOrBase + edge1 + edge2);
  minPt = ext.minPoint();
  maxPt = ext.maxPoint();
}

void ZaGeBoundBlock2dImpl::get(ZaGePoint2d& base, ZaGeVector2d& e1, ZaGeVector2d& e2) const {
  base = minOrBase;
  if (!boxForm) {
    e1 = edge1;
    e2 = edge2;
    return;
  }
  // The edges are signed differences, so a box whose corners are reversed yields negative edges.
  e1 = ZaGeVector2d::kXAxis * (maxOrBase.x - minOrBase.x);
  e2 = ZaGeVector2d::kYAxis * (maxOrBase.y - minOrBase.y);
}

ZaGePoint2d ZaGeBoundBlock2dImpl::center() const {
  if (boxForm) return minOrBase + (maxOrBase - minOrBase) / 2.0;
  return minOrBase + edge1 / 2.0 + edge2 / 2.0;
}

// The corners are stored as given, without sorting, so p1 has to be the minimum and p2 the
// maximum.
ZaGeBoundBlock2dImpl& ZaGeBoundBlock2dImpl::set(const ZaGePoint2d& p1, const ZaGePoint2d& p2) {
  boxForm = true;
  minOrBase = p1;
  maxOrBase = p2;
  return *this;
}

ZaGeBoundBlock2dImpl& ZaGeBoundBlock2dImpl::set(const ZaGePoint2d& base, const ZaGeVector2d& e1,
                                                const ZaGeVector2d& e2) {
  boxForm = false;
  // In the general form both points hold the base. Every change of a general block keeps them
  // equal, and isEqualTo compares both.
  minOrBase = maxOrBase = base;
  edge1 = e1;
  edge2 = e2;
  return *this;
}

// Conversion to a box loses the slant: the block becomes the extents of its base expanded by both
// edges, and converting back yields edges along the axes.
ZaGeBoundBlock2dImpl& ZaGeBoundBlock2dImpl::setToBox(bool toBox) {
  if (boxForm == toBox) return *this;
  if (toBox) {
    boxForm = true;
    maxOrBase = minOrBase;
    ZaGeExtents2d ext(minOrBase, maxOrBase);
    ext.expandBy(edge1).expandBy(edge2);
    minOrBase = ext.minPoint();
    maxOrBase = ext.maxPoint();
    return *this;
  }
  get(minOrBase, edge1, edge2);
  // Has to follow the call to get, which still needs the maximum corner to compute the edges.
  maxOrBase = minOrBase;
  boxForm = false;
  return *this;
}

// ---- growth -----------------------------------------------------------------------

ZaGeBoundBlock2dImpl& ZaGeBoundBlock2dImpl::extend(const ZaGePoint2d& p) {
  if (!boxForm) {
    extendGeneral(p);
    return *this;
  }
  // A block that is not yet a valid box takes the point as its whole extent, so growth can start
  // from an empty block.
  if (!isValidBox()) {
    minOrBase = maxOrBase = p;
    return *this;
  }
  // fmin and fmax return the other operand when one is NaN, so a NaN coordinate does not spread
  // into a valid box.
  minOrBase.set(std::fmin(minOrBase.x, p.x), std::fmin(minOrBase.y, p.y));
  maxOrBase.set(std::fmax(maxOrBase.x, p.x), std::fmax(maxOrBase.y, p.y));
  return *this;
}

// Each edge reaches the projection of p onto its direction; the projections
// are taken from the base as it was before the call.
void ZaGeBoundBlock2dImpl::extendGeneral(const ZaGePoint2d& p) {
  // Base (0, 0) with edges (4, 0) and (0, 2), extended by (6, -1): the projection 6 exceeds 4, so
  // the first edge becomes (6, 0). The projection -1 lies before the base, so the base moves to
  // (0, -1) and the second edge becomes (0, 3).
  const ZaGeVector2d t = p - minOrBase;
  ZaGePoint2d base = minOrBase;
  for (ZaGeVector2d* edge : {&edge1, &edge2}) {
    ZaGeVector2d u = *edge;
    const double len = u.normalizeGetLength(1e-300);
    const double s = t.dotProduct(u);
    if (s > len) {
      *edge = u * s;
    } else if (s < 0.0) {
      // The base moves back and the edge grows by the same amount, which keeps the far end in
      // place.
      base += u * s;
      *edge -= u * s;
    }
  }
  minOrBase = maxOrBase = base;
}

// Moves all sides outwards; a negative distance moves them inwards. In the general form the
// distance is measured along the edges, not perpendicular to the sides.
ZaGeBoundBlock2dImpl& ZaGeBoundBlock2dImpl::swell(double distance) {
  if (boxForm) {
    minOrBase -= ZaGeVector2d(distance, distance);
    maxOrBase += ZaGeVector2d(distance, distance);
    return *this;
  }
  double len1 = 0.0, len2 = 0.0;
  const ZaGeVector2d u1 = unitEdge(edge1, edge2, ZaGeVector2d::kXAxis, len1);
  const ZaGeVector2d u2 = unitEdge(edge2, edge1, ZaGeVector2d::kYAxis, len2);
  // The base goes back once along each edge, so the edges need twice the distance for the far side
  // to move out as well. Edges (4, 0) and (0, 2) at base (0, 0), swollen by 1, become (6, 0) and
  // (0, 4) at (-1, -1). A zero edge gets length 2.
  minOrBase = maxOrBase = minOrBase - u2 * distance - u1 * distance;
  edge1 = u1 * (len1 + 2.0 * distance);
  edge2 = u2 * (len2 + 2.0 * distance);
  return *this;
}

// ---- tests ------------------------------------------------------------------------

bool ZaGeBoundBlock2dImpl::contains(const ZaGePoint2d& p, const ZaGeTol& tol) const {
  const double t = tol.equalPoint();
  if (boxForm) {
    return minOrBase.x <= p.x + t && minOrBase.y <= p.y + t && maxOrBase.x >= p.x - t && maxOrBase.y >= p.y - t;
  }
  const ZaGeVector2d d = p - minOrBase;
  double len1 = 0.0, len2 = 0.0;
  const ZaGeVector2d u1 = unitEdge(edge1, edge2, ZaGeVector2d::kXAxis, len1);
  const ZaGeVector2d u2 = unitEdge(edge2, edge1, ZaGeVector2d::kYAxis, len2);
  // The cross product of the unit directions is the sine of their angle. When the edges span an
  // area, the point has to lie in both slabs, whose overlap is the parallelogram. A single zero
  // edge also comes here, with a slab of width 0 widened by t. Nearly parallel directions leave
  // the slabs without usable width, so projections are compared instead.
  if (std::fabs(u1.crossProduct(u2)) > 1e-10) return withinSlab(d, edge2, u1, t) && withinSlab(d, edge1, u2, t);
  const double s1 = d.dotProduct(u1), s2 = d.dotProduct(u2);
  return -t <= s1 && s1 <= len1 + t && -t <= s2 && s2 <= len2 + t;
}

// Half edges measure from the centre to the sides, as the separation test needs, and make both
// forms look alike to it.
void ZaGeBoundBlock2dImpl::halfEdges(ZaGeVector2d& a1, ZaGeVector2d& a2) const {
  if (boxForm) {
    a1.set((maxOrBase.x - minOrBase.x) / 2.0, 0.0);
    a2.set(0.0, (maxOrBase.y - minOrBase.y) / 2.0);
    return;
  }
  a1 = edge1 / 2.0;
  a2 = edge2 / 2.0;
}

// In a mixed pair the box is always the first block.
bool ZaGeBoundBlock2dImpl::isDisjoint(const ZaGeBoundBlock2dImpl& other, const ZaGeTol& tol) const {
  const double t = tol.equalPoint();
  if (boxForm && other.boxForm) {
    // Boxes that touch, or whose gap is no more than t, are not disjoint.
    return other.minOrBase.x - t > maxOrBase.x || other.minOrBase.y - t > maxOrBase.y ||
           minOrBase.x > other.maxOrBase.x + t || minOrBase.y > other.maxOrBase.y + t;
  }
  // Ends after one exchange, because the second call starts from a box.
  if (!boxForm && other.boxForm) return other.isDisjoint(*this, tol);
  ZaGeVector2d a1, a2, b1, b2;
  halfEdges(a1, a2);
  other.halfEdges(b1, b2);
  const ZaGeVector2d centers = other.center() - center();
  // The blocks are apart as soon as one axis shows a gap between their shadows. With centres 5
  // apart along the axis and half widths of 2 each, 5 > 4 + t proves it. The edge directions serve
  // as axes; for rectangular blocks they are also the normals of the sides.
  for (const ZaGeVector2d* candidate : {&a1, &b1, &a2, &b2}) {
    ZaGeVector2d l = *candidate;
    l.normalizeGetLength(1e-300);
    if (reach(centers, l) > reach(a1, l) + reach(a2, l) + reach(b1, l) + reach(b2, l) + t) return true;
  }
  return false;
}

// ---- motions ----------------------------------------------------------------------

ZaGeEntity2dImpl& ZaGeBoundBlock2dImpl::translateBy(const ZaGeVector2d& v) {
  if (boxForm) {
    minOrBase += v;
    maxOrBase += v;
  } else {
    // Edges are directions and stay the same; both points move together to keep the general form
    // consistent.
    minOrBase = maxOrBase = minOrBase + v;
  }
  return *this;
}

// A box is handled as base and edges, because a rotation or shear can slant it. If the result is a
// rectangle along the axes within the global tolerance, it becomes a box again, even if it was a
// general block before.
ZaGeEntity2dImpl& ZaGeBoundBlock2dImpl::transformBy(const ZaGeMatrix2d& m) {
  if (boxForm) {
    get(minOrBase, edge1, edge2);
    boxForm = false;
  }
  // Overwrites the maximum corner, so the edges of a former box must have been computed by now.
  minOrBase = maxOrBase = m * minOrBase;
  edge1 = m * edge1;
  edge2 = m * edge2;
  const ZaGeTol& tol = ZaGeContext::gTol;
  const bool axisParallel = edge1.isParallelTo(ZaGeVector2d::kXAxis, tol) || edge1.isParallelTo(ZaGeVector2d::kYAxis, tol);
  // Also puts the corners back in order. A quarter turn of the box (0, 0) to (4, 2) gives edges
  // (0, 4) and (-2, 0), and from them the box (-2, 0) to (0, 4).
  if (axisParallel && edge1.isPerpendicularTo(edge2, tol)) setToBox(true);
  return *this;
}

// ---- public object ------------------------------------------------------------------

ZaGeBoundBlock2d::ZaGeBoundBlock2d() { connectTo(geHeapNew<ZaGeBoundBlock2dImpl>()); }

// Accepts the corners in any order, because it starts from a box at p1 and grows it to p2: (5, 1)
// and (2, 3) give (2, 1) to (5, 3).
ZaGeBoundBlock2d::ZaGeBoundBlock2d(const ZaGePoint2d& p1, const ZaGePoint2d& p2) {
  ZaGeBoundBlock2dImpl* block = geHeapNew<ZaGeBoundBlock2dImpl>();
  connectTo(block);
  block->set(p1, p1);
  block->extend(p2);
}

ZaGeBoundBlock2d::ZaGeBoundBlock2d(const ZaGePoint2d& base, const ZaGeVector2d& edge1, const ZaGeVector2d& edge2) {
  ZaGeBoundBlock2dImpl* block = geHeapNew<ZaGeBoundBlock2dImpl>();
  connectTo(block);
  block->set(base, edge1, edge2);
}

// Copies the implementation object, so later changes to one block do not reach the other.
ZaGeBoundBlock2d::ZaGeBoundBlock2d(const ZaGeBoundBlock2d& src) : ZaGeEntity2d() {
  connectTo(src.m_pImpl->copy());
}

ZaGeBoundBlock2d& ZaGeBoundBlock2d::operator=(const ZaGeBoundBlock2d& other) {
  // Between two blocks the values are copied into the existing implementation object. The types
  // are checked first because impl() casts without a check.
  if (type() == ZaGe::kBoundBlock2d && other.type() == ZaGe::kBoundBlock2d) {
    *impl() = *other.impl();
  } else {
    ZaGeEntity2d::operator=(other);
  }
  return *this;
}

// Unchecked cast, valid only while the implementation is a bound block.
ZaGeBoundBlock2dImpl* ZaGeBoundBlock2d::impl() const { return static_cast<ZaGeBoundBlock2dImpl*>(m_pImpl); }

// Leaves the work to the base class and only narrows the return type, so that calls on a block can
// be chained. The other motions below do the same.
ZaGeBoundBlock2d& ZaGeBoundBlock2d::transformBy(const ZaGeMatrix2d& m) {
  ZaGeEntity2d::transformBy(m);
  return *this;
}

ZaGeBoundBlock2d& ZaGeBoundBlock2d::translateBy(const ZaGeVector2d& v) {
  ZaGeEntity2d::translateBy(v);
  return *this;
}

ZaGeBoundBlock2d& ZaGeBoundBlock2d::rotateBy(double angle, const ZaGePoint2d& center) {
  ZaGeEntity2d::rotateBy(angle, center);
  return *this;
}

ZaGeBoundBlock2d& ZaGeBoundBlock2d::mirror(const ZaGeLine2d& line) {
  ZaGeEntity2d::mirror(line);
  return *this;
}

ZaGeBoundBlock2d& ZaGeBoundBlock2d::scaleBy(double factor, const ZaGePoint2d& center) {
  ZaGeEntity2d::scaleBy(factor, center);
  return *this;
}

void ZaGeBoundBlock2d::getMinMaxPoints(ZaGePoint2d& minPt, ZaGePoint2d& maxPt) const {
  impl()->getMinMaxPoints(minPt, maxPt);
}

void ZaGeBoundBlock2d::get(ZaGePoint2d& base, ZaGeVector2d& edge1, ZaGeVector2d& edge2) const {
  impl()->get(base, edge1, edge2);
}

// Unlike the constructor from two points, this does not sort the corners.
ZaGeBoundBlock2d& ZaGeBoundBlock2d::set(const ZaGePoint2d& p1, const ZaGePoint2d& p2) {
  impl()->set(p1, p2);
  return *this;
}

ZaGeBoundBlock2d& ZaGeBoundBlock2d::set(const ZaGePoint2d& base, const ZaGeVector2d& edge1,
                                        const ZaGeVector2d& edge2) {
  impl()->set(base, edge1, edge2);
  return *this;
}

ZaGeBoundBlock2d& ZaGeBoundBlock2d::extend(const ZaGePoint2d& p) {
  impl()->extend(p);
  return *this;
}

ZaGeBoundBlock2d& ZaGeBoundBlock2d::swell(double distance) {
  impl()->swell(distance);
  return *this;
}

bool ZaGeBoundBlock2d::contains(const ZaGePoint2d& p, const ZaGeTol& tol) const { return impl()->contains(p, tol); }

bool ZaGeBoundBlock2d::isDisjoint(const ZaGeBoundBlock2d& other, const ZaGeTol& tol) const {
  return impl()->isDisjoint(*other.impl(), tol);
}

bool ZaGeBoundBlock2d::isBox() const { return impl()->isBox(); }

// Passing false keeps the outline of a box and only changes how it is stored.
ZaGeBoundBlock2d& ZaGeBoundBlock2d::setToBox(bool toBox) {
  impl()->setToBox(toBox);
  return *this;
}
