// Closed-form intersections of lines with lines, planes and circles.
#include "geometry/basics/ZaGeIntersectionUtils.h"

#include <cmath>

namespace {

// Parallel lines: they coincide when the second point lies within
// equalPoint of the first line (whose direction is taken as unit).
template <class Vector>
bool parallelLinesCoincide(const Vector& w, const Vector& d1, const ZaGeTol& tol) {
  // Removes from w its part along d1 and keeps the perpendicular rest. With d1 = (1, 0) and w =
  // (5, 0.2) the rest is (0, 0.2), whose squared length 0.04 is compared with the squared
  // tolerance.
  const Vector r = w - d1 * w.dotProduct(d1);
  return r.lengthSqrd() <= tol.equalPoint() * tol.equalPoint();
}

// Tries the circle point at `candidate` as the tangent point of the line
// (p, unit d): it is taken when it lies within equalPoint of the line.
bool tryTangentPoint(const ZaGePoint2d& candidate, const ZaGePoint2d& p, const ZaGeVector2d& d,
                     ZaGePoint2d& tangentPoint, const ZaGeTol& tol) {
  // The foot is the perpendicular projection of the candidate on the line, which holds only
  // because d has unit length.
  const ZaGePoint2d foot = p + d * (candidate - p).dotProduct(d);
  if ((candidate - foot).length() > tol.equalPoint()) return false;
  tangentPoint = candidate;
  return true;
}

}  // namespace

// Returns true for a crossing and also for coincident lines. In the second case result is not
// written, so callers have to look at coincident before they use the point.
bool ZaGeIntersectionUtils::intersectLines(const ZaGePoint2d& p1, const ZaGeVector2d& d1,
                                           const ZaGePoint2d& p2, const ZaGeVector2d& d2,
                                           bool& coincident, ZaGePoint2d& result,
                                           const ZaGeTol& tol) {
  coincident = false;
  const double c = d1.crossProduct(d2);
  const ZaGeVector2d w = p2 - p1;
  if ((c > tol.equalVector() || c < -tol.equalVector()) && c != 0.0) {  // never divides by zero
    // Crossing p1 + d1 * s = p2 + d2 * t with d2 removes t and leaves s = (w x d2) / c. For p1 =
    // (0, 0), d1 = (1, 0), p2 = (3, -2), d2 = (0, 1) this gives c = 1, s = 3 and the point (3, 0).
    result = p1 + d1 * (w.crossProduct(d2) / c);
    return true;
  }
  coincident = parallelLinesCoincide(w, d1, tol);
  return coincident;
}

bool ZaGeIntersectionUtils::intersectLines(const ZaGePoint3d& p1, const ZaGeVector3d& d1,
                                           const ZaGePoint3d& p2, const ZaGeVector3d& d2,
                                           bool& coincident, ZaGePoint3d& result,
                                           const ZaGeTol& tol) {
  coincident = false;
  const ZaGeVector3d n = d1.crossProduct(d2);
  const ZaGeVector3d w = p2 - p1;
  const double n2 = n.lengthSqrd();
  if (n2 <= tol.equalVector() * tol.equalVector()) {
    coincident = parallelLinesCoincide(w, d1, tol);
    return coincident;
  }
  // s and t are the parameters of the two points where the lines come closest to each other; n is
  // the direction of their common perpendicular.
  const double s = w.dotProduct(d2.crossProduct(n)) / n2;
  const double t = w.dotProduct(d1.crossProduct(n)) / n2;
  const ZaGePoint3d c1 = p1 + d1 * s;
  const ZaGePoint3d c2 = p2 + d2 * t;
  const double eps2 = tol.equalPoint() * tol.equalPoint();
  const double nw = n.dotProduct(w);
  // Both tests measure the gap between the lines: the first through the two computed points, the
  // second as the part of w along n, which does not depend on rounding in s and t. Passing either
  // one is enough.
  if ((c1 - c2).lengthSqrd() < eps2 || nw * nw / n2 < eps2) {
    result = c1 + (c2 - c1) * 0.5;
    return true;
  }
  return false;
}

bool ZaGeIntersectionUtils::intersectLinePlane(const ZaGePoint3d& planePoint,
                                               const ZaGeVector3d& planeNormal,
                                               const ZaGePoint3d& linePoint,
                                               const ZaGeVector3d& lineDir, bool& lineInPlane,
                                               ZaGePoint3d& result, const ZaGeTol& tol) {
  lineInPlane = false;
  // With a unit normal and a unit direction, den is the cosine of the angle between them and num
  // the signed distance from the line point to the plane, so the tolerances below presume unit
  // vectors.
  const double den = planeNormal.dotProduct(lineDir);
  const double num = (planePoint - linePoint).dotProduct(planeNormal);
  if (std::fabs(den) < tol.equalVector()) {
    lineInPlane = std::fabs(num) <= tol.equalPoint();
    return lineInPlane;
  }
  result = linePoint + lineDir * (num / den);
  return true;
}

bool ZaGeIntersectionUtils::intersectLinePlane(const ZaGePoint3d& planePoint,
                                               const ZaGeVector3d& axis1,
                                               const ZaGeVector3d& axis2,
                                               const ZaGePoint3d& linePoint,
                                               const ZaGeVector3d& lineDir, bool& lineInPlane,
                                               ZaGePoint3d& result, const ZaGeTol& tol) {
  // The cross product is not normalised. Perpendicular axes of lengths 2 and 3 scale den and num
  // by 6, which cancels in num / den but not in the tolerance tests.
  return intersectLinePlane(planePoint, axis1.crossProduct(axis2), linePoint, lineDir,
                            lineInPlane, result, tol);
}

bool ZaGeIntersectionUtils::intersectPlanes(const ZaGePoint3d& point1, const ZaGeVector3d& normal1,
                                            const ZaGePoint3d& point2, const ZaGeVector3d& normal2,
                                            bool& coincident, ZaGePoint3d& linePoint,
                                            ZaGeVector3d& lineDir, const ZaGeTol& tol) {
  coincident = false;
  const ZaGeVector3d l = normal1.crossProduct(normal2);
  const double l2 = l.lengthSqrd();
  const ZaGeVector3d d = point1 - point2;
  // The negated comparison also sends a NaN length into the parallel branch, so the divisions by
  // l2 below see only positive values.
  if (!(l2 > tol.equalVector() * tol.equalVector())) {
    coincident = std::fabs(d.dotProduct(normal1)) <= tol.equalPoint();
    return coincident;
  }
  // Each plane point walks inside its own plane to the common line.
  const ZaGePoint3d foot1 = point1 + normal1.crossProduct(l) * (normal2.dotProduct(d) / l2);
  // normal2 x l is perpendicular to normal2, so the step stays in the second plane. Its component
  // along normal1 is l2, which cancels the remaining offset normal1 . d exactly.
  const ZaGePoint3d foot2 = point2 + normal2.crossProduct(l) * (normal1.dotProduct(d) / l2);
  // Both feet lie on the common line, as projections of the two plane points, so their midpoint
  // lies on it too and treats the planes evenly.
  linePoint = foot1 + (foot2 - foot1) * 0.5;
  lineDir = l / std::sqrt(l2);
  return true;
}

bool ZaGeIntersectionUtils::intersectLineCircle2d(const ZaGePoint2d& p, const ZaGeVector2d& d,
                                                  const ZaGePoint2d& centre, double radius,
                                                  ZaGePoint2d* tangentPoint, bool& tangent,
                                                  ZaGePoint2d (&points)[2], int& count,
                                                  const ZaGeTol& tol) {
  count = 0;
  if (d.isZeroLength(ZaGeContext::gTol)) {
    // The line is a point: report it when it lies on the circle, but the
    // answer stays false since no line crossing exists.
    if (std::fabs(p.distanceTo(centre) - radius) <= tol.equalPoint()) {
      points[0] = p;
      count = 1;
    }
    return false;
  }
  tangent = false;
  if (tangentPoint != nullptr) {
    // A line touching the circle can do so only at the two points a radius away from the centre,
    // perpendicular to d. The second side is tried only when the first fails.
    tangent = tryTangentPoint(centre + ZaGeVector2d(-d.y, d.x) * radius, p, d, *tangentPoint, tol) ||
              tryTangentPoint(centre + ZaGeVector2d(d.y, -d.x) * radius, p, d, *tangentPoint, tol);
  }
  const ZaGeVector2d w = p - centre;
  const double b = w.dotProduct(d);
  // With unit d, the circle equation becomes t * t + 2 * b * t + (|w|^2 - r^2) = 0, and disc is a
  // quarter of its discriminant. For centre (0, 0), radius 5, p = (-10, 3), d = (1, 0): b = -10,
  // disc = 100 - 84 = 16, so t is 6 or 14 and the points are (-4, 3) and (4, 3).
  const double disc = b * b - (w.lengthSqrd() - radius * radius);
  // A line that passes just outside the circle but within tolerance returns true here with count
  // still 0; only tangentPoint carries the answer.
  if (disc < 0.0) return tangent;
  const double s = std::sqrt(disc);
  points[0] = p + d * (-b - s);
  points[1] = p + d * (s - b);
  count = 2;
  return true;
}
