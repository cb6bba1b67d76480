// The algorithms shared by the straight 3D curves: sampling, extents and bound
// blocks, arc length, overlap, closest points to another curve, offset and
// splitting.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/curves/ZaGeLinearEnt3dImpl.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/curves/ZaGePointOnCurve3d.h"
#include "geometry/curves/ZaGeRay3d.h"
#include "geometry/curves/ZaGeRay3dImpl.h"

namespace {

// An error whose code is `code` itself (so callers can test for it) and whose
// description is `text`.
class CodedMessageContext : public ZaErrorContext {
 public:
  CodedMessageContext(ZaResult code, const wchar_t* text) : m_code(code), m_text(text) {}
  ZaString description() const override { return m_text; }
  ZaResult code() const override { return m_code; }

 private:
  ZaResult m_code;
  ZaString m_text;
};

[[noreturn]] void throwCoded(ZaResult code, const wchar_t* text) {
  throw ZaError(zaNewErrorContext<CodedMessageContext>(code, text).get());
}

[[noreturn]] void throwInfinite() { throwCoded(eInfinite, L"Infinite / unbounded object"); }

// Clamps t to the bounded sides of `range`, upper side first.
double clampTo(double t, const ZaGeInterval& range) {
  // An open side leaves t as it is: with a range bounded only below at 0, t = -3 becomes 0 and t =
  // 7 stays 7.
  if (range.isBoundedAbove()) t = std::min(t, range.upperBound());
  if (range.isBoundedBelow()) t = std::max(t, range.lowerBound());
  return t;
}

// A public curve over a given implementation object, which it owns.
class OwningCurve : public ZaGeCurve3d {
 public:
  explicit OwningCurve(ZaGeEntity3dImpl* impl) { connectTo(impl); }
};

}  // namespace

// ---- sampling, extents, blocks ---------------------------------------------------

void ZaGeLinearEnt3dImpl::appendSamplePoints(double fromParam, double toParam, double,
                                             ZaGePoint3dArray& points,
                                             ZaGeDoubleArray* params) const {
  // The two ends describe a straight span exactly, so nothing is added between them and the
  // unnamed third number has no effect. Both arrays are appended to, not cleared, so they match by
  // index only if they did before the call.
  points.append(pointAt(fromParam));
  points.append(pointAt(toParam));
  if (params == nullptr) return;
  params->append(fromParam);
  params->append(toParam);
}

ZaGeExtents3d ZaGeLinearEnt3dImpl::getGeomExtents(const ZaGeInterval& range,
                                                  const ZaGeMatrix3d* coordSystem) const {
  // A range open on either side is dropped altogether, its bounded side included, and the entity's
  // own interval takes its place.
  const ZaGeInterval used = range.isBounded() ? range : ownInterval();
  ZaGePoint3d a = pointAt(used.lowerBound());
  ZaGePoint3d b = pointAt(used.upperBound());
  if (coordSystem != nullptr) {
    // The points are wanted in the coordinates of the given system, hence the inverse: for a
    // system shifted by (10, 0, 0), a point at x = 12 gets x = 2. A copy is inverted so that the
    // caller's matrix stays unchanged.
    ZaGeMatrix3d inverse = *coordSystem;
    inverse.invert();
    a.transformBy(inverse);
    b.transformBy(inverse);
  }
  ZaGeExtents3d extents;
  extents.addPoint(a);
  extents.addPoint(b);
  return extents;
}

ZaGeBoundBlock3d ZaGeLinearEnt3dImpl::boundBlock(const ZaGeCurve3d&, const ZaGeInterval& range) const {
  if (!range.isBounded()) throwInfinite();
  const ZaGePoint3d a = pointAt(range.lowerBound());
  const ZaGeVector3d v = pointAt(range.upperBound()) - a;
  const double len = v.length();
  const double swell = 1e-8;
  // A zero-length span has no direction of its own: its block is the cube of
  // side 2e-8 around the point, oriented along the coordinate axes.
  const ZaGeVector3d chord = len > 0.0 ? v : ZaGeVector3d::kXAxis;
  const ZaGeVector3d along = len > 0.0 ? v / len : ZaGeVector3d::kXAxis;
  // perpVector supplies a vector across the chord, and the cross product with it gives the third
  // axis, so the three sides of the block stand at right angles to each other.
  const ZaGeVector3d e1 = chord.perpVector().normal(ZaGeContext::gTol);
  const ZaGeVector3d e2 = chord.crossProduct(e1).normal(ZaGeContext::gTol);
  // The base corner moves back by 1e-8 on each axis and each side grows by 2e-8, which keeps the
  // span centred. A span from (0, 0, 0) to (5, 0, 0) gets a block from x = -1e-8 to x = 5 + 1e-8,
  // 2e-8 wide across.
  const ZaGePoint3d base = a - along * swell - e1 * swell - e2 * swell;
  return ZaGeBoundBlock3d(base, v + along * (2 * swell), e1 * (2 * swell), e2 * (2 * swell));
}

ZaGeBoundBlock3d ZaGeLinearEnt3dImpl::orthoBoundBlock(const ZaGeCurve3d&,
                                                      const ZaGeInterval& range) const {
  if (!range.isBounded()) throwInfinite();
  // The two ends are opposite corners, so a span parallel to an axis gives a flat block until the
  // swell adds thickness.
  ZaGeBoundBlock3d block(pointAt(range.lowerBound()), pointAt(range.upperBound()));
  block.swell(1e-8);
  return block;
}

void ZaGeLinearEnt3dImpl::projectBlockTo(const ZaGeCurve3d& curve, const ZaGeBoundBlock3d& block,
                                         ZaGeInterval& range, const ZaGeTol& tol) const {
  ZaGePoint3d base;
  ZaGeVector3d sides[3];
  block.get(base, sides[0], sides[1], sides[2]);
  double lo = 0.0, hi = 0.0;
  // Projection onto a line is linear in the point, so its extremes over the block lie at corners
  // and eight tests are enough. The bits of the counter pick the sides to add: corner 5, binary
  // 101, is base + sides[0] + sides[2].
  for (int corner = 0; corner < 8; ++corner) {
    ZaGePoint3d p = base;
    for (int k = 0; k < 3; ++k)
      if (corner & (1 << k)) p += sides[k];
    double t = 0.0;
    closestPointTo(curve, p, t, nullptr, tol);
    // The first corner seeds both ends, so the starting zeros do not widen the range.
    lo = corner == 0 ? t : std::min(lo, t);
    hi = corner == 0 ? t : std::max(hi, t);
  }
  range.set(lo, hi);
}

double ZaGeLinearEnt3dImpl::paramAtLength(double fromParam, double length, bool forward,
                                          double) const {
  if (m_direction.isZeroLength(ZaGeContext::gTol))
    throwCoded(eInvalidInput, L"Invalid input");
  // Parameters count multiples of the stored vector, not units of length. With direction (0, 0,
  // 2), a length of 6 from parameter 1 gives 4 forward and -2 backward. The check above keeps a
  // zero vector out of this division.
  const double d = length / m_direction.length();
  return forward ? fromParam + d : fromParam - d;
}

// ---- overlap ------------------------------------------------------------------------

bool ZaGeLinearEnt3dImpl::overlap(const ZaGeLinearEnt3dImpl& other, ZaGeLinearEnt3d*& result,
                                  const ZaGeTol& tol) const {
  result = nullptr;
  const ZaGeVector3d d2 = other.direction();
  if (d2.isZeroLength(tol)) return false;
  const ZaGeVector3d d1 = direction();
  // Only the unbounded carriers are compared here; the bounds come in later through the intervals.
  // A direction of zero length in this entity also ends here, because isOnCarrier refuses it.
  if (!d1.isParallelTo(d2, tol) || !isOnCarrier(other.pointOnLine(), tol)) return false;
  // With opposite directions the other's lower bound lands on the upper side of j, so the setters
  // trade places. Take this entity from x = 0 to 10 and the other from x = 15 to 5, both with
  // parameters 0 to 1: the other's bounds map to 1.5 and 0.5, j is [0.5, 1.5], k is [0.5, 1], and
  // the result runs from x = 5 to 10.
  const bool same = d1.isCodirectionalTo(d2, tol);
  const ZaGeInterval own = ownInterval();
  const ZaGeInterval otherOwn = other.ownInterval();
  ZaGeInterval j;  // the other's extent in this entity's parameter
  const auto mapped = [&](double bound) { return paramOf(other.evalPoint(bound), ZaGeContext::gTol); };
  if (otherOwn.isBoundedBelow()) {
    const double t = mapped(otherOwn.lowerBound());
    same ? j.setLower(t) : j.setUpper(t);
  }
  if (otherOwn.isBoundedAbove()) {
    const double t = mapped(otherOwn.upperBound());
    same ? j.setUpper(t) : j.setLower(t);
  }
  ZaGeInterval k;
  if (!own.intersectWith(j, k)) return false;
  // The result follows this entity's direction, except where the common part is open below: a ray
  // has to start at its one bound, so it begins at the upper end and points along -d1.
  if (k.isBounded()) result = new ZaGeLineSeg3d(pointAt(k.lowerBound()), pointAt(k.upperBound()));
  else if (k.isBoundedBelow()) result = new ZaGeRay3d(pointAt(k.lowerBound()), d1);
  else if (k.isBoundedAbove()) result = new ZaGeRay3d(pointAt(k.upperBound()), -d1);
  else result = new ZaGeLine3d(pointOnLine(), d1);
  return true;
}

// ---- closest points to another curve ----------------------------------------------------

void ZaGeLinearEnt3dImpl::getClosestPointTo(const ZaGeCurve3d& thisCurve,
                                            const ZaGeCurve3d& otherCurve,
                                            ZaGePointOnCurve3d& pntOnThis,
                                            ZaGePointOnCurve3d& pntOnOther,
                                            const ZaGeTol& tol) const {
  pntOnThis.setCurve(thisCurve);
  pntOnOther.setCurve(otherCurve);
  // The kind test is what makes the static cast below valid; other curves go to the general search
  // of the base class.
  if (!otherCurve.isKindOf(ZaGe::kLinearEnt3d)) {
    ZaGeCurve3dImpl::getClosestPointTo(thisCurve, otherCurve, pntOnThis, pntOnOther, tol);
    return;
  }
  const auto& o = static_cast<const ZaGeLinearEnt3dImpl&>(*getImpl(&otherCurve));
  const ZaGeVector3d& u = m_direction;
  const ZaGeVector3d& v = o.m_direction;
  if (u.isZeroLength(tol) || v.isZeroLength(tol) || isParallelTo(o, tol))
    return closestPointsParallel(thisCurve, otherCurve, pntOnThis, pntOnOther, tol);
  const ZaGeVector3d w = o.m_origin - m_origin;
  // These products solve for the s and t at which the connecting vector is perpendicular to both
  // directions. With u = (1, 0, 0), v = (0, 1, 0) and w = (3, -4, 5), h is -1, s is 3 and t is 4,
  // which leaves a gap of 5 along z.
  const double a = u.dotProduct(u), b = u.dotProduct(v), c = v.dotProduct(v);
  const double h = b * b - a * c;
  // h is minus the squared length of u x v and divides below. Very short directions can also end
  // up here although they are not parallel: two perpendicular vectors of length 1e-5 give h =
  // -1e-20.
  if (std::fabs(h) < 1e-16)
    return closestPointsParallel(thisCurve, otherCurve, pntOnThis, pntOnOther, tol);
  const double vw = v.dotProduct(w), uw = u.dotProduct(w);
  const double s = (b * vw - c * uw) / h;
  const double t = (a * vw - b * uw) / h;
  const double sc = clampTo(s, ownInterval());
  const double tc = clampTo(t, o.ownInterval());
  double first = s, second = t;
  // When a carrier solution lies outside the bounds, clamping both parameters need not give the
  // nearest pair. Each clamped point is therefore projected onto the other entity and the shorter
  // pair wins. Take u = (1, 0, 0) from the origin on [0, 1], and v = (-1, 1, 0) from (3, 0, 0) on
  // [0, 4]: s = 3 clamps to 1 and t stays 0. The two distances are 2 and about 1.41, so the result
  // is parameters 1 and 1.
  if (sc != s || tc != t) {
    double s2 = 0.0, t2 = 0.0;
    const ZaGePoint3d p = pointAt(sc), q = o.pointAt(tc);
    const ZaGePoint3d q2 = o.closestPointTo(otherCurve, p, t2, nullptr, tol);
    const ZaGePoint3d p2 = closestPointTo(thisCurve, q, s2, nullptr, tol);
    if ((p2 - q).length() > (q2 - p).length()) first = sc, second = t2;
    else first = s2, second = tc;
  }
  pntOnThis.setParameter(first);
  pntOnOther.setParameter(second);
}

void ZaGeLinearEnt3dImpl::closestPointsParallel(const ZaGeCurve3d& thisCurve,
                                                const ZaGeCurve3d& otherCurve,
                                                ZaGePointOnCurve3d& pntOnThis,
                                                ZaGePointOnCurve3d& pntOnOther,
                                                const ZaGeTol& tol) const {
  ZaGePoint3d p1, p2;
  double t1 = 0.0, t2 = 0.0;
  if (boundaryClosestPoints(thisCurve, otherCurve, p1, p2, t1, t2, tol)) {
    pntOnThis.setParameter(t1);
    pntOnOther.setParameter(t2);
    return;
  }
  const auto& o = static_cast<const ZaGeLinearEnt3dImpl&>(*getImpl(&otherCurve));
  // Without a pair from the boundary search, one point is fixed and the other curve is asked for
  // its nearest one. Between parallel unbounded lines any point serves, so parameter 0 is taken.
  // An other entity of zero length is a single point and has to be the fixed side.
  if (o.direction().isZeroLength(tol)) {
    pntOnOther.setParameter(0.0);
    thisCurve.getClosestPointTo(o.pointOnLine(), pntOnThis, tol);
  } else {
    pntOnThis.setParameter(0.0);
    otherCurve.getClosestPointTo(pointOnLine(), pntOnOther, tol);
  }
}

// ---- offset and splitting -----------------------------------------------------------------

ZaResult ZaGeLinearEnt3dImpl::getTrimmedOffset(const ZaGeCurve3d&, double distance,
                                               const ZaGeVector3d& planeNormal,
                                               ZaGeCurve3dPtrArray& offsetCurves,
                                               ZaGe::OffsetCrvExtType, const ZaGeTol& tol) const {
  offsetCurves.clear();
  auto* moved = static_cast<ZaGeLinearEnt3dImpl*>(copy());
  if (moved == nullptr) return eInvalidInput;
  // From here the array owns the copy, and moved only points into it. If the normalisation below
  // fails, as for a plane normal parallel to the direction, the call returns eInvalidInput with
  // the unshifted copy in the array.
  offsetCurves.append(ZaSharedPtr<ZaGeCurve3d>(new OwningCurve(moved)));
  ZaGe::ErrorCondition flag = ZaGe::kConditionOk;
  // The sign of distance picks the side: with normal (0, 0, 1) and direction (1, 0, 0) the shift
  // vector is (0, 1, 0), so 2 moves the entity to y = 2 and -2 to y = -2.
  ZaGeVector3d w = planeNormal.crossProduct(m_direction);
  w.normalize(tol, flag);
  if (flag != ZaGe::kConditionOk) return eInvalidInput;
  moved->m_origin += w * distance;
  return eOk;
}

void getLinearEntityFromInterval(const ZaGeEntity3dImpl* impl, const ZaGeInterval& range,
                                 ZaGeCurve3d*& result, const ZaGeVector3d& direction) {
  const auto* curve = static_cast<const ZaGeCurve3dImpl*>(impl);
  // An interval open on both sides matches no branch and leaves result as the caller set it.
  if (range.isBounded()) {
    result = new ZaGeLineSeg3d(curve->evalPoint(range.lowerBound()),
                               curve->evalPoint(range.upperBound()));
  } else if (range.isBoundedBelow()) {
    result = new ZaGeRay3d(curve->evalPoint(range.lowerBound()), direction);
  } else if (range.isBoundedAbove()) {
    // A piece open below starts at its upper bound and points backward; reversing it makes the
    // piece run along `direction` again, as the source curve does.
    auto* ray = new ZaGeRay3d(curve->evalPoint(range.upperBound()), -direction);
    ray->reverseParam();
    result = ray;
  }
}

void ZaGeLinearEnt3dImpl::getSplitCurves(double param, ZaGeCurve3d*& piece1,
                                         ZaGeCurve3d*& piece2) const {
  const ZaGeInterval own = ownInterval(0.0);
  if ((own.isBoundedBelow() && param < own.lowerBound() - own.tolerance()) ||
      (own.isBoundedAbove() && param > own.upperBound() + own.tolerance())) {
    piece1 = piece2 = nullptr;
    return;
  }
  // An unbounded line splits into two rays that share the point at param: piece1 leads up to it
  // and piece2 leaves from it.
  if (!own.isBoundedBelow() && !own.isBoundedAbove()) {
    getLinearEntityFromInterval(this, ZaGeInterval(false, param), piece1, m_direction);
    getLinearEntityFromInterval(this, ZaGeInterval(true, param), piece2, m_direction);
    return;
  }
  if (!own.isBounded()) return;
  // A split at an end would give a piece of no length, so both results are null instead.
  if (std::fabs(param - own.lowerBound()) <= 1e-10 || std::fabs(param - own.upperBound()) <= 1e-10) {
    piece1 = piece2 = nullptr;
    return;
  }
  ZaGeInterval left, right;
  // Taking the single value param out of the interval leaves the parts on its two sides: [0, 1]
  // split at 0.25 gives [0, 0.25] and [0.25, 1].
  own.subtract(ZaGeInterval(param, param), left, right);
  piece1 = piece2 = nullptr;
  getLinearEntityFromInterval(this, left, piece1, m_direction);
  // piece1 is held only by a raw pointer, so it must be freed when building the second piece
  // throws.
  try {
    getLinearEntityFromInterval(this, right, piece2, m_direction);
  } catch (...) {
    delete piece1;
    piece1 = nullptr;
    throw;
  }
}

void ZaGeRay3dImpl::getSplitCurves(double param, ZaGeCurve3d*& piece1, ZaGeCurve3d*& piece2) const {
  piece1 = piece2 = nullptr;
  const ZaGeInterval own = ownInterval();
  const bool outside = (own.isBoundedBelow() && param < own.lowerBound() - own.tolerance()) ||
                       (own.isBoundedAbove() && param > own.upperBound() + own.tolerance());
  if (outside || std::fabs(param - m_boundParam) <= 1e-10) return;
  const ZaGePoint3d b = pointAt(m_boundParam);
  const ZaGePoint3d p = pointAt(param);
  // Both pieces stay in owners until the second is built, so a throw leaks nothing from the first
  // and the output pointers remain null.
  std::unique_ptr<ZaGeCurve3d> first, second;
  // piece1 is the part with the lower parameters in both cases. A forward ray gives the segment
  // from its bound to p, then a ray; a reversed one is open below, so the ray comes first and the
  // segment from p to the bound second.
  if (!m_reversed) {
    first.reset(new ZaGeLineSeg3d(b, p));
    second.reset(new ZaGeRay3d(p, direction()));
  } else {
    auto* ray = new ZaGeRay3d(p, -direction());
    first.reset(ray);
    ray->reverseParam();
    second.reset(new ZaGeLineSeg3d(p, b));
  }
  piece1 = first.release();
  piece2 = second.release();
}
