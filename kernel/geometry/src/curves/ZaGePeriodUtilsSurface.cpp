// Periodic parameters of surfaces.
#include <cmath>

#include "runtime/rx/ZaError.h"
#include "basics/ZaGeAngleConstants.h"
#include "geometry/basics/ZaGeNotImplemented.h"
#include "geometry/curves/ZaGePeriodUtils.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/surfaces/ZaGeSurface.h"
#include "geometry/surfaces/ZaGeSurfaceImpl.h"
#include "geometry/basics/ZaGeUvBox.h"

namespace {

using za_ge_angles::k2Pi;

// Fallback for kinds without a rule of their own: a surface closed in the asked direction counts
// as periodic, and the length of its envelope there is the period.
bool closedWithEnvelope(bool inU, const ZaGeSurfaceImpl& s, double tol, double* period) {
  const ZaGeTol t(tol, 1e-10);
  if (!(inU ? s.isClosedInU(t) : s.isClosedInV(t))) return false;
  if (period != nullptr) {
    ZaGeInterval u, v;
    s.getEnvelope(u, v);
    *period = (inU ? u : v).length();
  }
  return true;
}

// Swaps the ends of a bounded interval that runs backwards; an interval open on either side passes
// through unchanged.
ZaGeInterval ordered(const ZaGeInterval& i) {
  ZaGeInterval r = i;
  if (r.isBounded() && r.lowerBound() > r.upperBound()) r.set(i.upperBound(), i.lowerBound());
  return r;
}

}  // namespace

// The period is written only together with a true answer, so callers must test the result before
// reading it.
bool ZaGePeriodUtils::isSurfacePeriodic(bool inU, const ZaGeSurfaceImpl* s, double tol, double* period) {
  if (s == nullptr) return false;
  switch (s->type()) {
    case ZaGe::kPlane: case ZaGe::kPlanarEnt: case ZaGe::kBoundedPlane:
      return false;
    case ZaGe::kSphere: case ZaGe::kCylinder: case ZaGe::kCone: case ZaGe::kEllipCone: case ZaGe::kEllipCylinder:
      // For these kinds the angle is the v parameter: u never repeats, and v repeats after a full
      // turn.
      if (inU) return false;
      if (period != nullptr) *period = k2Pi;
      return true;
    case ZaGe::kTorus: case ZaGe::kOffsetSurface: case ZaGe::kRuled:
      // Their radii, construction surface or closedness are not reachable yet.
      geNotImplemented("isSurfacePeriodic", s->type());
      return false;
    default:
      return closedWithEnvelope(inU, *s, tol, period);
  }
}

bool ZaGePeriodUtils::isSurfacePeriodic(bool inU, const ZaGeSurface* s, double tol, double* period) {
  const auto* impl = s == nullptr ? nullptr : static_cast<const ZaGeSurfaceImpl*>(ZaGeEntity3dImpl::getImpl(s));
  return isSurfacePeriodic(inU, impl, tol, period);
}

bool ZaGePeriodUtils::isSurfaceClosed(bool inU, const ZaGeSurfaceImpl* s, const ZaGeTol& tol) {
  if (s == nullptr) return false;
  return inU ? s->isClosedInU(tol) : s->isClosedInV(tol);
}

// The two coordinates are shifted independently, and one without a period stays as given. Sharing
// the period variable works because each true answer overwrites it before use.
ZaGePoint2d ZaGePeriodUtils::getClosestToPointOnSurface(const ZaGePoint2d& uv, const ZaGePoint2d& target,
                                                        const ZaGeSurface& surface, double tol) {
  ZaGePoint2d r = uv;
  double period = 0;
  if (isSurfacePeriodic(true, &surface, tol, &period)) r.x = getClosestToPoint(r.x, target.x, period);
  if (isSurfacePeriodic(false, &surface, tol, &period)) r.y = getClosestToPoint(r.y, target.y, period);
  return r;
}

ZaGePoint2d ZaGePeriodUtils::getCanonicalOnSurface(const ZaGePoint2d& uv, const ZaGeSurface& surface, double tol) {
  ZaGeInterval u, v;
  static_cast<const ZaGeSurfaceImpl*>(ZaGeEntity3dImpl::getImpl(&surface))->getEnvelope(u, v);
  // Without a bounded envelope in both directions there is no middle to aim at, so the point comes
  // back unchanged even if one direction is periodic.
  if (!u.isBounded() || !v.isBounded()) return uv;
  // Halving each bound before adding keeps the sum of two very large bounds from overflowing.
  const ZaGePoint2d target(0.5 * u.lowerBound() + 0.5 * u.upperBound(), 0.5 * v.lowerBound() + 0.5 * v.upperBound());
  return getClosestToPointOnSurface(uv, target, surface, tol);
}

namespace {

// Returns the box to work with and passes the ordered envelope back through the last parameter.
// The envelope replaces the box only when the box is open on all four sides; a partly bounded box
// is kept as it is.
ZaGeUvBox startingBox(const ZaGeSurfaceImpl* s, const ZaGeUvBox& box, ZaGeUvBox& envelope) {
  ZaGeInterval u, v;
  s->getEnvelope(u, v);
  envelope = ZaGeUvBox(ordered(u), ordered(v));
  const bool unbounded = !box.u.isBoundedBelow() && !box.u.isBoundedAbove() && !box.v.isBoundedBelow() &&
                         !box.v.isBoundedAbove();
  return unbounded ? envelope : box;
}

}  // namespace

ZaGeUvBox ZaGePeriodUtils::prepareDomVPeriodic(const ZaGeSurfaceImpl* s, const ZaGeUvBox& box, double vPeriod) {
  ZaGeUvBox e;
  ZaGeUvBox r = startingBox(s, box, e);
  ZaGeInterval u, v;
  // u is intersected directly and v modulo its period, so a v range whole periods away from the
  // envelope still matches. If the envelope's v spans a full period, the result keeps the box's
  // own v position, cut to one period; otherwise it lies within the envelope. No overlap in either
  // direction throws.
  if (!e.u.intersectWith(r.u, u) || !intersectIntervals(e.v, vPeriod, r.v, v)) throw ZaError(eInvalidInput);
  return ZaGeUvBox(u, v);
}

ZaGeUvBox ZaGePeriodUtils::prepareDomUVPeriodic(const ZaGeSurfaceImpl* s, const ZaGeUvBox& box, double uPeriod,
                                                double vPeriod) {
  ZaGeUvBox e;
  ZaGeUvBox r = startingBox(s, box, e);
  ZaGeInterval u, v;
  // Both directions wrap here, so the box may lie whole periods away from the envelope in u as
  // well as in v.
  if (!intersectIntervals(e.u, uPeriod, r.u, u) || !intersectIntervals(e.v, vPeriod, r.v, v))
    throw ZaError(eInvalidInput);
  return ZaGeUvBox(u, v);
}
