// The 2D circle's intersections, tangent lines, trimmed offset and
// complement.
#include <cmath>

#include "geometry/arcs/ZaGeCircArc2d.h"
#include "basics/ZaGeAngleConstants.h"
#include "geometry/arcs/ZaGeCircArc2dImpl.h"
#include "geometry/basics/ZaGeIntersectionUtils.h"
#include "geometry/curves/ZaGeLine2d.h"
#include "geometry/curves/ZaGeLinearEnt2dImpl.h"

namespace {

using za_ge_angles::k2Pi;
const auto kOutside = static_cast<ZaGe::ErrorCondition>(9);
const auto kTangentMade = static_cast<ZaGe::ErrorCondition>(10);
const auto kInside = static_cast<ZaGe::ErrorCondition>(11);

}  // namespace

// Keeps the candidates that `keep` accepts, in order; true when any remain.
template <class Keep>
static bool keepPoints(const ZaGePoint2d (&candidates)[2], int n, int& count, ZaGePoint2d& p1, ZaGePoint2d& p2,
                       Keep keep) {
  // Accepted points are packed from the front: if only the second candidate passes, it lands in p1
  // and count is 1. Outputs beyond count are not written, so callers must read count first.
  count = 0;
  for (int i = 0; i < n; ++i) {
    if (!keep(candidates[i])) continue;
    (count == 0 ? p1 : p2) = candidates[i];
    ++count;
  }
  return count > 0;
}

bool ZaGeCircArc2dImpl::intersectWith(const ZaGeLinearEnt2dImpl& line, int& count, ZaGePoint2d& p1,
                                      ZaGePoint2d& p2, const ZaGeTol& tol) const {
  ZaGePoint2d points[2], touch;
  bool tangent = false;
  int n = 0;
  ZaGeIntersectionUtils::intersectLineCircle2d(line.pointOnLine(), line.direction(), m_center, m_minorRadius,
                                               &touch, tangent, points, n, tol);
  // A tangent line's contact point arrives separately from the crossings, so it is moved into the
  // array to pass through the same filter.
  if (tangent) {
    points[0] = touch;
    n = 1;
  }
  // The solver gets only a point, a direction, a centre and a radius, so it knows neither the ends
  // of a segment nor the arc's sweep. Both are checked here, and an unbounded kLine2d needs only
  // the arc check.
  return keepPoints(points, n, count, p1, p2, [&](const ZaGePoint2d& p) {
    return (line.type() == ZaGe::kLine2d || line.isOn(p, tol)) && isOn(p, tol);
  });
}

bool ZaGeCircArc2dImpl::intersectWith(const ZaGeCircArc2dImpl& arc, int& count, ZaGePoint2d& p1, ZaGePoint2d& p2,
                                      const ZaGeTol& tol) const {
  ZaGePoint2d points[2];
  int n = 0;
  bool coincident = false;
  ZaGeIntersectionUtils::intersectCircles(m_center, m_minorRadius, arc.m_center, arc.m_minorRadius, points, n,
                                          coincident, tol);
  // The solver works on full circles, so a crossing counts only if it lies on both arcs.
  return keepPoints(points, n, count, p1, p2,
                    [&](const ZaGePoint2d& p) { return isOn(p, tol) && arc.isOn(p, tol); });
}

bool ZaGeCircArc2dImpl::tangent(const ZaGePoint2d& point, ZaGeLine2d& line, const ZaGeTol& tol) const {
  const ZaGeVector2d d = point - m_center;
  // The distance is tested against the full circle, so a point outside the arc's sweep is accepted
  // too. When the test fails, line is left untouched.
  if (!(std::fabs(d.length() - m_minorRadius) <= tol.equalPoint())) return false;
  line.set(point, d.perpVector());
  return true;
}

bool ZaGeCircArc2dImpl::tangent(const ZaGePoint2d& point, ZaGeLine2d& line, const ZaGeTol& tol,
                                ZaGe::ErrorCondition& condition) const {
  if (tangent(point, line, tol)) {
    condition = kTangentMade;
    return true;
  }
  // The point is already known to be off the circle by more than the tolerance, so a plain
  // comparison is enough to tell the sides apart.
  condition = (point - m_center).length() < m_minorRadius ? kInside : kOutside;
  return false;
}

// A positive distance offsets to the left of the direction of travel.
ZaResult ZaGeCircArc2dImpl::getTrimmedOffset(const ZaGeCurve2d&, double distance, ZaGeCurve2dPtrArray& offsetCurves,
                                             ZaGe::OffsetCrvExtType, const ZaGeTol& tol) const {
  // Clearing first means that a refused offset leaves an empty array and no curves from an earlier
  // call.
  offsetCurves.clear();
  const double eps = tol.equalPoint();
  if (!(m_minorRadius >= eps)) return eInvalidInput;
  // The centre is to the left of a counterclockwise arc and to the right of a clockwise one. With
  // radius 5 and distance 2 the first shrinks to 3 and the second grows to 7.
  const double radius = isClockWise() ? m_minorRadius + distance : m_minorRadius - distance;
  // An offset that reaches or passes the centre is refused. Without this, setRadius would accept a
  // negative radius and reverse the axes.
  if (!(radius >= eps)) return eInvalidInput;
  auto* impl = static_cast<ZaGeCircArc2dImpl*>(copy());
  impl->setRadius(radius);
  offsetCurves.append(ZaSharedPtr<ZaGeCurve2d>(ZaGeCircArc2d::adopt(impl)));
  return eOk;
}

ZaGeCircArc2dImpl& ZaGeCircArc2dImpl::setToComplement() {
  // The sign of c records the direction of travel, so it is read before the minor axis is
  // overwritten. The new minor axis lies on the opposite side, which reverses the direction.
  const double c = m_majorAxis.crossProduct(m_minorAxis);
  m_majorAxis.normalize(ZaGeContext::gTol);
  m_minorAxis = ZaGeVector2d(m_majorAxis.y, -m_majorAxis.x) * c;
  m_minorAxis.normalize(ZaGeContext::gTol);
  // In the reversed direction the same points have the parameters 2pi - t. The start must be
  // replaced first, because the end is raised against the new start. A quarter arc from 0 to pi/2
  // gets a start of 2pi and an end that begins as 3pi/2 and is then raised past it.
  m_startParam = k2Pi - m_startParam;
  m_endParam = zaGeRaisedEndAngle(m_startParam, k2Pi - m_endParam);
  return *this;
}
