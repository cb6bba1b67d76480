// Closed-form crossings of two circles and of a line with an ellipse.
#include <cmath>

#include "geometry/basics/ZaGeIntersectionUtils.h"

bool ZaGeIntersectionUtils::intersectCircles(const ZaGePoint2d& c1, double r1, const ZaGePoint2d& c2, double r2,
                                             ZaGePoint2d (&points)[2], int& count, bool& coincident,
                                             const ZaGeTol& tol) {
  count = 0;
  const double eps = tol.equalPoint();
  const ZaGeVector2d w = c2 - c1;
  const double d = w.length();
  coincident = d <= eps && std::fabs(r1 - r2) <= eps;
  if (d <= eps || d > r1 + r2 + eps || d < std::fabs(r1 - r2) - eps) return false;
  const ZaGeVector2d u = w / d;
  const double a = (d * d + r1 * r1 - r2 * r2) / (2 * d);
  const double h = std::sqrt(std::fmax(0.0, r1 * r1 - a * a));
  const ZaGePoint2d foot = c1 + u * a;
  if (h <= eps) {
    points[0] = foot;
    count = 1;
    return true;
  }
  points[0] = foot + u.perpVector() * h;
  points[1] = foot - u.perpVector() * h;
  count = 2;
  return true;
}

// The ellipse is stretched along its minor axis into the circle of the
// major radius; the line's parameters stay those of the given line.
bool ZaGeIntersectionUtils::intersectLineEllipse2d(const ZaGePoint2d& p, const ZaGeVector2d& dir,
                                                   const ZaGePoint2d& c, const ZaGeVector2d& x,
                                                   const ZaGeVector2d& y, double R, double ratio,
                                                   ZaGePoint2d* tangentPoint, bool& tangent,
                                                   ZaGePoint2d (&points)[2], int& count, const ZaGeTol& tol) {
  count = 0;
  tangent = false;
  if (R == 0 || !std::isfinite(ratio) || ratio == 0) {
    GE_ERROR(eDegenerateGeometry);
    return false;
  }
  const ZaGeVector2d q = p - c;
  const ZaGeVector2d a(q.dotProduct(x), q.dotProduct(y) * ratio), d(dir.dotProduct(x), dir.dotProduct(y) * ratio);
  const double A = d.lengthSqrd();
  if (A == 0) return false;
  const double t0 = -a.dotProduct(d) / A;
  const double gap = (a + d * t0).length() - R;  // distance of the stretched line from the circle
  const double eps = tol.equalPoint();
  if (gap > eps) return false;
  const double h = std::sqrt(std::fmax(0.0, R * R - (a + d * t0).lengthSqrd()) / A);
  if (h <= eps) {  // touching: the half chord along the line is below tolerance
    points[0] = p + dir * t0;
    count = 1;
    tangent = true;
    if (tangentPoint != nullptr) *tangentPoint = points[0];
    return true;
  }
  points[0] = p + dir * (t0 - h);
  points[1] = p + dir * (t0 + h);
  count = 2;
  return true;
}
