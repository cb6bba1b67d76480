// Numerical integration of the geometry library: the arc length of a curve
// by adaptive four-point Gauss-Legendre quadrature of its speed.
#pragma once

#include <cmath>
#include <cstdint>

#include "ZaGeVector3d.h"

class ZaGeCurve3dImpl;

namespace ZaGeNmFunc {

/// State shared by the recursive calls of one integration. Callers set tol,
/// startParam, paramLength, maxEvaluations (500000), divisions = 1 and
/// refineAll, the rest zero; the length is sum + correctionSum afterwards.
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

namespace detail {
// Half nodes and half weights of the 4-point rule on [-1, 1].
inline constexpr double dx[2] = {0.169990521792427, 0.430568155797026};
inline constexpr double wt[2] = {0.326072577431272, 0.173927422568727};
inline constexpr std::uint16_t kMaxDepth = 30;
}  // namespace detail

/// One level of the quadrature over [a, c] with midpoint b and the previous
/// estimate `coarse` of that interval (0 at the top). True when every finest
/// sub-interval met the relative error test. The evaluation budget always
/// holds, also with refineAll, so a speed that never settles (noise, a
/// kink at every scale) cannot run 2^31 calls; depth stops at 31.
template <class Curve, class DerivArray>
bool gaussTemplate(const Curve* curve, double a, double b, double c, double& coarse, GeGaussData& data) {
  data.divisions *= 2;
  ++data.depth;
  data.evaluations += 8;
  const double h = data.paramLength / data.divisions;
  const double centres[2] = {(a + b) * 0.5, (b + c) * 0.5};
  double halves[2] = {0.0, 0.0};
  DerivArray derivs;
  for (int j = 0; j < 2; ++j) {
    const double delta = h * detail::dx[j];
    for (int k = 0; k < 2; ++k) {
      curve->evalPoint(centres[k] - delta, 1, derivs);
      double s = derivs[0].length();
      curve->evalPoint(centres[k] + delta, 1, derivs);
      s += derivs[0].length();
      halves[k] += s * detail::wt[j];
    }
  }
  double i1 = h * halves[0], i2 = h * halves[1];
  const double d = i1 + i2 - coarse;
  data.lastCorrection = d * 0.00390625;
  data.sum += d;
  const bool converged = !(std::fabs(d * 0.00390625) > data.sum * data.tol / data.divisions);
  bool result = converged;
  const bool budgetLeft = data.evaluations < data.maxEvaluations;
  if (!converged && budgetLeft && data.depth <= detail::kMaxDepth) {
    result = gaussTemplate<Curve, DerivArray>(curve, b, (b + c) * 0.5, c, i2, data);
    if (result || data.refineAll) {
      const bool left = gaussTemplate<Curve, DerivArray>(curve, a, (a + b) * 0.5, b, i1, data);
      result = result && left;
    }
  }
  data.divisions /= 2;
  --data.depth;
  data.correctionSum += data.lastCorrection;
  return result;
}

/// The 3D instance: gaussTemplate over a 3D curve implementation.
bool gauss(const ZaGeCurve3dImpl* curve, double a, double b, double c, double& coarse, GeGaussData& data);

}  // namespace ZaGeNmFunc
