// The 2D ellipse's kind, constructions, line crossings, closest points and
// tangent-direction parameters.
#include "geometry/arcs/ZaGeEllipArc2dImpl.h"
#include "basics/ZaGeAngleConstants.h"

#include <algorithm>
#include <cmath>

#include "geometry/arcs/ZaGeCircArc2dImpl.h"
#include "geometry/arcs/ZaGeEllipArc2d.h"
#include "geometry/arcs/ZaGeEllipArc3dImpl.h"
#include "geometry/basics/ZaGeIntersectionUtils.h"
#include "geometry/curves/ZaGeLinearEnt2dImpl.h"
#include "geometry/curves/ZaGeProjectionUtils.h"

namespace {

using za_ge_angles::kPi;
using za_ge_angles::k2Pi;

}  // namespace

ZaGeEllipArc2dImpl::ZaGeEllipArc2dImpl(const ZaGePoint2d& center, const ZaGeVector2d& majorAxis,
                                       const ZaGeVector2d& minorAxis, double majorRadius, double minorRadius) {
  set(center, majorAxis, minorAxis, majorRadius, minorRadius);
}

ZaGeEllipArc2dImpl::ZaGeEllipArc2dImpl(const ZaGePoint2d& center, const ZaGeVector2d& majorAxis,
                                       const ZaGeVector2d& minorAxis, double majorRadius, double minorRadius,
                                       double startAng, double endAng) {
  set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAng, endAng);
}

ZaGeEllipArc2dImpl::ZaGeEllipArc2dImpl(const ZaGeCircArc2dImpl& circle) { set(circle); }

ZaGeEllipArc2dImpl::~ZaGeEllipArc2dImpl() = default;

bool ZaGeEllipArc2dImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kEllipArc2d || ZaGeCurve2dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGeEllipArc2dImpl::type() const { return ZaGe::kEllipArc2d; }

ZaGeEntity2dImpl* ZaGeEllipArc2dImpl::copy() const { return geHeapNew<ZaGeEllipArc2dImpl>(*this); }

ZaGeEllipImpl2d* ZaGeEllipArc2dImpl::newSameKind() const { return geHeapNew<ZaGeEllipArc2dImpl>(); }

// The cast requires impl to be a ZaGeEllipArc2dImpl, as made by newSameKind(). Ownership passes to
// adopt(), which deletes the object if no handle can be made.
ZaGeCurve2d* ZaGeEllipArc2dImpl::newHandle(EllipImpl* impl) const {
  return ZaGeEllipArc2d::adopt(static_cast<ZaGeEllipArc2dImpl*>(impl));
}

ZaGeCurve3dImpl* ZaGeEllipArc2dImpl::newTwin3d() const { return geHeapNew<ZaGeEllipArc3dImpl>(); }

// Sets what the set() overloads with explicit axes have in common. It leaves the start and end
// parameters alone, so the caller must assign them afterwards.
void ZaGeEllipArc2dImpl::setAll(const ZaGePoint2d& center, const ZaGeVector2d& majorAxis,
                                const ZaGeVector2d& minorAxis, double majorRadius, double minorRadius,
                                double threshold) {
  m_center = center;
  // A negative radius reverses its axis and is stored below as a magnitude, so the stored radii
  // are not negative while the described points stay the same.
  m_majorAxis = majorRadius < 0 ? -majorAxis : majorAxis;
  m_minorAxis = minorRadius < 0 ? -minorAxis : minorAxis;
  m_majorAxis.normalizeGetLength(threshold);
  m_minorAxis.normalizeGetLength(threshold);
  m_minorRadius = std::fabs(minorRadius);
  setMjrRadius(std::fabs(majorRadius));
  // With a zero offset, parameters and angles are the same numbers, which lets both callers store
  // angles directly as parameters.
  m_angleOffset = 0;
}

ZaGeEllipArc2dImpl& ZaGeEllipArc2dImpl::set(const ZaGePoint2d& center, const ZaGeVector2d& majorAxis,
                                            const ZaGeVector2d& minorAxis, double majorRadius, double minorRadius) {
  setAll(center, majorAxis, minorAxis, majorRadius, minorRadius, ZaGeContext::gTol.equalVector());
  m_startParam = 0;
  m_endParam = k2Pi;
  return *this;
}

ZaGeEllipArc2dImpl& ZaGeEllipArc2dImpl::set(const ZaGePoint2d& center, const ZaGeVector2d& majorAxis,
                                            const ZaGeVector2d& minorAxis, double majorRadius, double minorRadius,
                                            double startAng, double endAng) {
  setAll(center, majorAxis, minorAxis, majorRadius, minorRadius, 1e-12);
  m_startParam = startAng;
  m_endParam = zaGeRaisedEndAngle(startAng, endAng);
  return *this;
}

// Keeps the axes on X and Y and moves the circle's rotation into the angles instead. A
// counter-clockwise circle whose major axis is (0,1), running from 0 to a quarter turn, becomes an
// arc from pi/2 to pi.
ZaGeEllipArc2dImpl& ZaGeEllipArc2dImpl::set(const ZaGeCircArc2dImpl& circle) {
  m_center = circle.m_center;
  m_majorAxis = ZaGeVector2d::kXAxis;
  m_minorAxis = ZaGeVector2d::kYAxis;
  m_minorRadius = circle.m_minorRadius;
  setMjrRadius(circle.m_minorRadius);
  double beta = circle.m_majorAxis.angle();
  // A clockwise circle gets a reversed minor axis, so angles now grow clockwise and the major
  // axis, at beta counter-clockwise, is found at -beta.
  if (circle.isClockWise()) {
    m_minorAxis = -ZaGeVector2d::kYAxis;
    beta = -beta;
  }
  const double a = circle.m_angleOffset + circle.m_startParam + beta;
  const double b = zaGeRaisedEndAngle(a, circle.m_angleOffset + circle.m_endParam + beta);
  // Unlike setAll(), this overload does not reset the angle offset, so whatever offset is present
  // must be subtracted for the resulting angles to come out as a and b.
  m_startParam = a - m_angleOffset;
  m_endParam = b - m_angleOffset;
  return *this;
}

bool ZaGeEllipArc2dImpl::intersectWith(const ZaGeLinearEnt2dImpl& line, int& count, ZaGePoint2d& p1,
                                       ZaGePoint2d& p2, const ZaGeTol& tol) const {
  ZaGePoint2d points[2], touch;
  bool tangent = false;
  int n = 0;
  // The count is cleared before the degenerate check, so a caller sees zero crossings on that path
  // too.
  count = 0;
  const double R = getMjrRadius();
  // The ratio R / m_minorRadius is passed to the solver below, so a zero minor radius has to be
  // turned away first.
  if (m_minorRadius == 0) {
    GE_ERROR(eDegenerateGeometry);
    return false;
  }
  ZaGeIntersectionUtils::intersectLineEllipse2d(line.pointOnLine(), line.direction(), m_center, m_majorAxis,
                                                m_minorAxis, R, R / m_minorRadius, &touch, tangent, points, n, tol);
  for (int i = 0; i < n; ++i) {
    const ZaGePoint2d& p = points[i];
    // The solver treats the line as endless. A true line needs no further test, but other linear
    // kinds, such as segments, must contain the point, and in each case the arc must contain it as
    // well.
    if (!(line.type() == ZaGe::kLine2d || line.isOn(p, tol)) || !isOn(p, tol)) continue;
    (count == 0 ? p1 : p2) = p;
    ++count;
  }
  return count > 0;
}

ZaGePoint2d ZaGeEllipArc2dImpl::closestPointTo(const ZaGeCurve2d&, const ZaGePoint2d& p, double& param,
                                               const ZaGeInterval* range, const ZaGeTol&) const {
  ZaGeInterval own;
  getInterval(own);
  const ZaGeInterval& w = range != nullptr ? *range : own;
  // A zero radius is reported as an error, yet param and the returned point are still filled: from
  // the lower bound if there is one, else from the start parameter.
  if (getMjrRadius() == 0 || m_minorRadius == 0) {
    GE_ERROR(eDegenerateGeometry);
    param = w.isBoundedBelow() ? w.lowerBound() : m_startParam;
    return pointAt(param);
  }
  const ZaGeVector2d d = p - m_center;
  // The solver expects the point in the ellipse's own frame, so the offset from the center is
  // split into its parts along the major and minor axes.
  const ZaGeVector2d local(d.dotProduct(m_majorAxis), d.dotProduct(m_minorAxis));
  // The solver works in angles, so the offset is added to the bounds and taken off the result.
  // With an offset of 0.5, a range of 0 to 1 is searched as 0.5 to 1.5, and an answer of 1.2
  // becomes parameter 0.7.
  double t = ZaGeProjectionUtils::findEllipseClosestPoint(ZaGeVector2d(getMjrRadius(), m_minorRadius), local,
                                                          w.lowerBound() + m_angleOffset,
                                                          w.upperBound() + m_angleOffset) -
             m_angleOffset;
  // Adding and removing the offset can round the result slightly past a bound, so it is clamped
  // again. An unbounded side is left open.
  if (w.isBoundedAbove()) t = std::min(t, w.upperBound());
  if (w.isBoundedBelow()) t = std::max(w.lowerBound(), t);
  param = t;
  return pointAt(t);
}

ZaGePoint2d ZaGeEllipArc2dImpl::closestPointTo(const ZaGeCurve2d& curve, const ZaGePoint2d& p,
                                               const ZaGeTol& tol) const {
  double param = 0;
  return closestPointTo(curve, p, param, nullptr, tol);
}

// A sin(theta) + B cos(theta) = 0 with the offset taken as 0.
void ZaGeEllipArc2dImpl::inverseTangent(const ZaGeVector2d& v, ZaGeDoubleArray& params) const {
  const ZaGeVector2d& X = m_majorAxis;
  const ZaGeVector2d& Y = m_minorAxis;
  // The tangent at theta is -R sin(theta) X + r cos(theta) Y. Setting its cross product with v to
  // zero gives the equation above, with these A and B.
  const double A = getMjrRadius() * (X.y * v.x - X.x * v.y), B = m_minorRadius * (Y.x * v.y - Y.y * v.x);
  // With B practically zero the equation reduces to sin(theta) = 0, which these two defaults
  // solve.
  double theta[2] = {0.0, kPi};
  if (std::fabs(B) > 1e-10) {
    const double root = std::sqrt(A * A + B * B);
    // Substituting the tangent of the half angle gives a quadratic with roots (A ± root) / B. For
    // a unit circle on the X and Y axes and v = (1,0), A = 0 and B = -1, so the angles are 3pi/2
    // and -3pi/2, the bottom and the top.
    theta[0] = 2 * std::atan2(A + root, B);
    theta[1] = 2 * std::atan2(A - root, B);
  }
  const double span = m_endParam - m_startParam;
  for (double t : theta) {
    // The distance from the start is measured in the arc's own direction, so it changes sign for a
    // descending range. A negative value is then raised by whole turns: -3pi/2 becomes pi/2.
    double delta = t - m_startParam;
    if (span < 0) delta = -delta;
    if (delta < 0) delta += k2Pi * std::ceil(-delta / k2Pi);
    if (delta <= std::fabs(span)) params.append(delta);
  }
}
