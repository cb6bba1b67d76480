// Intersections and the closest point to a plane of elliptical arcs.
#include <algorithm>
#include <cmath>

#include "arcs/ZaGeArcAlgorithms.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/arcs/ZaGeEllipArc3dImpl.h"
#include "geometry/curves/ZaGeLinearEnt3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlanarEnt.h"

ZaGeEntity3d* ZaGeEllipArc3dImpl::project(const ZaGePlane& plane, const ZaGeVector3d& dir, const ZaGeTol& tol) const {
  return projectImpl(plane, dir, tol);
}

bool ZaGeEllipArc3d::intersectWith(const ZaGeLinearEnt3d& line, int& numInt, ZaGePoint3d& p1, ZaGePoint3d& p2,
                                   const ZaGeTol& tol) const {
  ZaGePoint3d candidates[2];
  // The candidates come from a point and a direction alone, so they say nothing about the extent
  // of the line. keepOnCurves therefore receives the line as well as the arc.
  const int count = arcLineCandidates(*ellipImpl(), line.pointOnLine(), line.direction(), candidates, tol);
  numInt = keepOnCurves(*ellipImpl(), &line, candidates, count, p1, p2, tol);
  return numInt > 0;
}

bool ZaGeEllipArc3d::intersectWith(const ZaGePlanarEnt& plane, int& numInt, ZaGePoint3d& p1, ZaGePoint3d& p2,
                                   const ZaGeTol& tol) const {
  ZaGePoint3d candidates[2];
  const int count = arcPlaneCandidates(*ellipImpl(), ZaGeArcPlane(plane), candidates);
  // A plane brings no second curve to test against, hence the null argument.
  numInt = keepOnCurves(*ellipImpl(), nullptr, candidates, count, p1, p2, tol);
  return numInt > 0;
}

namespace {

// The ellipse reduced to a segment: its point nearest to the plane.
ZaGePoint3d segmentClosest(const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaGeArcPlane& plane,
                           ZaGePoint3d& pointOnPlane) {
  const double sa = plane.signedDistance(a), sb = plane.signedDistance(b);
  if ((sa <= 0 && sb >= 0) || (sa >= 0 && sb <= 0)) {
    // The distance changes linearly along the segment: with sa = 3 and sb = -1 the crossing lies
    // 3/4 of the way from a to b. Equal distances get here only when both are zero, and the test
    // avoids 0 / 0.
    const ZaGePoint3d cross = sa == sb ? a : a + (b - a) * (sa / (sa - sb));
    pointOnPlane = cross;
    return cross;
  }
  const ZaGePoint3d& pick = std::fabs(sa) <= std::fabs(sb) ? a : b;
  pointOnPlane = plane.foot(pick);
  return pick;
}

}  // namespace

ZaGePoint3d ZaGeEllipArc3d::closestPointToPlane(const ZaGePlanarEnt& planeEnt, ZaGePoint3d& pointOnPlane,
                                                const ZaGeTol& tol) const {
  const ZaGeEllipArc3dImpl& arc = *ellipImpl();
  const ZaGeArcPlane plane(planeEnt);
  const double eps = tol.equalPoint(), R = arc.m_majorRadius, r = arc.m_minorRadius;
  const ZaGePoint3d c = arc.m_center;
  // All points of the ellipse are equally far from a parallel plane, so no single nearest one
  // exists; both cases answer with the centre and its foot.
  if ((std::fabs(r) <= eps && std::fabs(R) <= eps) || plane.normal.isParallelTo(normal(), tol)) {
    pointOnPlane = plane.foot(c);
    return c;
  }
  if (std::fabs(r) <= eps || std::fabs(R) <= eps) {
    const ZaGeVector3d half = r >= tol.equalVector() ? arc.m_minorAxis * r : arc.m_majorAxis * R;
    return segmentClosest(c - half, c + half, plane, pointOnPlane);
  }
  // In the space where the ellipse is the unit circle, the plane is
  // (x . nu) = du.
  const ZaGeVector3d X = arc.m_minorAxis * r, Y = arc.m_majorAxis * R, N = normal();
  // A point c + X x + Y y + N z has (x, y, z) . nu as its distance from c along the plane's
  // normal. q0 is the plane's nearest point to the origin there, and w, its part in the circle's
  // plane, points towards the plane.
  const ZaGeVector3d nu(X.dotProduct(plane.normal), Y.dotProduct(plane.normal), N.dotProduct(plane.normal));
  const double du = (plane.origin - c).dotProduct(plane.normal);
  const ZaGeVector3d q0 = nu * (du / nu.lengthSqrd());
  ZaGeVector3d w(q0.x, q0.y, 0);
  if (w.isZeroLength(ZaGeContext::gTol)) {
    GE_ERROR(eInvalidInput);
    pointOnPlane = plane.foot(c);
    return c;
  }
  w.normalizeGetLength(ZaGeContext::gTol.equalVector());
  const double along = w.dotProduct(nu);
  // This is the distance from the circle's centre to the line where the plane cuts the circle's
  // plane. For r = 2, a plane normal along the minor axis and du = 6, nu is (2, 0, 0) and rho is
  // 3, so the plane misses the ellipse; du = 1 gives 0.5 and a cut.
  const double rho = along != 0 ? std::fabs(du / along) : INFINITY;
  const auto toWorld = [&](double x, double y) { return c + X * x + Y * y; };
  if (rho <= 1) {
    ZaGePoint3d cand[2];
    const int count = arcPlaneCandidates(arc, plane, cand);
    for (int i = 0; i < count; ++i) {
      if (arc.isOn(cand[i], tol)) {
        pointOnPlane = cand[i];
        return cand[i];
      }
    }
    // Between two crossings the distance to the plane has only a maximum, so an arc that holds
    // neither crossing is nearest at one of its ends.
    return nearerEnd(arc, plane, true, pointOnPlane);
  }
  const ZaGePoint3d p = toWorld(w.x, w.y);
  pointOnPlane = plane.foot(p);
  const double delta = p.distanceTo(pointOnPlane);
  const double ds = std::fabs(plane.signedDistance(startPoint())), de = std::fabs(plane.signedDistance(endPoint()));
  // p is nearest on the whole ellipse. If the arc does not contain it, the distance falls towards
  // p from both sides, so an end wins.
  if (ds < delta || de < delta || !arc.isOn(p, tol)) return nearerEnd(arc, plane, true, pointOnPlane);
  return p;
}
