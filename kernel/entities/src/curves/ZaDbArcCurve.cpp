// Arc curve queries, offsets, splitting, reversal and geometry curves.
#include <cmath>
#include <vector>

#include "entities/curves/ZaDbArc.h"
#include "runtime/rx/ZaError.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/basics/ZaGeTol.h"

namespace {
constexpr double kArcCrvTwoPi = 6.283185307179586;
constexpr double kArcCrvPi = 3.141592653589793;
}  // namespace

// Tests against the range from the start angle to endParam(), with 1e-10 of slack on both sides.
// It does not wrap: for an arc from 5.5 to 1 the range is 5.5 to 7.283, so 7 passes while 1 fails.
// Callers that accept wrapped angles must lift them first.
bool ZaDbArc::inRange(double p) const {
  double s = arcImpl()->m_startAngle, e = arcImpl()->endParam();
  return p >= s - 1e-10 && p <= e + 1e-10;
}

ZaResult ZaDbArc::getStartParam(double& param) const {
  assertReadEnabled();
  param = arcImpl()->m_startAngle;
  return eOk;
}
ZaResult ZaDbArc::getEndParam(double& param) const {
  assertReadEnabled();
  param = arcImpl()->endParam();
  return eOk;
}
ZaResult ZaDbArc::getStartPoint(ZaGePoint3d& point) const {
  assertReadEnabled();
  point = arcImpl()->pointAt(arcImpl()->m_startAngle);
  return eOk;
}
ZaResult ZaDbArc::getEndPoint(ZaGePoint3d& point) const {
  assertReadEnabled();
  // The stored end angle serves as well as endParam() here, since the two differ by whole turns
  // and give the same point.
  point = arcImpl()->pointAt(arcImpl()->m_endAngle);
  return eOk;
}

ZaResult ZaDbArc::getPointAtParam(double param, ZaGePoint3d& point) const {
  assertReadEnabled();
  // Lifts a parameter below the start by one turn, so on an arc from 5.5 to 1 the value 0.5
  // becomes 6.783 and is accepted. The derivative and distance queries do not do this.
  if (arcImpl()->m_startAngle > param) param += kArcCrvTwoPi;
  if (!inRange(param)) return eInvalidInput;
  point = arcImpl()->pointAt(param);
  return eOk;
}

// Finds the angle of the point about the normal, moves it into the arc's parameter range, then
// evaluates the arc there and compares. The comparison is what rejects points at the wrong radius
// or off the plane, because the angle alone ignores both.
ZaResult ZaDbArc::getParamAtPoint(const ZaGePoint3d& point, double& param) const {
  assertReadEnabled();
  const ZaDbArcImpl* r = arcImpl();
  ZaGeVector3d v = point - r->m_center;
  // The centre has no direction and therefore no angle.
  if (v.isZeroLength()) return eInvalidInput;
  // The angle is measured from perpVector(), which has to be the zero direction that pointAt uses
  // for the round trip below to agree.
  ZaGeVector3d x = r->m_normal.perpVector(), y = r->m_normal.crossProduct(x);
  double a = std::atan2(v.dotProduct(y), v.dotProduct(x));
  param = a;
  const double s = r->m_startAngle, e = r->endParam();
  if (a < s - 1e-10) {
    // fmod keeps the sign of its first argument, so this lands at most one turn below the start
    // and the next line adds that turn. With start 5.5, end 1 and a raw angle of 0.5 the result is
    // 6.783.
    a = s + std::fmod(a - s, kArcCrvTwoPi);
    if (a < s - 1e-10) a += kArcCrvTwoPi;
  }
  if (a > e + 1e-10) {
    // The same step downwards from the end. An angle in the gap of the arc falls below the start
    // here and is refused by inRange: on the arc 5.5 to 1, a raw angle of 3 becomes 9.283, then 3
    // again.
    a = e + std::fmod(a - e, kArcCrvTwoPi);
    if (a > e + 1e-10) a -= kArcCrvTwoPi;
  }
  if (!inRange(a)) return eInvalidInput;
  // Removes the slack that inRange allows. Without it an angle a hair below the start would be
  // lifted a whole turn by getPointAtParam and rejected there.
  a = std::clamp(a, s, e);
  ZaGePoint3d on;
  getPointAtParam(a, on);
  // Scales the tolerances by the largest coordinate, but at least 1, because rounding errors grow
  // with distance from the origin.
  double sc = std::max({1.0, std::fabs(point.x), std::fabs(point.y), std::fabs(point.z), std::fabs(on.x),
                        std::fabs(on.y), std::fabs(on.z)});
  ZaGeTol tol(ZaGeContext::gTol.equalPoint() * sc, ZaGeContext::gTol.equalVector() * sc);
  if (!point.isEqualTo(on, tol)) return eInvalidInput;
  param = a;
  return eOk;
}

ZaResult ZaDbArc::getFirstDeriv(double param, ZaGeVector3d& deriv) const {
  assertReadEnabled();
  if (!inRange(param)) return eInvalidInput;
  // The derivative of a radius vector by its angle is the same vector turned a quarter turn ahead.
  // The second derivative is turned by a half turn and so points at the centre.
  deriv = arcImpl()->radiusAt(param + kArcCrvPi / 2);
  return eOk;
}
ZaResult ZaDbArc::getSecondDeriv(double param, ZaGeVector3d& deriv) const {
  assertReadEnabled();
  if (!inRange(param)) return eInvalidInput;
  deriv = arcImpl()->radiusAt(param + kArcCrvPi);
  return eOk;
}
ZaResult ZaDbArc::getDistAtParam(double param, double& dist) const {
  assertReadEnabled();
  if (!inRange(param)) return eInvalidInput;
  dist = arcImpl()->m_radius * (param - arcImpl()->m_startAngle);
  return eOk;
}
// Inverse of getDistAtParam: with radius 2 and start 5.5, distance 2 gives 6.5. Distances below
// zero or past the end are refused, with 1e-10 of slack.
ZaResult ZaDbArc::getParamAtDist(double dist, double& param) const {
  assertReadEnabled();
  if (dist < -1e-10) return eInvalidInput;
  param = arcImpl()->m_startAngle + dist / arcImpl()->m_radius;
  return param > arcImpl()->endParam() + 1e-10 ? eInvalidInput : eOk;
}

ZaResult ZaDbArc::getArea(double& area) const {
  assertReadEnabled();
  const ZaDbArcImpl* r = arcImpl();
  area = 0.0;
  // A degenerate radius reports zero area as a success, without building the geometry arc.
  if (std::fabs(r->m_radius) <= 1e-10) return eOk;
  // Area does not depend on position or orientation, so a planar arc about the origin is enough.
  ZaGeCircArc2d arc(ZaGePoint2d::kOrigin, r->m_radius, r->m_startAngle, r->m_endAngle, ZaGeVector2d::kXAxis, false);
  ZaGeInterval range;
  arc.getInterval(range);
  arc.area(range.lowerBound(), range.upperBound(), area);
  return eOk;
}

// ----- Offsets -----
ZaResult ZaDbArc::getOffsetCurves(double distance, ZaArray<ZaRxObjectPtr>& curves) const {
  ZaResult res = peOffset(distance, curves);
  // peOffset goes first, and any answer other than eNotImplementedYet is final.
  if (res != eNotImplementedYet) return res;
  assertReadEnabled();
  const ZaDbArcImpl* r = arcImpl();
  // A negative distance shrinks the arc: radius 5 with -3 gives 2, while -5 would leave no radius
  // and is refused.
  if (r->m_radius + distance <= 0.0) return eInvalidInput;
  ZaSmartPtr<ZaDbArc> arc(
      new ZaDbArc(r->m_center, r->m_normal, r->m_radius + distance, r->m_startAngle, r->m_endAngle), kZaRxObjAttach);
  arc->entityImpl()->setPropertiesFrom(r, false);
  curves.append(ZaRxObjectPtr(arc.get()));
  return eOk;
}

ZaResult ZaDbArc::getOffsetCurvesGivenPlaneNormal(const ZaGeVector3d& planeNormal, double distance,
                                                  ZaArray<ZaRxObjectPtr>& curves) const {
  ZaResult res = peOffsetGivenNormal(planeNormal, distance, curves);
  if (res != eNotImplementedYet) return res;
  // Relates the distance to the arc's own normal before the plain offset, since the caller's plane
  // may face the other way.
  res = ZaDbCircleImpl::offsetDistance(normal(), planeNormal, distance);
  return res != eOk ? res : getOffsetCurves(distance, curves);
}

// ----- Splitting -----
ZaRxObjectPtr ZaDbArc::piece(double start, double end) const {
  ZaSmartPtr<ZaDbArc> arc = ZaDbArc::cast(clone().get());
  arc->arcImpl()->m_startAngle = normalizeAngle(start);
  arc->arcImpl()->m_endAngle = normalizeAngle(end);
  return ZaRxObjectPtr(arc.get());
}

// Cuts the arc at the parameters in the order given, without sorting them. On an arc from 5.5 to
// 1, parameter 0.5 is lifted to 6.783 and yields the arcs 5.5 to 0.5 and 0.5 to 1. Pieces are
// collected first, so a parameter off the arc leaves the caller's array untouched.
ZaResult ZaDbArc::getSplitCurves(const ZaArray<double>& params, ZaArray<ZaRxObjectPtr>& curves) const {
  assertReadEnabled();
  if (params.isEmpty()) return eInvalidInput;
  const double s = arcImpl()->m_startAngle, e = arcImpl()->endParam();
  double prev = s;
  std::vector<ZaRxObjectPtr> pieces;
  for (double p : params) {
    while (p < s) p += kArcCrvTwoPi;
    while (p > e) p -= kArcCrvTwoPi;
    if (p < s) return eInvalidInput;
    // Skips the start and repeated parameters, which would give pieces of zero length. The check
    // after the loop does the same for the end.
    if (p == prev) continue;
    pieces.push_back(piece(prev, p));
    prev = p;
  }
  if (e != prev) pieces.push_back(piece(prev, arcImpl()->m_endAngle));
  for (auto& p : pieces) curves.append(p);
  return eOk;
}

ZaResult ZaDbArc::getSplitCurves(const ZaArray<ZaGePoint3d>& points, ZaArray<ZaRxObjectPtr>& curves) const {
  assertReadEnabled();
  if (points.isEmpty()) return eInvalidInput;
  const ZaDbArcImpl* r = arcImpl();
  ZaGeCircArc3d geo(r->m_center, r->m_normal, r->m_normal.perpVector(), r->m_radius, r->m_startAngle,
                    r->m_endAngle);
  ZaGePoint3d prevPoint = geo.startPoint();
  double prevAngle = geo.startAng();
  std::vector<ZaRxObjectPtr> pieces;
  for (const ZaGePoint3d& p : points) {
    if (p.isEqualTo(prevPoint)) continue;
    double t = 0.0;
    if (!geo.isOn(p, t)) {
      // Unlike the parameter version, pieces cut before the failing point are still handed over
      // along with the error.
      for (auto& c : pieces) curves.append(c);
      return eInvalidInput;
    }
    pieces.push_back(piece(prevAngle, t));
    prevPoint = p;
    prevAngle = t;
  }
  if (!geo.endPoint().isEqualTo(prevPoint)) pieces.push_back(piece(prevAngle, r->m_endAngle));
  for (auto& c : pieces) curves.append(c);
  return eOk;
}

// ----- Reverse and geometry curves -----
ZaResult ZaDbArc::reverseCurve() {
  assertWriteEnabled();
  ZaDbArcImpl* r = arcImpl();
  double sa = r->m_startAngle, ea = r->m_endAngle;
  r->m_normal = -r->m_normal;
  // Flipping the normal turns the x axis of the entity system round and keeps its y axis, so an
  // angle a becomes π - a. The ends also trade roles: an arc from 0 to π/2 becomes π/2 to π,
  // starting at the old end point.
  r->m_startAngle = normalizeAngle(kArcCrvPi - ea);
  r->m_endAngle = normalizeAngle(kArcCrvPi - sa);
  return eOk;
}

ZaResult ZaDbArc::getZaGeCurve(ZaGeCurve3d*& curve, double) const {
  assertReadEnabled();
  const ZaDbArcImpl* r = arcImpl();
  // Uses endParam() so that the end is not below the start. The caller receives a newly allocated
  // curve.
  curve = new ZaGeCircArc3d(r->m_center, r->m_normal, r->ecs().getCsXAxis(), r->m_radius, r->m_startAngle,
                            r->endParam());
  return eOk;
}

// Accepts open circular arcs alone; closed ones belong to ZaDbCircle::setFromZaGeCurve, which
// makes the opposite test.
ZaResult ZaDbArc::setFromZaGeCurve(const ZaGeCurve3d& curve, const ZaGeVector3d* givenNormal, double) {
  assertWriteEnabled();
  if (curve.type() != ZaGe::kCircArc3d || curve.isClosed()) return eWrongObjectType;
  const auto& arc = static_cast<const ZaGeCircArc3d&>(curve);
  ZaGeVector3d n = arc.normal();
  ZaGeVector3d x = ZaGeMatrix3d::planeToWorld(n).getCsXAxis();
  // The geometry arc counts angles from its own reference vector, the entity from the x axis of
  // its plane. Adding the angle between them converts one to the other: a reference a quarter turn
  // ahead moves 0 to π/2 onto π/2 to π.
  double g = x.angleTo(arc.refVec(), n);
  double start = g + arc.startAng(), end = g + arc.endAng();
  if (givenNormal && !givenNormal->isCodirectionalTo(n)) {
    n = *givenNormal;
    // The same mirroring as in reverseCurve, which fits a given normal opposite to that of the
    // arc.
    double s2 = kArcCrvPi - end, e2 = kArcCrvPi - start;
    start = s2;
    end = e2;
  }
  ZaDbArcImpl* r = arcImpl();
  r->m_center = arc.center();
  r->m_radius = arc.radius();
  r->setNormal(n);
  r->m_startAngle = normalizeAngle(start);
  r->m_endAngle = normalizeAngle(end);
  return eOk;
}
