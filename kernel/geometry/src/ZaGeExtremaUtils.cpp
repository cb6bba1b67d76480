#include "ZaGeExtremaUtils.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ZaGe.h"
#include "ZaGeCurve3d.h"
#include "ZaGeInterval.h"

namespace {

constexpr int kSteps = 256;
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

}  // namespace

void ZaGeExtremaUtils::findOrthoBoundingBox(const ZaGeCurve3d& curve, const ZaGeInterval& range, double tol,
                                            ZaGePoint3d& minPoint, ZaGePoint3d& maxPoint) {
  if (!range.isBounded()) throw static_cast<ZaGe::ErrorCondition>(465);
  const double lo = range.lowerBound(), hi = range.upperBound();
  std::vector<double> ts;
  for (int i = 0; i <= kSteps; ++i) ts.push_back(i == kSteps ? hi : lo + (hi - lo) * i / kSteps);
  for (int axis = 0; axis < 3; ++axis) {
    minPoint[axis] = minimum(Coordinate{curve, axis, 1.0}, ts, tol);
    maxPoint[axis] = -minimum(Coordinate{curve, axis, -1.0}, ts, tol);
  }
}
