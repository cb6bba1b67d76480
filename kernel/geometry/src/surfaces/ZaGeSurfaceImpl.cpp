/*
 * Supplies the default behaviour of surfaces on top of two operations that a concrete surface has
 * to provide, evaluate and getEnvelope. Positions come from evaluate at order 0, and projection is
 * a numerical search over parameters that evaluates the surface repeatedly. The closest point, the
 * distance, the on-surface test and project are all derived from that projection. Several
 * operations without a generic answer call notImplemented instead.
 */
#include "geometry/surfaces/ZaGeSurfaceImpl.h"

#include <algorithm>
#include <cmath>

#include "geometry/curves/ZaGeBoundingUtils.h"
#include "geometry/basics/ZaGeLinAlgUtils.h"
#include "geometry/surfaces/ZaGePointOnSurface.h"
#include "geometry/surfaces/ZaGeSurface.h"

ZaGeSurfaceImpl::~ZaGeSurfaceImpl() = default;

bool ZaGeSurfaceImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kSurface || ZaGeEntity3dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGeSurfaceImpl::type() const { return ZaGe::kSurface; }

ZaGeEntity3dImpl* ZaGeSurfaceImpl::copy() const {
  notImplemented("copy");
  return nullptr;
}

bool ZaGeSurfaceImpl::isOn(const ZaGeEntity3d& entity, const ZaGePoint3d& p, const ZaGeTol& tol) const {
  // The cast is unchecked, so the entity passed in has to be a surface handle.
  return isOn(static_cast<const ZaGeSurface&>(entity), p, tol);
}

bool ZaGeSurfaceImpl::isLeftHanded() const { return ZaGeBoundingUtils::isLeftHandedGeneric(*this); }

ZaGePoint2d ZaGeSurfaceImpl::paramOf(const ZaGeSurface& surf, const ZaGePoint3d& p, const ZaGeTol& tol) const {
  return paramOf(surf, p, nullptr, tol);
}

namespace {

// A finite sampling window for one parameter direction: the bounded sides
// as they are, an open side one unit from the other bound (or from 0).
void samplingWindow(const ZaGeInterval& i, double& lo, double& hi) {
  // For example, a range from 2 upwards gives 2 to 3, a range up to 5 gives 4 to 5, and a fully
  // open range gives -1 to 1. The window limits only the starting grid; the later steps are
  // clamped to the real range.
  lo = i.isBoundedBelow() ? i.lowerBound() : (i.isBoundedAbove() ? i.upperBound() - 1.0 : -1.0);
  hi = i.isBoundedAbove() ? i.upperBound() : lo + (i.isBoundedBelow() ? 1.0 : 2.0);
}

// Open sides do not limit x. A NaN passes through both comparisons unchanged, which lets the loop
// in paramOf notice it.
double surfaceImplClampTo(const ZaGeInterval& i, double x) {
  if (i.isBoundedAbove()) x = std::min(x, i.upperBound());
  if (i.isBoundedBelow()) x = std::max(x, i.lowerBound());
  return x;
}

// The best of an 11 x 11 grid of parameters over the window of `box`.
ZaGePoint2d bestGridParam(const ZaGeSurfaceImpl& s, const ZaGePoint3d& p, const ZaGeUvBox& box) {
  double u0, u1, v0, v1;
  samplingWindow(box.u, u0, u1);
  samplingWindow(box.v, v0, v1);
  ZaGePoint2d best(u0, v0);
  // Any finite distance beats this start value. If every distance is NaN no comparison succeeds,
  // and the window's lower corner is returned. On a tie the first grid point stays.
  double bestD = HUGE_VAL;
  for (int i = 0; i <= 10; ++i) {
    for (int j = 0; j <= 10; ++j) {
      const ZaGePoint2d uv(u0 + (u1 - u0) * i / 10.0, v0 + (v1 - v0) * j / 10.0);
      const double d = (s.evalPoint(uv) - p).lengthSqrd();
      if (d < bestD) {
        bestD = d;
        best = uv;
      }
    }
  }
  return best;
}

}  // namespace

namespace {

// One Gauss-Newton step towards the nearest point, kept inside `range`.
// When a coordinate hits a bound, the other one takes a one-dimensional
// step from the bounded position, so that the search slides along the edge.
ZaGePoint2d projectionStep(const ZaGeSurfaceImpl& s, const ZaGePoint3d& p, const ZaGeUvBox& range,
                           const ZaGePoint2d& uv) {
  // At order 1 evaluate writes the position to d[0], the v derivative to d[1] and the u derivative
  // to d[2], so u comes after v.
  ZaGeVector3d d[4];
  s.evaluate(uv, 1, d, nullptr);
  ZaGeVector3d r0, r1;
  ZaGeLinAlgUtils::PseudoInverse3x2(d[2], d[1], r0, r1, 0.0, 0.0);
  // The vector from p to the current surface point; subtracting its product with the
  // pseudo-inverse moves the parameters so as to shrink it.
  const ZaGeVector3d diff = d[0] - p.asVector();
  const double u = uv.x - r0.dotProduct(diff);
  const double v = uv.y - r1.dotProduct(diff);
  const ZaGePoint2d next(surfaceImplClampTo(range.u, u), surfaceImplClampTo(range.v, v));
  const bool uHeld = next.x != u;
  // Equal flags mean that neither coordinate was clamped, or that both were and the step ends in a
  // corner. Only the mixed case needs the extra step along an edge.
  if (uHeld == (next.y != v)) return next;
  // With u limited to 0..1, a step from (0.9, 0.4) to (1.2, 0.5) holds u at 1 and restarts from
  // (1, 0.4). The surface is evaluated again there because the derivatives taken at the old
  // position do not belong to the edge.
  const ZaGePoint2d held = uHeld ? ZaGePoint2d(next.x, uv.y) : ZaGePoint2d(uv.x, next.y);
  s.evaluate(held, 1, d, nullptr);
  const ZaGeVector3d& free = uHeld ? d[1] : d[2];
  ZaGeVector3d row;
  ZaGeLinAlgUtils::PseudoInverse3x1(free, row, 0.0);
  const double t = -row.dotProduct(d[0] - p.asVector());
  return uHeld ? ZaGePoint2d(held.x, surfaceImplClampTo(range.v, held.y + t)) : ZaGePoint2d(surfaceImplClampTo(range.u, held.x + t), held.y);
}

}  // namespace

// MINIMAL VERSION of the generic numerical projection: the best point of a
// sampling grid refined by at most 50 Gauss-Newton steps kept inside the
// box. It stops on a vanishing or non-finite step, so non-finite input ends
// at the grid point.
ZaGePoint2d ZaGeSurfaceImpl::paramOf(const ZaGeSurface&, const ZaGePoint3d& p, const ZaGeUvBox* box,
                                     const ZaGeTol&) const {
  // Without a box the search covers the whole envelope.
  ZaGeUvBox range;
  if (box) {
    range = *box;
  } else {
    getEnvelope(range);
  }
  ZaGePoint2d uv = bestGridParam(*this, p, range);
  for (int iter = 0; iter < 50; ++iter) {
    const ZaGePoint2d next = projectionStep(*this, p, range, uv);
    // Checked before uv is overwritten, so the last finite parameter survives.
    if (!std::isfinite(next.x) || !std::isfinite(next.y)) break;
    const double step = std::fabs(next.x - uv.x) + std::fabs(next.y - uv.y);
    uv = next;
    // The limit grows with the size of the parameters: at (3, 4) it is 8e-15. The step just taken
    // is kept.
    if (step <= 1e-15 * (1.0 + std::fabs(uv.x) + std::fabs(uv.y))) break;
  }
  return uv;
}

bool ZaGeSurfaceImpl::isWithinEnvelope(const ZaGePoint2d& param, const ZaGeTol& tol) const {
  ZaGeUvBox env;
  getEnvelope(env);
  const ZaGePoint2d clamped(surfaceImplClampTo(env.u, param.x), surfaceImplClampTo(env.v, param.y));
  if (clamped.x == param.x && clamped.y == param.y) return true;
  // A parameter outside the envelope still passes if clamping it moves the 3D point by no more
  // than the tolerance, so the tolerance is measured in space and not in parameter units.
  return evalPoint(param).isEqualTo(evalPoint(clamped), tol);
}

bool ZaGeSurfaceImpl::isOn(const ZaGeSurface& surf, const ZaGePoint3d& p, ZaGePoint2d& param,
                           const ZaGeTol& tol) const {
  // The parameter is written even when the test then fails.
  param = paramOf(surf, p, tol);
  if (evalPoint(param).distanceTo(p) > tol.equalPoint()) return false;
  return isWithinEnvelope(param, tol);
}

ZaGePoint3d ZaGeSurfaceImpl::closestPointTo(const ZaGeSurface& surf, const ZaGePoint3d& p, ZaGePoint2d& param,
                                            const ZaGeUvBox* box, const ZaGeTol& tol) const {
  param = paramOf(surf, p, box, tol);
  return evalPoint(param);
}

ZaGePoint3d ZaGeSurfaceImpl::closestPointTo(const ZaGeSurface& surf, const ZaGePoint3d& p,
                                            const ZaGeTol& tol) const {
  ZaGePoint2d scratch(0, 0);
  return closestPointTo(surf, p, scratch, nullptr, tol);
}

void ZaGeSurfaceImpl::getClosestPointTo(const ZaGeSurface& surf, const ZaGePoint3d& p, ZaGePointOnSurface& result,
                                        const ZaGeTol& tol) const {
  ZaGePoint2d uv(0, 0);
  closestPointTo(surf, p, uv, nullptr, tol);
  // Only the parameter is stored, so the caller must already have set the surface in result, as
  // ZaGeSurface::getClosestPointTo does.
  result.setParameter(uv);
}

double ZaGeSurfaceImpl::distanceTo(const ZaGeSurface& surf, const ZaGePoint3d& p, const ZaGeTol& tol) const {
  return (closestPointTo(surf, p, tol) - p).length();
}

bool ZaGeSurfaceImpl::isNormalReversed() const { return m_normalReversed; }

ZaGeSurfaceImpl& ZaGeSurfaceImpl::reverseNormal() {
  // Only the flag changes; a second call restores the first state.
  m_normalReversed = !m_normalReversed;
  return *this;
}

void ZaGeSurfaceImpl::getEnvelope(ZaGeInterval&, ZaGeInterval&) const { notImplemented("getEnvelope"); }

bool ZaGeSurfaceImpl::isClosedInU(const ZaGeTol&) const {
  notImplemented("isClosedInU");
  return false;
}

bool ZaGeSurfaceImpl::isClosedInV(const ZaGeTol&) const {
  notImplemented("isClosedInV");
  return false;
}

ZaGePoint3d ZaGeSurfaceImpl::evalPoint(const ZaGePoint2d& param) const {
  ZaGeVector3d result;
  // Order 0 writes the position alone, so a single vector is room enough.
  evaluate(param, 0, &result, nullptr);
  return result.asPoint();
}

namespace {

// Orders above 2 are evaluated at order 0: the lists carry first and second
// derivatives only, and the fixed scratch holds what order 2 writes.
int listOrder(int order) { return (order == 1 || order == 2) ? order : 0; }

// The slots depend on the order evaluated, so each order needs its own table. Order 1 appends two
// vectors, u before v, order 2 appends five, and order 0 none.
void appendDerivatives(const ZaGeVector3d (&s)[8], int order, ZaGeVector3dArray& out) {
  static const int kOrder1[] = {2, 1};
  static const int kOrder2[] = {3, 6, 1, 2, 4};
  if (order == 1) {
    for (int i : kOrder1) out.append(s[i]);
  } else if (order == 2) {
    for (int i : kOrder2) out.append(s[i]);
  }
}

}  // namespace

ZaGePoint3d ZaGeSurfaceImpl::evalPoint(const ZaGePoint2d& param, int order, ZaGeVector3dArray& derivs) const {
  ZaGeVector3d scratch[8];
  // Emptied first, so that a request without derivatives returns an empty list and not the
  // caller's old content.
  derivs.setLogicalLength(0);
  evaluate(param, listOrder(order), scratch, nullptr);
  appendDerivatives(scratch, listOrder(order), derivs);
  return scratch[0].asPoint();
}

ZaGePoint3d ZaGeSurfaceImpl::evalPoint(const ZaGePoint2d& param, int order, ZaGeVector3dArray& derivs,
                                       ZaGeVector3d& normal) const {
  ZaGeVector3d scratch[8];
  derivs.setLogicalLength(0);
  const int n = listOrder(order);
  // Matches the two or five vectors that appendDerivatives adds.
  if (n > 0) derivs.reserve(n == 1 ? 2 : 5);
  evaluate(param, n, scratch, &normal);
  appendDerivatives(scratch, n, derivs);
  return scratch[0].asPoint();
}

void ZaGeSurfaceImpl::evaluate(const ZaGePoint2d&, int, ZaGeVector3d*, ZaGeVector3d*) const {
  notImplemented("evaluate");
}

ZaGeExtents3d ZaGeSurfaceImpl::getGeomExtents(const ZaGeUvBox& box, const ZaGeMatrix3d* frame) const {
  return ZaGeBoundingUtils::getGeomExtentsGeneric(*this, box, frame);
}

bool ZaGeSurfaceImpl::isOn(const ZaGeSurface& surf, const ZaGePoint3d& p, const ZaGeTol& tol) const {
  ZaGePoint2d scratch;
  return isOn(surf, p, scratch, tol);
}

bool ZaGeSurfaceImpl::project(const ZaGeSurface& surf, const ZaGePoint3d& p, ZaGePoint3d& projected,
                              const ZaGeTol& tol) const {
  projected = evalPoint(paramOf(surf, p, tol));
  return true;
}

bool ZaGeSurfaceImpl::setEnvelope(const ZaGeInterval&, const ZaGeInterval&) {
  notImplemented("setEnvelope");
  return false;
}

ZaGeCurve3d* ZaGeSurfaceImpl::makeIsoparamCurve(bool, double, const ZaGeInterval& range) const {
  // An unbounded range gives null without a report, so callers have to expect null; only a bounded
  // range reaches notImplemented.
  if (!range.isBounded()) return nullptr;
  notImplemented("makeIsoparamCurve");
  return nullptr;
}

bool ZaGeSurfaceImpl::getPoles(const ZaGeSurface&, ZaGeDoubleArray*, ZaGeDoubleArray*, ZaGePoint3dArray*,
                               ZaGePoint3dArray*, double) const {
  notImplemented("getPoles");
  return false;
}
