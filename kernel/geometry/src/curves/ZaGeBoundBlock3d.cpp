// The 3D bound block: box and general forms, conversion, growth, tests.
#include "geometry/curves/ZaGeBoundBlock3d.h"

#include "geometry/surfaces/ZaGePlane.h"

#include <cmath>

#include "geometry/curves/ZaGeBoundBlock3dImpl.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "runtime/rx/ZaError.h"

namespace {

// The default constructor stores +kEmpty in the low corner and -kEmpty in the high one. That
// leaves low above high on each axis, which is the state extend() looks for to recognise a block
// that holds nothing yet.
constexpr double kEmpty = 1e20;

// Completes a frame from a non-zero `v`: out1 = v x A with A the coordinate
// axis of v's smallest component, out2 = v x out1. Neither is normalised.
void makeBasisFrom1(const ZaGeVector3d& v, ZaGeVector3d& out1, ZaGeVector3d& out2) {
  // Picking the axis of the smallest component keeps the cross product well away from zero, since
  // that axis is the one least aligned with v. For v = (1, 0, 0) the y axis is chosen, so out1 =
  // (0, 0, 1) and out2 = (0, -1, 0).
  const double ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
  const ZaGeVector3d& a = (ax <= ay && ax <= az) ? ZaGeVector3d::kXAxis
                          : (ay <= az)           ? ZaGeVector3d::kYAxis
                                                 : ZaGeVector3d::kZAxis;
  out1 = v.crossProduct(a);
  out2 = v.crossProduct(out1);
}

bool parallel(const ZaGeVector3d& a, const ZaGeVector3d& b) { return a.isParallelTo(b, ZaGeContext::gTol); }

// Fills the axes standing for zero-length edges, or checks that the
// non-zero ones span space. Throws ZaError(eInvalidInput) when they do not.
void completeFrame(ZaGeVector3d* a, const bool* zero) {
  // The caller has already handled three zero edges, so only the counts 0, 1 and 2 reach this
  // point.
  const int zeros = int(zero[0]) + int(zero[1]) + int(zero[2]);
  if (zeros == 2) {
    // The index tests put the two new axes into the slots other than keep. With keep = 1, for
    // example, out1 goes to a[0] and out2 to a[2].
    const int keep = !zero[0] ? 0 : !zero[1] ? 1 : 2;
    makeBasisFrom1(a[keep], a[keep == 0 ? 1 : 0], a[keep == 2 ? 1 : 2]);
    return;
  }
  if (zeros == 1) {
    const int z = zero[0] ? 0 : zero[1] ? 1 : 2;
    const int i = z == 0 ? 1 : 0, j = z == 2 ? 1 : 2;
    // Two parallel edges have a cross product of about zero, which could not serve as the third
    // axis, so they are rejected before it is taken.
    if (parallel(a[i], a[j])) throw ZaError(eInvalidInput);
    a[z] = a[i].crossProduct(a[j]);
    return;
  }
  // Three non-zero edges must be pairwise non-parallel and must not share a plane. The last test
  // finds the shared plane: a[0] then stands perpendicular to the normal of the other two.
  if (parallel(a[0], a[2]) || parallel(a[0], a[1]) || parallel(a[2], a[1]) ||
      a[0].isPerpendicularTo(a[2].crossProduct(a[1]), ZaGeContext::gTol))
    throw ZaError(eInvalidInput);
}

double comp(const ZaGePoint3d& p, int k) { return k == 0 ? p.x : k == 1 ? p.y : p.z; }
// The writable overload lets the loops below update one coordinate of a stored point by index.
double& comp(ZaGePoint3d& p, int k) { return k == 0 ? p.x : k == 1 ? p.y : p.z; }

}  // namespace

// ---- implementation object: identity, copy, comparison ---------------------------

ZaGeBoundBlock3dImpl::ZaGeBoundBlock3dImpl()
    : minOrCenter(kEmpty, kEmpty, kEmpty),
      maxOrHalfLengths(-kEmpty, -kEmpty, -kEmpty),
      axis1(ZaGeVector3d::kXAxis),
      axis2(ZaGeVector3d::kYAxis),
      axis3(ZaGeVector3d::kZAxis) {}

ZaGeBoundBlock3dImpl::~ZaGeBoundBlock3dImpl() = default;

bool ZaGeBoundBlock3dImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kBoundBlock3d || ZaGeEntity3dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGeBoundBlock3dImpl::type() const { return ZaGe::kBoundBlock3d; }

ZaGeEntity3dImpl* ZaGeBoundBlock3dImpl::copy() const { return geHeapNew<ZaGeBoundBlock3dImpl>(*this); }

// Compares the stored representation, not the region covered. A box and the same region held in
// the general form are unequal, and so are two general blocks that list their axes in a different
// order. The type check has to come first because the cast after it relies on it.
bool ZaGeBoundBlock3dImpl::isEqualTo(const ZaGeEntity3dImpl& other, const ZaGeTol& tol) const {
  if (other.type() != type()) return false;
  const auto& o = static_cast<const ZaGeBoundBlock3dImpl&>(other);
  return boxForm == o.boxForm && minOrCenter.isEqualTo(o.minOrCenter, tol) &&
         maxOrHalfLengths.isEqualTo(o.maxOrHalfLengths, tol) && axis1.isEqualTo(o.axis1, tol) &&
         axis2.isEqualTo(o.axis2, tol) && axis3.isEqualTo(o.axis3, tol);
}

// ---- extreme points, corner and edges ---------------------------------------------

void ZaGeBoundBlock3dImpl::getMinMaxPoints(ZaGePoint3d& minPt, ZaGePoint3d& maxPt) const {
  // boxForm decides what the two stored points mean. When it is set they are the low and high
  // corners and the axes are the coordinate axes; otherwise they are the centre and the three
  // half-lengths, measured along axis1 to axis3. Code that reads either point must look at the
  // flag first.
  if (boxForm) {
    minPt = minOrCenter;
    maxPt = maxOrHalfLengths;
    return;
  }
  // The furthest a block reaches along a coordinate is the sum of what each half-edge contributes
  // there, whatever the signs. With half-lengths (1, 1, 0) and the first two axes turned 45
  // degrees in the xy plane, the reach in x is 0.707 + 0.707 = 1.414.
  const ZaGePoint3d& h = maxOrHalfLengths;
  const ZaGeVector3d reach(std::fabs(h.x * axis1.x) + std::fabs(h.y * axis2.x) + std::fabs(h.z * axis3.x),
                           std::fabs(h.x * axis1.y) + std::fabs(h.y * axis2.y) + std::fabs(h.z * axis3.y),
                           std::fabs(h.x * axis1.z) + std::fabs(h.y * axis2.z) + std::fabs(h.z * axis3.z));
  minPt = minOrCenter - reach;
  maxPt = minOrCenter + reach;
}

// Works out both extremes and drops one, so a caller that needs the pair does better to call
// getMinMaxPoints() once.
ZaGePoint3d ZaGeBoundBlock3dImpl::minPoint() const {
  ZaGePoint3d mn, mx;
  getMinMaxPoints(mn, mx);
  return mn;
}

ZaGePoint3d ZaGeBoundBlock3dImpl::maxPoint() const {
  ZaGePoint3d mn, mx;
  getMinMaxPoints(mn, mx);
  return mx;
}

ZaGePoint3d ZaGeBoundBlock3dImpl::center() const {
  if (!boxForm) return minOrCenter;
  // Adding half the diagonal to the low corner avoids summing two points. The default block gives
  // the origin here, because its two corners are opposite.
  return minOrCenter + (maxOrHalfLengths - minOrCenter) / 2.0;
}

void ZaGeBoundBlock3dImpl::get(ZaGePoint3d& base, ZaGeVector3d& dir1, ZaGeVector3d& dir2,
                               ZaGeVector3d& dir3) const {
  // Returns one corner and the three full edges leaving it, the same description that the
  // four-argument set() takes. In box form that corner is the low one.
  if (boxForm) {
    const ZaGeVector3d size = maxOrHalfLengths - minOrCenter;
    dir1 = axis1 * size.x;
    dir2 = axis2 * size.y;
    dir3 = axis3 * size.z;
    base = minOrCenter;
    return;
  }
  // The stored values are half-lengths, hence the factor 2. The base is the centre moved back by
  // half of each edge: with centre 5 and half-length 2 along an axis, the edge is 4 long and
  // starts at 3.
  dir1 = axis1 * (2.0 * maxOrHalfLengths.x);
  dir2 = axis2 * (2.0 * maxOrHalfLengths.y);
  dir3 = axis3 * (2.0 * maxOrHalfLengths.z);
  base = minOrCenter - dir1 / 2.0 - dir2 / 2.0 - dir3 / 2.0;
}

// ---- setting and changing the form ---------------------------------------------------

ZaGeBoundBlock3dImpl& ZaGeBoundBlock3dImpl::set(const ZaGePoint3d& p1, const ZaGePoint3d& p2) {
  // The axes are reset because the block may have been in the general form, and box form relies on
  // them being the coordinate axes when get() scales them.
  axis1 = ZaGeVector3d::kXAxis;
  axis2 = ZaGeVector3d::kYAxis;
  axis3 = ZaGeVector3d::kZAxis;
  // Sorting each coordinate by itself lets the caller pass the two ends of any diagonal in either
  // order. (4, 0, 0) and (1, 2, 3) become the corners (1, 0, 0) and (4, 2, 3).
  minOrCenter.set(std::fmin(p1.x, p2.x), std::fmin(p1.y, p2.y), std::fmin(p1.z, p2.z));
  maxOrHalfLengths.set(std::fmax(p1.x, p2.x), std::fmax(p1.y, p2.y), std::fmax(p1.z, p2.z));
  boxForm = true;
  return *this;
}

// The frame is built in locals and stored only once it is known to be
// valid, so a failed call leaves the block as it was.
ZaGeBoundBlock3dImpl& ZaGeBoundBlock3dImpl::set(const ZaGePoint3d& base, const ZaGeVector3d& dir1,
                                                const ZaGeVector3d& dir2, const ZaGeVector3d& dir3) {
  ZaGeVector3d a[3] = {dir1, dir2, dir3};
  double len[3];
  bool zero[3];
  for (int i = 0; i < 3; ++i) {
    // The zero test is exact, with no tolerance, so a very short edge still counts as a direction.
    // Zero edges skip the division and leave their slot for completeFrame() to fill.
    zero[i] = a[i].lengthSqrd() == 0.0;
    len[i] = zero[i] ? 0.0 : a[i].length();
    if (!zero[i]) a[i] /= len[i];
  }
  // With no edge there is no direction to build a frame from, so the block becomes a single point
  // in box form.
  if (zero[0] && zero[1] && zero[2]) return set(base, base);
  completeFrame(a, zero);
  axis1 = a[0];
  axis2 = a[1];
  axis3 = a[2];
  boxForm = false;
  // The centre comes from the edges as they were passed in, because a[] now holds directions only.
  // An edge of zero length adds nothing here and gets a half-length of 0, even though its axis has
  // been filled in.
  minOrCenter = base + dir1 / 2.0 + dir2 / 2.0 + dir3 / 2.0;
  maxOrHalfLengths.set(len[0] / 2.0, len[1] / 2.0, len[2] / 2.0);
  return *this;
}

// Moves the low corner and the three edge directions through the matrix and leaves the rest to
// set(), which separates length from direction. Scaling in the matrix therefore ends up in the
// half-lengths. A matrix that makes the edges parallel or coplanar causes set() to throw.
void ZaGeBoundBlock3dImpl::setFromTransformedExtents(const ZaGeMatrix3d& m, const ZaGeExtents3d& extents) {
  ZaGePoint3d base = extents.minPoint();
  base.transformBy(m);
  // The size is taken before any transformation, so it is measured along the original coordinate
  // axes that x, y and z stand for.
  const ZaGeVector3d size = extents.maxPoint() - extents.minPoint();
  ZaGeVector3d x = ZaGeVector3d::kXAxis, y = ZaGeVector3d::kYAxis, z = ZaGeVector3d::kZAxis;
  x.transformBy(m);
  y.transformBy(m);
  z.transformBy(m);
  set(base, x * size.x, y * size.y, z * size.z);
}

bool ZaGeBoundBlock3dImpl::isBox() const { return boxForm; }

// Going to the general form keeps the region exactly. Going to box form replaces the block with
// the coordinate-aligned box around it, so a tilted block grows and loses its orientation, and
// switching back does not restore it.
ZaGeBoundBlock3dImpl& ZaGeBoundBlock3dImpl::setToBox(bool toBox) {
  if (isBox() == toBox) return *this;
  if (toBox) {
    // The extremes go into locals first because getMinMaxPoints() reads the very members that are
    // overwritten next. boxForm also has to keep its old value until after that call.
    ZaGePoint3d mn, mx;
    getMinMaxPoints(mn, mx);
    minOrCenter = mn;
    maxOrHalfLengths = mx;
    axis1 = ZaGeVector3d::kXAxis;
    axis2 = ZaGeVector3d::kYAxis;
    axis3 = ZaGeVector3d::kZAxis;
  } else {
    // Corners 0 and 4 along an axis become centre 2 and half-length 2. The axes need no change, as
    // box form already keeps them on the coordinate axes.
    const ZaGeVector3d half = (maxOrHalfLengths - minOrCenter) / 2.0;
    minOrCenter = minOrCenter + half;
    maxOrHalfLengths = ZaGePoint3d::kOrigin + half;
  }
  boxForm = toBox;
  return *this;
}

// ---- growth ---------------------------------------------------------------------------

ZaGeBoundBlock3dImpl& ZaGeBoundBlock3dImpl::extend(const ZaGePoint3d& p) {
  if (boxForm) {
    // One inverted axis is enough to treat the block as empty. It then becomes exactly the point
    // p, so none of the placeholder bounds survive into the result.
    if (minOrCenter.x > maxOrHalfLengths.x || minOrCenter.y > maxOrHalfLengths.y ||
        minOrCenter.z > maxOrHalfLengths.z) {
      minOrCenter = maxOrHalfLengths = p;
      return *this;
    }
    for (int k = 0; k < 3; ++k) {
      comp(minOrCenter, k) = std::fmin(comp(minOrCenter, k), comp(p, k));
      comp(maxOrHalfLengths, k) = std::fmax(comp(maxOrHalfLengths, k), comp(p, k));
    }
    return *this;
  }
  // The offset is taken from the centre as it was before the loop and reused for all three axes,
  // although the loop moves the centre as it goes.
  const ZaGeVector3d t = p - minOrCenter;
  const ZaGeVector3d* axes[3] = {&axis1, &axis2, &axis3};
  for (int i = 0; i < 3; ++i) {
    const double s = t.dotProduct(*axes[i]);
    double& h = comp(maxOrHalfLengths, i);
    if (s > h) {
      // Only the face towards the point moves. Centre and half-length each take half of the
      // excess, which keeps the opposite face in place. With half-length 2 and the point at 6, d
      // is 2, so the span goes from -2..2 to -2..6.
      const double d = (s - h) / 2.0;
      minOrCenter += *axes[i] * d;
      h += d;
    } else if (-s > h) {
      const double d = (-s - h) / 2.0;
      minOrCenter -= *axes[i] * d;
      h += d;
    }
  }
  return *this;
}

// Moves each face outwards by distance. A box from 0 to 4 swelled by 1 runs from -1 to 5; in the
// general form the centre stays and a half-length of 2 becomes 3. A negative distance shrinks the
// block, and in box form one larger than half the size inverts it, which extend() then takes as
// empty.
ZaGeBoundBlock3dImpl& ZaGeBoundBlock3dImpl::swell(double distance) {
  const ZaGeVector3d d(distance, distance, distance);
  if (boxForm) minOrCenter -= d;
  maxOrHalfLengths += d;
  return *this;
}

// ---- tests -----------------------------------------------------------------------------

bool ZaGeBoundBlock3dImpl::contains(const ZaGePoint3d& p, const ZaGeTol& tol) const {
  // Points up to this tolerance outside a face still count as inside. Both branches negate the
  // passing condition, so a NaN coordinate gives false.
  const double t = tol.equalPoint();
  if (boxForm) {
    for (int k = 0; k < 3; ++k)
      if (!(comp(minOrCenter, k) <= comp(p, k) + t && comp(maxOrHalfLengths, k) >= comp(p, k) - t)) return false;
    return true;
  }
  // In the general form the point is measured from the centre along each axis, and the half-length
  // is the limit on both sides.
  const ZaGeVector3d d = p - minOrCenter;
  const ZaGeVector3d* axes[3] = {&axis1, &axis2, &axis3};
  for (int i = 0; i < 3; ++i)
    if (!(std::fabs(d.dotProduct(*axes[i])) <= comp(maxOrHalfLengths, i) + t)) return false;
  return true;
}

// Blocks that touch, or lie apart by no more than the point tolerance, are not disjoint. Two boxes
// are compared axis by axis: the first loop looks for the other block above this one, the second
// for the reverse.
bool ZaGeBoundBlock3dImpl::isDisjoint(const ZaGeBoundBlock3dImpl& other, const ZaGeTol& tol) const {
  const double t = tol.equalPoint();
  if (boxForm && other.boxForm) {
    for (int k = 0; k < 3; ++k)
      if (comp(other.minOrCenter, k) - t > comp(maxOrHalfLengths, k)) return true;
    for (int k = 0; k < 3; ++k)
      if (comp(minOrCenter, k) > comp(other.maxOrHalfLengths, k) + t) return true;
    return false;
  }
  // Swapping the operands gives separatedBy() the general block as its argument, as it expects.
  // The swapped call cannot swap again, because there the receiver is the box.
  if (!boxForm && other.boxForm) return other.isDisjoint(*this, tol);
  return separatedBy(other, tol);
}

// Half the width of a block's shadow on the line along l. It is scaled by the length of l, as is
// the centre distance it is compared with, so l need not be a unit vector. The half-lengths come
// in as a parameter because a box does not store them.
double ZaGeBoundBlock3dImpl::radiusAlong(const ZaGeVector3d& l, const ZaGeVector3d& h,
                                         const ZaGeVector3d* axes) const {
  return std::fabs(h.x * axes[0].dotProduct(l)) + std::fabs(h.y * axes[1].dotProduct(l)) +
         std::fabs(h.z * axes[2].dotProduct(l));
}

// Separating-axis test; `other` is in the general form here.
bool ZaGeBoundBlock3dImpl::separatedBy(const ZaGeBoundBlock3dImpl& other, const ZaGeTol& tol) const {
  // Both blocks are reduced to a centre, half-lengths and axes, so the loops below need no further
  // case for the box form.
  const ZaGeVector3d hThis =
      boxForm ? (maxOrHalfLengths - minOrCenter) / 2.0 : maxOrHalfLengths - ZaGePoint3d::kOrigin;
  const ZaGeVector3d hOther = other.maxOrHalfLengths - ZaGePoint3d::kOrigin;
  const ZaGeVector3d aThis[3] = {axis1, axis2, axis3};
  const ZaGeVector3d aOther[3] = {other.axis1, other.axis2, other.axis3};
  const ZaGeVector3d t = other.center() - center();
  // A direction separates the blocks when the distance between their centres along it exceeds both
  // half-widths plus the tolerance. One such direction is proof enough.
  auto separates = [&](const ZaGeVector3d& l) {
    return std::fabs(t.dotProduct(l)) >
           radiusAlong(l, hThis, aThis) + other.radiusAlong(l, hOther, aOther) + tol.equalPoint();
  };
  // The three axes of each block are tried first, then the nine cross products of one axis from
  // each. For parallel axes the cross product is about zero; both sides of the comparison then
  // vanish and the tolerance keeps it from counting as a separation.
  for (int i = 0; i < 3; ++i)
    if (separates(aThis[i]) || separates(aOther[i])) return true;
  for (const ZaGeVector3d& p : aThis)
    for (const ZaGeVector3d& q : aOther)
      if (separates(p.crossProduct(q))) return true;
  return false;
}

// ---- motions -------------------------------------------------------------------------------

ZaGeEntity3dImpl& ZaGeBoundBlock3dImpl::translateBy(const ZaGeVector3d& v) {
  minOrCenter += v;
  // In the general form this member holds lengths, which a translation must not change.
  if (boxForm) maxOrHalfLengths += v;
  return *this;
}

// Handles matrices that scale as well as move, by measuring each axis after the transformation.
// All work is done on a copy that is stored at the end, so a collapsed axis leaves the block
// unchanged.
ZaGeEntity3dImpl& ZaGeBoundBlock3dImpl::transformBy(const ZaGeMatrix3d& m) {
  ZaGeBoundBlock3dImpl b(*this);
  b.setToBox(false);
  b.minOrCenter.transformBy(m);
  ZaGeVector3d* axes[3] = {&b.axis1, &b.axis2, &b.axis3};
  for (int i = 0; i < 3; ++i) {
    axes[i]->transformBy(m);
    // The stretch of each axis moves into its half-length and the axis becomes a unit vector
    // again. An axis tripled by the matrix turns a half-length of 2 into 6. The negated test also
    // catches a NaN length.
    const double len = axes[i]->length();
    if (!(len > 0.0)) {
      GE_ERROR(eDegenerateGeometry);
      return *this;
    }
    *axes[i] /= len;
    comp(b.maxOrHalfLengths, i) *= len;
  }
  auto onCoordinateAxis = [](const ZaGeVector3d& a) {
    return parallel(a, ZaGeVector3d::kXAxis) || parallel(a, ZaGeVector3d::kYAxis) ||
           parallel(a, ZaGeVector3d::kZAxis);
  };
  // Once all axes lie along coordinate axes again, box form describes the result. This applies to
  // a block that started in the general form too, so isBox() can change from false to true here.
  if (onCoordinateAxis(b.axis1) && onCoordinateAxis(b.axis2) && onCoordinateAxis(b.axis3)) b.setToBox(true);
  *this = b;
  return *this;
}

// Moves the centre and axes but leaves the half-lengths alone, so the matrix must preserve
// lengths. The result stays in the general form even when the axes still line up with the
// coordinate axes, unlike after transformBy().
void ZaGeBoundBlock3dImpl::transformU(const ZaGeMatrix3d& m) {
  setToBox(false);
  minOrCenter.transformBy(m);
  axis1.transformBy(m);
  axis2.transformBy(m);
  axis3.transformBy(m);
}

// A mirror keeps the block's size, so the axes are carried over unscaled.
ZaGeEntity3dImpl& ZaGeBoundBlock3dImpl::mirror(const ZaGePlane& plane) {
  transformU(ZaGeMatrix3d::mirroring(plane));
  return *this;
}

ZaGeEntity3dImpl& ZaGeBoundBlock3dImpl::rotateBy(double angle, const ZaGeVector3d& axis,
                                                 const ZaGePoint3d& center) {
  transformU(ZaGeMatrix3d::rotation(angle, axis, center));
  return *this;
}

ZaGeEntity3dImpl& ZaGeBoundBlock3dImpl::scaleBy(double factor, const ZaGePoint3d& center) {
  const ZaGeMatrix3d m = ZaGeMatrix3d::scaling(factor, center);
  minOrCenter.transformBy(m);
  if (boxForm) {
    maxOrHalfLengths.transformBy(m);
  } else {
    // The half-lengths are transformed as a vector, so only the factor applies and not the shift
    // that comes from scaling about center. A factor of 2 turns a half-length of 3 into 6, and the
    // axes keep their directions.
    ZaGeVector3d h = maxOrHalfLengths - ZaGePoint3d::kOrigin;
    h.transformBy(m);
    maxOrHalfLengths = ZaGePoint3d::kOrigin + h;
  }
  return *this;
}

// ---- public handle ----------------------------------------------------------------------------

ZaGeBoundBlock3dImpl* ZaGeBoundBlock3d::impl() const { return static_cast<ZaGeBoundBlock3dImpl*>(m_pImpl); }

ZaGeBoundBlock3d::ZaGeBoundBlock3d() { connectTo(geHeapNew<ZaGeBoundBlock3dImpl>()); }

// The delegated constructor attaches the implementation first, so impl() is usable in the body.
// The other value constructors rely on the same order.
ZaGeBoundBlock3d::ZaGeBoundBlock3d(const ZaGePoint3d& p1, const ZaGePoint3d& p2) : ZaGeBoundBlock3d() {
  impl()->set(p1, p2);
}

// Passes on the ZaError that set() throws for edges that do not span space. The delegated
// constructor has finished by then, so the destructor still runs.
ZaGeBoundBlock3d::ZaGeBoundBlock3d(const ZaGePoint3d& base, const ZaGeVector3d& dir1, const ZaGeVector3d& dir2,
                                   const ZaGeVector3d& dir3)
    : ZaGeBoundBlock3d() {
  impl()->set(base, dir1, dir2, dir3);
}

ZaGeBoundBlock3d::ZaGeBoundBlock3d(const ZaGeMatrix3d& m, const ZaGeExtents3d& extents) : ZaGeBoundBlock3d() {
  impl()->setFromTransformedExtents(m, extents);
}

// Each handle gets its own implementation object, so changing the copy does not affect the source.
ZaGeBoundBlock3d::ZaGeBoundBlock3d(const ZaGeBoundBlock3d& src) : ZaGeEntity3d() {
  connectTo(src.m_pImpl->copy());
}

ZaGeBoundBlock3d& ZaGeBoundBlock3d::operator=(const ZaGeBoundBlock3d& other) {
  // impl() casts without checking, so both sides must really be bound blocks before values are
  // copied into the existing implementation. Other combinations go to the base class.
  if (type() == ZaGe::kBoundBlock3d && other.type() == ZaGe::kBoundBlock3d) {
    *impl() = *other.impl();
  } else {
    ZaGeEntity3d::operator=(other);
  }
  return *this;
}

// This and the four motions after it run the base-class version and return the block type, so that
// calls can be chained with block methods such as extend().
ZaGeBoundBlock3d& ZaGeBoundBlock3d::transformBy(const ZaGeMatrix3d& m) {
  ZaGeEntity3d::transformBy(m);
  return *this;
}

ZaGeBoundBlock3d& ZaGeBoundBlock3d::translateBy(const ZaGeVector3d& v) {
  ZaGeEntity3d::translateBy(v);
  return *this;
}

ZaGeBoundBlock3d& ZaGeBoundBlock3d::rotateBy(double angle, const ZaGeVector3d& axis, const ZaGePoint3d& center) {
  ZaGeEntity3d::rotateBy(angle, axis, center);
  return *this;
}

ZaGeBoundBlock3d& ZaGeBoundBlock3d::mirror(const ZaGePlane& plane) {
  ZaGeEntity3d::mirror(plane);
  return *this;
}

ZaGeBoundBlock3d& ZaGeBoundBlock3d::scaleBy(double factor, const ZaGePoint3d& center) {
  ZaGeEntity3d::scaleBy(factor, center);
  return *this;
}

void ZaGeBoundBlock3d::getMinMaxPoints(ZaGePoint3d& minPt, ZaGePoint3d& maxPt) const {
  impl()->getMinMaxPoints(minPt, maxPt);
}

ZaGePoint3d ZaGeBoundBlock3d::minPoint() const { return impl()->minPoint(); }
ZaGePoint3d ZaGeBoundBlock3d::maxPoint() const { return impl()->maxPoint(); }
ZaGePoint3d ZaGeBoundBlock3d::center() const { return impl()->center(); }

void ZaGeBoundBlock3d::get(ZaGePoint3d& base, ZaGeVector3d& dir1, ZaGeVector3d& dir2, ZaGeVector3d& dir3) const {
  impl()->get(base, dir1, dir2, dir3);
}

ZaGeBoundBlock3d& ZaGeBoundBlock3d::set(const ZaGePoint3d& p1, const ZaGePoint3d& p2) {
  impl()->set(p1, p2);
  return *this;
}

ZaGeBoundBlock3d& ZaGeBoundBlock3d::set(const ZaGePoint3d& base, const ZaGeVector3d& dir1,
                                        const ZaGeVector3d& dir2, const ZaGeVector3d& dir3) {
  impl()->set(base, dir1, dir2, dir3);
  return *this;
}

ZaGeBoundBlock3d& ZaGeBoundBlock3d::extend(const ZaGePoint3d& p) {
  impl()->extend(p);
  return *this;
}

ZaGeBoundBlock3d& ZaGeBoundBlock3d::swell(double distance) {
  impl()->swell(distance);
  return *this;
}

bool ZaGeBoundBlock3d::contains(const ZaGePoint3d& p, const ZaGeTol& tol) const { return impl()->contains(p, tol); }

bool ZaGeBoundBlock3d::isDisjoint(const ZaGeBoundBlock3d& other, const ZaGeTol& tol) const {
  return impl()->isDisjoint(*other.impl(), tol);
}

bool ZaGeBoundBlock3d::isBox() const { return impl()->isBox(); }

// Passing true on a tilted block enlarges it to its coordinate-aligned box, and a later false does
// not undo that.
ZaGeBoundBlock3d& ZaGeBoundBlock3d::setToBox(bool toBox) {
  impl()->setToBox(toBox);
  return *this;
}
