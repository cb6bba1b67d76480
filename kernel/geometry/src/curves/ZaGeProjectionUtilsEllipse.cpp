#include "geometry/curves/ZaGeProjectionUtils.h"
#include "basics/ZaGeAngleConstants.h"

#include <algorithm>
#include <cmath>

#include "geometry/curves/ZaGePeriodUtils.h"

namespace {

using za_ge_angles::kPi;
using za_ge_angles::k2Pi;

double dist2(double a, double b, double t, const ZaGeVector2d& p) {
  const double dx = a * std::cos(t) - p.x, dy = b * std::sin(t) - p.y;
  return dx * dx + dy * dy;
}

// Nearest point of the whole ellipse for p in the first quadrant, a >= b:
// Newton on the Lagrange condition.
double unrestrictedAngle(double a, double b, const ZaGeVector2d& p) {
  const double r = a * a - b * b;
  double u = std::max(p.y, (a * p.x - r) / b);
  double c = 1, s = 0;
  if (u <= 1e-50) {
    if (p.x < r / a) {
      c = p.x / (r / a);
      s = std::sqrt(1 - c * c);
    }
    return std::atan2(s, c);
  }
  for (int i = 0; i < 100; ++i) {
    const double D = 1 / ((b / a) * u + r / a);
    c = p.x * D;
    s = p.y / u;
    const double F = (c * c + s * s - 1) / (2 * (c * c * b * D + s * s * a / u));
    if (F <= 0) break;
    const double uNew = u + a * F;
    if (uNew == u) break;
    u = uNew;
  }
  return std::atan2(s, c);
}

// The second normal through points inside the evolute, by bisection on
// the half-angle tangent.
double secondNormalTangent(double a, double b, const ZaGeVector2d& p, double lo) {
  double hi = 1, W = (lo + hi) / 2;
  if (!(W > lo && W < hi)) return 1;
  for (int i = 0; i < 100; ++i) {
    const double c = (1 - W * W) / (1 + W * W), s = 2 * W / (1 + W * W);
    const double g = (-p.y - b * s) * (a * c) / (a * a) - (p.x - a * c) * (b * s) / (b * b);
    (g < 0 ? hi : lo) = W;
    W = (lo + hi) / 2;
    if (!(W > lo && W < hi)) break;
  }
  return hi;
}

bool tryCandidate(double t, double a, double b, const ZaGeVector2d& p, double start, double end, double& best,
                  double& result) {
  t = ZaGePeriodUtils::getClosestToInterval(t, start, end, k2Pi);
  if (t < start || t > end) return false;
  const double d = dist2(a, b, t, p);
  if (d >= best) return false;
  best = d;
  result = t;
  return true;
}

double restricted(double a, double b, const ZaGeVector2d& p, double start, double end) {
  const double thc = ZaGePeriodUtils::getClosestToInterval(unrestrictedAngle(a, b, p), start, end, k2Pi);
  if (start <= thc && thc <= end) return thc;
  const double ds = dist2(a, b, start, p), de = dist2(a, b, end, p);
  double result = ds > de ? end : start;
  double best = std::min(ds, de);
  tryCandidate(-thc, a, b, p, start, end, best, result);
  const double r = a * a - b * b;
  if (!(p.y > 1e-100 && p.x < r / a && std::fabs(p.y) < r / b)) return result;
  const double X1 = std::cbrt(p.x * a / r), Y1 = std::cbrt(p.y * b / r);
  const double S = std::sqrt(X1 * X1 + Y1 * Y1);
  if (!(S > 1e-100 && 1 / S > 1)) return result;
  const double X = secondNormalTangent(a, b, p, std::atan2(Y1 / S, X1 / S) / 2);
  tryCandidate(-2 * std::atan(X), a, b, p, start, end, best, result);
  return result;
}

}  // namespace

double ZaGeProjectionUtils::findEllipseClosestPoint(const ZaGeVector2d& axes, const ZaGeVector2d& p, double start,
                                                    double end) {
  const double a = axes.x, b = axes.y;
  if (p.y < 0) return -findEllipseClosestPoint(axes, {p.x, -p.y}, -end, -start);
  if (p.x < 0) return kPi - findEllipseClosestPoint(axes, {-p.x, p.y}, kPi - end, kPi - start);
  if (a < b) return kPi / 2 - findEllipseClosestPoint({b, a}, {p.y, p.x}, kPi / 2 - end, kPi / 2 - start);
  return restricted(a, b, p, start, end);
}
