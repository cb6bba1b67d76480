// Sampled extents of curves and the parameter box a 3D box cuts from a plane.
#include <cmath>

#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeBoundingUtils.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/curves/ZaGeCurve2dImpl.h"
#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/curves/ZaGeCurve3dImpl.h"
#include "geometry/curves/ZaGePeriodUtils.h"
#include "geometry/surfaces/ZaGePlanarEnt.h"

namespace {

// The request moved by whole periods so that its middle lies next to the
// middle of `domain`.
ZaGeInterval movedByPeriods(const ZaGeInterval& request, const ZaGeInterval& domain, double period) {
  // The length is kept and only the middle is moved. With period 10 and domain 0..10, the request
  // 21..23 has its middle moved from 22 to 2 and becomes 1..3.
  const double half = request.length() / 2.0;
  const double centre = ZaGePeriodUtils::getClosestToPoint(request.middle(), domain.middle(), period);
  return ZaGeInterval(centre - half, centre + half);
}

// The part of the curve's interval that a bounded request covers.
template <class Impl>
ZaGeInterval sampledDomain(const Impl& curve, const ZaGeInterval& range) {
  ZaGeInterval domain;
  curve.getInterval(domain);
  // An unbounded request stands for the whole curve, so the curve's own interval is used
  // unchanged.
  if (!range.isBounded()) return domain;
  double period = 0.0;
  const bool periodic = ZaGePeriodUtils::isCurvePeriodic(&curve, &period);
  // A periodic curve repeats its points each period, so a request given some turns away can be
  // shifted onto the stored interval. For other curves the request has to overlap that interval as
  // it stands.
  const ZaGeInterval request = periodic ? movedByPeriods(range, domain, period) : range;
  ZaGeInterval cut;
  // No common part leaves nothing to sample, which is reported as invalid input and not as an
  // empty box.
  if (!domain.finiteIntersectWith(request, cut)) throw ZaError(eInvalidInput);
  return cut;
}

// Box of the curve's samples over the covered domain, each sample taken
// into the frame by its inverse.
template <class Impl, class Extents, class Points, class Matrix>
Extents sampledExtents(const Impl& curve, const ZaGeInterval& range, const Matrix* frame, Extents ext) {
  // The box covers the sampled points, so how closely it follows the curve depends on the samples.
  // ext arrives inverted from the callers and is passed by value, which lets it serve as the
  // running result.
  const ZaGeInterval domain = sampledDomain(curve, range);
  Points samples;
  curve.appendSamplePoints(domain.lowerBound(), domain.upperBound(), 1e-5, samples, nullptr);
  // The inverse is computed once, before the loop. Using the full inverse means a scaled or skewed
  // frame is handled as well.
  const Matrix inverse = frame ? frame->inverse() : Matrix();
  // The loop takes each sample by value because transformBy() changes the point it is called on.
  for (auto p : samples) ext.addPoint(frame ? p.transformBy(inverse) : p);
  return ext;
}

}  // namespace

ZaGeExtents3d ZaGeBoundingUtils::getGeomExtentsGeneric(const ZaGeCurve3dImpl& curve, const ZaGeInterval& range,
                                                       const ZaGeMatrix3d* frame) {
  // Low above high marks the box as empty, so that the samples alone determine the result.
  const ZaGeExtents3d empty(ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20));
  return sampledExtents<ZaGeCurve3dImpl, ZaGeExtents3d, ZaGePoint3dArray>(curve, range, frame, empty);
}

ZaGeExtents3d ZaGeBoundingUtils::getGeomExtentsGeneric(const ZaGeCurve3d& curve, const ZaGeInterval& range,
                                                       const ZaGeMatrix3d* frame) {
  // Unwraps the handle and continues with the overload that takes the implementation object.
  return getGeomExtentsGeneric(*static_cast<const ZaGeCurve3dImpl*>(ZaGeEntity3dImpl::getImpl(&curve)), range,
                               frame);
}

ZaGeExtents2d ZaGeBoundingUtils::getGeomExtentsGeneric(const ZaGeCurve2dImpl& curve, const ZaGeInterval& range,
                                                       const ZaGeMatrix2d* frame) {
  const ZaGeExtents2d empty(ZaGePoint2d(1e20, 1e20), ZaGePoint2d(-1e20, -1e20));
  return sampledExtents<ZaGeCurve2dImpl, ZaGeExtents2d, ZaGePoint2dArray>(curve, range, frame, empty);
}

ZaGeExtents2d ZaGeBoundingUtils::getGeomExtentsGeneric(const ZaGeCurve2d& curve, const ZaGeInterval& range,
                                                       const ZaGeMatrix2d* frame) {
  return getGeomExtentsGeneric(*static_cast<const ZaGeCurve2dImpl*>(ZaGeEntity2dImpl::getImpl(&curve)), range,
                               frame);
}

namespace {

// Collects the parameter points found by addEdge(). The bounds start inverted, so any() stays
// false until a point has been added; a single point is enough, as equal bounds pass its test.
struct UvAccumulator {
  ZaGePoint2d lo{1e20, 1e20};
  ZaGePoint2d hi{-1e20, -1e20};
  void add(const ZaGePoint2d& p) {
    lo.set(std::min(lo.x, p.x), std::min(lo.y, p.y));
    hi.set(std::max(hi.x, p.x), std::max(hi.y, p.y));
  }
  bool any() const { return hi.x >= lo.x && hi.y >= lo.y; }
};

// Adds what the edge from `a` to `b` contributes: both ends when it lies in
// the plane, else its crossing point when that lies on the edge. An edge of
// zero length has no direction and adds nothing.
void addEdge(const ZaGePlanarEnt& plane, const ZaGeVector3d& n, const ZaGePoint3d& a, const ZaGePoint3d& b,
             const ZaGeTol& tol, UvAccumulator& acc) {
  ZaGeVector3d dir = b - a;
  const double len = dir.length();
  ZaGe::ErrorCondition flag = ZaGe::kConditionOk;
  // Normalising makes k the cosine between edge and plane normal and lets s below be read as a
  // distance along the edge.
  dir.normalize(ZaGeTol(tol.equalPoint(), tol.equalVector()), flag);
  if (flag != ZaGe::kConditionOk) return;
  const double k = dir.dotProduct(n);
  // Signed distance from a to the plane along n. Dividing it by k gives the distance to travel
  // along the edge: from z = 0 up to z = 4 with the plane at z = 1, offset is 1, k is 1 and the
  // hit lies at s = 1.
  const double offset = (plane.pointOnPlane() - a).dotProduct(n);
  // An edge nearly parallel to the plane has no stable crossing point, and the division by k would
  // blow up. It therefore counts only when it lies in the plane within tolerance.
  if (!(std::fabs(k) > tol.equalVector())) {
    if (std::fabs(offset) <= tol.equalPoint()) {
      acc.add(plane.paramOf(a, tol));
      acc.add(plane.paramOf(b, tol));
    }
    return;
  }
  const ZaGePoint3d hit = a + (offset / k) * dir;
  const double s = (hit - a).dotProduct(dir);
  // Both ends are extended by the point tolerance, so a plane passing through a corner is not lost
  // to rounding.
  if (s >= -tol.equalPoint() && s <= len + tol.equalPoint()) acc.add(plane.paramOf(hit, tol));
}

}  // namespace

// Intersects the plane with the twelve edges of the box and returns the uv bounds of the hits. The
// section of a box by a plane is a convex polygon whose corners lie on those edges, so the edges
// are enough to bound it. When nothing is hit the function returns false and leaves result
// untouched.
bool ZaGeBoundingUtils::estimateUvBox(const ZaGePlanarEnt& plane, const ZaGeExtents3d& box, ZaGeUvBox& result,
                                      const ZaGeTol& tol) {
  ZaGePoint3d origin;
  ZaGeVector3d uAxis, vAxis;
  plane.getCoordSystem(origin, uAxis, vAxis);
  // The normal is built from the same axes that define u and v, and it is made unit length so that
  // the offsets in addEdge() are true distances.
  const ZaGeVector3d n = uAxis.crossProduct(vAxis).normal(tol);
  const ZaGePoint3d& lo = box.minPoint();
  const ZaGePoint3d& hi = box.maxPoint();
  UvAccumulator acc;
  for (unsigned axis = 0; axis < 3; ++axis) {
    // i and j are the two axes across the current edge direction, and the two bits of corner
    // choose low or high on each. For axis 0 and corner 3 the edge runs in x at high y and high z.
    // Three directions with four corners each visit every edge once.
    const unsigned i = (axis + 1) % 3, j = (axis + 2) % 3;
    for (int corner = 0; corner < 4; ++corner) {
      ZaGePoint3d a = lo;
      a[i] = (corner & 1) ? hi[i] : lo[i];
      a[j] = (corner & 2) ? hi[j] : lo[j];
      ZaGePoint3d b = a;
      b[axis] = hi[axis];
      addEdge(plane, n, a, b, tol, acc);
    }
  }
  if (!acc.any()) return false;
  result.set(acc.lo, acc.hi);
  return true;
}
