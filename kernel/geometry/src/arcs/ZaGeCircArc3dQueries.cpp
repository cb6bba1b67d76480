// Tangents, intersections and the closest point to a plane of circular arcs.
#include <algorithm>
#include <cmath>

#include "arcs/ZaGeArcAlgorithms.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/arcs/ZaGeCircArc3dImpl.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/curves/ZaGeLinearEnt3d.h"
#include "geometry/surfaces/ZaGePlanarEnt.h"
#include "geometry/surfaces/ZaGePlane.h"

namespace {

// These codes are cast from plain integers, so the compiler does not tie them to named
// enumerators; renumbering ZaGe::ErrorCondition silently changes what tangent() reports.
const auto kOutside3d = static_cast<ZaGe::ErrorCondition>(9);
const auto kTangentMade3d = static_cast<ZaGe::ErrorCondition>(10);
const auto kInside3d = static_cast<ZaGe::ErrorCondition>(11);

}  // namespace

ZaGeEntity3d* ZaGeCircArc3dImpl::project(const ZaGePlane& plane, const ZaGeVector3d& dir, const ZaGeTol& tol) const {
  return projectImpl(plane, dir, tol);
}

bool ZaGeCircArc3d::tangent(const ZaGePoint3d& point, ZaGeLine3d& line, const ZaGeTol& tol,
                            ZaGe::ErrorCondition& condition) const {
  const double d = point.distanceTo(center()), r = radius();
  // The negated comparison also sends a NaN distance into the failure branch. A point counts as on
  // the circle when its distance to the center differs from the radius by no more than the point
  // tolerance.
  if (!(std::fabs(d - r) <= tol.equalPoint())) {
    condition = d < r ? kInside3d : kOutside3d;
    return false;
  }
  ZaGeVector3d n = normal();
  n.normalizeGetLength(1e-300);
  // The cross product of the unit normal and the radius vector lies in the circle's plane at right
  // angles to the radius. With normal (0,0,1) and the point at (r,0,0) from the center, the line
  // runs along +Y.
  line.set(point, n.crossProduct(point - center()));
  // Success is reported with its own code, not with kConditionOk, so callers should go by the
  // return value and not compare the condition with kConditionOk.
  condition = kTangentMade3d;
  return true;
}

bool ZaGeCircArc3d::tangent(const ZaGePoint3d& point, ZaGeLine3d& line, const ZaGeTol& tol) const {
  ZaGe::ErrorCondition condition = ZaGe::kConditionOk;
  return tangent(point, line, tol, condition);
}

bool ZaGeCircArc3d::intersectWith(const ZaGeLinearEnt3d& line, int& numInt, ZaGePoint3d& p1, ZaGePoint3d& p2,
                                  const ZaGeTol& tol) const {
  ZaGePoint3d candidates[2];
  const int count = arcLineCandidates(*circImpl(), line.pointOnLine(), line.direction(), candidates, tol);
  numInt = keepOnCurves(*circImpl(), &line, candidates, count, p1, p2, tol);
  return numInt > 0;
}

namespace {

// The points common to two full circles: in one plane the crossings of the
// two circles, else the points of the first on the second's plane that lie
// on the second.
int circleCandidates(const ZaGeCircArc3dImpl& a, const ZaGeCircArc3dImpl& b, ZaGePoint3d (&points)[2],
                     const ZaGeTol& tol) {
  ZaGeVector3d nb = b.normal();
  nb.normalizeGetLength(1e-300);
  ZaGeArcPlane planeB(ZaGePlane(b.m_center, nb));
  // Parallel normals alone are not enough, since stacked circles have them too; the center of the
  // first must also lie in the second's plane.
  const bool coplanar = a.normal().isParallelTo(nb, tol) && std::fabs(planeB.signedDistance(a.m_center)) <= tol.equalPoint();
  if (coplanar) {
    const ZaGeVector3d d = b.m_center - a.m_center;
    const double len = d.length(), r1 = a.m_minorRadius, r2 = b.m_minorRadius;
    // Concentric circles, coincident ones included, give no points, because the direction between
    // the centers is undefined. The other two tests reject circles too far apart and circles
    // nested without touching, each with the tolerance as slack.
    if (!(len > tol.equalPoint()) || len > r1 + r2 + tol.equalPoint() || len < std::fabs(r1 - r2) - tol.equalPoint())
      return 0;
    // x is the distance from the first center, along the line of centers, to the chord through
    // both crossings, and h is half that chord. With r1 = r2 = 5 and len = 6, x = 36 / 12 = 3 and
    // h = 4.
    const double x = (len * len + r1 * r1 - r2 * r2) / (2 * len);
    // The tolerance above lets len slightly exceed r1 + r2, which can make this difference
    // negative; the clamp keeps the square root defined.
    const double h = std::sqrt(std::max(0.0, r1 * r1 - x * x));
    const ZaGeVector3d ex = d / len, ey = nb.crossProduct(ex);
    points[0] = a.m_center + ex * x + ey * h;
    points[1] = a.m_center + ex * x - ey * h;
    // When h is within tolerance the two points are practically the same, so the circles count as
    // touching and just the first point is reported.
    return h <= tol.equalPoint() ? 1 : 2;
  }
  ZaGePoint3d onPlane[2];
  const int n = arcPlaneCandidates(a, planeB, onPlane);
  int kept = 0;
  for (int i = 0; i < n; ++i)
    if (std::fabs(onPlane[i].distanceTo(b.m_center) - b.m_minorRadius) <= tol.equalPoint()) points[kept++] = onPlane[i];
  return kept;
}

}  // namespace

bool ZaGeCircArc3d::intersectWith(const ZaGeCircArc3d& arc, int& numInt, ZaGePoint3d& p1, ZaGePoint3d& p2,
                                  const ZaGeTol& tol) const {
  ZaGePoint3d candidates[2];
  const int count = circleCandidates(*circImpl(), *arc.circImpl(), candidates, tol);
  // Hits are gathered locally, so p1 and p2 are written just when a matching point exists and
  // otherwise keep the caller's values.
  ZaGePoint3d kept[2];
  int n = 0;
  // The candidates belong to the full circles, so each must also pass isOn for both arcs before it
  // counts.
  for (int i = 0; i < count; ++i)
    if (circImpl()->isOn(candidates[i], tol) && arc.circImpl()->isOn(candidates[i], tol)) kept[n++] = candidates[i];
  numInt = n;
  if (n > 0) p1 = kept[0];
  if (n > 1) p2 = kept[1];
  return n > 0;
}

bool ZaGeCircArc3d::intersectWith(const ZaGePlanarEnt& plane, int& numInt, ZaGePoint3d& p1, ZaGePoint3d& p2,
                                  const ZaGeTol& tol) const {
  ZaGePoint3d candidates[2];
  const int count = arcPlaneCandidates(*circImpl(), ZaGeArcPlane(plane), candidates);
  // No line takes part here, so null is passed in its place and the candidates are filtered for
  // the arc alone.
  numInt = keepOnCurves(*circImpl(), nullptr, candidates, count, p1, p2, tol);
  return numInt > 0;
}

ZaGePoint3d ZaGeCircArc3d::closestPointToPlane(const ZaGePlanarEnt& planeEnt, ZaGePoint3d& pointOnPlane,
                                               const ZaGeTol& tol) const {
  const ZaGeArcPlane plane(planeEnt);
  const ZaGeVector3d n = normal(), m = plane.normal;
  // Removing the part of the plane's normal that runs along the circle's normal leaves the
  // direction within the circle's plane in which the distance changes fastest. With n = (0,0,1)
  // and m = (0.6,0,0.8), w is (0.6,0,0).
  ZaGeVector3d w = m - n * m.dotProduct(n);
  // With parallel planes the whole arc is equally far from the plane, so the start point serves as
  // the answer.
  if (w.isZeroLength(tol)) {
    pointOnPlane = plane.foot(startPoint());
    return startPoint();
  }
  w.normalizeGetLength(tol.equalVector());
  const ZaGePoint3d qPlus = center() + w * radius(), qMinus = center() - w * radius();
  const double sPlus = plane.signedDistance(qPlus), sMinus = plane.signedDistance(qMinus);
  // qPlus and qMinus are the circle's extreme points relative to the plane. If neither lies
  // strictly across from the other, the circle does not pass through the plane and the nearer
  // extreme is its closest point.
  if ((sPlus >= 0 && sMinus >= 0) || (sPlus <= 0 && sMinus <= 0)) {
    const ZaGePoint3d q = std::fabs(sPlus) < std::fabs(sMinus) ? qPlus : qMinus;
    if (circImpl()->isOn(q, tol)) {
      pointOnPlane = plane.foot(q);
      return q;
    }
    // The distance to the plane grows steadily with the angle away from q, so when q is not on the
    // arc the end with the smaller angle to q is closest. A tie goes to the start point.
    const ZaGeVector3d toQ = q - center();
    const ZaGePoint3d end = (endPoint() - center()).angleTo(toQ) < (startPoint() - center()).angleTo(toQ)
                                ? endPoint() : startPoint();
    pointOnPlane = plane.foot(end);
    return end;
  }
  int numInt = 0;
  ZaGePoint3d p1, p2;
  if (intersectWith(planeEnt, numInt, p1, p2, tol)) {
    pointOnPlane = p1;
    return p1;
  }
  // The full circle crosses the plane but the arc does not, so the arc stays on one side and its
  // closest point is one of its ends.
  return nearerEnd(*circImpl(), plane, false, pointOnPlane);
}
