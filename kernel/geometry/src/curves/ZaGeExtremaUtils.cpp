#include "geometry/curves/ZaGeExtremaUtils.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/basics/ZaGe.h"
#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/curves/ZaGeSplineEnt3d.h"

namespace {

constexpr int kSteps = 256;
constexpr int kStepsPerSpan = 4;     // a spline's knot span is sampled this finely
constexpr int kMaxSplineKnots = 65536;
constexpr int kMaxIterations = 100;
const double kGolden = (std::sqrt(5.0) - 1.0) / 2.0;

// One coordinate of the curve, with a sign that turns maxima into minima.
struct Coordinate {
  const ZaGeCurve3d& curve;
  int axis;
  double sign;

  double operator()(double t) const { return sign * curve.evalPoint(t)[axis]; }
};

// The smallest value of f over [a, b] near its sampled minimum. The search
// ends when the bracket is exhausted, or when after 30 steps the two inner
// values agree within a hundredth of tol.
double goldenMinimum(const Coordinate& f, double a, double b, double tol) {
  double x1 = b - kGolden * (b - a), x2 = a + kGolden * (b - a);
  double f1 = f(x1), f2 = f(x2);
  for (int i = 0; i < kMaxIterations; ++i) {
    if (!(b - a > 1e-15 * (std::fabs(a) + std::fabs(b) + 1.0))) break;
    if (i >= 30 && !(std::fabs(f1 - f2) > 0.01 * tol)) break;
    if (f1 < f2) {
      b = x2, x2 = x1, f2 = f1;
      x1 = b - kGolden * (b - a), f1 = f(x1);
    } else {
      a = x1, x1 = x2, f1 = f2;
      x2 = a + kGolden * (b - a), f2 = f(x2);
    }
  }
  return std::min(f1, f2);
}

// The smallest value of f over the samples, refined at every local minimum.
double minimum(const Coordinate& f, const std::vector<double>& ts, double tol) {
  std::vector<double> v(ts.size());
  for (std::size_t i = 0; i < ts.size(); ++i) v[i] = f(ts[i]);
  double best = std::min(v.front(), v.back());
  for (std::size_t i = 1; i + 1 < ts.size(); ++i) {
    const bool flat = v[i] == v[i - 1] && v[i] == v[i + 1];
    if (!flat && v[i] <= v[i - 1] && v[i] <= v[i + 1]) {
      best = std::min({best, v[i], goldenMinimum(f, ts[i - 1], ts[i + 1], tol)});
    }
  }
  return best;
}

// The sample parameters: equal steps over [lo, hi] and, for a spline, its
// knots within the range with each span cut into equal steps too, so that a
// feature of one short span is not lost between the equal steps.
std::vector<double> sampleParams(const ZaGeCurve3d& curve, double lo, double hi) {
  std::vector<double> ts;
  for (int i = 0; i <= kSteps; ++i) ts.push_back(i == kSteps ? hi : lo + (hi - lo) * i / kSteps);
  // Non-finite bounds keep the equal steps only (nothing to sort).
  if (!std::isfinite(lo) || !std::isfinite(hi) || !curve.isKindOf(ZaGe::kSplineEnt3d)) return ts;
  const auto& spline = static_cast<const ZaGeSplineEnt3d&>(curve);
  const int n = spline.numKnots();
  for (int i = 0; i + 1 < n && n <= kMaxSplineKnots; ++i) {
    const double a = std::max(spline.knotAt(i), lo), b = std::min(spline.knotAt(i + 1), hi);
    for (int k = 0; k < kStepsPerSpan && a < b; ++k) ts.push_back(a + (b - a) * k / kStepsPerSpan);
  }
  std::sort(ts.begin(), ts.end());
  ts.erase(std::unique(ts.begin(), ts.end()), ts.end());
  return ts;
}

}  // namespace

void ZaGeExtremaUtils::findOrthoBoundingBox(const ZaGeCurve3d& curve, const ZaGeInterval& range, double tol,
                                            ZaGePoint3d& minPoint, ZaGePoint3d& maxPoint) {
  if (!range.isBounded()) throw static_cast<ZaGe::ErrorCondition>(465);
  const std::vector<double> ts = sampleParams(curve, range.lowerBound(), range.upperBound());
  for (int axis = 0; axis < 3; ++axis) {
    minPoint[axis] = minimum(Coordinate{curve, axis, 1.0}, ts, tol);
    maxPoint[axis] = -minimum(Coordinate{curve, axis, -1.0}, ts, tol);
  }
}
