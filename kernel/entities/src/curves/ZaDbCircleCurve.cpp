// Circle curve queries: the angle about the normal is the parameter.
#include <cmath>
#include <vector>

#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbCircle.h"
#include "runtime/rx/ZaError.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/basics/ZaGeTol.h"

namespace {
constexpr double kCircTwoPi = 6.283185307179586;
constexpr double kCircHalfPi = 1.5707963267948966;
}  // namespace

ZaResult ZaDbCircle::getStartParam(double& param) const {
  assertReadEnabled();
  param = 0.0;
  return eOk;
}
ZaResult ZaDbCircle::getEndParam(double& param) const {
  assertReadEnabled();
  param = kCircTwoPi;
  return eOk;
}
ZaResult ZaDbCircle::getStartPoint(ZaGePoint3d& point) const {
  assertReadEnabled();
  point = circleImpl()->pointAt(0.0);
  return eOk;
}
// The circle closes on itself, so parameter 2π lies on the point of parameter 0.
ZaResult ZaDbCircle::getEndPoint(ZaGePoint3d& point) const { return getStartPoint(point); }
// Any parameter is accepted, since angles a whole turn apart name the same point. The arc has to
// check its range instead.
ZaResult ZaDbCircle::getPointAtParam(double param, ZaGePoint3d& point) const {
  assertReadEnabled();
  point = circleImpl()->pointAt(param);
  return eOk;
}

// Moves the point and the centre into plane coordinates, where height and angle can be read off
// directly, then evaluates the circle at that angle to confirm the radius.
ZaResult ZaDbCircle::getParamAtPoint(const ZaGePoint3d& point, double& param) const {
  assertReadEnabled();
  const ZaDbCircleImpl* r = circleImpl();
  ZaGeMatrix3d toPlane = ZaGeMatrix3d::worldToPlane(r->m_normal);
  ZaGePoint3d q = toPlane * point, c = toPlane * r->m_center;
  // In plane coordinates z is the height along the normal, so a difference means the point is off
  // the circle's plane.
  if (std::fabs(q.z - c.z) > 1e-10) return eInvalidInput;
  double dx = q.x - c.x, dy = q.y - c.y;
  // At the centre no angle is defined.
  if (std::fabs(dx) <= 1e-10 && std::fabs(dy) <= 1e-10) return eInvalidInput;
  double a = std::atan2(dy, dx);
  // Keeps the parameter between 0 and 2π: a point straight below the centre gives -π/2, which
  // becomes 3π/2.
  if (a < 0.0) a += kCircTwoPi;
  ZaGePoint3d on;
  getPointAtParam(a, on);
  // The tolerance grows with the largest coordinate and is not reduced below the global one. Far
  // from the origin a fixed tolerance would refuse points that differ by rounding alone.
  double s = std::max({1.0, std::fabs(point.x), std::fabs(point.y), std::fabs(point.z), std::fabs(on.x),
                       std::fabs(on.y), std::fabs(on.z)});
  ZaGeTol tol(ZaGeContext::gTol.equalPoint() * s, ZaGeContext::gTol.equalVector() * s);
  if (!point.isEqualTo(on, tol)) return eInvalidInput;
  // The output is set only here, so a refused point leaves the caller's value as it was.
  param = a;
  return eOk;
}

// Arc length is radius times angle, measured from parameter 0: radius 2 at parameter π gives 2π.
// Neither this nor getParamAtDist limits its input to one turn.
ZaResult ZaDbCircle::getDistAtParam(double param, double& dist) const {
  assertReadEnabled();
  dist = circleImpl()->m_radius * param;
  return eOk;
}
ZaResult ZaDbCircle::getParamAtDist(double dist, double& param) const {
  assertReadEnabled();
  param = dist / circleImpl()->m_radius;
  return eOk;
}
ZaResult ZaDbCircle::getFirstDeriv(double param, ZaGeVector3d& deriv) const {
  assertReadEnabled();
  // A quarter turn ahead of the radius lies the tangent, with the radius as its length. The second
  // derivative uses two quarter turns and points back at the centre.
  deriv = circleImpl()->radiusAt(param + kCircHalfPi);
  return eOk;
}
ZaResult ZaDbCircle::getSecondDeriv(double param, ZaGeVector3d& deriv) const {
  assertReadEnabled();
  deriv = circleImpl()->radiusAt(param + 2 * kCircHalfPi);
  return eOk;
}
ZaResult ZaDbCircle::getArea(double& area) const {
  assertReadEnabled();
  double r = circleImpl()->m_radius;
  area = kCircTwoPi / 2 * r * r;
  return eOk;
}

// ----- Offsets -----
ZaResult ZaDbCircle::getOffsetCurves(double distance, ZaArray<ZaRxObjectPtr>& curves) const {
  ZaResult res = peOffset(distance, curves);
  // The built-in offset runs only if peOffset has no implementation; its other results, errors
  // included, go straight back.
  if (res != eNotImplementedYet) return res;
  assertReadEnabled();
  const ZaDbCircleImpl* r = circleImpl();
  // Radius 5 with distance -5 would collapse the circle to a point, so zero and negative radii are
  // refused.
  if (r->m_radius + distance <= 0.0) return eInvalidInput;
  ZaSmartPtr<ZaDbCircle> c(new ZaDbCircle(r->m_center, r->m_normal, r->m_radius + distance), kZaRxObjAttach);
  c->entityImpl()->setPropertiesFrom(r, false);
  curves.append(ZaRxObjectPtr(c.get()));
  return eOk;
}

ZaResult ZaDbCircle::getOffsetCurvesGivenPlaneNormal(const ZaGeVector3d& planeNormal, double distance,
                                                     ZaArray<ZaRxObjectPtr>& curves) const {
  ZaResult res = peOffsetGivenNormal(planeNormal, distance, curves);
  if (res != eNotImplementedYet) return res;
  // Settles the distance for the plane normal given by the caller against the circle's own normal;
  // a mismatch it reports ends the call before any curve is made.
  res = ZaDbCircleImpl::offsetDistance(normal(), planeNormal, distance);
  return res != eOk ? res : getOffsetCurves(distance, curves);
}

// ----- Splitting -----
ZaRxObjectPtr ZaDbCircle::makeArc(double start, double end) const {
  const ZaDbCircleImpl* r = circleImpl();
  ZaSmartPtr<ZaDbArc> arc(new ZaDbArc(r->m_center, r->m_normal, r->m_radius, start, end), kZaRxObjAttach);
  arc->setPropertiesFrom(this, true);
  return ZaRxObjectPtr(arc.get());
}

// Makes an arc between each pair of differing neighbours in the list, and a last one back to the
// first parameter, since a circle has no ends of its own. Parameters 0, π/2 and π give the arcs 0
// to π/2, π/2 to π and π to 0. The order given is kept and decides which way round the pieces lie.
ZaResult ZaDbCircle::getSplitCurves(const ZaArray<double>& params, ZaArray<ZaRxObjectPtr>& curves) const {
  assertReadEnabled();
  if (params.isEmpty()) return eInvalidInput;
  double prev = params[0];
  std::vector<ZaRxObjectPtr> arcs;
  for (double p : params) {
    // The first parameter equals `prev` on entry, so the loop in effect starts with the second.
    if (p == prev) continue;
    arcs.push_back(makeArc(prev, p));
    prev = p;
  }
  arcs.push_back(makeArc(prev, params[0]));
  for (auto& a : arcs) curves.append(a);
  return eOk;
}

// Cuts at points by turning each into an angle with isOn. At least two are needed, and the first
// must lie on the circle because it both opens the first arc and closes the last.
ZaResult ZaDbCircle::getSplitCurves(const ZaArray<ZaGePoint3d>& points, ZaArray<ZaRxObjectPtr>& curves) const {
  assertReadEnabled();
  if (points.length() < 2) return eInvalidInput;
  const ZaDbCircleImpl* r = circleImpl();
  ZaGeCircArc3d geo(r->m_center, r->m_normal, r->m_normal.perpVector(), r->m_radius, 0.0, kCircTwoPi);
  double p0 = 0.0;
  if (!geo.isOn(points[0], p0)) return eInvalidInput;
  double prev = p0;
  ZaGePoint3d prevPoint = points[0];
  std::vector<ZaRxObjectPtr> arcs;
  for (int i = 1; i < int(points.length()); ++i) {
    if (points[i].isEqualTo(prevPoint)) continue;
    double t = 0.0;
    if (!geo.isOn(points[i], t)) {
      // A later point off the circle stops the cutting without the closing arc. The arcs made so
      // far are delivered with eOk, and only when there are none is it an error.
      for (auto& a : arcs) curves.append(a);
      return arcs.empty() ? eInvalidInput : eOk;
    }
    arcs.push_back(makeArc(prev, t));
    prev = t;
    prevPoint = points[i];
  }
  // Closes the ring: points at angles 0 and π/2 give the arcs 0 to π/2 and π/2 to 0.
  arcs.push_back(makeArc(prev, p0));
  for (auto& a : arcs) curves.append(a);
  return eOk;
}

// ----- Geometry curves -----
ZaResult ZaDbCircle::getZaGeCurve(ZaGeCurve3d*& curve, double) const {
  assertReadEnabled();
  const ZaDbCircleImpl* r = circleImpl();
  // Taking the entity's x axis as reference makes the parameters of the new curve match those of
  // the circle. The caller receives a newly allocated object.
  curve = new ZaGeCircArc3d(r->m_center, r->m_normal, r->ecs().getCsXAxis(), r->m_radius, 0.0, kCircTwoPi);
  return eOk;
}

// Takes closed circular arcs alone. The curve's reference vector is not carried over, so parameter
// 0 afterwards lies on the x axis given by the normal, wherever the source curve began.
ZaResult ZaDbCircle::setFromZaGeCurve(const ZaGeCurve3d& curve, const ZaGeVector3d*, double) {
  assertWriteEnabled();
  if (curve.type() != ZaGe::kCircArc3d || !curve.isClosed()) return eWrongObjectType;
  const auto& arc = static_cast<const ZaGeCircArc3d&>(curve);
  ZaDbCircleImpl* r = circleImpl();
  r->m_center = arc.center();
  r->m_radius = arc.radius();
  r->setNormal(arc.normal());
  return eOk;
}
