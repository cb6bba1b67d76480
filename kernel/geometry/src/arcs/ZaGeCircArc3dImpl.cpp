/*
 * Stores a 3D arc as a centre, two axes, a radius and a parameter range in radians, and does the
 * geometry on that form. The constructions reduce their inputs to it and reset the angle offset to
 * zero, so parameters and public angles then agree. Lengths follow in closed form as angle times
 * radius, and points map back to parameters by projection onto the arc's plane. The bounding box
 * is left to an ellipse set from the circle. Joining changes only the end parameter, after
 * checking that both arcs lie on the same circle.
 */
#include "geometry/arcs/ZaGeCircArc3dImpl.h"
#include "basics/ZaGeAngleConstants.h"

#include <algorithm>
#include <cmath>

#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/arcs/ZaGeEllipArc3dImpl.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/curves/ZaGePeriodUtils.h"
#include "geometry/curves/ZaGePointOnCurve3d.h"

namespace {

using za_ge_angles::k2Pi;
constexpr int kMaxSampleSegments = 1500;
const auto kCollinear = static_cast<ZaGe::ErrorCondition>(8);

ZaGeVector3d circArcUnit(const ZaGeVector3d& v, double tol) {
  ZaGeVector3d u = v;
  u.normalizeGetLength(tol);
  return u;
}

// Adds the fewest whole turns that bring end up to start or above. For a start of pi and an end of
// -2pi the gap is 3pi, so two turns are added and the end is 2pi. NaN and infinite gaps return end
// unchanged.
double circArcRaisedEnd(double start, double end) {
  if (!(end < start) || !std::isfinite(start - end)) return end;
  return end + k2Pi * std::ceil((start - end) / k2Pi);
}

}  // namespace

int getArcSegsCircArc3d(double w, double deviation, double r) {
  // The deviation is divided by r below, so a zero radius has to leave first.
  if (r == 0) return 0;
  // An absurd sweep or a vanishing step is capped like the ellipse's count.
  const double n = std::ceil(std::fabs(w) / maxArcStepAngle(deviation / r));
  // The negated test also catches NaN and infinity. It must come before the cast, because
  // converting such a value to int is undefined.
  if (!(n < kMaxSampleSegments)) return kMaxSampleSegments;
  return int(n);
}

bool ZaGeCircArc3dImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kCircArc3d || ZaGeCurve3dImpl::isKindOf(kind);
}

ZaGeEntity3dImpl* ZaGeCircArc3dImpl::copy() const { return geHeapNew<ZaGeCircArc3dImpl>(*this); }

EllipImpl<ZaGeEllip3dTraits>* ZaGeCircArc3dImpl::newSameKind() const { return geHeapNew<ZaGeCircArc3dImpl>(); }

ZaGeCurve3d* ZaGeCircArc3dImpl::newHandle(EllipImpl* impl) const {
  return ZaGeCircArc3d::adopt(static_cast<ZaGeCircArc3dImpl*>(impl));
}

int ZaGeCircArc3dImpl::sampleSegments(double w, double deviation) const {
  return getArcSegsCircArc3d(w, deviation, m_minorRadius);
}

double ZaGeCircArc3dImpl::paramOf(const ZaGePoint3d& p, const ZaGeTol& tol) const {
  const ZaGeVector3d n = normal();
  const ZaGeVector3d d = p - m_center;
  // Removes the part of d along the normal, which projects the point onto the arc's plane.
  // Dividing by the squared length means n need not be a unit vector, and the lower bound avoids
  // dividing by zero.
  const ZaGeVector3d w = d - n * (d.dotProduct(n) / std::max(n.lengthSqrd(), 1e-300));
  // A point on the arc's axis is equally far from the whole circle and has no direction to
  // measure, so parameter 0 is returned.
  if (w.isZeroLength(tol)) return 0;
  // The angle is measured from the major axis about the normal. The offset is taken off because
  // stored parameters do not include it.
  return intoInterval(m_majorAxis.angleTo(w, n) - m_angleOffset);
}

// The major axis follows ref itself, and the cross product makes the minor axis perpendicular to
// it. If ref is not perpendicular to normal, the plane therefore follows ref and is tilted away
// from normal.
void ZaGeCircArc3dImpl::setAxes(const ZaGeVector3d& normal, const ZaGeVector3d& ref) {
  m_majorAxis = circArcUnit(ref, 1e-12);
  m_minorAxis = circArcUnit(normal.crossProduct(ref), 1e-12);
}

ZaGePoint3d ZaGeCircArc3dImpl::closestPointTo(const ZaGeCurve3d& curve, const ZaGePoint3d& p, double& param,
                                              const ZaGeInterval* range, const ZaGeTol& tol) const {
  param = paramOf(curve, p, range, tol);
  return pointAt(param);
}

ZaGePoint3d ZaGeCircArc3dImpl::closestPointTo(const ZaGeCurve3d& curve, const ZaGePoint3d& p,
                                              const ZaGeTol& tol) const {
  double param = 0;
  return closestPointTo(curve, p, param, nullptr, tol);
}

void ZaGeCircArc3dImpl::getClosestPointTo(const ZaGeCurve3d& curve, const ZaGePoint3d& p,
                                          ZaGePointOnCurve3d& result, const ZaGeTol& tol) const {
  double param = 0;
  // Only the parameter is needed, so the returned point is dropped. The result is described by the
  // curve and its parameter.
  closestPointTo(curve, p, param, nullptr, tol);
  result.setCurve(curve);
  result.setParameter(param);
}

double ZaGeCircArc3dImpl::length(double from, double to, double) const { return (to - from) * m_minorRadius; }

double ZaGeCircArc3dImpl::paramAtLength(double datum, double len, bool forward, double) const {
  if (m_minorRadius == 0) {
    GE_ERROR(eDegenerateGeometry);
    return datum;
  }
  // This inverts length(): on a radius of 2, a length of 3 moves the parameter by 1.5.
  return forward ? datum + len / m_minorRadius : datum - len / m_minorRadius;
}

void ZaGeCircArc3dImpl::set(const ZaGePoint3d& center, const ZaGeVector3d& normal, double radius, bool keepSign) {
  m_center = center;
  // Too short a normal fixes no plane, so both axes become zero. Otherwise gOrthoVector supplies a
  // reference direction, and the cross product places the minor axis counterclockwise about n.
  if (normal.length() > 1e-12) {
    const ZaGeVector3d n = circArcUnit(normal, 1e-300);
    ZaGeContext::gOrthoVector(n, m_majorAxis);
    m_minorAxis = n.crossProduct(m_majorAxis);
  } else {
    m_majorAxis = m_minorAxis = ZaGeVector3d();
  }
  m_minorRadius = keepSign ? radius : std::fabs(radius);
  m_angleOffset = 0;
  m_startParam = 0;
  m_endParam = k2Pi;
}

void ZaGeCircArc3dImpl::set(const ZaGePoint3d& center, const ZaGeVector3d& normal, const ZaGeVector3d& ref,
                            double radius, double start, double end, bool keepSign) {
  m_center = center;
  const ZaGeVector3d w = normal.crossProduct(ref);
  // A negative radius is turned into reversed axes unless the caller asks to keep the sign. Both
  // axes flip together, so their cross product still points the same way.
  const bool flip = radius < 0 && !keepSign;
  m_majorAxis = circArcUnit(flip ? -ref : ref, 1e-12);
  m_minorAxis = circArcUnit(flip ? -w : w, 1e-12);
  const double r = keepSign ? radius : std::fabs(radius);
  m_minorRadius = r;
  setMjrRadius(r);
  m_angleOffset = 0;
  m_startParam = start;
  m_endParam = circArcRaisedEnd(start, end);
}

void ZaGeCircArc3dImpl::set(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3,
                            ZaGe::ErrorCondition& condition) {
  // The order of the points fixes the normal, so the arc runs counterclockwise about it from p1
  // through p2 to p3.
  const ZaGeVector3d n = (p2 - p1).crossProduct(p3 - p2);
  const double len = n.length();
  // The failure code is set first so that both early returns report it. No member has been written
  // by then, and the arc stays as it was.
  condition = kCollinear;
  if (!(len > ZaGeContext::gTol.equalVector())) return;
  // In the plane's own coordinates the three points share one z, so finding the centre becomes a
  // 2D problem.
  const ZaGeMatrix3d M = ZaGeMatrix3d::planeToWorld(n / len);
  const ZaGeMatrix3d Mi = M.inverse();
  const ZaGePoint3d a = Mi * p1, b = Mi * p2, c = Mi * p3;
  // The perpendicular bisectors of ab and bc meet at the centre.
  const double bx = b.x - a.x, by = b.y - a.y, cx = c.x - a.x, cy = c.y - a.y;
  // The system is solved relative to a. For (1, 0), (0, 1), (-1, 0), det is 4, bb is 2 and cc is
  // 4, which puts the centre at (0, 0).
  const double det = 2 * (bx * cy - by * cx);
  if (det == 0 || !std::isfinite(det)) return;
  const double bb = bx * bx + by * by, cc = cx * cx + cy * cy;
  const ZaGePoint3d center(a.x + (cy * bb - by * cc) / det, a.y + (bx * cc - cx * bb) / det, a.z);
  const ZaGeVector3d toA = a - center, toC = c - center;
  const double radius = toA.length();
  m_center = M * center;
  m_majorAxis = circArcUnit(M * toA, 1e-300);
  m_minorAxis = (n / len).crossProduct(m_majorAxis);
  m_minorRadius = radius;
  m_angleOffset = 0;
  m_startParam = 0;
  // The angle is taken about Z, which is the normal in plane coordinates, so it follows the
  // direction from p1 through p2.
  m_endParam = toA.angleTo(toC, ZaGeVector3d::kZAxis);
  condition = ZaGe::kConditionOk;
}

void ZaGeCircArc3dImpl::set(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3) {
  ZaGe::ErrorCondition condition = ZaGe::kConditionOk;
  set(p1, p2, p3, condition);
  if (condition != ZaGe::kConditionOk) GE_ERROR(eInvalidInput);
}

void ZaGeCircArc3dImpl::getGeomExtents(ZaGeExtents3d& ext) const {
  // A nearly vanished radius adds just the centre to the box, without going through the ellipse.
  if (std::fabs(m_minorRadius) <= 1e-10) {
    ext.addPoint(m_center);
    return;
  }
  ZaGeEllipArc3dImpl equal;
  equal.set(*this);
  equal.getGeomExtents(ext);
}

void ZaGeCircArc3dImpl::joinWith(const ZaGeCircArc3dImpl& other, const ZaGeTol& tol) {
  const ZaGePoint3d s1 = pointAt(m_startParam), e1 = pointAt(m_endParam);
  const ZaGePoint3d s2 = other.pointAt(other.m_startParam), e2 = other.pointAt(other.m_endParam);
  // Both arcs must share centre, normal direction and radius, and the other must start where this
  // one ends. A refused join changes nothing.
  if (!m_center.isEqualTo(other.m_center, tol) || !normal().isCodirectionalTo(other.normal(), tol) ||
      std::fabs(m_minorRadius - other.m_minorRadius) > tol.equalVector() || !e1.isEqualTo(s2, tol)) {
    GE_ERROR(eInvalidInput);
    return;
  }
  // When the two arcs together close the circle, their outer ends meet, so the overlap test would
  // reject a valid join and is skipped.
  if (!s1.isEqualTo(e2, tol) && !isClosed(tol)) {
    // The arcs overlap if the other's end lies on this arc, or this start lies on the other, not
    // counting the shared joint.
    const bool overlap = (isOn(e2, tol) && !e2.isEqualTo(e1, ZaGeContext::gTol)) ||
                         (other.isOn(s1, tol) && !s1.isEqualTo(s2, ZaGeContext::gTol));
    if (overlap) {
      GE_ERROR(eInvalidInput);
      return;
    }
  }
  const double a0 = m_angleOffset + m_startParam;
  // The other arc's sweep is added and not its end angle, because its reference direction may
  // differ. Extending 0 to pi/2 by a quarter arc ends at pi.
  double a1 = m_angleOffset + m_endParam + (other.m_endParam - other.m_startParam);
  // Two arcs that together exceed a full turn are cut back to exactly one turn.
  if (a1 - a0 > tol.equalVector() + k2Pi) a1 = a0 + k2Pi;
  a1 = circArcRaisedEnd(a0, a1);
  m_endParam = a1 - m_angleOffset;
}
