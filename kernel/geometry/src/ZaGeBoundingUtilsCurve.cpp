// Sampled extents of curves and the parameter box a 3D box cuts from a plane.
#include <cmath>

#include "ZaError.h"
#include "ZaGeBoundingUtils.h"
#include "ZaGeCurve3d.h"
#include "ZaGeCurve3dImpl.h"
#include "ZaGePlanarEnt.h"

namespace {

// The request moved by whole periods so that its middle lies next to the
// middle of `domain`; a period that is not positive is refused.
ZaGeInterval movedByPeriods(const ZaGeInterval& request, const ZaGeInterval& domain, double period) {
  if (!(period > 0.0) || !std::isfinite(period)) throw ZaError(eInvalidInput);
  const double half = request.length() / 2.0;
  const double mid = request.middle();
  const double centre = mid + std::round((domain.middle() - mid) / period) * period;
  return ZaGeInterval(centre - half, centre + half);
}

}  // namespace

ZaGeExtents3d ZaGeBoundingUtils::getGeomExtentsGeneric(const ZaGeCurve3dImpl& curve, const ZaGeInterval& range,
                                                       const ZaGeMatrix3d* frame) {
  ZaGeExtents3d ext(ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20));
  ZaGeInterval domain;
  curve.getInterval(domain);
  if (range.isBounded()) {
    double period = 0.0;
    const ZaGeInterval request = curve.isPeriodic(period) ? movedByPeriods(range, domain, period) : range;
    ZaGeInterval cut;
    if (!domain.finiteIntersectWith(request, cut)) throw ZaError(eInvalidInput);
    domain = cut;
  }
  ZaGePoint3dArray samples;
  curve.appendSamplePoints(domain.lowerBound(), domain.upperBound(), 1e-5, samples, nullptr);
  const ZaGeMatrix3d inverse = frame ? frame->inverse() : ZaGeMatrix3d();
  for (ZaGePoint3d p : samples) ext.addPoint(frame ? p.transformBy(inverse) : p);
  return ext;
}

ZaGeExtents3d ZaGeBoundingUtils::getGeomExtentsGeneric(const ZaGeCurve3d& curve, const ZaGeInterval& range,
                                                       const ZaGeMatrix3d* frame) {
  return getGeomExtentsGeneric(*static_cast<const ZaGeCurve3dImpl*>(ZaGeEntity3dImpl::getImpl(&curve)), range,
                               frame);
}

namespace {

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
  dir.normalize(ZaGeTol(tol.equalPoint(), tol.equalVector()), flag);
  if (flag != ZaGe::kConditionOk) return;
  const double k = dir.dotProduct(n);
  const double offset = (plane.pointOnPlane() - a).dotProduct(n);
  if (!(std::fabs(k) > tol.equalVector())) {
    if (std::fabs(offset) <= tol.equalPoint()) {
      acc.add(plane.paramOf(a, tol));
      acc.add(plane.paramOf(b, tol));
    }
    return;
  }
  const ZaGePoint3d hit = a + (offset / k) * dir;
  const double s = (hit - a).dotProduct(dir);
  if (s >= -tol.equalPoint() && s <= len + tol.equalPoint()) acc.add(plane.paramOf(hit, tol));
}

}  // namespace

bool ZaGeBoundingUtils::estimateUvBox(const ZaGePlanarEnt& plane, const ZaGeExtents3d& box, ZaGeUvBox& result,
                                      const ZaGeTol& tol) {
  ZaGePoint3d origin;
  ZaGeVector3d uAxis, vAxis;
  plane.getCoordSystem(origin, uAxis, vAxis);
  const ZaGeVector3d n = uAxis.crossProduct(vAxis).normal(tol);
  const ZaGePoint3d& lo = box.minPoint();
  const ZaGePoint3d& hi = box.maxPoint();
  UvAccumulator acc;
  for (unsigned axis = 0; axis < 3; ++axis) {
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
