/*
 * Finds where an arc meets a line or a plane in two stages. The candidate functions solve for the
 * whole ellipse in closed form, ignoring the arc's ends, and keepOnCurves then drops the points
 * that are off the arc or the line. nearerEnd instead compares the arc's two end points by their
 * distance to a plane.
 */
#include "arcs/ZaGeArcAlgorithms.h"

#include <algorithm>
#include <cmath>

#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGeIntersectionUtils.h"
#include "geometry/curves/ZaGeLinearEnt3d.h"
#include "geometry/surfaces/ZaGePlanarEnt.h"

ZaGeArcPlane::ZaGeArcPlane(const ZaGePlanarEnt& plane) : origin(plane.pointOnPlane()), normal(plane.normal()) {
  // signedDistance and foot give true distances only with a unit normal. The tiny threshold lets
  // very short normals be scaled too.
  normal.normalizeGetLength(1e-300);
}

namespace {

ZaGePoint3d atAngle(const ZaGeEllipImpl3d& arc, double a) {
  return arc.m_center + arc.m_majorAxis * (arc.getMjrRadius() * std::cos(a)) +
         arc.m_minorAxis * (arc.m_minorRadius * std::sin(a));
}

}  // namespace

int arcLineCandidates(const ZaGeEllipImpl3d& arc, const ZaGePoint3d& linePoint, const ZaGeVector3d& lineDir,
                      ZaGePoint3d (&points)[2], const ZaGeTol& tol) {
  const ZaGeVector3d n = arc.normal();
  // Seen along the normal such a line is a single point with no direction, so the projection below
  // could not be solved.
  if (lineDir.isParallelTo(n, tol)) {
    bool inPlane = false;
    return ZaGeIntersectionUtils::intersectLinePlane(arc.m_center, n, linePoint, lineDir.normal(), inPlane,
                                                     points[0], tol) ? 1 : 0;
  }
  const double R = arc.getMjrRadius(), r = arc.m_minorRadius;
  if (R == 0 || r == 0) return 0;
  const ZaGeVector3d d = linePoint - arc.m_center;
  // Dividing by the radii turns the ellipse into the unit circle. With radii 4 and 2, a point 4
  // along the major axis becomes (1, 0).
  const ZaGePoint2d p2(d.dotProduct(arc.m_majorAxis) / R, d.dotProduct(arc.m_minorAxis) / r);
  ZaGeVector2d d2(lineDir.dotProduct(arc.m_majorAxis) / R, lineDir.dotProduct(arc.m_minorAxis) / r);
  const double len = std::hypot(d2.x, d2.y);
  if (!(len > 0)) return 0;
  d2 = ZaGeVector2d(d2.x / len, d2.y / len);
  // The point tolerance shrinks with the same scaling, by the larger radius: 0.01 on a radius of
  // 10 becomes 0.001.
  const ZaGeTol scaled(tol.equalPoint() / std::max(R, r), tol.equalVector());
  ZaGePoint2d tangentPoint, found[2];
  bool tangent = false;
  int count = 0;
  const bool hit = ZaGeIntersectionUtils::intersectLineCircle2d(p2, d2, ZaGePoint2d(0, 0), 1.0, &tangentPoint,
                                                               tangent, found, count, scaled);
  const auto back = [&](const ZaGePoint2d& q) {
    return arc.m_center + arc.m_majorAxis * (R * q.x) + arc.m_minorAxis * (r * q.y);
  };
  // Tangency is tested before the hit flag, so a touching line yields one point and not two nearly
  // equal ones.
  if (tangent) {
    points[0] = back(tangentPoint);
    return 1;
  }
  if (!hit) return 0;
  for (int i = 0; i < count; ++i) points[i] = back(found[i]);
  return count;
}

int arcPlaneCandidates(const ZaGeEllipImpl3d& arc, const ZaGeArcPlane& plane, ZaGePoint3d (&points)[2]) {
  // The plane condition becomes A*cos(t) + B*sin(t) = c, whose left side ranges between -rho and
  // rho. A zero rho means the plane is parallel to the arc's plane, and a larger |c| means it is
  // out of reach.
  const double A = arc.getMjrRadius() * arc.m_majorAxis.dotProduct(plane.normal);
  const double B = arc.m_minorRadius * arc.m_minorAxis.dotProduct(plane.normal);
  const double c = -plane.signedDistance(arc.m_center);
  const double rho = std::hypot(A, B);
  if (!(rho > 0) || std::fabs(c) > rho) return 0;
  // The solutions lie evenly on both sides of the peak angle a0. For A = 3, B = 4 and c = 2.5, rho
  // is 5, a0 is 0.927 and delta is 1.047, giving the angles -0.120 and 1.974. The clamp guards
  // acos against rounding.
  const double a0 = std::atan2(B, A), delta = std::acos(std::clamp(c / rho, -1.0, 1.0));
  points[0] = atAngle(arc, a0 - delta);
  if (delta == 0) return 1;
  points[1] = atAngle(arc, a0 + delta);
  return 2;
}

int keepOnCurves(const ZaGeEllipImpl3d& arc, const ZaGeLinearEnt3d* line, const ZaGePoint3d (&points)[2],
                 int count, ZaGePoint3d& p1, ZaGePoint3d& p2, const ZaGeTol& tol) {
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    // A null line skips the line test, as is needed for candidates from a plane. p1 is filled
    // before p2, and an output without a kept point stays unwritten.
    if ((line != nullptr && !line->isOn(points[i], tol)) || !arc.isOn(points[i], tol)) continue;
    (kept == 0 ? p1 : p2) = points[i];
    ++kept;
  }
  return kept;
}

ZaGePoint3d nearerEnd(const ZaGeEllipImpl3d& arc, const ZaGeArcPlane& plane, bool preferEnd,
                      ZaGePoint3d& pointOnPlane) {
  const ZaGePoint3d s = arc.pointAt(arc.m_startParam), e = arc.pointAt(arc.m_endParam);
  const double ds = std::fabs(plane.signedDistance(s)), de = std::fabs(plane.signedDistance(e));
  // On equal distances preferEnd selects the end point; otherwise the start point wins.
  const ZaGePoint3d& pick = (ds < de || (ds == de && !preferEnd)) ? s : e;
  pointOnPlane = plane.foot(pick);
  return pick;
}
