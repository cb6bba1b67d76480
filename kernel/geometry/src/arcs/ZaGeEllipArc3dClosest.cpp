// Closest points between an elliptical arc and a line or another arc.
#include <algorithm>
#include <cmath>

#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/arcs/ZaGeCircArc3dImpl.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/arcs/ZaGeEllipArc3dImpl.h"
#include "geometry/basics/ZaGeLinAlgUtils.h"
#include "geometry/curves/ZaGeLinearEnt3d.h"
#include "geometry/curves/ZaGePointOnCurve3d.h"

namespace {

// An unbounded side accepts any parameter, and a bounded side is widened by the interval's
// tolerance. A NaN parameter fails as soon as one side is bounded.
bool inside(const ZaGeInterval& i, double t) {
  return (!i.isBoundedBelow() || t >= i.lowerBound() - i.tolerance()) &&
         (!i.isBoundedAbove() || t <= i.upperBound() + i.tolerance());
}

ZaGeInterval intervalOf(const ZaGeCurve3d& c) {
  ZaGeInterval i;
  c.getInterval(i);
  // The tight tolerance makes inside() forgive rounding errors in the parameter but not a point
  // that is really past the end.
  i.setTolerance(1e-12);
  return i;
}

// Both parameters from the end-point pairs when one lies outside its curve.
void fixByBoundary(const ZaGeCurve3d& c1, const ZaGeCurve3d& c2, double& t1, double& t2, const ZaGeTol& tol) {
  // The two parameters form a pair, so one outside its range makes both invalid; moving it alone
  // would leave the other pointing at a partner that is gone.
  if (inside(intervalOf(c1), t1) && inside(intervalOf(c2), t2)) return;
  ZaGePoint3d p1, p2;
  ZaGeCurve3dImpl::boundaryClosestPoints(c1, c2, p1, p2, t1, t2, tol);
}

// The crossings of two coplanar circles; 0, 1 or 2.
int circleCrossings(const ZaGePoint3d& c1, double r1, const ZaGePoint3d& c2, double r2, const ZaGeVector3d& normal,
                    ZaGePoint3d (&points)[2]) {
  const ZaGeVector3d d = c2 - c1;
  const double len = d.length();
  // The limits are exact here, without tolerance, so circles that just miss each other give 0 and
  // the caller treats them as separate. Equal centers give 0 as well.
  if (!(len > 0) || len > r1 + r2 || len < std::fabs(r1 - r2)) return 0;
  // a is the distance from c1 along the line of centers to the chord, and h is half the chord.
  // With r1 = 3, r2 = 4 and len = 5, a = 18 / 10 = 1.8 and h = 2.4.
  const double a = (len * len + r1 * r1 - r2 * r2) / (2 * len);
  const double h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
  const ZaGeVector3d ex = d / len, ey = normal.normal().crossProduct(ex);
  points[0] = c1 + ex * a + ey * h;
  points[1] = c1 + ex * a - ey * h;
  return h == 0 ? 1 : 2;
}

}  // namespace

void ZaGeEllipArc3dImpl::getClosestPointTo(const ZaGeCurve3d& curve, const ZaGeCurve3d& other,
                                           ZaGePointOnCurve3d& result, ZaGePointOnCurve3d& resultOther,
                                           const ZaGeTol& tol) const {
  // The curves are attached first because the line and arc routines below set just the parameters
  // on their direct paths.
  result.setCurve(curve);
  resultOther.setCurve(other);
  // The cast is unchecked, so curve must be the elliptical arc handle that belongs to this
  // implementation.
  const auto& arc = static_cast<const ZaGeEllipArc3d&>(curve);
  if (other.isKindOf(ZaGe::kLinearEnt3d))
    return getClosestPointToLine(arc, static_cast<const ZaGeLinearEnt3d&>(other), result, resultOther, tol);
  if (other.type() == ZaGe::kEllipArc3d)
    return getClosestPointToArc(arc, static_cast<const ZaGeEllipArc3d&>(other), result, resultOther, tol);
  if (other.type() == ZaGe::kCircArc3d)
    return getClosestPointToArc(arc, static_cast<const ZaGeCircArc3d&>(other), result, resultOther, tol);
  ZaGeCurve3dImpl::getClosestPointTo(curve, other, result, resultOther, tol);
}

void ZaGeEllipArc3dImpl::getClosestPointToLine(const ZaGeEllipArc3d& arc, const ZaGeLinearEnt3d& line,
                                               ZaGePointOnCurve3d& onArc, ZaGePointOnCurve3d& onLine,
                                               const ZaGeTol& tol) const {
  const ZaGeInterval i1 = intervalOf(arc), i2 = intervalOf(line);
  ZaGeVector3dArray d;
  // Asking for one derivative at parameter 0 gives the line as p0 + t * l1, so t2 below is
  // measured in multiples of l1, whatever its length.
  const ZaGePoint3d p0 = line.evalPoint(0, 1, d);
  const ZaGeVector3d l1 = d[0], n = normal();
  // The direct solution needs a line parallel to the arc's plane; other lines go to the general
  // search. The line may still lie above the plane.
  if (std::fabs(n.dotProduct(l1)) > tol.equalPoint())
    return ZaGeCurve3dImpl::getClosestPointTo(arc, line, onArc, onLine, tol);
  const double R = m_majorRadius, r = m_minorRadius;
  // The formulas below divide by both radii. On this path the results have their curves but
  // receive no parameters here.
  if (R == 0 || r == 0) {
    GE_ERROR(eDegenerateGeometry);
    return;
  }
  const double a = m_minorAxis.dotProduct(l1), b = m_majorAxis.dotProduct(l1);
  const double q = std::sqrt((a / (r * r)) * (a / (r * r)) / (R * R) + (b / (R * R)) * (b / (R * R)) / (r * r));
  if (!(q > 0) || !std::isfinite(q)) return ZaGeCurve3dImpl::getClosestPointTo(arc, line, onArc, onLine, tol);
  // (x, y) is the point of the ellipse, in its own axes, where the tangent is parallel to the
  // line. With R = 2, r = 1 and a line along the major axis, a = 0, b = 1 and q = 1/4, which gives
  // (0, 1), the end of the minor axis.
  const double x = -a / (r * r * q), y = b / (R * R * q);
  const ZaGeVector3d T = m_majorAxis * x + m_minorAxis * y;
  const ZaGeVector3d off = p0 - m_center;
  // Solves kappa * T + mu * l1 = p0 - center within the plane. The line then passes over center +
  // kappa * T at its parameter -mu; the zero third row adds no condition.
  const double A[3][2] = {{x, b}, {y, a}, {0, 0}};
  const double rhs[3] = {m_majorAxis.dotProduct(off), m_minorAxis.dotProduct(off), 0};
  double sol[2] = {0, 0};
  ZaGeLinAlgUtils::PseudoSolveNxM_FullRank<2, 3>::run(A, rhs, sol);
  // Between -1 and 1 the line, seen in the plane, cuts the ellipse; beyond that it misses.
  // Clamping a miss to ±1 selects the tangent point on the side facing the line, and makes the
  // exact comparison below work.
  const double kappa = std::clamp(sol[0], -1.0, 1.0), mu = sol[1];
  double t1 = 0, t2 = 0;
  if (std::fabs(kappa) == 1) {
    const ZaGePoint3d e = m_center + T * kappa;
    t1 = arc.paramOf(e, tol);
    t2 = line.paramOf(e, ZaGeContext::gTol);
  } else {
    // The crossings lie tau * l1 to either side of center + kappa * T. For R = 2, r = 1 and a line
    // through the center along the major axis, kappa = 0 and rad = 4, so tau = 2 reaches both ends
    // of that axis.
    const double rad = (r * r * R * R - kappa * kappa * (x * x * r * r + y * y * R * R)) / (b * b * r * r + a * a * R * R);
    const double tau = rad > 0 ? std::sqrt(rad) : 0.0;
    // The first crossing that lies on both curves is taken. If neither does, the parameters of the
    // second remain and fixByBoundary replaces them.
    for (double sign : {-1.0, 1.0}) {
      t1 = arc.paramOf(m_center + T * kappa + l1 * (sign * tau), ZaGeContext::gTol);
      t2 = sign * tau - mu;
      if (inside(i1, t1) && inside(i2, t2)) break;
    }
  }
  fixByBoundary(arc, line, t1, t2, tol);
  onArc.setParameter(t1);
  onLine.setParameter(t2);
}

void ZaGeEllipArc3dImpl::getClosestPointToArc(const ZaGeEllipArc3d& arc, const ZaGeEllipArc3d& other,
                                              ZaGePointOnCurve3d& onArc, ZaGePointOnCurve3d& onOther,
                                              const ZaGeTol& tol) const {
  const ZaGeEllipArc3dImpl& o = *other.ellipImpl();
  const bool coplanar = normal().isParallelTo(o.normal(), tol) &&
                        std::fabs((o.m_center - m_center).dotProduct(normal().normal())) <= tol.equalPoint();
  // The shortcut below depends on the nearest points of two coplanar circles lying at a crossing
  // or on the line of centers, so other pairs take the general search.
  if (!isCircular(tol) || !o.isCircular(tol) || !coplanar)
    return ZaGeCurve3dImpl::getClosestPointTo(arc, other, onArc, onOther, tol);
  double t1 = 0, t2 = 0;
  ZaGePoint3d hits[2];
  const double r1 = m_minorRadius, r2 = o.m_minorRadius;
  // Concentric circles are equally far apart all the way round and have no line of centers, so the
  // arcs' end points decide.
  if (m_center.isEqualTo(o.m_center, tol)) {
    ZaGePoint3d p1, p2;
    ZaGeCurve3dImpl::boundaryClosestPoints(arc, other, p1, p2, t1, t2, tol);
  } else if (const int n = circleCrossings(m_center, r1, o.m_center, r2, normal(), hits)) {
    // hits[n - 1] is the sole hit or the second of two. If it lies outside either arc,
    // fixByBoundary below falls back to the end points.
    t1 = arc.paramOf(hits[n - 1], ZaGeContext::gTol);
    t2 = other.paramOf(hits[n - 1], ZaGeContext::gTol);
  } else {
    const ZaGeVector3d d = (o.m_center - m_center).normal(tol);
    // Starts with the facing points of two separate circles, then flips a point that lies inside
    // the other circle. With radius 5 at x = 0 and radius 2 at x = 1, p1 is 5 and p2 starts at -1,
    // inside the larger circle, so it moves to 3.
    ZaGePoint3d p1 = m_center + d * r1, p2 = o.m_center - d * r2;
    if (other.isInside(p1, tol)) p1 = m_center - d * r1;
    if (arc.isInside(p2, tol)) p2 = o.m_center + d * r2;
    t1 = arc.paramOf(p1, ZaGeContext::gTol);
    t2 = other.paramOf(p2, ZaGeContext::gTol);
  }
  fixByBoundary(arc, other, t1, t2, tol);
  onArc.setParameter(t1);
  onOther.setParameter(t2);
}

void ZaGeEllipArc3dImpl::getClosestPointToArc(const ZaGeEllipArc3d& arc, const ZaGeCircArc3d& other,
                                              ZaGePointOnCurve3d& onArc, ZaGePointOnCurve3d& onOther,
                                              const ZaGeTol& tol) const {
  const ZaGeEllipArc3d equal(other);
  getClosestPointToArc(arc, equal, onArc, onOther, tol);
  // The temporary ellipse is destroyed on return, so the result must be tied back to the caller's
  // circle. This relies on the converted arc sharing the circle's parameters.
  onOther.setCurve(other);
}

void ZaGeCircArc3dImpl::getClosestPointTo(const ZaGeCurve3d& curve, const ZaGeCurve3d& other,
                                          ZaGePointOnCurve3d& result, ZaGePointOnCurve3d& resultOther,
                                          const ZaGeTol& tol) const {
  const ZaGeEllipArc3d equal(static_cast<const ZaGeCircArc3d&>(curve));
  const ZaGe::EntityId kind = other.type();
  // Kinds without a direct solution are searched on the original curves, without using the
  // converted arc.
  if (!other.isKindOf(ZaGe::kLinearEnt3d) && kind != ZaGe::kEllipArc3d && kind != ZaGe::kCircArc3d) {
    ZaGeCurve3dImpl::getClosestPointTo(curve, other, result, resultOther, tol);
  } else if (kind == ZaGe::kCircArc3d) {
    // The second circle is converted too, so the call goes straight to the routine for two
    // elliptical arcs.
    const ZaGeEllipArc3d otherEqual(static_cast<const ZaGeCircArc3d&>(other));
    equal.ellipImpl()->getClosestPointTo(equal, otherEqual, result, resultOther, tol);
  } else {
    equal.ellipImpl()->getClosestPointTo(equal, other, result, resultOther, tol);
  }
  // Both results may refer to the local converted arcs at this point, so they are attached to the
  // caller's curves before those arcs go out of scope.
  result.setCurve(curve);
  resultOther.setCurve(other);
}
