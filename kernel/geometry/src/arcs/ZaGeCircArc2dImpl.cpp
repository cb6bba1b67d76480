// The 2D circle's kind, accessors, constructions and closed-form measures.
#include "geometry/arcs/ZaGeCircArc2dImpl.h"
#include "basics/ZaGeAngleConstants.h"

#include <cmath>

#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/arcs/ZaGeCircArc3dImpl.h"
#include "geometry/curves/ZaGeLine2dImpl.h"

namespace {

using za_ge_angles::kPi;
using za_ge_angles::k2Pi;
// Set when the perpendicular bisectors do not cross. kCollinear in the 3D circle has the same
// value.
const auto kNoCircle = static_cast<ZaGe::ErrorCondition>(8);

// A quarter turn that keeps the length: (1, 0) becomes (0, 1) to the left and (0, -1) to the
// right. Turning the major axis this way gives the minor axis, and the side chosen fixes the
// direction of travel.
ZaGeVector2d turned(const ZaGeVector2d& v, bool left) { return left ? ZaGeVector2d(-v.y, v.x) : ZaGeVector2d(v.y, -v.x); }

// The vector is taken by value, so the caller's own stays unchanged. The length that
// normalizeGetLength returns is dropped.
ZaGeVector2d unit(ZaGeVector2d v, double threshold) {
  v.normalizeGetLength(threshold);
  return v;
}

}  // namespace

ZaGeCircArc2dImpl::ZaGeCircArc2dImpl(const ZaGePoint2d& center, double radius) {
  m_center = center;
  m_minorRadius = radius;
}

ZaGeCircArc2dImpl::ZaGeCircArc2dImpl(const ZaGePoint2d& center, double radius, double startAng, double endAng,
                                     const ZaGeVector2d& refVec, bool isClockWise) {
  set(center, radius, startAng, endAng, refVec, isClockWise);
}

ZaGeCircArc2dImpl::ZaGeCircArc2dImpl(const ZaGePoint2d& p1, const ZaGePoint2d& p2, const ZaGePoint2d& p3) {
  set(p1, p2, p3);
}

ZaGeCircArc2dImpl::ZaGeCircArc2dImpl(const ZaGePoint2d& startPoint, const ZaGePoint2d& endPoint, double value,
                                     bool isHeight) {
  set(startPoint, endPoint, value, isHeight);
}

ZaGeCircArc2dImpl::~ZaGeCircArc2dImpl() = default;

bool ZaGeCircArc2dImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kCircArc2d || ZaGeCurve2dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGeCircArc2dImpl::type() const { return ZaGe::kCircArc2d; }

ZaGeEntity2dImpl* ZaGeCircArc2dImpl::copy() const { return geHeapNew<ZaGeCircArc2dImpl>(*this); }

// Unlike copy(), this gives a default-constructed circle that carries nothing over from this one.
ZaGeEllipImpl2d* ZaGeCircArc2dImpl::newSameKind() const { return geHeapNew<ZaGeCircArc2dImpl>(); }

// adopt takes ownership of impl, so the caller must not delete it afterwards. The cast needs impl
// to be a circle, as newSameKind() and copy() produce.
ZaGeCurve2d* ZaGeCircArc2dImpl::newHandle(EllipImpl* impl) const {
  return ZaGeCircArc2d::adopt(static_cast<ZaGeCircArc2dImpl*>(impl));
}

ZaGeCurve3dImpl* ZaGeCircArc2dImpl::newTwin3d() const { return geHeapNew<ZaGeCircArc3dImpl>(); }

// ---- accessors --------------------------------------------------------------------

double ZaGeCircArc2dImpl::startAngFromXAxis() const {
  // A clockwise arc counts its angles clockwise, so the axis angle is mirrored before the offset
  // and start are added. A reference vector (0, 1) at pi/2 becomes 3pi/2, the clockwise turn from
  // the X axis to it.
  double a = m_majorAxis.angle();
  if (isClockWise()) a = k2Pi - a;
  a += m_angleOffset + m_startParam;
  // Using floor brings negative sums into the first turn as well: -pi/2 has a floor of -1 and
  // becomes 3pi/2.
  return a - k2Pi * std::floor(a / k2Pi);
}

// The stored radius stays non-negative. Reversing both axes gives the same points that a negative
// radius would, and the direction of travel does not change because both axes flip together.
void ZaGeCircArc2dImpl::setRadius(double v) {
  m_minorRadius = std::fabs(v);
  if (v < 0) {
    m_majorAxis = -m_majorAxis;
    m_minorAxis = -m_minorAxis;
  }
}

// The end is adjusted while both values are still public angles. The same offset then comes off
// both, so the sweep is not affected by it.
void ZaGeCircArc2dImpl::setAngles(double startAng, double endAng) {
  endAng = zaGeRaisedEndAngle(startAng, endAng);
  m_startParam = startAng - m_angleOffset;
  m_endParam = endAng - m_angleOffset;
}

// The minor axis is rebuilt to the left of the new major axis, so the arc runs counterclockwise
// afterwards, whichever way it ran before.
void ZaGeCircArc2dImpl::setRefVec(const ZaGeVector2d& v) {
  m_majorAxis = unit(v, ZaGeContext::gTol.equalVector());
  m_minorAxis = turned(m_majorAxis, true);
}

// ---- constructions ----------------------------------------------------------------

ZaGeCircArc2dImpl& ZaGeCircArc2dImpl::set(const ZaGePoint2d& center, double radius) {
  // The sign of the radius moves into the axes. A radius of -2 is stored as 2 with axes (-1, 0)
  // and (0, -1), so parameter 0 lies 2 to the left of the centre.
  const double f = radius < 0 ? -1.0 : 1.0;
  m_center = center;
  m_majorAxis = unit(ZaGeVector2d(f, 0), 1e-12);
  m_minorAxis = unit(ZaGeVector2d(0, f), 1e-12);
  m_minorRadius = std::fabs(radius);
  m_startParam = 0;
  m_endParam = k2Pi;
  m_angleOffset = 0;
  return *this;
}

ZaGeCircArc2dImpl& ZaGeCircArc2dImpl::set(const ZaGePoint2d& center, double radius, double startAng, double endAng,
                                          const ZaGeVector2d& refVec, bool isClockWise) {
  ZaGeVector2d v = refVec;
  ZaGe::ErrorCondition flag = ZaGe::kConditionOk;
  v.normalize(ZaGeContext::gTol, flag);
  const double f = radius < 0 ? -1.0 : 1.0;
  m_majorAxis = unit(v * f, 1e-12);
  // The direction of travel is kept only in the side on which the minor axis lies: left for
  // counterclockwise, right for clockwise. The factor f reverses both axes for a negative radius
  // and so leaves that side alone.
  m_minorAxis = unit(turned(v, !isClockWise) * f, 1e-12);
  m_center = center;
  m_minorRadius = std::fabs(radius);
  m_angleOffset = 0;
  m_startParam = startAng;
  m_endParam = zaGeRaisedEndAngle(startAng, endAng);
  return *this;
}

// The centre is the crossing of the perpendicular bisectors; the arc runs
// from p1 through p2 to p3.
ZaGeCircArc2dImpl& ZaGeCircArc2dImpl::set(const ZaGePoint2d& p1, const ZaGePoint2d& p2, const ZaGePoint2d& p3,
                                          ZaGe::ErrorCondition& condition) {
  // Each bisector starts at a chord's midpoint and runs along the chord turned by a quarter. For
  // (1, 0), (0, 1), (-1, 0) they pass through (0.5, 0.5) and (-0.5, 0.5) and cross at the origin.
  const ZaGeLine2dImpl b1(p1 + (p2 - p1) * 0.5, turned(p2 - p1, true));
  const ZaGeLine2dImpl b2(p2 + (p3 - p2) * 0.5, turned(p3 - p2, true));
  ZaGePoint2d c;
  // This test comes before any member is written, so a failed construction leaves the arc as it
  // was.
  if (!b1.intersectWith(b2, c, ZaGeContext::gTol)) {
    condition = kNoCircle;
    return *this;
  }
  m_center = c;
  m_majorAxis = p1 - c;
  m_minorRadius = m_majorAxis.normalizeGetLength(1e-300);
  m_startParam = 0;
  // The turn from p2 to p3 as seen from p1 gives the direction of travel: positive is
  // counterclockwise.
  const double sigma = (p2 - p1).crossProduct(p3 - p1) > 0 ? 1.0 : -1.0;
  m_minorAxis = turned(m_majorAxis, sigma > 0);
  const ZaGeVector2d w = p3 - c;
  const double cross = m_majorAxis.crossProduct(w);
  const double alpha = std::fabs(std::atan2(std::fabs(cross), m_majorAxis.dotProduct(w)));
  // alpha is the unsigned angle between p1 and p3, at most pi. When p3 lies against the direction
  // of travel the arc is longer than a half turn. On the unit circle, (1, 0), (-1, 0), (0, -1)
  // give an alpha of pi/2 and an end of 3pi/2.
  m_endParam = cross * sigma < 0 ? k2Pi - alpha : alpha;
  m_angleOffset = 0;
  condition = ZaGe::kConditionOk;
  return *this;
}

ZaGeCircArc2dImpl& ZaGeCircArc2dImpl::set(const ZaGePoint2d& p1, const ZaGePoint2d& p2, const ZaGePoint2d& p3) {
  ZaGe::ErrorCondition condition = ZaGe::kConditionOk;
  set(p1, p2, p3, condition);
  if (condition == ZaGe::kConditionOk) return *this;
  // Without a circle through the points, p1 and p3 become the ends of a diameter, or p1 and p2
  // when p1 and p3 coincide. If all three coincide, the result is the unit circle at the origin.
  const bool closedPair = (p1 - p3).isZeroLength(ZaGeContext::gTol);
  if (closedPair && (p1 - p2).isZeroLength(ZaGeContext::gTol)) return set(ZaGePoint2d::kOrigin, 1.0);
  const ZaGePoint2d q = closedPair ? p2 : p3;
  // The reference vector points from the centre to p1, so the half circle starts there. For p1 (0,
  // 0) and q (4, 0) the centre is (2, 0), the radius 2 and the reference (-2, 0).
  return set(p1 + (q - p1) * 0.5, (p1 - q).length() / 2, 0.0, kPi, (p1 - q) / 2, false);
}

// Parameter 0 lies at the start point; the bulge is tan(theta / 4).
ZaGeCircArc2dImpl& ZaGeCircArc2dImpl::set(const ZaGePoint2d& p0, const ZaGePoint2d& p1, double value, bool isHeight) {
  if (p0.isEqualTo(p1, ZaGeContext::gTol)) {
    GE_ERROR(eInvalidInput);
    return *this;
  }
  const ZaGeVector2d h = (p0 - p1) / 2;
  // A height divided by half the chord length is the bulge, so both input forms share the code
  // below.
  const double b = isHeight ? value / h.length() : value;
  // A bulge near zero is almost a straight line, and 1 / b below would blow up. The negated
  // comparison also rejects NaN.
  if (!(std::fabs(b) > ZaGeContext::gTol.equalVector()) || !std::isfinite(b)) {
    GE_ERROR(eInvalidInput);
    return *this;
  }
  // w runs from the centre to the start point. For (1, 0) to (-1, 0) with b = 0.5, h is (1, 0), u
  // is 0.75 and w is (1, 0.75), so the centre is (0, -0.75) and the radius 1.25.
  const double u = (1 / b - b) / 2;
  ZaGeVector2d w = h + ZaGeVector2d(-h.y, h.x) * u;
  // The centre needs w at full length, so it is taken before the next step shrinks w to a unit
  // vector.
  m_center = p0 - w;
  m_minorRadius = w.normalizeGetLength(1e-300);
  m_majorAxis = w;
  m_minorAxis = turned(w, b >= -1e-10);
  m_startParam = 0;
  m_angleOffset = 0;
  // The sign of b has already gone into the minor axis, so the sweep itself is stored as positive.
  m_endParam = std::fabs(4 * std::atan(b));
  return *this;
}

ZaGeCircArc2dImpl& ZaGeCircArc2dImpl::set(const ZaGeCurve2d&, const ZaGeCurve2d&, double, double&, double&,
                                          bool& success) {
  success = false;
  notImplemented("set");
  return *this;
}

ZaGeCircArc2dImpl& ZaGeCircArc2dImpl::set(const ZaGeCurve2d&, const ZaGeCurve2d&, const ZaGeCurve2d&, double&,
                                          double&, double&, bool& success) {
  success = false;
  notImplemented("set");
  return *this;
}

// ---- measures and closest points ----------------------------------------------------

double ZaGeCircArc2dImpl::length(double fromParam, double toParam, double) const {
  // The result is signed: it is negative when toParam is below fromParam. The one-argument
  // overload takes the absolute value.
  return (toParam - fromParam) * m_minorRadius;
}

double ZaGeCircArc2dImpl::length(double) const { return std::fabs(m_endParam - m_startParam) * m_minorRadius; }

double ZaGeCircArc2dImpl::paramAtLength(double datum, double length, bool forward, double) const {
  // On a zero radius no parameter step yields any length and the division below would fail, so the
  // datum is returned unchanged after the error is reported.
  if (m_minorRadius == 0) {
    GE_ERROR(eDegenerateGeometry);
    return datum;
  }
  return forward ? datum + length / m_minorRadius : datum - length / m_minorRadius;
}

ZaGePoint2d ZaGeCircArc2dImpl::closestPointTo(const ZaGeCurve2d& curve, const ZaGePoint2d& p, double& param,
                                              const ZaGeInterval* range, const ZaGeTol& tol) const {
  // pointAt evaluates this Impl, so curve has to describe the same circle for the parameter and
  // the point to agree.
  param = paramOf(curve, p, range, tol);
  return pointAt(param);
}

ZaGePoint2d ZaGeCircArc2dImpl::closestPointTo(const ZaGeCurve2d& curve, const ZaGePoint2d& p,
                                              const ZaGeTol& tol) const {
  double param = 0;
  return closestPointTo(curve, p, param, nullptr, tol);
}
