/*
 * Implements an elliptical arc held as a centre, two axes with a radius each, a parameter interval
 * and an angle offset. A parameter t stands for the ellipse angle a = t + offset, and its point is
 * centre + major * R cos a + minor * r sin a. The set methods fill these fields; paramOf, isOn,
 * closestPointTo and inverseTangent run the formula backwards, from a point or direction to an
 * angle, and then subtract the offset. getGeomExtents collects extreme points through
 * inverseTangentPlane and inverseTangent, while joinWith lengthens the arc by moving its end
 * parameter alone.
 */
#include "geometry/arcs/ZaGeEllipArc3dImpl.h"
#include "basics/ZaGeAngleConstants.h"

#include <algorithm>
#include <cmath>

#include "geometry/arcs/ZaGeCircArc3dImpl.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlanarEnt.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/curves/ZaGePointOnCurve3d.h"
#include "geometry/curves/ZaGeProjectionUtils.h"

namespace {

using za_ge_angles::kPi;
using za_ge_angles::k2Pi;

ZaGeVector3d ellipArcUnit(const ZaGeVector3d& v, double tol) {
  ZaGeVector3d u = v;
  u.normalizeGetLength(tol);
  return u;
}

// An end below the start is raised by just enough whole turns to reach it. Start 3 and end 1 give
// ceil(2 / 6.283) = 1 turn, so the end becomes 7.283. The negated comparison also lets a NaN
// through unchanged.
double ellipArcRaisedEnd(double start, double end) {
  if (!(end < start) || !std::isfinite(start - end)) return end;
  return end + k2Pi * std::ceil((start - end) / k2Pi);
}

using za_ge_angles::intoTurn;

}  // namespace

bool ZaGeEllipArc3dImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kEllipArc3d || ZaGeCurve3dImpl::isKindOf(kind);
}

ZaGeEntity3dImpl* ZaGeEllipArc3dImpl::copy() const { return geHeapNew<ZaGeEllipArc3dImpl>(*this); }

EllipImpl<ZaGeEllip3dTraits>* ZaGeEllipArc3dImpl::newSameKind() const { return geHeapNew<ZaGeEllipArc3dImpl>(); }

// The cast is unchecked, so impl must really be a ZaGeEllipArc3dImpl, the type that copy and
// newSameKind create.
ZaGeCurve3d* ZaGeEllipArc3dImpl::newHandle(EllipImpl* impl) const {
  return ZaGeEllipArc3d::adopt(static_cast<ZaGeEllipArc3dImpl*>(impl));
}

double ZaGeEllipArc3dImpl::paramOf(const ZaGePoint3d& p, const ZaGeTol& tol) const {
  const ZaGeVector3d D = p - m_center, N = normal();
  const double R = m_majorRadius, r = m_minorRadius;
  // With skewed axes a plain dot product mixes both components of D. W1 is perpendicular to the
  // minor axis, so W1 . D keeps only the major part, g1 cos(theta); W2 . D likewise leaves g2
  // sin(theta), and the quotients feed atan2.
  if (std::fabs(r * m_majorAxis.dotProduct(m_minorAxis)) > 1e-10) {
    const ZaGeVector3d W1 = m_minorAxis.crossProduct(N), W2 = m_majorAxis.crossProduct(N);
    const double g1 = R * m_majorAxis.dotProduct(W1), g2 = r * m_minorAxis.dotProduct(W2);
    double theta = 0;
    if (std::fabs(g1) > 1e-10 && std::fabs(g2) > 1e-10) theta = std::atan2(W2.dotProduct(D) / g2, W1.dotProduct(D) / g1);
    return intoInterval(theta - m_angleOffset);
  }
  const ZaGePoint3d onAxis = m_center + N * D.dotProduct(N);
  // A point on the normal through the centre has no angle, so 0 is returned without passing
  // through intoInterval.
  if (onAxis.asVector().isEqualTo(p.asVector(), ZaGeTol(tol.equalVector(), tol.equalVector()))) return 0;
  if (R == 0 || r == 0) {
    GE_ERROR(eDegenerateGeometry);
    return 0;
  }
  return intoInterval(std::atan2(m_minorAxis.dotProduct(D) / r, m_majorAxis.dotProduct(D) / R) - m_angleOffset);
}

bool ZaGeEllipArc3dImpl::isOn(const ZaGePoint3d& p, const ZaGeTol& tol) const {
  // The ends are tested first, so that rounding in the recovered angle cannot reject a point that
  // coincides with an end.
  if (p.isEqualTo(pointAt(m_startParam), tol) || p.isEqualTo(pointAt(m_endParam), tol)) return true;
  if (!ZaGePlane(m_center, m_majorAxis, m_minorAxis).isOn(p, tol)) return false;
  const ZaGeVector3d D = p - m_center, N = normal();
  const double R = m_majorRadius, r = m_minorRadius;
  double t = 0;
  if (std::fabs(r * m_majorAxis.dotProduct(m_minorAxis)) > tol.equalPoint()) {
    const ZaGeVector3d W1 = m_minorAxis.crossProduct(N), W2 = m_majorAxis.crossProduct(N);
    const double g1 = R * m_majorAxis.dotProduct(W1), g2 = r * m_minorAxis.dotProduct(W2);
    if (std::fabs(g1) > 1e-10 && std::fabs(g2) > 1e-10)
      t = std::atan2(W2.dotProduct(D) / g2, W1.dotProduct(D) / g1) - m_angleOffset;
  } else {
    if (R == 0 || r == 0) {
      GE_ERROR(eDegenerateGeometry);
      return false;
    }
    t = std::atan2(m_minorAxis.dotProduct(D) / r, m_majorAxis.dotProduct(D) / R) - m_angleOffset;
  }
  // The angle fixes only a direction from the centre; p must also coincide with the ellipse point
  // found there.
  if (!std::isfinite(t) || !pointAt(t).isEqualTo(p, tol)) return false;
  // Whole turns lift t to the start or above, then drop it to the end or below; it is on the arc
  // if it is still not below the start. For the interval [5, 7], 0.5 becomes 6.783 and passes,
  // while 1 becomes 7.283, falls back to 1 and fails.
  if (t < m_startParam) t += k2Pi * std::ceil((m_startParam - t) / k2Pi);
  if (t > m_endParam) t -= k2Pi * std::ceil((t - m_endParam) / k2Pi);
  return t >= m_startParam;
}

ZaGePoint3d ZaGeEllipArc3dImpl::closestPointTo(const ZaGeCurve3d&, const ZaGePoint3d& p, double& param,
                                               const ZaGeInterval* range, const ZaGeTol&) const {
  ZaGeInterval own;
  getInterval(own);
  const ZaGeInterval& r = range != nullptr ? *range : own;
  const ZaGeVector3d D = p - m_center;
  // The part of D along the normal is left out because it adds the same amount to the squared
  // distance of every ellipse point. The search works in ellipse angles, so the offset is added to
  // the bounds here and taken off the result.
  const double theta = ZaGeProjectionUtils::findEllipseClosestPoint(
      {m_majorRadius, m_minorRadius}, {m_majorAxis.dotProduct(D), m_minorAxis.dotProduct(D)},
      r.lowerBound() + m_angleOffset, r.upperBound() + m_angleOffset);
  double t = theta - m_angleOffset;
  // Adding and subtracting the offset can round t just past a bound, so it is clamped again.
  if (r.isBoundedAbove()) t = std::min(t, r.upperBound());
  if (r.isBoundedBelow()) t = std::max(t, r.lowerBound());
  param = t;
  return pointAt(t);
}

ZaGePoint3d ZaGeEllipArc3dImpl::closestPointTo(const ZaGeCurve3d& curve, const ZaGePoint3d& p,
                                               const ZaGeTol& tol) const {
  double param = 0;
  return closestPointTo(curve, p, param, nullptr, tol);
}

void ZaGeEllipArc3dImpl::getClosestPointTo(const ZaGeCurve3d& curve, const ZaGePoint3d& p,
                                           ZaGePointOnCurve3d& result, const ZaGeTol& tol) const {
  double param = 0;
  closestPointTo(curve, p, param, nullptr, tol);
  result.setCurve(curve);
  result.setParameter(param);
}

double ZaGeEllipArc3dImpl::paramAtLength(double datum, double len, bool forward, double tol) const {
  // Only a circle has constant speed, so that length divided by radius is the parameter step:
  // length 3 on radius 2 moves 1.5. Other ellipses go to the base class. The result is not clamped
  // to the arc's interval.
  if (std::fabs(m_majorAxis.dotProduct(m_minorAxis)) <= tol && std::fabs(m_majorRadius - m_minorRadius) <= tol) {
    if (m_minorRadius == 0) {
      GE_ERROR(eDegenerateGeometry);
      return datum;
    }
    return forward ? datum + len / m_minorRadius : datum - len / m_minorRadius;
  }
  return ZaGeCurve3dImpl::paramAtLength(datum, len, forward, tol);
}

void ZaGeEllipArc3dImpl::set(const ZaGePoint3d& center, const ZaGeVector3d& majorAxis, const ZaGeVector3d& minorAxis,
                             double R, double r) {
  m_center = center;
  // A negative radius is stored as its magnitude with the axis reversed, which leaves the product
  // of axis and radius, and so the points, unchanged.
  m_majorAxis = ellipArcUnit(R < 0 ? -majorAxis : majorAxis, ZaGeContext::gTol.equalVector());
  m_minorAxis = ellipArcUnit(r < 0 ? -minorAxis : minorAxis, ZaGeContext::gTol.equalVector());
  m_minorRadius = std::fabs(r);
  setMjrRadius(std::fabs(R));
  m_angleOffset = 0;
  m_startParam = 0;
  m_endParam = k2Pi;
}

void ZaGeEllipArc3dImpl::set(const ZaGePoint3d& center, const ZaGeVector3d& majorAxis, const ZaGeVector3d& minorAxis,
                             double R, double r, double startAngle, double endAngle) {
  m_center = center;
  m_majorAxis = ellipArcUnit(R < 0 ? -majorAxis : majorAxis, 1e-12);
  m_minorAxis = ellipArcUnit(r < 0 ? -minorAxis : minorAxis, 1e-12);
  m_minorRadius = std::fabs(r);
  setMjrRadius(std::fabs(R));
  m_angleOffset = 0;
  m_startParam = startAngle;
  // The interval always runs upwards after this, as the sweep computations in inverseTangent and
  // isClosed expect.
  m_endParam = ellipArcRaisedEnd(startAngle, endAngle);
}

void ZaGeEllipArc3dImpl::set(const ZaGeCircArc3dImpl& c) {
  m_center = c.m_center;
  m_majorAxis = c.m_majorAxis;
  m_minorAxis = c.m_minorAxis;
  m_minorRadius = c.m_minorRadius;
  setMjrRadius(c.getMjrRadius());
  m_startParam = c.m_startParam;
  m_endParam = c.m_endParam;
  // The offset must come along with the interval, since the parameters mean nothing without it.
  m_angleOffset = c.m_angleOffset;
}

bool ZaGeEllipArc3dImpl::isCircular(const ZaGeTol& tol) const {
  return std::fabs(m_majorAxis.dotProduct(m_minorAxis)) <= tol.equalVector() &&
         std::fabs(m_majorRadius - m_minorRadius) <= tol.equalPoint();
}

bool ZaGeEllipArc3dImpl::isInside(const ZaGePoint3d& p, const ZaGeTol& tol) const {
  const double rho = p.distanceTo(m_center), eps = tol.equalPoint();
  const double R = m_majorRadius, r = m_minorRadius;
  // Nearer than the minor radius is inside and beyond the major radius is outside, which takes r
  // as the smaller one. Only the band between them needs the ellipse itself. The whole ellipse
  // counts, not just the arc's interval.
  if (rho < r + eps) return true;
  if (rho >= R + eps) return false;
  const double alpha = (p - m_center).angleTo(m_majorAxis);
  double theta = 0;
  if (alpha != 0) {
    // Turns the direction alpha into the ellipse angle theta that lies in that direction. With R =
    // 4, r = 2 and alpha = 45 degrees, theta is 63.4 degrees and the boundary lies 2.53 from the
    // centre.
    theta = std::atan2(std::sin(alpha), (r / R) * std::cos(alpha));
    theta -= k2Pi * std::floor((theta - alpha) / k2Pi + 0.5);
  }
  return rho < (m_majorAxis * (R * std::cos(theta)) + m_minorAxis * (r * std::sin(theta))).length() + eps;
}

ZaResult ZaGeEllipArc3dImpl::inverseTangent(const ZaGeVector3d& dir, ZaGeDoubleArray& params) const {
  const double R = m_majorRadius, r = m_minorRadius, s0 = intoTurn(m_startParam);
  ZaGeMatrix3d frame;
  // The derivative is cos(a) * (r * minor) + sin(a) * (-R * major), so in this frame a tangent has
  // the coordinates (cos a, sin a) and its direction angle is the ellipse angle. A zero radius
  // makes the frame singular.
  frame.setCoordSystem(ZaGePoint3d::kOrigin, m_minorAxis * r, m_majorAxis * (-R), -normal());
  ZaGeMatrix3d inv;
  if (!frame.inverse(inv, 1e-300)) return eDegenerateGeometry;
  ZaGeVector3d d = inv * dir;
  const double g = std::max(r, R);
  // Scaling by the larger radius undoes the division by the radii before the zero test; the
  // component along the normal is dropped.
  d = ZaGeVector3d(d.x * g, d.y * g, 0);
  if (d.isZeroLength(ZaGeContext::gTol)) return eDegenerateGeometry;
  const double t1 = ZaGeVector3d::kXAxis.angleTo(d, ZaGeVector3d::kZAxis) - m_angleOffset;
  const double sweep = m_endParam - m_startParam;
  const auto appendIfOn = [&](double t) {
    const double w = intoTurn(t - s0);
    // The test compares distances from the start within one turn, but t itself is appended, so it
    // may differ from an interval value by whole turns.
    if (w >= 0 && w <= sweep) params.append(t);
  };
  appendIfOn(t1);
  // The opposite point of the ellipse has the antiparallel tangent, which counts as a solution
  // too.
  appendIfOn(t1 + kPi - k2Pi * std::floor((t1 + kPi) / k2Pi));
  return eOk;
}

ZaResult ZaGeEllipArc3dImpl::inverseTangentPlane(const ZaGePlanarEnt& plane, ZaGeDoubleArray& params) const {
  // A tangent parallel to the plane also lies in the ellipse's own plane, so it follows the cross
  // product of the two normals. Parallel planes have no such single direction.
  const ZaGeVector3d dir = plane.normal().crossProduct(normal());
  if (dir.isZeroLength(ZaGeContext::gTol)) return eDegenerateGeometry;
  return inverseTangent(dir, params);
}

void ZaGeEllipArc3dImpl::addDegenerateExtents(ZaGeExtents3d& ext, bool majorDeg, bool minorDeg) const {
  // The ellipse is a segment: its two ends and, for the arc, its own ends.
  double t[2] = {std::atan2(m_minorRadius, m_majorRadius), 0};
  // With the major part gone the segment runs along the minor axis, with its ends at pi/2 and 3
  // pi/2; with the minor part gone they are at 0 and pi.
  if (majorDeg) t[0] = kPi / 2;
  if (minorDeg) t[0] = 0;
  t[1] = t[0] + kPi;
  for (double a : t) {
    const double local = intoInterval(a - m_angleOffset);
    if (local >= m_startParam && local <= m_endParam) ext.addPoint(pointAt(local));
  }
  ext.addPoint(pointAt(m_startParam));
  ext.addPoint(pointAt(m_endParam));
}

void ZaGeEllipArc3dImpl::getGeomExtents(ZaGeExtents3d& ext) const {
  const ZaGeTol& g = ZaGeContext::gTol;
  const bool majorDeg = m_majorAxis.isZeroLength(g) || std::fabs(m_majorRadius) <= 1e-10;
  const bool minorDeg = m_minorAxis.isZeroLength(g) || std::fabs(m_minorRadius) <= 1e-10;
  if (majorDeg && minorDeg) {
    ext.addPoint(m_center);
    return;
  }
  // These shapes would make the frame in inverseTangent singular, so they are handled apart.
  if (majorDeg || minorDeg || m_majorAxis.isParallelTo(m_minorAxis, g)) {
    addDegenerateExtents(ext, majorDeg, minorDeg);
    return;
  }
  ZaGeDoubleArray params;
  // A coordinate is extreme where the tangent is parallel to the plane of the other two. The
  // results are ignored: a plane parallel to the ellipse adds nothing, and that coordinate is
  // constant anyway. Each call appends to the same array.
  inverseTangentPlane(ZaGePlane::kXYPlane, params);
  inverseTangentPlane(ZaGePlane::kYZPlane, params);
  inverseTangentPlane(ZaGePlane::kZXPlane, params);
  // A partial arc can reach its extremes at its own ends, where the tangent has no special
  // direction.
  if (std::fabs(m_endParam - m_startParam) < k2Pi) {
    params.append(m_startParam);
    params.append(m_endParam);
  }
  for (unsigned i = 0; i < params.length(); ++i)
    if (i == 0 || params[i] != params[i - 1]) ext.addPoint(pointAt(params[i]));
}

void ZaGeEllipArc3dImpl::joinWith(const ZaGeEllipArc3dImpl& other, const ZaGeTol& tol) {
  const ZaGePoint3d s1 = pointAt(m_startParam), e1 = pointAt(m_endParam);
  const ZaGePoint3d s2 = other.pointAt(other.m_startParam), e2 = other.pointAt(other.m_endParam);
  const auto refuse = [] { GE_ERROR(eInvalidInput); };
  // The other arc must start where this one ends, with the same centre and sense of rotation. A
  // refusal leaves this arc as it was, because m_endParam is written last.
  if (!m_center.isEqualTo(other.m_center, tol) || !normal().isCodirectionalTo(other.normal(), tol) ||
      !e1.isEqualTo(s2, tol))
    return refuse();
  // Unless the two arcs close the loop together, neither may run back over the other; the shared
  // joint does not count as overlap.
  if (!s1.isEqualTo(e2, tol) && !isClosed(tol) &&
      ((isOn(e2, tol) && !e2.isEqualTo(e1, ZaGeContext::gTol)) ||
       (other.isOn(s1, tol) && !s1.isEqualTo(s2, ZaGeContext::gTol))))
    return refuse();
  const double eps = tol.equalVector();
  const double R1 = m_majorRadius, r1 = m_minorRadius, R2 = other.m_majorRadius, r2 = other.m_minorRadius;
  double alpha = 0;
  // The radii may match directly or swapped; when swapped, this major axis is compared with the
  // other's minor axis.
  if (std::fabs(R1 - R2) <= eps && std::fabs(r1 - r2) <= eps)
    alpha = m_majorAxis.angleTo(other.m_majorAxis);
  else if (std::fabs(R1 - r2) <= eps && std::fabs(r1 - R2) <= eps)
    alpha = m_majorAxis.angleTo(other.m_minorAxis);
  else
    return refuse();
  const bool circle = std::fabs(m_majorAxis.dotProduct(m_minorAxis)) <= eps && std::fabs(R1 - r1) <= tol.equalPoint();
  // A circle may be turned by any angle, but an ellipse matches only when the axes are parallel.
  if (!circle && std::fabs(alpha) > eps && std::fabs(alpha - kPi) > eps && std::fabs(alpha - k2Pi) > eps)
    return refuse();
  const double startAng = m_startParam + m_angleOffset;
  // The end grows by the sweep of the other arc: an interval [0, 1] joined with a sweep of 2
  // becomes [0, 3].
  const double endAng = ellipArcRaisedEnd(startAng, m_endParam + m_angleOffset + (other.m_endParam - other.m_startParam));
  m_endParam = endAng - m_angleOffset;
}
