#include "geometry/curves/ZaGeProjectionUtils.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/curves/ZaGeCurve3dImpl.h"
#include "geometry/basics/ZaGeInterval.h"

namespace {

constexpr double kOpen = 1e100;        // an open side of the searched range
constexpr int kProjectionUtilsSteps = 64;             // equal steps over a finite window
constexpr int kMinExp = -6, kMaxExp = 60;  // reach of the samples on an open side
constexpr int kProjectionUtilsMaxIterations = 100;

// The searched range and the curve's evaluator.
struct Problem {
  const ZaGeCurve3dImpl& impl;
  ZaGePoint3d target;
  double lo, hi;

  double distSqrd(double t) const { return (impl.evalPoint(t) - target).lengthSqrd(); }
};

// Parameters in increasing order that cover the range at every scale the
// curve may have.
std::vector<double> projectionUtilsSampleParams(const ZaGeCurve3d& curve, double lo, double hi) {
  std::vector<double> ts;
  double period = 0.0;
  const bool loOpen = !(lo > -kOpen), hiOpen = !(hi < kOpen);
  if ((loOpen || hiOpen) && curve.isPeriodic(period) && period > 0.0 && std::isfinite(period)) {
    lo = !loOpen ? lo : !hiOpen ? hi - period : 0.0;
    hi = lo + period;
  } else if (loOpen || hiOpen) {
    const double centre = !loOpen ? lo : !hiOpen ? hi : 0.0;
    ts.push_back(centre);
    for (int k = kMinExp; k <= kMaxExp; ++k) {
      if (loOpen) ts.push_back(centre - std::ldexp(1.0, k));
      if (hiOpen) ts.push_back(centre + std::ldexp(1.0, k));
    }
    if (!loOpen) ts.push_back(lo);
    if (!hiOpen) ts.push_back(hi);
    std::sort(ts.begin(), ts.end());
    return ts;
  }
  for (int i = 0; i <= kProjectionUtilsSteps; ++i) ts.push_back(i == kProjectionUtilsSteps ? hi : lo + (hi - lo) * i / kProjectionUtilsSteps);
  return ts;
}

// Newton's method on (C - P) . C' = 0, kept inside [a, b] by bisection.
double refine(const Problem& pr, double a, double b, double t, const ZaGeTol& tol) {
  const double e = tol.equalPoint() * 1e-3;
  for (int i = 0; i < kProjectionUtilsMaxIterations; ++i) {
    ZaGeVector3d v[3];
    pr.impl.evaluate(t, 2, v);
    const ZaGeVector3d d = v[0] - pr.target.asVector();
    const double g1 = d.dotProduct(v[1]);
    const double g2 = v[1].lengthSqrd() + d.dotProduct(v[2]);
    if (g1 == 0.0) break;
    (g1 > 0.0 ? b : a) = t;
    double next = g2 > 0.0 ? t - g1 / g2 : 0.5 * (a + b);
    if (!(next > a && next < b)) next = 0.5 * (a + b);
    const bool small = std::fabs(next - t) * v[1].length() <= e || !(b - a > 0.0);
    t = next;
    if (small) break;
  }
  return t;
}

}  // namespace

ZaGePoint3d ZaGeProjectionUtils::closestPointToGeneric(const ZaGeCurve3d& curve, const ZaGePoint3d& point,
                                                       double& param, const ZaGeInterval* range, bool,
                                                       const ZaGeTol& tol) {
  ZaGeInterval own;
  if (range == nullptr) curve.getInterval(own);
  const ZaGeInterval& r = range ? *range : own;
  const Problem pr{*static_cast<const ZaGeCurve3dImpl*>(ZaGeEntity3dImpl::getImpl(&curve)), point,
                   r.isBoundedBelow() ? r.lowerBound() : -kOpen, r.isBoundedAbove() ? r.upperBound() : kOpen};
  const std::vector<double> ts = projectionUtilsSampleParams(curve, pr.lo, pr.hi);
  std::size_t best = 0;
  double bestDist = pr.distSqrd(ts[0]);
  for (std::size_t i = 1; i < ts.size(); ++i) {
    const double d = pr.distSqrd(ts[i]);
    if (d < bestDist) bestDist = d, best = i;
  }
  const double a = ts[best > 0 ? best - 1 : 0];
  const double b = ts[best + 1 < ts.size() ? best + 1 : best];
  const double t = refine(pr, a, b, ts[best], tol);
  param = pr.distSqrd(t) <= bestDist ? t : ts[best];
  return pr.impl.evalPoint(param);
}

double ZaGeProjectionUtils::paramOfGeneric(const ZaGeCurve3d& curve, const ZaGePoint3d& point,
                                           const ZaGeInterval* range, const ZaGeTol& tol) {
  double param = 0.0;
  closestPointToGeneric(curve, point, param, range, true, tol);
  return param;
}

bool ZaGeProjectionUtils::isOnGeneric(const ZaGeCurve3d& curve, const ZaGePoint3d& point, double& param,
                                      const ZaGeInterval* range, const ZaGeTol& tol) {
  const ZaGePoint3d nearest = closestPointToGeneric(curve, point, param, range, true, tol);
  return (nearest - point).lengthSqrd() < tol.equalPoint() * tol.equalPoint();
}
