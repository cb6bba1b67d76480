// Numerical integration of curve arc length: adaptive composite four-point
// Gauss-Legendre quadrature of the speed |C'(t)| with bisection, a relative
// error test and a Richardson-style correction.
#pragma once

#include <cmath>
#include <cstdint>

#include "geometry/basics/ZaGeVector3d.h"

class ZaGeCurve2dImpl;
class ZaGeCurve3dImpl;

namespace ZaGeNmFunc {

/// The state shared by all recursive calls of one integration. Callers set
/// tol, startParam, paramLength, maxEvaluations (500000), divisions = 1 and
/// refineAll, zero the rest, and read the length as sum + correctionSum.
struct GeGaussData {
  double tol = 0.0;
  double startParam = 0.0;
  double paramLength = 0.0;
  double sum = 0.0;
  double correctionSum = 0.0;
  double lastCorrection = 0.0;
  std::uint32_t maxEvaluations = 500000;
  std::uint32_t evaluations = 0;
  std::uint32_t divisions = 1;
  std::uint16_t depth = 0;
  bool refineAll = false;
};

/// Deepest level that still refines.
inline constexpr unsigned kGaussMaxDepth = 30;

namespace detail {
inline constexpr double dx[2] = {0.169990521792427, 0.430568155797026};
inline constexpr double wt[2] = {0.326072577431272, 0.173927422568727};
}  // namespace detail

/// Integrates |C'(t)| over [a, c] (midpoint b) into `data`, `coarse` being the
/// previous estimate over [a, c] (0 at the top). True when every finest
/// sub-interval met the error test; false is not an error, the sums hold the
/// best estimate. An empty derivative array throws ZaError_InvalidIndex.
template <class Curve, class DerivArray>
bool gaussTemplate(const Curve* curve, double a, double b, double c, double& coarse, GeGaussData& data) {
  data.divisions *= 2;
  ++data.depth;
  data.evaluations += 8;
  const double h = data.paramLength / data.divisions;
  const double m1 = (a + b) * 0.5, m2 = (b + c) * 0.5;
  double i1 = 0.0, i2 = 0.0;
  DerivArray derivs;
  auto speed = [&](double t) {
    curve->evalPoint(t, 1, derivs);
    return derivs[0].length();
  };
  for (int j = 0; j < 2; ++j) {
    const double delta = h * detail::dx[j];
    i1 += (speed(m1 - delta) + speed(m1 + delta)) * detail::wt[j];
    i2 += (speed(m2 - delta) + speed(m2 + delta)) * detail::wt[j];
  }
  i1 *= h;
  i2 *= h;
  const double d = i1 + i2 - coarse;
  data.lastCorrection = d * 0.00390625;
  data.sum += d;
  const double threshold = data.sum * data.tol / data.divisions;
  const bool converged = !(std::fabs(d / 256) > threshold);
  bool result = converged;
  // The budget holds also with refineAll, so a speed that never settles
  // (noise, a kink at every scale) cannot run 2^31 evaluations.
  const bool budgetLeft = data.evaluations < data.maxEvaluations;
  if (!converged && data.depth <= kGaussMaxDepth && budgetLeft) {
    result = gaussTemplate<Curve, DerivArray>(curve, b, m2, c, i2, data);
    if (result || data.refineAll) result = gaussTemplate<Curve, DerivArray>(curve, a, m1, b, i1, data) && result;
  }
  data.divisions /= 2;
  --data.depth;
  data.correctionSum += data.lastCorrection;
  return result;
}

/// gaussTemplate over a 3D curve implementation.
bool gauss(const ZaGeCurve3dImpl* curve, double a, double b, double c, double& coarse, GeGaussData& data);

/// gaussTemplate over a 2D curve implementation.
bool gauss(const ZaGeCurve2dImpl* curve, double a, double b, double c, double& coarse, GeGaussData& data);

/// The arc length of `curve` over [from, to] with relative tolerance `tol`:
/// sets up the data record, runs gauss and writes whether it converged.
double gaussLength(const ZaGeCurve3dImpl* curve, double from, double to, double tol, bool refineAll, bool& done);

}  // namespace ZaGeNmFunc
