/*
 * Computes closed-form bounds for lines and arcs: boxes, the angles at which a coordinate peaks,
 * and control points made of arc points and tangent corners. Circles and ellipses share the form
 * center + X*cos(t) + Y*sin(t), so a matrix can be applied to the center and axes while the angles
 * stay as they are. getControlPoints picks the method by curve kind and turns curve parameters
 * into angles before passing arcs on. The count of an array view comes in as the room offered, and
 * too little room is refused before anything is written.
 */
#include "geometry/arcs/ZaGeAnalyticalUtils.h"
#include "basics/ZaGeAngleConstants.h"

#include <algorithm>
#include <cmath>

#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace {

using za_ge_angles::kPi;
using za_ge_angles::k2Pi;

double coord(const ZaGeVector3d& v, int k) { return k == 0 ? v.x : k == 1 ? v.y : v.z; }

// Brings t towards [s, e] by whole turns (the interval rule of arcs).
double intoRange(double t, double s, double e) {
  if (t < s) {
    // fmod removes the whole turns in one step, however far away t is, and leaves it less than one
    // turn below s.
    t = s - std::fmod(s - t, k2Pi);
    if (t < s) t += k2Pi;
  }
  if (t > e) {
    t = e + std::fmod(t - e, k2Pi);
    if (t > e) t -= k2Pi;
  }
  // An angle in the gap outside the arc goes to the side of the nearer end. For [0, pi] and t = 4
  // the steps above give -2.283, which is 2.283 below s, while 4 is just 0.858 above e, so 4 is
  // returned.
  if (t < s && s - t > std::fabs(e - t - k2Pi)) t += k2Pi;
  return t;
}

// The coordinate's derivative has one sign at both ends of a short arc:
// it is monotonic there and its extremes are the end points.
bool monotonicCoord(double ak, double bk, double s, double e) {
  // Sign changes of the derivative lie half a turn apart, so on a longer arc equal signs at the
  // ends could hide two extremes between them.
  if (std::fabs(e - s) > kPi) return false;
  // These are the derivatives of ak*cos(t) + bk*sin(t) with the sign reversed, which does not
  // matter because just their agreement is tested.
  const double ds = std::sin(s) * ak - std::cos(s) * bk;
  const double de = std::sin(e) * ak - std::cos(e) * bk;
  return (ds >= 0 && de >= 0) || (ds <= 0 && de <= 0);
}

}  // namespace

ZaGePoint3d ZaGeAnalyticalUtils::evalEllipse(const ZaGePoint3d& c, const ZaGeVector3d& major,
                                             const ZaGeVector3d& minor, double a, double b, double t) {
  return c + major * (a * std::cos(t)) + minor * (b * std::sin(t));
}

ZaGeExtents3d ZaGeAnalyticalUtils::getEllipseGeomExtents(const ZaGePoint3d& c, const ZaGeVector3d& major,
                                                         const ZaGeVector3d& minor, double a, double b,
                                                         double s, double e, const ZaGeMatrix3d* m) {
  // The mapped axes may lose unit length and perpendicularity; the code below needs neither, as it
  // works on each coordinate separately.
  if (m != nullptr) return getEllipseGeomExtents(*m * c, *m * major, *m * minor, a, b, s, e, nullptr);
  ZaGeExtents3d box;
  box.comparingSet(evalEllipse(c, major, minor, a, b, s), evalEllipse(c, major, minor, a, b, e));
  const ZaGeVector3d A = major * a, B = minor * b;
  for (int k = 0; k < 3; ++k) {
    const double ak = coord(A, k), bk = coord(B, k);
    // With both coefficients zero the coordinate is constant along the arc, and the end points
    // already cover it.
    if ((ak == 0 && bk == 0) || monotonicCoord(ak, bk, s, e)) continue;
    // The coordinate peaks where the angle matches the direction (ak, bk) and is lowest half a
    // turn on. For ak = 3, bk = 4 the peak is at 0.927 with the value 5 above the center.
    const double t0 = std::atan2(bk, ak);
    for (double t : {t0, t0 + kPi}) {
      t = intoRange(t, s, e);
      // intoRange may return an angle in the gap; that extreme is not on the arc and must not
      // widen the box.
      if (s <= t && t <= e) box.addPoint(evalEllipse(c, major, minor, a, b, t));
    }
  }
  return box;
}

void ZaGeAnalyticalUtils::getCircleGeomExtentsExtrema(const ZaGeVector3d& x, const ZaGeVector3d& y, double s,
                                                      double e, ZaGeArrayView<double>& out,
                                                      const ZaGeMatrix3d* m) {
  // Eight is the two ends plus two extremes for each of three coordinates. Infinite ends are
  // refused because the turn arithmetic below needs finite values.
  if (out.count < 8 || !std::isfinite(s) || !std::isfinite(e)) return;
  if (m != nullptr) return getCircleGeomExtentsExtrema(*m * x, *m * y, s, e, out, nullptr);
  out[0] = s;
  out[1] = e;
  unsigned n = 2;
  for (int k = 0; k < 3; ++k) {
    const double xk = coord(x, k), yk = coord(y, k);
    if (xk == 0 && yk == 0) continue;
    const double t0 = std::atan2(yk, xk);
    for (double t : {t0, t0 + kPi}) {
      // A sweep above 2*pi stops the loops after a bounded number of steps.
      if (t > e) t -= std::ceil((t - e) / k2Pi) * k2Pi;
      // This moves t to its first occurrence at or after s. With s = 5, e = 8 and t = 0 it becomes
      // 6.283 and is kept; if it then passes e, the arc does not contain that angle.
      if (t < s) t += std::ceil((s - t) / k2Pi) * k2Pi;
      // Coordinates with proportional coefficients yield the same angles, and an extreme may
      // coincide with an end, so exact repeats are skipped.
      if (t > e || std::find(out.ptr, out.ptr + n, t) != out.ptr + n || n >= 8) continue;
      out[n++] = t;
    }
  }
  out.count = n;
}

namespace {

// Finds where the tangents at a and b meet. The denominator equals 1 + cos(b - a), so the angles
// must not be half a turn apart, where the tangents are parallel. For a = 0 and b = pi/2 the
// factor w is 1 and the corner is c + x + y.
ZaGePoint3d tangentCorner(const ZaGePoint3d& c, const ZaGeVector3d& x, const ZaGeVector3d& y, double a, double b) {
  const double w = 1 / (std::cos(a) * std::cos(b) + std::sin(a) * std::sin(b) + 1);
  return c + x * ((std::cos(a) + std::cos(b)) * w) + y * ((std::sin(a) + std::sin(b)) * w);
}

ZaGePoint3d circlePoint(const ZaGePoint3d& c, const ZaGeVector3d& x, const ZaGeVector3d& y, double t) {
  return c + x * std::cos(t) + y * std::sin(t);
}

}  // namespace

bool ZaGeAnalyticalUtils::getArbitraryEllipArcControlPoints(const ZaGeRange& range, const ZaGePoint3d& c,
                                                            const ZaGeVector3d& x, const ZaGeVector3d& y,
                                                            ZaGeArrayView<ZaGePoint3d>& points) {
  const double w = range.upper - range.lower;
  // Up to a full turn, no piece exceeds a quarter turn, which keeps the tangent corners close to
  // the arc. A sweep of 3 radians gives 2 pieces and 5 points; a full turn gives 4 pieces and 9
  // points.
  const int m = w <= kPi / 2 ? 1 : w <= kPi ? 2 : w <= 4.71238898038469 ? 3 : 4;
  if (points.count < unsigned(2 * m + 1)) return false;
  points[0] = circlePoint(c, x, y, range.lower);
  for (int k = 0; k < m; ++k) {
    const double a = range.lower + w * k / m, b = range.lower + w * (k + 1) / m;
    points[2 * k + 1] = tangentCorner(c, x, y, a, b);
    // Neighboring pieces share this joint, hence 2 * m + 1 points rather than 3 * m.
    points[2 * k + 2] = circlePoint(c, x, y, b);
  }
  points.count = unsigned(2 * m + 1);
  return true;
}

bool ZaGeAnalyticalUtils::getEllipArcControlPoints(const ZaGeRange& range, const ZaGePoint3d& c,
                                                   const ZaGeVector3d& x, const ZaGeVector3d& y,
                                                   ZaGeArrayView<ZaGePoint3d>& points) {
  if (points.count <= 2 || range.upper - range.lower > 1.7278759594743864) return false;
  points[0] = circlePoint(c, x, y, range.lower);
  points[1] = tangentCorner(c, x, y, range.lower, range.upper);
  points[2] = circlePoint(c, x, y, range.upper);
  return true;
}

bool ZaGeAnalyticalUtils::getControlPoints(const ZaGeCurve3d& curve, const ZaGeRange& range,
                                           ZaGeArrayView<ZaGePoint3d>& points) {
  const ZaGe::EntityId kind = curve.type();
  if (kind == ZaGe::kLine3d || kind == ZaGe::kLineSeg3d || kind == ZaGe::kRay3d) {
    if (points.count < 2) return false;
    points[0] = curve.evalPoint(range.lower);
    points[1] = curve.evalPoint(range.upper);
    points.count = 2;
    return true;
  }
  ZaGeInterval interval;
  curve.getInterval(interval);
  if (kind == ZaGe::kCircArc3d) {
    const auto& arc = static_cast<const ZaGeCircArc3d&>(curve);
    const ZaGeVector3d x = arc.refVec() * arc.radius(), y = arc.normal().crossProduct(x);
    // The range is in curve parameters, but the points need angles. If the interval starts at 0
    // and the start angle is pi/2, the range [0, 1] becomes [1.571, 2.571].
    const double shift = arc.startAng() - interval.lowerBound();
    return getArbitraryEllipArcControlPoints({range.lower + shift, range.upper + shift}, arc.center(), x, y, points);
  }
  if (kind == ZaGe::kEllipArc3d) {
    const auto& arc = static_cast<const ZaGeEllipArc3d&>(curve);
    const double shift = arc.startAng() - interval.lowerBound();
    return getArbitraryEllipArcControlPoints({range.lower + shift, range.upper + shift}, arc.center(),
                                             arc.majorAxis() * arc.majorRadius(),
                                             arc.minorAxis() * arc.minorRadius(), points);
  }
  return false;
}
