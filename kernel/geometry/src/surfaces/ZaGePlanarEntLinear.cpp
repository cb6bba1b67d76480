// The planar entities against straight curves and against each other: the
// line relations, the line crossing, the closest point to a line and the
// common line of two planes, and their straight isoparametric lines.
#include <cmath>

#include "geometry/arcs/ZaGeAnalyticalUtils.h"
#include "geometry/surfaces/ZaGeBoundedPlane.h"
#include "geometry/basics/ZaGeIntersectionUtils.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/curves/ZaGeLinearEnt3d.h"
#include "geometry/curves/ZaGeLinearEnt3dImpl.h"
#include "geometry/surfaces/ZaGePlane.h"

namespace {

const ZaGePlanarEntImpl& planarImpl(const ZaGePlanarEnt& plane) {
  return *static_cast<const ZaGePlanarEntImpl*>(ZaGeEntity3dImpl::getImpl(&plane));
}

const ZaGeLinearEnt3dImpl& linearImpl(const ZaGeLinearEnt3d& line) {
  return *static_cast<const ZaGeLinearEnt3dImpl*>(ZaGeEntity3dImpl::getImpl(&line));
}

// A parameter slope below this is a line running along the envelope's edge.
constexpr double kFlatSlope = 1e-12;

// Cuts `range` (line parameters t) to where the envelope parameter
// start + t * slope stays within `bounds`; false when nothing is left.
bool clipAxis(const ZaGeInterval& bounds, double start, double slope, ZaGeInterval& range, double e) {
  if (std::fabs(slope) < kFlatSlope) {
    const bool aboveLower = !bounds.isBoundedBelow() || start >= bounds.lowerBound() - e;
    const bool belowUpper = !bounds.isBoundedAbove() || start <= bounds.upperBound() + e;
    return aboveLower && belowUpper;
  }
  ZaGeInterval cut;
  const auto limit = [&](double bound, bool isLower) {
    const double t = (bound - start) / slope;
    (isLower == (slope > 0)) ? cut.setLower(t) : cut.setUpper(t);
  };
  if (bounds.isBoundedBelow()) limit(bounds.lowerBound(), true);
  if (bounds.isBoundedAbove()) limit(bounds.upperBound(), false);
  return range.intersectWith(cut, range);
}

// Cuts `range` of the line point + t * dir to the envelope of `plane`.
bool clipToEnvelope(const ZaGePlanarEntImpl& plane, const ZaGePoint3d& point, const ZaGeVector3d& dir,
                    ZaGeInterval& range, const ZaGeTol& tol) {
  ZaGeInterval u, v;
  plane.getEnvelope(u, v);
  const bool bounded = u.isBoundedBelow() || u.isBoundedAbove() || v.isBoundedBelow() || v.isBoundedAbove();
  if (!bounded) return true;
  const ZaGePoint2d p0 = plane.paramOf(point, tol);
  const ZaGePoint2d p1 = plane.paramOf(point + dir, tol);
  const double e = tol.equalPoint();
  return clipAxis(u, p0.x, p1.x - p0.x, range, e) && clipAxis(v, p0.y, p1.y - p0.y, range, e);
}

// MINIMAL VERSION of the surface-surface intersection for two planar
// entities: their common line (point + t * unit dir) with the parameter range
// inside both envelopes. False for parallel or coincident planes and for an
// empty range.
bool planarCommonLine(const ZaGePlanarEntImpl& a, const ZaGePlanarEntImpl& b, ZaGePoint3d& point,
                      ZaGeVector3d& dir, ZaGeInterval& range, const ZaGeTol& tol) {
  bool coincident = false;
  if (!ZaGeIntersectionUtils::intersectPlanes(a.pointOnPlane(), a.normal(), b.pointOnPlane(), b.normal(),
                                              coincident, point, dir, tol) ||
      coincident)
    return false;
  range = ZaGeInterval();
  return clipToEnvelope(a, point, dir, range, tol) && clipToEnvelope(b, point, dir, range, tol);
}

bool commonSegment(const ZaGePlanarEntImpl& a, const ZaGePlanarEntImpl& b, ZaGeLineSeg3d& segment,
                   const ZaGeTol& tol) {
  ZaGePoint3d point;
  ZaGeVector3d dir;
  ZaGeInterval range;
  if (!planarCommonLine(a, b, point, dir, range, tol) || !range.isBounded()) return false;
  segment.set(point + dir * range.lowerBound(), point + dir * range.upperBound());
  return true;
}

}  // namespace

// ---- implementation -------------------------------------------------------------

bool ZaGePlanarEntImpl::isParallelTo(const ZaGeLinearEnt3dImpl& line, const ZaGeTol& tol) const {
  return m_normal.isPerpendicularTo(line.direction(), tol);
}

bool ZaGePlanarEntImpl::isPerpendicularTo(const ZaGeLinearEnt3d& line, const ZaGeTol& tol) const {
  return m_normal.isParallelTo(line.direction(), tol);
}

bool ZaGePlanarEntImpl::intersectWith(const ZaGePlanarEnt& plane, const ZaGeLinearEnt3d& line,
                                      ZaGePoint3d& point, const ZaGeTol& tol) {
  return ZaGeLinearEnt3dImpl::intersectWith(line, plane, point, tol);
}

ZaGePoint3d ZaGePlanarEntImpl::closestPointToLinearEnt(const ZaGePlanarEnt& plane, const ZaGeLinearEnt3d& line,
                                                       ZaGePoint3d& pointOnLine, const ZaGeTol& tol) {
  if (intersectWith(plane, line, pointOnLine, tol)) return pointOnLine;
  const ZaGePlanarEntImpl& impl = planarImpl(plane);
  ZaGeInterval range;
  line.getInterval(range);
  // Without a crossing the line runs away from the plane past each bounded
  // end, so the nearer bounded end is the answer; an unbounded side has no
  // point to offer (its stored bound means nothing).
  if (range.isBoundedBelow() && range.isBoundedAbove()) {
    const ZaGePoint3d p0 = line.evalPoint(range.lowerBound());
    const ZaGePoint3d p1 = line.evalPoint(range.upperBound());
    const bool lowerNearer = std::fabs(impl.signedDistanceTo(p1)) > std::fabs(impl.signedDistanceTo(p0));
    pointOnLine = lowerNearer ? p0 : p1;
  } else if (range.isBoundedBelow()) {
    pointOnLine = line.evalPoint(range.lowerBound());
  } else if (range.isBoundedAbove()) {
    pointOnLine = line.evalPoint(range.upperBound());
  } else {
    pointOnLine = linearImpl(line).pointOnLine();
  }
  ZaGePoint3d projected;
  impl.project(pointOnLine, projected, ZaGeContext::gTol);
  return projected;
}

// ---- public handles -----------------------------------------------------------------

bool ZaGePlanarEnt::isParallelTo(const ZaGeLinearEnt3d& line, const ZaGeTol& tol) const {
  return pimpl().isParallelTo(linearImpl(line), tol);
}

bool ZaGePlanarEnt::isPerpendicularTo(const ZaGeLinearEnt3d& line, const ZaGeTol& tol) const {
  return pimpl().isPerpendicularTo(line, tol);
}

bool ZaGePlanarEnt::intersectWith(const ZaGeLinearEnt3d& line, ZaGePoint3d& point, const ZaGeTol& tol) const {
  return ZaGePlanarEntImpl::intersectWith(*this, line, point, tol);
}

ZaGePoint3d ZaGePlanarEnt::closestPointToLinearEnt(const ZaGeLinearEnt3d& line, ZaGePoint3d& pointOnLine,
                                                   const ZaGeTol& tol) const {
  return ZaGePlanarEntImpl::closestPointToLinearEnt(*this, line, pointOnLine, tol);
}

bool ZaGePlane::intersectWith(const ZaGePlane& plane, ZaGeLine3d& line, const ZaGeTol& tol) const {
  ZaGePoint3d point;
  ZaGeVector3d dir;
  ZaGeInterval range;
  if (!planarCommonLine(pimpl(), planarImpl(plane), point, dir, range, tol)) return false;
  line.set(point, dir);
  return true;
}

bool ZaGePlane::intersectWith(const ZaGeBoundedPlane& plane, ZaGeLineSeg3d& segment, const ZaGeTol& tol) const {
  return commonSegment(pimpl(), planarImpl(plane), segment, tol);
}

bool ZaGeBoundedPlane::intersectWith(const ZaGePlane& plane, ZaGeLineSeg3d& segment, const ZaGeTol& tol) const {
  return plane.intersectWith(*this, segment, tol);
}

bool ZaGeBoundedPlane::intersectWith(const ZaGeBoundedPlane& plane, ZaGeLineSeg3d& segment,
                                     const ZaGeTol& tol) const {
  return commonSegment(pimpl(), planarImpl(plane), segment, tol);
}

// ---- isoparametric lines --------------------------------------------------------------

ZaGeCurve3d* ZaGePlanarEntImpl::makeIsoparamCurve(bool byU, double param, const ZaGeInterval& range) const {
  return makeIsoparamCurve(*this, byU, param, range, m_origin);
}

ZaGeCurve3d* ZaGePlanarEntImpl::makeIsoparamCurve(const ZaGeSurfaceImpl& surface, bool byU, double param,
                                                  const ZaGeInterval& range, const ZaGePoint3d&) {
  if (range.isBounded()) return ZaGeAnalyticalUtils::createIsoparamLineseg(surface, byU, param, range);
  return ZaGeAnalyticalUtils::createIsoparamLine(surface, byU, param);
}
