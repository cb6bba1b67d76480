// The point, parameter, parallelism, plane and line-line questions of the
// straight 3D curves.
#include "geometry/curves/ZaGeLinearEnt3dImpl.h"

#include <algorithm>

#include "geometry/basics/ZaGeIntersectionUtils.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/curves/ZaGeLine3dImpl.h"
#include "geometry/curves/ZaGeLinearEnt3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlanarEnt.h"
#include "geometry/surfaces/ZaGePlanarEntImpl.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/curves/ZaGePointOnCurve3d.h"

// Keeps a straight 3D curve as an origin and a direction vector and answers its geometric
// questions from these two. Parameters count multiples of the stored vector, whatever its length,
// while direction() hands out a unit vector, so the two must not be mixed when a parameter is
// turned into a point. Closest-point queries go through paramOf, which projects onto the unbounded
// carrier and then clamps to an interval. Intersections are likewise found on the carriers first
// and checked against the bounds afterwards. Copying, the bounds test by parameter and
// projIntersectWith only report notImplemented here, so a derived kind has to supply those it
// needs.
ZaGeLinearEnt3dImpl::ZaGeLinearEnt3dImpl(const ZaGeLinearEnt3dImpl& other)
    : ZaGeCurve3dImpl(other), m_origin(0, 0, 0), m_direction(0, 0, 0) {
  *this = other;
}

ZaGeLinearEnt3dImpl& ZaGeLinearEnt3dImpl::operator=(const ZaGeLinearEnt3dImpl& other) {
  if (this == &other) return *this;
  ZaGeCurve3dImpl::operator=(other);
  m_origin = other.m_origin;
  m_direction = other.m_direction;
  return *this;
}

bool ZaGeLinearEnt3dImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kLinearEnt3d || ZaGeCurve3dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGeLinearEnt3dImpl::type() const { return ZaGe::kLinearEnt3d; }

ZaGeEntity3dImpl* ZaGeLinearEnt3dImpl::copy() const {
  notImplemented("copy");
  return nullptr;
}

bool ZaGeLinearEnt3dImpl::isEqualTo(const ZaGeEntity3dImpl& other, const ZaGeTol& tol) const {
  if (type() != other.type()) return false;
  const auto& o = static_cast<const ZaGeLinearEnt3dImpl&>(other);
  // The stored data are compared, not the point sets: the same line given from another origin, or
  // with its vector doubled, counts as different.
  return m_origin.isEqualTo(o.m_origin, tol) && m_direction.isEqualTo(o.m_direction, tol);
}

ZaGeEntity3dImpl& ZaGeLinearEnt3dImpl::transformBy(const ZaGeMatrix3d& m) {
  m_origin.transformBy(m);
  // Scaling goes into the vector's length, so a parameter keeps naming the same point of the moved
  // curve. Under a scale of 2 about the origin, direction (1, 0, 0) becomes (2, 0, 0) and
  // parameter 3 goes from (3, 0, 0) to (6, 0, 0).
  m_direction.transformBy(m);
  return *this;
}

ZaGeCurve3dImpl& ZaGeLinearEnt3dImpl::reverseParam() {
  // The origin stays, so the point formerly at t is now at -t. Nothing here mirrors bounds.
  m_direction.negate();
  return *this;
}

ZaGeInterval ZaGeLinearEnt3dImpl::ownInterval(double tol) const {
  ZaGeInterval interval(tol);
  getInterval(interval);
  return interval;
}

// ---- points and parameters --------------------------------------------------

void ZaGeLinearEnt3dImpl::evaluate(double param, int numDeriv, ZaGeVector3d* derivs) const {
  if (derivs == nullptr) return;
  // The array needs numDeriv + 1 entries, because entry 0 holds the point itself. The first
  // derivative is the stored vector, and higher ones are zero on a straight curve.
  derivs[0] = pointAt(param).asVector();
  if (numDeriv >= 1) derivs[1] = m_direction;
  for (int i = 2; i <= numDeriv; ++i) derivs[i] = ZaGeVector3d::kIdentity;
}

ZaGePoint3d ZaGeLinearEnt3dImpl::pointOnLine() const { return m_origin; }

void ZaGeLinearEnt3dImpl::get(ZaGePoint3d& origin, ZaGeVector3d& direction) const {
  origin = m_origin;
  direction = m_direction;
}

ZaGeVector3d ZaGeLinearEnt3dImpl::direction() const {
  // A vector too short to normalise is returned as it is, so callers that need a unit vector must
  // test for this case.
  if (m_direction.isZeroLength(ZaGeContext::gTol)) return m_direction;
  return m_direction.normal(ZaGeContext::gTol);
}

void ZaGeLinearEnt3dImpl::getLine(ZaGeLine3d& line) const { line.set(pointOnLine(), direction()); }

void ZaGeLinearEnt3dImpl::getPerpPlane(const ZaGePoint3d& point, ZaGePlane& plane) const {
  plane.set(point, m_direction);
}

bool ZaGeLinearEnt3dImpl::isLinear(ZaGeLine3dImpl& line, const ZaGeTol&) const {
  line.set(m_origin, m_direction);
  return true;
}

bool ZaGeLinearEnt3dImpl::isPlanar(ZaGePlane& plane, const ZaGeTol&) const {
  // Many planes contain a line; perpVector settles on one of them, so the result is a valid plane
  // but not the only one.
  plane.set(m_origin, m_direction.perpVector());
  return true;
}

bool ZaGeLinearEnt3dImpl::isClosed(const ZaGeTol&) const { return false; }

bool ZaGeLinearEnt3dImpl::isPeriodic(double&) const { return false; }

bool ZaGeLinearEnt3dImpl::isOnCarrier(const ZaGePoint3d& point, const ZaGeTol& tol) const {
  const double l2 = m_direction.lengthSqrd();
  if (l2 <= tol.equalVector() * tol.equalVector()) return false;
  const ZaGeVector3d c = m_direction.crossProduct(point - m_origin);
  // The length of the cross product divided by that of the direction is the distance from the
  // line. Both sides are squared and multiplied out to avoid the division and the roots. For
  // direction (0, 0, 2), origin (0, 0, 0) and point (3, 0, 7), the left side is 36 and l2 is 4, a
  // distance of 3.
  return c.lengthSqrd() <= l2 * tol.equalPoint() * tol.equalPoint();
}

bool ZaGeLinearEnt3dImpl::isOn(const ZaGePoint3d& point, const ZaGeTol& tol) const {
  // No bounds are applied here: a point beyond the end of a bounded entity passes as long as it
  // lies on the carrier.
  return isOnCarrier(point, tol);
}

bool ZaGeLinearEnt3dImpl::isOn(double, const ZaGeTol&) const {
  notImplemented("isOn");
  return false;
}

bool ZaGeLinearEnt3dImpl::isOn(const ZaGeCurve3d&, const ZaGePoint3d& point, const ZaGeTol& tol) const {
  return isOn(point, tol);
}

bool ZaGeLinearEnt3dImpl::isOn(const ZaGeCurve3d&, const ZaGePoint3d& point, double& param,
                               const ZaGeTol& tol) const {
  const bool on = isOn(point, tol);
  // The 0.0 for a point off the curve is also a valid parameter, so callers must go by the return
  // value.
  param = on ? paramOf(point, tol) : 0.0;
  return on;
}

double ZaGeLinearEnt3dImpl::paramOf(const ZaGePoint3d& point, const ZaGeTol& tol) const {
  const double l2 = m_direction.lengthSqrd();
  if (l2 <= tol.equalVector() * tol.equalVector()) return 0.0;
  // The offset across the line drops out of the dot product: with origin (1, 0, 0), direction (2,
  // 0, 0) and point (5, 4, 0) the result is 8 / 4 = 2. A direction too short to divide by gives 0
  // above.
  return (point - m_origin).dotProduct(m_direction) / l2;
}

double ZaGeLinearEnt3dImpl::paramOf(const ZaGePoint3d& point, const ZaGeInterval* interval,
                                    const ZaGeTol& tol) const {
  double t = paramOf(point, tol);
  // A null interval means the entity's own bounds, not an unlimited search. With [0, 1], a
  // projection at 1.7 gives 1 and one at -0.3 gives 0.
  const ZaGeInterval range = interval != nullptr ? *interval : ownInterval();
  if (range.isBoundedAbove()) t = std::min(t, range.upperBound());
  if (range.isBoundedBelow()) t = std::max(t, range.lowerBound());
  return t;
}

double ZaGeLinearEnt3dImpl::paramOf(const ZaGeCurve3d&, const ZaGePoint3d& point,
                                    const ZaGeTol& tol) const {
  return paramOf(point, tol);
}

double ZaGeLinearEnt3dImpl::paramOf(const ZaGeCurve3d&, const ZaGePoint3d& point,
                                    const ZaGeInterval* interval, const ZaGeTol& tol) const {
  return paramOf(point, interval, tol);
}

ZaGePoint3d ZaGeLinearEnt3dImpl::closestPointTo(const ZaGePoint3d& point, const ZaGeTol& tol) const {
  double param = 0.0;
  return closestPointTo(point, param, nullptr, tol);
}

ZaGePoint3d ZaGeLinearEnt3dImpl::closestPointTo(const ZaGePoint3d& point, double& param,
                                                const ZaGeInterval* interval,
                                                const ZaGeTol& tol) const {
  param = paramOf(point, interval, tol);
  return evalPoint(param);
}

ZaGePoint3d ZaGeLinearEnt3dImpl::closestPointTo(const ZaGeCurve3d&, const ZaGePoint3d& point,
                                                double& param, const ZaGeInterval* interval,
                                                const ZaGeTol& tol) const {
  return closestPointTo(point, param, interval, tol);
}

ZaGePoint3d ZaGeLinearEnt3dImpl::closestPointTo(const ZaGeCurve3d&, const ZaGePoint3d& point,
                                                const ZaGeTol& tol) const {
  double param = 0.0;
  return closestPointTo(point, param, nullptr, tol);
}

void ZaGeLinearEnt3dImpl::getClosestPointTo(const ZaGeCurve3d& curve, const ZaGePoint3d& point,
                                            ZaGePointOnCurve3d& pntOnCurve, const ZaGeTol& tol) const {
  double param = 0.0;
  // Called for the parameter it sets; the returned point is not needed.
  closestPointTo(point, param, nullptr, tol);
  pntOnCurve.setCurve(curve);
  pntOnCurve.setParameter(param);
}

double ZaGeLinearEnt3dImpl::distanceTo(const ZaGeCurve3d& curve, const ZaGePoint3d& point,
                                       const ZaGeTol& tol) const {
  return point.distanceTo(closestPointTo(curve, point, tol));
}

bool ZaGeLinearEnt3dImpl::getNormalPoint(const ZaGePoint3d& point, ZaGePointOnCurve3d& pntOnCurve,
                                         const ZaGeTol& tol) const {
  // This parameter is not clamped, so it marks the true foot of the perpendicular. If that lies
  // outside the bounds there is no normal point and pntOnCurve stays unchanged. On success only
  // the parameter is set, so the curve must be attached beforehand.
  const double t = paramOf(point, tol);
  const bool on = isOn(t, tol);
  if (on) pntOnCurve.setParameter(t);
  return on;
}

bool ZaGeLinearEnt3dImpl::isDegenerate(ZaGe::EntityId& kind, const ZaGeTol& tol) const {
  // kind is written only when the direction vanishes and the entity shrinks to a point.
  if (!m_direction.isEqualTo(ZaGeVector3d::kIdentity, tol)) return false;
  kind = ZaGe::kPosition3d;
  return true;
}

bool ZaGeLinearEnt3dImpl::projIntersectWith(const ZaGeLinearEnt3d&, const ZaGeVector3d&,
                                            ZaGePoint3d&, ZaGePoint3d&, const ZaGeTol&) const {
  notImplemented("projIntersectWith");
  return false;
}

// ---- parallelism and planes ---------------------------------------------------

namespace {

// The unit vector of `v` by `tol`; false when it is too short.
bool unitOf(const ZaGeVector3d& v, const ZaGeTol& tol, ZaGeVector3d& unit) {
  ZaGe::ErrorCondition flag = ZaGe::kConditionOk;
  unit = v;
  unit.normalize(tol, flag);
  return flag == ZaGe::kConditionOk;
}

}  // namespace

bool ZaGeLinearEnt3dImpl::isParallelTo(const ZaGeLinearEnt3dImpl& other, const ZaGeTol& tol) const {
  ZaGeVector3d u1, u2;
  if (!unitOf(m_direction, tol, u1) || !unitOf(other.m_direction, tol, u2)) return false;
  // Unit vectors make the tolerance independent of the lengths. The difference catches equal
  // directions and the sum opposite ones: (1, 0, 0) and (-3, 0, 0) have units that add up to zero.
  return (u1 - u2).length() <= tol.equalVector() || (u1 + u2).length() <= tol.equalVector();
}

bool ZaGeLinearEnt3dImpl::isPerpendicularTo(const ZaGeLinearEnt3d& line, const ZaGeTol& tol) const {
  return m_direction.isPerpendicularTo(line.direction(), tol);
}

bool ZaGeLinearEnt3dImpl::isColinearTo(const ZaGeLinearEnt3d& line, const ZaGeTol& tol) const {
  // Bounds play no part, so two segments far apart on one line are colinear.
  return isOnCarrier(line.pointOnLine(), tol) && direction().isParallelTo(line.direction(), tol);
}

bool ZaGeLinearEnt3dImpl::isParallelTo(const ZaGePlanarEntImpl& plane, const ZaGeTol& tol) const {
  // Parallel to the plane means at right angles to its normal; an entity lying in the plane
  // therefore counts too.
  return m_direction.isPerpendicularTo(plane.normal(), tol);
}

bool ZaGeLinearEnt3dImpl::isPerpendicularTo(const ZaGePlanarEnt& plane, const ZaGeTol& tol) const {
  return m_direction.isParallelTo(plane.normal(), tol);
}

bool ZaGeLinearEnt3dImpl::isOn(const ZaGePlane& plane, const ZaGeTol& tol) const {
  // One point on the plane and a direction across its normal put the whole carrier in the plane.
  if (!plane.isOn(pointOnLine(), tol)) return false;
  const ZaGeVector3d dir = direction();
  if (!plane.normal().isPerpendicularTo(dir, tol)) return false;
  ZaGeUvBox envelope;
  plane.getEnvelope(envelope);
  ZaGePoint3d origin;
  ZaGeVector3d uAxis, vAxis;
  plane.get(origin, uAxis, vAxis);
  const ZaGeInterval& u = envelope.u;
  const ZaGeInterval& v = envelope.v;
  // The carrier has no ends, so it stays inside a bounded u range only if u does not change along
  // it, that is, when it runs along the v axis; the next test mirrors this for v. A plane bounded
  // in both u and v thus gives false.
  if ((u.isBoundedBelow() || u.isBoundedAbove()) && !dir.isParallelTo(vAxis, tol)) return false;
  if ((v.isBoundedBelow() || v.isBoundedAbove()) && !dir.isParallelTo(uAxis, tol)) return false;
  return true;
}

// ---- intersections --------------------------------------------------------------

bool ZaGeLinearEnt3dImpl::intersectWith(const ZaGeLinearEnt3dImpl& other, ZaGePoint3d& point,
                                        const ZaGeTol& tol) const {
  bool coincident = false;
  ZaGePoint3d crossing;
  const bool found = ZaGeIntersectionUtils::intersectLines(
      pointOnLine(), direction(), other.pointOnLine(), other.direction(), coincident, crossing, tol);
  // Coincident carriers have no single crossing, so this case is settled before found is looked
  // at.
  if (coincident) return intersectColinear(other, point, tol);
  if (!found) return false;
  // The output is written before the bounds are tested, so a false from the two checks below still
  // leaves the carriers' crossing in it. A kLine3d skips its check because it has no bounds.
  point = crossing;
  if (type() != ZaGe::kLine3d && !isOn(paramOf(point, tol), tol)) return false;
  if (other.type() != ZaGe::kLine3d && !other.isOn(other.paramOf(point, tol), tol)) return false;
  return true;
}

// Colinear entities meet in one point only when they touch end to end with
// directions that agree with the touching ends.
bool ZaGeLinearEnt3dImpl::intersectColinear(const ZaGeLinearEnt3dImpl& other, ZaGePoint3d& point,
                                            const ZaGeTol& tol) const {
  ZaGePoint3d s1, s2, e1, e2;
  // An entity that lacks a start or an end gives false, even if it touches the other one.
  if (!hasStartPoint(s1) || !other.hasStartPoint(s2) || !hasEndPoint(e1) || !other.hasEndPoint(e2))
    return false;
  const double d = other.direction().dotProduct(direction());
  const double e = tol.equalVector();
  const ZaGePoint3d* touch = nullptr;
  // The sign of d tells whether the two run apart from the shared end. Segments 0 to 1 and 1 to 2
  // on the x axis match e1 with s2 at d = 1 and meet at 1. Segments 0 to 1 and 1 to 0 share both
  // ends, but d = -1 fails those pairs, since they overlap.
  if (s1.isEqualTo(s2, tol) && d < -e) touch = &s1;
  else if (s1.isEqualTo(e2, tol) && d > e) touch = &s1;
  else if (e1.isEqualTo(e2, tol) && d < -e) touch = &e1;
  else if (e1.isEqualTo(s2, tol) && d > e) touch = &e1;
  if (touch == nullptr) return false;
  point = *touch;
  return true;
}

// The carrier line must cross the plane (a line lying in it gives false), the
// crossing must lie within a bounded entity and within the plane's bounds.
bool ZaGeLinearEnt3dImpl::intersectWith(const ZaGeLinearEnt3d& line, const ZaGePlanarEnt& plane,
                                        ZaGePoint3d& point, const ZaGeTol& tol) {
  const auto& impl = *static_cast<const ZaGeLinearEnt3dImpl*>(getImpl(&line));
  const auto& planeImpl = *static_cast<const ZaGePlanarEntImpl*>(getImpl(&plane));
  bool inPlane = false;
  if (!ZaGeIntersectionUtils::intersectLinePlane(planeImpl.pointOnPlane(), planeImpl.normal(),
                                                 impl.pointOnLine(), impl.direction(), inPlane,
                                                 point, tol) ||
      inPlane)
    return false;
  // The crossing was computed for the carrier, so it may lie beyond the entity's ends. By now it
  // is already in point, also when this test or the plane's gives false.
  if (impl.type() != ZaGe::kLine3d && !impl.isOn(impl.paramOf(point, ZaGeContext::gTol), tol))
    return false;
  return planeImpl.isOn(point, tol, true);
}
